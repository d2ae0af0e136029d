#pragma once
// The settings store: the small XML document that keeps the folder last scanned and the
// three window rectangles between runs.
//
// Layout: a root element (created as QUARVEL; whatever root a file has is used), a
// section element Options under it, and one key element per value. Elements are found by
// their local name (any namespace prefix dropped), exactly and case-sensitively, taking
// the first match. Everything else in the file (other elements, attributes, comments,
// text, the declaration) stays where it is and is written back. A key with empty text
// counts as missing and is removed from the document when it is read.
//
// A rectangle is stored as "top left bottom right", four signed decimal numbers separated
// by single blanks. Texts are converted between the document and the program's 8-bit
// texts with the system's local 8-bit encoding.
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <cstddef>
#include <optional>

#include "app/AppSettings.h"

class CSettingsStore {
public:
  // The store behind `<name>.xml` in the user's local application-data folder (the
  // generic per-user data folder: %LOCALAPPDATA% on Windows, $XDG_DATA_HOME or
  // ~/.local/share elsewhere), or the file named by the environment variable
  // QUARVEL_SETTINGS_FILE when that is set and not empty.
  explicit CSettingsStore(const char* name);
  // A store of the program `name` over an explicit file (tests, other locations).
  CSettingsStore(const char* name, const QString& path);

  CSettingsStore(const CSettingsStore&) = delete;
  CSettingsStore& operator=(const CSettingsStore&) = delete;

  static QString DefaultPath(const char* name);
  const QString& Path() const { return path_; }

  // Creates the document and loads the file, completely. A missing file, one that is
  // not well-formed XML, one that nests elements more than 256 deep or one that would
  // not read again once written gives an empty document (replaced on Save). Creates the root element `rootName` when the document
  // has none. Returns false when the store was already open, or when an existing file
  // cannot be read at all: the document then has no root, every read yields its default
  // and Save writes nothing.
  bool Open(const char* rootName);

  // The first `key` under the first `section` under the root, creating and appending
  // whichever is missing. Null when there is no usable document.
  QDomElement FindOrCreateKey(const char* section, const char* key);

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
  // goes to a temporary file beside it, which is flushed and then renamed over the old
  // one, so an interrupted save leaves the previous file intact. Creates the folder when
  // it is missing. False when there is no usable document or the write fails.
  bool Save();

  // The document as Save writes it (for inspection).
  QByteArray Serialize() const;

private:
  QDomElement Root() const;

  QString path_;
  std::optional<QDomDocument> document_;
};

// The program's one store, built on first use (over DefaultPath("Quarvel")).
CSettingsStore& SettingsStore();

// Start-up: the defaults of AppSettings, then the stored rectangles and folder path.
void LoadSettings(CSettingsStore& store);
void LoadSettings();
// Shut-down: the rectangles and folder path of AppSettings written and the file saved.
// A failure loses this run's values without a message.
void SaveSettings(CSettingsStore& store);
void SaveSettings();

// The text a rectangle is stored as: "top left bottom right".
QString RectText(const SettingsRect& rect);
