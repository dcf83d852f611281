"""Shared helpers of the Python package's tests: where the program and the
shipped data are, and how to run the program itself for comparison."""

import csv
import io
import os
import subprocess
from pathlib import Path

import pytest

SOURCE = Path(__file__).resolve().parents[2]
EXAMPLES = SOURCE / "examples"
MMCIF = SOURCE / "tests" / "data" / "mmcif"
BINARY = Path(os.environ.get("RINGCONF_BINARY", SOURCE / "build" / "ringconf"))


class Cli:
    """The ringconf program, run as a separate process."""

    def __init__(self, binary):
        self.binary = binary

    def run(self, arguments, cwd=None):
        done = subprocess.run([str(self.binary), *map(str, arguments)], cwd=cwd,
                              capture_output=True, timeout=300)
        return (done.returncode, done.stdout.decode("utf-8", "surrogateescape"),
                done.stderr.decode("utf-8", "surrogateescape"))

    def tsv(self, arguments, cwd=None):
        """The rows of the TSV table (header first) and the stderr lines."""
        status, out, err = self.run(["--format=tsv", *arguments], cwd=cwd)
        assert status == 0, err or out
        rows = list(csv.reader(io.StringIO(out), delimiter="\t", quoting=csv.QUOTE_NONE))
        return rows, [line for line in err.split("\n") if line]


@pytest.fixture(scope="session")
def cli():
    if not BINARY.is_file():
        pytest.fail(f"the ringconf program is not built: {BINARY}")
    return Cli(BINARY)


def write_list(path, lines):
    path.write_text("".join(f"{line}\n" for line in lines))
    return path
