#pragma once
// 8 bytes read or written at any address, in the machine's byte order.
#include <cstdint>
#include <cstring>

namespace quarvel {

inline uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void Store64(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

}  // namespace quarvel
