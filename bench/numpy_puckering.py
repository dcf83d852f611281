"""The straightforward vectorised numpy version of the Cremer-Pople
puckering that ringconf.puckering computes in C++: the same formulas
(src/analysers/puckering.h) and the same code table, over arrays of shape
(..., N, 3). The benchmark row of the Python package times it against the
package; the package's tests compare the two."""

import numpy as np

SIX_RING_BANDS = [
    ["1E", "1H2", "E2", "3H2", "3E", "3H4", "E4", "5H4", "5E", "5H6", "E6", "1H6"],
    ["1,4B", "1S5", "B2,5", "6S2", "3,6B", "3S1", "B1,4", "5S1", "2,5B", "2S6", "B3,6", "1S3"],
    ["4E", "4H5", "E5", "6H5", "6E", "6H1", "E1", "2H1", "2E", "2H3", "E3", "4H3"],
]
FIVE_RING_CODES = ["1E", "1T2", "E2", "3T2", "3E", "3T4", "E4", "5T4", "5E", "5T1", "E1", "2T1",
                   "2E", "2T3", "E3", "4T3", "4E", "4T5", "E5", "1T5"]
CLASSES = {"C": "CHAIR", "B": "BOAT", "S": "TWISTED BOAT", "H": "HALF CHAIR", "E": "ENVELOPE",
           "T": "TWIST"}


def code_class(code):
    if code == "planar":
        return "FLAT"
    letters = [c for c in code if not (c.isdigit() or c == ",")]
    return CLASSES.get(letters[0], "UNDEFINIED") if len(letters) == 1 else "UNDEFINIED"


def cremer_pople(coords):
    """Q, theta, phi, max_dev, descriptor and class of rings (..., N, 3)."""
    coords = np.asarray(coords, dtype=np.float64)
    n = coords.shape[-2]
    j = np.arange(n)
    centred = coords - coords.mean(axis=-2, keepdims=True)
    r1 = np.einsum("...jk,j->...k", centred, np.sin(2 * np.pi * j / n))
    r2 = np.einsum("...jk,j->...k", centred, np.cos(2 * np.pi * j / n))
    normal = np.cross(r1, r2)
    normal /= np.linalg.norm(normal, axis=-1, keepdims=True)
    z = np.einsum("...jk,...k->...j", centred, normal)
    q2_cos = np.sqrt(2 / n) * (z * np.cos(4 * np.pi * j / n)).sum(axis=-1)
    q2_sin = -np.sqrt(2 / n) * (z * np.sin(4 * np.pi * j / n)).sum(axis=-1)
    q2 = np.hypot(q2_cos, q2_sin)
    phi = np.degrees(np.arctan2(q2_sin, q2_cos)) % 360.0
    if n == 6:
        q3 = np.sqrt(1 / 6) * (z * (-1.0) ** j).sum(axis=-1)
        Q = np.hypot(q2, q3)
        theta = np.degrees(np.arctan2(q2, q3))
    else:
        Q = q2
        theta = np.full(Q.shape, np.nan)
    max_dev = np.abs(z).max(axis=-1)

    if n == 6:
        codes = np.array(sum(SIX_RING_BANDS, []) + ["1C4", "4C1", "planar", ""])
        bins = np.floor((np.nan_to_num(phi) + 15.0) / 30.0).astype(np.int64) % 12
        band = np.digitize(np.nan_to_num(theta), [67.5, 112.5])
        index = np.where(theta < 22.5, 36, np.where(theta >= 157.5, 37, 12 * band + bins))
        planar, undefined = 38, 39
    else:
        codes = np.array(FIVE_RING_CODES + ["planar", ""])
        index = np.floor((np.nan_to_num(phi) + 9.0) / 18.0).astype(np.int64) % 20
        planar, undefined = 20, 21
    index = np.where(Q < 0.1, planar, index)
    index = np.where(np.isfinite(Q) & np.isfinite(phi), index, undefined)
    classes = np.array([code_class(c) for c in codes])
    return {"Q": Q, "theta": theta, "phi": phi, "max_dev": max_dev,
            "descriptor": codes[index], "class": classes[index]}
