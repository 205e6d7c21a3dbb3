"""Reads a saved volvelle file (.vol) the way the real-window tests check it.

Layout, all numbers big-endian: int32 tag 1238; int16 column count; per
column a short string heading, five float32 (x, y, dx, dy, orientation) and a
picture-flag byte; int16 row count; int16 column count; the cells row by row
as counted texts (int16 byte length + UTF-8); the backdrop path as a short
string; int16 column count; the page setup as a counted text; per column a
short string font and a float32 size.

Run as a program it prints the parsed file as JSON.
"""

import json
import struct
import sys


class VolFileError(Exception):
    pass


class _Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, n):
        if self.at + n > len(self.data):
            raise VolFileError(f"file ends at byte {len(self.data)}, needed {n} more from {self.at}")
        piece = self.data[self.at:self.at + n]
        self.at += n
        return piece

    def int32(self):
        return struct.unpack(">i", self.take(4))[0]

    def int16(self):
        return struct.unpack(">h", self.take(2))[0]

    def float32(self):
        return struct.unpack(">f", self.take(4))[0]

    def byte(self):
        return self.take(1)[0]

    def short_string(self):
        return self.take(self.byte()).decode("utf-8")

    def counted_text(self):
        n = self.int16()
        if n < 0:
            raise VolFileError(f"negative text length {n} at byte {self.at - 2}")
        return self.take(n).decode("utf-8")


def read_vol(path):
    with open(path, "rb") as f:
        r = _Reader(f.read())
    tag = r.int32()
    if tag != 1238:
        raise VolFileError(f"version tag {tag}, expected 1238")
    nc = r.int16()
    columns = []
    for _ in range(nc):
        heading = r.short_string()
        x, y, dx, dy, angle = (r.float32() for _ in range(5))
        columns.append({"heading": heading, "x": x, "y": y, "dx": dx, "dy": dy,
                        "angle": angle, "picture": r.byte()})
    nr = r.int16()
    nc_again = r.int16()
    if nc_again != nc:
        raise VolFileError(f"second column count {nc_again} differs from {nc}")
    rows = [[r.counted_text() for _ in range(nc)] for _ in range(nr)]
    backdrop = r.short_string()
    nc_third = r.int16()
    if nc_third != nc:
        raise VolFileError(f"third column count {nc_third} differs from {nc}")
    printer_info = r.counted_text()
    for column in columns:
        column["font"] = r.short_string()
        column["size"] = r.float32()
    if r.at != len(r.data):
        raise VolFileError(f"{len(r.data) - r.at} bytes left over after the last field")
    return {"columns": columns, "rows": rows, "backdrop": backdrop, "printer_info": printer_info,
            "size": len(r.data)}


def write_vol(path, headings, boxes, rows, printer_info="", fonts=None):
    """Writes a volvelle file: boxes are (x, y, dx, dy, angle, picture) per
    column, rows lists of texts, fonts (family, size) per column."""
    def short_string(text):
        data = text.encode("utf-8")
        return struct.pack(">B", len(data)) + data

    def counted_text(text):
        data = text.encode("utf-8")
        return struct.pack(">h", len(data)) + data

    fonts = fonts or [("", 12.0)] * len(headings)
    out = struct.pack(">ih", 1238, len(headings))
    for heading, (x, y, dx, dy, angle, picture) in zip(headings, boxes):
        out += short_string(heading) + struct.pack(">fffffB", x, y, dx, dy, angle, picture)
    out += struct.pack(">hh", len(rows), len(headings))
    for row in rows:
        for text in row:
            out += counted_text(text)
    out += short_string("") + struct.pack(">h", len(headings)) + counted_text(printer_info)
    for family, size in fonts:
        out += short_string(family) + struct.pack(">f", size)
    with open(path, "wb") as f:
        f.write(out)


class Checker:
    """Collects failed expectations and reports them as FAIL lines."""

    def __init__(self, what):
        self.what = what
        self.failures = []

    def expect(self, condition, message):
        if not condition:
            self.failures.append(message)

    def near(self, actual, expected, tolerance, message):
        self.expect(abs(actual - expected) <= tolerance,
                    f"{message}: {actual:.5f}, expected {expected:.5f} +- {tolerance}")

    def finish(self):
        for message in self.failures:
            print(f"FAIL: {self.what}: {message}", file=sys.stderr)
        sys.exit(1 if self.failures else 0)


if __name__ == "__main__":
    try:
        print(json.dumps(read_vol(sys.argv[1]), indent=1))
    except (OSError, VolFileError, UnicodeDecodeError) as error:
        print(f"FAIL: {sys.argv[1]}: {error}", file=sys.stderr)
        sys.exit(1)
