#pragma once
// What the dialog tests share: scripted prompts, a temporary folder of object files and
// the entries the check makes of them.
#include <filesystem>
#include <string>
#include <vector>

#include <QString>

#include "app/UserPrompts.h"
#include "kit/ObjectBuilder.h"
#include "kit/SmallObjects.h"
#include "kit/TestSystem.h"
#include "objfile/Verify.h"

using namespace quarvel;

// Records every message box instead of showing it, answering Ok; the dialogs under test
// are given it as their prompts.
class RecordedPrompts final : public UserPrompts {
public:
  struct Message {
    QString text, caption;
    MessageIcon icon;
  };

  MessageAnswer ShowMessage(std::string_view text, std::string_view caption, MessageIcon icon,
                            MessageButtons buttons) override;
  void Beep() override {}
  std::optional<std::string> ChooseFolder(std::string_view, std::string_view) override { return std::nullopt; }

  std::vector<Message> messages;
};

// A temporary folder, removed with its contents at the end.
class ObjectFolder {
public:
  const std::filesystem::path& path() const { return folder_.Path(); }

  // Writes a custom Small Scenery object with `images` (and the text) as NAME.DAT and
  // returns the entry the check makes of it.
  ObjectEntry Write(const std::string& name, const std::vector<KitImage>& images,
                    const std::string& text = "Test object");

private:
  TempFolder folder_{"quarvel-inspect-"};
};

