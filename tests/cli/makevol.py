"""Writes a small volvelle file (.vol, version 1238) for the command-line tests.

Usage: makevol.py OUT [page-setup-text]
Two windows, three rows of short words; the second column's text is larger
than its window.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from volfile import write_vol  # noqa: E402


def write_wheel(path, page_setup=""):
    headings = ["Word", "Number"]
    boxes = [(0.25, 0.05, 0.55, 0.18, 0.0, 0), (-0.85, -0.2, 0.5, 0.15, 0.2, 0)]
    rows = [["Alpha", "One"], ["Bravo", "Two"], ["Charlie", "Three thousand and three"]]
    # The second column's text is taller than its window: only clipping keeps it in.
    fonts = [("DejaVu Sans", 14.0), ("DejaVu Sans", 30.0)]
    write_vol(path, headings, boxes, rows, printer_info=page_setup, fonts=fonts)


if __name__ == "__main__":
    write_wheel(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "")
