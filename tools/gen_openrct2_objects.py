#!/usr/bin/env python3
"""Writes openrct2/BundledObjectTable.cpp, the built-in list of the objects that OpenRCT2
brings itself, from its catalogue data (a tab-separated file with the columns
identifier, objectType, version, sourceGame, originalId, path, sorted by identifier).

    python3 tools/gen_openrct2_objects.py DATA.tsv openrct2/BundledObjectTable.cpp

The input is checked before anything is written: the header line, identifiers of
printable ASCII without blanks, each once and in ascending byte order, one of OpenRCT2's
21 object types, a version and sources of printable ASCII (sources among OpenRCT2's
eight names), and an originalId that is empty or of the engine's 26-character form
FFFFFFFF|NNNNNNNN|CCCCCCCC (eight hexadecimal digits of flags, the 8-character DAT name
of printable ASCII, eight hexadecimal digits of checksum). An originalId whose type bits
are not the object's own type is kept in the table but not used, as the engine does not
use it; no two used originalIds may carry one DAT name. Bad input is refused with a
message naming the line; the output file is then left as it was.

The table holds the rows in identifier order and, after them, the row numbers of the
objects with a used originalId in the byte order of their DAT names.
"""
import os
import re
import sys
import tempfile

HEADER = ["identifier", "objectType", "version", "sourceGame", "originalId", "path"]
TYPES = [
    "ride", "scenery_small", "scenery_large", "scenery_wall", "footpath_banner", "footpath_legacy",
    "footpath_item", "scenery_group", "park_entrance", "water", "scenario_meta", "terrain_surface",
    "terrain_edge", "station", "music", "footpath_surface", "footpath_railings", "audio",
    "peep_names", "peep_animations", "climate",
]
SOURCES = {"rct1", "rct1aa", "rct1ll", "rct2", "rct2ww", "rct2tt", "official", "custom"}
IDENTIFIER_RE = re.compile(r"[\x21-\x7E]{1,127}")
TEXT_RE = re.compile(r"[\x20-\x7E]*")
ORIGINAL_ID_RE = re.compile(r"([0-9A-Fa-f]{8})\|([\x20-\x7E]{8})\|([0-9A-Fa-f]{8})")
MAX_VERSION = 31


class BadInput(Exception):
    pass


def parse_rows(text, origin):
    """Returns the checked rows as tuples (identifier, type number, version, sourceGame,
    originalId as (flags, name, checksum) or None, whether the originalId is used)."""
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if not lines:
        raise BadInput(f"{origin}: empty file")

    def fail(number, message):
        raise BadInput(f"{origin}:{number}: {message}")

    rows = []
    names = {}
    previous = None
    for number, line in enumerate(lines, start=1):
        if line.endswith("\r"):
            line = line[:-1]
        fields = line.split("\t")
        if number == 1:
            if fields != HEADER:
                fail(number, "the header must be the columns " + ", ".join(HEADER))
            continue
        if len(fields) != len(HEADER):
            fail(number, f"{len(fields)} columns, expected {len(HEADER)}")
        identifier, object_type, version, source_game, original_id, _path = fields
        if not IDENTIFIER_RE.fullmatch(identifier):
            fail(number, f"identifier {identifier!r} is not 1 to 127 printable characters without blanks")
        if previous is not None and identifier.encode() <= previous.encode():
            if identifier == previous:
                fail(number, f"identifier {identifier!r} repeats the previous row's")
            fail(number, f"identifier {identifier!r} sorts before the previous row's {previous!r}")
        previous = identifier
        if object_type not in TYPES:
            fail(number, f"objectType {object_type!r} is not one of OpenRCT2's object types")
        if not TEXT_RE.fullmatch(version) or len(version) > MAX_VERSION:
            fail(number, f"version {version!r} is not up to {MAX_VERSION} printable characters")
        if source_game and any(s not in SOURCES for s in source_game.split(",")):
            fail(number, f"sourceGame {source_game!r} names a source other than "
                         + ", ".join(sorted(SOURCES)))
        type_number = TYPES.index(object_type)
        original = None
        used = False
        if original_id:
            match = ORIGINAL_ID_RE.fullmatch(original_id)
            if not match:
                fail(number, f"originalId {original_id!r} is not of the form FFFFFFFF|NNNNNNNN|CCCCCCCC")
            flags, name, checksum = int(match.group(1), 16), match.group(2), int(match.group(3), 16)
            original = (flags, name, checksum)
            used = (flags & 0x0F) == type_number
            if used:
                if name in names:
                    first, first_line = names[name]
                    fail(number, f"originalId name {name!r} is also {first!r}'s of line {first_line}")
                names[name] = (identifier, number)
        rows.append((identifier, type_number, version, source_game, original, used))
    if not rows:
        raise BadInput(f"{origin}: no rows after the header")
    return rows


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def render(rows, origin_name):
    out = []
    out.append("// Generated by tools/gen_openrct2_objects.py from %s: do not edit." % origin_name)
    out.append("// Regenerate with:")
    out.append("//   python3 tools/gen_openrct2_objects.py <data>/%s openrct2/BundledObjectTable.cpp"
               % origin_name)
    out.append("// Rows: identifier, object type, version, sourceGame, whether it has an originalId,")
    out.append("// whether that is used, its flags, DAT name and checksum.")
    out.append("#include \"openrct2/BundledObjectTable.h\"")
    out.append("")
    out.append("namespace quarvel {")
    out.append("")
    out.append("extern const BundledObject kBundledObjectTable[] = {")
    for identifier, type_number, version, source_game, original, used in rows:
        flags, name, checksum = original if original else (0, "", 0)
        out.append("    {%s, %d, %s, %s, %s, %s, 0x%08Xu, %s, 0x%08Xu}," % (
            c_string(identifier), type_number, c_string(version), c_string(source_game),
            "true" if original else "false", "true" if used else "false", flags, c_string(name),
            checksum))
    out.append("};")
    out.append("")
    out.append("extern const size_t kBundledObjectCount = %d;" % len(rows))
    out.append("static_assert(sizeof kBundledObjectTable / sizeof kBundledObjectTable[0] == %d);"
               % len(rows))
    out.append("")
    by_name = sorted((row[4][1].encode(), index) for index, row in enumerate(rows) if row[5])
    out.append("// The rows with a used originalId, in the byte order of their DAT names.")
    out.append("extern const uint16_t kBundledByDatName[] = {")
    for start in range(0, len(by_name), 12):
        out.append("    " + " ".join("%d," % index for _, index in by_name[start:start + 12]))
    out.append("};")
    out.append("")
    out.append("extern const size_t kBundledByDatNameCount = %d;" % len(by_name))
    out.append("")
    out.append("}  // namespace quarvel")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) != 3:
        print(f"usage: {os.path.basename(argv[0])} DATA.tsv OUTPUT.cpp", file=sys.stderr)
        return 2
    source_path, output_path = argv[1], argv[2]
    try:
        with open(source_path, "rb") as f:
            raw = f.read()
        try:
            text = raw.decode("ascii")
        except UnicodeDecodeError as e:
            raise BadInput(f"{source_path}: byte {e.start} is not ASCII")
        rows = parse_rows(text, source_path)
        if len(rows) > 0xFFFF:
            raise BadInput(f"{source_path}: {len(rows)} rows, more than a row number of 16 bits holds")
    except (OSError, BadInput) as e:
        print(f"gen_openrct2_objects: {e}", file=sys.stderr)
        return 1
    content = render(rows, os.path.basename(source_path))
    directory = os.path.dirname(os.path.abspath(output_path))
    with tempfile.NamedTemporaryFile("w", dir=directory, delete=False, encoding="ascii",
                                     newline="\n", suffix=".tmp") as f:
        f.write(content)
        temporary = f.name
    os.replace(temporary, output_path)
    used = sum(1 for row in rows if row[5])
    unused = sum(1 for row in rows if row[4] and not row[5])
    print(f"gen_openrct2_objects: {len(rows)} objects ({used} with a DAT name, {unused} with an "
          f"originalId of another type) written to {output_path}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
