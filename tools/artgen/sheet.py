#!/usr/bin/env python3
"""Contact sheets of the game pages: sheet.py PACKAGE OUT.png [--frames CLASS ...] [--scale S] [--cols N]"""
import argparse
import base64
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
PACKER = os.path.join(HERE, "..", "asan", "tools", "atlaspacker", "atlaspacker")


def load(pkg, pages):
    regions = {}
    imgs = {}
    for p in pages:
        x = os.path.join(pkg, "dep", "xml", p + ".xml")
        if not os.path.exists(x):
            continue
        root = ET.parse(x).getroot()
        png = os.path.join(pkg, "dep", "png", "x2", root.get("imagePath"))
        with open(png, "rb") as f:
            data = f.read()
        w = int.from_bytes(data[16:20], "big")
        h = int.from_bytes(data[20:24], "big")
        imgs[p] = (base64.b64encode(data).decode(), w, h)
        for st in root.findall("SubTexture"):
            a = {k: float(v) for k, v in st.attrib.items() if k != "name"}
            a.setdefault("frameX", 0)
            a.setdefault("frameY", 0)
            a.setdefault("frameWidth", a["width"])
            a.setdefault("frameHeight", a["height"])
            regions[st.get("name")] = (p, a)
    return regions, imgs


def classes(regions):
    out = {}
    for n in sorted(regions):
        m = re.match(r"^(.*?)(\d{4})$", n)
        c = m.group(1) if m else n
        out.setdefault(c, []).append(n)
    return out


def picture(regions, name, x, y, s):
    p, a = regions[name]
    fx, fy = -a["frameX"], -a["frameY"]
    return (f'<svg x="{x + fx * s}" y="{y + fy * s}" width="{a["width"] * s}" height="{a["height"] * s}" '
            f'viewBox="{a["x"]} {a["y"]} {a["width"]} {a["height"]}" preserveAspectRatio="none">'
            f'<use xlink:href="#page_{p}"/></svg>')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("pkg")
    ap.add_argument("out")
    ap.add_argument("--pages", default="assets_game_1,assets_game_2,assets_game_3")
    ap.add_argument("--frames", nargs="*", default=None, help="classes whose every frame is shown")
    ap.add_argument("--only", nargs="*", default=None, help="only these classes (first frame)")
    ap.add_argument("--scale", type=float, default=1.0)
    ap.add_argument("--cell", type=float, default=230)
    ap.add_argument("--cols", type=int, default=8)
    ap.add_argument("--bg", default="sky")
    ap.add_argument("--outline", action="store_true", help="draw each picture's frame")
    args = ap.parse_args()
    regions, imgs = load(args.pkg, args.pages.split(","))
    cls = classes(regions)
    items = []
    if args.frames:
        for c in args.frames:
            for n in (cls[c] if c in cls else [c]):
                items.append((n, [n]))
    else:
        for c, names in cls.items():
            if args.only and c not in args.only:
                continue
            items.append((f"{c} ({len(names)})", [names[0]]))
    s = args.scale
    cell = args.cell
    cols = args.cols
    rows = (len(items) + cols - 1) // cols
    W, H = cols * cell, rows * (cell + 18)
    body = []
    for i, (label, names) in enumerate(items):
        cx, cy = (i % cols) * cell, (i // cols) * (cell + 18)
        p, a = regions[names[0]]
        fw, fh = a["frameWidth"] * s, a["frameHeight"] * s
        x, y = cx + (cell - fw) / 2, cy + (cell - fh) / 2
        if args.outline:
            body.append(f'<rect x="{x}" y="{y}" width="{fw}" height="{fh}" fill="none" stroke="#ff00ff" '
                        f'stroke-width="1" opacity="0.6"/>')
        body.append(picture(regions, names[0], x, y, s))
        lab = label.replace("AssetLevelElement", "").replace("Asset", "")
        body.append(f'<text x="{cx + cell / 2}" y="{cy + cell + 13}" font-family="DejaVu Sans" font-size="11" '
                    f'text-anchor="middle" fill="#1a1a1a">{lab}</text>')
    used = {regions[n[0]][0] for _, n in items}
    defs = "".join(f'<image id="page_{p}" width="{w}" height="{h}" xlink:href="data:image/png;base64,{b}"/>'
                   for p, (b, w, h) in imgs.items() if p in used)
    bg = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fd0ee"/>'
          '<stop offset="0.6" stop-color="#cfe9e6"/><stop offset="1" stop-color="#ffe7a8"/></linearGradient>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{W}" '
           f'height="{H}" viewBox="0 0 {W} {H}"><defs>{bg}{defs}</defs>'
           f'<rect width="{W}" height="{H}" fill="{"url(#sky)" if args.bg == "sky" else args.bg}"/>'
           + "".join(body) + "</svg>")
    work = tempfile.mkdtemp(prefix="sheet_")
    art = os.path.join(work, "art", "sheet")
    os.makedirs(art)
    with open(os.path.join(art, "page.json"), "w") as f:
        f.write('{ "kind": "pictures", "dir": "sheet" }')
    with open(os.path.join(art, "sheet.svg"), "w") as f:
        f.write(svg)
    subprocess.run([PACKER, "--art", os.path.join(work, "art"), "--out", os.path.join(work, "out")], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.replace(os.path.join(work, "out", "sheet", "sheet.png"), args.out)
    print(args.out, W, H)


if __name__ == "__main__":
    main()
