#!/usr/bin/env python3
"""Developer preview of the game's screens.

Composes a screen from its forms XML entry, its template record in the form layout table and the atlas
pages of a package folder into one PNG, placing every item the way the screens do: a picture or a clip at
the record's dxX/dyY (x/y when absent), scaled by sx/sy, anchored by the item's top/bottom/left/right to
the visible edges, on the lower layer when the item says `below`; text fields in their w x h box, centred
vertically, in the item's or the record's font. Texts that the screens' code fills at run time get sample
values (see SAMPLE_TEXT, or --text name=value); word ids are shown in English.

Screens whose code adds pictures of its own get them too, so the preview shows the finished screen: the
level grid draws its 25 items at the markers, the settings draw the two switches at m1/m2, the level
screen draws the pack background under its items.

The SVG is rasterised by the atlas packer (tools/atlaspacker) of a build folder.

    tools/preview/render_form.py --build build/dev --out /tmp/preview            # every screen
    tools/preview/render_form.py --build build/dev --out /tmp/preview complete lost
    tools/preview/render_form.py --build build/dev --out /tmp/p --edges 170,1194 main_menu  # a 4:3 tablet

Python 3 standard library only.
"""
import argparse
import base64
import html
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

DESIGN_W, DESIGN_H = 768, 1364
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# English texts of the word ids the layouts use (the localisation holds the others).
WORDS = {
    "Credits": "Credits",
    "Rate Game": "Rate this game",
    "Settings": "Settings",
    "new-game-title": "New Games",
}

# Sample values for the texts the screens' code writes.
SAMPLE_TEXT = {
    "select_type": {"stars_txt": "37/225"},
    "select_level_1": {"stars_txt": "12/75"},
    "level": {"amount_txt": "2", "free_txt": "1-7"},
    "settings": {"ver": "ver:1.0.0", "language_btn": "English"},
    "help": {"txt": "1/15"},
}

# Frames shown for clips in the preview (0-based), by screen and item.
SAMPLE_FRAME = {
    "complete": {"star1": -1, "star2": -1, "star3": 0},
    "settings": {"star1": 1, "star2": 1, "star3": 1, "star4": 0, "star5": 0},
}


class Region:
    def __init__(self, page, el):
        self.page = page
        self.name = el.get("name")
        self.x, self.y = float(el.get("x")), float(el.get("y"))
        self.w, self.h = float(el.get("width")), float(el.get("height"))
        self.fx = float(el.get("frameX", 0))
        self.fy = float(el.get("frameY", 0))
        self.fw = float(el.get("frameWidth", self.w))
        self.fh = float(el.get("frameHeight", self.h))


class Atlas:
    """Every atlas page of the package, looked up by class name the way the depositaries do: the name
    itself or the name followed by digits only (frame numbers), in name order, form pages first."""

    def __init__(self, package):
        xml_dir = os.path.join(package, "dep", "xml")
        png_dir = os.path.join(package, "dep", "png", "x2")
        self.pages = {}
        self.regions = []
        names = sorted(os.listdir(xml_dir), key=lambda n: (not n.startswith("assets_form"), n))
        for fname in names:
            if not fname.endswith(".xml"):
                continue
            root = ET.parse(os.path.join(xml_dir, fname)).getroot()
            page = fname[:-4]
            png = os.path.join(png_dir, root.get("imagePath"))
            with open(png, "rb") as f:
                data = f.read()
            w, h = int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")
            self.pages[page] = (base64.b64encode(data).decode("ascii"), w, h)
            for el in root.iter("SubTexture"):
                self.regions.append(Region(page, el))

    def lookup(self, cls):
        pat = re.compile(re.escape(cls) + r"\d*$")
        found = [r for r in self.regions if pat.match(r.name)]
        by_page = {}
        for r in found:
            by_page.setdefault(r.page, []).append(r)
        for page in self.pages:  # first page (in load order) that holds any
            if page in by_page:
                return sorted(by_page[page], key=lambda r: r.name)
        return []


def num(rec, key):
    v = rec.get(key)
    return float(v) if isinstance(v, (int, float)) else float("nan")


def round_half_up(v):
    return math.floor(v + 0.5)


class Composer:
    def __init__(self, atlas, edges):
        self.atlas = atlas
        self.top, self.bottom = edges
        self.left, self.right = 0, DESIGN_W
        self.used_pages = set()
        self.below = []
        self.game = []
        self.above = []

    def picture(self, region, x, y, sx=1.0, sy=1.0, rotation=0.0, alpha=1.0):
        self.used_pages.add(region.page)
        ox, oy = -region.fx, -region.fy  # trimmed part inside the frame
        tr = f"translate({x:.2f} {y:.2f})"
        if rotation:
            tr += f" rotate({rotation:.3f})"
        if sx != 1 or sy != 1:
            tr += f" scale({sx} {sy})"
        return (f'<g transform="{tr}" opacity="{alpha}"><svg x="{ox}" y="{oy}" width="{region.w}" '
                f'height="{region.h}" viewBox="{region.x} {region.y} {region.w} {region.h}" overflow="hidden">'
                f'<use xlink:href="#page_{region.page}"/></svg></g>')

    @staticmethod
    def text(x, y, w, h, s, font_size, color, align, alpha=1.0, auto_scale=True):
        lines = []
        for para in re.split(r"\r\n|\r|\n", s):
            words, cur = para.split(" "), ""
            for wd in words:
                trial = (cur + " " + wd).strip()
                if cur and len(trial) * font_size * 0.62 > w:
                    lines.append(cur)
                    cur = wd
                else:
                    cur = trial
            lines.append(cur)
        size = font_size
        if auto_scale:
            longest = max((len(l) for l in lines), default=1) or 1
            while size > 6 and (longest * size * 0.62 > w or len(lines) * size * 1.2 > h):
                size -= 1
        anchor = {"left": "start", "right": "end"}.get(align, "middle")
        tx = {"start": x + 2, "end": x + w - 2}.get(anchor, x + w / 2)
        total = len(lines) * size * 1.17
        first = y + (h - total) / 2 + size * 0.93
        spans = "".join(
            f'<tspan x="{tx:.1f}" y="{first + i * size * 1.17:.1f}">{html.escape(l)}</tspan>'
            for i, l in enumerate(lines))
        return (f'<text font-family="DejaVu Sans" font-weight="bold" font-size="{size}" fill="#{color:06x}" '
                f'text-anchor="{anchor}" opacity="{alpha}">{spans}</text>')

    def anchor(self, item, x, y, w, h):
        def opt(name):
            el = item.find(name)
            return float(el.text) if el is not None and el.text and el.text.strip() else None
        t, b, l, r = opt("top"), opt("bottom"), opt("left"), opt("right")
        if t is not None:
            y = round_half_up(self.top + t)
        if b is not None:
            y = round_half_up(self.bottom - b - h)
        if l is not None:
            x = round_half_up(self.left + l)
        if r is not None:
            x = round_half_up(self.right - r - w)
        return x, y


def font_of(item):
    f = item.find("font") if item is not None else None
    get = (lambda k: (f.findtext(k) or "").strip()) if f is not None else (lambda k: "")
    return get("name"), get("size"), get("color"), get("align")


def compose(form, table, atlas, edges, texts, frames, extras=True):
    name = form.findtext("name")
    asset = form.findtext("asset").split(".")[-1]
    record = table.get(asset)
    if record is None:
        raise SystemExit(f"{name}: no layout record '{asset}'")
    tmpl = next((c for c in record.get("ch", []) if c.get("n") == "form"), record)
    children = {}
    for c in tmpl.get("ch", []):
        children[c.get("n")] = c
    comp = Composer(atlas, edges)
    built = {}
    for item in form.find("structure").findall("item"):
        iname = item.findtext("name")
        rec = children.get(iname)
        if rec is None:
            print(f"warning: {name}: template has no '{iname}'", file=sys.stderr)
            continue
        kind = rec.get("t", 0)
        x = num(rec, "dxX")
        x = round_half_up(x if not math.isnan(x) else num(rec, "x"))
        y = num(rec, "dyY")
        y = round_half_up(y if not math.isnan(y) else num(rec, "y"))
        sx, sy = rec.get("sx", 1), rec.get("sy", 1)
        layer = comp.below if (item.findtext("below") or "").strip() == "1" else comp.above
        caption = (item.findtext("caption") or "").strip()
        fname, fsize, fcolor, falign = font_of(item)
        if kind == 2:
            w, h = rec["w"], rec["h"]
            x, y = comp.anchor(item, x, y, w, h)
            s = texts.get(iname, caption or rec.get("txt", ""))
            s = WORDS.get(s.rstrip("\r"), s)
            size = float(fsize) if fsize else rec.get("fs", 12)
            color = int(fcolor, 16) if fcolor else rec.get("fc", 0)
            align = falign or rec.get("fa", "") or "center"
            layer.append(comp.text(x, y, w, h, s, size, color, align))
            built[iname] = (x, y, w, h)
            continue
        regions = atlas.lookup(rec["cl"])
        if not regions:
            print(f"warning: {name}: '{iname}': no picture '{rec['cl']}'", file=sys.stderr)
            continue
        frame = frames.get(iname, 0)
        region = regions[frame if frame >= 0 else len(regions) + frame]
        w, h = region.fw * sx, region.fh * sy
        x, y = comp.anchor(item, x, y, w, h)
        layer.append(comp.picture(region, x, y, sx, sy))
        built[iname] = (x, y, w, h)
        if kind == 1 and (caption or iname in texts):
            s = texts.get(iname, WORDS.get(caption, caption))
            size = float(fsize) if fsize else 12
            color = int(fcolor, 16) if fcolor else 0
            layer.append(comp.text(x, y, region.fw, region.fh, s, size, color, falign or "center"))

    if extras:
        add_code_pictures(name, form, tmpl, comp, atlas)
    return comp


def add_code_pictures(name, form, tmpl, comp, atlas):
    """What the screens' code adds to their game layer and lower layer."""
    cls = form.findtext("class").split(".")[-1]
    children = {c.get("n"): c for c in tmpl.get("ch", [])}
    if cls == "GameSelectLevelForm":
        regions = atlas.lookup("AssetFormSelectLevelItemInfoPack")
        states = [5, 5, 4, 5, 3, 2, 4, 1, 1, 1]
        for i in range(25):
            m = children.get(f"marker{i}")
            if m is None or not regions:
                print(f"warning: {name}: no marker{i}", file=sys.stderr)
                continue
            frame = states[i] if i < len(states) else 1
            comp.game.append(f'<g transform="translate({m["x"]} {m["y"]}) rotate({m.get("r", 0)})">')
            comp.game.append(comp.picture(regions[frame], 0, 0))
            comp.game.append(comp.text(39, -3, 45, 45, f"{i + 1:02d}", 28, 0xFFFFFF, "center", auto_scale=False))
            comp.game.append("</g>")
    elif cls == "GameSettingsForm":
        regions = atlas.lookup("AssetToggleSwitch")
        for key, frame in (("m1", 0), ("m2", 1)):
            m = children.get(key)
            if m is not None and len(regions) >= 2:
                comp.game.append(comp.picture(regions[frame], m["x"], m["y"]))
    elif cls == "GameLevelForm":
        regions = atlas.lookup("AssetGameBg01")
        if regions:
            comp.below.append(comp.picture(regions[0], 0, 0))


def to_svg(comp, tmpl_x=0, tmpl_y=0, popup_alpha=None):
    defs = "".join(
        f'<image id="page_{p}" width="{w}" height="{h}" xlink:href="data:image/png;base64,{b64}"/>'
        for p, (b64, w, h) in comp.atlas.pages.items() if p in comp.used_pages)
    backdrop = ""
    if popup_alpha is not None:
        backdrop = f'<rect width="{DESIGN_W}" height="{DESIGN_H}" fill="#000000" opacity="{popup_alpha}"/>'
    body = "\n".join(comp.below + comp.game + comp.above)
    edges = ""
    if comp.top > 0 or comp.bottom < DESIGN_H:
        edges = (f'<rect y="0" width="{DESIGN_W}" height="{comp.top}" fill="#000" opacity="0.55"/>'
                 f'<rect y="{comp.bottom}" width="{DESIGN_W}" height="{DESIGN_H - comp.bottom}" fill="#000" '
                 f'opacity="0.55"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{DESIGN_W}" height="{DESIGN_H}" viewBox="0 0 {DESIGN_W} {DESIGN_H}"><defs>{defs}</defs>'
            f'<rect width="{DESIGN_W}" height="{DESIGN_H}" fill="#202020"/>{backdrop}'
            f'<g transform="translate({tmpl_x} {tmpl_y})">{body}</g>{edges}</svg>')


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", required=True, help="a build folder (package folder and atlas packer)")
    ap.add_argument("--out", required=True, help="folder for the PNGs")
    ap.add_argument("--forms", default=os.path.join(ROOT, "assets", "data", "forms.xml"))
    ap.add_argument("--layouts", default=os.path.join(ROOT, "assets", "data", "layouts", "forms.json"))
    ap.add_argument("--edges", default="0,1364", help="visible top,bottom in design units")
    ap.add_argument("--under", help="screen drawn under a pop-up (default: main_menu for settings, level for others)")
    ap.add_argument("--text", action="append", default=[], help="item=text for a text the code writes")
    ap.add_argument("screens", nargs="*", help="screen names (default: all)")
    args = ap.parse_args()

    atlas = Atlas(args.build)
    with open(args.layouts, encoding="utf-8") as f:
        table = json.load(f)
    forms = {f.findtext("name"): f for f in ET.parse(args.forms).getroot().findall("form")}
    edges = tuple(float(v) for v in args.edges.split(","))
    wanted = args.screens or list(forms)
    packer = os.path.join(args.build, "tools", "atlaspacker", "atlaspacker")
    work = tempfile.mkdtemp(prefix="tb_preview_")
    try:
        art = os.path.join(work, "art", "preview")
        os.makedirs(art)
        with open(os.path.join(art, "page.json"), "w") as f:
            json.dump({"kind": "pictures", "dir": "preview"}, f)
        for name in wanted:
            form = forms.get(name)
            if form is None:
                raise SystemExit(f"no screen '{name}' in {args.forms}")
            texts = dict(SAMPLE_TEXT.get(name, {}))
            for t in args.text:
                k, _, v = t.partition("=")
                texts[k] = v
            comp = compose(form, table, atlas, edges, texts, SAMPLE_FRAME.get(name, {}))
            asset = form.findtext("asset").split(".")[-1]
            rec = table[asset]
            tmpl = next((c for c in rec.get("ch", []) if c.get("n") == "form"), rec)
            popup = (form.findtext("popup") or "0").strip() == "1"
            svg = to_svg(comp, tmpl.get("x", 0), tmpl.get("y", 0),
                         float(form.findtext("popup_bg_alpha") or 0.5) if popup else None)
            if popup:
                under_name = args.under or ("main_menu" if name == "settings" else "level")
                under = compose(forms[under_name], table, atlas, edges,
                                dict(SAMPLE_TEXT.get(under_name, {})), SAMPLE_FRAME.get(under_name, {}))
                under_svg = to_svg(under)
                # the pop-up's layers go over the screen under it
                inner = svg[svg.index("<rect width"):svg.rindex("</svg>")].replace(
                    f'<rect width="{DESIGN_W}" height="{DESIGN_H}" fill="#202020"/>', "", 1)
                svg = under_svg[:under_svg.rindex("</svg>")] + inner + "</svg>"
                for p in comp.used_pages - under.used_pages:
                    b64, w, h = atlas.pages[p]
                    svg = svg.replace("<defs>", f'<defs><image id="page_{p}" width="{w}" height="{h}" '
                                      f'xlink:href="data:image/png;base64,{b64}"/>', 1)
            with open(os.path.join(art, f"{name}.svg"), "w", encoding="utf-8") as f:
                f.write(svg)
        out = os.path.join(work, "out")
        subprocess.run([packer, "--art", os.path.join(work, "art"), "--out", out], check=True,
                       stdout=subprocess.DEVNULL)
        os.makedirs(args.out, exist_ok=True)
        for name in wanted:
            shutil.copy(os.path.join(out, "preview", f"{name}.png"), os.path.join(args.out, f"{name}.png"))
            print(os.path.join(args.out, f"{name}.png"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
