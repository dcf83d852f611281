"""Ring conformations from Python: the ringconf analysis of structure files,
and the puckering of rings given as numpy arrays (trajectory frames, say).

- ``analyse(inputs, ...)``: the command-line analysis of structure files
  (PDB or mmCIF, plain or gzip), as a pandas DataFrame of its TSV table.
- ``puckering(coords)``: Cremer-Pople parameters, codes and classes of
  arrays of rings of shape ``(..., N, 3)``, N = 5 or 6.
- ``classify(coords, ring)``: the rules' labels (``CHAIR``, ...) of such arrays.

The computations run in C++ without the interpreter lock, on the same code as
the ``ringconf`` program.
"""

import contextlib
import os
import warnings
from collections.abc import Mapping

import numpy as np

from . import _core

__version__ = _core.version
__all__ = ["analyse", "puckering", "classify", "RingconfWarning", "RING_TYPES", "__version__"]

# The ring types, as the command line names them, and their ring sizes.
RING_TYPES = {"cyclohexane": 6, "cyclopentane": 5, "benzene": 6}


class RingconfWarning(UserWarning):
    """A message of the analysis (about a file, a residue or a name list)."""


def _ring_array(coords, sizes=(5, 6)):
    """coords as a C-contiguous float64 array of shape (rings, N, 3), and
    the leading shape."""
    array = np.asarray(coords)
    if array.dtype.kind not in "biuf":
        raise TypeError(f"coords must hold real numbers, not {array.dtype}")
    if array.ndim < 2 or array.shape[-1] != 3 or array.shape[-2] not in sizes:
        sizes_text = " or ".join(str(n) for n in sizes)
        raise ValueError(
            f"coords must have shape (..., N, 3) with N = {sizes_text}, "
            f"got shape {array.shape}")
    lead = array.shape[:-2]
    flat = np.ascontiguousarray(array, dtype=np.float64).reshape((-1,) + array.shape[-2:])
    return flat, lead


def puckering(coords, order=None):
    """Cremer-Pople puckering of rings given as coordinates.

    coords: array of shape (..., N, 3), N = 5 or 6: the points of each ring in
    ring order, in Angstrom; any real dtype, any memory layout. Rings with a
    NaN (or infinite) coordinate give NaN numbers, an empty descriptor and
    the class "UNANALYSED".

    order: None, or the names of the N ring atoms in the order given (one
    list for every ring of the array, e.g. ["C1'", "C2'", "C3'", "C4'",
    "O4'"]), to number each ring as its field does, like the program's
    --order=auto.

    Returns a dict of arrays of shape (...), and the numbering (a str):
      Q        total puckering amplitude (Angstrom)
      theta    polar angle in [0, 180] (degrees; NaN for five-rings)
      phi      phase angle in [0, 360) (degrees; phi2 for five-rings)
      max_dev  largest distance of a ring atom from the mean plane (Angstrom)
      descriptor  nearest canonical conformation ("4C1", "2,5B", "E2",
               "3T4", "planar" below Q = 0.1 Angstrom; "" when undefined)
      class    that code's class: "CHAIR", "BOAT", "TWISTED BOAT" (skews),
               "HALF CHAIR", "ENVELOPE", "TWIST", "FLAT" or "UNDEFINIED"
      P, tm    (five-rings only) Altona-Sundaralingam pseudorotation phase
               and amplitude (degrees) of furanose and nucleotide rings
               named by order; NaN for other rings
      numbering  "positional", "carbohydrate" or "nucleotide": how the
               names number every ring of the array (one str)
      pucker   "C3'-endo", "C2'-endo", ... (nucleotides), "C\u03b3-endo" /
               "C\u03b3-exo" (proline rings N CA CB CG CD), "planar"; ""

    Conventions. Positional (order=None, or names of no field): atoms are
    numbered 1..N in the order given; the mean-plane normal is the side from
    which the numbering runs clockwise, atoms above it are written before
    the code's letter, and theta = 0 puts atoms 1, 3, 5 above the plane.
    Starting the list one atom later maps theta to 180 - theta and phi to
    phi + 120 (six-rings) or + 144 (five-rings); Q and max_dev do not depend
    on the order. Carbohydrate (one ring oxygen O<n>, carbons C<a>..C<b>)
    and nucleotide (C1' C2' C3' C4' O4') rings: theta and phi are those of
    the ring oxygen first (a D-pyranose 4C1 chair at theta near 0), the code
    is written with the atoms' locants ("B3,O", "OS2", "2C5"), in any order
    the names are given.
    """
    flat, lead = _ring_array(coords)
    size = flat.shape[1]
    if order is not None:
        if isinstance(order, str) or len(order) != size or \
                not all(isinstance(name, str) and name and name == name.strip() for name in order):
            raise ValueError(f"order must be the {size} ring atom names in ring order, "
                             f"got {order!r}")
        order = list(order)
    result = _core.puckering(flat, order)
    numbering = result.pop("numbering")
    result = {name: values.reshape(lead) for name, values in result.items()}
    result["numbering"] = numbering
    return result


def classify(coords, ring):
    """The conformation the ring type's rules give each ring.

    coords: array of shape (..., N, 3), the ring atoms in ring order, with
    N = 6 for ring "cyclohexane" or "benzene" and N = 5 for "cyclopentane".
    Returns a str array of shape (...): "FLAT", "CHAIR", "BOAT",
    "TWISTED BOAT", "HALF CHAIR" (cyclohexane), "FLAT", "ENVELOPE", "TWIST"
    (cyclopentane), "FLAT" (benzene), "UNDEFINIED" when no class fits, and
    "UNANALYSED" for rings with a NaN or infinite coordinate. These are the
    labels of the command line's default method; they depend on where the
    numbering starts only as the rules do.
    """
    if ring not in RING_TYPES:
        raise ValueError(
            f"Unknown ring type {ring!r}: use " + ", ".join(RING_TYPES))
    flat, lead = _ring_array(coords, (RING_TYPES[ring],))
    return _core.classify(flat, ring).reshape(lead)


# Columns of the TSV table and their types; every other column is text.
_INTEGER_COLUMNS = {"seq", "model", "size"}
_FLOAT_COLUMNS = {"Q", "theta", "phi", "max_dev", "P", "tm"}


def _decode(data):
    return data.decode("utf-8", "surrogateescape")


def _no_whitespace(word, what):
    if not isinstance(word, str) or not word or any(c.isspace() for c in word):
        raise ValueError(f"names: {what} must be a word without blanks, got {word!r}")
    return word


def _name_list_text(names, size):
    """The text of a name list given as {ligand: [[atom names], ...]}."""
    lines = []
    for ligand, variants in names.items():
        _no_whitespace(ligand, "a residue name")
        if variants and all(isinstance(v, str) for v in variants):
            variants = [variants]  # one variant given without its list
        for variant in variants:
            atoms = [_no_whitespace(a, f"an atom name of {ligand}") for a in variant]
            allowed = (size,) if size else (5, 6)
            if len(atoms) not in allowed:
                raise ValueError(
                    f"names: {ligand} {' '.join(atoms)}: a ring of {len(atoms)} atoms; "
                    f"the ring type needs {' or '.join(map(str, allowed))}")
            lines.append(" ".join([ligand] + atoms))
    return "".join(line + "\n" for line in lines)


class _TextFile:
    """A readable path holding the text, for the lists the program reads:
    an anonymous in-memory file where the system has them, else a
    temporary file; gone on exit."""

    def __init__(self, text):
        self.text = text.encode("utf-8", "surrogateescape")

    def __enter__(self):
        if hasattr(os, "memfd_create") and os.path.isdir("/proc/self/fd"):
            self.fd = os.memfd_create("ringconf-list")
            os.write(self.fd, self.text)
            self.temporary = None
            return f"/proc/self/fd/{self.fd}"
        import tempfile
        handle, self.temporary = tempfile.mkstemp(prefix="ringconf-", suffix=".txt")
        os.write(handle, self.text)
        os.close(handle)
        self.fd = None
        return self.temporary

    def __exit__(self, *exc):
        if self.fd is not None:
            os.close(self.fd)
        if self.temporary is not None:
            os.unlink(self.temporary)


def _paths(inputs):
    if isinstance(inputs, (str, bytes, os.PathLike)):
        inputs = [inputs]
    paths = [os.fsdecode(p) for p in inputs]
    for path in paths:
        if "\n" in path or path == "":
            raise ValueError(f"inputs: not a path: {path!r}")
    return paths


def _data_frame(columns):
    """The table's columns as a DataFrame with fixed column types."""
    import pandas as pd

    data = {}
    for name, kind, values, extra in columns:
        if kind == "text":
            data[name] = np.array(values, dtype=object)[extra]
        elif kind == "integer":
            data[name] = pd.arrays.IntegerArray(values, extra.astype(bool))
        else:
            data[name] = values
    return pd.DataFrame(data, copy=False)


def analyse(inputs, ring=None, names=None, every_residue=False, detect=False,
            method="rules", order="auto", jobs=None):
    """The ringconf analysis of structure files, as a pandas DataFrame.

    The same analysis as the command line ``ringconf --RING [-n NAMES] [-e]
    [-d] --format=tsv FILE|FOLDER ...``: one row per row of its TSV table
    (one per analysed ring, one per file that gave none, with its status),
    the same columns in the same order. Columns seq, model and size are
    Int64, Q, theta, phi and max_dev (P, tm) float64 with NaN where the
    table is empty, every other column str with "" for empty.

    inputs: a path or a list of paths of structure files (PDB or mmCIF,
        plain or gzip) and folders (each stands for the structure files
        below it, in path order); relative paths are taken from the current
        folder.
    ring: "cyclohexane", "cyclopentane" or "benzene"; with detect it may be
        None: every five- and six-membered ring.
    names: the name list: a path, or a mapping {"PRO": [["N", "CA", "CB",
        "CG", "CD"]], ...} (residue name: naming variants of its ring atoms
        in ring order); optional with detect.
    every_residue: every listed residue of each file (-e).
    detect: find the rings from the atoms (-d, implies every_residue).
    method: "rules" or "cremer-pople" (-m).
    order: "auto" (carbohydrate and nucleotide rings numbered as their
        fields do, from the atom names) or "positional" (--order).
    jobs: files analysed at a time (-j); None: one per processor.

    A file that cannot be read is a row with its status, never an
    exception. A bad argument (ring type, method, jobs, an unreadable name
    list) raises ValueError with the command line's message. The messages the
    program writes to standard error (about files, residues, folders and
    name-list lines) are issued as RingconfWarning warnings, in order;
    nothing is written to the process's own output. The run holds no Python
    lock; an interrupt (Ctrl-C) takes effect when it ends.
    """
    if ring is not None and ring not in RING_TYPES:
        raise ValueError(f"Unknown ring type {ring!r}: use " + ", ".join(RING_TYPES))
    paths = _paths(inputs)
    arguments = ["--format=tsv", f"--method={method}", f"--order={order}"]
    if ring is not None:
        arguments.append(f"--{ring}")
    if every_residue:
        arguments.append("--every-residue")
    if detect:
        arguments.append("--detect")
    if jobs is not None:
        arguments.append(f"--jobs={jobs}")

    name_text = None
    if isinstance(names, Mapping):
        name_text = _name_list_text(names, RING_TYPES.get(ring))
    elif names is not None:
        arguments.append("--name_list=" + os.fsdecode(names))

    # The files and folders are the command line's words (after "--", so
    # that no path is taken for an option); no input at all is an empty
    # input list, which gives the columns and no row.
    with contextlib.ExitStack() as files:
        if name_text is not None:
            arguments.append("--name_list=" + files.enter_context(_TextFile(name_text)))
        if paths:
            arguments += ["--", *paths]
        else:
            arguments.append("--input_list=" + files.enter_context(_TextFile("")))
        run = _core.run_table(arguments, _INTEGER_COLUMNS, _FLOAT_COLUMNS)

    status, out, err, columns, problem = run
    out = _decode(out)
    messages = [line for line in _decode(err).split("\n") if line]
    if status != 0:
        # A command-line error is its message and the usage text on
        # standard output; a list that cannot be opened, a message on
        # standard error.
        first = out.split("\n", 1)[0] if out else ""
        raise ValueError(first or "; ".join(messages) or f"ringconf ended with status {status}")
    if problem:
        raise RuntimeError(f"ringconf wrote a table that cannot be read: {problem}")
    for message in messages:
        warnings.warn(message, RingconfWarning, stacklevel=2)
    return _data_frame(columns)
