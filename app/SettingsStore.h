#pragma once
// The settings store: the small XML document that keeps the folder last scanned and the
// three window rectangles between runs.
//
// Layout: a root element (created as QUARVEL; whatever root a file has is used), a
// section element Options under it, and one key element per value. Elements are found by
// their local name (any namespace prefix dropped), exactly and case-sensitively, taking
// the first match. Everything else in the file (other elements, attributes, comments,
// processing instructions, text, the declaration) stays where it is and is written back.
// A key with empty text counts as missing and is removed from the document when it is
// read.
//
// A rectangle is stored as "top left bottom right", four signed decimal numbers separated
// by single blanks. The document holds UTF-8; the values are the program's 8-bit texts
// (LocalText).
#include <cstddef>
#include <memory>
#include <string>

#include "app/AppSettings.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace quarvel {

class CSettingsStore {
public:
  // The store behind `<name>.xml` in the user's data folder (UserDataFolder), or the file
  // named by the environment variable QUARVEL_SETTINGS_FILE when that is set and not empty.
  explicit CSettingsStore(const char* name);
  // A store over an explicit file (tests, other locations).
  CSettingsStore(const char* name, std::string path);
  ~CSettingsStore();

  CSettingsStore(const CSettingsStore&) = delete;
  CSettingsStore& operator=(const CSettingsStore&) = delete;

  // The file of the store of the program `name`: the override, or `<name>.xml` in the
  // user's data folder, in the home folder when that is unknown, or in the working
  // folder as a last resort.
  static std::string DefaultPath(const char* name);
  const std::string& Path() const { return path_; }

  // Creates the document and loads the file, completely. A missing file, one that is
  // not well-formed XML, one that nests elements more than 256 deep or one that would
  // not read again once written gives an empty document (replaced on Save). Creates the
  // root element `rootName` when the document has none. Returns false when the store was
  // already open, or when what is at the path is not to be read: no regular file (a
  // folder, a named pipe, a device, a link to one or a link that names nothing), a file
  // larger than 1 MiB, one that cannot be read, or a file that a link names that is no
  // settings document. The document then has no root, every read yields its default and
  // Save writes nothing: whatever is there stays as it is. Regular files are opened
  // without waiting for anyone.
  bool Open(const char* rootName);

  // The first `key` under the first `section` under the root, creating and appending
  // whichever is missing. A null node when there is no usable document.
  pugi::xml_node FindOrCreateKey(const char* section, const char* key);

  // Fills `rect` from the key. Starts from `defaultRect` (the empty rectangle when null);
  // reads up to four numbers into top, left, bottom and right and stops at the first item
  // that is not a number, so the fields after it keep their starting values.
  void ReadRect(const char* section, const char* key, SettingsRect& rect,
                const SettingsRect* defaultRect);
  // Fills `buffer` of `size` bytes with the key's text, or `defaultText` when the key is
  // missing or empty; at most size - 1 bytes, never half a character, always
  // zero-terminated.
  void ReadString(const char* section, const char* key, char* buffer, size_t size,
                  const char* defaultText);

  // Replace the key's whole content. False when there is no usable document, or for a
  // null text.
  bool WriteRect(const char* section, const char* key, const SettingsRect& rect);
  bool WriteString(const char* section, const char* key, const char* text);

  // Writes the whole document to Path(), replacing the file atomically: the new content
  // goes to a new file beside it, which is flushed and then put in the old one's place
  // (NewFile::ReplaceInto), so an interrupted save leaves the previous file intact.
  // Creates the folder when it is missing. Replaces only what Open read: a regular file
  // (or nothing, when there was none), or, when Path() was a symbolic link, the settings
  // document it named then, through the link, which stays. False, and nothing written,
  // when there is no usable document, when something else is there now, or when the
  // write fails. A file that is read-only is left as it is: true when it holds what Save
  // would write, else false with Notice() saying so.
  bool Save();

  // What the last Save has to tell the user: why it left the file as it was, when that
  // loses this run's values; empty otherwise.
  const std::string& Notice() const { return notice_; }

  // The document as Save writes it: in the encoding the file was read in (UTF-8 for a new
  // one), with no indentation and no declaration added.
  std::string Serialize() const;

private:
  pugi::xml_node Root() const;

  std::string path_;
  std::string target_;   // the file read: path_, or the one a link there named
  bool linked_ = false;  // path_ was a symbolic link
  bool read_ = false;    // a file was read, its bytes are content_
  std::string content_;
  std::string notice_;
  std::unique_ptr<pugi::xml_document> document_;
  int encoding_ = 0;  // pugi::xml_encoding of the file read
};

// Start-up: the defaults of AppSettings, then the stored rectangles, folder path and
// Subfolders choice (the key "Subfolders" under Options, "1" when on; a file without it
// reads as off).
void LoadSettings(CSettingsStore& store);
// Shut-down: the rectangles, folder path and Subfolders choice of AppSettings written
// and the file saved; the choice ("1" or "0") only once it is on or the file has it.
// A failure loses this run's values; the store's Notice() tells the one the user should
// know of.
void SaveSettings(CSettingsStore& store);

// The text a rectangle is stored as: "top left bottom right".
std::string RectText(const SettingsRect& rect);

}  // namespace quarvel
