#!/usr/bin/env python3
"""A mock level on the house-1 background to judge scale and readability: scene.py PACKAGE OUT.png"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sheet import load, picture, PACKER  # noqa: E402

# (picture, x, y) top-left of the frame in design units
SCENE = [
    ("AssetLevelElementStone192x64", 200.15, 849.85), ("AssetLevelElementStone192x64", 392.15, 849.85),
    ("AssetLevelElementSafeTwo0001", 329.8, 726.6),
    ("AssetLevelElementBonus0001", 364.1, 356.65), ("AssetLevelElementBonus0005", 364.1, 480.9),
    ("AssetLevelElementBonus0009", 364.1, 605.2),
    ("AssetLevelElementRope", 380.35, 80.8), ("AssetLevelElementConnectorChain", 363.75, 61.25),
    ("AssetLevelElementBomb0001", 330.75, 232.7), ("AssetBombFire0003", 330.75 + 65 - 32, 232.7 + 17.5 - 32),
    # a second group: more families at phone scale
    ("AssetLevelElementIce192x64", 20, 1000), ("AssetLevelElementIce96x96", 40, 904),
    ("AssetLevelElementIce96x96Triangle", 150, 931), ("AssetLevelElementFragile96x96Circle", 230, 904),
    ("AssetLevelElementGreen96x96", 560, 904), ("AssetLevelElementTree128x128", 620, 872),
    ("AssetLevelElementStone96x96Triangle", 480, 931), ("AssetLevelElementBarrel0001", 500, 1000),
    ("AssetLevelElementMine0021", 590, 1032), ("AssetLevelElementStone192x64", 470, 1096),
    ("AssetLevelElementStone192x64", 20, 1064), ("AssetLevelElementSafeOne0002", 70, 940 - 120 + 4),
    ("AssetLevelElementFireRocket0001", 40, 640), ("AssetLevelElementTeleport0001", 640, 560),
    ("AssetLevelElementTeleport0009", 60, 420), ("AssetLevelElementBalloon", 620, 300),
    ("AssetLevelElementSpring", 560, 800), ("AssetLevelElementStaticWoodBox", 700, 800),
    ("AssetLevelElementSafeThree0001", 560, 1160), ("AssetLevelElementGreen64x64Circle", 240, 1000),
    ("AssetLevelElementTree64x64Circle", 304, 1000), ("AssetLevelElementFragile128x64", 240, 1064),
    ("AssetLevelElementAirPipe0002", 600, 640), ("AssetBubbles0005", 472, 650),
]


def main():
    pkg, out = sys.argv[1], sys.argv[2]
    regions, imgs = load(pkg, ["assets_game_1", "assets_game_2", "assets_form_2"])
    body = [picture(regions, "AssetGameBg01", 0, 0, 1)] if "AssetGameBg01" in regions else []
    for name, x, y in SCENE:
        body.append(picture(regions, name, x, y, 1))
    used = {regions[n][0] for n, _, _ in SCENE} | ({"assets_form_2"} if body else set())
    defs = "".join(f'<image id="page_{p}" width="{w}" height="{h}" xlink:href="data:image/png;base64,{b}"/>'
                   for p, (b, w, h) in imgs.items() if p in used)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="768" '
           f'height="1364" viewBox="0 0 768 1364"><defs>{defs}</defs><rect width="768" height="1364" fill="#8fd0ee"/>'
           + "".join(body) + "</svg>")
    work = tempfile.mkdtemp(prefix="scene_")
    art = os.path.join(work, "art", "scene")
    os.makedirs(art)
    with open(os.path.join(art, "page.json"), "w") as f:
        f.write('{ "kind": "pictures", "dir": "scene" }')
    with open(os.path.join(art, "scene.svg"), "w") as f:
        f.write(svg)
    subprocess.run([PACKER, "--art", os.path.join(work, "art"), "--out", os.path.join(work, "out")], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.replace(os.path.join(work, "out", "scene", "scene.png"), out)
    print(out)


if __name__ == "__main__":
    main()
