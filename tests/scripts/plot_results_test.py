"""Tests of scripts/plot-results on the small Result/ folder in fixture/.

The fixture holds a proved statement Cond11 (four settled boxes, two with the
Condition, two images, a statistics file) and a failed one Cond4 (one settled
box, no Condition box, no image, an empty statistics file).

Exits with 77 (ctest's skip code here) when this python3 lacks matplotlib.
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "plot-results")
FIXTURE = os.path.join(HERE, "fixture")
SKIP = 77

# Pixel size of each PNG and page size (points) of each PDF.
FIGURES = {"boxes": ((1200, 840), (576, 403.2)), "images": ((1800, 780), (864, 374.4))}
# settled boxes, Condition boxes, images in the fixture.
COUNTS = {"Cond11": (4, 2, 2), "Cond4": (1, 0, 0)}


def run(*args):
    return subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, text=True,
                          timeout=120)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def pdf_page_size(path):
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"%PDF-"):
        return None
    box = re.search(rb"/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\]", data)
    return (float(box.group(1)), float(box.group(2))) if box else None


def figure_files(folder):
    return sorted(f for f in os.listdir(folder)) if os.path.isdir(folder) else []


class PlotResultsTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="plot-results-test-")

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def copy_fixture(self, folder="Result"):
        result = os.path.join(self.tmp, folder)
        shutil.copytree(FIXTURE, result)
        return result

    def test_writes_png_and_pdf_of_every_statement(self):
        out = os.path.join(self.tmp, "figures")
        done = run(FIXTURE, "--out", out)
        self.assertEqual(done.returncode, 0, done.stderr)
        for name in COUNTS:
            for kind, (pixels, points) in FIGURES.items():
                with self.subTest(name=name, kind=kind):
                    self.assertEqual(png_size(os.path.join(out, f"{name}-{kind}.png")), pixels)
                    page = pdf_page_size(os.path.join(out, f"{name}-{kind}.pdf"))
                    self.assertIsNotNone(page)
                    self.assertAlmostEqual(page[0], points[0], places=1)
                    self.assertAlmostEqual(page[1], points[1], places=1)
        self.assertEqual(len(figure_files(out)), 2 * 2 * len(COUNTS))

    def test_reports_the_boxes_after_the_quadrilaterals(self):
        # The first five (fifteen) figures of a drawing are the quadrilaterals,
        # not boxes: the counts show whether they were told apart.
        done = run(FIXTURE, "--out", os.path.join(self.tmp, "figures"))
        self.assertEqual(done.returncode, 0, done.stderr)
        for name, (settled, condition, images) in COUNTS.items():
            with self.subTest(name=name):
                self.assertRegex(done.stdout, rf"(?m)^{name}: {settled} settled boxes, "
                                              rf"{condition} with the Condition, {images} images ")

    def test_default_folder_and_only(self):
        result = self.copy_fixture()
        done = run(result, "--only", "Cond4")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(figure_files(os.path.join(result, "figures")),
                         ["Cond4-boxes.pdf", "Cond4-boxes.png", "Cond4-images.pdf",
                          "Cond4-images.png"])

    def test_bad_input_exits_with_2(self):
        def garbage_line(result):
            with open(os.path.join(result, "Cond112.ps"), "a") as f:
                f.write("6.28 2 moveto 3.14\n")

        def bad_number(result):
            with open(os.path.join(result, "Cond113.ps"), "a") as f:
                f.write("1 1 moveto 0 x lineto 0 0 lineto 1 0 lineto closepath 0 0 0 setrgbcolor "
                        "stroke \n")

        def too_few_figures(result):
            with open(os.path.join(result, "Cond43.ps")) as f:
                lines = f.readlines()
            with open(os.path.join(result, "Cond43.ps"), "w") as f:
                f.writelines(lines[:15])  # header and ten of the fifteen quadrilaterals

        def three_corner_box(result):
            with open(os.path.join(result, "Cond111.ps"), "a") as f:
                f.write("1 1 moveto 0 1 lineto 0 0 lineto closepath 0 0 0 setrgbcolor stroke \n")

        def not_a_drawing(result):
            with open(os.path.join(result, "Cond41.ps"), "w") as f:
                f.write("hello\n")

        def no_drawing_2(result):
            os.remove(os.path.join(result, "Cond42.ps"))

        def unreadable_drawing(result):
            with open(os.path.join(result, "Cond113.ps"), "wb") as f:
                f.write(b"%!ps \n\xff\xfe\n")

        def no_drawings(result):
            for f in os.listdir(result):
                if f.endswith(".ps"):
                    os.remove(os.path.join(result, f))

        cases = [
            # (what, change to a copy of the fixture, extra arguments, words in the message)
            ("missing folder", None, [], "no such directory"),
            ("truncated figure line", garbage_line, [], "Cond112.ps:13: not a figure line"),
            ("bad number", bad_number, [], "Cond113.ps:23: bad point"),
            ("fewer figures than quadrilaterals", too_few_figures, [], "Cond43.ps: 10 figures"),
            ("box with three corners", three_corner_box, [], "Cond111.ps: a box with 3 corners"),
            ("not a drawing", not_a_drawing, [], "Cond41.ps: not a drawing"),
            ("missing NAME2.ps", no_drawing_2, [], "cannot read drawing"),
            ("not ASCII", unreadable_drawing, [], "cannot read drawing"),
            ("no drawings", no_drawings, [], "no drawings"),
            ("unknown name in --only", None, ["--only", "Cond11,Cond99"], "Cond99"),
        ]
        for number, (what, change, extra, words) in enumerate(cases):
            with self.subTest(what):
                if what == "missing folder":
                    result = os.path.join(self.tmp, "absent")
                else:
                    result = self.copy_fixture(f"Result-{number}")
                    if change:
                        change(result)
                out = os.path.join(self.tmp, f"out-{number}")
                done = run(result, "--out", out, *extra)
                self.assertEqual(done.returncode, 2, done.stderr)
                self.assertIn(words, done.stderr)
                self.assertNotIn("Traceback", done.stderr)
                self.assertEqual(figure_files(out), [])


if __name__ == "__main__":
    try:
        import matplotlib  # noqa: F401
    except ImportError:
        print(f"skipped: {sys.executable} has no matplotlib (Debian: python3-matplotlib)")
        sys.exit(SKIP)
    unittest.main(verbosity=2)
