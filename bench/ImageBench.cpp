// The images of the real objects with the most images (../shared/corpus, or the folder
// QUARVEL_BENCH_IMAGE_FOLDER names): the viewer's open, rendering, PNG encoding and the
// images command's export, each beside a reference measured in the same run:
//   x_read     ViewerOpen     reading the object's file with read()
//   x_libpng   EncodePng      libpng's own simplified writer (png_image_write_to_memory)
//                             on the same pixels, 8-bit RGB into memory
//   x_before   ExportImages   the export as it was made before: one image after the
//                             other, each file created held (flock), written by libpng
//                             piece by piece and flushed to disk (fsync) before the next
// Every benchmark counts images (items_per_second); the time per image is its inverse.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/ImageExport.h"
#include "cli/PngFile.h"
#include "inspect/ImageDib.h"
#include "inspect/ImageViewer.h"
#include "inspect/Sprite.h"
#include "objfile/Verify.h"
#include "platform/NewFile.h"

using namespace quarvel;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One object under test: its directory entry, its loaded image data and its rendered images.
// LoadSubject fills it once; the benchmarks get a const pointer to it and share it. An image that
// fails to render or has a zero side is not in bitmaps, so an index there need not be the image's
// number in the object and bitmaps.size() can be below entry.imageCount.
struct Subject {
  ObjectEntry entry{};
  ImageBuffer buffer;
  std::vector<CImageDib> bitmaps;  // every image that has pixels, rendered
};

// The objects of the folder, most images first.
std::vector<ObjectEntry> ObjectsByImages(const fs::path& folder) {
  std::vector<ObjectEntry> entries;
  std::error_code error;
  // With the error_code argument, a folder that cannot be opened gives an empty walk instead of an
  // exception; main then reports that it found no objects.
  for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder, error)) {
    // The comparison is case-sensitive: "A.DAT" is taken, "A.dat" is passed over.
    if (!file.is_regular_file() || file.path().extension() != ".DAT") continue;
    ObjectEntry entry{};
    // Keeping only entries with at least one image lets ExportImagesBench divide by imageCount.
    if (VerifyObjectPath(file.path().string().c_str(), entry, VerifyOptions{}) == VerifyOutcome::Listed &&
        entry.imageCount > 0)
      entries.push_back(entry);
  }
  // std::sort is not stable, so objects with equal image counts may come in any order; main relies
  // only on the first having the highest count.
  std::sort(entries.begin(), entries.end(),
            [](const ObjectEntry& a, const ObjectEntry& b) { return a.imageCount > b.imageCount; });
  return entries;
}

bool LoadSubject(const ObjectEntry& entry, Subject& subject) {
  subject.entry = entry;
  std::optional<ImageProblem> problem;
  // Only a failed load makes the subject unusable. An image that fails in the loop below is left
  // out and the function still returns true.
  if (LoadImageData(subject.entry, subject.buffer, problem) <= 0) return false;
  for (int32_t i = 0; i < entry.imageCount; ++i) {
    // A new bitmap for each image, because the one before may have been moved into the list.
    CImageDib dib;
    if (RenderImage(subject.buffer, entry.imageCount, i, dib, problem) && dib.Width() > 0 && dib.Height() > 0)
      subject.bitmaps.push_back(std::move(dib));
  }
  return true;
}

// Adds a counter of our time over the reference's: 0.002 s against 0.004 s gives 0.5, so below 1
// means faster than the reference. A reference of zero gives 0 instead of a division by zero.
void SetRatio(benchmark::State& state, const char* name, double ours, double reference) {
  state.counters[name] = benchmark::Counter(reference > 0 ? ours / reference : 0);
}

// Seconds per call of `run`, over at least a quarter of a second.
template <typename Run>
double SecondsPerCall(Run run) {
  const Clock::time_point start = Clock::now();
  int calls = 0;
  std::chrono::duration<double> spent{};
  // Both limits must be met. A call of 0.1 s runs three times and gives 0.3 / 3 = 0.1; a call of 2
  // s also runs three times, so a slow reference costs at least three calls.
  do {
    run();
    ++calls;
    spent = Clock::now() - start;
  } while (spent.count() < 0.25 || calls < 3);
  return spent.count() / calls;
}

// ---- the viewer's open ---------------------------------------------------------------

void ReadWhole(const std::string& path, std::vector<uint8_t>& into) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd == -1) return;
  // The end offset is the file's size. Moving the file position there does no harm, because pread
  // below is given its own offset each time.
  into.resize(size_t(::lseek(fd, 0, SEEK_END)));
  size_t done = 0;
  while (done < into.size()) {
    // pread may return fewer bytes than asked, so the loop goes on from what has arrived. Zero
    // (the file became shorter) or an error ends it, as it would otherwise never finish.
    const ssize_t got = ::pread(fd, into.data() + done, into.size() - done, off_t(done));
    if (got <= 0) break;
    done += size_t(got);
  }
  ::close(fd);
}

// What the View command does before the window shows: the image data loaded, image 0
// rendered.
void ViewerOpen(benchmark::State& state, const Subject* subject) {
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    // A new viewer in each iteration, so nothing loaded by the one before is reused; making and
    // destroying it is part of the measured time.
    ImageViewer viewer(subject->entry);
    std::optional<ImageProblem> problem;
    if (viewer.Open(problem) <= 0 || !viewer.ShowImage(0, problem)) state.SkipWithError("the viewer did not open");
    benchmark::DoNotOptimize(viewer.bitmap().Packed().data());
  }
  const double ours = std::chrono::duration<double>(Clock::now() - start).count() / double(state.iterations());
  std::vector<uint8_t> bytes;
  // The reference runs after the benchmark loop, so it adds nothing to the reported time. The
  // vector is kept between calls, which leaves its allocation to the first read.
  SetRatio(state, "x_read", ours, SecondsPerCall([&] {
             ReadWhole(subject->entry.path, bytes);
             benchmark::DoNotOptimize(bytes.data());
           }));
  state.SetItemsProcessed(state.iterations());
}

// ---- rendering and encoding ----------------------------------------------------------

void RenderImages(benchmark::State& state, const Subject* subject) {
  // One bitmap serves all images, unlike in LoadSubject, where each is kept.
  CImageDib dib;
  std::optional<ImageProblem> problem;
  for (auto _ : state) {
    for (int32_t i = 0; i < subject->entry.imageCount; ++i) {
      // The result is not looked at: images that yield no pixels are tried as well and count as
      // items, whereas EncodePngs counts only the bitmaps kept.
      RenderImage(subject->buffer, subject->entry.imageCount, i, dib, problem);
      benchmark::DoNotOptimize(dib.Packed().data());
    }
  }
  state.SetItemsProcessed(state.iterations() * subject->entry.imageCount);
}

// The bitmap's pixels as libpng's simplified writer takes them: RGB, top row first.
std::vector<uint8_t> RgbRows(const CImageDib& dib) {
  std::vector<uint8_t> rgb;
  rgb.reserve(size_t(dib.Width()) * size_t(dib.Height()) * 3);
  // Row 0 of the bitmap is the bottom one, so a height of 3 is read as y = 2, 1, 0.
  for (int32_t y = dib.Height() - 1; y >= 0; --y)
    for (int32_t x = 0; x < dib.Width(); ++x) {
      const uint32_t colour = dib.Pixel(x, y);
      // Red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0x112233 becomes 0x11, 0x22,
      // 0x33. The casts drop the higher bits.
      rgb.insert(rgb.end(), {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)});
    }
  return rgb;
}

void EncodePngs(benchmark::State& state, const Subject* subject) {
  std::vector<uint8_t> png;
  size_t bytes = 0;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    // Reset in each iteration, so that the png_bytes counter is the size of one pass over the
    // bitmaps and can be compared with libpng_bytes.
    bytes = 0;
    for (const CImageDib& dib : subject->bitmaps) {
      if (!EncodePng(dib, png)) state.SkipWithError("EncodePng failed");
      bytes += png.size();
    }
  }
  const double ours = std::chrono::duration<double>(Clock::now() - start).count() / double(state.iterations());
  std::vector<std::vector<uint8_t>> rgb;
  // The pixels are converted before the reference's clock starts, so libpng is not charged for it,
  // while EncodePng reads the bitmap itself within its time.
  for (const CImageDib& dib : subject->bitmaps) rgb.push_back(RgbRows(dib));
  std::vector<uint8_t> out(1 << 20);
  size_t referenceBytes = 0;
  SetRatio(state, "x_libpng", ours, SecondsPerCall([&] {
             referenceBytes = 0;
             for (size_t i = 0; i < rgb.size(); ++i) {
               png_image image{};
               image.version = PNG_IMAGE_VERSION;
               image.width = png_uint_32(subject->bitmaps[i].Width());
               image.height = png_uint_32(subject->bitmaps[i].Height());
               image.format = PNG_FORMAT_RGB;
               // The call takes the buffer's capacity in size and returns the PNG's length in it,
               // so it must be set again for each image. The row stride of 0 passed below means
               // rows without padding, as RgbRows lays them out.
               png_alloc_size_t size = out.size();
               png_image_write_to_memory(&image, out.data(), &size, 0, rgb[i].data(), 0, nullptr);
               referenceBytes += size;
             }
           }));
  state.counters["png_bytes"] = benchmark::Counter(double(bytes));
  state.counters["libpng_bytes"] = benchmark::Counter(double(referenceBytes));
  state.SetItemsProcessed(state.iterations() * int64_t(subject->bitmaps.size()));
}

// ---- the export ----------------------------------------------------------------------

fs::path ScratchFolder() {
  // The static makes the folder on the first call and returns the same one afterwards. mkdtemp
  // writes the chosen name over the X's, hence a writable array and not a pointer to a literal.
  static const fs::path folder = [] {
    char pattern[] = "/tmp/quarvel-image-bench-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    return made ? fs::path(made) : fs::path();
  }();
  return folder;
}

void WriteData(png_structp png, png_bytep data, png_size_t size) {
  // png_error does not return: it jumps back to the setjmp in WritePngAsBefore, which then cleans
  // up and reports failure.
  if (!static_cast<NewFile*>(png_get_io_ptr(png))->Write(data, size)) png_error(png, "write failed");
}
// libpng needs a function here even though there is nothing to do: given null it would use its
// own, which takes the io pointer for a FILE*, and here that is a NewFile.
void FlushNothing(png_structp) {}

// The writer the export had before: libpng straight into the held, durable new file.
bool WritePngAsBefore(NewFile& file, const CImageDib& dib, std::vector<uint8_t>& row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Set to true only after the last libpng call that can jump back, so after an error it is still
  // false.
  bool ok = false;
  row.resize(size_t(dib.Width()) * 3);
  // setjmp returns 0 at first and nonzero when png_error jumps here, which skips the writing. No
  // C++ object with a destructor may be made inside this block, as the jump would pass over it;
  // row is therefore the caller's and sized above.
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &file, &WriteData, &FlushNothing);
    png_set_IHDR(png, info, png_uint_32(dib.Width()), png_uint_32(dib.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t r = 0; r < dib.Height(); ++r) {
      const int32_t y = dib.Height() - 1 - r;
      for (int32_t x = 0; x < dib.Width(); ++x) {
        const uint32_t colour = dib.Pixel(x, y);
        row[3 * size_t(x)] = uint8_t(colour >> 16);
        row[3 * size_t(x) + 1] = uint8_t(colour >> 8);
        row[3 * size_t(x) + 2] = uint8_t(colour);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  // Reached after success, after an error and when one of the structures could not be made.
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return ok;
}

// Returns the seconds for the whole object, rendering included, since ExportImages also starts
// from the image data and not from finished bitmaps.
double ExportAsBefore(const Subject& subject, const fs::path& folder) {
  const Clock::time_point start = Clock::now();
  CImageDib dib;
  std::vector<uint8_t> row;
  std::optional<ImageProblem> problem;
  for (int32_t i = 0; i < subject.entry.imageCount; ++i) {
    if (!RenderImage(subject.buffer, subject.entry.imageCount, i, dib, problem) || dib.Width() == 0 ||
        dib.Height() == 0)
      continue;
    char name[32];
    std::snprintf(name, sizeof name, "_%05d.png", i);
    NewFile file;
    // Finish is called only for a file that was created and written whole. Image 7 is named
    // BEFORE_00007.png.
    if (file.Create((folder / (std::string("BEFORE") + name)).string().c_str(), NewFileCare::Durable) &&
        WritePngAsBefore(file, dib, row))
      file.Finish();
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void ExportImagesBench(benchmark::State& state, const Subject* subject) {
  const fs::path scratch = ScratchFolder();
  double ours = 0;
  int run = 0;
  for (auto _ : state) {
    // Making and removing the folder is kept out of the benchmark's time, and each iteration
    // starts with an empty folder.
    state.PauseTiming();
    const fs::path folder = scratch / ("run-" + std::to_string(run++));
    fs::create_directories(folder);
    ImageExportOptions options;
    options.folder = folder.string();
    options.stem = "AFTER";
    options.jobs = size_t(state.range(0));
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    const int failures = ExportImages(subject->buffer, subject->entry.imageCount, options,
                                      [](int32_t, const ImageOutcome&) {});
    ours += std::chrono::duration<double>(Clock::now() - start).count();
    state.PauseTiming();
    if (failures != 0) state.SkipWithError("the export failed");
    fs::remove_all(folder);
    state.ResumeTiming();
  }
  ours /= double(std::max<benchmark::IterationCount>(1, state.iterations()));
  // The reference, once per object (it flushes every file to disk: seconds).
  static std::map<const Subject*, double> measured;
  // A new key starts at 0, which stands for not measured yet. The map outlives the call, so runs
  // with other job counts reuse the value; its keys are addresses, so the subjects must not move.
  double& before = measured[subject];
  if (before == 0) {
    const fs::path folder = scratch / "before";
    fs::create_directories(folder);
    before = ExportAsBefore(*subject, folder);
    fs::remove_all(folder);
  }
  SetRatio(state, "x_before", ours, before);
  // With 0.5 s for 1000 images this is 1e6 * 0.5 / 1000 = 500.
  state.counters["us_per_image"] = benchmark::Counter(1e6 * ours / subject->entry.imageCount);
  state.SetItemsProcessed(state.iterations() * subject->entry.imageCount);
}

std::vector<Subject>& Subjects() {
  static std::vector<Subject> subjects;
  return subjects;
}

}  // namespace

int main(int argc, char** argv) {
  const char* named = std::getenv("QUARVEL_BENCH_IMAGE_FOLDER");
  const fs::path folder = named ? fs::path(named) : fs::path(QUARVEL_SHARED_DIR) / "corpus";
  const std::vector<ObjectEntry> entries = ObjectsByImages(folder);
  if (entries.empty()) {
    std::fprintf(stderr, "no object with images in %s (QUARVEL_BENCH_IMAGE_FOLDER names another folder)\n",
                 folder.string().c_str());
    return 1;
  }
  // The object with the most images, and the largest file among those with a thousand
  // images or more (larger images, more data to decode).
  const ObjectEntry* largest = &entries.front();
  for (const ObjectEntry& entry : entries)
    if (entry.imageCount >= 1000 && entry.fileSize > largest->fileSize) largest = &entry;
  std::vector<Subject>& subjects = Subjects();
  // The benchmarks keep pointers to the elements. Without the reserve, adding the second subject
  // could move the first and leave its pointers dangling.
  subjects.reserve(2);
  for (const ObjectEntry* entry : {&entries.front(), largest}) {
    // When one object is both the first and the largest, it is registered only once.
    if (subjects.size() == 1 && entry == &entries.front()) break;
    subjects.emplace_back();
    if (!LoadSubject(*entry, subjects.back())) return 1;
    const std::string name = fs::path(entry->path).stem().string();
    std::fprintf(stderr, "%s: %d images, %llu bytes\n", name.c_str(), int(entry->imageCount),
                 static_cast<unsigned long long>(entry->fileSize));
    const Subject* subject = &subjects.back();
    benchmark::RegisterBenchmark(("ViewerOpen/" + name).c_str(), ViewerOpen, subject)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("RenderImages/" + name).c_str(), RenderImages, subject)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("EncodePng/" + name).c_str(), EncodePngs, subject)->Unit(benchmark::kMillisecond);
    // Real time is used because the default CPU time covers the main thread only, and would miss
    // other threads and waits for the disk.
    benchmark::RegisterBenchmark(("ExportImages/" + name).c_str(), ExportImagesBench, subject)
        ->ArgName("jobs")
        ->Arg(1)
        ->Arg(2)
        ->Arg(4)
        ->Arg(int64_t(kMaxExportJobs))
        ->Arg(int64_t(kMaxExportJobs) * 2)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }

  // Takes the library's own flags out of argv; what remains is reported as unknown. This comes
  // after loading, so a mistyped flag is noticed only then.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  // The error_code keeps a failed cleanup from throwing and changing the exit status.
  fs::remove_all(ScratchFolder(), ignored);
  return 0;
}
