"""Hand-drawn level pieces: explosives, rockets, cannons, safes, devices and effect clips."""
import math
import random

from blocks import O, svg, f2, rivet, nail, block

P1, P2 = "assets_game_1", "assets_game_2"

IRON = ('<radialGradient id="iron" cx="0.35" cy="0.3" r="0.75">'
        '<stop offset="0" stop-color="#6b7080"/><stop offset="0.45" stop-color="#2b2e38"/>'
        '<stop offset="1" stop-color="#111218"/></radialGradient>')
STEEL = ('<linearGradient id="steel" x1="0" y1="0" x2="0.4" y2="1">'
         '<stop offset="0" stop-color="#c3d2de"/><stop offset="0.5" stop-color="#a9bccb"/>'
         '<stop offset="1" stop-color="#5d7386"/></linearGradient>')
DARKIRON = ('<linearGradient id="diron" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#5d6470"/><stop offset="1" stop-color="#30343c"/></linearGradient>')
WOOD = ('<linearGradient id="wood" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#d89a5c"/><stop offset="0.5" stop-color="#c98b4f"/>'
        '<stop offset="1" stop-color="#a86a30"/></linearGradient>')
RED = ('<linearGradient id="red" x1="0" y1="0" x2="0" y2="1">'
       '<stop offset="0" stop-color="#f46a5e"/><stop offset="0.45" stop-color="#e53935"/>'
       '<stop offset="1" stop-color="#a8342a"/></linearGradient>')
CREAM = ('<linearGradient id="cream" x1="0" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#fffaf0"/><stop offset="0.5" stop-color="#f3ead8"/>'
         '<stop offset="1" stop-color="#cfc2a6"/></linearGradient>')
GOLD = ('<linearGradient id="gold" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#fff09a"/><stop offset="0.5" stop-color="#ffc928"/>'
        '<stop offset="1" stop-color="#e58a0c"/></linearGradient>')


def defs(*items):
    return "  <defs>\n    " + "\n    ".join(items) + "\n  </defs>\n"


def star_path(cx, cy, r, ri=None, n=5, rot=-90):
    ri = ri if ri is not None else r * 0.48
    pts = []
    for k in range(2 * n):
        a = math.radians(rot + k * 180 / n)
        rr = r if k % 2 == 0 else ri
        pts.append(f"{f2(cx + rr * math.cos(a))} {f2(cy + rr * math.sin(a))}")
    return "M" + " L".join(pts) + " Z"


# ---------------------------------------------------------------- explosives

def bomb():
    # body: circle r 41 centred at (55, 62.5) (the class pivot), fuse tip at body centre + (10, -45)
    b = defs(IRON)
    b += '''  <g transform="translate(55 62.5) scale(${1 + 0.015 * sin(t * 2 * pi)}) translate(-55 -62.5)">
    <ellipse cx="58" cy="100" rx="30" ry="4" fill="#3b2415" opacity="0.25"/>
    <circle cx="55" cy="62.5" r="40" fill="url(#iron)" stroke="#3b2415" stroke-width="3"/>
    <path d="M24 74 A33 33 0 0 0 74 92" fill="none" stroke="#8a90a0" stroke-width="3" stroke-linecap="round" opacity="0.45"/>
    <ellipse cx="40" cy="45" rx="13" ry="8" transform="rotate(-35 40 45)" fill="#ffffff" opacity="${0.55 + 0.15 * sin(t * 2 * pi)}"/>
    <circle cx="30" cy="60" r="3.5" fill="#ffffff" opacity="0.45"/>
    <g transform="rotate(14 60 24)">
      <rect x="48" y="16" width="24" height="13" rx="3" fill="#5d6470" stroke="#3b2415" stroke-width="3"/>
      <rect x="51" y="18.5" width="8" height="3" rx="1.5" fill="#ffffff" opacity="0.5"/>
    </g>
    <path d="M62 17 C63 11 66 9 65 4" fill="none" stroke="#3b2415" stroke-width="6" stroke-linecap="round"/>
    <path d="M62 17 C63 11 66 9 65 4" fill="none" stroke="#d9b47a" stroke-width="3" stroke-linecap="round"/>
    <path d="M62.6 15 l2 -2 M63.6 10.5 l2 -1.6" stroke="#8a6a3a" stroke-width="1.2"/>
  </g>
  <g transform="translate(41 38)" opacity="${clamp(1 - abs(t - 0.3) * 8, 0, 1)}">
    <path d="M0 -7 L1.6 -1.6 L7 0 L1.6 1.6 L0 7 L-1.6 1.6 L-7 0 L-1.6 -1.6 Z" fill="#ffffff"/>
  </g>
'''
    return svg(112, 105, b, 30, "bomb, 30-frame idle loop (a slow breath and a glint); body circle r 41 at (55, 62.5), "
               "fuse tip at (65, 17.5) = body centre + (10, -45)")


def barrel():
    b = defs(RED, '<clipPath id="c"><rect x="7" y="7" width="62" height="88" rx="12"/></clipPath>')
    b += '''  <rect x="7" y="7" width="62" height="88" rx="12" fill="url(#red)"/>
  <g clip-path="url(#c)">
    <rect x="0" y="38" width="80" height="22" fill="#ffd23f"/>
    <path d="M-10 60 L12 38 H22 L0 60 Z M14 60 L36 38 H46 L24 60 Z M38 60 L60 38 H70 L48 60 Z M62 60 L84 38 H94 L72 60 Z" fill="#3b2415"/>
    <rect x="0" y="36" width="80" height="3" fill="#3b2415" opacity="0.8"/>
    <rect x="0" y="59" width="80" height="3" fill="#3b2415" opacity="0.8"/>
    <rect x="0" y="14" width="80" height="6" fill="#a8342a"/>
    <rect x="0" y="82" width="80" height="6" fill="#a8342a"/>
    <rect x="0" y="14" width="80" height="1.5" fill="#ffffff" opacity="0.35"/>
    <rect x="0" y="82" width="80" height="1.5" fill="#ffffff" opacity="0.35"/>
    <rect x="${10 + 3 * sin(t * 2 * pi)}" y="6" width="9" height="90" fill="#ffffff" opacity="${0.3 + 0.08 * sin(t * 2 * pi)}"/>
    <rect x="${23 + 3 * sin(t * 2 * pi)}" y="6" width="3" height="90" fill="#ffffff" opacity="0.22"/>
    <rect x="56" y="6" width="12" height="90" fill="#3b2415" opacity="0.22"/>
    <path d="M38 70 l6 10 h-12 Z" fill="#ffd23f" stroke="#3b2415" stroke-width="1.5" stroke-linejoin="round"/>
    <path d="M38 73.5 v3.2" stroke="#3b2415" stroke-width="1.6" stroke-linecap="round"/>
  </g>
  <rect x="7" y="7" width="62" height="88" rx="12" fill="none" stroke="#3b2415" stroke-width="3"/>
  <ellipse cx="38" cy="10" rx="22" ry="3.5" fill="#f46a5e" stroke="#3b2415" stroke-width="2"/>
  <rect x="44" y="7.5" width="8" height="3" rx="1" fill="#8d96a3" stroke="#3b2415" stroke-width="1.2"/>
'''
    return svg(72, 96, b, 16, "explosive barrel, 16-frame idle loop (the sheen sways); body 64 x 91 at (5, 5)")


def mine():
    # idle: frames 0..49 loop, the lamp blinks; arming: frames 51..68, fast blink, glow and a shake
    b = defs('<radialGradient id="dome" cx="0.35" cy="0.25" r="0.85"><stop offset="0" stop-color="#7a808c"/>'
             '<stop offset="0.5" stop-color="#3a3f48"/><stop offset="1" stop-color="#1e2128"/></radialGradient>',
             '<radialGradient id="lamp" cx="0.4" cy="0.35" r="0.6"><stop offset="0" stop-color="#ffd0c8"/>'
             '<stop offset="0.4" stop-color="#ff3b30"/><stop offset="1" stop-color="#9e1a12"/></radialGradient>',
             '<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ff3b30" stop-opacity="0.8"/>'
             '<stop offset="1" stop-color="#ff3b30" stop-opacity="0"/></radialGradient>')
    b += '''  <defs><clipPath id="plate"><rect x="12" y="50" width="72" height="11" rx="4.5"/></clipPath></defs>
  <g transform="translate(${step(51, f) * (1 + (f - 51) / 14) * sin(f * 2.7)} 0)">
    <g transform="translate(22.9 32.4) rotate(-54)">
      <rect x="-3.5" y="-8" width="7" height="10" rx="1.5" fill="#5a606c" stroke="#3b2415" stroke-width="2"/>
      <rect x="-5" y="-11" width="10" height="4.5" rx="2" fill="#c9d6e0" stroke="#3b2415" stroke-width="1.8"/>
    </g>
    <g transform="translate(36.4 22.2) rotate(-22)">
      <rect x="-3.5" y="-8" width="7" height="10" rx="1.5" fill="#5a606c" stroke="#3b2415" stroke-width="2"/>
      <rect x="-5" y="-11" width="10" height="4.5" rx="2" fill="#c9d6e0" stroke="#3b2415" stroke-width="1.8"/>
    </g>
    <g transform="translate(59.6 22.2) rotate(22)">
      <rect x="-3.5" y="-8" width="7" height="10" rx="1.5" fill="#5a606c" stroke="#3b2415" stroke-width="2"/>
      <rect x="-5" y="-11" width="10" height="4.5" rx="2" fill="#c9d6e0" stroke="#3b2415" stroke-width="1.8"/>
    </g>
    <g transform="translate(73.1 32.4) rotate(54)">
      <rect x="-3.5" y="-8" width="7" height="10" rx="1.5" fill="#5a606c" stroke="#3b2415" stroke-width="2"/>
      <rect x="-5" y="-11" width="10" height="4.5" rx="2" fill="#c9d6e0" stroke="#3b2415" stroke-width="1.8"/>
    </g>
    <path d="M17 51 A31 30 0 0 1 79 51 Z" fill="url(#dome)" stroke="#3b2415" stroke-width="3" stroke-linejoin="round"/>
    <path d="M24 44 A25 24 0 0 1 40 26" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.35"/>
    <rect x="12" y="50" width="72" height="11" rx="4.5" fill="#ffd23f"/>
    <g clip-path="url(#plate)">
      <path d="M6 62 L17 49 H24 L13 62 Z M20 62 L31 49 H38 L27 62 Z M34 62 L45 49 H52 L41 62 Z M48 62 L59 49 H66 L55 62 Z M62 62 L73 49 H80 L69 62 Z M76 62 L87 49 H94 L83 62 Z" fill="#3b2415"/>
    </g>
    <rect x="12" y="50" width="72" height="11" rx="4.5" fill="none" stroke="#3b2415" stroke-width="3"/>
    <circle cx="48" cy="15" r="${10 + step(51, f) * 8 * (0.6 + 0.4 * sin(f * 1.6))}" fill="url(#glow)"
            opacity="${max(step(20, f % 25) * (1 - step(50, f)), max(step(51, f) * step(2, f % 4), step(n - 1, f)))}"/>
    <rect x="42" y="17" width="12" height="6" rx="1.5" fill="#5d6470" stroke="#3b2415" stroke-width="2"/>
    <circle cx="48" cy="14" r="7" fill="#7a1a14" stroke="#3b2415" stroke-width="2"/>
    <circle cx="48" cy="14" r="5.5" fill="url(#lamp)"
            opacity="${max(step(20, f % 25) * (1 - step(50, f)), max(step(51, f) * step(2, f % 4), step(n - 1, f)))}"/>
    <circle cx="46" cy="12" r="1.6" fill="#ffffff" opacity="0.8"/>
  </g>
'''
    return svg(88, 64, b, 69, "mine, 69 frames: 0-49 the idle loop (the lamp blinks twice), 50 a rest frame, "
               "51-68 the arming run (fast blink, red glow, a growing shake); body 80 x 59 at (8, 5)")


def simple_explosive():
    b = defs(RED)
    b += '''  <g stroke="#3b2415" stroke-width="3" stroke-linejoin="round">
    <rect x="8" y="18" width="16" height="42" rx="4" fill="url(#red)"/>
    <rect x="40" y="18" width="16" height="42" rx="4" fill="url(#red)"/>
    <rect x="24" y="14" width="16" height="46" rx="4" fill="url(#red)"/>
  </g>
  <g fill="#ffffff" opacity="0.4"><rect x="11" y="22" width="3" height="34" rx="1.5"/>
    <rect x="27" y="18" width="3" height="38" rx="1.5"/><rect x="43" y="22" width="3" height="34" rx="1.5"/></g>
  <rect x="5" y="34" width="54" height="10" rx="2" fill="#d9b47a" stroke="#3b2415" stroke-width="2.5"/>
  <path d="M12 36 v6 M20 36 v6 M28 36 v6 M36 36 v6 M44 36 v6 M52 36 v6" stroke="#8a6a3a" stroke-width="1.3"/>
  <path d="M32 14 C32 8 38 8 40 3" fill="none" stroke="#3b2415" stroke-width="5" stroke-linecap="round"/>
  <path d="M32 14 C32 8 38 8 40 3" fill="none" stroke="#d9b47a" stroke-width="2.5" stroke-linecap="round"/>
'''
    return svg(64, 64, b, None, "simple explosive: a bundle of three dynamite sticks, still")


# ---------------------------------------------------------------- rockets

def fire_rocket():
    b = defs(RED, CREAM, '<linearGradient id="nose" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#f46a5e"/>'
             '<stop offset="1" stop-color="#a8342a"/></linearGradient>')
    b += '''  <path d="M40 30 L66 6 H88 L80 34 Z" fill="url(#red)" stroke="#3b2415" stroke-width="3" stroke-linejoin="round"/>
  <path d="M40 82 L66 106 H88 L80 78 Z" fill="url(#red)" stroke="#3b2415" stroke-width="3" stroke-linejoin="round"/>
  <g stroke="#3b2415" stroke-width="3" stroke-linejoin="round">
    <path d="M14 20 H30 V32 H14 Z" fill="#5d6470"/>
    <path d="M14 80 H30 V92 H14 Z" fill="#5d6470"/>
    <path d="M8 40 H26 V72 H8 Z" fill="#5d6470"/>
    <rect x="24" y="28" width="128" height="56" rx="10" fill="url(#cream)"/>
    <path d="M150 28 C176 30 192 44 197 56 C192 68 176 82 150 84 Z" fill="url(#nose)"/>
  </g>
  <rect x="46" y="28" width="14" height="56" fill="#e53935" stroke="#3b2415" stroke-width="2"/>
  <rect x="104" y="28" width="14" height="56" fill="#e53935" stroke="#3b2415" stroke-width="2"/>
  <circle cx="84" cy="56" r="11" fill="#8fd0ee" stroke="#3b2415" stroke-width="3"/>
  <path d="M78 52 A7 7 0 0 1 86 48" fill="none" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round"/>
  <rect x="28" y="33" width="120" height="5" rx="2.5" fill="#ffffff" opacity="0.6"/>
  <path d="M156 36 C172 40 184 48 188 54" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.5"/>
  <path d="M66 10 L76 10" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round" opacity="0.5"/>
  <rect x="26" y="74" width="124" height="6" fill="#3b2415" opacity="0.15"/>
  <path d="M-0.5 -0.5" fill="none"/>
  <circle cx="184" cy="56" r="3.5" fill="#fffbe0" opacity="${0.25 + 0.75 * step(0.5, t)}" stroke="#3b2415" stroke-width="1"/>
  <circle cx="184" cy="56" r="8" fill="#ffd23f" opacity="${0.35 * step(0.5, t)}"/>
  <g fill="#3b2415"><rect x="10" y="44" width="3" height="24" rx="1.5" opacity="0.5"/></g>
'''
    return svg(200, 112, b, 20, "fire rocket pointing right, red and cream with fins, 20-frame idle loop (the nose "
               "lamp blinks); nozzles at the left: (14..30, 20..32), (8..26, 40..72), (14..30, 80..92)")


def rocket_horizontal():
    b = defs(RED, CREAM, DARKIRON,
             '<radialGradient id="hot" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fffbe0"/>'
             '<stop offset="0.5" stop-color="#ffb02e"/><stop offset="1" stop-color="#e2451f" stop-opacity="0"/></radialGradient>')
    b += '''  <g stroke="#3b2415" stroke-width="3" stroke-linejoin="round">
    <path d="M4 36 L40 28 V84 L4 76 Z" fill="url(#diron)"/>
    <path d="M176 36 L140 28 V84 L176 76 Z" fill="url(#diron)"/>
    <rect x="36" y="20" width="108" height="72" rx="14" fill="url(#red)"/>
    <rect x="34" y="6" width="112" height="16" rx="4" fill="url(#diron)"/>
  </g>
  <rect x="38" y="9" width="104" height="3" rx="1.5" fill="#ffffff" opacity="0.35"/>
  <path d="M48 22 v-16 M70 22 v-16 M92 22 v-16 M114 22 v-16 M136 22 v-16" stroke="#30343c" stroke-width="1.5" opacity="0.7"/>
  <rect x="36" y="44" width="108" height="24" fill="url(#cream)" stroke="#3b2415" stroke-width="2"/>
  <path d="M48 56 h84" stroke="#e53935" stroke-width="4" stroke-dasharray="10 6"/>
  <rect x="40" y="26" width="100" height="5" rx="2.5" fill="#ffffff" opacity="0.35"/>
  <circle cx="52" cy="82" r="4" fill="#c9d6e0" stroke="#3b2415" stroke-width="1.5"/>
  <circle cx="128" cy="82" r="4" fill="#c9d6e0" stroke="#3b2415" stroke-width="1.5"/>
  <ellipse cx="6" cy="56" rx="${4 + 8 * step(1, f)}" ry="${10 + 6 * step(1, f)}" fill="url(#hot)" opacity="${step(1, f) * (0.7 + 0.3 * sin(f * 2.1))}"/>
  <ellipse cx="174" cy="56" rx="${4 + 8 * step(1, f)}" ry="${10 + 6 * step(1, f)}" fill="url(#hot)" opacity="${step(1, f) * (0.7 + 0.3 * sin(f * 2.1))}"/>
  <circle cx="90" cy="82" r="3" fill="${step(1, f) * (f % 2) > 0.5 ? 0 : 0}" opacity="0"/>
'''
    b = b.replace('''  <circle cx="90" cy="82" r="3" fill="${step(1, f) * (f % 2) > 0.5 ? 0 : 0}" opacity="0"/>\n''',
                  '''  <circle cx="90" cy="82" r="4" fill="#ffd23f" stroke="#3b2415" stroke-width="1.5" opacity="${0.3 + 0.7 * step(1, f) * (f % 2)}"/>\n''')
    return svg(180, 100, b, 10, "horizontal rocket: a platform with a nozzle at each end, frame 1 at rest, 2-10 "
               "running (nozzles glow, the lamp blinks); body 100 x 90 at (40, 5), the deck on top")


def rocket_vertical():
    # The body is 54 x 105 with its centre at (33, 57.5) (the class trims 18 x 35 and moves the picture's
    # pivot by (6, 5)): the rocket is drawn from its nose at the top down to its nozzle at y 110, the
    # body's bottom, so it stands on what it rests on; the exhaust glow of the firing frames is below.
    b = defs(RED, CREAM, DARKIRON,
             '<radialGradient id="hot" cx="0.5" cy="0.3" r="0.6"><stop offset="0" stop-color="#fffbe0"/>'
             '<stop offset="0.5" stop-color="#ffb02e"/><stop offset="1" stop-color="#e2451f" stop-opacity="0"/></radialGradient>')
    b += '''  <g transform="translate(0 5) scale(1 0.78)">
  <g stroke="#3b2415" stroke-width="3" stroke-linejoin="round">
    <path d="M18 92 L4 122 L4 132 L20 124 Z" fill="url(#red)"/>
    <path d="M54 92 L68 122 L68 132 L52 124 Z" fill="url(#red)"/>
    <path d="M24 122 H48 L52 134 H20 Z" fill="url(#diron)"/>
    <rect x="16" y="40" width="40" height="86" rx="8" fill="url(#cream)"/>
    <path d="M16 44 C16 20 30 8 36 3 C42 8 56 20 56 44 Z" fill="url(#red)"/>
  </g>
  <rect x="16" y="96" width="40" height="12" fill="#e53935" stroke="#3b2415" stroke-width="2"/>
  <circle cx="36" cy="68" r="9" fill="#8fd0ee" stroke="#3b2415" stroke-width="3"/>
  <path d="M31 65 A6 6 0 0 1 37 61" fill="none" stroke="#ffffff" stroke-width="2" stroke-linecap="round"/>
  <rect x="20" y="46" width="5" height="74" rx="2.5" fill="#ffffff" opacity="0.55"/>
  <path d="M24 30 C26 22 30 15 34 10" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.45"/>
  <circle cx="36" cy="38" r="3" fill="#ffd23f" stroke="#3b2415" stroke-width="1.2" opacity="${0.3 + 0.7 * step(1, f) * (f % 2)}"/>
  </g>
  <ellipse cx="36" cy="${116 + 4 * step(1, f)}" rx="${6 + 6 * step(1, f)}" ry="${3 + 9 * step(1, f)}" fill="url(#hot)" opacity="${step(1, f) * (0.75 + 0.25 * sin(f * 2.3))}"/>
'''
    return svg(72, 140, b, 6, "vertical rocket pointing up, frame 1 at rest, 2-6 firing (exhaust glow); body 54 x 105 "
               "at (6, 5), the nozzle at its bottom (36, 110)")


def rocket_fire(w, h, small):
    # a flame pointing left (-x): the nozzle end is the right middle of the frame
    s = 0.62 if small else 1.0
    b = defs('<linearGradient id="fl" x1="1" y1="0" x2="0" y2="0"><stop offset="0" stop-color="#fffbe0"/>'
             '<stop offset="0.35" stop-color="#ffd23f"/><stop offset="0.75" stop-color="#ff8a1e"/>'
             '<stop offset="1" stop-color="#e2451f" stop-opacity="0.2"/></linearGradient>')
    L = w - 4
    hh = h / 2 - 2
    b += f'''  <g transform="translate({w} {h / 2:g})">
    <path d="M0 ${{-{hh:g} * (0.85 + 0.15 * sin(t * 4 * pi))}} C${{-{L * 0.35:g}}} ${{-{hh:g}}} ${{-{L:g} * (0.8 + 0.2 * sin(t * 2 * pi + 1))}} ${{-{hh * 0.3:g}}} ${{-{L:g} * (0.82 + 0.18 * sin(t * 2 * pi + 1))}} 0
             C${{-{L:g} * (0.8 + 0.2 * sin(t * 2 * pi + 1))}} {hh * 0.3:g} ${{-{L * 0.35:g}}} {hh:g} 0 ${{{hh:g} * (0.85 + 0.15 * sin(t * 4 * pi))}} Z"
          fill="url(#fl)" stroke="#e2451f" stroke-width="{1.5 * s:g}" stroke-linejoin="round"/>
    <path d="M0 {-hh * 0.45:g} C{-L * 0.2:g} {-hh * 0.45:g} ${{-{L * 0.5:g} * (0.8 + 0.2 * sin(t * 4 * pi))}} {-hh * 0.1:g} ${{-{L * 0.52:g} * (0.8 + 0.2 * sin(t * 4 * pi))}} 0
             C${{-{L * 0.5:g} * (0.8 + 0.2 * sin(t * 4 * pi))}} {hh * 0.1:g} {-L * 0.2:g} {hh * 0.45:g} 0 {hh * 0.45:g} Z" fill="#ffffff" opacity="0.85"/>
  </g>
'''
    name = "small rocket flame" if small else "rocket flame"
    return svg(w, h, b, 8, f"{name}, 8-frame flicker, pointing left: the nozzle joins the middle of the right edge")


# ---------------------------------------------------------------- cannons

def trunk(left):
    b = defs(IRON, WOOD, DARKIRON,
             '<linearGradient id="barrel" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#6b7080"/>'
             '<stop offset="0.4" stop-color="#3a3f48"/><stop offset="1" stop-color="#15171d"/></linearGradient>')
    g = '''  <g stroke="#3b2415" stroke-width="3" stroke-linejoin="round">
    <path d="M28 86 L150 86 L168 112 L156 148 L40 148 L16 118 Z" fill="url(#wood)"/>
    <path d="M30 98 H156" stroke-width="2" opacity="0.6"/>
    <path d="M34 124 H160" stroke-width="2" opacity="0.6"/>
    <rect x="56" y="84" width="10" height="64" fill="url(#diron)"/>
    <rect x="112" y="84" width="10" height="64" fill="url(#diron)"/>
    <circle cx="10" cy="60" r="9" fill="url(#diron)"/>
    <path d="M16 26 L150 34 Q164 34 166 44 V78 Q164 88 150 88 L16 94 Q8 94 8 84 V36 Q8 26 16 26 Z" fill="url(#barrel)"/>
    <rect x="160" y="28" width="32" height="66" rx="8" fill="url(#barrel)"/>
    <rect x="40" y="26" width="12" height="68" rx="3" fill="url(#diron)"/>
    <rect x="118" y="31" width="10" height="60" rx="3" fill="url(#diron)"/>
  </g>
  <ellipse cx="188" cy="61" rx="4" ry="24" fill="#0b0c10"/>
  <path d="M18 34 L148 40" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.3"/>
  <path d="M164 34 H186" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.3"/>
  <path d="M32 92 H150" stroke="#ffffff" stroke-width="2" opacity="0.25"/>
  <g>
    <circle cx="61" cy="92" r="2.5" fill="#c9d6e0" stroke="#3b2415" stroke-width="1"/>
    <circle cx="61" cy="142" r="2.5" fill="#c9d6e0" stroke="#3b2415" stroke-width="1"/>
    <circle cx="117" cy="92" r="2.5" fill="#c9d6e0" stroke="#3b2415" stroke-width="1"/>
    <circle cx="117" cy="142" r="2.5" fill="#c9d6e0" stroke="#3b2415" stroke-width="1"/>
  </g>
  <rect x="20" y="19" width="10" height="9" rx="2" fill="#5d6470" stroke="#3b2415" stroke-width="2"/>
  <path d="M25 19 C25 14 22 12 24 8" fill="none" stroke="#3b2415" stroke-width="4.5" stroke-linecap="round"/>
  <path d="M25 19 C25 14 22 12 24 8" fill="none" stroke="#d9b47a" stroke-width="2.2" stroke-linecap="round"/>
'''
    if left:
        g = '  <g transform="translate(195 0) scale(-1 1)">\n' + g + "  </g>\n"
    side = "left" if left else "right"
    muzzle = "(7, 61)" if left else "(188, 61)"
    return svg(195, 164, b + g, None, f"cannon trunk facing {side}: barrel on its carriage, muzzle at {muzzle}, "
               "fuse at the breech; the wheels are their own pictures")


def wheel():
    b = defs(WOOD, DARKIRON)
    spokes = " ".join(f"M38.5 38.5 L{f2(38.5 + 28 * math.cos(k * math.pi / 4))} {f2(38.5 + 28 * math.sin(k * math.pi / 4))}"
                      for k in range(8))
    b += f'''  <circle cx="38.5" cy="38.5" r="36.5" fill="url(#diron)" stroke="#3b2415" stroke-width="3"/>
  <circle cx="38.5" cy="38.5" r="29" fill="#7a4a22" stroke="#3b2415" stroke-width="2"/>
  <circle cx="38.5" cy="38.5" r="25" fill="none" stroke="#c98b4f" stroke-width="6"/>
  <path d="{spokes}" stroke="#3b2415" stroke-width="8" stroke-linecap="round"/>
  <path d="{spokes}" stroke="#c98b4f" stroke-width="4.5" stroke-linecap="round"/>
  <circle cx="38.5" cy="38.5" r="10" fill="url(#diron)" stroke="#3b2415" stroke-width="2.5"/>
  <circle cx="36" cy="36" r="3" fill="#c9d6e0"/>
  <path d="M12 26 A29 29 0 0 1 26 11" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.4"/>
  {"".join(f'<circle cx="{f2(38.5 + 33 * math.cos(k * math.pi / 3 + 0.5))}" cy="{f2(38.5 + 33 * math.sin(k * math.pi / 3 + 0.5))}" r="1.8" fill="#c9d6e0"/>' for k in range(6))}
'''
    return svg(77, 77, b, None, "big wheel of the cannons and barrows: spoked wood in an iron tyre; circle body")


def shell():
    b = defs(IRON)
    b += '''  <circle cx="20" cy="21" r="17" fill="url(#iron)" stroke="#3b2415" stroke-width="3"/>
  <ellipse cx="14" cy="15" rx="5" ry="3.2" transform="rotate(-35 14 15)" fill="#ffffff" opacity="0.6"/>
  <rect x="22" y="1.5" width="8" height="6" rx="1.5" fill="#5d6470" stroke="#3b2415" stroke-width="1.5" transform="rotate(30 26 4.5)"/>
'''
    return svg(40, 40, b, None, "cannon shell: an iron ball, circle body r 17 at (20, 21)")


def shoot_cannon():
    b = defs('<radialGradient id="fire" cx="0.3" cy="0.5" r="0.7"><stop offset="0" stop-color="#fffbe0"/>'
             '<stop offset="0.4" stop-color="#ffd23f"/><stop offset="1" stop-color="#e2451f"/></radialGradient>',
             '<radialGradient id="smoke" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#e2dcd4"/>'
             '<stop offset="1" stop-color="#8d837a"/></radialGradient>')
    b += '''  <g transform="translate(24 64)">
    <g opacity="${0.9 * clamp((t - 0.1) * 4, 0, 1) * clamp((1 - t) * 2.5, 0, 1)}" fill="url(#smoke)" stroke="#6d635a" stroke-width="1.5" stroke-opacity="0.6">
      <circle cx="${30 + 50 * t}" cy="${-6 - 14 * t}" r="${10 + 14 * t}"/>
      <circle cx="${60 + 60 * t}" cy="${4 - 10 * t}" r="${9 + 12 * t}"/>
      <circle cx="${20 + 30 * t}" cy="${10 + 4 * t}" r="${8 + 10 * t}"/>
    </g>
    <g opacity="${clamp(1.4 - 2.8 * t, 0, 1)}" transform="scale(${0.5 + 1.6 * clamp(t * 3, 0, 1)})">
      <path d="M0 -12 L14 -20 L18 -11 L34 -18 L34 -8 L56 -8 L44 0 L58 8 L34 9 L34 18 L18 11 L14 20 L0 12 Z" fill="url(#fire)" stroke="#e2451f" stroke-width="2" stroke-linejoin="round"/>
      <path d="M2 -6 L16 -9 L30 -4 L40 0 L30 4 L16 9 L2 6 Z" fill="#fffbe0" opacity="0.95"/>
    </g>
    <g stroke="#ffd23f" stroke-width="4" stroke-linecap="round" opacity="${clamp(1 - 2.5 * t, 0, 1)}">
      <path d="M${20 + 80 * t} ${-20 - 30 * t} l8 -5 M${24 + 90 * t} ${22 + 30 * t} l8 5 M${40 + 90 * t} 0 h10"/>
    </g>
    <circle r="${14 + 30 * t}" fill="#fffbe0" opacity="${clamp(1 - f / 2.5, 0, 1)}"/>
  </g>
'''
    return svg(160, 128, b, 10, "cannon shot, 10 frames: flash, a tongue of fire to the right, smoke puffs; "
               "the muzzle point is (24, 64); mirrored for the left cannon")


# ---------------------------------------------------------------- safes

BADGE = {"One": ("1", "#ffc93c", "#e09a00"), "Two": ("2", "#4fc3f7", "#1f8fd0"), "Three": ("3", "#ef5350", "#b52a2a")}


def safe(kind):
    num, c1, c2 = BADGE[kind]
    b = defs(STEEL, f'<linearGradient id="badge" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{c1}"/>'
             f'<stop offset="1" stop-color="{c2}"/></linearGradient>',
             '<linearGradient id="inside" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#1c1f26"/>'
             '<stop offset="1" stop-color="#3a3f48"/></linearGradient>', GOLD)
    # the box (both frames)
    b += '''  <rect x="14" y="113" width="18" height="9" rx="2" fill="#30343c" stroke="#3b2415" stroke-width="2.5"/>
  <rect x="96" y="113" width="18" height="9" rx="2" fill="#30343c" stroke="#3b2415" stroke-width="2.5"/>
  <rect x="2.5" y="2.5" width="123" height="112" rx="8" fill="url(#steel)" stroke="#3b2415" stroke-width="3"/>
  <path d="M8 108 V10 Q8 8 10 8 H118" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="3" stroke-linecap="round"/>
'''
    # closed: the door
    b += '''  <g opacity="${1 - f}">
    <rect x="13" y="13" width="102" height="92" rx="5" fill="url(#steel)" stroke="#3b2415" stroke-width="3"/>
    <path d="M30 105 L80 13 H98 L48 105 Z" fill="#ffffff" opacity="0.18"/>
    <rect x="8" y="28" width="7" height="16" rx="2" fill="#5d6470" stroke="#3b2415" stroke-width="2"/>
    <rect x="8" y="74" width="7" height="16" rx="2" fill="#5d6470" stroke="#3b2415" stroke-width="2"/>
    <circle cx="80" cy="60" r="19" fill="#5d7386" stroke="#3b2415" stroke-width="3"/>
    <circle cx="80" cy="60" r="14" fill="#c9d6e0" stroke="#3b2415" stroke-width="2"/>
    <path d="M80 48 v4 M80 68 v4 M68 60 h4 M88 60 h4 M71.5 51.5 l2.5 2.5 M86 66 l2.5 2.5 M88.5 51.5 l-2.5 2.5 M74 66 l-2.5 2.5" stroke="#3b2415" stroke-width="1.6"/>
    <circle cx="80" cy="60" r="5" fill="#5d6470" stroke="#3b2415" stroke-width="2"/>
    <path d="M80 60 L80 50" stroke="#e53935" stroke-width="2.5" stroke-linecap="round"/>
    <path d="M102 44 v32" stroke="#3b2415" stroke-width="7" stroke-linecap="round"/>
    <path d="M102 44 v32" stroke="#c9d6e0" stroke-width="3.5" stroke-linecap="round"/>
    <circle cx="22" cy="98" r="2.6" fill="#c9d6e0" stroke="#3b2415" stroke-width="1.2"/>
    <circle cx="106" cy="98" r="2.6" fill="#c9d6e0" stroke="#3b2415" stroke-width="1.2"/>
    <circle cx="106" cy="22" r="2.6" fill="#c9d6e0" stroke="#3b2415" stroke-width="1.2"/>
  </g>
'''
    # open: the dark inside with loot, the door swung out to the left
    b += '''  <g opacity="${f}">
    <rect x="13" y="13" width="102" height="92" rx="5" fill="url(#inside)" stroke="#3b2415" stroke-width="3"/>
    <path d="M16 62 H112" stroke="#5d6470" stroke-width="4"/>
    <g stroke="#3b2415" stroke-width="1.5">
      <ellipse cx="52" cy="98" rx="11" ry="4" fill="url(#gold)"/><ellipse cx="52" cy="94" rx="11" ry="4" fill="url(#gold)"/>
      <ellipse cx="52" cy="90" rx="11" ry="4" fill="url(#gold)"/><ellipse cx="76" cy="98" rx="11" ry="4" fill="url(#gold)"/>
      <ellipse cx="76" cy="94" rx="11" ry="4" fill="url(#gold)"/><ellipse cx="98" cy="98" rx="9" ry="3.5" fill="url(#gold)"/>
      <path d="M60 56 l8 -14 h22 l8 14 Z" fill="url(#gold)" stroke-width="2"/>
    </g>
    <path d="M68 47 h16" stroke="#ffffff" stroke-width="2" opacity="0.7"/>
    <path d="M2.5 10 L26 18 V100 L2.5 110 Z" fill="url(#steel)" stroke="#3b2415" stroke-width="3" stroke-linejoin="round"/>
    <path d="M8 20 L8 100" stroke="#ffffff" stroke-width="2.5" opacity="0.45" stroke-linecap="round"/>
    <path d="M20 42 v28" stroke="#3b2415" stroke-width="6" stroke-linecap="round"/>
    <path d="M20 42 v28" stroke="#c9d6e0" stroke-width="3" stroke-linecap="round"/>
    <path d="M96 30 l2 -6 l2 6 l6 2 l-6 2 l-2 6 l-2 -6 l-6 -2 Z" fill="#fffbe0"/>
  </g>
'''
    # the badge, on the top rim, in both frames
    b += f'''  <circle cx="40" cy="16" r="13" fill="url(#badge)" stroke="#3b2415" stroke-width="3"/>
  <path d="M31 12 A10 10 0 0 1 41 5.5" fill="none" stroke="#ffffff" stroke-width="2.2" stroke-linecap="round" opacity="0.6"/>
  <text x="40" y="22" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="18"
        fill="#ffffff" stroke="#3b2415" stroke-width="3.5" paint-order="stroke" stroke-linejoin="round">{num}</text>
'''
    return svg(128, 124, b, 2, f"safe {num}: frame 1 closed, frame 2 open; body 128 x 124 (the feet are in the box)")


def chicken_smoke():
    b = defs('<radialGradient id="s" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#f4f0ea"/>'
             '<stop offset="1" stop-color="#a59c92"/></radialGradient>')
    parts = []
    for k, (dx, r) in enumerate([(0, 10), (3, 12), (-2, 14)]):
        ph = k / 3
        parts.append(f'''  <circle cx="${{24 + {dx} * sin((t + {ph:.3f}) * 2 * pi) + 3 * sin((t + {ph:.3f}) * 6)}}" cy="${{56 - 40 * ((t + {ph:.3f}) % 1)}}"
          r="${{{r * 0.45:g} + {r * 0.55:g} * ((t + {ph:.3f}) % 1)}}" fill="url(#s)" stroke="#7d726a" stroke-width="1.5" stroke-opacity="0.6"
          opacity="${{0.9 * clamp((1 - ((t + {ph:.3f}) % 1)) * 2.2, 0, 1) * clamp(((t + {ph:.3f}) % 1) * 6, 0, 1)}}"/>\n''')
    return svg(48, 64, b + "".join(parts), 16, "smoke curling up from a blown safe, a 16-frame loop; the puffs "
               "rise from the bottom middle")


def animation_safe():
    # held on its last frame, which is empty: the open safe picture stays
    b = defs(GOLD, '<radialGradient id="flash" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffffff"/>'
             '<stop offset="0.5" stop-color="#fff4b0" stop-opacity="0.8"/><stop offset="1" stop-color="#ffd23f" stop-opacity="0"/></radialGradient>',
             '<radialGradient id="dust" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#e9e3da"/>'
             '<stop offset="1" stop-color="#a59c92"/></radialGradient>')
    b += '''  <g transform="translate(96 96)" opacity="${1 - step(n - 1, f)}">
    <circle r="${30 + 70 * t}" fill="url(#flash)" opacity="${clamp(1 - t * 2.2, 0, 1)}"/>
    <g fill="url(#dust)" stroke="#3b2415" stroke-width="2" opacity="${clamp(1.2 - t * 1.3, 0, 1)}">
      <circle cx="${-20 - 40 * t}" cy="${20 + 6 * t}" r="${10 + 10 * t}"/>
      <circle cx="${22 + 40 * t}" cy="${22 + 4 * t}" r="${9 + 10 * t}"/>
      <circle cx="0" cy="${26 + 6 * t}" r="${8 + 8 * t}"/>
    </g>
    <g stroke="#3b2415" stroke-width="1.5" fill="url(#gold)" opacity="${clamp(1.4 - t * 1.5, 0, 1)}">
      <ellipse rx="6" ry="6" cx="${-50 * t}" cy="${-60 * t + 90 * t * t}"/>
      <ellipse rx="6" ry="6" cx="${36 * t}" cy="${-76 * t + 100 * t * t}"/>
      <ellipse rx="5" ry="5" cx="${62 * t}" cy="${-40 * t + 80 * t * t}"/>
      <ellipse rx="5" ry="5" cx="${-72 * t}" cy="${-30 * t + 70 * t * t}"/>
    </g>
    <g fill="#fffbe0" stroke="#e58a0c" stroke-width="1.2" opacity="${clamp(1.3 - t * 1.4, 0, 1)}">
      <path transform="translate(${-30 - 30 * t} ${-40 - 30 * t}) scale(${1.4 - t})" d="M0 -8 L2 -2 L8 0 L2 2 L0 8 L-2 2 L-8 0 L-2 -2 Z"/>
      <path transform="translate(${40 + 30 * t} ${-30 - 36 * t}) scale(${1.2 - t * 0.8})" d="M0 -8 L2 -2 L8 0 L2 2 L0 8 L-2 2 L-8 0 L-2 -2 Z"/>
      <path transform="translate(${6 * t} ${-60 - 20 * t}) scale(${1 - t * 0.6})" d="M0 -8 L2 -2 L8 0 L2 2 L0 8 L-2 2 L-8 0 L-2 -2 Z"/>
    </g>
  </g>
'''
    return svg(192, 192, b, 12, "safe opening, 12 frames centred: a flash, dust and coins thrown out; the clip is "
               "held on its last frame, which is empty, so the open safe shows")


# ---------------------------------------------------------------- stars

STAR = star_path(21, 27.5, 19.5, 9.4)


def bonus():
    b = defs(GOLD, f'<clipPath id="star"><path d="{STAR}"/></clipPath>')
    b += f'''  <g transform="translate(21 27.5) scale(${{1 + 0.04 * sin(t * 2 * pi)}}) translate(-21 -27.5)">
    <path d="{STAR}" fill="url(#gold)" stroke="#3b2415" stroke-width="3" stroke-linejoin="round"/>
    <g clip-path="url(#star)">
      <path d="M21 11 L25 22 L37 23 L21 27 Z" fill="#ffffff" opacity="0.5"/>
      <rect x="${{-30 + 80 * t}}" y="-10" width="7" height="80" fill="#ffffff" opacity="0.65" transform="rotate(25 21 27)"/>
      <path d="M10 40 L21 33 L32 40" fill="none" stroke="#e58a0c" stroke-width="2" opacity="0.6"/>
    </g>
  </g>
  <g transform="translate(35 6) scale(${{clamp(sin(t * 2 * pi) * 1.2, 0, 1)}})">
    <path d="M0 -5.5 L1.4 -1.4 L5.5 0 L1.4 1.4 L0 5.5 L-1.4 1.4 L-5.5 0 L-1.4 -1.4 Z" fill="#ffffff" stroke="#e58a0c" stroke-width="0.8"/>
  </g>
'''
    return svg(42, 49, b, 16, "bonus star, 16-frame loop: gold, a white shine sweeps across, a twinkle above; "
               "the layout size 42 x 49")


# ---------------------------------------------------------------- effect clips

def shards(rnd, n, colors, speed, size, spin=True):
    out = []
    for k in range(n):
        a = 2 * math.pi * k / n + rnd.uniform(-0.25, 0.25)
        v = speed * rnd.uniform(0.6, 1.0)
        vx, vy = v * math.cos(a), v * math.sin(a) - speed * 0.35
        sz = size * rnd.uniform(0.6, 1.2)
        rot0, rot1 = rnd.uniform(0, 360), rnd.uniform(-300, 300) if spin else 0
        col = rnd.choice(colors)
        pts = [(sz * rnd.uniform(0.7, 1.1) * math.cos(b), sz * rnd.uniform(0.4, 0.9) * math.sin(b))
               for b in (0.2, 2.1, 3.6, 5.0)]
        d = "M" + " L".join(f"{f2(x)} {f2(y)}" for x, y in pts) + " Z"
        out.append((vx, vy, rot0, rot1, col, d))
    return out


def burst_layer(items, gravity, fade_from=0.35, stroke="#3b2415", sw=1.5, extra=""):
    s = []
    for vx, vy, r0, r1, col, d in items:
        s.append(f'    <path transform="translate(${{{f2(vx)} * (t + 0.18)}} ${{{f2(vy)} * (t + 0.18) + {gravity} * t * t}}) rotate(${{{f2(r0)} + {f2(r1)} * t}})" '
                 f'd="{d}" fill="{col}" stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" {extra}'
                 f'opacity="${{clamp((1 - t) / {1 - fade_from:g}, 0, 1)}}"/>\n')
    return "".join(s)


def animation_ice():
    rnd = random.Random("ice")
    items = shards(rnd, 14, ["#bfefff", "#e4f9ff", "#8fdcf5"], 78, 16)
    b = defs('<radialGradient id="frost" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffffff" stop-opacity="0.95"/>'
             '<stop offset="0.6" stop-color="#bfefff" stop-opacity="0.6"/><stop offset="1" stop-color="#7fd3f0" stop-opacity="0"/></radialGradient>')
    b += '  <g transform="translate(120 120)">\n'
    b += '    <circle r="${18 + 50 * t}" fill="url(#frost)" opacity="${clamp(1 - t * 1.6, 0, 1)}"/>\n'
    b += burst_layer(items, 40, stroke="#3b7fa0", sw=1.2)
    b += '''    <g fill="#ffffff" opacity="${clamp(1.2 - t * 1.4, 0, 1)}">
      <path transform="translate(${-40 * t} ${-44 * t}) scale(${1.3 - t})" d="M0 -7 L1.6 -1.6 L7 0 L1.6 1.6 L0 7 L-1.6 1.6 L-7 0 L-1.6 -1.6 Z"/>
      <path transform="translate(${46 * t} ${-30 * t}) scale(${1.1 - t * 0.8})" d="M0 -7 L1.6 -1.6 L7 0 L1.6 1.6 L0 7 L-1.6 1.6 L-7 0 L-1.6 -1.6 Z"/>
      <path transform="translate(${10 * t} ${40 * t}) scale(${1 - t * 0.7})" d="M0 -7 L1.6 -1.6 L7 0 L1.6 1.6 L0 7 L-1.6 1.6 L-7 0 L-1.6 -1.6 Z"/>
    </g>
  </g>
'''
    return svg(240, 240, b, 10, "ice breaks (also the teleport's flash), 10 frames centred: a frost puff, ice shards "
               "fly out and fall, sparkles")


def animation_destroy_box():
    rnd = random.Random("box")
    items = shards(rnd, 9, ["#c98b4f", "#d89a5c", "#a86a30"], 84, 13)
    glass = shards(random.Random("glass"), 5, ["#ffffff", "#d8f3ff"], 70, 8)
    b = defs('<radialGradient id="dust" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#f1e6d2"/>'
             '<stop offset="1" stop-color="#b7a48a"/></radialGradient>')
    b += '  <g transform="translate(144 144)">\n'
    b += ('    <path d="' + star_path(0, 0, 40, 20, 8, -90) + '" fill="#fffbe0" stroke="#ffd23f" stroke-width="3" '
          'transform="scale(${0.6 + 0.9 * t})" opacity="${clamp(1 - f / 3, 0, 1)}"/>\n')
    b += '''    <g fill="url(#dust)" stroke="#8a6a4a" stroke-width="1.5" stroke-opacity="0.6" opacity="${0.85 * clamp(t * 5, 0, 1) * clamp((1 - t) * 2, 0, 1)}">
      <circle cx="${-26 - 24 * t}" cy="${10 - 8 * t}" r="${12 + 14 * t}"/>
      <circle cx="${26 + 24 * t}" cy="${12 - 8 * t}" r="${11 + 14 * t}"/>
      <circle cx="0" cy="${-14 - 14 * t}" r="${13 + 14 * t}"/>
      <circle cx="${4 * t}" cy="${20 + 6 * t}" r="${10 + 10 * t}"/>
    </g>
'''
    b += burst_layer(items, 90)
    b += burst_layer(glass, 80, stroke="#7fd3f0", sw=1)
    b += '  </g>\n'
    return svg(288, 288, b, 10, "box breaks (wood, fragile, green blocks, boards, a popped balloon), 10 frames centred: "
               "a pop, a puff of dust, splinters and glass bits fly out and fall")


def animation_green():
    rnd = random.Random("green")
    b = defs('<radialGradient id="puff" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#d7f7b8"/>'
             '<stop offset="1" stop-color="#8fdc5a"/></radialGradient>')
    b += '  <g transform="translate(120 120)">\n'
    b += ('    <g fill="url(#puff)" stroke="#3b2415" stroke-width="2" opacity="${clamp((1 - t) * 1.8, 0, 1)}" '
          'transform="scale(${0.5 + 0.8 * t})">\n      <circle cx="-16" cy="4" r="16"/><circle cx="16" cy="6" r="15"/>'
          '<circle cx="0" cy="-12" r="18"/>\n    </g>\n')
    for k in range(10):
        a = 2 * math.pi * k / 10 + rnd.uniform(-0.3, 0.3)
        v = 66 * rnd.uniform(0.6, 1)
        vx, vy = v * math.cos(a), v * math.sin(a) - 20
        col = rnd.choice(["#8fdc5a", "#4caf2a", "#a8ea78"])
        r0, r1 = rnd.uniform(0, 360), rnd.uniform(-400, 400)
        b += (f'    <path transform="translate(${{{f2(vx)} * t + 6 * sin(t * 9 + {k})}} ${{{f2(vy)} * t + 60 * t * t}}) '
              f'rotate(${{{f2(r0)} + {f2(r1)} * t}})" d="M-9 0 Q0 -7 9 0 Q0 7 -9 0 Z M-9 0 H7" fill="{col}" '
              f'stroke="#2f6e17" stroke-width="1.4" opacity="${{clamp((1 - t) * 1.6, 0, 1)}}"/>\n')
    b += '  </g>\n'
    return svg(240, 240, b, 10, "green block bursts, 10 frames centred: a leafy puff and leaves that flutter down")


# ---------------------------------------------------------------- ropes and hooks

def rope():
    seg = []
    for k in range(0, 168, 8):
        seg.append(f"M0 {k + 6} L8 {k}")
    b = f'''  <rect x="1" y="0" width="6" height="164" rx="3" fill="#eaa26d" stroke="#3b2415" stroke-width="1.5"/>
  <path d="{" ".join(seg)}" stroke="#9e5a00" stroke-width="3" clip-path="url(#c)"/>
  <defs><clipPath id="c"><rect x="1.8" y="0" width="4.4" height="164"/></clipPath></defs>
'''
    return svg(8, 164, b, None, "rope, 8 x 164: the layout record; in play the rope is drawn from its segments")


def connector():
    # the rope's start is pinned to the hook's centre, so the ring is centred on the frame
    b = defs(STEEL, DARKIRON)
    b += '''  <rect x="5" y="1" width="30" height="8" rx="3" fill="url(#steel)" stroke="#3b2415" stroke-width="2.5"/>
  <circle cx="10" cy="5" r="1.6" fill="#5d7386"/><circle cx="30" cy="5" r="1.6" fill="#5d7386"/>
  <rect x="16.5" y="8" width="7" height="5" fill="url(#diron)" stroke="#3b2415" stroke-width="2"/>
  <circle cx="20" cy="20" r="8.5" fill="none" stroke="#3b2415" stroke-width="7"/>
  <circle cx="20" cy="20" r="8.5" fill="none" stroke="#a9bccb" stroke-width="3.5"/>
  <path d="M14 15 A8 8 0 0 1 20 12" fill="none" stroke="#ffffff" stroke-width="1.8" stroke-linecap="round"/>
'''
    return svg(40, 40, b, None, "connector: a ring bolt under a steel plate; the rope is pinned to the ring's centre (20, 20)")


def chain_part():
    b = '''  <g transform="translate(14 14) rotate(${8 * sin(t * 2 * pi)})">
    <ellipse rx="8" ry="10.5" fill="none" stroke="#3b2415" stroke-width="6.5"/>
    <ellipse rx="8" ry="10.5" fill="none" stroke="#a9bccb" stroke-width="3.2"/>
    <path d="M-6 -5 A8 10.5 0 0 1 -1 -10" fill="none" stroke="#ffffff" stroke-width="1.6" stroke-linecap="round"
          opacity="${0.5 + 0.4 * sin(t * 2 * pi)}"/>
    <circle r="3.5" fill="#eaa26d" stroke="#3b2415" stroke-width="1.5"/>
  </g>
'''
    return svg(28, 28, b, 8, "chain link at a rope's end, an 8-frame loop (a slight sway and glint); centred")


# ---------------------------------------------------------------- devices

def teleport():
    b = defs('<radialGradient id="core" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffffff"/>'
             '<stop offset="0.35" stop-color="#c9f3ff"/><stop offset="0.75" stop-color="#7b5ea7"/>'
             '<stop offset="1" stop-color="#3d3b8e"/></radialGradient>',
             '<linearGradient id="rim" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#d59cf0"/>'
             '<stop offset="1" stop-color="#7b3fa0"/></linearGradient>')
    arms = []
    for k in range(3):
        arms.append(f'<path transform="rotate({k * 120})" d="M0 0 C10 -6 20 -4 26 6" fill="none" stroke="#ffffff" '
                    f'stroke-width="3" stroke-linecap="round" opacity="0.75"/>')
    b += f'''  <ellipse cx="40" cy="50" rx="36" ry="46" fill="#7b5ea7" opacity="${{0.25 + 0.12 * sin(t * 2 * pi)}}"/>
  <ellipse cx="40" cy="50" rx="30" ry="40" fill="url(#core)" stroke="#3b2415" stroke-width="3"/>
  <g transform="translate(40 50) scale(1 1.33) rotate(${{t * 360}})">
    {"".join(arms)}
  </g>
  <g transform="translate(40 50) scale(1 1.33) rotate(${{-t * 360}})" opacity="0.6">
    <circle r="16" fill="none" stroke="#bfefff" stroke-width="2" stroke-dasharray="6 8"/>
  </g>
  <ellipse cx="40" cy="50" rx="30" ry="40" fill="none" stroke="url(#rim)" stroke-width="7"/>
  <ellipse cx="40" cy="50" rx="34" ry="44" fill="none" stroke="#3b2415" stroke-width="2"/>
  <ellipse cx="40" cy="50" rx="26" ry="36" fill="none" stroke="#3b2415" stroke-width="1.5" opacity="0.7"/>
  <path d="M18 26 A30 40 0 0 1 34 11" fill="none" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round" opacity="0.7"/>
  <g fill="#fffbe0">
    <circle cx="${{40 + 34 * cos(t * 2 * pi)}}" cy="${{50 + 44 * sin(t * 2 * pi)}}" r="3"/>
    <circle cx="${{40 + 34 * cos(t * 2 * pi + pi)}}" cy="${{50 + 44 * sin(t * 2 * pi + pi)}}" r="3"/>
  </g>
'''
    return svg(80, 100, b, 17, "teleport portal, a 17-frame loop: a violet ring round a swirling light, two sparks "
               "orbit it; every teleport looks the same so entry and exit read as a pair; body 60 x 80 centred")


def balloon():
    b = defs('<radialGradient id="bal" cx="0.35" cy="0.3" r="0.75"><stop offset="0" stop-color="#ff8a80"/>'
             '<stop offset="0.5" stop-color="#e53935"/><stop offset="1" stop-color="#a31c1c"/></radialGradient>')
    b += '''  <path d="M32 70 C28 80 38 86 32 94 C27 100 35 104 32 109" fill="none" stroke="#3b2415" stroke-width="3.5" stroke-linecap="round"/>
  <path d="M32 70 C28 80 38 86 32 94 C27 100 35 104 32 109" fill="none" stroke="#f3ead8" stroke-width="1.6" stroke-linecap="round"/>
  <path d="M32 2 C49 2 61 15 61 32 C61 50 46 62 35 66 L37 71 H27 L29 66 C18 62 3 50 3 32 C3 15 15 2 32 2 Z"
        fill="url(#bal)" stroke="#3b2415" stroke-width="3" stroke-linejoin="round"/>
  <ellipse cx="20" cy="20" rx="7" ry="11" transform="rotate(30 20 20)" fill="#ffffff" opacity="0.55"/>
  <circle cx="14" cy="36" r="2.4" fill="#ffffff" opacity="0.5"/>
  <path d="M48 50 A26 26 0 0 1 36 60" fill="none" stroke="#7a1010" stroke-width="2.5" stroke-linecap="round" opacity="0.35"/>
'''
    return svg(64, 110, b, None, "balloon: red with a shine, knot and string; round part centred at (32, 32.5) "
               "(the class pivot), the string's end at the bottom middle")


def spring_geom(top):
    """Coil from the base (y 52) to the pad bottom at `top`; pad 10 high above it."""
    return top


def spring():
    b = defs(STEEL, DARKIRON, RED)
    b += spring_body(18)
    return svg(96, 64, b, None, "spring at rest: steel base, coil, red pad; body 96 x 60 at the bottom")


def spring_body(pad_bottom_expr, tmpl=False):
    """Spring drawing with the pad's bottom edge at y = pad_bottom (number or ${} expression)."""
    pb = pad_bottom_expr
    if tmpl:
        # coil points interpolate between the base (52) and the pad bottom
        ys = [f"${{52 - ({k} / 6) * (52 - ({pb}))}}" for k in range(7)]
    else:
        ys = [f2(52 - (k / 6) * (52 - pb)) for k in range(7)]
    xs = [22, 74, 22, 74, 22, 74, 22]
    pts = " L".join(f"{x} {y}" for x, y in zip(xs, ys))
    pad_y = f"${{({pb}) - 10}}" if tmpl else f2(pb - 10)
    hl_y = f"${{({pb}) - 8}}" if tmpl else f2(pb - 8)
    return f'''  <rect x="6" y="52" width="84" height="10" rx="3" fill="url(#diron)" stroke="#3b2415" stroke-width="3"/>
  <path d="M{pts}" fill="none" stroke="#3b2415" stroke-width="8" stroke-linejoin="round" stroke-linecap="round"/>
  <path d="M{pts}" fill="none" stroke="#a9bccb" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"/>
  <rect x="10" y="{pad_y}" width="76" height="11" rx="4" fill="url(#red)" stroke="#3b2415" stroke-width="3"/>
  <rect x="15" y="{hl_y}" width="60" height="2.5" rx="1.2" fill="#ffffff" opacity="0.5"/>
'''


def animation_spring():
    # drawn where the spring picture is when the clip sits at (5, -10) in the spring's container
    b = defs(STEEL, DARKIRON, RED)
    pb = "18 + 16 * sin(clamp(t * 4, 0, 1) * pi) * (1 - step(0.25, t)) - 26 * sin(clamp((t - 0.25) * 2.2, 0, 1) * pi) * exp0"
    # damped: a press, a throw up, then settle
    pb = ("18 + 14 * (1 - step(0.2, t)) * sin(t * 5 * pi) - step(0.2, t) * 24 * sin((t - 0.2) * 2.5 * pi) * (1 - t)")
    b += '  <g transform="translate(-5 10)">\n' + spring_body(pb, tmpl=True).replace("\n  <", "\n    <") + "  </g>\n"
    return svg(96, 74, b, 12, "spring bounce, 12 frames: the pad is pressed, thrown up and settles; drawn so that "
               "at (5, -10) in the spring's container it stands where the spring picture stands")


def air_pipe():
    b = defs(STEEL, DARKIRON)
    b += '''  <g stroke="#3b2415" stroke-width="3" stroke-linejoin="round">
    <path d="M4 24 L30 34 V66 L4 76 Z" fill="url(#steel)"/>
    <rect x="28" y="36" width="62" height="28" fill="url(#steel)"/>
    <rect x="86" y="22" width="40" height="56" rx="6" fill="url(#diron)"/>
    <rect x="98" y="6" width="16" height="14" rx="3" fill="#30343c"/>
  </g>
  <rect x="46" y="34" width="7" height="32" rx="2" fill="#5d7386" stroke="#3b2415" stroke-width="2"/>
  <rect x="30" y="39" width="58" height="4" rx="2" fill="#ffffff" opacity="0.45"/>
  <path d="M7 30 L27 37" stroke="#ffffff" stroke-width="2.5" opacity="0.5" stroke-linecap="round"/>
  <ellipse cx="6" cy="50" rx="3" ry="22" fill="#1c1f26"/>
  <circle cx="106" cy="50" r="18" fill="#1c1f26" stroke="#3b2415" stroke-width="2"/>
  <g transform="translate(106 50)" opacity="${1 - f}">
    <path d="M0 0 L-4 -16 Q0 -18 4 -16 Z M0 0 L16 -4 Q18 0 16 4 Z M0 0 L4 16 Q0 18 -4 16 Z M0 0 L-16 4 Q-18 0 -16 -4 Z"
          fill="#a9bccb" stroke="#3b2415" stroke-width="1.5"/>
  </g>
  <g transform="translate(106 50)" opacity="${f}">
    <circle r="15" fill="#a9bccb" opacity="0.45"/>
    <circle r="10" fill="none" stroke="#ffffff" stroke-width="2" opacity="0.6" stroke-dasharray="5 4"/>
  </g>
  <circle cx="106" cy="50" r="4" fill="#5d6470" stroke="#3b2415" stroke-width="1.5"/>
  <circle cx="106" cy="13" r="5" fill="#e53935" opacity="${1 - f}" stroke="#3b2415" stroke-width="1.5"/>
  <circle cx="106" cy="13" r="5" fill="#8fdc5a" opacity="${f}" stroke="#3b2415" stroke-width="1.5"/>
  <circle cx="104.5" cy="11.5" r="1.5" fill="#ffffff"/>
'''
    return svg(128, 80, b, 2, "air pipe blowing to the left: frame 1 off (red lamp, still fan), frame 2 on (green "
               "lamp, spinning fan); body the lower 128 x 60, the lamp above it")


def bubbles():
    rnd = random.Random("bubbles")
    s = []
    for k in range(7):
        y = 7 + k * 8.3 + rnd.uniform(-2, 2)
        ph = rnd.random()
        ln = rnd.uniform(26, 44)
        fade = f"clamp((1 - ((t + {ph:.3f}) % 1)) * 4, 0, 1) * clamp(((t + {ph:.3f}) % 1) * 6, 0, 1)"
        dpath = f"M${{128 - 168 * ((t + {ph:.3f}) % 1)}} {f2(y)} q{f2(-ln / 2)} {f2(rnd.uniform(-5, 5))} {f2(-ln)} 0"
        s.append(f'  <path d="{dpath}" fill="none" stroke="#7fd3f0" stroke-width="6" stroke-linecap="round" '
                 f'opacity="${{0.6 * {fade}}}"/>\n')
        s.append(f'  <path d="{dpath}" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" '
                 f'opacity="${{0.95 * {fade}}}"/>\n')
    for k in range(7):
        y = rnd.uniform(8, 56)
        ph = rnd.random()
        r = rnd.uniform(2.5, 5)
        s.append(f'  <circle cx="${{128 - 150 * ((t + {ph:.3f}) % 1)}}" cy="${{{f2(y)} + 4 * sin((t + {ph:.3f}) * 4 * pi)}}" r="{f2(r)}" '
                 f'fill="#ffffff" fill-opacity="0.3" stroke="#7fd3f0" stroke-width="1.5" '
                 f'opacity="${{clamp((1 - ((t + {ph:.3f}) % 1)) * 4, 0, 1) * clamp(((t + {ph:.3f}) % 1) * 6, 0, 1)}}"/>\n')
    return svg(128, 64, "".join(s), 16, "air pipe's draught, a 16-frame loop: streaks and bubbles blowing left; "
               "shown beside the pipe's mouth")


def resize_box():
    b = defs(STEEL, '<linearGradient id="or" x1="0" y1="0" x2="0.3" y2="1"><stop offset="0" stop-color="#ffcf7a"/>'
             '<stop offset="0.5" stop-color="#ffb347"/><stop offset="1" stop-color="#e07b00"/></linearGradient>')
    b += '''  <g transform="translate(100 100) scale(${0.5 + f / 6}) translate(-100 -100)">
    <rect x="2" y="2" width="196" height="196" rx="16" fill="url(#or)" stroke="#3b2415" stroke-width="${3 / (0.5 + f / 6)}"/>
    <rect x="16" y="16" width="168" height="168" rx="10" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.45"/>
    <path d="M10 190 V18 Q10 10 18 10 H190" fill="none" stroke="#ffffff" stroke-width="6" opacity="0.4" stroke-linecap="round"/>
    <g fill="#fff3a0" stroke="#3b2415" stroke-width="${2.5 / (0.5 + f / 6)}" stroke-linejoin="round">
      <path d="M22 22 h34 l-11 11 l18 18 l-12 12 l-18 -18 l-11 11 Z"/>
      <path transform="rotate(90 100 100)" d="M22 22 h34 l-11 11 l18 18 l-12 12 l-18 -18 l-11 11 Z"/>
      <path transform="rotate(180 100 100)" d="M22 22 h34 l-11 11 l18 18 l-12 12 l-18 -18 l-11 11 Z"/>
      <path transform="rotate(270 100 100)" d="M22 22 h34 l-11 11 l18 18 l-12 12 l-18 -18 l-11 11 Z"/>
    </g>
    <circle cx="100" cy="100" r="18" fill="#e07b00" stroke="#3b2415" stroke-width="3" opacity="0.7"/>
  </g>
'''
    return svg(200, 200, b, 4, "resizable box, 4 frames: 100, 133, 167 and 200 square, centred in a 200 x 200 frame; "
               "frame 4 is the grown size")


def resize_circle():
    b = defs('<radialGradient id="or" cx="0.35" cy="0.3" r="0.8"><stop offset="0" stop-color="#ffcf7a"/>'
             '<stop offset="0.5" stop-color="#ffb347"/><stop offset="1" stop-color="#e07b00"/></radialGradient>')
    b += '''  <g transform="translate(100 100) scale(${0.5 + f / 6})">
    <circle r="98" fill="url(#or)" stroke="#3b2415" stroke-width="${3 / (0.5 + f / 6)}"/>
    <circle r="84" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.45"/>
    <path d="M-80 -20 A82 82 0 0 1 -20 -80" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round" opacity="0.45"/>
    <g fill="#fff3a0" stroke="#3b2415" stroke-width="${2.5 / (0.5 + f / 6)}" stroke-linejoin="round">
      <path d="M0 -80 l18 22 h-10 v26 h-16 v-26 h-10 Z"/>
      <path transform="rotate(90)" d="M0 -80 l18 22 h-10 v26 h-16 v-26 h-10 Z"/>
      <path transform="rotate(180)" d="M0 -80 l18 22 h-10 v26 h-16 v-26 h-10 Z"/>
      <path transform="rotate(270)" d="M0 -80 l18 22 h-10 v26 h-16 v-26 h-10 Z"/>
    </g>
    <circle r="18" fill="#e07b00" stroke="#3b2415" stroke-width="3" opacity="0.7"/>
  </g>
'''
    return svg(200, 200, b, 4, "resizable circle, 4 frames: diameter 100, 133, 167 and 200, centred in a 200 x 200 "
               "frame; frame 4 is the grown size")


def spawner():
    b = defs(DARKIRON)
    b += '''  <rect x="4" y="14" width="40" height="36" rx="5" fill="url(#diron)" stroke="#3b2415" stroke-width="3"/>
  <path d="M40 8 H58 Q62 8 62 12 V52 Q62 56 58 56 H40 Z" fill="url(#diron)" stroke="#3b2415" stroke-width="3"/>
  <ellipse cx="58" cy="32" rx="4" ry="19" fill="#111218"/>
  <path d="M8 18 H40" stroke="#ffffff" stroke-width="3" opacity="0.3" stroke-linecap="round"/>
  <path d="M10 40 l6 -6 h6 l-6 6 Z M22 40 l6 -6 h6 l-6 6 Z" fill="#ffd23f"/>
  <circle cx="50" cy="14" r="2" fill="#c9d6e0"/><circle cx="50" cy="50" r="2" fill="#c9d6e0"/>
'''
    return svg(64, 64, b, None, "spawner: a chute that shoots to the right (its rotation turns it); "
               "it usually stands beyond the stage edge")


def plummet():
    b = defs(IRON)
    b += '''  <circle cx="32" cy="12" r="8" fill="none" stroke="#3b2415" stroke-width="7"/>
  <circle cx="32" cy="12" r="8" fill="none" stroke="#8d96a3" stroke-width="3.5"/>
  <path d="M14 22 H50 L61 66 Q62 70 58 70 H6 Q2 70 3 66 Z" fill="url(#iron)" stroke="#3b2415" stroke-width="3" stroke-linejoin="round"/>
  <path d="M17 28 H34 L26 62 H10 Z" fill="#ffffff" opacity="0.18"/>
  <rect x="20" y="40" width="24" height="16" rx="3" fill="none" stroke="#8a90a0" stroke-width="2" opacity="0.8"/>
  <path d="M27 44 h10 M32 44 v9" stroke="#8a90a0" stroke-width="2.5" stroke-linecap="round" opacity="0.9"/>
'''
    return svg(64, 72, b, None, "plummet: a cast-iron weight with a ring for the rope")


def ball():
    b = defs('<radialGradient id="b" cx="0.35" cy="0.3" r="0.75"><stop offset="0" stop-color="#ff8a80"/>'
             '<stop offset="0.5" stop-color="#e53935"/><stop offset="1" stop-color="#a31c1c"/></radialGradient>',
             '<clipPath id="c"><circle cx="24" cy="24" r="22.5"/></clipPath>')
    b += '''  <circle cx="24" cy="24" r="22.5" fill="url(#b)"/>
  <g clip-path="url(#c)">
    <path d="M-4 30 C12 20 36 20 52 30 V37 C36 27 12 27 -4 37 Z" fill="#f3ead8"/>
    <path d="M20 -4 C14 12 14 36 20 52 H27 C21 36 21 12 27 -4 Z" fill="#f3ead8" opacity="0.9"/>
    <circle cx="30" cy="30" r="22" fill="#3b2415" opacity="0.12"/>
  </g>
  <circle cx="24" cy="24" r="22.5" fill="none" stroke="#3b2415" stroke-width="3"/>
  <ellipse cx="16" cy="14" rx="6" ry="4" transform="rotate(-35 16 14)" fill="#ffffff" opacity="0.6"/>
'''
    return svg(48, 48, b, None, "ball: red and cream, circle body 48")


def static_wood_box():
    b = defs(WOOD)
    b += '''  <rect x="1.5" y="1.5" width="61" height="61" rx="5" fill="url(#wood)" stroke="#3b2415" stroke-width="3"/>
  <path d="M10 54 L54 10" stroke="#3b2415" stroke-width="11"/>
  <path d="M10 54 L54 10" stroke="#d89a5c" stroke-width="7"/>
  <path d="M10 10 L54 54" stroke="#3b2415" stroke-width="11"/>
  <path d="M10 10 L54 54" stroke="#c98b4f" stroke-width="7"/>
  <rect x="6.5" y="6.5" width="51" height="51" rx="2" fill="none" stroke="#3b2415" stroke-width="10"/>
  <rect x="6.5" y="6.5" width="51" height="51" rx="2" fill="none" stroke="#b57a3e" stroke-width="6"/>
  <path d="M5 58 V7 Q5 5 7 5 H58" fill="none" stroke="#ffffff" stroke-width="2" opacity="0.35"/>
'''
    for (x, y) in [(7, 7), (57, 7), (7, 57), (57, 57), (32, 32)]:
        b += nail(x, y, 2.4)
    return svg(64, 64, b, None, "static wooden crate 64 x 64: a framed crate with an X brace")


def plank(w, h, comment, nails=True):
    rnd = random.Random(f"plank{w}x{h}")
    b = defs(WOOD)
    b += f'  <rect x="1.5" y="1.5" width="{f2(w - 3)}" height="{f2(h - 3)}" rx="{min(4, h / 3):g}" fill="url(#wood)" stroke="#3b2415" stroke-width="3"/>\n'
    for _ in range(int(w / 50)):
        gy = rnd.uniform(h * 0.35, h * 0.7)
        gx = rnd.uniform(0, w * 0.7)
        b += f'  <path d="M{f2(gx)} {f2(gy)} h{f2(rnd.uniform(30, 80))}" stroke="#8a5428" stroke-width="1" opacity="0.7"/>\n'
    b += f'  <path d="M4 4 H{f2(w - 4)}" stroke="#ffffff" stroke-width="1.5" opacity="0.35"/>\n'
    if nails:
        b += nail(7, h / 2, min(2.4, h / 5)) + nail(w - 7, h / 2, min(2.4, h / 5))
    return svg(w, h, b, None, comment)


def beam_left_joint():
    b = defs(STEEL, DARKIRON)
    b += '''  <rect x="1.5" y="1.5" width="253" height="21" rx="4" fill="url(#steel)" stroke="#3b2415" stroke-width="3"/>
  <path d="M5 6 H250" stroke="#ffffff" stroke-width="2" opacity="0.5"/>
  <path d="M5 18 H250" stroke="#5d7386" stroke-width="2" opacity="0.8"/>
  <path d="M60 3 L80 21 M150 3 L170 21" stroke="#ffffff" stroke-width="6" opacity="0.18"/>
'''
    for x in [40, 80, 120, 160, 200, 240]:
        b += rivet(x, 12, 2.6)
    b += '''  <circle cx="13" cy="12" r="10" fill="url(#diron)" stroke="#3b2415" stroke-width="2.5"/>
  <path d="M13 5 L19 8.5 V15.5 L13 19 L7 15.5 V8.5 Z" fill="#8d96a3" stroke="#3b2415" stroke-width="1.5"/>
  <circle cx="13" cy="12" r="2.5" fill="#3b2415"/>
'''
    return svg(256, 24, b, None, "beam pinned at its left end: a riveted steel beam 256 x 24, the bolt at (13, 12)")


def barrow_board():
    b = defs(WOOD, DARKIRON, '<clipPath id="c"><path d="M3 6 H193 L178 80 H18 Z"/></clipPath>')
    b += '''  <path d="M3 6 H193 L178 80 H18 Z" fill="url(#wood)"/>
  <g clip-path="url(#c)">
    <rect x="0" y="30" width="200" height="26" fill="#c48649"/>
    <path d="M0 31 H200 M0 56 H200" stroke="#3b2415" stroke-width="2" opacity="0.7"/>
    <path d="M20 18 h60 M110 44 h50 M40 68 h70" stroke="#8a5428" stroke-width="1.2" opacity="0.7"/>
  </g>
  <path d="M3 6 H193 L178 80 H18 Z" fill="none" stroke="#3b2415" stroke-width="3" stroke-linejoin="round"/>
  <path d="M1.5 2 H194.5 V11 H1.5 Z" fill="url(#diron)" stroke="#3b2415" stroke-width="2.5"/>
  <path d="M22 11 L30 80 M174 11 L166 80" stroke="#3b2415" stroke-width="7"/>
  <path d="M22 11 L30 80 M174 11 L166 80" stroke="#5d6470" stroke-width="3.5"/>
  <path d="M5 4.5 H190" stroke="#ffffff" stroke-width="1.5" opacity="0.4"/>
'''
    for (x, y) in [(28, 40), (168, 40), (31, 70), (165, 70)]:
        b += nail(x, y, 2.2)
    return svg(196, 87, b, None, "barrow board 196 x 87: a wooden cart tray with an iron rim; the wheels are their own pictures")


def little_box():
    b = defs(WOOD)
    b += '''  <rect x="1.5" y="1.5" width="15" height="22" rx="2" fill="url(#wood)" stroke="#3b2415" stroke-width="2.5"/>
  <path d="M4 9 H14 M4 16 H14" stroke="#3b2415" stroke-width="1.4" opacity="0.7"/>
  <path d="M4 4 H14" stroke="#ffffff" stroke-width="1.2" opacity="0.4"/>
'''
    return svg(18, 25, b, None, "little wooden box of the swing, 18 x 25")


def static_small_triangle():
    return svg(92, 48, block("Stone", "triangle", 92, 48, "AssetLevelElementStaticSmallTriangle"), None,
               "the swing's stone wedge, 92 x 48, apex at the top middle")


def all_pieces():
    out = [
        (P1, "AssetLevelExplosionBomb", explosion(), "effects"),
        (P1, "AssetLevelElementBomb", bomb(), "explosives"),
        (P2, "AssetLevelElementBarrel", barrel(), "explosives"),
        (P1, "AssetLevelElementMine", mine(), "explosives"),
        (P1, "AssetLevelElementSimpleExplosive", simple_explosive(), "explosives"),
        (P1, "AssetLevelElementFireRocket", fire_rocket(), "rockets"),
        (P1, "AssetLevelElementRocketHorizontal", rocket_horizontal(), "rockets"),
        (P1, "AssetLevelElementRocketVertical", rocket_vertical(), "rockets"),
        (P1, "AssetRocketFire", rocket_fire(64, 40, False), "rockets"),
        (P1, "AssetSmallRocketFire", rocket_fire(40, 24, True), "rockets"),
        (P1, "AssetLevelElementTrunkCannonRight", trunk(False), "cannons"),
        (P1, "AssetLevelElementTrunkCannonLeft", trunk(True), "cannons"),
        (P1, "AssetLevelElementWheelCannonBig", wheel(), "cannons"),
        (P1, "AssetLevelElementShellCannon", shell(), "cannons"),
        (P1, "AssetAnimationShootCannon", shoot_cannon(), "cannons"),
        (P1, "AssetLevelElementBall", ball(), "blocks"),
        (P2, "AssetLevelElementSafeOne", safe("One"), "safes"),
        (P2, "AssetLevelElementSafeTwo", safe("Two"), "safes"),
        (P2, "AssetLevelElementSafeThree", safe("Three"), "safes"),
        (P2, "AssetChickenSmoke", chicken_smoke(), "safes"),
        (P2, "AssetAnimationSafe", animation_safe(), "safes"),
        (P2, "AssetLevelElementBonus", bonus(), "stars"),
        (P2, "AssetAnimationIce", animation_ice(), "effects"),
        (P2, "AssetAnimationDestroyBox", animation_destroy_box(), "effects"),
        (P2, "AssetAnimationGreen", animation_green(), "effects"),
        (P2, "AssetLevelElementRope", rope(), "ropes"),
        (P2, "AssetLevelElementConnectorChain", connector(), "ropes"),
        (P2, "AssetLevelElementChainPart1", chain_part(), "ropes"),
        (P1, "AssetLevelElementTeleport", teleport(), "devices"),
        (P2, "AssetLevelElementBalloon", balloon(), "devices"),
        (P1, "AssetLevelElementSpring", spring(), "devices"),
        (P1, "AssetAnimationSpring", animation_spring(), "devices"),
        (P1, "AssetLevelElementAirPipe", air_pipe(), "devices"),
        (P1, "AssetBubbles", bubbles(), "devices"),
        (P1, "AssetLevelElementResizeBigBox", resize_box(), "devices"),
        (P1, "AssetLevelElementResizeBigCircle", resize_circle(), "devices"),
        (P1, "AssetLevelElementRandomCreation", spawner(), "devices"),
        (P1, "AssetLevelElementPlummet", plummet(), "devices"),
        (P2, "AssetLevelElementStaticWoodBox", static_wood_box(), "structure"),
        (P1, "AssetLevelElementBoard", plank(380, 15, "long wooden board 380 x 15"), "structure"),
        (P2, "AssetLevelElementBeamLeftJoint", beam_left_joint(), "structure"),
        (P2, "AssetLevelElementLittleBox", little_box(), "structure"),
        (P2, "AssetLevelElementSwingBoard", plank(230, 12, "swing board 230 x 12"), "structure"),
        (P2, "AssetLevelElementStaticSmallTriangle", static_small_triangle(), "structure"),
    ]
    return out + extra_pieces()


def explosion():
    rnd = random.Random("blast")
    burst = star_path(0, 0, 100, 58, 12, -90)
    chunks = []
    for k in range(8):
        a = 2 * math.pi * k / 8 + rnd.uniform(-0.3, 0.3)
        v = rnd.uniform(90, 125)
        chunks.append(f'      <path transform="translate(${{{f2(v * math.cos(a))} * t}} ${{{f2(v * math.sin(a))} * t + 60 * t * t}}) '
                      f'rotate(${{{rnd.uniform(0, 360):.0f} + 400 * t}})" d="M-6 -4 L5 -6 L7 3 L-2 6 Z"/>\n')
    b = defs('<radialGradient id="flash" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffffff"/>'
             '<stop offset="0.5" stop-color="#fff4b0" stop-opacity="0.9"/><stop offset="1" stop-color="#ffd23f" stop-opacity="0"/></radialGradient>',
             '<radialGradient id="fire" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#fff3a0"/>'
             '<stop offset="0.45" stop-color="#ffb02e"/><stop offset="1" stop-color="#e2451f"/></radialGradient>',
             '<radialGradient id="smoke" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#d6cfc6"/>'
             '<stop offset="1" stop-color="#7d726a"/></radialGradient>')
    b += f'''  <g transform="translate(144 144)">
    <!-- smoke puffs, rising and fading -->
    <g opacity="${{clamp((t - 0.3) * 3, 0, 1) * clamp((1 - t) * 2.4, 0, 1)}}" transform="translate(0 ${{-30 * t}}) scale(${{0.75 + 0.5 * t}})"
       fill="url(#smoke)" stroke="#5a504a" stroke-width="2" stroke-opacity="0.6">
      <circle cx="-46" cy="10" r="34"/><circle cx="44" cy="14" r="32"/><circle cx="0" cy="-32" r="40"/>
      <circle cx="-12" cy="32" r="30"/><circle cx="24" cy="-6" r="30"/>
    </g>
    <!-- debris and sparks flying out -->
    <g fill="#2b2e38" stroke="#3b2415" stroke-width="1.5" opacity="${{clamp(1.3 - 1.6 * t, 0, 1) * step(2, f)}}">
{"".join(chunks)}    </g>
    <!-- the spiky burst -->
    <path d="{burst}" fill="#ffd23f" stroke="#e2451f" stroke-width="4" stroke-linejoin="round"
          transform="rotate(${{f * 7}}) scale(${{0.55 + 0.75 * clamp(t * 3, 0, 1)}})" opacity="${{clamp(1 - (f - 2) / 3, 0, 1)}}"/>
    <!-- fireball -->
    <g opacity="${{clamp(1.5 - 2.3 * t, 0, 1)}}" transform="scale(${{0.4 + 0.7 * clamp(t * 2.5, 0, 1)}})"
       fill="url(#fire)" stroke="#b8321a" stroke-width="3">
      <circle cx="-40" cy="8" r="38"/><circle cx="40" cy="12" r="36"/><circle cx="4" cy="-36" r="42"/>
      <circle cx="-6" cy="34" r="34"/><circle cx="0" cy="0" r="48"/>
    </g>
    <circle r="${{20 + 30 * t}}" fill="#fffbe0" opacity="${{clamp(1 - f / 4, 0, 1)}}"/>
    <g stroke="#ffd23f" stroke-width="5" stroke-linecap="round" opacity="${{clamp(1.2 - 2.2 * t, 0, 1)}}">
      <path d="M0 ${{-50 - 80 * t}} v-16 M0 ${{50 + 80 * t}} v16 M${{-50 - 80 * t}} 0 h-16 M${{50 + 80 * t}} 0 h16"/>
      <path d="M${{-36 - 56 * t}} ${{-36 - 56 * t}} l-11 -11 M${{36 + 56 * t}} ${{-36 - 56 * t}} l11 -11 M${{-36 - 56 * t}} ${{36 + 56 * t}} l-11 11 M${{36 + 56 * t}} ${{36 + 56 * t}} l11 11"/>
    </g>
    <!-- flash -->
    <circle r="${{50 + 260 * t}}" fill="url(#flash)" opacity="${{clamp(1 - f / 3, 0, 1)}}"/>
  </g>
'''
    return svg(288, 288, b, 12, "bomb blast, 12 frames centred (288 across, the blast's reach is 140): a white flash, "
               "a spiky burst and fireball, debris and sparks, then smoke that rises and fades")


# ---------------------------------------------------------------- the other classes of the element catalogue

def bar(w, h, material, bolt=None, comment=""):
    """A beam of steel or a board of wood, optionally pinned by a bolt at 'left', 'right' or 'center'."""
    if material == "wood":
        text = plank(w, h, comment, nails=bolt is None)
        body = text[text.index(">\n") + 2:text.rindex("</svg>")]
    else:
        body = defs(STEEL, DARKIRON)
        body += f'  <rect x="1.5" y="1.5" width="{f2(w - 3)}" height="{f2(h - 3)}" rx="{min(4, h / 3):g}" fill="url(#steel)" stroke="#3b2415" stroke-width="3"/>\n'
        body += f'  <path d="M5 {f2(h * 0.28)} H{f2(w - 5)}" stroke="#ffffff" stroke-width="{1.5 if h < 20 else 2}" opacity="0.5"/>\n'
        body += f'  <path d="M5 {f2(h * 0.75)} H{f2(w - 5)}" stroke="#5d7386" stroke-width="{1.5 if h < 20 else 2}" opacity="0.8"/>\n'
        for x in range(24, int(w) - 12, 40):
            body += rivet(x, h / 2, min(2.6, h / 6))
    if bolt:
        bx = {"left": h / 2 + 1, "right": w - h / 2 - 1, "center": w / 2}[bolt]
        r = h / 2 - 1.5
        body += (f'  <circle cx="{f2(bx)}" cy="{f2(h / 2)}" r="{f2(r)}" fill="url(#diron)" stroke="#3b2415" stroke-width="2"/>\n'
                 f'  <circle cx="{f2(bx)}" cy="{f2(h / 2)}" r="{f2(r * 0.45)}" fill="#8d96a3" stroke="#3b2415" stroke-width="1.2"/>\n')
        if "diron" not in body.split("</defs>")[0]:
            body = defs(DARKIRON) + body
    return svg(w, h, body, None, comment)


def scaled(text, w, h, s, frames=None, comment=""):
    inner = text[text.index(">\n") + 2:text.rindex("</svg>")]
    inner = "\n".join(l for l in inner.split("\n") if not l.strip().startswith("<!--"))
    return svg(w, h, f'  <g transform="scale({s:g})">\n{inner}  </g>\n', frames, comment)


def red_bomb():
    b = defs('<radialGradient id="rb" cx="0.35" cy="0.3" r="0.75"><stop offset="0" stop-color="#ff8a80"/>'
             '<stop offset="0.45" stop-color="#d84332"/><stop offset="1" stop-color="#7a1a14"/></radialGradient>')
    b += '''  <circle cx="40" cy="43" r="26" fill="url(#rb)" stroke="#3b2415" stroke-width="3"/>
  <ellipse cx="31" cy="33" rx="8" ry="5" transform="rotate(-35 31 33)" fill="#ffffff" opacity="0.55"/>
  <path d="M22 50 A20 20 0 0 0 52 62" fill="none" stroke="#ff8a80" stroke-width="2.5" stroke-linecap="round" opacity="0.5"/>
  <rect x="41" y="12" width="14" height="9" rx="2" fill="#5d6470" stroke="#3b2415" stroke-width="2.5" transform="rotate(20 48 16)"/>
  <path d="M49 12 C50 8 52 6 52 3" fill="none" stroke="#3b2415" stroke-width="5" stroke-linecap="round"/>
  <path d="M49 12 C50 8 52 6 52 3" fill="none" stroke="#d9b47a" stroke-width="2.5" stroke-linecap="round"/>
'''
    return svg(72, 72, b, None, "red bomb: a small red bomb with a short fuse; body circle at (40, 43)")


def small_explosive(rect):
    if rect:
        b = defs(RED)
        b += '''  <rect x="3" y="9" width="42" height="36" rx="4" fill="url(#red)" stroke="#3b2415" stroke-width="3"/>
  <rect x="3" y="20" width="42" height="12" fill="#ffd23f" stroke="#3b2415" stroke-width="2"/>
  <text x="24" y="30" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="10" fill="#3b2415">TNT</text>
  <rect x="7" y="12" width="34" height="3" rx="1.5" fill="#ffffff" opacity="0.4"/>
  <path d="M24 9 C24 5 27 4 28 1.5" fill="none" stroke="#3b2415" stroke-width="4" stroke-linecap="round"/>
  <path d="M24 9 C24 5 27 4 28 1.5" fill="none" stroke="#d9b47a" stroke-width="2" stroke-linecap="round"/>
'''
        return svg(48, 48, b, None, "small explosive box, 48 x 48")
    return scaled(simple_explosive(), 40, 40, 40 / 64, None, "small explosive: two-thirds of the dynamite bundle, 40 x 40")


def tnt_crate():
    b = defs(WOOD, RED)
    b += '''  <rect x="1.5" y="1.5" width="61" height="61" rx="5" fill="url(#wood)" stroke="#3b2415" stroke-width="3"/>
  <path d="M2 22 H62 M2 42 H62" stroke="#3b2415" stroke-width="2" opacity="0.7"/>
  <rect x="8" y="20" width="48" height="24" rx="3" fill="url(#red)" stroke="#3b2415" stroke-width="2.5"/>
  <text x="32" y="38" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="15" fill="#ffd23f"
        stroke="#3b2415" stroke-width="3" paint-order="stroke">TNT</text>
  <path d="M5 58 V7 Q5 5 7 5 H58" fill="none" stroke="#ffffff" stroke-width="2" opacity="0.35"/>
'''
    for (x, y) in [(7, 7), (57, 7), (7, 57), (57, 57)]:
        b += nail(x, y, 2.4)
    return svg(64, 64, b, None, "explosive crate, 64 x 64")


def cask(part):
    """A wooden cask with iron hoops: whole (80 x 96), or its top or bottom half (80 x 48)."""
    b = defs(WOOD, DARKIRON, '<clipPath id="c"><path d="M10 4 Q40 -2 70 4 Q80 48 70 92 Q40 98 10 92 Q0 48 10 4 Z"/></clipPath>')
    g = '''  <path d="M10 4 Q40 -2 70 4 Q80 48 70 92 Q40 98 10 92 Q0 48 10 4 Z" fill="url(#wood)"/>
  <g clip-path="url(#c)">
    <path d="M22 0 Q18 48 22 96 M40 0 V96 M58 0 Q62 48 58 96" stroke="#8a5428" stroke-width="2" fill="none" opacity="0.8"/>
    <rect x="0" y="16" width="80" height="8" fill="url(#diron)"/>
    <rect x="0" y="72" width="80" height="8" fill="url(#diron)"/>
    <rect x="0" y="16" width="80" height="2" fill="#ffffff" opacity="0.3"/>
    <rect x="0" y="72" width="80" height="2" fill="#ffffff" opacity="0.3"/>
    <rect x="12" y="0" width="8" height="96" fill="#ffffff" opacity="0.18"/>
    <rect x="62" y="0" width="10" height="96" fill="#3b2415" opacity="0.18"/>
  </g>
  <path d="M10 4 Q40 -2 70 4 Q80 48 70 92 Q40 98 10 92 Q0 48 10 4 Z" fill="none" stroke="#3b2415" stroke-width="3" stroke-linejoin="round"/>
'''
    if part == "whole":
        return svg(80, 96, b + g, None, "heavy cask: oak staves and iron hoops, 80 x 96")
    y = 0 if part == "top" else -48
    return svg(80, 48, b + f'  <g transform="translate(0 {y})">\n{g}  </g>\n', None,
               f"the cask's {part} half, 80 x 48")


def coin():
    b = defs(GOLD)
    b += f'''  <circle cx="16" cy="16" r="14.5" fill="url(#gold)" stroke="#3b2415" stroke-width="3"/>
  <circle cx="16" cy="16" r="10" fill="none" stroke="#e58a0c" stroke-width="1.5"/>
  <path d="{star_path(16, 16.5, 7, 3.2)}" fill="#fff09a" stroke="#e58a0c" stroke-width="1"/>
  <path d="M7 11 A10 10 0 0 1 13 6" fill="none" stroke="#ffffff" stroke-width="2" stroke-linecap="round" opacity="0.7"/>
'''
    return svg(32, 32, b, None, "gold coin, 32 x 32")


def ram():
    b = defs(WOOD, DARKIRON)
    b += '''  <rect x="2" y="10" width="130" height="28" rx="12" fill="url(#wood)" stroke="#3b2415" stroke-width="3"/>
  <path d="M10 20 h60 M30 30 h80" stroke="#8a5428" stroke-width="1.5" opacity="0.8"/>
  <rect x="30" y="8" width="8" height="32" rx="2" fill="url(#diron)" stroke="#3b2415" stroke-width="2"/>
  <rect x="90" y="8" width="8" height="32" rx="2" fill="url(#diron)" stroke="#3b2415" stroke-width="2"/>
  <path d="M124 6 H146 Q158 6 158 24 Q158 42 146 42 H124 Z" fill="url(#diron)" stroke="#3b2415" stroke-width="3" stroke-linejoin="round"/>
  <path d="M128 11 H146" stroke="#ffffff" stroke-width="2" opacity="0.35"/>
  <ellipse cx="6" cy="24" rx="3" ry="10" fill="#e1b07a" stroke="#3b2415" stroke-width="2"/>
'''
    return svg(160, 48, b, None, "ram: a log with an iron head pointing right, 160 x 48")


def rocket_body():
    b = defs(RED, CREAM)
    b += '''  <g stroke="#3b2415" stroke-width="3" stroke-linejoin="round">
    <rect x="4" y="10" width="12" height="36" rx="3" fill="#5d6470"/>
    <rect x="14" y="4" width="118" height="48" rx="10" fill="url(#cream)"/>
    <path d="M130 4 C150 6 162 18 166 28 C162 38 150 50 130 52 Z" fill="url(#red)"/>
  </g>
  <rect x="34" y="4" width="12" height="48" fill="#e53935" stroke="#3b2415" stroke-width="2"/>
  <rect x="92" y="4" width="12" height="48" fill="#e53935" stroke="#3b2415" stroke-width="2"/>
  <circle cx="70" cy="28" r="9" fill="#8fd0ee" stroke="#3b2415" stroke-width="3"/>
  <rect x="18" y="9" width="110" height="4" rx="2" fill="#ffffff" opacity="0.6"/>
'''
    return svg(168, 56, b, None, "rocket body of the composite rocket, pointing right; the flame goes at the left")


def rocket_wing(kind):
    b = defs(RED)
    if kind == "Middle":
        b += '''  <path d="M2 10 L40 4 L44 20 L2 26 Z" fill="url(#red)" stroke="#3b2415" stroke-width="3" stroke-linejoin="round"/>
  <path d="M6 13 L36 8" stroke="#ffffff" stroke-width="2" opacity="0.5" stroke-linecap="round"/>
'''
        return svg(48, 30, b, None, "the composite rocket's middle fin")
    top = kind == "Top"
    d = "M2 46 L24 4 H44 L40 46 Z" if top else "M2 2 L24 44 H44 L40 2 Z"
    b += f'''  <path d="{d}" fill="url(#red)" stroke="#3b2415" stroke-width="3" stroke-linejoin="round"/>
  <path d="{"M26 8 H40" if top else "M8 6 H36"}" stroke="#ffffff" stroke-width="2" opacity="0.5" stroke-linecap="round"/>
'''
    return svg(48, 48, b, None, f"the composite rocket's {kind.lower()} fin")


def wall_spring(bottom):
    if bottom:
        return spring().replace("spring at rest", "bottom spring (a composite part)")
    inner = spring()
    inner = inner[inner.index(">\n") + 2:inner.rindex("</svg>")]
    inner = "\n".join(l for l in inner.split("\n") if not l.strip().startswith("<!--"))
    return svg(64, 96, f'  <g transform="translate(64 0) rotate(90)">\n{inner}  </g>\n', None,
               "wall spring: the spring on its side, the pad facing right")


def resize_small_box():
    t = resize_box()
    return scaled(t, 160, 160, 0.8, 4, "growing box, 4 frames: 80, 107, 133 and 160 square, centred; frame 4 grown")


def strong_box():
    b = block("Tree", "rect", 96, 96, "StrongBox")
    b += """  <defs>DIRON</defs>
  <g stroke="#3b2415" stroke-width="2.5">
    <rect x="1.5" y="20" width="93" height="12" fill="url(#diron)"/>
    <rect x="1.5" y="64" width="93" height="12" fill="url(#diron)"/>
    <rect x="1.5" y="1.5" width="14" height="14" rx="3" fill="url(#diron)"/>
    <rect x="80.5" y="1.5" width="14" height="14" rx="3" fill="url(#diron)"/>
    <rect x="1.5" y="80.5" width="14" height="14" rx="3" fill="url(#diron)"/>
    <rect x="80.5" y="80.5" width="14" height="14" rx="3" fill="url(#diron)"/>
  </g>
  <path d="M4 22.5 H92 M4 66.5 H92" stroke="#ffffff" stroke-width="1.5" opacity="0.35"/>
""".replace("DIRON", DARKIRON)
    for x in (12, 36, 60, 84):
        b += rivet(x, 26, 2.2) + rivet(x, 70, 2.2)
    return svg(96, 96, b, None, "strong box 96 x 96: an oak crate with iron bands and corners")


def extra_pieces():
    return [
        (P1, "AssetLevelElementRedBomb", red_bomb(), "explosives"),
        (P1, "AssetLevelElementSimpleSmallExplosive", small_explosive(False), "explosives"),
        (P1, "AssetLevelElementRectSimpleSmallExplosive", small_explosive(True), "explosives"),
        (P1, "AssetLevelElementRectSimpleExplosive", tnt_crate(), "explosives"),
        (P1, "AssetLevelElementTonna", cask("whole"), "structure"),
        (P2, "AssetLevelElementTonnaTop", cask("top"), "structure"),
        (P2, "AssetLevelElementTonnaBot", cask("bottom"), "structure"),
        (P2, "AssetLevelElementBarrowBoard", barrow_board(), "structure"),
        (P2, "AssetLevelElementBoardWood", bar(192, 24, "wood", comment="wooden board 192 x 24"), "structure"),
        (P2, "AssetLevelElementBoardLongWood", bar(320, 20, "wood", comment="long wooden board 320 x 20"), "structure"),
        (P1, "AssetLevelElementSmallFixedBoard", bar(128, 16, "wood", comment="small wooden board 128 x 16"), "structure"),
        (P1, "AssetLevelElementTriangle", svg(137, 69, block("Tree", "triangle", 137, 69, "Triangle"), None, "wooden triangle 137 x 69"), "structure"),
        (P2, "AssetLevelElementSmallFixedBoardLeft", bar(128, 16, "wood", "left", "small board pinned at its left end"), "structure"),
        (P2, "AssetLevelElementSmallFixedBoardRight", bar(128, 16, "wood", "right", "small board pinned at its right end"), "structure"),
        (P2, "AssetLevelElementSmallFixedBoardCenter", bar(128, 16, "wood", "center", "small board pinned at its middle"), "structure"),
        (P2, "AssetLevelElementSmallFreeBoard", bar(128, 16, "wood", comment="small loose board 128 x 16"), "structure"),
        (P2, "AssetLevelElementSmallBoard", bar(96, 16, "wood", comment="small board of a composite, 96 x 16"), "structure"),
        (P2, "AssetLevelElementBridgePart", bar(64, 16, "wood", comment="bridge plank 64 x 16"), "structure"),
        (P2, "AssetLevelElementSmallBeam", bar(128, 16, "steel", comment="small steel beam 128 x 16"), "structure"),
        (P2, "AssetLevelElementBeam1", bar(256, 24, "steel", comment="steel beam 256 x 24"), "structure"),
        (P2, "AssetLevelElementFreeBeam", bar(256, 24, "steel", comment="loose steel beam 256 x 24"), "structure"),
        (P2, "AssetLevelElementBeamRightJoint", bar(256, 24, "steel", "right", "steel beam pinned at its right end"), "structure"),
        (P2, "AssetLevelElementBeamCenterJoint", bar(256, 24, "steel", "center", "steel beam pinned at its middle"), "structure"),
        (P1, "AssetLevelElementBar", bar(160, 12, "steel", comment="iron bar of a composite, 160 x 12"), "structure"),
        (P2, "AssetLevelElementSteelBox", svg(96, 96, block("Steel", "rect", 96, 96, "SteelBox"), None, "steel box 96 x 96"), "structure"),
        (P2, "AssetLevelElementMiddleSteelBox", svg(64, 64, block("Steel", "rect", 64, 64, "MiddleSteelBox"), None, "steel box 64 x 64"), "structure"),
        (P2, "AssetLevelElementSmallSteelBox", svg(48, 48, block("Steel", "rect", 48, 48, "SmallSteelBox"), None, "steel box 48 x 48"), "structure"),
        (P2, "AssetLevelElementDynamicSteelBox", svg(64, 64, block("Steel", "rect", 64, 64, "DynamicSteelBox"), None, "loose steel box 64 x 64"), "structure"),
        (P2, "AssetLevelElementStrongBox", strong_box(), "structure"),
        (P2, "AssetLevelElementWoodBox", static_wood_box().replace("static wooden crate", "wooden crate"), "structure"),
        (P2, "AssetLevelElementCircleWood", svg(64, 64, block("Tree", "circle", 64, 64, "CircleWood"), None, "wooden log end, circle 64"), "structure"),
        (P2, "AssetLevelElementTriangleBig", svg(182, 91, block("Stone", "triangle", 182, 91, "TriangleBig"), None, "big stone triangle 182 x 91"), "structure"),
        (P2, "AssetLevelElementStaticBiglTriangle", svg(182, 91, block("Stone", "triangle", 182, 91, "StaticBigl"), None, "big static stone triangle 182 x 91"), "structure"),
        (P2, "AssetLevelElementCoin", coin(), "structure"),
        (P2, "AssetLevelElementRam", ram(), "structure"),
        (P2, "AssetLevelElementWheelBarrow", scaled(wheel(), 48, 48, 48 / 77, None, "small barrow wheel, circle 48"), "structure"),
        (P2, "AssetLevelElementWheelCannonSmall", scaled(wheel(), 56, 56, 56 / 77, None, "small cannon wheel, circle 56"), "structure"),
        (P1, "AssetLevelElementRocketBody", rocket_body(), "devices"),
        (P1, "AssetLevelElementRocketWingTop", rocket_wing("Top"), "devices"),
        (P1, "AssetLevelElementRocketWingMiddle", rocket_wing("Middle"), "devices"),
        (P1, "AssetLevelElementRocketWingBot", rocket_wing("Bot"), "devices"),
        (P1, "AssetLevelElementWallSpring", wall_spring(False), "devices"),
        (P1, "AssetLevelElementBottomSpring", wall_spring(True), "devices"),
        (P1, "AssetLevelElementResizeBox", resize_small_box(), "devices"),
        (P2, "AssetAnimationBoss1", animation_boss(1), "effects"),
        (P2, "AssetAnimationBoss2", animation_boss(2), "effects"),
        (P2, "AssetAnimationBoss3", animation_boss(3), "effects"),
    ]


# ---------------------------------------------------------------- held boss clips

BOSSES = {
    # fur light, fur dark, ear inside, hat and its band
    1: dict(name="fox", top="#ffb347", bot="#d2661e", ear="#fde2a7", hat="flatcap", hc="#6b8e3a", hb="#4f6b29"),
    2: dict(name="wolf", top="#b7bec8", bot="#6f7883", ear="#e7d9cf", hat="bowler", hc="#3a3f48", hb="#c0392b"),
    3: dict(name="badger", top="#8d86b8", bot="#4f4690", ear="#d8cfe8", hat="tophat", hc="#2c2858", hb="#ffd166"),
}


def boss_hat(kind, c, band):
    if kind == "flatcap":
        return (f'<path d="M-40 -34 Q-36 -62 0 -62 Q34 -62 40 -40 Q62 -38 58 -30 Q30 -28 -40 -34 Z" fill="{c}" '
                f'stroke="{O}" stroke-width="3" stroke-linejoin="round"/>'
                f'<path d="M-30 -44 Q0 -56 30 -46" fill="none" stroke="{band}" stroke-width="2"/>')
    if kind == "bowler":
        return (f'<ellipse cx="0" cy="-38" rx="44" ry="8" fill="{c}" stroke="{O}" stroke-width="3"/>'
                f'<path d="M-28 -40 Q-28 -76 0 -76 Q28 -76 28 -40 Z" fill="{c}" stroke="{O}" stroke-width="3"/>'
                f'<path d="M-28 -46 H28 V-40 H-28 Z" fill="{band}" stroke="{O}" stroke-width="2"/>'
                '<path d="M-18 -66 Q-12 -72 -4 -72" fill="none" stroke="#ffffff" stroke-width="3" '
                'stroke-linecap="round" opacity="0.35"/>')
    return (f'<ellipse cx="0" cy="-38" rx="42" ry="7" fill="{c}" stroke="{O}" stroke-width="3"/>'
            f'<rect x="-24" y="-90" width="48" height="52" rx="3" fill="{c}" stroke="{O}" stroke-width="3"/>'
            f'<rect x="-24" y="-52" width="48" height="9" fill="{band}" stroke="{O}" stroke-width="2"/>'
            '<path d="M-16 -84 V-58" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.3"/>')


def animation_boss(n):
    k = BOSSES[n]
    fur = (f'<linearGradient id="fur" x1="0" y1="0" x2="0.3" y2="1"><stop offset="0" stop-color="{k["top"]}"/>'
           f'<stop offset="1" stop-color="{k["bot"]}"/></linearGradient>')
    b = defs(fur)
    rise = "clamp(f / 7, 0, 1)"
    land = "clamp((f - 7) / 5, 0, 1)"
    scar = ('\n      <path d="M22 -30 L30 -14 M26 -30 L20 -24" stroke="#a8342a" stroke-width="2" '
            'stroke-linecap="round"/>' if n == 2 else "")
    stripe = ('\n      <path d="M0 -40 Q-4 -20 0 -6 Q4 -20 0 -40 Z" fill="#ffffff" opacity="0.85"/>'
              if n == 3 else "")
    b += f'''  <ellipse cx="80" cy="168" rx="${{20 + 26 * {rise}}}" ry="7" fill="{O}" opacity="${{0.3 * {rise}}}"/>
  <g transform="translate(80 ${{112 + 80 * (1 - {rise}) * (1 - {rise}) - 10 * sin({land} * pi)}})" opacity="${{clamp(f / 2, 0, 1)}}">
    <g transform="scale(${{1 + 0.07 * sin({land} * pi)}} ${{1 - 0.07 * sin({land} * pi)}})">
      <path d="M-44 -16 L-40 -58 L-12 -36 Z M44 -16 L40 -58 L12 -36 Z" fill="url(#fur)" stroke="{O}" stroke-width="3" stroke-linejoin="round"/>
      <path d="M-38 -24 L-37 -48 L-20 -34 Z M38 -24 L37 -48 L20 -34 Z" fill="{k["ear"]}"/>
      <ellipse cx="0" cy="0" rx="48" ry="42" fill="url(#fur)" stroke="{O}" stroke-width="3"/>
      <path d="M-30 -24 Q-10 -34 6 -30" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.35"/>{stripe}
      <ellipse cx="0" cy="20" rx="28" ry="19" fill="#fbf5e8" stroke="{O}" stroke-width="2.5"/>
      <path d="M-47 -8 Q-24 -24 0 -10 Q24 -24 47 -8 Q42 10 20 5 Q0 0 -20 5 Q-42 10 -47 -8 Z" fill="#2b2e38" stroke="{O}" stroke-width="2"/>
      <g transform="translate(0 ${{-3 * step(12, f)}})">
        <path d="M-30 -22 L-8 -16 M30 -22 L8 -16" stroke="{O}" stroke-width="4" stroke-linecap="round"/>
      </g>
      <circle cx="-18" cy="-6" r="7" fill="#ffffff"/><circle cx="18" cy="-6" r="7" fill="#ffffff"/>
      <circle cx="${{-16 + 2 * sin(t * 2 * pi)}}" cy="-5" r="3.5" fill="{O}"/><circle cx="${{20 + 2 * sin(t * 2 * pi)}}" cy="-5" r="3.5" fill="{O}"/>
      <ellipse cx="0" cy="12" rx="8" ry="5.5" fill="#2b2e38" stroke="{O}" stroke-width="1.5"/>
      <path d="M-3 10 Q0 8 3 10" fill="none" stroke="#ffffff" stroke-width="1.5" opacity="0.6"/>
      <path d="M-16 26 Q0 ${{30 + 6 * {land}}} 16 26" fill="none" stroke="{O}" stroke-width="3" stroke-linecap="round"/>
      <path d="M6 ${{28 + 2 * {land}}} l3 6 l3 -6" fill="#ffffff" stroke="{O}" stroke-width="1.5" stroke-linejoin="round"/>{scar}
      {boss_hat(k["hat"], k["hc"], k["hb"])}
    </g>
  </g>
  <path transform="translate(118 36) scale(${{step(13, f) * (1.2 - 0.3 * step(15, f))}})" d="M0 -8 L2 -2 L8 0 L2 2 L0 8 L-2 2 L-8 0 L-2 -2 Z" fill="#fffbe0" stroke="#e58a0c" stroke-width="1.2"/>
'''
    return svg(160, 180, b, 16, f"boss {n}, the {k['name']} in a bandit mask, 16 frames centred: rises from below, "
               "lands with a squash, raises its brows and glints; held on its last frame")
