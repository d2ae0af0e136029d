#include "OpsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kit/ObjectBuilder.h"
#include "kit/ObjectFileBuilder.h"

using namespace quarvel;

MessageAnswer ScriptedPrompts::ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                                           MessageButtons buttons) {
  if (buttons != MessageButtons::YesNo) {
    messages.push_back({std::string(caption), std::string(text), icon});
    return MessageAnswer::Ok;
  }
  questions.push_back({std::string(caption), std::string(text), icon});
  if (answers_.empty()) return MessageAnswer::No;
  const bool answer = answers_.front();
  answers_.pop_front();
  return answer ? MessageAnswer::Yes : MessageAnswer::No;
}

std::vector<uint8_t> SampleData(uint32_t type, int images) {
  return BuildObjectData(SampleObject(type, "Test object", images));
}

std::vector<uint8_t> WriteObject(const std::filesystem::path& path, uint8_t type, uint8_t sourceCode,
                                 const std::string& name, uint8_t encoding, std::vector<uint8_t> extraBytes) {
  ObjectFileParts fileParts;
  fileParts.flagsByte0 = FlagsByte(type, sourceCode);
  fileParts.flagsUpper[0] = 0x12;
  fileParts.flagsUpper[1] = 0x34;
  fileParts.flagsUpper[2] = 0x56;
  fileParts.name = name;
  fileParts.decoded = SampleData(type);
  fileParts.encoding = encoding;
  fileParts.extraBytes = std::move(extraBytes);
  std::vector<uint8_t> bytes = BuildObjectFile(fileParts);
  WriteFileBytes(path, bytes);
  return bytes;
}

ObjectEntry CheckedEntry(const std::filesystem::path& path) {
  ObjectEntry entry{};
  VerifyOptions options;
  EXPECT_EQ(VerifyObjectPath(path.string().c_str(), entry, options), VerifyOutcome::Listed) << path << ": " << entry.details;
  return entry;
}

ObjectEntry HandEntry(const std::filesystem::path& path, const std::string& name, int32_t source) {
  ObjectEntry entry{};
  std::strncpy(entry.path, path.string().c_str(), sizeof entry.path - 1);
  std::strncpy(entry.name, name.c_str(), sizeof entry.name - 1);
  entry.source = source;
  return entry;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

#include <minizip/unzip.h>
#include <minizip/zip.h>

void WriteZip(const std::filesystem::path& path, const std::vector<ZipItem>& items, const std::string& comment) {
  zipFile zip = zipOpen(path.string().c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr) << path;
  for (const ZipItem& item : items) {
    zip_fileinfo info{};
    info.dosDate = item.dosDate != 0 ? item.dosDate : 0x52643000;  // 2021-03-04 06:00:00
    info.external_fa = item.externalAttributes;
    ASSERT_EQ(zipOpenNewFileInZip(zip, item.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                  item.comment.empty() ? nullptr : item.comment.c_str(), item.method,
                                  item.method == 0 ? 0 : Z_DEFAULT_COMPRESSION),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, item.data.data(), unsigned(item.data.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
  }
  ASSERT_EQ(zipClose(zip, comment.empty() ? nullptr : comment.c_str()), ZIP_OK);
}

bool ReadZip(const std::filesystem::path& path, std::vector<ZipItem>& items, std::string* comment,
             std::string* problem) {
  items.clear();
  std::string ignored;
  std::string& why = problem != nullptr ? *problem : ignored;
  unzFile unz = unzOpen(path.string().c_str());
  if (unz == nullptr) {
    why = "not a readable zip archive";
    return false;
  }
  bool ok = true;
  unz_global_info global{};
  unzGetGlobalInfo(unz, &global);
  if (comment != nullptr) {
    std::vector<char> text(global.size_comment + 1, '\0');
    unzGetGlobalComment(unz, text.data(), uLong(text.size()));
    *comment = text.data();
  }
  int step = unzGoToFirstFile(unz);
  for (; step == UNZ_OK && ok; step = unzGoToNextFile(unz)) {
    unz_file_info info{};
    char name[1024] = {};
    char note[1024] = {};
    if (unzGetCurrentFileInfo(unz, &info, name, sizeof name, nullptr, 0, note, sizeof note) != UNZ_OK ||
        unzOpenCurrentFile(unz) != UNZ_OK) {
      why = "entry cannot be opened";
      ok = false;
      break;
    }
    ZipItem item;
    item.name = name;
    item.comment = note;
    item.dosDate = uint32_t(info.dosDate);
    item.externalAttributes = uint32_t(info.external_fa);
    item.madeBy = uint32_t(info.version);
    item.method = int(info.compression_method);
    item.flag = uint32_t(info.flag);
    uint8_t buffer[4096];
    int n;
    while ((n = unzReadCurrentFile(unz, buffer, sizeof buffer)) > 0) item.data.insert(item.data.end(), buffer, buffer + n);
    if (unzCloseCurrentFile(unz) != UNZ_OK || n < 0 || item.data.size() != info.uncompressed_size) {
      why = "entry " + item.name + " does not decompress to its size and CRC";
      ok = false;
    }
    items.push_back(std::move(item));
  }
  if (ok && step != UNZ_END_OF_LIST_OF_FILE) {
    why = "directory cannot be walked";
    ok = false;
  }
  if (ok && items.size() != global.number_entry) {
    why = "entry count differs from the directory's";
    ok = false;
  }
  unzClose(unz);
  return ok;
}
