#include "app/SettingsStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTextStream>
#include <QXmlStreamReader>
#include <cstring>

#include "app/NumberText.h"

namespace {

constexpr char kSection[] = "Options";

// The deepest nesting of elements a settings document may have; the store's own
// elements go three deep. The DOM reads a deep document in time that grows with the
// square of its depth and writes it with one level of recursion per element, so a
// damaged file of a few kilobytes could stall the start or overflow the stack at exit.
constexpr int kMaxElementDepth = 256;

// The document as Save writes it: in the encoding its declaration names (UTF-8 without
// one), with no indentation added.
QByteArray SerializeDocument(const QDomDocument& document) {
  QByteArray bytes;
  QTextStream stream(&bytes);
  document.save(stream, -1, QDomNode::EncodingFromDocument);
  stream.flush();
  return bytes;
}

// Whether the document, written as Save writes it, reads again. The reader accepts a few
// things its writer then turns into what it refuses (a processing instruction named
// "l`" with no data comes back as "<?l` ?>"); such a file would be lost on the next start.
bool ReadsBack(const QDomDocument& document) {
  QDomDocument again;
  return bool(again.setContent(SerializeDocument(document), false));
}

// Whether `content` nests elements deeper than kMaxElementDepth.
bool NestsTooDeep(const QByteArray& content) {
  QXmlStreamReader reader(content);
  int depth = 0;
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::StartElement && ++depth > kMaxElementDepth) return true;
    if (token == QXmlStreamReader::EndElement) --depth;
  }
  return false;
}

// The element's name without its namespace prefix.
QString LocalName(const QDomElement& element) {
  const QString name = element.tagName();
  const qsizetype colon = name.indexOf(u':');
  return colon < 0 ? name : name.mid(colon + 1);
}

// The first child element whose local name is `name`.
QDomElement FirstChildNamed(const QDomNode& parent, const char* name) {
  const QString wanted = QString::fromLatin1(name);
  for (QDomElement child = parent.firstChildElement(); !child.isNull();
       child = child.nextSiblingElement()) {
    if (LocalName(child) == wanted) return child;
  }
  return {};
}

void ReplaceContent(QDomElement& element, const QString& text) {
  while (element.hasChildNodes()) element.removeChild(element.firstChild());
  element.appendChild(element.ownerDocument().createTextNode(text));
}

// Reads up to four whitespace-separated signed decimal numbers into top, left, bottom
// and right; stops at the first item that is not a number.
void ParseRect(const QByteArray& text, SettingsRect& rect) {
  int32_t* const fields[] = {&rect.top, &rect.left, &rect.bottom, &rect.right};
  const char* p = text.constData();
  for (int32_t* field : fields) {
    const NumberText number = ReadNumber(p, 10);
    if (number.end == p) return;  // no digits: not a number
    *field = ClampToInt32(number.value);
    p = number.end;
  }
}

// The text in the local 8-bit encoding, cut to at most `limit` bytes at a character
// boundary.
QByteArray Local8BitWithin(const QString& text, size_t limit) {
  QByteArray bytes = text.toLocal8Bit();
  if (static_cast<size_t>(bytes.size()) <= limit) return bytes;
  qsizetype end = text.size();
  while (end > 0) {
    --end;
    if (end > 0 && text.at(end).isLowSurrogate() && text.at(end - 1).isHighSurrogate()) --end;
    bytes = text.left(end).toLocal8Bit();
    if (static_cast<size_t>(bytes.size()) <= limit) break;
  }
  return bytes;
}

// The text of an 8-bit text in the local encoding. A byte order mark at its start is a
// character of the text, as it was when ReadString made the text, not a mark to drop.
QString FromLocal8Bit(const char* text) {
  QStringDecoder decoder(QStringDecoder::System, QStringDecoder::Flag::ConvertInitialBom);
  return decoder(QByteArrayView(text));
}

void CopyText(char* buffer, size_t size, const char* text, size_t length) {
  const size_t n = length < size - 1 ? length : size - 1;
  if (n > 0) std::memcpy(buffer, text, n);
}

}  // namespace

CSettingsStore::CSettingsStore(const char* name) : path_(DefaultPath(name)) {}

CSettingsStore::CSettingsStore(const char*, const QString& path) : path_(path) {}

QString CSettingsStore::DefaultPath(const char* name) {
  const QString file = QString::fromLocal8Bit(name) + QStringLiteral(".xml");
  const QString override = qEnvironmentVariable("QUARVEL_SETTINGS_FILE");
  if (!override.isEmpty()) return override;
  QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  if (folder.isEmpty()) return file;  // the working directory, as a last resort
  return QDir(folder).filePath(file);
}

bool CSettingsStore::Open(const char* rootName) {
  if (document_) return false;
  document_.emplace();
  QFile file(path_);
  if (file.exists()) {
    if (!file.open(QIODevice::ReadOnly)) return false;  // present but unreadable
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    // Not well-formed, nested too deep, or not to be written so that it reads again:
    // start from an empty document, which Save then writes anew.
    if (NestsTooDeep(content) || !document_->setContent(content, false) || !ReadsBack(*document_))
      document_.emplace();
  }
  if (Root().isNull()) document_->appendChild(document_->createElement(QString::fromLatin1(rootName)));
  return true;
}

QDomElement CSettingsStore::Root() const {
  return document_ ? document_->documentElement() : QDomElement();
}

QDomElement CSettingsStore::FindOrCreateKey(const char* section, const char* key) {
  QDomElement root = Root();
  if (root.isNull()) return {};
  QDomElement sectionElement = FirstChildNamed(root, section);
  if (sectionElement.isNull()) {
    sectionElement = document_->createElement(QString::fromLatin1(section));
    root.appendChild(sectionElement);
  }
  QDomElement keyElement = FirstChildNamed(sectionElement, key);
  if (keyElement.isNull()) {
    keyElement = document_->createElement(QString::fromLatin1(key));
    sectionElement.appendChild(keyElement);
  }
  return keyElement;
}

void CSettingsStore::ReadRect(const char* section, const char* key, SettingsRect& rect,
                              const SettingsRect* defaultRect) {
  rect = defaultRect ? *defaultRect : SettingsRect{};
  QDomElement element = FindOrCreateKey(section, key);
  if (element.isNull()) return;
  const QString text = element.text();
  if (text.isEmpty()) {
    element.parentNode().removeChild(element);
    return;
  }
  ParseRect(text.toLocal8Bit(), rect);
}

void CSettingsStore::ReadString(const char* section, const char* key, char* buffer, size_t size,
                                const char* defaultText) {
  if (buffer == nullptr || size == 0) return;
  std::memset(buffer, 0, size);
  const char* fallback = defaultText ? defaultText : "";
  QDomElement element = FindOrCreateKey(section, key);
  if (element.isNull()) {
    CopyText(buffer, size, fallback, std::strlen(fallback));
    return;
  }
  const QString text = element.text();
  if (text.isEmpty()) {
    element.parentNode().removeChild(element);
    CopyText(buffer, size, fallback, std::strlen(fallback));
    return;
  }
  const QByteArray bytes = Local8BitWithin(text, size - 1);
  CopyText(buffer, size, bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool CSettingsStore::WriteRect(const char* section, const char* key, const SettingsRect& rect) {
  QDomElement element = FindOrCreateKey(section, key);
  if (element.isNull()) return false;
  ReplaceContent(element, RectText(rect));
  return true;
}

bool CSettingsStore::WriteString(const char* section, const char* key, const char* text) {
  if (text == nullptr) return false;
  QDomElement element = FindOrCreateKey(section, key);
  if (element.isNull()) return false;
  ReplaceContent(element, FromLocal8Bit(text));
  return true;
}

QByteArray CSettingsStore::Serialize() const {
  return document_ ? SerializeDocument(*document_) : QByteArray();
}

bool CSettingsStore::Save() {
  if (Root().isNull()) return false;
  const QFileInfo info(path_);
  if (!QDir().mkpath(info.absolutePath())) return false;
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = Serialize();
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

CSettingsStore& SettingsStore() {
  static CSettingsStore store("Quarvel");
  return store;
}

QString RectText(const SettingsRect& rect) {
  return QStringLiteral("%1 %2 %3 %4").arg(rect.top).arg(rect.left).arg(rect.bottom).arg(rect.right);
}

void LoadSettings(CSettingsStore& store) {
  ResetAppSettings();
  store.Open("QUARVEL");
  store.ReadRect(kSection, "ObjInfoPos", AppSettings.ObjInfoPos, nullptr);
  store.ReadRect(kSection, "ObjViewPos", AppSettings.ObjViewPos, nullptr);
  store.ReadRect(kSection, "WindowPos", AppSettings.WindowPos, nullptr);
  store.ReadString(kSection, "ObjDataPath", AppSettings.ObjDataPath, sizeof AppSettings.ObjDataPath,
                   DefaultObjDataPath());
}

void LoadSettings() { LoadSettings(SettingsStore()); }

void SaveSettings(CSettingsStore& store) {
  store.WriteRect(kSection, "ObjInfoPos", AppSettings.ObjInfoPos);
  store.WriteRect(kSection, "ObjViewPos", AppSettings.ObjViewPos);
  store.WriteRect(kSection, "WindowPos", AppSettings.WindowPos);
  store.WriteString(kSection, "ObjDataPath", AppSettings.ObjDataPath);
  store.Save();
}

void SaveSettings() { SaveSettings(SettingsStore()); }
