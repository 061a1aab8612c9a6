"""Material blocks: stone, steel, ice, green, fragile, tree (wood); rectangles, circles, triangles."""
import math
import random

O = "#3b2415"


def svg(w, h, body, frames=None, comment=""):
    fr = f' data-frames="{frames}"' if frames else ""
    c = f"  <!-- {comment} -->\n" if comment else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" '
            f'viewBox="0 0 {w:g} {h:g}"{fr}>\n{c}{body}</svg>\n')


def f2(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


FAM = {
    "Stone": dict(top="#b3bbc4", mid="#9aa3ad", bot="#6f7883", mark="#4e555e"),
    "Steel": dict(top="#c3d2de", mid="#a9bccb", bot="#5d7386", mark="#c9d6e0"),
    "Ice": dict(top="#e4f9ff", mid="#bfefff", bot="#8fdcf5", mark="#7fd3f0"),
    "Green": dict(top="#a8ea78", mid="#8fdc5a", bot="#4caf2a", mark="#3d8f22"),
    "Fragile": dict(top="#f2fbff", mid="#d8f3ff", bot="#a9dcf2", mark="#e53935"),
    "Tree": dict(top="#d89a5c", mid="#c98b4f", bot="#a86a30", mark="#8a5428"),
}


def grad(fam, gid, x1="0", y1="0", x2="0.35", y2="1"):
    c = FAM[fam]
    op = ""
    if fam == "Ice":
        op = ' stop-opacity="0.82"'
    if fam == "Fragile":
        op = ' stop-opacity="0.7"'
    return (f'    <linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">\n'
            f'      <stop offset="0" stop-color="{c["top"]}"{op}/>\n'
            f'      <stop offset="0.45" stop-color="{c["mid"]}"{op}/>\n'
            f'      <stop offset="1" stop-color="{c["bot"]}"{op}/>\n'
            f'    </linearGradient>\n')


def shape_path(shape, w, h, inset):
    """Outline path of the body, inset by `inset` (half the stroke)."""
    i = inset
    if shape == "rect":
        r = min(6, w / 4, h / 4)
        return (f'M{f2(i + r)} {f2(i)} H{f2(w - i - r)} Q{f2(w - i)} {f2(i)} {f2(w - i)} {f2(i + r)} '
                f'V{f2(h - i - r)} Q{f2(w - i)} {f2(h - i)} {f2(w - i - r)} {f2(h - i)} '
                f'H{f2(i + r)} Q{f2(i)} {f2(h - i)} {f2(i)} {f2(h - i - r)} V{f2(i + r)} '
                f'Q{f2(i)} {f2(i)} {f2(i + r)} {f2(i)} Z')
    if shape == "circle":
        cx, cy, r = w / 2, h / 2, min(w, h) / 2 - i
        return (f'M{f2(cx - r)} {f2(cy)} A{f2(r)} {f2(r)} 0 1 1 {f2(cx + r)} {f2(cy)} '
                f'A{f2(r)} {f2(r)} 0 1 1 {f2(cx - r)} {f2(cy)} Z')
    # triangle: apex top centre, base along the bottom; slightly rounded corners
    ax, ay = w / 2, i * 1.6
    lx, ly = i * 2.2, h - i
    rx, ry = w - i * 2.2, h - i
    return f'M{f2(ax)} {f2(ay)} L{f2(rx)} {f2(ry)} L{f2(lx)} {f2(ly)} Z'


def tri_inset(w, h, d):
    """Triangle inset by d (same shape, moved inwards)."""
    # for a right isosceles standing on its hypotenuse the legs are at 45 degrees
    ax, ay = w / 2, d * 1.414
    return f'M{f2(ax)} {f2(ay + d * 0.2)} L{f2(w - d * 2.414)} {f2(h - d)} L{f2(d * 2.414)} {f2(h - d)} Z'


def block(fam, shape, w, h, name):
    rnd = random.Random(name)
    out = ["  <defs>\n", grad(fam, "g")]
    path = shape_path(shape, w, h, 1.5)
    out.append(f'    <clipPath id="c"><path d="{path}"/></clipPath>\n')
    out.append('    <radialGradient id="hl" cx="0.25" cy="0.2" r="0.8">\n'
               '      <stop offset="0" stop-color="#ffffff" stop-opacity="0.55"/>\n'
               '      <stop offset="0.6" stop-color="#ffffff" stop-opacity="0"/>\n'
               '    </radialGradient>\n')
    out.append("  </defs>\n")
    if fam == "Stone":
        # a chiselled bevel: the rim light at the top left and dark at the bottom right, the face inside
        out.insert(-1, '    <linearGradient id="rim" x1="0" y1="0" x2="1" y2="1">'
                   '<stop offset="0" stop-color="#d3d9df"/><stop offset="0.5" stop-color="#9aa3ad"/>'
                   '<stop offset="1" stop-color="#5b636d"/></linearGradient>\n')
        face = tri_inset(w, h, 6) if shape == "triangle" else shape_path(shape, w, h, 7)
        out.append(f'  <path d="{path}" fill="url(#rim)"/>\n')
        out.append(f'  <path d="{face}" fill="url(#g)" stroke="#5b636d" stroke-opacity="0.35" stroke-width="1"/>\n')
    else:
        out.append(f'  <path d="{path}" fill="url(#g)"/>\n')
    out.append('  <g clip-path="url(#c)">\n')
    out.append(marks(fam, shape, w, h, rnd))
    out.append("  </g>\n")
    out.append(f'  <path d="{path}" fill="none" stroke="{O}" stroke-width="3" stroke-linejoin="round"/>\n')
    out.append(overlay(fam, shape, w, h, rnd))
    return "".join(out)


def inner_shade(shape, w, h):
    """Light top-left rim and dark bottom-right rim inside the body."""
    if shape == "rect":
        return (f'    <path d="M4 {f2(h - 4)} V6 Q4 4 6 4 H{f2(w - 4)}" fill="none" stroke="#ffffff" '
                f'stroke-opacity="0.45" stroke-width="3" stroke-linecap="round"/>\n'
                f'    <path d="M{f2(w - 4)} 6 V{f2(h - 6)} Q{f2(w - 4)} {f2(h - 4)} {f2(w - 6)} {f2(h - 4)} H4" '
                f'fill="none" stroke="{O}" stroke-opacity="0.28" stroke-width="4" stroke-linecap="round"/>\n')
    if shape == "circle":
        r = w / 2 - 4.5
        cx, cy = w / 2, h / 2
        a0, a1 = math.radians(200), math.radians(290)
        b0, b1 = math.radians(20), math.radians(110)
        return (f'    <path d="M{f2(cx + r * math.cos(a0))} {f2(cy + r * math.sin(a0))} A{f2(r)} {f2(r)} 0 0 1 '
                f'{f2(cx + r * math.cos(a1))} {f2(cy + r * math.sin(a1))}" fill="none" stroke="#ffffff" '
                f'stroke-opacity="0.5" stroke-width="3" stroke-linecap="round"/>\n'
                f'    <path d="M{f2(cx + r * math.cos(b0 - 0.6))} {f2(cy + r * math.sin(b0 - 0.6))} A{f2(r)} {f2(r)} 0 0 1 '
                f'{f2(cx + r * math.cos(b1 + 0.6))} {f2(cy + r * math.sin(b1 + 0.6))}" fill="none" stroke="{O}" '
                f'stroke-opacity="0.28" stroke-width="4" stroke-linecap="round"/>\n')
    # triangle
    return (f'    <path d="M{f2(w * 0.09)} {f2(h - 5)} L{f2(w / 2)} 6" fill="none" stroke="#ffffff" '
            f'stroke-opacity="0.5" stroke-width="3" stroke-linecap="round"/>\n'
            f'    <path d="M{f2(w * 0.12)} {f2(h - 4.5)} H{f2(w * 0.88)}" fill="none" stroke="{O}" '
            f'stroke-opacity="0.3" stroke-width="4" stroke-linecap="round"/>\n')


def points_inside(shape, w, h, x, y, margin=6):
    if shape == "rect":
        return margin <= x <= w - margin and margin <= y <= h - margin
    if shape == "circle":
        return math.hypot(x - w / 2, y - h / 2) <= w / 2 - margin
    # triangle: inside if below both legs
    if y > h - margin or y < margin:
        return False
    half = (y / h) * (w / 2)
    return abs(x - w / 2) <= half - margin * 1.4


def crack(rnd, x, y, length, angle):
    pts = [(x, y)]
    a = angle
    for _ in range(3):
        a += rnd.uniform(-0.7, 0.7)
        seg = length / 3
        x, y = x + seg * math.cos(a), y + seg * math.sin(a)
        pts.append((x, y))
    d = "M" + " L".join(f"{f2(px)} {f2(py)}" for px, py in pts)
    # one short branch
    bx, by = pts[1]
    ba = a + rnd.choice([-1, 1]) * 1.1
    d += f" M{f2(bx)} {f2(by)} l{f2(length / 4 * math.cos(ba))} {f2(length / 4 * math.sin(ba))}"
    return d


def marks(fam, shape, w, h, rnd):
    s = []
    area = w * h
    if fam == "Stone":
        # speckles
        for _ in range(int(area / 260)):
            x, y = rnd.uniform(0, w), rnd.uniform(0, h)
            if points_inside(shape, w, h, x, y, 5):
                s.append(f'    <circle cx="{f2(x)}" cy="{f2(y)}" r="{f2(rnd.uniform(1, 2.6))}" '
                         f'fill="{rnd.choice(["#4e555e", "#c3cad1", "#5f6771"])}" opacity="0.45"/>\n')
        # cracks
        n = 1 + int(area / 6000)
        d = []
        for _ in range(n):
            for _try in range(20):
                x, y = rnd.uniform(0, w), rnd.uniform(0, h)
                if points_inside(shape, w, h, x, y, 12):
                    break
            d.append(crack(rnd, x, y, min(w, h) * rnd.uniform(0.35, 0.55), rnd.uniform(0, 2 * math.pi)))
        s.append(f'    <path d="{" ".join(d)}" fill="none" stroke="#ffffff" stroke-opacity="0.35" '
                 f'stroke-width="2" stroke-linecap="round" stroke-linejoin="round" transform="translate(1 1)"/>\n')
        s.append(f'    <path d="{" ".join(d)}" fill="none" stroke="#4e555e" stroke-width="2" '
                 f'stroke-linecap="round" stroke-linejoin="round"/>\n')
        # chips on the corners
        if shape == "rect":
            for (cx, cy, sx, sy) in [(0, 0, 1, 1), (w, 0, -1, 1), (w, h, -1, -1), (0, h, 1, -1)]:
                if rnd.random() < 0.8:
                    a, b = rnd.uniform(6, 11), rnd.uniform(6, 11)
                    s.append(f'    <path d="M{f2(cx)} {f2(cy + sy * b)} L{f2(cx + sx * a * 0.6)} {f2(cy + sy * b * 0.5)} '
                             f'L{f2(cx + sx * a)} {f2(cy)} L{f2(cx)} {f2(cy)} Z" fill="#4e555e" opacity="0.75"/>\n')
        elif shape == "triangle":
            for (cx, cy) in [(w * 0.5, 0), (0, h), (w, h)]:
                s.append(f'    <circle cx="{f2(cx)}" cy="{f2(cy)}" r="9" fill="#4e555e" opacity="0.6"/>\n')
        else:
            for _ in range(3):
                a = rnd.uniform(0, 2 * math.pi)
                r = w / 2
                s.append(f'    <circle cx="{f2(w / 2 + r * math.cos(a))}" cy="{f2(h / 2 + r * math.sin(a))}" '
                         f'r="{f2(rnd.uniform(5, 8))}" fill="#4e555e" opacity="0.7"/>\n')
    elif fam == "Steel":
        # diagonal sheen
        s.append(f'    <path d="M{f2(w * 0.15)} {f2(h)} L{f2(w * 0.55)} 0 L{f2(w * 0.7)} 0 L{f2(w * 0.3)} {f2(h)} Z" '
                 f'fill="#ffffff" opacity="0.28"/>\n')
        s.append(f'    <path d="M{f2(w * 0.36)} {f2(h)} L{f2(w * 0.76)} 0 L{f2(w * 0.8)} 0 L{f2(w * 0.4)} {f2(h)} Z" '
                 f'fill="#ffffff" opacity="0.2"/>\n')
        if shape == "circle":
            s.append(f'    <circle cx="{f2(w / 2)}" cy="{f2(h / 2)}" r="{f2(w / 2 - 16)}" fill="none" '
                     f'stroke="#5d7386" stroke-width="3" opacity="0.8"/>\n')
            for k in range(8):
                a = k * math.pi / 4
                r = w / 2 - 9
                s.append(rivet(w / 2 + r * math.cos(a), h / 2 + r * math.sin(a)))
        elif shape == "triangle":
            for (x, y) in [(w / 2, 22), (w * 0.18, h - 10), (w * 0.82, h - 10)]:
                s.append(rivet(x, y))
    elif fam == "Ice":
        # frosty white streaks and bubbles
        s.append(f'    <path d="M{f2(-w * 0.1)} {f2(h * 0.65)} L{f2(w * 0.55)} {f2(-h * 0.1)} L{f2(w * 0.72)} {f2(-h * 0.1)} '
                 f'L{f2(w * 0.05)} {f2(h * 0.85)} Z" fill="#ffffff" opacity="0.3"/>\n')
        s.append(f'    <path d="M{f2(w * 0.25)} {f2(h * 1.05)} L{f2(w * 0.95)} {f2(h * 0.2)} L{f2(w * 1.0)} {f2(h * 0.3)} '
                 f'L{f2(w * 0.35)} {f2(h * 1.05)} Z" fill="#ffffff" opacity="0.22"/>\n')
        for _ in range(2 + int(area / 1800)):
            x, y = rnd.uniform(0, w), rnd.uniform(0, h)
            if points_inside(shape, w, h, x, y, 8):
                r = rnd.uniform(1.6, 4.2)
                s.append(f'    <circle cx="{f2(x)}" cy="{f2(y)}" r="{f2(r)}" fill="#ffffff" fill-opacity="0.35" '
                         f'stroke="#ffffff" stroke-opacity="0.85" stroke-width="1"/>\n')
        # a hairline crack of frost
        for _try in range(20):
            x, y = rnd.uniform(0, w), rnd.uniform(0, h)
            if points_inside(shape, w, h, x, y, 14):
                break
        s.append(f'    <path d="{crack(rnd, x, y, min(w, h) * 0.4, rnd.uniform(0, 6.3))}" fill="none" '
                 f'stroke="#ffffff" stroke-width="1.5" stroke-opacity="0.8" stroke-linecap="round"/>\n')
    elif fam == "Green":
        # soft leaf pattern
        step = 26
        row = 0
        y = 8
        while y < h + step:
            x = 8 + (row % 2) * step / 2
            while x < w + step:
                a = rnd.uniform(-40, 40) + (30 if row % 2 else -30)
                light = rnd.random() < 0.5
                col = "#c9f59e" if light else "#3d8f22"
                op = "0.45" if light else "0.35"
                s.append(f'    <path transform="translate({f2(x)} {f2(y)}) rotate({f2(a)})" '
                         f'd="M-8 0 Q0 -6 8 0 Q0 6 -8 0 Z M-8 0 L6 0" fill="{col}" opacity="{op}" '
                         f'stroke="{col}" stroke-width="0.8"/>\n')
                x += step
            y += step * 0.8
            row += 1
    elif fam == "Fragile":
        # red and white warning stripes along the edges, glass glints in the middle
        band = 7 if min(w, h) >= 60 else 5.5
        stripes = []
        span = int(w + h) + 40
        for k in range(-span, span, 12):
            stripes.append(f"M{k} {-10} l{h + 20} {h + 20} l6 0 l{-(h + 20)} {-(h + 20)} Z")
        if shape == "rect":
            inner = f'M{band + 1.5} {band + 1.5} H{f2(w - band - 1.5)} V{f2(h - band - 1.5)} H{band + 1.5} Z'
        elif shape == "circle":
            r = w / 2 - band - 1.5
            inner = (f'M{f2(w / 2 - r)} {f2(h / 2)} A{f2(r)} {f2(r)} 0 1 0 {f2(w / 2 + r)} {f2(h / 2)} '
                     f'A{f2(r)} {f2(r)} 0 1 0 {f2(w / 2 - r)} {f2(h / 2)} Z')
        else:
            inner = tri_inset(w, h, band + 1.5)
        outer = f"M-5 -5 H{w + 5} V{h + 5} H-5 Z"
        s.append(f'    <clipPath id="band"><path clip-rule="evenodd" d="{outer} {inner}"/></clipPath>\n')
        s.append('    <g clip-path="url(#band)">\n')
        s.append(f'      <path d="{outer}" fill="#ffffff"/>\n')
        s.append(f'      <path d="{" ".join(stripes)}" fill="#e53935"/>\n')
        s.append('    </g>\n')
        s.append(f'    <path d="{inner}" fill="none" stroke="{O}" stroke-opacity="0.55" stroke-width="1.5"/>\n')
        # glass glints
        s.append(f'    <path d="M{f2(w * 0.22)} {f2(h * 0.72)} L{f2(w * 0.52)} {f2(h * 0.24)}" stroke="#ffffff" '
                 f'stroke-width="{f2(max(3, min(w, h) * 0.07))}" stroke-linecap="round" opacity="0.85"/>\n')
        s.append(f'    <path d="M{f2(w * 0.36)} {f2(h * 0.76)} L{f2(w * 0.6)} {f2(h * 0.38)}" stroke="#ffffff" '
                 f'stroke-width="{f2(max(2, min(w, h) * 0.035))}" stroke-linecap="round" opacity="0.7"/>\n')
    elif fam == "Tree":
        if shape == "circle":
            # a log end: growth rings
            cx, cy = w / 2 + rnd.uniform(-2, 2), h / 2 + rnd.uniform(-2, 2)
            rmax = w / 2 - 7
            s.append(f'    <circle cx="{f2(w / 2)}" cy="{f2(h / 2)}" r="{f2(w / 2 - 1.5)}" fill="#7a4a22"/>\n')
            s.append(f'    <circle cx="{f2(w / 2)}" cy="{f2(h / 2)}" r="{f2(rmax)}" fill="#e1b07a"/>\n')
            k = 1
            rr = rmax * 0.82
            while rr > 3:
                s.append(f'    <ellipse cx="{f2(cx)}" cy="{f2(cy)}" rx="{f2(rr)}" ry="{f2(rr * 0.97)}" fill="none" '
                         f'stroke="#a86a30" stroke-width="{1.6 if k % 2 else 1.1}" opacity="0.8"/>\n')
                rr -= max(4.5, rmax / 6)
                k += 1
            s.append(f'    <path d="M{f2(cx)} {f2(cy)} l{f2(rmax * 0.55)} {f2(-rmax * 0.35)}" stroke="#8a5428" '
                     f'stroke-width="1.6" stroke-linecap="round"/>\n')
        else:
            ph = 32 if h >= 64 else h
            nplank = max(1, round(h / ph))
            ph = h / nplank
            for p in range(nplank):
                y0 = p * ph
                shade = ["#cf9357", "#c48649", "#d09a5f", "#bf8144"][p % 4]
                s.append(f'    <rect x="0" y="{f2(y0)}" width="{f2(w)}" height="{f2(ph)}" fill="{shade}"/>\n')
                # grain
                for _ in range(max(2, int(w / 40))):
                    gy = y0 + rnd.uniform(ph * 0.25, ph * 0.8)
                    gx = rnd.uniform(-10, w * 0.6)
                    gl = rnd.uniform(w * 0.3, w * 0.7)
                    s.append(f'    <path d="M{f2(gx)} {f2(gy)} q{f2(gl / 2)} {f2(rnd.uniform(-3, 3))} {f2(gl)} 0" '
                             f'fill="none" stroke="#8a5428" stroke-width="1.2" opacity="0.7"/>\n')
                if rnd.random() < 0.6:
                    kx, ky = rnd.uniform(w * 0.2, w * 0.8), y0 + ph / 2
                    s.append(f'    <ellipse cx="{f2(kx)}" cy="{f2(ky)}" rx="4" ry="2.4" fill="none" stroke="#8a5428" '
                             f'stroke-width="1.3"/>\n')
                if p > 0:
                    s.append(f'    <path d="M0 {f2(y0)} H{f2(w)}" stroke="{O}" stroke-width="2" opacity="0.7"/>\n')
                    s.append(f'    <path d="M0 {f2(y0 + 1.8)} H{f2(w)}" stroke="#ffffff" stroke-width="1" opacity="0.25"/>\n')
            if shape == "rect" and w >= 120 and h >= 120:
                # crate frame and brace
                s.append(f'    <path d="M10 {f2(h - 14)} L{f2(w - 14)} 10" stroke="{O}" stroke-width="13" opacity="0.75"/>\n')
                s.append(f'    <path d="M10 {f2(h - 14)} L{f2(w - 14)} 10" stroke="#d8a468" stroke-width="9"/>\n')
                s.append(f'    <rect x="6" y="6" width="{f2(w - 12)}" height="{f2(h - 12)}" fill="none" stroke="{O}" '
                         f'stroke-width="13" opacity="0.75"/>\n')
                s.append(f'    <rect x="6" y="6" width="{f2(w - 12)}" height="{f2(h - 12)}" fill="none" stroke="#d8a468" '
                         f'stroke-width="9"/>\n')
                for (x, y) in [(8, 8), (w - 8, 8), (8, h - 8), (w - 8, h - 8)]:
                    s.append(nail(x, y))
            elif shape == "rect":
                for p in range(nplank):
                    yc = p * ph + ph / 2
                    s.append(nail(7, yc))
                    s.append(nail(w - 7, yc))
            else:
                s.append(nail(w / 2, h * 0.42))
                s.append(nail(w * 0.2, h - 9))
                s.append(nail(w * 0.8, h - 9))
    if fam != "Stone":
        s.append(inner_shade(shape, w, h))
    s.append(f'    <rect x="0" y="0" width="{f2(w)}" height="{f2(h)}" fill="url(#hl)"/>\n')
    return "".join(s)


def rivet(x, y, r=3.6):
    return (f'    <circle cx="{f2(x)}" cy="{f2(y)}" r="{f2(r)}" fill="#c9d6e0" stroke="{O}" stroke-width="1.5"/>\n'
            f'    <circle cx="{f2(x - r * 0.3)}" cy="{f2(y - r * 0.3)}" r="{f2(r * 0.35)}" fill="#ffffff"/>\n')


def nail(x, y, r=2.8):
    return (f'    <circle cx="{f2(x)}" cy="{f2(y)}" r="{f2(r)}" fill="#8d96a3" stroke="{O}" stroke-width="1.2"/>\n'
            f'    <circle cx="{f2(x - 0.8)}" cy="{f2(y - 0.8)}" r="0.9" fill="#ffffff"/>\n')


def overlay(fam, shape, w, h, rnd):
    s = []
    if fam == "Steel" and shape == "rect":
        for (x, y) in [(8, 8), (w - 8, 8), (8, h - 8), (w - 8, h - 8)]:
            s.append(rivet(x, y))
    if fam == "Ice":
        s.append(f'  <path d="{shape_path(shape, w, h, 4.5) if shape != "triangle" else tri_inset(w, h, 4.5)}" '
                 f'fill="none" stroke="#7fd3f0" stroke-width="2.5" stroke-linejoin="round"/>\n')
        # a white glint in the top-left corner
        gx, gy = (w * 0.22, h * 0.22) if shape != "triangle" else (w * 0.44, h * 0.4)
        s.append(f'  <path transform="translate({f2(gx)} {f2(gy)})" d="M0 -6 L1.5 -1.5 L6 0 L1.5 1.5 L0 6 L-1.5 1.5 '
                 f'L-6 0 L-1.5 -1.5 Z" fill="#ffffff"/>\n')
    return "".join(s)


def tri_size(s):
    return {64: (91, 45), 96: (137, 69), 128: (182, 91), 160: (226, 113), 192: (272, 136)}[s]
