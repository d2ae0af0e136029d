#include "app/SettingsStore.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/ConvertedTextCut.h"
#include "app/SettingsDocumentWriter.h"
#include "platform/FileStatus.h"
#include "platform/InputFile.h"
#include "platform/LocalText.h"
#include "platform/NewFile.h"
#include "platform/UserDataFolder.h"
#include "text/NumberText.h"

namespace quarvel {

namespace fs = std::filesystem;

namespace {

constexpr char kSection[] = "Options";

// Everything a settings file may hold is kept: the declaration, a document type,
// comments and processing instructions. Text made only of white space is not kept, so
// the indentation of a hand-written file never grows with each save. Line ends are read
// as XML reads them (a CR LF pair or a lone CR as a line feed); the writer gives a
// carriage return in a text as a character reference, which reads back as it is.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype | pugi::parse_comments | pugi::parse_pi;

// The deepest nesting of elements a settings document may have; the store's own
// elements go three deep. Anything deeper is no settings file and is not kept (nor
// written out again, level by level, at every exit).
constexpr int kMaxElementDepth = 256;

// The next node of a walk through the tree under `top` in document order; null after the
// last. `depth` follows the element nesting (top's children are at depth 1).
pugi::xml_node NextInWalk(pugi::xml_node node, pugi::xml_node top, int& depth) {
  if (node.first_child()) {
    ++depth;
    return node.first_child();
  }
  while (node != top) {
    if (node.next_sibling()) return node.next_sibling();
    node = node.parent();
    --depth;
  }
  return pugi::xml_node();
}

bool NestsTooDeep(const pugi::xml_document& document) {
  int depth = 0;
  for (pugi::xml_node node = NextInWalk(document, document, depth); node; node = NextInWalk(node, document, depth)) {
    if (node.type() == pugi::node_element && depth > kMaxElementDepth) return true;
  }
  return false;
}

// Whether the document, written as Save writes it, reads again as the next start reads
// it: a file that could not would be lost then.
bool ReadsBack(const pugi::xml_document& document, int encoding) {
  const std::string bytes = WriteSettingsDocument(document, encoding);
  pugi::xml_document again;
  return bool(again.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto));
}

// The element's name without its namespace prefix.
std::string_view LocalName(pugi::xml_node element) {
  const std::string_view name = element.name();
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The first child element whose local name is `name`.
pugi::xml_node FirstChildNamed(pugi::xml_node parent, const char* name) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && LocalName(child) == name) return child;
  }
  return pugi::xml_node();
}

// All the text inside an element: its text and CDATA, and that of every element in it,
// in document order.
std::string TextContent(pugi::xml_node element) {
  std::string text;
  int depth = 0;
  for (pugi::xml_node node = NextInWalk(element, element, depth); node; node = NextInWalk(node, element, depth)) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
  }
  return text;
}

void ReplaceContent(pugi::xml_node element, const std::string& text) {
  while (element.first_child()) element.remove_child(element.first_child());
  element.append_child(pugi::node_pcdata).set_value(text.c_str());
}

// Reads up to four whitespace-separated signed decimal numbers into top, left, bottom
// and right; stops at the first item that is not a number.
void ParseRect(const std::string& text, SettingsRect& rect) {
  int32_t* const fields[] = {&rect.top, &rect.left, &rect.bottom, &rect.right};
  const char* p = text.c_str();
  for (int32_t* field : fields) {
    const NumberText number = ReadNumber(p, 10);
    if (number.end == p) return;  // no digits: not a number
    *field = ClampToInt32(number.value);
    p = number.end;
  }
}

// The program's 8-bit text of a document text, cut to at most `limit` bytes before a
// character that would not fit whole.
std::string LocalTextWithin(const std::string& utf8, size_t limit) {
  return CutConvertedText(utf8, limit, [](std::string_view text) { return LocalTextFromUtf8(text); });
}

void CopyText(char* buffer, size_t size, const char* text, size_t length) {
  const size_t n = length < size - 1 ? length : size - 1;
  if (n > 0) std::memcpy(buffer, text, n);
}

// The largest settings file that is read: the store's own keys take a few hundred bytes.
// A larger file is no settings document; it is left as it is.
constexpr uint64_t kMaxFileSize = 1024 * 1024;

// The whole regular file at `path`, opened without waiting (a named pipe or a device is
// refused, not read). False when it cannot be read, is no regular file, or is larger
// than kMaxFileSize.
bool ReadSettingsFile(const std::string& path, std::string& content) {
  InputFile file;
  if (!file.Open(path.c_str()) || file.Size() > kMaxFileSize) return false;
  if (file.Size() == 0) return true;
  FileBuffer buffer;
  if (!buffer.Read(file, kMaxFileSize)) return false;
  content.assign(reinterpret_cast<const char*>(buffer.Bytes().data()), buffer.Bytes().size());
  return true;
}

}  // namespace

CSettingsStore::CSettingsStore(const char* name) : path_(DefaultPath(name)) {}

CSettingsStore::CSettingsStore(const char*, std::string path) : path_(std::move(path)) {}

CSettingsStore::~CSettingsStore() = default;

std::string CSettingsStore::DefaultPath(const char* name) {
  const char* override = std::getenv("QUARVEL_SETTINGS_FILE");
  if (override != nullptr && *override != '\0') return override;
  const std::string file = std::string(name != nullptr ? name : "") + ".xml";
  std::string folder = UserDataFolder();
  if (folder.empty()) {
    const char* home = std::getenv("HOME");
    if (home != nullptr) folder = home;
  }
  if (folder.empty()) return file;  // the working folder, as a last resort
  return (fs::path(folder) / file).string();
}

pugi::xml_node CSettingsStore::Root() const {
  return document_ ? document_->document_element() : pugi::xml_node();
}

bool CSettingsStore::Open(const char* rootName) {
  if (document_) return false;
  document_ = std::make_unique<pugi::xml_document>();
  encoding_ = pugi::encoding_utf8;
  std::error_code error;
  const fs::file_status entry = fs::symlink_status(path_, error);
  if (entry.type() != fs::file_type::not_found) {
    if (entry.type() == fs::file_type::none || entry.type() == fs::file_type::unknown) return false;
    // A link is followed to the file it names in the end; one that names nothing (or
    // itself) is left as it is.
    linked_ = fs::is_symlink(entry);
    target_ = linked_ ? fs::canonical(path_, error).string() : path_;
    if (error) return false;
    std::string content;
    if (!ReadSettingsFile(target_, content)) return false;  // present but not to be read
    const pugi::xml_parse_result result =
        document_->load_buffer(content.data(), content.size(), kParseOptions, pugi::encoding_auto);
    // Not well-formed, nested too deep, or not to be written so that it reads again:
    // start from an empty document, which Save then writes anew. Not so for the file a
    // link names: that is some other file, and stays as it is.
    if (result) encoding_ = result.encoding;
    if (!result || !document_->document_element() || NestsTooDeep(*document_) || !ReadsBack(*document_, encoding_)) {
      document_->reset();
      encoding_ = pugi::encoding_utf8;
      if (linked_) return false;
    }
    read_ = true;
    content_ = std::move(content);
  }
  if (!Root()) document_->append_child(rootName != nullptr ? rootName : "");
  return true;
}

pugi::xml_node CSettingsStore::FindOrCreateKey(const char* section, const char* key) {
  pugi::xml_node root = Root();
  if (!root) return pugi::xml_node();
  pugi::xml_node sectionElement = FirstChildNamed(root, section);
  if (!sectionElement) sectionElement = root.append_child(section);
  pugi::xml_node keyElement = FirstChildNamed(sectionElement, key);
  if (!keyElement) keyElement = sectionElement.append_child(key);
  return keyElement;
}

void CSettingsStore::ReadRect(const char* section, const char* key, SettingsRect& rect,
                              const SettingsRect* defaultRect) {
  rect = defaultRect ? *defaultRect : SettingsRect{};
  pugi::xml_node element = FindOrCreateKey(section, key);
  if (!element) return;
  const std::string text = TextContent(element);
  if (text.empty()) {
    element.parent().remove_child(element);
    return;
  }
  ParseRect(LocalTextFromUtf8(text), rect);
}

void CSettingsStore::ReadString(const char* section, const char* key, char* buffer, size_t size,
                                const char* defaultText) {
  if (buffer == nullptr || size == 0) return;
  std::memset(buffer, 0, size);
  const char* fallback = defaultText ? defaultText : "";
  pugi::xml_node element = FindOrCreateKey(section, key);
  const std::string text = element ? TextContent(element) : std::string();
  if (text.empty()) {
    if (element) element.parent().remove_child(element);
    CopyText(buffer, size, fallback, std::strlen(fallback));
    return;
  }
  const std::string bytes = LocalTextWithin(text, size - 1);
  CopyText(buffer, size, bytes.data(), bytes.size());
}

bool CSettingsStore::WriteRect(const char* section, const char* key, const SettingsRect& rect) {
  pugi::xml_node element = FindOrCreateKey(section, key);
  if (!element) return false;
  ReplaceContent(element, RectText(rect));
  return true;
}

bool CSettingsStore::WriteString(const char* section, const char* key, const char* text) {
  if (text == nullptr) return false;
  pugi::xml_node element = FindOrCreateKey(section, key);
  if (!element) return false;
  ReplaceContent(element, Utf8FromLocalText(text));
  return true;
}

std::string CSettingsStore::Serialize() const {
  return document_ ? WriteSettingsDocument(*document_, encoding_) : std::string();
}

bool CSettingsStore::Save() {
  notice_.clear();
  if (!Root()) return false;
  std::error_code error;
  // Only what was read is replaced: through a link, the file it named then; else a
  // regular file, or nothing (a file another run of the program saved meanwhile is
  // replaced too). Whatever else is there now is left as it is.
  const fs::file_status entry = fs::symlink_status(path_, error);
  fs::path target = path_;
  if (linked_) {
    if (!fs::is_symlink(entry)) return false;
    const fs::path named = fs::canonical(path_, error);
    if (error || named != fs::path(target_)) return false;
    target = named;
  } else if (entry.type() != fs::file_type::not_found && !fs::is_regular_file(entry)) {
    return false;
  }
  const fs::file_status present = fs::symlink_status(target, error);
  const bool exists = present.type() != fs::file_type::not_found;
  if (exists && !fs::is_regular_file(present)) return false;

  const std::string file = target.string();
  const std::string bytes = Serialize();
  // A file the user made read-only stays as it is; that loses something only when this
  // run changed what it would hold.
  if (exists && IsReadOnlyFile(file.c_str())) {
    if (read_ && bytes == content_) return true;
    notice_ = "The settings file " + Utf8FromLocalText(path_) +
              " is read-only, so Quarvel has left it as it is: the window places and the folder of this run "
              "are not kept.";
    return false;
  }

  const fs::path folder = fs::absolute(target, error).parent_path();
  if (error) return false;
  fs::create_directories(folder, error);
  if (error) return false;

  // A new file of its own beside the settings file, whatever else is there: another
  // program saving at the same moment writes its own, and the last one put in place wins.
  NewFile out;
  if (!out.CreateBeside(file.c_str())) return false;
  if (exists) out.TakePermissionsOf(file.c_str());
  if (!out.Write(bytes.data(), bytes.size())) return false;
  return out.ReplaceInto(file.c_str()) != ReplaceResult::NotReplaced;
}

std::string RectText(const SettingsRect& rect) {
  char text[64];
  std::snprintf(text, sizeof text, "%ld %ld %ld %ld", long(rect.top), long(rect.left), long(rect.bottom),
                long(rect.right));
  return text;
}

void LoadSettings(CSettingsStore& store) {
  ResetAppSettings();
  store.Open("QUARVEL");
  store.ReadRect(kSection, "ObjInfoPos", AppSettings.ObjInfoPos, nullptr);
  store.ReadRect(kSection, "ObjViewPos", AppSettings.ObjViewPos, nullptr);
  store.ReadRect(kSection, "WindowPos", AppSettings.WindowPos, nullptr);
  store.ReadString(kSection, "ObjDataPath", AppSettings.ObjDataPath, sizeof AppSettings.ObjDataPath,
                   DefaultObjDataPath());
  // "1" when Check takes in the subfolders; a file without the key (or another text) reads as off.
  char subfolders[4];
  store.ReadString(kSection, "Subfolders", subfolders, sizeof subfolders, "0");
  AppSettings.Subfolders = std::strcmp(subfolders, "1") == 0;
}

void SaveSettings(CSettingsStore& store) {
  store.WriteRect(kSection, "ObjInfoPos", AppSettings.ObjInfoPos);
  store.WriteRect(kSection, "ObjViewPos", AppSettings.ObjViewPos);
  store.WriteRect(kSection, "WindowPos", AppSettings.WindowPos);
  store.WriteString(kSection, "ObjDataPath", AppSettings.ObjDataPath);
  // Written once it has been on: the file of a run that never turned it on stays as it was.
  char stored[4];
  store.ReadString(kSection, "Subfolders", stored, sizeof stored, "");
  if (AppSettings.Subfolders || stored[0] != '\0')
    store.WriteString(kSection, "Subfolders", AppSettings.Subfolders ? "1" : "0");
  store.Save();
}

}  // namespace quarvel
