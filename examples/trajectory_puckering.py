#!/usr/bin/env python3
"""The sugar and proline puckers of every frame of a trajectory.

Reads a trajectory with MDAnalysis, gathers the five-membered rings of its
nucleotides (C1' C2' C3' C4' O4') and prolines (N CA CB CG CD) in ring order,
computes the Cremer-Pople puckering of every ring in every frame with one
call of ringconf.puckering per kind of ring (given its atom names, so that
the sugars get their pseudorotation and pucker names), prints a pandas
summary per ring and draws the phase angle of each ring over the frames.

Usage: trajectory_puckering.py [TOPOLOGY [TRAJECTORY ...]] [--figure FILE]

Without arguments it reads the NMR ensemble 1LCD shipped beside this script
(trajectory/1LCD.pdb.gz: three models, each a frame) and writes the figure
to trajectory_puckering.png in the current folder. With a topology and
trajectory of a simulation (e.g. a .psf/.gro/.pdb and a .dcd/.xtc), it
does the same for every frame of the simulation.
"""

import argparse
import os
import sys

import matplotlib

matplotlib.use("Agg")  # no display needed: the figure goes to a file

import matplotlib.pyplot as plt  # noqa: E402
import matplotlib.ticker  # noqa: E402
import MDAnalysis as mda  # noqa: E402
import numpy as np  # noqa: E402
import pandas as pd  # noqa: E402

import ringconf  # noqa: E402

# The five-rings looked for, by residue kind, in ring order.
RINGS = {
    "sugar": ["C1'", "C2'", "C3'", "C4'", "O4'"],
    "proline": ["N", "CA", "CB", "CG", "CD"],
}


def ring_atoms(universe):
    """The atom indices of every complete ring, in ring order, and a label
    and kind per ring."""
    indices, labels, kinds = [], [], []
    for residue in universe.residues:
        by_name = {atom.name: atom.index for atom in residue.atoms}
        for kind, names in RINGS.items():
            if kind == "proline" and residue.resname not in ("PRO", "HYP"):
                continue
            if all(name in by_name for name in names):
                indices.append([by_name[name] for name in names])
                labels.append(f"{residue.segid or residue.atoms[0].chainID}/"
                              f"{residue.resname}{residue.resid}")
                kinds.append(kind)
    return np.array(indices, dtype=int).reshape(-1, 5), labels, kinds



def gaps_at_wrap(phases):
    """Frame numbers and phases with a gap where consecutive frames cross
    0/360 degrees, so that no line is drawn across the whole axis."""
    frames = np.arange(len(phases), dtype=float)
    jumps = np.flatnonzero(np.abs(np.diff(phases)) > 180) + 1
    return np.insert(frames, jumps, np.nan), np.insert(phases, jumps, np.nan)


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("files", nargs="*",
                        default=[os.path.join(here, "trajectory", "1LCD.pdb.gz")],
                        help="topology and trajectory files (default: the shipped 1LCD ensemble)")
    parser.add_argument("--figure", default="trajectory_puckering.png",
                        help="where to write the figure (PNG; default: %(default)s)")
    args = parser.parse_args(argv)

    universe = mda.Universe(*args.files)
    indices, labels, kinds = ring_atoms(universe)
    if len(labels) == 0:
        print("no sugar or proline ring found", file=sys.stderr)
        return 1
    rings = universe.atoms[indices.ravel()]  # one atom group, ring after ring

    # (frames, rings, 5, 3): every ring of every frame, in one array.
    coords = np.stack([rings.positions.reshape(-1, 5, 3) for ts in universe.trajectory])
    frames, count = coords.shape[:2]

    # One call per kind of ring, with its atom names: the sugars numbered as
    # nucleotides (phase from O4', pseudorotation P and the sugar pucker),
    # the prolines with their C-gamma pucker.
    columns = ("Q", "phi", "P", "max_dev", "descriptor", "class", "pucker")
    pucker = {key: np.empty((frames, count), dtype=object) for key in columns}
    kinds_array = np.array(kinds)
    for kind, names in RINGS.items():
        chosen = kinds_array == kind
        if chosen.any():
            part = ringconf.puckering(coords[:, chosen], order=names)
            for key in columns:
                pucker[key][:, chosen] = part[key]
    for key in ("Q", "phi", "P", "max_dev"):
        pucker[key] = pucker[key].astype(float)

    table = pd.DataFrame({
        "frame": np.repeat(np.arange(frames), count),
        "ring": np.tile(labels, frames),
        "kind": np.tile(kinds, frames),
        **{key: pucker[key].ravel() for key in columns},
    })

    # Per ring: mean amplitude, circular mean phases (phi; P for sugars),
    # the commonest code and how often it occurs, the commonest pucker.
    def circular_mean(degrees):
        radians = np.radians(degrees)
        return np.degrees(np.arctan2(np.sin(radians).mean(), np.cos(radians).mean())) % 360

    summary = table.groupby(["ring", "kind"], sort=False).agg(
        Q=("Q", "mean"),
        phi=("phi", circular_mean),
        P=("P", circular_mean),
        code=("descriptor", lambda codes: codes.mode().iloc[0]),
        share=("descriptor", lambda codes: (codes == codes.mode().iloc[0]).mean()),
        pucker=("pucker", lambda names: names.mode().iloc[0]),
    )
    pd.set_option("display.width", 120)
    print(f"{count} rings, {frames} frames")
    print(summary.round(3).to_string())
    print()
    print("puckers over all frames:")
    print(table.groupby(["kind", "pucker"]).size().to_string())

    figure, axes = plt.subplots(figsize=(8, 4.5))
    colours = {"sugar": "tab:blue", "proline": "tab:red"}
    for ring in range(count):
        first_of_kind = kinds.index(kinds[ring]) == ring
        axes.plot(*gaps_at_wrap(pucker["phi"][:, ring]), marker="o", linewidth=0.8,
                  alpha=0.7, color=colours[kinds[ring]],
                  label=kinds[ring] if first_of_kind else None)
    axes.set_xlabel("frame")
    axes.set_ylabel("phase angle phi, O4' first for sugars (degrees)")
    axes.set_ylim(0, 360)
    axes.set_yticks(range(0, 361, 72))
    axes.xaxis.set_major_locator(matplotlib.ticker.MaxNLocator(integer=True))
    axes.set_title(f"Ring puckering over {frames} frames ({count} rings)")
    axes.legend(fontsize="small")
    figure.tight_layout()
    figure.savefig(args.figure, dpi=100)
    print(f"\nfigure: {args.figure}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
