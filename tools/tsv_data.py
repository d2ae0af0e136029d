"""What the generators of built-in tables share: reading tab-separated data with a header
line, refusing bad input with a message naming the line, and writing the generated file
whole or not at all."""
import os
import sys
import tempfile


class BadInput(Exception):
    pass


def read_ascii(path):
    """The text of the file at `path`; BadInput when a byte is not ASCII, OSError when it
    cannot be read."""
    with open(path, "rb") as f:
        raw = f.read()
    try:
        return raw.decode("ascii")
    except UnicodeDecodeError as e:
        raise BadInput(f"{path}: byte {e.start} is not ASCII")


def data_rows(text, origin, header):
    """Yields (line number, fields) for each line after the header, which must be the
    columns `header`; CR before LF is dropped. BadInput for an empty file, another
    header, a line of another number of columns, or no line after the header."""
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if not lines:
        raise BadInput(f"{origin}: empty file")
    for number, line in enumerate(lines, start=1):
        if line.endswith("\r"):
            line = line[:-1]
        fields = line.split("\t")
        if number == 1:
            if fields != header:
                raise BadInput(f"{origin}:{number}: the header must be the columns " + ", ".join(header))
            continue
        if len(fields) != len(header):
            raise BadInput(f"{origin}:{number}: {len(fields)} columns, expected {len(header)}")
        yield number, fields
    if len(lines) < 2:
        raise BadInput(f"{origin}: no rows after the header")


def write_whole(content, output_path):
    """Writes `content` (ASCII) to `output_path` through a temporary file beside it, so
    that the file is either the old one or the new one."""
    directory = os.path.dirname(os.path.abspath(output_path))
    with tempfile.NamedTemporaryFile("w", dir=directory, delete=False, encoding="ascii",
                                     newline="\n", suffix=".tmp") as f:
        f.write(content)
        temporary = f.name
    os.replace(temporary, output_path)


def run_generator(argv, tool, parse_rows, render, summary):
    """The command line of a generator: `argv` is [program, DATA.tsv, OUTPUT.cpp]. Parses
    the data with parse_rows(text, origin), writes render(rows, data file name) and prints
    `tool`: summary(rows) written to OUTPUT. Returns the exit status: 0, 1 for bad input
    (the output left as it was), 2 for a usage error."""
    if len(argv) != 3:
        print(f"usage: {os.path.basename(argv[0])} DATA.tsv OUTPUT.cpp", file=sys.stderr)
        return 2
    source_path, output_path = argv[1], argv[2]
    try:
        rows = parse_rows(read_ascii(source_path), source_path)
    except (OSError, BadInput) as e:
        print(f"{tool}: {e}", file=sys.stderr)
        return 1
    write_whole(render(rows, os.path.basename(source_path)), output_path)
    print(f"{tool}: {summary(rows)} written to {output_path}")
    return 0
