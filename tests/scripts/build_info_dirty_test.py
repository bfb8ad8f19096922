"""Tests of proof/build_info.cmake, the build step that records the commit of
the source tree and whether the tree was modified, on a throw-away git
repository: a clean tree, edited and staged tracked files, untracked files,
no repository at all, and an unchanged tree leaving the output untouched.

Usage: build_info_dirty_test.py CMAKE
"""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "proof", "build_info.cmake")
CMAKE = "cmake"
TEMPLATE = "version @PENDULUM_GIT_COMMIT@@PENDULUM_GIT_DIRTY@ compiler @PENDULUM_COMPILER_ID@\n"


class BuildInfoDirtyFlag(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.src = os.path.join(self.tmp.name, "src")
        os.mkdir(self.src)
        self.template = os.path.join(self.tmp.name, "template.in")
        with open(self.template, "w") as f:
            f.write(TEMPLATE)
        self.output = os.path.join(self.tmp.name, "out", "build_info.cpp")

    def tearDown(self):
        self.tmp.cleanup()

    def git(self, *args):
        subprocess.run(["git", "-c", "user.name=t", "-c", "user.email=t@t", *args], cwd=self.src, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def make_repository(self):
        self.git("init", "-q")
        self.write("code.cpp", "int x;\n")
        self.git("add", "code.cpp")
        self.git("commit", "-q", "-m", "first")
        return subprocess.run(["git", "rev-parse", "--short=12", "HEAD"], cwd=self.src, check=True,
                              capture_output=True, text=True).stdout.strip()

    def write(self, name, text):
        with open(os.path.join(self.src, name), "w") as f:
            f.write(text)

    def version(self):
        subprocess.run([CMAKE, f"-DSOURCE_DIR={self.src}", f"-DTEMPLATE={self.template}", f"-DOUTPUT={self.output}",
                        "-DCOMPILER_ID=GNU", "-DCOMPILER_VERSION=12.2.0", "-DFLAGS=-O2", "-P", SCRIPT], check=True)
        with open(self.output) as f:
            return f.read()

    def test_marks_tracked_changes_and_only_those(self):
        commit = self.make_repository()
        clean = f"version {commit} compiler GNU\n"
        dirty = f"version {commit}-dirty compiler GNU\n"
        self.assertEqual(self.version(), clean)
        self.write("results.txt", "untracked\n")  # results and build folders are not the build's source
        self.assertEqual(self.version(), clean, "an untracked file marked the tree")
        self.write("code.cpp", "int y;\n")
        self.assertEqual(self.version(), dirty, "an edited tracked file")
        self.git("add", "code.cpp")
        self.assertEqual(self.version(), dirty, "a staged change")
        self.git("commit", "-q", "-m", "second")
        self.assertNotEqual(self.version(), dirty, "a committed change is clean again")
        self.assertNotIn("-dirty", self.version())

    def test_outside_a_repository_the_version_is_unknown(self):
        self.assertEqual(self.version(), "version unknown compiler GNU\n")

    def test_an_unchanged_tree_leaves_the_file_alone(self):
        self.make_repository()
        self.version()
        os.utime(self.output, (1_000_000, 1_000_000))
        self.version()
        self.assertEqual(os.stat(self.output).st_mtime, 1_000_000, "rewritten: every build would recompile it")


if __name__ == "__main__":
    if len(sys.argv) > 1:
        CMAKE = sys.argv.pop(1)
    unittest.main()
