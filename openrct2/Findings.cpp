/*
 * Builds the fault's one line of text from a prefix chosen by its kind and the reason stored with
 * it.
 */
#include "openrct2/Findings.h"

namespace quarvel {

std::string Findings::FaultText() const {
  switch (fault_) {
    case Fault::Crash: return "OpenRCT2 0.5.2 stops with a crash while indexing this file: " + reason_;
    case Fault::RefusedAtScan: return "OpenRCT2 refuses this object: " + reason_;
    case Fault::RefusedOnLoad: return "OpenRCT2 cannot load this object: " + reason_;
    case Fault::None: break;
  }
  return {};
}

}  // namespace quarvel
