"""What the generators' tests share: a mix-in for a test case that runs a generator on given
data and checks that bad data is refused with the output left as it was."""
import os
import subprocess
import sys
import tempfile


class GeneratorChecks:
    """Mixed into a unittest.TestCase that sets SCRIPT to the generator's path and BAD to
    (what is wrong, data, fragment of the message) rows."""
    SCRIPT = None
    BAD = []

    def run_tool(self, data):
        """Runs SCRIPT on `data` (Latin-1 text) over an output file holding "previous";
        returns the finished process and the output file's text."""
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "data.tsv")
            output = os.path.join(folder, "Table.cpp")
            with open(source, "wb") as f:
                f.write(data.encode("latin-1"))
            with open(output, "w") as f:
                f.write("previous\n")
            result = subprocess.run([sys.executable, self.SCRIPT, source, output],
                                    capture_output=True, text=True)
            with open(output) as f:
                return result, f.read()

    def test_refuses_bad_input_and_keeps_the_output(self):
        for what, data, fragment in self.BAD:
            with self.subTest(what):
                result, written = self.run_tool(data)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(fragment, result.stderr)
                self.assertEqual(written, "previous\n")
