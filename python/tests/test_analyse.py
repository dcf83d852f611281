"""ringconf.analyse against the command line's TSV table, row for row."""

import math
import os
import warnings

import pandas as pd
import pytest

import ringconf
from conftest import EXAMPLES, MMCIF, write_list

PROLINE = {"PRO": [["N", "CA", "CB", "CG", "CD"]]}


def example_list(name):
    return (EXAMPLES / name).read_text().split("\n")[:-1]


def read_name_list(path):
    names = {}
    for line in path.read_text().split("\n"):
        if line.strip():
            ligand, *atoms = line.split()
            names.setdefault(ligand, []).append(atoms)
    return names


def name_list_file(tmp_path, names):
    lines = [" ".join([ligand, *atoms]) for ligand, variants in names.items()
             for atoms in variants]
    return write_list(tmp_path / "names.txt", lines)


def cell_text(value, dtype):
    """A DataFrame cell as the TSV writes it, for the comparison of texts."""
    if pd.isna(value):
        return ""
    if str(dtype) == "Int64":
        return str(int(value))
    return value


def assert_same_table(frame, rows):
    header, body = rows[0], rows[1:]
    assert list(frame.columns) == header
    assert len(frame) == len(body)
    for column in ("Q", "theta", "phi", "max_dev"):
        assert frame[column].dtype == "float64"
    for column in ("seq", "model", "size"):
        assert column not in frame or str(frame[column].dtype) == "Int64"
    for k, column in enumerate(header):
        dtype = frame[column].dtype
        for value, row in zip(frame[column], body):
            if dtype == "float64":
                assert (math.isnan(value) and row[k] == "") or value == float(row[k]), column
            else:
                assert cell_text(value, dtype) == row[k], column


def analyse_collecting(*args, **kwargs):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        frame = ringconf.analyse(*args, **kwargs)
    assert all(w.category is ringconf.RingconfWarning for w in caught)
    return frame, [str(w.message) for w in caught]


# (name, working folder, inputs, ring, names, options): each run once through
# analyse and once through the program.
RUNS = [
    ("cyclohexane examples", EXAMPLES, example_list("inputs_cyclohexane.txt"), "cyclohexane",
     "names_cyclohexane.txt", {}),
    ("cyclopentane examples", EXAMPLES, example_list("inputs_cyclopentane.txt"), "cyclopentane",
     "names_cyclopentane.txt", {"method": "cremer-pople"}),
    ("benzene examples", EXAMPLES, example_list("inputs_benzene.txt"), "benzene",
     "names_benzene.txt", {"jobs": 2}),
    ("gzip entries, every residue", EXAMPLES, example_list("inputs_entries.txt"), "cyclopentane",
     "names_cyclopentane.txt", {"every_residue": True}),
    ("gzip entries, detection", EXAMPLES, example_list("inputs_entries.txt"), "cyclohexane",
     None, {"detect": True}),
    ("mmCIF entries, every residue", MMCIF,
     ["1A8O.cif.gz", "2OFG.cif.gz", "1MOM_min.cif", "4Q9R_min.cif", "missing.cif"],
     "cyclopentane", PROLINE, {"every_residue": True}),
    ("mmCIF entries, detection", MMCIF, ["1LCD.cif.gz", "2XHE.cif.gz", "1SSU_mod.cif"],
     "cyclopentane", None, {"detect": True, "jobs": 3}),
    ("every ring size, detection", EXAMPLES, example_list("inputs_entries.txt") + ["pdb"],
     None, None, {"detect": True}),
    ("a folder, every residue", EXAMPLES, ["pdb", "entries"], "cyclohexane",
     "names_cyclohexane.txt", {"every_residue": True}),
]


def cli_arguments(ring, names_path, options, inputs):
    arguments = [f"--{ring}"] if ring else []
    if names_path is not None:
        arguments += ["-n", names_path]
    if options.get("every_residue"):
        arguments.append("-e")
    if options.get("detect"):
        arguments.append("-d")
    if "method" in options:
        arguments.append(f"--method={options['method']}")
    if "jobs" in options:
        arguments.append(f"-j{options['jobs']}")
    return arguments + ["--", *inputs]


@pytest.mark.parametrize("name, folder, inputs, ring, names, options", RUNS,
                         ids=[run[0] for run in RUNS])
def test_analyse_gives_the_programs_table(cli, tmp_path, monkeypatch, name, folder, inputs,
                                          ring, names, options):
    monkeypatch.chdir(folder)
    names_path = names
    if isinstance(names, dict):
        names_path = name_list_file(tmp_path, names)
    rows, cli_messages = cli.tsv(cli_arguments(ring, names_path, options, inputs))

    frame, messages = analyse_collecting(inputs, ring=ring, names=names, **options)
    assert_same_table(frame, rows)
    assert messages == cli_messages


def test_names_as_mapping_or_path_give_the_same_table(monkeypatch):
    monkeypatch.chdir(EXAMPLES)
    inputs = example_list("inputs_entries.txt")
    mapping = read_name_list(EXAMPLES / "names_cyclopentane.txt")
    by_path, _ = analyse_collecting(inputs, "cyclopentane", "names_cyclopentane.txt",
                                    every_residue=True)
    by_mapping, _ = analyse_collecting(inputs, "cyclopentane", mapping, every_residue=True)
    pd.testing.assert_frame_equal(by_path, by_mapping)
    # One variant may be given without its list; a single path without a list.
    single, _ = analyse_collecting(inputs[0], "cyclopentane", {"PRO": PROLINE["PRO"][0]},
                                   every_residue=True)
    assert (single["ligand"] == "PRO").all() and len(single) > 10


def test_texts_are_str_and_never_nan(monkeypatch):
    monkeypatch.chdir(EXAMPLES)
    frame, _ = analyse_collecting(example_list("inputs_cyclohexane.txt"), "cyclohexane",
                                  "names_cyclohexane.txt")
    small = frame[frame["file"] == "pdb/small02.pdb"].iloc[0]
    assert small["chain"] == "" and small["seq"] == 3001
    rejected = frame[frame["status"] == "atom_twice"].iloc[0]
    assert pd.isna(rejected["seq"]) and math.isnan(rejected["Q"])
    assert rejected["descriptor"] == "" and rejected["message"] == "C1 atom found twice!"
    for column in ("file", "chain", "icode", "descriptor", "message"):
        assert frame[column].map(type).eq(str).all(), column


def test_unreadable_files_are_rows_and_nothing_reaches_the_process_output(capfd, tmp_path):
    (tmp_path / "empty.pdb").write_bytes(b"")
    (tmp_path / "sub").mkdir()
    (tmp_path / "sub" / "one.pdb").write_bytes((EXAMPLES / "pdb" / "1tii_PRO_D84.pdb").read_bytes())
    (tmp_path / "notes.txt").write_text("not a structure file\n")
    (tmp_path / "nothing").mkdir()
    inputs = [tmp_path / "absent.pdb", tmp_path / "empty.pdb", tmp_path, tmp_path / "nothing"]
    frame, messages = analyse_collecting(inputs, "cyclopentane", PROLINE, every_residue=True)
    # A folder stands for the structure files below it, in path order.
    assert list(frame["file"]) == [os.fspath(tmp_path / name) for name in
                                   ("absent.pdb", "empty.pdb", "empty.pdb", "sub/one.pdb")]
    assert list(frame["status"]) == ["cannot_open", "no_residue", "no_residue", "ok"]
    assert any(os.fspath(tmp_path / "nothing") in message for message in messages)
    out, err = capfd.readouterr()
    assert out == "" and err == ""


def test_an_empty_input_gives_the_columns_and_no_row(tmp_path):
    frame, _ = analyse_collecting([], "benzene", {"PHE": [["CG", "CD1", "CE1", "CZ", "CE2",
                                                            "CD2"]]})
    assert len(frame) == 0 and list(frame.columns)[:3] == ["file", "status", "ligand"]


# Bad arguments: analyse raises ValueError with the command line's own
# message (the first line it writes).
BAD_ARGUMENTS = [
    ({"ring": "cyclopentane", "names": PROLINE, "method": "fourier"}, ["--method=fourier"]),
    ({"ring": "cyclopentane", "names": PROLINE, "jobs": 0}, ["--jobs=0"]),
    ({"ring": "cyclopentane", "names": PROLINE, "jobs": 5000}, ["--jobs=5000"]),
    ({"ring": "cyclopentane", "names": "no-such-names.txt"}, ["-n", "no-such-names.txt"]),
    ({"names": PROLINE}, []),
    ({"ring": "cyclopentane", "every_residue": True}, ["-e"]),
]


@pytest.mark.parametrize("options, cli_words", BAD_ARGUMENTS)
def test_bad_arguments_raise_the_programs_message(cli, tmp_path, capfd, options, cli_words):
    input_list = write_list(tmp_path / "inputs.txt", [EXAMPLES / "pdb" / "1tii_PRO_D84.pdb"])
    words = ["-i", input_list, *cli_words]
    if options.get("ring"):
        words.append(f"--{options['ring']}")
    if isinstance(options.get("names"), dict) and "-n" not in cli_words:
        words += ["-n", name_list_file(tmp_path, options["names"])]
    status, out, err = cli.run(words)
    assert status == 1
    message = (out or err).split("\n")[0]
    capfd.readouterr()
    with pytest.raises(ValueError) as raised:
        ringconf.analyse(EXAMPLES / "pdb" / "1tii_PRO_D84.pdb", **options)
    assert str(raised.value) == message
    assert capfd.readouterr() == ("", "")


@pytest.mark.parametrize("options, text", [
    ({"ring": "cyclo"}, "Unknown ring type 'cyclo'"),
    ({"ring": "cyclopentane", "names": {"PRO": [["N", "CA", "CB", "CG"]]}}, "a ring of 4 atoms"),
    ({"ring": "cyclopentane", "names": {"PRO": [["N", "C A", "CB", "CG", "CD"]]}}, "'C A'"),
    ({"ring": "cyclopentane", "names": PROLINE, "order": "sideways"}, "Unknown order"),
])
def test_arguments_the_command_line_cannot_take_raise_valueerror(options, text):
    with pytest.raises(ValueError, match=text):
        ringconf.analyse(EXAMPLES / "pdb" / "1tii_PRO_D84.pdb", **options)


def test_version_is_the_programs(cli):
    status, out, _ = cli.run(["-V"])
    assert status == 0 and out == f"ringconf {ringconf.__version__}\n"


def test_runs_from_several_threads_at_once_give_the_same_tables(monkeypatch):
    """The program's command-line parser keeps its place in process-wide
    variables: runs from several Python threads must not mix."""
    from concurrent.futures import ThreadPoolExecutor

    monkeypatch.chdir(EXAMPLES)
    inputs = example_list("inputs_entries.txt")
    runs = [("cyclopentane", "names_cyclopentane.txt", {"every_residue": True}),
            ("cyclohexane", None, {"detect": True}),
            ("benzene", "names_benzene.txt", {"every_residue": True, "jobs": 1})]
    alone = [analyse_collecting(inputs, ring, names, **options)[0]
             for ring, names, options in runs]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", ringconf.RingconfWarning)
        with ThreadPoolExecutor(max_workers=6) as pool:
            futures = [pool.submit(ringconf.analyse, inputs, ring, names, **options)
                       for _ in range(4) for ring, names, options in runs]
            tables = [future.result() for future in futures]
    for k, table in enumerate(tables):
        pd.testing.assert_frame_equal(table, alone[k % len(runs)])


@pytest.mark.parametrize("jobs", [1, 4])
def test_an_interrupt_during_a_run_is_pythons_keyboardinterrupt(tmp_path, jobs):
    """The program ends itself on SIGINT; inside Python the interrupt is
    Python's: KeyboardInterrupt once the run is over, never the process
    ended. The run reads a FIFO after a gzip file (decoded on a thread of
    its own with one job, on workers with several): the signal comes while
    the run holds the FIFO open, so it is surely under way."""
    import errno
    import signal
    import subprocess
    import sys
    import time

    fifo = tmp_path / "held.pdb"
    os.mkfifo(fifo)
    gzip_entry = os.fspath(EXAMPLES / "entries" / "2XHE.pdb.gz")
    script = tmp_path / "interrupt.py"
    script.write_text(f"""
import signal, warnings, ringconf
warnings.simplefilter("ignore")
# As at a terminal: a background job of a script starts with SIGINT
# ignored, and Python then leaves it so.
signal.signal(signal.SIGINT, signal.default_int_handler)
inputs = [{gzip_entry!r}, {os.fspath(fifo)!r}, {gzip_entry!r}]
print("running", flush=True)
try:
    table = ringconf.analyse(inputs, detect=True, jobs={jobs})
    print("no interrupt", len(table))
except KeyboardInterrupt:
    print("KeyboardInterrupt")
""")
    child = subprocess.Popen([sys.executable, str(script)], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
    assert child.stdout.readline() == "running\n"
    # The FIFO opens for writing once the run has opened it for reading.
    deadline = time.monotonic() + 120
    while True:
        try:
            writer = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
            break
        except OSError as error:
            assert error.errno == errno.ENXIO, error
            assert child.poll() is None and time.monotonic() < deadline, "the FIFO was not read"
            time.sleep(0.01)
    os.set_blocking(writer, True)
    child.send_signal(signal.SIGINT)
    with os.fdopen(writer, "wb") as stream:
        stream.write((EXAMPLES / "pdb" / "1tii_PRO_D84.pdb").read_bytes())
    out, err = child.communicate(timeout=300)
    assert child.returncode == 0, (child.returncode, err)
    assert out.strip() == "KeyboardInterrupt"


def test_a_path_that_looks_like_an_option_is_a_path(cli, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    (tmp_path / "-e.pdb").write_bytes((EXAMPLES / "pdb" / "1tii_PRO_D84.pdb").read_bytes())
    frame, _ = analyse_collecting(["-e.pdb"], "cyclopentane", PROLINE)
    rows, _ = cli.tsv(["--cyclopentane", "-n", name_list_file(tmp_path, PROLINE), "--",
                       "-e.pdb"])
    assert_same_table(frame, rows)
    assert list(frame["status"]) == ["ok"]
