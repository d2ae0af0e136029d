// quarvel-cli images and info, run as the program they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/ObjectBuilder.h"
#include "kit/ObjectFileBuilder.h"
#include "kit/TestSystem.h"

using namespace quarvel;

namespace fs = std::filesystem;

namespace {

struct CliResult {
  int exit = -1;
  std::string out, err;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class InspectCli : public ::testing::Test {
protected:

  CliResult Cli(const std::vector<std::string>& args) {
    const ProgramRun program = RunProgram(QUARVEL_CLI_PATH, args);
    return CliResult{program.exit, program.out, program.err};
  }

  // A custom Small Scenery object with the images and a text in languages 0 and 2.
  std::string WriteObject(const std::string& name, const std::vector<KitImage>& images) {
    KitObject object = SampleObject(1, "Fountain", 0);
    object.strings[0].push_back({2, "Brunnen"});
    object.images = images;
    ObjectFileParts fileParts;
    fileParts.flagsByte0 = FlagsByte(1, kSourceCodeCustom);
    fileParts.name = name;
    fileParts.decoded = BuildObjectData(object);
    const fs::path path = folder_ / (name + ".DAT");
    WriteFileBytes(path, BuildObjectFile(fileParts));
    return path.string();
  }

  TempFolder temp_{"quarvel-inspect-cli-"};
  const fs::path folder_ = temp_.Path();
};

// Width and height from a PNG file's header; 0 x 0 when it is none.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& path) {
  const std::string bytes = ReadAll(path);
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
    return {0, 0};
  auto u32 = [&](size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
  };
  return {u32(16), u32(20)};
}

}  // namespace

TEST_F(InspectCli, ImagesWritesEveryImageAsPng) {
  const std::string file =
      WriteObject("FOUNT", {BitmapImage(3, 2, {0, 1, 2, 3, 4, 5}), RunLengthImage(4, 5, PatternPixels(4, 5, 1)),
                            BitmapImage(0, 7, {}), BitmapImage(1, 1, {255})});
  const fs::path out = folder_ / "png";
  const CliResult run = Cli({"images", file, "--out", out.string()});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(PngSize(out / "FOUNT_00000.png"), std::make_pair(3u, 2u));
  EXPECT_EQ(PngSize(out / "FOUNT_00001.png"), std::make_pair(4u, 5u));
  EXPECT_FALSE(fs::exists(out / "FOUNT_00002.png")) << "an empty image has no file";
  EXPECT_NE(run.out.find("0 x 7 pixels"), std::string::npos) << run.out;
  EXPECT_EQ(PngSize(out / "FOUNT_00003.png"), std::make_pair(1u, 1u));
  EXPECT_NE(run.out.find((out / "FOUNT_00003.png").string()), std::string::npos) << run.out;
}

TEST_F(InspectCli, ImagesReportsWhatCannotBeShown) {
  std::vector<KitImage> images = {BitmapImage(1, 1, {9}), BitmapImage(1, 1, {9})};
  images[1].flags = 4;
  const std::string file = WriteObject("BADFMT", images);
  const CliResult run = Cli({"images", file, "--out", (folder_ / "png").string()});
  EXPECT_EQ(run.exit, 1);
  EXPECT_NE(run.err.find("image 1: Unrecognized image data format. (error 13)"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::exists(folder_ / "png" / "BADFMT_00000.png"));

  const std::string none = WriteObject("NOIMG", {});
  const CliResult noImages = Cli({"images", none, "--out", (folder_ / "png").string()});
  EXPECT_EQ(noImages.exit, 1);
  EXPECT_NE(noImages.err.find("This object does not have any images associated with it."), std::string::npos);

  
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"images"}, {"images", file}, {"images", "--out", "x"}, {"images", file, "--out"}, {"info"},
           {"info", file, file}, {"info", "--language", "many", file}}) {
    EXPECT_EQ(Cli(args).exit, 2) << args.size() << " arguments after " << args.front();
  }
  EXPECT_EQ(Cli({"info", (folder_ / "MISSING.DAT").string()}).exit, 2) << "a FILE that cannot be read";
  EXPECT_EQ(Cli({"info", folder_.string()}).exit, 2) << "a folder";
}

TEST_F(InspectCli, InfoPrintsThePropertiesTexts) {
  const std::string file = WriteObject("INFO", {BitmapImage(1, 1, {9}), BitmapImage(1, 1, {9})});
  const CliResult run = Cli({"info", file});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_NE(run.out.find("Path:          " + file + "\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nFile size:     "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nImage Count:   2\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nCRC:           0x"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nString Table:\n  Fountain\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("n/a"), std::string::npos) << run.out;

  const CliResult german = Cli({"info", "--language", "2", file});
  EXPECT_NE(german.out.find("\nString Table:\n  Brunnen\n"), std::string::npos) << german.out;
}

// images never writes through a link nor over a file unasked; with --overwrite it puts a
// new file in the place of what is there (a link itself, never its target).
TEST_F(InspectCli, ImagesCreatesEachFileNew) {
  const std::string file = WriteObject("SAFE", {BitmapImage(1, 1, {9}), BitmapImage(2, 1, {9, 9})});
  const fs::path out = folder_ / "png";
  fs::create_directories(out);
  const fs::path victim = folder_ / "victim.txt";
  std::ofstream(victim) << "precious";
  std::ofstream(out / "SAFE_00001.png") << "an older picture";
  const bool links = UsersMakeFolderLinks();
  if (links) fs::create_symlink(victim, out / "SAFE_00000.png");

  const CliResult refused = Cli({"images", "--out", out.string(), file});
  EXPECT_EQ(refused.exit, 1);
  EXPECT_EQ(ReadAll(victim), "precious");
  EXPECT_EQ(ReadAll(out / "SAFE_00001.png"), "an older picture");
  EXPECT_NE(refused.err.find((out / "SAFE_00001.png").string() + ": File exists"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("(--overwrite replaces it)"), std::string::npos) << refused.err;
  if (links) {
    EXPECT_NE(refused.err.find((out / "SAFE_00000.png").string() + ": File exists"), std::string::npos) << refused.err;
  }

  const CliResult replaced = Cli({"images", "--overwrite", "--out", out.string(), file});
  EXPECT_EQ(replaced.exit, 0) << replaced.err;
  EXPECT_EQ(ReadAll(victim), "precious") << "the link's target is never written";
  EXPECT_EQ(PngSize(out / "SAFE_00000.png"), std::make_pair(1u, 1u));
  EXPECT_FALSE(fs::is_symlink(out / "SAFE_00000.png"));
  EXPECT_EQ(PngSize(out / "SAFE_00001.png"), std::make_pair(2u, 1u));
  for (const std::string& name : FileNamesIn(out)) EXPECT_FALSE(name.ends_with(".part")) << name;

  // A write that fails names the system's reason.
  if (FoldersHoldNamedPipes()) {
    const CliResult missing = Cli({"images", "--out", "/proc/self/nowhere", file});
    EXPECT_EQ(missing.exit, 1);
    EXPECT_FALSE(missing.err.empty());
  }
}

// Many images, made on several threads: each file in the way (an existing one, a link)
// is refused by its own name and the others are written; with --overwrite every one is
// replaced, a link by a file. The list of files comes in index order either way.
TEST_F(InspectCli, ImagesOnManyThreadsRefuseOnlyTheFilesInTheWay) {
  constexpr int kCount = 300;
  std::vector<KitImage> images;
  for (int i = 0; i < kCount; ++i) images.push_back(BitmapImage(1 + i % 5, 1, std::vector<uint8_t>(1 + i % 5, 9)));
  const std::string file = WriteObject("LOTS", images);
  const fs::path out = folder_ / "png";
  fs::create_directories(out);
  auto name = [&](int index) {
    char text[32];
    std::snprintf(text, sizeof text, "LOTS_%05d.png", index);
    return out / text;
  };
  const fs::path victim = folder_ / "victim.txt";
  std::ofstream(victim) << "precious";
  std::vector<int> inTheWay = {7, 150, 299};
  for (const int index : inTheWay) std::ofstream(name(index)) << "an older picture";
  if (UsersMakeFolderLinks()) {
    fs::create_symlink(victim, name(99));
    inTheWay.push_back(99);
  }
  auto listed = [&](const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  };

  const CliResult refused = Cli({"images", "--out", out.string(), file});
  EXPECT_EQ(refused.exit, 1);
  std::vector<std::string> written;
  for (int i = 0; i < kCount; ++i) {
    if (std::find(inTheWay.begin(), inTheWay.end(), i) != inTheWay.end()) {
      const std::vector<std::string> errors = listed(refused.err);
      const auto line = std::find_if(errors.begin(), errors.end(), [&](const std::string& text) {
        return text.rfind(name(i).string() + ": File exists", 0) == 0;
      });
      ASSERT_NE(line, errors.end()) << i << ": " << refused.err;
      EXPECT_NE(line->find("(--overwrite replaces it)"), std::string::npos) << *line;
    } else {
      written.push_back(name(i).string());
      EXPECT_EQ(PngSize(name(i)), std::make_pair(uint32_t(1 + i % 5), 1u)) << i;
    }
  }
  EXPECT_EQ(listed(refused.out), written);
  EXPECT_EQ(ReadAll(name(150)), "an older picture");
  EXPECT_EQ(ReadAll(victim), "precious");

  // A file of its own named like a temporary one stays as it is.
  std::ofstream(name(150).string() + ".part") << "half a picture";
  const CliResult replaced = Cli({"images", "--overwrite", "--out", out.string(), file});
  EXPECT_EQ(replaced.exit, 0) << replaced.err;
  std::vector<std::string> all;
  for (int i = 0; i < kCount; ++i) {
    all.push_back(name(i).string());
    EXPECT_EQ(PngSize(name(i)), std::make_pair(uint32_t(1 + i % 5), 1u)) << i;
    EXPECT_FALSE(fs::is_symlink(name(i))) << i;
  }
  EXPECT_EQ(ReadAll(name(150).string() + ".part"), "half a picture");
  for (const std::string& left : FileNamesIn(out))
    EXPECT_TRUE(!left.ends_with(".part") || left == name(150).filename().string() + ".part") << left;
  EXPECT_EQ(listed(replaced.out), all);
  EXPECT_EQ(ReadAll(victim), "precious") << "the link's target is never written";
}

// A file the system refuses to write whole (here a file size limit the program inherits)
// is removed, its path and the system's reason told, and the export goes on.
TEST_F(InspectCli, ImagesRemoveAFileThatCannotBeWrittenWhole) {
  std::vector<uint8_t> noisy(60 * 60);
  uint32_t seed = 1;
  for (uint8_t& p : noisy) {
    seed = seed * 1103515245u + 12345u;
    p = uint8_t(1 + (seed >> 16) % 255);
  }
  const std::string file = WriteObject("CUT", {BitmapImage(1, 1, {9}), BitmapImage(60, 60, noisy)});
  const fs::path out = folder_ / "png";
  fs::create_directories(out);
  CliResult run;
  {
    FileSizeLimit limit(1024);
    if (!limit.Applies()) GTEST_SKIP() << "no file size limit here";
    run = Cli({"images", "--out", out.string(), file});
  }
  EXPECT_EQ(run.exit, 1);
  EXPECT_NE(run.err.find((out / "CUT_00001.png").string() + ": File too large"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(out / "CUT_00001.png")) << "the half-written file is removed";
  EXPECT_EQ(PngSize(out / "CUT_00000.png"), std::make_pair(1u, 1u));
}

// The images' pixels in all are counted before anything is written.
TEST_F(InspectCli, ImagesBoundsTheirPixelsInAll) {
  // 10000 x 10000 and 1 x 1: one pixel above the default, from a file of a few hundred
  // bytes (the entries point at tiny data).
  KitImage huge;
  huge.width = huge.height = 10000;
  huge.data = {9};
  const std::string big = WriteObject("BIG", {huge, BitmapImage(1, 1, {9})});
  const fs::path bigOut = folder_ / "big";
  const CliResult refused = Cli({"images", "--out", bigOut.string(), big});
  EXPECT_EQ(refused.exit, 1);
  EXPECT_NE(refused.err.find("the 2 images hold 100,000,001 pixels in all, more than 100,000,000; nothing was written"),
            std::string::npos)
      << refused.err;
  EXPECT_FALSE(fs::exists(bigOut / "BIG_00001.png"));

  const std::string file = WriteObject("MANY", {BitmapImage(10, 10, std::vector<uint8_t>(100, 9)),
                                                BitmapImage(10, 10, std::vector<uint8_t>(100, 9))});
  const fs::path out = folder_ / "png";
  const CliResult limited = Cli({"images", "--max-pixels", "199", "--out", out.string(), file});
  EXPECT_EQ(limited.exit, 1);
  EXPECT_NE(limited.err.find("hold 200 pixels in all, more than 199; nothing was written"), std::string::npos)
      << limited.err;
  EXPECT_FALSE(fs::exists(out / "MANY_00000.png"));
  EXPECT_EQ(Cli({"images", "--max-pixels", "200", "--out", out.string(), file}).exit, 0);
  EXPECT_TRUE(fs::exists(out / "MANY_00001.png"));
  EXPECT_EQ(Cli({"images", "--max-pixels", "x", "--out", out.string(), file}).exit, 2);
}

TEST_F(InspectCli, FileNamesMayBeginWithADashAfterTheOptionsEnd) {
  WriteObject("-DASH", {BitmapImage(1, 1, {9})});
  const fs::path saved = fs::current_path();
  fs::current_path(folder_);
  const CliResult info = Cli({"info", "--", "-DASH.DAT"});
  const CliResult images = Cli({"images", "--out", "png", "--", "-DASH.DAT"});
  const CliResult asOption = Cli({"info", "-DASH.DAT"});
  fs::current_path(saved);
  EXPECT_EQ(info.exit, 0) << info.err;
  EXPECT_EQ(images.exit, 0) << images.err;
  EXPECT_TRUE(fs::exists(folder_ / "png" / "-DASH_00000.png"));
  EXPECT_EQ(asOption.exit, 2) << "without --, an unknown option";
}

TEST_F(InspectCli, OutputThatCannotBeWrittenExitsTwo) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const std::string file = WriteObject("FULL", {BitmapImage(1, 1, {9})});
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"info", file}, {"images", "--out", (folder_ / "png").string(), file}, {"scan", file}, {"help"}}) {
    const ProgramRun run = RunProgram(QUARVEL_CLI_PATH, args, std::chrono::seconds(60), "/dev/full");
    EXPECT_EQ(run.exit, 2) << args[0] << ": " << run.err;
  }
}
