"""Writes a small volvelle file (.vol, version 1238) for the command-line tests.

Usage: makevol.py OUT [page-setup-text]
Two windows, three rows of short words; the second column's text is larger
than its window.
"""

import struct
import sys


def short_string(text):
    data = text.encode("utf-8")
    return struct.pack(">B", len(data)) + data


def counted_text(text):
    data = text.encode("utf-8")
    return struct.pack(">h", len(data)) + data


def write_vol(path, page_setup=""):
    headings = ["Word", "Number"]
    boxes = [(0.25, 0.05, 0.55, 0.18, 0.0), (-0.85, -0.2, 0.5, 0.15, 0.2)]
    rows = [["Alpha", "One"], ["Bravo", "Two"], ["Charlie", "Three thousand and three"]]
    out = struct.pack(">i", 1238) + struct.pack(">h", len(headings))
    for heading, box in zip(headings, boxes):
        out += short_string(heading) + struct.pack(">5f", *box) + bytes([0])
    out += struct.pack(">hh", len(rows), len(headings))
    for row in rows:
        for cell in row:
            out += counted_text(cell)
    out += short_string("")
    out += struct.pack(">h", len(headings))
    out += counted_text(page_setup)
    # The second column's text is taller than its window: only clipping keeps it in.
    for size in (14.0, 30.0):
        out += short_string("DejaVu Sans") + struct.pack(">f", size)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    write_vol(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "")
