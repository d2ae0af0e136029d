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

// Image objects for the dialogs under test.
class ObjectFolder : public ImageObjectFolder {
public:
  ObjectFolder() : ImageObjectFolder("quarvel-inspect-") {}
};

