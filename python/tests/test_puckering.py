"""ringconf.puckering and ringconf.classify against the program (the same
rings written as a PDB file and analysed by it) and against the numpy
version of the same formulas."""

import sys

import numpy as np
import pytest

import ringconf
from conftest import SOURCE, write_list

sys.path.insert(0, str(SOURCE / "bench"))
import numpy_puckering  # noqa: E402

RNG = np.random.default_rng(20261225)


def random_rings(count, size, spread=0.6):
    """Rings of radius about 1.4 with random out-of-plane and in-plane noise."""
    angle = 2 * np.pi * np.arange(size) / size
    base = np.stack([1.4 * np.cos(angle), 1.4 * np.sin(angle), np.zeros(size)], axis=-1)
    return base + RNG.normal(scale=spread, size=(count, size, 3)) * [0.3, 0.3, 1.0]


def canonical_rings(size):
    """Rings at the centres of the code table: every six-ring code and pole
    (theta 0, 45, 90, 135, 180; phi every 30 degrees) or every five-ring code
    (phi every 18 degrees), and a flat ring, built from the inverse of the
    Cremer-Pople formulas."""
    j = np.arange(size)
    points = []
    if size == 6:
        angles = [(0.0, 0.0), (180.0, 0.0)] + [(t, p) for t in (45.0, 90.0, 135.0)
                                               for p in range(0, 360, 30)]
    else:
        angles = [(None, p) for p in range(0, 360, 18)]
    for theta, phi in angles + [("flat", 0.0)]:
        Q = 0.0 if theta == "flat" else 0.55
        if size == 6 and theta != "flat":
            q2, q3 = Q * np.sin(np.radians(theta)), Q * np.cos(np.radians(theta))
            z = (np.sqrt(1 / 3) * q2 * np.cos(np.radians(phi) + 4 * np.pi * j / 6)
                 + np.sqrt(1 / 6) * q3 * (-1.0) ** j)
        else:
            z = np.sqrt(2 / size) * Q * np.cos(np.radians(phi) + 4 * np.pi * j / size)
        angle = 2 * np.pi * j / size
        points.append(np.stack([1.45 * np.cos(angle), 1.45 * np.sin(angle), z], axis=-1))
    return np.array(points)


def pdb_of_rings(path, rings, names):
    """One residue RNG per ring, its atoms named `names` in ring order."""
    lines = []
    serial = 1
    for k, ring in enumerate(rings):
        for j, (x, y, z) in enumerate(ring):
            name = names[j]
            lines.append(f"HETATM{serial:5d} {name:<4} RNG A{k + 1:4d}    "
                         f"{x:8.3f}{y:8.3f}{z:8.3f}  1.00  0.00           C")
            serial += 1
    path.write_text("\n".join(lines) + "\nEND\n")
    return path


# Ring atom names: of no field (positional numbering), or the field's own,
# listed carbon first as a name list gives them.
NAMES = {
    (5, "positional"): ["A1", "A2", "A3", "A4", "A5"],
    (6, "positional"): ["A1", "A2", "A3", "A4", "A5", "A6"],
    (5, "field"): ["C1'", "C2'", "C3'", "C4'", "O4'"],
    (6, "field"): ["C1", "C2", "C3", "C4", "C5", "O5"],
}


@pytest.mark.parametrize("size", [5, 6])
@pytest.mark.parametrize("kind", ["random", "canonical"])
@pytest.mark.parametrize("naming", ["positional", "field"])
def test_puckering_and_classify_equal_the_program(cli, tmp_path, size, kind, naming):
    rings = random_rings(300, size) if kind == "random" else canonical_rings(size)
    # The program reads three decimals: both get the same coordinates.
    rings = np.round(rings, 3)
    names = NAMES[size, naming]
    ring_type = "cyclopentane" if size == 5 else "cyclohexane"
    rows, _ = cli.tsv([f"--{ring_type}", "-e",
                       "-n", write_list(tmp_path / "names.txt", ["RNG " + " ".join(names)]),
                       pdb_of_rings(tmp_path / "r.pdb", rings, names)])
    header, body = rows[0], rows[1:]
    column = {name: [row[header.index(name)] for row in body] for name in header}
    assert column["seq"] == [str(k + 1) for k in range(len(rings))]

    result = ringconf.puckering(rings, order=names if naming == "field" else None)
    formats = {"Q": "{:.3f}", "theta": "{:.2f}", "phi": "{:.2f}", "max_dev": "{:.3f}"}
    if size == 5:
        formats.update(P="{:.2f}", tm="{:.2f}")
    for name, form in formats.items():
        texts = ["" if np.isnan(v) else form.format(v) for v in result[name]]
        assert texts == column[name], name
    for name in ("descriptor", "class", "pucker"):
        assert list(result[name]) == column[name], name
    assert set(column["numbering"]) == {result["numbering"]}
    assert list(ringconf.classify(rings, ring_type)) == column["conformation"]
    if kind == "canonical":
        assert "planar" in column["descriptor"] and len(set(column["descriptor"])) == len(rings)
    if naming == "field":
        assert set(column["numbering"]) == {"nucleotide" if size == 5 else "carbohydrate"}


def test_order_names_the_field_numbering():
    canonical = canonical_rings(6)
    chair = canonical[ringconf.puckering(canonical)["theta"].argmax()]  # listed C1 first: 4C1
    positional = ringconf.puckering(chair)
    pyranose = ringconf.puckering(chair, order=NAMES[6, "field"])
    assert positional["theta"] > 170 and positional["descriptor"] == "4C1"
    assert pyranose["theta"] < 10 and pyranose["descriptor"] == "4C1"
    assert pyranose["numbering"] == "carbohydrate" and positional["numbering"] == "positional"
    for bad in (["C1", "C2"], "C1 C2 C3 C4 C5 O5", ["C1", "C2", "C3", "C4", "C5", 5]):
        with pytest.raises(ValueError, match="order must be the 6 ring atom names"):
            ringconf.puckering(chair, order=bad)


@pytest.mark.parametrize("size", [5, 6])
def test_puckering_equals_the_numpy_formulas(size):
    # Enough rings to be cut into parts on threads of their own.
    rings = random_rings(40000, size)
    ours = ringconf.puckering(rings)
    theirs = numpy_puckering.cremer_pople(rings)
    for name in ("Q", "theta", "phi", "max_dev"):
        np.testing.assert_allclose(ours[name], theirs[name], rtol=0, atol=1e-9, err_msg=name)
    assert (ours["descriptor"] == theirs["descriptor"]).all()
    assert (ours["class"] == theirs["class"]).all()
    assert ours["descriptor"].dtype.kind == "U" and ours["class"].dtype.kind == "U"


def test_leading_shape_is_kept_and_the_layout_does_not_matter():
    rings = random_rings(2 * 3 * 4, 6).reshape(2, 3, 4, 6, 3)
    flat = ringconf.puckering(rings.reshape(-1, 6, 3))
    shaped = ringconf.puckering(rings)
    assert shaped.pop("numbering") == flat.pop("numbering") == "positional"
    for name, values in shaped.items():
        assert values.shape == (2, 3, 4), name
        np.testing.assert_array_equal(values.ravel(), flat[name], err_msg=name)
    # One ring: arrays of shape (); no ring: shape (0,).
    one = ringconf.puckering(rings[1, 2, 3])
    assert one["Q"].shape == () and one["Q"] == shaped["Q"][1, 2, 3]
    assert one["descriptor"][()] == shaped["descriptor"][1, 2, 3]
    assert ringconf.puckering(np.empty((0, 5, 3)))["Q"].shape == (0,)
    assert ringconf.classify(np.empty((2, 0, 6, 3)), "benzene").shape == (2, 0)
    # Other dtypes and layouts: converted once, same results.
    fortran = np.asfortranarray(rings)
    wide = np.zeros(rings.shape[:-1] + (6,))
    wide[..., ::2] = rings
    strided = wide[..., ::2]
    assert not strided.flags.c_contiguous
    for variant in (fortran, strided, rings.tolist()):
        np.testing.assert_array_equal(ringconf.puckering(variant)["phi"], shaped["phi"])
    as_float32 = rings.astype(np.float32)
    np.testing.assert_array_equal(ringconf.puckering(as_float32)["Q"],
                                  ringconf.puckering(as_float32.astype(np.float64))["Q"])
    integers = np.round(rings * 1000).astype(np.int32)
    np.testing.assert_array_equal(ringconf.classify(integers, "cyclohexane"),
                                  ringconf.classify(integers.astype(float), "cyclohexane"))


def test_rings_with_missing_coordinates_give_nan_and_the_rest_is_untouched():
    rings = random_rings(4, 5)
    rings[1, 2, 0] = np.nan
    rings[3, 4, 2] = np.inf
    result = ringconf.puckering(rings)
    alone = ringconf.puckering(rings[[0, 2]])
    for name in ("Q", "phi", "max_dev", "theta"):
        assert np.isnan(result[name][[1, 3]]).all(), name
    np.testing.assert_array_equal(result["Q"][[0, 2]], alone["Q"])
    assert list(result["descriptor"][[1, 3]]) == ["", ""]
    assert list(result["class"][[1, 3]]) == ["UNANALYSED"] * 2
    assert np.isnan(result["theta"]).all()  # five-rings have no theta
    labels = ringconf.classify(rings, "cyclopentane")
    assert list(labels[[1, 3]]) == ["UNANALYSED"] * 2 and "UNANALYSED" not in labels[[0, 2]]


def test_degenerate_rings_are_undefined_not_errors():
    collinear = np.zeros((6, 3))
    collinear[:, 0] = np.arange(6)
    result = ringconf.puckering(np.stack([collinear, np.zeros((6, 3))]))
    assert np.isnan(result["Q"]).all()
    assert list(result["descriptor"]) == ["", ""]
    assert list(result["class"]) == ["UNDEFINIED"] * 2


@pytest.mark.parametrize("shape", [(6,), (4, 3), (7, 3), (6, 2), (2, 6, 4), ()])
def test_wrong_shapes_raise_valueerror_naming_the_shape(shape):
    with pytest.raises(ValueError, match=r"\(\.\.\., N, 3\).*" + repr(shape).replace("(", r"\(")
                       .replace(")", r"\)")):
        ringconf.puckering(np.zeros(shape))


def test_bad_arguments_raise():
    with pytest.raises(ValueError, match=r"N = 5.*got shape \(3, 6, 3\)"):
        ringconf.classify(np.zeros((3, 6, 3)), "cyclopentane")
    with pytest.raises(ValueError, match="Unknown ring type 'pyranose'"):
        ringconf.classify(np.zeros((6, 3)), "pyranose")
    with pytest.raises(TypeError, match="real numbers"):
        ringconf.puckering(np.zeros((6, 3), dtype=complex))
    with pytest.raises(TypeError, match="real numbers"):
        ringconf.puckering([["a", "b", "c"]] * 6)


def test_docstrings_explain_the_conventions():
    text = ringconf.puckering.__doc__
    for word in ("theta", "phi", "positional", "4C1", "NaN", "order"):
        assert word in text, word
