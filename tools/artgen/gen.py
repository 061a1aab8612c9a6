#!/usr/bin/env python3
"""Writes the level-element SVGs of assets_game_1/2/3."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from blocks import block, svg, tri_size  # noqa: E402
import pieces  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "assets", "art"))

# Every block class of the family grammar: LevelElement + family + WxH + shape word.
FAMILIES = ["Stone", "Steel", "Ice", "Green", "Fragile", "Tree"]
RECTS = [(w, h) for w in (64, 96, 128, 160, 192) for h in range(32, w + 1, 32)]
SQUARES = (64, 96, 128, 160, 192)


def grammar():
    out = []
    for fam in FAMILIES:
        if fam != "Steel":
            out += [(f"{fam}{w}x{h}", fam, "rect", w, h) for w, h in RECTS]
        sizes = (64, 96, 128, 160) if fam == "Stone" else (192,) if fam == "Steel" else SQUARES
        tri = "Trangle" if fam == "Tree" else "Triangle"
        out += [(f"{fam}{s}x{s}Circle", fam, "circle", s, s) for s in sizes]
        out += [(f"{fam}{s}x{s}{tri}", fam, "tri", s, s) for s in sizes]
    # the names without a size (their sizes are ours)
    out += [("IceTriangle", "Ice", "tri", 96, 96), ("IceBigTriangle", "Ice", "tri", 160, 160),
            ("IceRect", "Ice", "rect", 128, 64), ("IceCube", "Ice", "rect", 96, 96),
            ("IceSmallCube", "Ice", "rect", 64, 64), ("GreenRect", "Green", "rect", 128, 64),
            ("GreenBrick", "Green", "rect", 128, 64), ("GreenBox", "Green", "rect", 96, 96),
            ("GreenCircle", "Green", "circle", 96, 96), ("FragileBox", "Fragile", "rect", 96, 96),
            ("FragileSmallRect", "Fragile", "rect", 96, 32), ("FragileCircle", "Fragile", "circle", 96, 96)]
    return out


BLOCKS = grammar()
NAMES = {c for c, *_ in BLOCKS}
# A square whose name starts its circle's or triangle's cannot share their page: squares go to page 1.
PAGE3 = {c for c, fam, shape, w, h in BLOCKS
         if shape == "rect" and any(c + s in NAMES for s in ("Circle", "Triangle", "Trangle"))}


def size_of(shape, w, h, cls):
    if shape == "tri":
        if cls == "Green64x64Triangle":
            return 98, 50  # the size the triangle barrow's template gives it
        return tri_size(w)
    return w, h


def write(page, name, text, sub=None):
    d = os.path.join(ROOT, page, sub) if sub else os.path.join(ROOT, page)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name + ".svg"), "w") as f:
        f.write(text)


def main():
    listing = []
    for cls, fam, shape, w, h in BLOCKS:
        W, H = size_of(shape, w, h, cls)
        sh = "triangle" if shape == "tri" else shape
        name = "AssetLevelElement" + cls
        page = "assets_game_1" if cls in PAGE3 else "assets_game_2"
        famword = "wood" if fam == "Tree" else fam.lower()
        text = svg(W, H, block(fam, sh, W, H, name),
                   comment=f"{famword} {sh}, {W} x {H}: the body fills the frame")
        write(page, name, text, "blocks")
        listing.append((name, page, 1, W, H))
    for page, name, text, sub in pieces.all_pieces():
        write(page, name, text, sub)
    for row in listing:
        print(*row)


if __name__ == "__main__":
    main()
