#include "app/SettingsDocumentWriter.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace quarvel {

namespace {

constexpr unsigned kWriteOptions = pugi::format_raw | pugi::format_no_declaration | pugi::format_no_escapes;

class StringWriter final : public pugi::xml_writer {
public:
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
  std::string text;
};

// One character of a UTF-8 text: its code point and its length in bytes. A byte that
// starts no well-formed sequence is a character of its own, with no code point.
struct Utf8Character {
  uint32_t codePoint = 0;
  size_t length = 1;
  bool valid = false;
};

Utf8Character NextCharacter(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  Utf8Character c;
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1, true};
  size_t length;
  uint32_t codePoint;
  if ((lead & 0xE0) == 0xC0) length = 2, codePoint = lead & 0x1Fu;
  else if ((lead & 0xF0) == 0xE0) length = 3, codePoint = lead & 0x0Fu;
  else if ((lead & 0xF8) == 0xF0) length = 4, codePoint = lead & 0x07u;
  else return c;
  if (at + length > text.size()) return c;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return c;
    codePoint = (codePoint << 6) | (byte(at + i) & 0x3Fu);
  }
  constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallest[length] || codePoint > 0x10FFFF) return c;
  return {codePoint, length, true};
}

bool IsXmlSpace(uint32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool OnlySpaces(std::string_view text) {
  for (char c : text)
    if (!IsXmlSpace(static_cast<unsigned char>(c))) return false;
  return !text.empty();
}

// Whether the encoding carries the character as it is.
bool EncodingHolds(pugi::xml_encoding encoding, uint32_t codePoint) {
  switch (encoding) {
    case pugi::encoding_latin1: return codePoint <= 0xFF;
    case pugi::encoding_utf8: return true;
    default: return codePoint < 0xD800 || codePoint > 0xDFFF;  // UTF-16 and UTF-32
  }
}

enum class Place { Text, Attribute };

// Whether the character must be written as a reference to read back as it is.
bool NeedsReference(uint32_t c, Place place, bool spacesOnly, pugi::xml_encoding encoding) {
  if (c < 0x20) {
    if (c == '\t' || c == '\n') return place == Place::Attribute || spacesOnly;
    return true;
  }
  if (c == ' ') return spacesOnly;
  return !EncodingHolds(encoding, c);
}

bool NeedsEscaping(std::string_view text, Place place, pugi::xml_encoding encoding) {
  const bool spacesOnly = place == Place::Text && OnlySpaces(text);
  for (size_t at = 0; at < text.size();) {
    const Utf8Character c = NextCharacter(text, at);
    if (c.valid && NeedsReference(c.codePoint, place, spacesOnly, encoding)) return true;
    at += c.length;
  }
  return false;
}

std::string Escaped(std::string_view text, Place place, pugi::xml_encoding encoding) {
  const bool spacesOnly = place == Place::Text && OnlySpaces(text);
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const Utf8Character c = NextCharacter(text, at);
    if (!c.valid) {
      out += text[at];  // not UTF-8: kept as the byte it is
    } else if (c.codePoint == '&') {
      out += "&amp;";
    } else if (c.codePoint == '<') {
      out += "&lt;";
    } else if (c.codePoint == '>') {
      out += "&gt;";
    } else if (c.codePoint == '"' && place == Place::Attribute) {
      out += "&quot;";
    } else if (NeedsReference(c.codePoint, place, spacesOnly, encoding)) {
      char reference[16];
      std::snprintf(reference, sizeof reference, "&#x%X;", unsigned(c.codePoint));
      out += reference;
    } else {
      out.append(text.substr(at, c.length));
    }
    at += c.length;
  }
  return out;
}

bool IsUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const Utf8Character c = NextCharacter(text, at);
    if (!c.valid) return false;
    at += c.length;
  }
  return true;
}

// Whether every name and value in the document is UTF-8.
bool AllUtf8(pugi::xml_document& document) {
  struct Walker final : pugi::xml_tree_walker {
    bool utf8 = true;
    bool for_each(pugi::xml_node& node) override {
      utf8 = IsUtf8(node.name()) && IsUtf8(node.value());
      for (pugi::xml_attribute attribute : node.attributes())
        utf8 = utf8 && IsUtf8(attribute.name()) && IsUtf8(attribute.value());
      return utf8;
    }
  } walker;
  document.traverse(walker);
  return walker.utf8;
}

void EscapeAttributes(pugi::xml_node node, pugi::xml_encoding encoding) {
  for (pugi::xml_attribute attribute : node.attributes())
    attribute.set_value(Escaped(attribute.value(), Place::Attribute, encoding).c_str());
}

// Escapes every text and attribute value of the tree under `top`, in place, for a save
// with escaping turned off; CDATA that needs a reference becomes text.
void EscapeValues(pugi::xml_node top, pugi::xml_encoding encoding) {
  pugi::xml_node node = top.first_child();
  while (node && node != top) {
    pugi::xml_node next = node;
    switch (node.type()) {
      case pugi::node_element:
      case pugi::node_declaration: EscapeAttributes(node, encoding); break;
      case pugi::node_pcdata: node.set_value(Escaped(node.value(), Place::Text, encoding).c_str()); break;
      case pugi::node_cdata:
        if (NeedsEscaping(node.value(), Place::Text, encoding)) {
          pugi::xml_node parent = node.parent();
          next = parent.insert_child_before(pugi::node_pcdata, node);
          next.set_value(Escaped(node.value(), Place::Text, encoding).c_str());
          parent.remove_child(node);
        }
        break;
      default: break;
    }
    // The next node in document order.
    if (next.first_child()) {
      node = next.first_child();
      continue;
    }
    while (next != top && !next.next_sibling()) next = next.parent();
    node = next == top ? pugi::xml_node() : next.next_sibling();
  }
}

}  // namespace

std::string WriteSettingsDocument(const pugi::xml_document& document, int encoding) {
  pugi::xml_document copy;
  copy.reset(document);
  auto as = pugi::xml_encoding(encoding);
  // Bytes that are no UTF-8 (a folder name of the system's, say) no other encoding can
  // carry: the document is then written in UTF-8.
  if (as != pugi::encoding_utf8 && !AllUtf8(copy)) as = pugi::encoding_utf8;
  EscapeValues(copy, as);
  const auto write = [&](unsigned options) {
    StringWriter writer;
    copy.save(writer, "", kWriteOptions | options, as);
    return writer.text;
  };
  const auto readAs = [](const std::string& bytes) {
    pugi::xml_document probe;
    return probe.load_buffer(bytes.data(), bytes.size(), pugi::parse_minimal, pugi::encoding_auto).encoding;
  };
  std::string bytes = write(0);
  // A reader takes the encoding from the bytes and the declaration at their start, which
  // may name another encoding than the one written in: when what stood before it was
  // not kept, when the declaration was read otherwise than it is written, or when the
  // document is written in UTF-8 as above. It is then written in UTF-8 (its values
  // escaped for the other encoding read the same in it), with a byte order mark that
  // says so when the declaration still says otherwise.
  if (readAs(bytes) != as) {
    as = pugi::encoding_utf8;
    bytes = write(0);
    if (readAs(bytes) != as) bytes = write(pugi::format_write_bom);
  }
  return bytes;
}

}  // namespace quarvel
