/*
 * Fills an ObjectFields from a parsed definition, in a fixed order: id, version, originalId,
 * strings, the type's own checks, authors, the compatibility mark and source games. Each step
 * reads the shared JSON root and reports into one Findings. A warning lets reading go on, while a
 * stop from the version, the originalId or the type checks ends it, leaving the later fields at
 * their defaults. The order therefore decides which fault is reported first and which fields are
 * filled for a refused object.
 */
#include "openrct2/ObjectFields.h"

#include <algorithm>

#include "objfile/ObjectFile.h"
#include "openrct2/ObjectKinds.h"
#include "openrct2/RenamedIdentifiers.h"
#include "openrct2/TypeChecks.h"

namespace quarvel {

namespace {

using nlohmann::json;

constexpr uint32_t kFootpathLegacy = 5;

// A missing key and a value that is not text both give "", so callers cannot tell the two apart.
// The type test comes first because get<std::string>() throws on another JSON type.
std::string TextOf(const json& root, const char* key) {
  auto found = root.find(key);
  return found != root.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Too many parts stops the object at once, before the warnings. The other two tests are
// independent, so one version can give both warnings.
void ReadVersion(const json& root, ObjectFields& fields, Findings& findings) {
  fields.versionText = TextOf(root, "version");
  fields.version = ReadObjectVersion(fields.versionText);
  if (fields.version.tooManyParts)
    return findings.Stop(Fault::Crash, "its version " + Quoted(fields.versionText) + " has more than three parts");
  if (fields.version.malformed)
    findings.Warn("Version " + Quoted(fields.versionText) + " is not X.Y.Z: OpenRCT2 reads " + fields.version.Text());
  if (fields.version.tooHigh)
    findings.Warn("Version " + Quoted(fields.versionText) + " has a part above 65535: OpenRCT2 reads " +
                  fields.version.Text());
}

// The text and the parsed id are stored even when the id is then ignored; originalIdUsed is what
// tells whether it counts. It turns true only when the id is present, has its hex numbers and
// carries the same type as the object.
void ReadOriginal(const json& root, uint32_t type, bool looseJson, ObjectFields& fields, Findings& findings) {
  fields.originalIdText = TextOf(root, "originalId");
  fields.originalId = ReadOriginalId(fields.originalIdText);
  if (!fields.originalId.present) return;
  // The same fault has two results: a crash for a loose JSON file, a refusal at the scan for one
  // in a .parkobj.
  if (fields.originalId.noHexDigits)
    return findings.Stop(looseJson ? Fault::Crash : Fault::RefusedAtScan,
                         "its originalId " + Quoted(fields.originalIdText) + " has no hex number in its flags or checksum");
  if (fields.originalId.TypeBits() != type) {
    findings.Warn("originalId " + Quoted(fields.originalIdText) + " is of another object type: OpenRCT2 ignores it");
    return;
  }
  fields.originalIdUsed = true;
}

// Every string is kept, also those of unknown locales; only the warning singles those out, naming
// each locale once.
void ReadStrings(const json& root, ObjectFields& fields, Findings& findings) {
  fields.strings = ReadObjectStrings(root);
  std::vector<std::string> unknown;
  for (const auto& s : fields.strings)
    if (!IsKnownLocale(s.locale) && std::find(unknown.begin(), unknown.end(), s.locale) == unknown.end())
      unknown.push_back(s.locale);
  if (unknown.empty()) return;
  std::string codes;
  // Names at most four locales: with five unknown ones the text is the first four, quoted, and
  // then ", ...".
  for (size_t i = 0; i < unknown.size() && i < 4; ++i) codes += (i ? ", " : "") + Quoted(unknown[i]);
  if (unknown.size() > 4) codes += ", ...";
  findings.Warn(unknown.size() == 1 ? "Locale " + codes + " is not one OpenRCT2 reads: its texts are ignored"
                                    : "Locales " + codes + " are not ones OpenRCT2 reads: their texts are ignored");
}

// Takes one name or a list of names. List items that are not text are skipped without a warning,
// as is a value of another type.
void ReadAuthors(const json& root, ObjectFields& fields) {
  auto found = root.find("authors");
  if (found == root.end()) return;
  if (found->is_string()) fields.authors.push_back(found->get<std::string>());
  if (found->is_array())
    for (const auto& author : *found)
      if (author.is_string()) fields.authors.push_back(author.get<std::string>());
}

// A missing sourceGame is plain Custom without a warning; an empty list or a value of another type
// is Custom with one.
void ReadSourceGames(const json& root, ObjectFields& fields, Findings& findings) {
  fields.source = Custom;
  auto found = root.find("sourceGame");
  if (found == root.end()) return;
  bool good = true;
  if (found->is_string()) {
    fields.sourceGames.push_back(found->get<std::string>());
  } else if (found->is_array() && !found->empty()) {
    // An item that is not text becomes "" instead of being skipped, so the others keep their
    // places. This matters because the first item alone decides the source.
    for (const auto& game : *found) fields.sourceGames.push_back(game.is_string() ? game.get<std::string>() : "");
  } else {
    good = false;
  }
  if (!good) findings.Warn("sourceGame is not a game name or a list of them: OpenRCT2 counts the object as custom");
  if (!fields.sourceGames.empty()) fields.source = SourceOfGameName(fields.sourceGames.front());
}

}  // namespace

void ReadObjectFields(const json& root, uint32_t type, bool looseJson, ObjectFields& fields, Findings& findings) {
  fields.id = TextOf(root, "id");
  // The engine reads such an object whole and leaves it out only as it goes into its
  // index, as it does with the second of two objects of one identifier.
  if (IsRenamedIdentifier(fields.id))
    findings.Warn("its id '" + fields.id +
                  "' is an old one that OpenRCT2 renamed (\"Mixed install detected\"): OpenRCT2 leaves it out and keeps "
                  "its own object of the new identifier");
  ReadVersion(root, fields, findings);
  if (findings.Stopped()) return;
  ReadOriginal(root, type, looseJson, fields, findings);
  if (findings.Stopped()) return;
  // The type's own reader: its strings (none for the old combined footpath), its checks.
  if (type != kFootpathLegacy) ReadStrings(root, fields, findings);
  CheckTypeProperties(root, type, fields.id, looseJson, findings);
  if (findings.Stopped()) return;
  ReadAuthors(root, fields);
  auto compatibility = root.find("isCompatibilityObject");
  // is_boolean() must come before get<bool>(), which throws on other types; a number or text here
  // counts as false.
  fields.compatibility = compatibility != root.end() && compatibility->is_boolean() && compatibility->get<bool>();
  ReadSourceGames(root, fields, findings);
}

}  // namespace quarvel
