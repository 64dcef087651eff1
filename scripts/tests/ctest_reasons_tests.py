#!/usr/bin/env python3
"""The failed tests' reasons: each ctest run keeps its failed tests' reasons before the next run of
the same folder writes its logs over them, and a test whose output tells no reason still gets a
line."""
import os
import subprocess
import tempfile
import textwrap
import unittest

RUNNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ctest-reasons.sh")

# Tests of two labels: a long output ending on its reason, one whose output tells none (as a crash at
# exit after every case passed), one killed by its timeout, and passing ones.
PROJECT = textwrap.dedent(
    """\
    cmake_minimum_required(VERSION 3.25)
    project(reasons NONE)
    enable_testing()
    add_test(NAME Passes COMMAND sh -c "echo fine")
    add_test(NAME FailsLong COMMAND sh -c "seq 3000; echo 'FAILED: the shot showed a cut text'; exit 1")
    add_test(NAME FailsMute COMMAND sh -c "echo 'ran 3 cases'; printf 'Tracer gone'; exit 134")
    add_test(NAME Hangs COMMAND sh -c "echo 'waiting'; sleep 30")
    add_test(NAME PassesToo COMMAND sh -c "echo fine")
    set_tests_properties(Passes FailsLong FailsMute Hangs PROPERTIES LABELS first)
    set_tests_properties(PassesToo PROPERTIES LABELS second)
    """
)


class CtestReasonsTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        source = os.path.join(cls.scratch.name, "source")
        os.makedirs(source)
        with open(os.path.join(source, "CMakeLists.txt"), "w") as f:
            f.write(PROJECT)
        cls.folder = os.path.join(cls.scratch.name, "build")
        subprocess.run(["cmake", "-S", source, "-B", cls.folder], check=True, capture_output=True)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def run_ctest(self, reasons, *arguments):
        return subprocess.run(
            [RUNNER, reasons, self.folder] + list(arguments), capture_output=True, text=True, timeout=120
        ).returncode

    def reasons_of(self, runs):
        """The reasons file after the runs, each a list of ctest's arguments, and their statuses."""
        with tempfile.TemporaryDirectory() as kept:
            reasons = os.path.join(kept, "reasons")
            statuses = [self.run_ctest(reasons, *run) for run in runs]
            with open(reasons, "a+") as f:
                f.seek(0)
                return f.read().splitlines(), statuses

    def test_a_failed_runs_reasons_outlive_a_passing_run_of_the_same_folder(self):
        lines, statuses = self.reasons_of([["-L", "first", "--timeout", "3", "-j", "4"], ["-L", "second"]])
        self.assertNotEqual(0, statuses[0])
        self.assertEqual(0, statuses[1])
        self.assertIn("FailsLong: FAILED: the shot showed a cut text", lines)

    def test_a_test_without_a_reason_line_is_named_with_its_last_line(self):
        cases = [
            ("FailsMute", "its output ending: Tracer gone"),
            ("Hangs", "its output ending: waiting"),
        ]
        lines, _ = self.reasons_of([["-L", "first", "--timeout", "3", "-j", "4"]])
        for name, ending in cases:
            with self.subTest(name=name):
                told = [line for line in lines if line.startswith(name + ": ")]
                self.assertEqual(1, len(told), lines)
                self.assertRegex(told[0], r"^%s: failed after [0-9.]+ s, %s$" % (name, ending))
        self.assertNotIn("Passes", "\n".join(lines))

    def test_each_run_of_a_test_run_again_is_told_once(self):
        lines, _ = self.reasons_of([["-R", "FailsLong", "--repeat", "until-pass:2"]])
        self.assertEqual(["FailsLong: FAILED: the shot showed a cut text"], lines)

    def test_a_passing_run_tells_nothing_and_a_run_without_tests_its_status(self):
        lines, statuses = self.reasons_of([["-L", "second"]])
        self.assertEqual(([], [0]), (lines, statuses))
        lines, statuses = self.reasons_of([["-R", "NoSuchTest", "--no-tests=error"]])
        self.assertNotEqual(0, statuses[0])
        self.assertEqual(["%s: ctest ended with status %d, no test failed" % (self.folder, statuses[0])], lines)


if __name__ == "__main__":
    unittest.main()
