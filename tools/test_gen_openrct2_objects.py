#!/usr/bin/env python3
"""Checks that gen_openrct2_objects refuses bad catalogue data and writes good data."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_openrct2_objects as gen  # noqa: E402

HEADER = "identifier\tobjectType\tversion\tsourceGame\toriginalId\tpath\n"


def row(identifier, object_type="ride", version="1.0", source="rct2", original="", path="p"):
    return "\t".join([identifier, object_type, version, source, original, path]) + "\n"


GOOD = HEADER + row("couger.scenery_wall.acww33", "scenery_wall", "1.0", "official",
                    "00000003|ACWW33  |1C53D439") \
    + row("openrct2.ride.alpine_coaster", "ride", "1.1", "official", "00000000|#ALPINEC|00000000") \
    + row("openrct2.terrain_edge.void", "terrain_edge", "1.0.0", "", "") \
    + row("rct2.ride.twist1", "ride", "1.0", "rct2,rct1", "00008000|TWIST1  |E1DC3A59") \
    + row("rct2.scenery_small.odd", "scenery_small", "1", "rct2", "00000003|ODDWALL |00000000") \
    + row('x.ride.quote"back\\slash', "ride", "", "custom", "")

# (what is wrong, data, fragment of the message)
BAD = [
    ("no header", row("a.ride.b"), "header"),
    ("header misspelt", HEADER.replace("originalId", "originalID") + row("a"), "header"),
    ("empty", "", "empty"),
    ("header only", HEADER, "no rows"),
    ("too few columns", HEADER + "a\tride\t1.0\trct2\t\n", "5 columns"),
    ("empty identifier", HEADER + row(""), "identifier"),
    ("identifier with a blank", HEADER + row("a b"), "identifier"),
    ("identifier twice", HEADER + row("a") + row("a"), ":3: identifier 'a' repeats"),
    ("out of order", HEADER + row("b") + row("a"), ":3: identifier 'a' sorts before"),
    ("upper case after lower", HEADER + row("a") + row("B"), "sorts before"),
    ("unknown type", HEADER + row("a", "scenery"), "objectType"),
    ("type in upper case", HEADER + row("a", "Ride"), "objectType"),
    ("version too long", HEADER + row("a", version="1" * 32), "version"),
    ("unknown source", HEADER + row("a", source="rct3"), "sourceGame"),
    ("empty source among several", HEADER + row("a", source="rct2,"), "sourceGame"),
    ("originalId too short", HEADER + row("a", original="00000000|ABC|00000000"), "originalId"),
    ("originalId flags not hex", HEADER + row("a", original="0000000G|ABCDEFGH|00000000"), "originalId"),
    ("originalId checksum not hex", HEADER + row("a", original="00000000|ABCDEFGH|0000000 "), "originalId"),
    ("originalId without bars", HEADER + row("a", original="00000000 ABCDEFGH 00000000"), "originalId"),
    ("one DAT name twice", HEADER + row("a", original="00000000|TWIN    |00000000")
     + row("b", original="00000000|TWIN    |11111111"), ":3: originalId name 'TWIN    ' is also 'a'"),
    ("not ASCII", HEADER + row("a") + "\xe9", "not ASCII"),
]


class Generator(unittest.TestCase):
    def run_tool(self, data):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "data.tsv")
            output = os.path.join(folder, "Table.cpp")
            with open(source, "wb") as f:
                f.write(data.encode("latin-1"))
            with open(output, "w") as f:
                f.write("previous\n")
            result = subprocess.run([sys.executable, gen.__file__, source, output],
                                    capture_output=True, text=True)
            with open(output) as f:
                return result, f.read()

    def test_refuses_bad_input_and_keeps_the_output(self):
        for what, data, fragment in BAD:
            with self.subTest(what):
                result, written = self.run_tool(data)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(fragment, result.stderr)
                self.assertEqual(written, "previous\n")

    def test_writes_every_row_and_the_dat_name_order(self):
        result, written = self.run_tool(GOOD.replace("\n", "\r\n"))
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = written.splitlines()
        rows = [line.strip() for line in lines if line.startswith("    {")]
        self.assertEqual(rows, [
            '{"couger.scenery_wall.acww33", 3, "1.0", "official", true, true, 0x00000003u, "ACWW33  ", 0x1C53D439u},',
            '{"openrct2.ride.alpine_coaster", 0, "1.1", "official", true, true, 0x00000000u, "#ALPINEC", 0x00000000u},',
            '{"openrct2.terrain_edge.void", 12, "1.0.0", "", false, false, 0x00000000u, "", 0x00000000u},',
            '{"rct2.ride.twist1", 0, "1.0", "rct2,rct1", true, true, 0x00008000u, "TWIST1  ", 0xE1DC3A59u},',
            # type bits 3 (a wall) on a small scenery object: kept, not used
            '{"rct2.scenery_small.odd", 1, "1", "rct2", true, false, 0x00000003u, "ODDWALL ", 0x00000000u},',
            '{"x.ride.quote\\"back\\\\slash", 0, "", "custom", false, false, 0x00000000u, "", 0x00000000u},',
        ])
        self.assertIn("kBundledObjectCount = 6;", written)
        # '#' sorts before 'A', 'ACWW33' before 'TWIST1'
        order = lines[lines.index("extern const uint16_t kBundledByDatName[] = {") + 1].strip()
        self.assertEqual(order, "1, 0, 3,")
        self.assertIn("kBundledByDatNameCount = 3;", written)
        self.assertIn("Generated by tools/gen_openrct2_objects.py", written)


if __name__ == "__main__":
    unittest.main()
