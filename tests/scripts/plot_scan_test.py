"""Tests of scripts/plot-scan on a made-up scan.json: a 2x2 window whose lower
left cell is proved, lower right not proved (Cond12 first), upper left split
into four halves (three proved, one with Cond33 failing), upper right proved.

Exits with 77 (ctest's skip code here) when this python3 lacks matplotlib.
"""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "plot-scan")
SKIP = 77
PROVED = (0x4d, 0xaf, 0x4a)
COND12 = (0xff, 0x7f, 0x00)
COND33 = (0x17, 0xbe, 0xcf)
COND23 = (0x8c, 0x51, 0x0a)
UNDECIDED = (0xd9, 0xd9, 0xd9)
THEOREM = (0x00, 0x00, 0x80)


def box(lo, hi):
    return {"hex": [float.hex(lo), float.hex(hi)], "decimal": [repr(lo), repr(hi)]}


def cell(name, c, a, verdict, first_failed=None, refuted=None):
    return {"id": name, "verdict": verdict, "damping": box(*c), "forcing": box(*a),
            "first_failed": first_failed,
            "refuted": {"statement": refuted, "witness": [box(0.5, 0.515625), box(0.25, 0.2578125)]}
            if refuted else None}


def with_statements(scan):
    """Per-statement verdicts as a scan writes them: Cond12 failed (and was
    refuted in L0-1-0) where a cell was not proved, Cond33 skipped after it."""
    for c in scan["cells"]:
        failed = c["verdict"] not in ("proved",)
        c["statements"] = {"Cond11": "proved", "Cond12": "failed" if failed else "proved",
                           "Cond33": "skipped" if failed else "proved"}
    return scan


def three_valued_scan():
    """The made-up scan as this version writes it: one cell refuted by
    Cond23, one undecided, the rest proved."""
    scan = made_up_scan()
    scan["cells"][1] = cell("L0-1-0", (0.1, 0.12), (0.96, 1.0), "refuted", "Cond23", "Cond23")
    scan["cells"][7] = cell("L1-1-3", (0.09, 0.1), (1.02, 1.04), "undecided", "Cond33")
    scan["theorem"]["text"] = "Cond11, Cond12 and Cond33 hold for every c in [0.08, 0.1] and A in [0.96, 1.02]."
    return scan


def made_up_scan():
    cells = [
        cell("L0-0-0", (0.08, 0.1), (0.96, 1.0), "proved"),
        cell("L0-1-0", (0.1, 0.12), (0.96, 1.0), "not proved", "Cond12"),
        cell("L0-0-1", (0.08, 0.1), (1.0, 1.04), "split", "Cond33"),
        cell("L0-1-1", (0.1, 0.12), (1.0, 1.04), "proved"),
        cell("L1-0-2", (0.08, 0.09), (1.0, 1.02), "proved"),
        cell("L1-0-3", (0.08, 0.09), (1.02, 1.04), "proved"),
        cell("L1-1-2", (0.09, 0.1), (1.0, 1.02), "proved"),
        cell("L1-1-3", (0.09, 0.1), (1.02, 1.04), "not proved", "Cond33"),
    ]
    return {"window": {"damping": box(0.08, 0.12), "forcing": box(0.96, 1.04)},
            "statements": ["Cond11", "Cond12", "Cond33"], "cells_proved": 5, "cells_not_proved": 2,
            "theorem": {"found": True, "damping": box(0.08, 0.1), "forcing": box(0.96, 1.02)},
            "cells": cells}


def run(*args):
    return subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, text=True, timeout=120)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def colours(path):
    """The set of opaque RGB colours of a PNG (0-255)."""
    import matplotlib.image
    pixels = matplotlib.image.imread(path)
    found = set()
    for row in pixels[::2]:
        for p in row[::2]:
            found.add(tuple(int(round(255 * v)) for v in p[:3]))
    return found


class PlotScanTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="plot-scan-test-")

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def write_scan(self, scan, folder="scan"):
        path = os.path.join(self.tmp, folder)
        os.makedirs(path)
        with open(os.path.join(path, "scan.json"), "w") as f:
            if isinstance(scan, str):
                f.write(scan)
            else:
                json.dump(scan, f)
        return path

    def test_draws_cells_by_verdict_and_failure(self):
        folder = self.write_scan(made_up_scan())
        done = run(folder)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("7 cells drawn", done.stdout)  # the split cell is drawn through its halves
        png = os.path.join(folder, "scan-map.png")
        self.assertEqual(png_size(png), (1200, 960))
        with open(os.path.join(folder, "scan-map.pdf"), "rb") as f:
            self.assertTrue(f.read(5) == b"%PDF-")
        found = colours(png)
        for colour in (PROVED, COND12, COND33):
            self.assertIn(colour, found)

    def test_only_proved_cells_no_failure_colours(self):
        scan = made_up_scan()
        scan["cells"] = [c for c in scan["cells"] if c["verdict"] == "proved"]
        folder = self.write_scan(scan)
        out = os.path.join(self.tmp, "figures")
        done = run(folder, "--out", out)
        self.assertEqual(done.returncode, 0, done.stderr)
        found = colours(os.path.join(out, "scan-map.png"))
        self.assertIn(PROVED, found)
        self.assertNotIn(COND12, found)

    def test_three_verdicts_with_their_shares(self):
        folder = self.write_scan(three_valued_scan())
        done = run(folder)
        self.assertEqual(done.returncode, 0, done.stderr)
        # Shares of the window: proved 1/4 + 1/4 + 3/16, refuted 1/4, undecided 1/16.
        for line in ("  proved (Cond11, Cond12, Cond33) (68.8%)", "  refuted: Cond23 is false (25.0%)",
                     "  undecided (6.3%)", "  (c, A) = (0.1, 1)"):
            self.assertIn(line + "\n", done.stdout)
        self.assertIn("  title: Cond11, Cond12 and Cond33 hold for every c in [0.08, 0.1] and A in [0.96, 1.02].",
                      done.stdout)
        self.assertIn("  title: 5 cells proved, 1 refuted, 1 undecided", done.stdout)
        found = colours(os.path.join(folder, "scan-map.png"))
        for colour in (PROVED, COND23, UNDECIDED, THEOREM):
            self.assertIn(colour, found)

    def test_one_cell_and_a_rectangle_that_is_the_whole_window(self):
        scan = made_up_scan()
        scan["statements"] = ["Cond11", "Cond12", "Cond13", "Cond21", "Cond22", "Cond23", "Cond31", "Cond32",
                              "Cond33", "Cond4"]
        scan["cells"] = [cell("L0-0-0", (0.08, 0.12), (0.96, 1.04), "proved")]
        scan["theorem"] = {"found": True, "damping": box(0.08, 0.12), "forcing": box(0.96, 1.04),
                           "text": "All ten statements hold for every c in [0.08, 0.12] and A in [0.96, 1.04]."}
        folder = self.write_scan(scan)
        done = run(folder)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("1 cell drawn", done.stdout)
        self.assertIn("  title: 1 cell proved\n", done.stdout)
        self.assertIn("  all ten proved (100.0%)\n", done.stdout)
        # The rectangle on the window's edge is drawn inside the axes' margin.
        self.assertIn(THEOREM, colours(os.path.join(folder, "scan-map.png")))

    def test_the_map_of_one_statement(self):
        scan = with_statements(three_valued_scan())
        scan["cells"][1]["refuted"]["statement"] = "Cond12"
        folder = self.write_scan(scan)
        done = run(folder, "--statement", "Cond12")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(os.path.exists(os.path.join(folder, "scan-map-Cond12.png")))
        self.assertFalse(os.path.exists(os.path.join(folder, "scan-map.png")))
        for line in ("  title: Cond12 in every cell", "  Cond12 proved (68.8%)", "  refuted: Cond12 is false (25.0%)",
                     "  failed, not refuted (6.3%)"):
            self.assertIn(line + "\n", done.stdout)
        done = run(folder, "--statement", "Cond33")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("  not tried (an earlier statement failed) (31.2%)\n", done.stdout)
        done = run(folder, "--statement", "Cond4")
        self.assertEqual(done.returncode, 2)
        self.assertIn("Cond4 is not a statement of the scan", done.stderr)

    def test_bad_input_exits_with_2(self):
        no_hex = made_up_scan()
        del no_hex["cells"][0]["damping"]["hex"]
        no_cells = made_up_scan()
        del no_cells["cells"]
        cases = [("not JSON", "{", "cannot read"), ("no hex bounds", no_hex, "no hex bounds"),
                 ("no cells", no_cells, "not a scan")]
        for number, (what, scan, words) in enumerate(cases):
            with self.subTest(what):
                folder = self.write_scan(scan, f"scan-{number}")
                done = run(folder)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertIn(words, done.stderr)
                self.assertNotIn("Traceback", done.stderr)
                self.assertFalse(os.path.exists(os.path.join(folder, "scan-map.png")))
        done = run(os.path.join(self.tmp, "absent"))
        self.assertEqual(done.returncode, 2)


if __name__ == "__main__":
    try:
        import matplotlib  # noqa: F401
    except ImportError:
        print(f"skipped: {sys.executable} has no matplotlib (Debian: python3-matplotlib)")
        sys.exit(SKIP)
    unittest.main(verbosity=2)
