#pragma once
// MD5 (RFC 1321) and its text form.
#include <array>
#include <cstddef>
#include <cstdint>

namespace quarvel {

using Md5Digest = std::array<uint8_t, 16>;

class Md5 {
public:
  Md5() { Start(); }
  void Start();
  void Add(const uint8_t* data, size_t size);
  Md5Digest Finish();

private:
  uint32_t state_[4];
  uint64_t bytes_ = 0;
  uint8_t block_[64];
};

Md5Digest Md5Of(const uint8_t* data, size_t size);

// Four groups of eight lowercase hexadecimal digits, each group followed by one blank:
// 36 characters and a terminating zero, in the caller's storage.
using Md5TextBuffer = std::array<char, 37>;
Md5TextBuffer Md5Text(const uint8_t digest[16]);

}  // namespace quarvel
