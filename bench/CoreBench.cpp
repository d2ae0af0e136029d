// The object check's hot paths and a whole-folder scan. Every benchmark reports bytes
// per second and, beside it, the ratio to a reference measured in the same run on the
// same bytes (our time divided by the reference's time; below 1 is faster):
//   x_memcpy    decoding            memcpy of the decoded bytes
//   x_byteloop  ObjectChecksum      the checksum one byte per step (ChecksumStep)
//   x_openssl   Md5Of               OpenSSL's MD5 (a benchmark-only reference)
//   x_read      VerifyObjectFile,   reading the same files with read()
//               folder scan
//   x_readmd5   folder scan         reading the files, then OpenSSL's one-message MD5
//                                   over each file's decoded size
//
// The folder scan checks a folder of QUARVEL_BENCH_OBJECTS objects (default 20,000)
// that the test kit writes once into a temporary folder and that is removed at exit; or,
// with QUARVEL_BENCH_FOLDER=DIR, into DIR (made when missing, files of the same names
// overwritten), which stays, so that whole programs can be timed on the same folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kit/ChunkEncoder.h"
#include "kit/ObjectBuilder.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/TestSystem.h"
#include "objfile/ObjectLayout.h"
#include "objfile/Md5.h"
#include "objfile/ObjectFile.h"
#include "objfile/ParallelScan.h"
#include "objfile/Verify.h"
#include "platform/InputFile.h"
#include "platform/FolderSearch.h"

using namespace quarvel;

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// ---- data shapes --------------------------------------------------------------------

// Literal bytes that never repeat their neighbour, so that an encoder keeps them literal.
void AppendLiteral(std::mt19937& rng, Bytes& out, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    uint8_t b = uint8_t(rng());
    if (!out.empty() && b == out.back()) b = uint8_t(b + 1);
    out.push_back(b);
  }
}

size_t Geometric(std::mt19937& rng, double mean, size_t low, size_t high) {
  std::geometric_distribution<size_t> g(1.0 / std::max(1.0, mean - double(low) + 1));
  return std::min(high, low + g(rng));
}

enum class Shape { Runs, Sprites, Literals, Repeats };

const char* ShapeName(Shape shape) {
  switch (shape) {
    case Shape::Runs: return "runs";
    case Shape::Sprites: return "sprites";
    case Shape::Literals: return "literals";
    case Shape::Repeats: return "repeats";
  }
  return "";
}

// runs:     long runs (20 to 127 bytes) with a few short literals between them
// sprites:  what image data of real objects looks like to the run-length coder: literals
//           of 10 bytes and runs of 3.6 bytes on average, two thirds of the bytes literal
// literals: literals of 1 to 4 bytes and runs of 2 or 3, the worst case for a decoder
// repeats:  short patterns (1 to 7 bytes) repeated 2 to 9 times between short literals,
//           which the repeat coder turns into repeats of short distance
Bytes ShapedBytes(Shape shape, size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out;
  out.reserve(size + 256);
  while (out.size() < size) {
    switch (shape) {
      case Shape::Runs:
        out.insert(out.end(), 20 + rng() % 108, uint8_t(rng()));
        if (rng() % 4 == 0) AppendLiteral(rng, out, 1 + rng() % 8);
        break;
      case Shape::Sprites:
        AppendLiteral(rng, out, Geometric(rng, 10, 1, 128));
        out.insert(out.end(), Geometric(rng, 3.6, 2, 127), uint8_t(rng()));
        break;
      case Shape::Literals:
        AppendLiteral(rng, out, 1 + rng() % 4);
        out.insert(out.end(), 2 + rng() % 2, uint8_t(rng()));
        break;
      case Shape::Repeats: {
        const size_t period = 1 + rng() % 7;
        Bytes pattern;
        AppendLiteral(rng, pattern, period);
        const size_t times = 2 + rng() % 8;
        for (size_t t = 0; t < times; ++t) out.insert(out.end(), pattern.begin(), pattern.end());
        AppendLiteral(rng, out, 1 + rng() % 6);
        break;
      }
    }
  }
  out.resize(size);
  return out;
}

// ---- references -------------------------------------------------------------------

// Mean seconds of one call of `work`, over at least a quarter of a second.
template <typename Work>
double SecondsPerCall(Work&& work) {
  work();  // warm
  size_t calls = 0;
  const auto start = Clock::now();
  std::chrono::duration<double> spent{};
  do {
    work();
    ++calls;
    spent = Clock::now() - start;
  } while (spent.count() < 0.25 || calls < 3);
  return spent.count() / double(calls);
}

// Our seconds per iteration of the benchmark loop, measured around it.
class LoopTimer {
public:
  LoopTimer() : start_(Clock::now()) {}
  double PerIteration(const benchmark::State& state) const {
    const std::chrono::duration<double> spent = Clock::now() - start_;
    return spent.count() / double(std::max<benchmark::IterationCount>(1, state.iterations()));
  }

private:
  Clock::time_point start_;
};

void SetRatio(benchmark::State& state, const char* name, double ours, double reference) {
  state.counters[name] = benchmark::Counter(reference > 0 ? ours / reference : 0);
}

// ---- decoding -------------------------------------------------------------------------

constexpr size_t kDecodeBytes = 6 * 1024 * 1024;

struct DecodeInput {
  Bytes decoded;
  Bytes chunk;
};

const DecodeInput& DecodeInputFor(uint8_t encoding, Shape shape) {
  static std::map<std::pair<int, int>, DecodeInput> inputs;
  DecodeInput& input = inputs[{encoding, int(shape)}];
  if (input.chunk.empty()) {
    // Sprite data grows in the repeat coder (a literal takes two bytes there), so its
    // repeat-coded chunk is made from less data to stay within the run-length limit.
    const size_t size = encoding == RleRepeat && shape == Shape::Sprites ? kDecodeBytes / 2 : kDecodeBytes;
    input.decoded = ShapedBytes(shape, size, 1000 + unsigned(shape));
    input.chunk = EncodeChunk(encoding, input.decoded);
  }
  return input;
}

double MemcpySeconds(size_t size) {
  static std::map<size_t, double> seconds;
  auto found = seconds.find(size);
  if (found != seconds.end()) return found->second;
  Bytes from(size, 1), to(size, 2);
  const double s = SecondsPerCall([&] {
    std::memcpy(to.data(), from.data(), size);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  });
  seconds[size] = s;
  return s;
}

void BM_DecodeChunk(benchmark::State& state, uint8_t encoding, Shape shape) {
  const DecodeInput& input = DecodeInputFor(encoding, shape);
  Bytes out;
  out.reserve(kDecodeLimit);
  const LoopTimer timer;
  for (auto _ : state) {
    if (!DecodeChunk(encoding, input.chunk.data(), uint32_t(input.chunk.size()), out)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  const double ours = timer.PerIteration(state);
  if (out != input.decoded) state.SkipWithError("decoded bytes differ");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.decoded.size()));
  SetRatio(state, "x_memcpy", ours, MemcpySeconds(input.decoded.size()));
}

// The scan's own road: the result stays in the decoder's working area (no copy).
void BM_DecodeChunkView(benchmark::State& state, uint8_t encoding, Shape shape) {
  const DecodeInput& input = DecodeInputFor(encoding, shape);
  std::span<const uint8_t> view;
  const LoopTimer timer;
  for (auto _ : state) {
    if (!DecodeChunkView(encoding, input.chunk.data(), uint32_t(input.chunk.size()), view))
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(view.data());
    benchmark::ClobberMemory();
  }
  const double ours = timer.PerIteration(state);
  if (!std::equal(view.begin(), view.end(), input.decoded.begin(), input.decoded.end()))
    state.SkipWithError("decoded bytes differ");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.decoded.size()));
  SetRatio(state, "x_memcpy", ours, MemcpySeconds(input.decoded.size()));
}

// ---- checksum and MD5 -----------------------------------------------------------------

const Bytes& RandomData(size_t size) {
  static std::map<size_t, Bytes> data;
  Bytes& bytes = data[size];
  if (bytes.empty()) bytes = ShapedBytes(Shape::Sprites, size, 77);
  return bytes;
}

void BM_ObjectChecksum(benchmark::State& state) {
  const Bytes& data = RandomData(size_t(state.range(0)));
  const char name[] = "BENCHOBJ";
  uint32_t sum = 0;
  const LoopTimer timer;
  for (auto _ : state) {
    sum = ObjectChecksum(0x01, name, data.data(), data.size());
    benchmark::DoNotOptimize(sum);
  }
  const double ours = timer.PerIteration(state);
  uint32_t plain = 0;
  const double byteLoop = SecondsPerCall([&] {
    uint32_t s = ChecksumStep(kChecksumStart, 0x01);
    for (char c : std::string_view(name, 8)) s = ChecksumStep(s, uint8_t(c));
    for (uint8_t b : data) s = ChecksumStep(s, b);
    plain = s;
    benchmark::DoNotOptimize(plain);
  });
  if (plain != sum) state.SkipWithError("checksums differ");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
  SetRatio(state, "x_byteloop", ours, byteLoop);
}

void BM_Md5(benchmark::State& state) {
  const Bytes& data = RandomData(size_t(state.range(0)));
  Md5Digest ours{};
  const LoopTimer timer;
  for (auto _ : state) {
    ours = Md5Of(data.data(), data.size());
    benchmark::DoNotOptimize(ours.data());
  }
  const double oursSeconds = timer.PerIteration(state);
  Md5Digest theirs{};
  const double openssl = SecondsPerCall([&] {
    unsigned length = 0;
    EVP_Digest(data.data(), data.size(), theirs.data(), &length, EVP_md5(), nullptr);
    benchmark::DoNotOptimize(theirs.data());
  });
  if (ours != theirs) state.SkipWithError("digests differ");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
  SetRatio(state, "x_openssl", oursSeconds, openssl);
}

// state.range(1) messages at once on `path`: all of one size (state.range(0) bytes), or,
// with size 0, sizes spread evenly from 64 KB to 1 MB. The reference is OpenSSL's MD5 of
// the same messages one after the other.
void BM_Md5Many(benchmark::State& state, Md5Path path) {
  if (!Md5PathAvailable(path)) {
    state.SkipWithError("this processor has no such path");
    return;
  }
  const size_t size = size_t(state.range(0));
  const size_t kMessages = size_t(state.range(1));
  const Bytes& data = RandomData(18 << 20);
  std::vector<std::span<const uint8_t>> messages;
  size_t at = 0, total = 0;
  for (size_t i = 0; i < kMessages; ++i) {
    const size_t length = size ? size : (64 << 10) + i * ((1 << 20) - (64 << 10)) / (kMessages - 1);
    messages.emplace_back(data.data() + at, length);
    at += length + 64 * 1024 + 13;  // apart, and never at the same offset in a page
    total += length;
  }
  std::vector<Md5Digest> ours(kMessages), theirs(kMessages);
  const LoopTimer timer;
  for (auto _ : state) {
    Md5Many(messages, ours, path);
    benchmark::DoNotOptimize(ours.data());
  }
  const double oursSeconds = timer.PerIteration(state);
  const double openssl = SecondsPerCall([&] {
    for (size_t i = 0; i < kMessages; ++i) {
      unsigned length = 0;
      EVP_Digest(messages[i].data(), messages[i].size(), theirs[i].data(), &length, EVP_md5(), nullptr);
    }
    benchmark::DoNotOptimize(theirs.data());
  });
  if (ours != theirs) state.SkipWithError("digests differ");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(total));
  SetRatio(state, "x_openssl", oursSeconds, openssl);
}

// ---- objects and files ----------------------------------------------------------------

// An object of `type` whose images hold about `size` bytes of sprite-shaped data.
Bytes ObjectData(uint32_t type, size_t size, uint32_t seed) {
  KitObject object = SampleObject(type, "Benchmark object " + std::to_string(seed), 0);
  if (type != ScenarioText) {
    std::mt19937 rng(seed);
    const Bytes pixels = ShapedBytes(Shape::Sprites, size, seed);
    for (size_t at = 0; at < pixels.size();) {
      const size_t n = std::min(pixels.size() - at, size_t(500 + rng() % 4000));
      KitImage image;
      image.width = int16_t(16 + rng() % 100);
      image.height = int16_t(16 + rng() % 100);
      image.flags = 5;
      image.data.assign(pixels.begin() + long(at), pixels.begin() + long(at + n));
      object.images.push_back(std::move(image));
      at += n;
    }
  } else {
    object.trailing = ShapedBytes(Shape::Sprites, size, seed);
  }
  return BuildObjectData(object);
}

void BM_ScanObjectLayout(benchmark::State& state) {
  const Bytes data = ObjectData(SmallScenery, size_t(state.range(0)), 5);
  char text[255];
  int32_t images = 0;
  uint32_t directory = 0;
  for (auto _ : state) {
    text[0] = '\0';
    images = 0;
    directory = 0;
    ScanObjectLayout(SmallScenery, data.data(), uint32_t(data.size()), 0, text, images, directory);
    benchmark::DoNotOptimize(images);
  }
  if (images <= 0) state.SkipWithError("no images found");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
  state.counters["images"] = double(images);
}

// Reads every file with read() into one reused buffer; returns the bytes read.
uint64_t ReadFiles(const std::vector<std::string>& paths, Bytes& buffer) {
  uint64_t total = 0;
  for (const std::string& path : paths) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    for (;;) {
      const ssize_t n = ::read(fd, buffer.data(), buffer.size());
      if (n <= 0) break;
      total += uint64_t(n);
    }
    ::close(fd);
  }
  return total;
}

// Single files of each encoding for the check of one file.
struct SingleFile {
  std::string path;
  uint64_t decodedSize;
};

const SingleFile& SingleFileFor(uint8_t encoding, size_t size) {
  static TempFolder folder("quarvel-bench-files-");
  static std::map<std::pair<int, size_t>, SingleFile> files;
  SingleFile& file = files[{encoding, size}];
  if (file.path.empty()) {
    ObjectFileParts fileParts;
    fileParts.flagsByte0 = FlagsByte(SmallScenery, kSourceCodeCustom);
    fileParts.name = "SINGLE" + std::to_string(encoding);
    fileParts.decoded = ObjectData(SmallScenery, size, 9);
    fileParts.encoding = encoding;
    file.path = (folder.Path() / ("SINGLE" + std::to_string(encoding) + "_" + std::to_string(size) + ".DAT")).string();
    WriteFileBytes(file.path, BuildObjectFile(fileParts));
    file.decodedSize = fileParts.decoded.size();
  }
  return file;
}

void BM_VerifyObjectFile(benchmark::State& state, uint8_t encoding) {
  const SingleFile& file = SingleFileFor(encoding, size_t(state.range(0)));
  const VerifyOptions options;
  ObjectEntry entry;
  const LoopTimer timer;
  for (auto _ : state) {
    if (VerifyObjectPath(file.path.c_str(), entry, options) != VerifyOutcome::Listed || entry.status != Ok) state.SkipWithError("check failed");
    benchmark::DoNotOptimize(entry.checksum);
  }
  const double ours = timer.PerIteration(state);
  Bytes buffer(1 << 20);
  const std::vector<std::string> paths{file.path};
  const double read = SecondsPerCall([&] { benchmark::DoNotOptimize(ReadFiles(paths, buffer)); });
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.decodedSize));
  SetRatio(state, "x_read", ours, read);
}

// ---- the generated folder ----------------------------------------------------------

// Most objects a few KB to 200 KB (evenly spread on a log scale), one in a hundred of
// 2 to 5.6 MB; encodings Rle 70 %, RleRepeat 15 %, Rotate 10 %, Uncompressed 5 %;
// nine in ten custom objects, the others claiming the game or an expansion pack (so the
// catalogue is asked). The objects are made from a few hundred templates, each file
// with its own name and checksum.
class ScanFolder {
public:
  static ScanFolder& Get() {
    static ScanFolder folder;
    return folder;
  }

  std::string Pattern() const { return (Folder() / "*.DAT").string(); }
  const fs::path& Folder() const { return kept_.empty() ? folder_.Path() : kept_; }
  const std::vector<std::string>& Paths() const { return paths_; }
  uint64_t FileBytes() const { return fileBytes_; }
  uint64_t DecodedBytes() const { return decodedBytes_; }
  const std::vector<uint32_t>& DecodedSizes() const { return decodedSizes_; }
  size_t MaxFileSize() const { return maxFileSize_; }

private:
  struct Template {
    Bytes decoded;
    Bytes chunk;
    uint8_t encoding;
    uint32_t type;
  };

  ScanFolder() {
    if (const char* kept = std::getenv("QUARVEL_BENCH_FOLDER"); kept && *kept) {
      kept_ = kept;
      fs::create_directories(kept_);
    }
    const char* count = std::getenv("QUARVEL_BENCH_OBJECTS");
    const size_t objects = count && std::atoi(count) > 0 ? size_t(std::atoi(count)) : 20000;
    std::mt19937 rng(2024);
    constexpr size_t kSmallTemplates = 384, kLargeTemplates = 8;
    std::vector<Template> small, large;
    const uint32_t kTypes[] = {SmallScenery, SmallScenery, SmallScenery, LargeScenery, Walls, RideShop,
                               ::Paths, PathItems, SceneryGroup, Banners};
    auto encodingFor = [&](size_t i) -> uint8_t {
      const size_t p = i % 20;
      return p < 14 ? Rle : p < 17 ? RleRepeat : p < 19 ? Rotate : Uncompressed;
    };
    for (size_t i = 0; i < kSmallTemplates + kLargeTemplates; ++i) {
      Template t;
      const bool isLarge = i >= kSmallTemplates;
      const double size = isLarge ? 2e6 + double(i - kSmallTemplates) * 3.6e6 / (kLargeTemplates - 1)
                                  : 3000.0 * std::pow(200000.0 / 3000.0, double(rng() % 10000) / 9999.0);
      t.type = kTypes[i % std::size(kTypes)];
      t.encoding = encodingFor(i);
      t.decoded = ObjectData(t.type, size_t(size), uint32_t(i));
      t.chunk = EncodeChunk(t.encoding, t.decoded);
      (isLarge ? large : small).push_back(std::move(t));
    }
    for (size_t i = 0; i < objects; ++i) {
      const Template& t = (i % 100 == 99) ? large[(i / 100) % large.size()] : small[rng() % small.size()];
      char name[16];
      std::snprintf(name, sizeof name, "B%07u", unsigned(i % 10000000));
      const uint8_t sourceCodes[] = {kSourceCodeGame, kSourceCodeWW, kSourceCodeTT};
      const uint8_t sourceCode = i % 10 == 5 ? sourceCodes[(i / 10) % 3] : kSourceCodeCustom;
      ObjectFileParts fileParts;
      fileParts.flagsByte0 = FlagsByte(uint8_t(t.type), sourceCode);
      fileParts.name = name;
      fileParts.encoding = t.encoding;
      fileParts.chunk = t.chunk;
      fileParts.checksum = KitChecksum(fileParts.flagsByte0, PadName(name), t.decoded);
      const Bytes file = BuildObjectFile(fileParts);
      const std::string path = (Folder() / (std::string(name) + ".DAT")).string();
      WriteFileBytes(path, file);
      paths_.push_back(path);
      fileBytes_ += file.size();
      decodedBytes_ += t.decoded.size();
      decodedSizes_.push_back(uint32_t(t.decoded.size()));
      maxFileSize_ = std::max(maxFileSize_, file.size());
    }
    // Warm the cache: the figures are for files the system already holds.
    Bytes buffer(1 << 20);
    ReadFiles(paths_, buffer);
    std::fprintf(stderr, "scan folder %s: %zu objects, %.1f MB in files, %.1f MB decoded\n", Folder().c_str(), objects,
                 double(fileBytes_) / 1e6, double(decodedBytes_) / 1e6);
  }

  TempFolder folder_{"quarvel-bench-folder-"};
  fs::path kept_;  // QUARVEL_BENCH_FOLDER
  std::vector<std::string> paths_;
  std::vector<uint32_t> decodedSizes_;
  uint64_t fileBytes_ = 0, decodedBytes_ = 0;
  size_t maxFileSize_ = 0;
};

// The references of the folder scan, measured once per run on one thread.
struct ScanReferences {
  double read = 0;     // reading every file
  double readMd5 = 0;  // reading every file, then OpenSSL's MD5 over its decoded size
};

const ScanReferences& ScanReferencesOnce() {
  static const ScanReferences references = [] {
    const ScanFolder& folder = ScanFolder::Get();
    ScanReferences r;
    Bytes buffer(1 << 20);
    r.read = SecondsPerCall([&] { benchmark::DoNotOptimize(ReadFiles(folder.Paths(), buffer)); });
    const Bytes& data = RandomData(8 * 1024 * 1024);
    const double md5 = SecondsPerCall([&] {
      for (uint32_t size : folder.DecodedSizes()) {
        Md5Digest digest{};
        unsigned length = 0;
        EVP_Digest(data.data(), std::min<size_t>(size, data.size()), digest.data(), &length, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest.data());
      }
    });
    r.readMd5 = r.read + md5;
    return r;
  }();
  return references;
}

// The whole scan as the programs run it: the folder search, then every file opened,
// checked and handed over in folder order, on `jobs` threads; with `path`, the batches'
// MD5 forced onto that path.
void BM_ScanFolder(benchmark::State& state, std::optional<Md5Path> path) {
  if (path && !Md5PathAvailable(*path)) {
    state.SkipWithError("this processor has no such path");
    return;
  }
  const ScanFolder& folder = ScanFolder::Get();
  const ScanReferences& references = ScanReferencesOnce();
  const size_t jobs = size_t(state.range(0));
  ForceMd5Path(path);
  const VerifyOptions options;
  size_t listed = 0, okCount = 0;
  const LoopTimer timer;
  for (auto _ : state) {
    listed = okCount = 0;
    FolderSearch search;
    bool more = search.First(folder.Pattern().c_str());
    CheckFilesInOrder(
        jobs, options,
        [&](std::string& path) {
          if (!more) return false;
          path = search.Path();
          more = search.Next();
          return true;
        },
        [&](const CheckedFile& file) {
          listed += file.Listed() ? 1 : 0;
          okCount += file.Listed() && file.entry.status == Ok ? 1 : 0;
          return true;
        });
  }
  const double ours = timer.PerIteration(state);
  ForceMd5Path(std::nullopt);
  if (listed != folder.Paths().size() || okCount != listed) state.SkipWithError("not every object was checked as Ok");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(folder.FileBytes()));
  state.counters["decoded_bytes_per_second"] =
      benchmark::Counter(double(folder.DecodedBytes()) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["files"] = double(listed);
  SetRatio(state, "x_read", ours, references.read);
  SetRatio(state, "x_readmd5", ours, references.readMd5);
}

// Reading every file of the folder into a reused buffer, on `jobs` threads: what a scan
// costs before any checking.
void BM_FileRead(benchmark::State& state) {
  const ScanFolder& folder = ScanFolder::Get();
  const size_t jobs = size_t(state.range(0));
  auto one = [&](size_t from, size_t step) {
    FileBuffer buffer;
    uint64_t sum = 0;
    for (size_t i = from; i < folder.Paths().size(); i += step) {
      InputFile file;
      if (!file.Open(folder.Paths()[i].c_str())) continue;
      if (!buffer.Read(file)) continue;
      sum += buffer.Bytes()[buffer.Bytes().size() / 2];
    }
    benchmark::DoNotOptimize(sum);
  };
  for (auto _ : state) {
    if (jobs == 1) {
      one(0, 1);
    } else {
      std::vector<std::thread> threads;
      for (size_t t = 0; t < jobs; ++t) threads.emplace_back(one, t, jobs);
      for (auto& thread : threads) thread.join();
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(folder.FileBytes()));
}

const int64_t kCores = int64_t(DefaultScanJobs());

void RegisterAll() {
  struct DecodeCase {
    uint8_t encoding;
    const char* name;
    Shape shape;
  };
  const DecodeCase kDecodeCases[] = {
      {Rle, "Rle", Shape::Runs},           {Rle, "Rle", Shape::Sprites},
      {Rle, "Rle", Shape::Literals},       {RleRepeat, "RleRepeat", Shape::Repeats},
      {RleRepeat, "RleRepeat", Shape::Sprites}, {RleRepeat, "RleRepeat", Shape::Runs},
      {Rotate, "Rotate", Shape::Sprites},
      {Uncompressed, "Uncompressed", Shape::Sprites},
  };
  for (const DecodeCase& c : kDecodeCases) {
    const std::string suffix = std::string(c.name) + "/" + ShapeName(c.shape);
    benchmark::RegisterBenchmark(("DecodeChunk/" + suffix).c_str(), BM_DecodeChunk, c.encoding, c.shape)
        ->Unit(benchmark::kMillisecond);
    // An Uncompressed view is the chunk itself: nothing to measure.
    if (c.encoding != Uncompressed)
      benchmark::RegisterBenchmark(("DecodeChunkView/" + suffix).c_str(), BM_DecodeChunkView, c.encoding, c.shape)
          ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("ObjectChecksum", BM_ObjectChecksum)->Arg(64 << 10)->Arg(6 << 20);
  benchmark::RegisterBenchmark("Md5", BM_Md5)->Arg(64 << 10)->Arg(6 << 20);
  for (Md5Path path : {Md5Path::Scalar, Md5Path::Sse2, Md5Path::Avx2, Md5Path::Avx512}) {
    // Size 0: sizes from 64 KB to 1 MB.
    benchmark::RegisterBenchmark((std::string("Md5Many/") + Md5PathName(path)).c_str(), BM_Md5Many, path)
        ->ArgNames({"size", "messages"})
        ->Args({64 << 10, 8})
        ->Args({1 << 20, 8})
        ->Args({0, 8})
        ->Args({1 << 20, 16})
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("ScanObjectLayout", BM_ScanObjectLayout)->Arg(200 << 10)->Arg(5 << 20);
  for (uint8_t encoding : {Uncompressed, Rle, RleRepeat, Rotate}) {
    const char* names[] = {"Uncompressed", "Rle", "RleRepeat", "Rotate"};
    benchmark::RegisterBenchmark((std::string("VerifyObjectFile/") + names[encoding]).c_str(), BM_VerifyObjectFile,
                                 encoding)
        ->Arg(40 << 10)
        ->Arg(4 << 20)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("FileRead", BM_FileRead)
      ->Arg(1)
      ->Arg(kCores)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ArgName("jobs");
  auto* scan = benchmark::RegisterBenchmark("ScanFolder", BM_ScanFolder, std::nullopt);
  for (int64_t jobs : {int64_t(1), int64_t(2), int64_t(4), int64_t(8)})
    if (jobs < kCores) scan->Arg(jobs);
  scan->Arg(kCores)->ArgName("jobs")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
  // One thread on each MD5 path: what the lanes bring to the scan.
  for (Md5Path path : {Md5Path::Scalar, Md5Path::Sse2, Md5Path::Avx2, Md5Path::Avx512})
    benchmark::RegisterBenchmark((std::string("ScanFolder/md5:") + Md5PathName(path)).c_str(), BM_ScanFolder,
                                 std::optional<Md5Path>(path))
        ->Arg(1)
        ->ArgName("jobs")
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2.0);
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::fprintf(stderr, "cores: %lld\n", static_cast<long long>(kCores));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
