"""Tests of scripts/run-doc-examples on a small repository made up here: which
blocks are examples, the long-running marker, the order of the files, a
clean tree for every file after the first with build/ kept, the committed
HEAD rather than the working tree, failures with their output, and a block
stopped at its time limit.
"""

import os
import signal
import stat
import subprocess
import tempfile
import textwrap
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "run-doc-examples")

README = """\
# A project

The equation, not a command:

    x'' + sin x = 0

Set-up:

    ./ok.sh

Then:

    ./make-results.sh   # results, and a program under build/

<!-- long-running -->

    ./never.sh

A grammar, not a command:

    header = "journal " N

Within a file, the results of its earlier examples stay:

    f=made.txt
    test -f "$f"

More in docs/ and in sub/README.md.
"""

DOC = """\
# A document

    ./fail.sh

Each file after the first finds build/ but no results:

    ./check-clean.sh

A block that ends with the status its text explains:

<!-- exit-status 3 -->

    ./fail.sh
"""

SUB = """\
    build/tool
"""

SCRIPTS = {
    "ok.sh": "exit 0",
    "make-results.sh": "touch made.txt\nmkdir -p build\nprintf '#!/bin/sh\\nexit 0\\n' > build/tool\nchmod +x build/tool",
    "never.sh": "touch never-ran\nexit 1",
    "fail.sh": "echo 'first line'\necho 'broken here' >&2\nexit 3",
    "check-clean.sh": "test ! -e made.txt && test -x build/tool",
    "slow.sh": "sleep 300",
    # Leaves the pid of its child where the test finds it.
    "waits.sh": 'sleep 300 &\necho $! > "$CHILD_PID.tmp" && mv "$CHILD_PID.tmp" "$CHILD_PID"\nwait',
}


class RunDocExamples(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.repo = os.path.join(self.tmp.name, "repo")
        files = {"README.md": README, "docs/a.md": DOC, "sub/README.md": SUB, "other/README.md": "    ./never.sh\n"}
        for name, text in files.items():
            self.write(name, text)
        for name, body in SCRIPTS.items():
            self.write(name, "#!/bin/sh\n" + body + "\n", executable=True)
        self.git("init", "-q")
        self.git("add", ".")
        self.git("commit", "-q", "-m", "fixture")
        # Not committed: the clone must not see it.
        self.write("ok.sh", "#!/bin/sh\nexit 1\n", executable=True)

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, text, executable=False):
        path = os.path.join(self.repo, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        if executable:
            os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)

    def git(self, *args):
        subprocess.run(["git", "-c", "user.name=t", "-c", "user.email=t@t", *args], cwd=self.repo, check=True)

    def run_script(self, *args):
        return subprocess.run([SCRIPT, "--source", self.repo, *args], capture_output=True, text=True, timeout=240)

    def lines(self, out, word):
        return [l.split()[1] for l in out.split("\n") if l.startswith(word + " ")]

    def test_lists_the_examples_of_the_readme_the_docs_and_the_files_it_names(self):
        result = self.run_script("--list")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.lines(result.stdout, "RUN"),
                         ["README.md:9", "README.md:13", "README.md:25", "docs/a.md:3", "docs/a.md:7", "docs/a.md:13",
                          "sub/README.md:1"])
        self.assertEqual(self.lines(result.stdout, "LONG"), ["README.md:17"])
        self.assertNotIn("other/README.md", result.stdout, "a README the README does not name")

    def test_runs_each_example_in_a_clone_and_reports_it(self):
        result = self.run_script("--keep")
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        out = result.stdout
        # ok.sh passes: the clone holds the committed file, not the edited one.
        self.assertEqual(self.lines(out, "PASS"),
                         ["README.md:9", "README.md:13", "README.md:25", "docs/a.md:7", "docs/a.md:13",
                          "sub/README.md:1"])
        self.assertEqual(self.lines(out, "FAIL"), ["docs/a.md:3"])
        self.assertEqual(self.lines(out, "SKIP"), ["README.md:17"])
        self.assertIn("exit status 3", out)
        self.assertIn("broken here", out, "the failing block's output")
        self.assertIn("6 passed, 1 failed, 1 skipped", out)
        clone = out.split("clone and logs kept in ")[1].strip()
        self.assertFalse(os.path.exists(os.path.join(clone, "never-ran")), "a long-running block ran")
        self.assertTrue(os.path.isfile(os.path.join(clone, "build", "tool")))
        subprocess.run(["rm", "-rf", os.path.dirname(clone)], check=True)

    def test_all_runs_the_long_running_blocks_too(self):
        result = self.run_script("--all", "README.md")
        self.assertEqual(self.lines(result.stdout, "FAIL"), ["README.md:17"])

    def test_stops_a_block_at_its_time_limit(self):
        self.write("docs/a.md", "    ./slow.sh\n\nThen:\n\n    ./ok.sh\n")
        self.git("commit", "-q", "-m", "slow", "docs/a.md")
        start = time.monotonic()
        result = self.run_script("--timeout", "2", "docs/a.md")
        self.assertLess(time.monotonic() - start, 120)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(self.lines(result.stdout, "TIMEOUT"), ["docs/a.md:1"])
        self.assertEqual(self.lines(result.stdout, "PASS"), ["docs/a.md:5"], "the blocks after it still run")

    def test_an_interrupt_stops_the_running_block_and_its_children(self):
        self.write("docs/a.md", "    ./waits.sh\n")
        self.git("commit", "-q", "-m", "waits", "docs/a.md")
        child_file = os.path.join(self.tmp.name, "child")
        env = dict(os.environ, CHILD_PID=child_file)
        script = subprocess.Popen([SCRIPT, "--source", self.repo, "docs/a.md"], env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        deadline = time.monotonic() + 120
        while not os.path.exists(child_file) and time.monotonic() < deadline and script.poll() is None:
            time.sleep(0.1)
        self.assertTrue(os.path.exists(child_file), "the block did not start")
        with open(child_file) as f:
            child = int(f.read())
        script.send_signal(signal.SIGTERM)
        _, err = script.communicate(timeout=120)
        self.assertEqual(script.returncode, 143, err)
        self.assertIn("interrupted by SIGTERM", err)
        with self.assertRaises(ProcessLookupError, msg="the block's child outlived the script"):
            for _ in range(100):  # the group was killed; give the kernel a moment to reap it
                os.kill(child, 0)
                time.sleep(0.1)

    def test_refuses_a_file_that_does_not_exist(self):
        result = self.run_script("--list", "docs/none.md")
        self.assertEqual(result.returncode, 2)
        self.assertIn("docs/none.md", result.stderr)


if __name__ == "__main__":
    unittest.main()
