#pragma once
// Shared by the application layer's tests: prompts that answer questions from a script
// and record every message and beep, a stand-in object list, temporary folders and
// object files written by the test kit.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/TestSystem.h"
#include "objfile/ObjectFile.h"
#include "objfile/Verify.h"
#include "app/ObjectRows.h"
#include "app/UserPrompts.h"

using namespace quarvel;

struct PromptRecord {
  std::string caption;
  std::string text;
  MessageIcon icon;
};

class ScriptedPrompts : public UserPrompts {
public:
  // The answers to the questions (boxes with Yes and No), in order; a question beyond the
  // script is answered No.
  explicit ScriptedPrompts(std::deque<bool> answers = {}) : answers_(std::move(answers)) {}

  MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                            MessageButtons buttons) override;
  void Beep() override { ++beeps; }
  std::optional<std::string> ChooseFolder(std::string_view title, std::string_view start) override {
    folderTitles.emplace_back(title);
    folderStarts.emplace_back(start);
    return folderAnswer;
  }
  std::optional<std::string> ChooseFile(std::string_view title, const FileFilter& filter,
                                        std::string_view start) override {
    fileTitles.emplace_back(title);
    fileFilters.push_back(filter);
    fileStarts.emplace_back(start);
    return fileAnswer;
  }

  std::vector<PromptRecord> questions;
  std::vector<PromptRecord> messages;
  int beeps = 0;
  std::optional<std::string> folderAnswer;  // what ChooseFolder returns
  std::vector<std::string> folderTitles, folderStarts;
  std::optional<std::string> fileAnswer;  // what ChooseFile returns
  std::vector<std::string> fileTitles, fileStarts;
  std::vector<FileFilter> fileFilters;

private:
  std::deque<bool> answers_;
};

class RecordingRows : public ObjectRowOwner {
public:
  void RemoveObjectRow(const ObjectEntry* entry) override { removed.push_back(entry); }
  std::vector<const ObjectEntry*> removed;
};

// The decoded data of a small valid object of `type` with `images` images.
std::vector<uint8_t> SampleData(uint32_t type = 1, int images = 1);

// Writes a valid object file: byte 0 from type and source code, the name, the sample
// data in `encoding`, then `extraBytes`. Returns its bytes.
std::vector<uint8_t> WriteObject(const std::filesystem::path& path, uint8_t type, uint8_t sourceCode,
                                 const std::string& name, uint8_t encoding = 1,
                                 std::vector<uint8_t> extraBytes = {});

// An entry as the list keeps it: the check's record of the file (the file must pass the
// check), or, for files the check refuses, a hand-made record with path, name and
// source.
ObjectEntry CheckedEntry(const std::filesystem::path& path);
ObjectEntry HandEntry(const std::filesystem::path& path, const std::string& name, int32_t source);

bool Exists(const std::filesystem::path& path);

// One entry of a zip archive as the tests write or read it.
struct ZipItem {
  ZipItem() = default;
  ZipItem(std::string entryName, std::vector<uint8_t> bytes) : name(std::move(entryName)), data(std::move(bytes)) {}
  std::string name;
  std::vector<uint8_t> data;
  uint32_t dosDate = 0;           // read: as stored; write: 0 for a fixed date
  uint32_t externalAttributes = 0;
  uint32_t madeBy = 0;            // read only
  int method = 8;                 // 8 deflate, 0 stored
  uint32_t flag = 0;              // read only
  std::string comment;
};

// Writes an archive of `items` with minizip, with an archive comment.
void WriteZip(const std::filesystem::path& path, const std::vector<ZipItem>& items,
              const std::string& comment = "");
// Reads every entry of the archive, decompressing each and checking its CRC-32. False
// (with a reason in `problem`) when the archive or any entry cannot be read whole.
bool ReadZip(const std::filesystem::path& path, std::vector<ZipItem>& items, std::string* comment = nullptr,
             std::string* problem = nullptr);
