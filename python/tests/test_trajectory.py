"""The trajectory example: MDAnalysis frames into ringconf.puckering, and
the same rings of the same multi-model file through the program."""

import os
import subprocess
import sys

import MDAnalysis as mda
import numpy as np
import pytest

import ringconf
from conftest import EXAMPLES, write_list

sys.path.insert(0, str(EXAMPLES))
import trajectory_puckering  # noqa: E402

ENSEMBLE = EXAMPLES / "trajectory" / "1LCD.pdb.gz"


def test_the_example_writes_its_summary_and_figure(tmp_path):
    figure = tmp_path / "pucker.png"
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    done = subprocess.run([sys.executable, "-W", "ignore::DeprecationWarning",
                           str(EXAMPLES / "trajectory_puckering.py"), "--figure", str(figure)],
                          capture_output=True, text=True, env=environment, timeout=300)
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith("24 rings, 3 frames\n")
    assert "A/PRO49" in done.stdout and "C/DT11" in done.stdout
    assert figure.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


@pytest.mark.parametrize("order", ["positional", "auto"])
def test_every_frame_of_every_ring_equals_the_programs_row(cli, tmp_path, order):
    """Positional: puckering without names against --order=positional; auto:
    puckering given each kind's atom names (nucleotide numbering for the
    sugars, the proline pucker) against the program's own conventions."""
    universe = mda.Universe(str(ENSEMBLE))
    indices, labels, kinds = trajectory_puckering.ring_atoms(universe)
    rings = universe.atoms[indices.ravel()]
    coords = np.stack([rings.positions.reshape(-1, 5, 3) for ts in universe.trajectory])
    assert coords.shape == (3, 24, 5, 3)
    kinds = np.array(kinds)
    result = {}
    for kind, names in trajectory_puckering.RINGS.items():
        chosen = kinds == kind
        part = ringconf.puckering(coords[:, chosen], order=names if order == "auto" else None)
        part["numbering"] = np.full(coords[:, chosen].shape[:2], part["numbering"])
        for key, values in part.items():
            result.setdefault(key, np.empty(coords.shape[:2], dtype=values.dtype))
            if result[key].dtype != values.dtype:
                result[key] = result[key].astype(np.result_type(result[key], values))
            result[key][:, chosen] = values

    names = [f"{residue} C1' C2' C3' C4' O4'" for residue in ("DA", "DC", "DG", "DT")]
    rows, _ = cli.tsv(["--cyclopentane", "-e", f"--order={order}",
                       "-n", write_list(tmp_path / "names.txt", names + ["PRO N CA CB CG CD"]),
                       ENSEMBLE])
    header, body = rows[0], rows[1:]
    at = {name: header.index(name) for name in header}
    by_ring = {(int(row[at["model"]]), f"{row[at['chain']]}/{row[at['ligand']]}{row[at['seq']]}"):
               row for row in body}
    assert len(by_ring) == coords.shape[0] * coords.shape[1]
    for frame in range(coords.shape[0]):
        for ring, label in enumerate(labels):
            row = by_ring[(frame + 1, label)]
            # MDAnalysis keeps float32 coordinates: equal to the printed digits.
            for key, tolerance in (("Q", 6e-4), ("P", 0.02), ("tm", 0.02)):
                value, text = result[key][frame, ring], row[at[key]]
                assert (np.isnan(value) and text == "") or abs(value - float(text)) < tolerance
            assert abs((result["phi"][frame, ring] - float(row[at["phi"]]) + 180) % 360 - 180) < 0.02
            # Without names a proline ring is not known as one: no pucker.
            keys = ("descriptor", "class", "numbering") + (("pucker",) if order == "auto" else ())
            for key in keys:
                assert result[key][frame, ring] == row[at[key]], key
    if order == "auto":
        assert set(result["numbering"][:, kinds == "sugar"].ravel()) == {"nucleotide"}
        assert set(result["pucker"][:, kinds == "proline"].ravel()) <= {"C\u03b3-endo",
                                                                         "C\u03b3-exo"}
