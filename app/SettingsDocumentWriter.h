#pragma once
// The settings document as bytes, written so that any XML reader reads back exactly the
// texts it holds.
//
// The writer escapes text and attribute values itself: besides &, < and > (and " in an
// attribute), it writes as character references every character that a reader would
// not give back as it is: a carriage return (XML reads a raw one, or a CR LF pair, as a
// line feed), the other control characters, a tab or line feed in an attribute (read as
// a blank), the white space of a text made only of white space (which a reader may drop
// as indentation), and a character the document's encoding cannot hold (Latin-1 past
// U+00FF, a lone surrogate in UTF-16 or UTF-32). A CDATA section that holds such a
// character becomes escaped text, since nothing inside CDATA is escaped.
#include <string>

namespace pugi {
class xml_document;
}

namespace quarvel {

// The document with no indentation and no declaration added, in `encoding` (a
// pugi::xml_encoding).
std::string WriteSettingsDocument(const pugi::xml_document& document, int encoding);

}  // namespace quarvel
