#pragma once
// MD5 (RFC 1321) and its text form.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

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

// The ways Md5Many can run: one message after the other, or side by side in the 32-bit
// lanes of the processor's vector registers, four to a register with SSE2, eight with
// AVX2, sixteen with AVX-512, and two registers' worth at once (8, 16 or 32 messages)
// while there are enough.
enum class Md5Path { Scalar, Sse2, Avx2, Avx512 };

// Whether this build and this processor can run `path`; Scalar always. Sse2 on every
// x86-64 build; Avx2 where the processor has it, decided at run time.
bool Md5PathAvailable(Md5Path path);
// The widest path available.
Md5Path BestMd5Path();
// The path Md5Many takes when not told one: BestMd5Path(), unless a path is forced for
// the whole process (so that results can be compared bit for bit across the paths of one
// processor, in tests and benchmarks). Forcing one the processor lacks forces the widest
// available below it; nullopt goes back to BestMd5Path(). Not meant to change while
// hashing runs on other threads, though a change is never unsafe: each Md5Many call takes
// the path once.
void ForceMd5Path(std::optional<Md5Path> path);
Md5Path DefaultMd5Path();
// The most messages hashed side by side: 1, 8, 16 or 32.
size_t Md5PathLanes(Md5Path path);
// "scalar", "sse2", "avx2", "avx512".
const char* Md5PathName(Md5Path path);

// The digest of each message into the digest of the same index, each exactly what
// Md5Of gives for the same bytes. The messages may have any lengths (also 0, and the
// same bytes more than once); a lane that finishes its message takes the next, longest
// first, so that the lanes run out of work at about the same time; on DefaultMd5Path().
// Only the first
// min(messages.size(), digests.size()) messages are hashed. Keeps no state between
// calls and may run on several threads at once.
void Md5Many(std::span<const std::span<const uint8_t>> messages, std::span<Md5Digest> digests);
// The same on a path of the caller's choice (for tests and benchmarks). A path the
// processor lacks runs as the widest available one below it.
void Md5Many(std::span<const std::span<const uint8_t>> messages, std::span<Md5Digest> digests, Md5Path path);

// Four groups of eight lowercase hexadecimal digits, each group followed by one blank:
// 36 characters and a terminating zero, in the caller's storage.
using Md5TextBuffer = std::array<char, 37>;
Md5TextBuffer Md5Text(const uint8_t digest[16]);

}  // namespace quarvel
