#pragma once
// What the check of an OpenRCT2 object found, in the engine's terms: problems it only
// warns about, and the one fault that ends its reading of the object (a refusal at the
// index scan or at load, or a crash of the game).
#include <string>
#include <vector>

namespace quarvel {

enum class Fault {
  None,
  RefusedOnLoad,  // indexed, but it cannot be loaded (with its images)
  RefusedAtScan,  // left out of the index
  Crash,          // the game stops while it builds its index
};

class Findings {
public:
  void Warn(std::string text) { warnings_.push_back(std::move(text)); }
  // The first fault stands; the engine reads no further.
  void Stop(Fault fault, std::string reason) {
    if (fault_ != Fault::None) return;
    fault_ = fault;
    reason_ = std::move(reason);
  }
  bool Stopped() const { return fault_ != Fault::None; }
  Fault fault() const { return fault_; }
  const std::string& reason() const { return reason_; }
  const std::vector<std::string>& warnings() const { return warnings_; }

  // The fault's line as the details show it: "OpenRCT2 0.5.2 stops with a crash while
  // indexing this file: <reason>", "OpenRCT2 refuses this object: <reason>" or
  // "OpenRCT2 cannot load this object: <reason>"; "" without a fault.
  std::string FaultText() const;

private:
  Fault fault_ = Fault::None;
  std::string reason_;
  std::vector<std::string> warnings_;
};

}  // namespace quarvel
