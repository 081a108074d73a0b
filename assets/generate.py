#!/usr/bin/python3
"""Draws Tallowin's built-in pictures: the faceplate and the control skins.

Every picture is drawn in logical panel units and rendered at display scales
1, 1.5 and 2 into assets/pictures/. The output is deterministic: the brushed
texture comes from a seeded generator and text is drawn unhinted in the
bundled Jost Medium, the only face fontconfig is allowed to see.

Run with Debian's python3-cairo:  /usr/bin/python3 assets/generate.py
"""

import math
import os
import random
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_DIR = os.path.join(HERE, "fonts")
OUT_DIR = os.path.join(HERE, "pictures")

SCALES = ((1.0, "100"), (1.5, "150"), (2.0, "200"))

# fontconfig reads its configuration once, on first use: point it at the bundled
# typeface only, so every text is Jost Medium whatever the machine has installed.
_FC_TMP = tempfile.mkdtemp(prefix="tallowin-fc-")
with open(os.path.join(_FC_TMP, "fonts.conf"), "w", encoding="utf-8") as _conf:
    _conf.write(
        '<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
        "<fontconfig>\n"
        f"  <dir>{FONT_DIR}</dir>\n"
        f"  <cachedir>{os.path.join(_FC_TMP, 'cache')}</cachedir>\n"
        "</fontconfig>\n")
os.environ["FONTCONFIG_FILE"] = os.path.join(_FC_TMP, "fonts.conf")

import cairo  # noqa: E402  (after the fontconfig setup above)

FONT = "Jost"

# ---------------------------------------------------------------------------
# Panel description (logical units), as the editor lays the controls out; check.py --tables
# compares it with the product's tables.

PANEL_W, PANEL_H = 1290, 150

KNOBS = (  # key, name, rect, scale-end labels
    ("gain", "Gain", (218, 60, 64, 64), ("0", "20")),
    ("decay", "Decay", (410, 60, 64, 64), ("1", "5000")),
    ("gamma", "Gamma", (520, 60, 64, 64), ("0.1", "10")),
    ("bit_depth", "Bit Depth", (618, 60, 64, 64), ("1", "16")),
    ("smoothing", "Smoothing", (716, 60, 64, 64), ("0", "100")),
    ("mix", "Mix", (1160, 60, 64, 64), ("0", "100")),
)
BUTTON_RECT = ("Auto Gain", (297, 77, 30, 30))
LEVERS = (  # name, rect, position labels from the first (down) to the last (up)
    ("Detect", (349, 69, 46, 46), ("Peak", "Range")),
    ("Crush Mode", (1023, 69, 46, 46), ("Asymmetric", "Symmetric")),
    ("Stereo", (1085, 69, 46, 46), ("Mono", "Separate", "Linked")),
)
SCREEN = (833, 45, 150, 74)
SCREEN_RGB = (169, 184, 114)

SWEEP = 270.0
KNOB_STEP = 15.0
KNOB_BODY_FRAMES = 6

# ---------------------------------------------------------------------------
# Palette

def rgb(r, g, b, a=255):
    return (r / 255.0, g / 255.0, b / 255.0, a / 255.0)


PLATE_TOP = (47, 49, 53)
PLATE_BOTTOM = (34, 35, 38)
LABEL = rgb(228, 230, 233)
DIM = rgb(150, 154, 161)
FAINT = rgb(118, 122, 129)
ACCENT = rgb(255, 154, 46)
ACCENT_DEEP = rgb(204, 104, 20)

NAME_SIZE = 11.0
NAME_BASELINE = 45.0
POS_SIZE = 8.0
SCALE_SIZE = 7.0


# ---------------------------------------------------------------------------
# Drawing helpers

def font_options():
    opts = cairo.FontOptions()
    opts.set_antialias(cairo.ANTIALIAS_GRAY)
    opts.set_hint_style(cairo.HINT_STYLE_NONE)
    opts.set_hint_metrics(cairo.HINT_METRICS_OFF)
    return opts


def new_picture(lw, lh, scale):
    pw, ph = round(lw * scale), round(lh * scale)
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, pw, ph)
    ctx = cairo.Context(surface)
    ctx.scale(scale, scale)
    ctx.set_font_options(font_options())
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    return surface, ctx


def text_width(ctx, s, size, spacing=0.0):
    ctx.set_font_size(size)
    return ctx.text_extents(s).x_advance + spacing * max(len(s) - 1, 0)


def draw_text(ctx, s, x, y, size, colour, align="center", spacing=0.0,
              shadow=True, scale=1.0):
    """Draws a line of text with its baseline at y; align picks what x means."""
    ctx.set_font_size(size)
    w = text_width(ctx, s, size, spacing)
    if align == "center":
        x -= w / 2
    elif align == "right":
        x -= w
    layers = []
    if shadow:
        layers.append(((0, 0, 0, 0.55), 0.0, 1.0 / scale))
    layers.append((colour, 0.0, 0.0))
    for col, dx, dy in layers:
        ctx.set_source_rgba(*col)
        if spacing == 0.0:
            ctx.move_to(x + dx, y + dy)
            ctx.show_text(s)
        else:
            cx = x
            for ch in s:
                ctx.move_to(cx + dx, y + dy)
                ctx.show_text(ch)
                cx += ctx.text_extents(ch).x_advance + spacing
    return w


def rounded_rect(ctx, x, y, w, h, r):
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def polar(cx, cy, r, deg):
    """Point at radius r, deg degrees clockwise from straight up."""
    a = math.radians(deg)
    return cx + r * math.sin(a), cy - r * math.cos(a)


def radial_shadow(ctx, cx, cy, r0, r1, alpha):
    g = cairo.RadialGradient(cx, cy, r0, cx, cy, r1)
    g.add_color_stop_rgba(0, 0, 0, 0, alpha)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    ctx.set_source(g)
    ctx.arc(cx, cy, r1, 0, 2 * math.pi)
    ctx.fill()


def linear(x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for off, col in stops:
        g.add_color_stop_rgba(off, *col)
    return g


# ---------------------------------------------------------------------------
# Faceplate

def brushed_plate(pw, ph, scale):
    """Opaque brushed-anodised background at pixel size pw x ph."""
    rnd = random.Random(0x7A110)
    streak = max(int(48 * scale), 4)
    data = bytearray(pw * ph * 4)
    for y in range(ph):
        t = y / max(ph - 1, 1)
        base = [PLATE_TOP[i] + (PLATE_BOTTOM[i] - PLATE_TOP[i]) * t for i in range(3)]
        row_shift = (rnd.random() - 0.5) * 2.2
        # A long running average of white noise makes the horizontal streaks.
        raw = [rnd.random() - 0.5 for _ in range(pw + streak)]
        acc = sum(raw[:streak])
        smooth = []
        for x in range(pw):
            smooth.append(acc / streak)
            acc += raw[x + streak] - raw[x]
        norm = 3.2 * math.sqrt(streak / 12.0) * 2.0
        off = y * pw * 4
        for x in range(pw):
            d = row_shift + smooth[x] * norm + (raw[x] * 1.6)
            b = min(max(int(base[2] + d + 0.5), 0), 255)
            g = min(max(int(base[1] + d + 0.5), 0), 255)
            r = min(max(int(base[0] + d + 0.5), 0), 255)
            data[off] = b
            data[off + 1] = g
            data[off + 2] = r
            data[off + 3] = 255
            off += 4
    return data


def hairline(ctx, x0, y0, x1, y1, colour, scale, width_px=1.0):
    ctx.set_source_rgba(*colour)
    ctx.set_line_width(width_px / scale)
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    ctx.stroke()


def engraved_vline(ctx, x, y0, y1, scale):
    p = 1.0 / scale
    hairline(ctx, x, y0, x, y1, (0, 0, 0, 0.45), scale)
    hairline(ctx, x + p, y0, x + p, y1, (1, 1, 1, 0.07), scale)


def screw(ctx, cx, cy, scale):
    radial_shadow(ctx, cx + 0.4, cy + 0.8, 2.5, 5.2, 0.55)
    ctx.arc(cx, cy, 4.0, 0, 2 * math.pi)
    ctx.set_source(linear(cx, cy - 4, cx, cy + 4,
                          ((0, rgb(120, 124, 131)), (1, rgb(52, 54, 58)))))
    ctx.fill()
    ctx.arc(cx, cy, 3.2, 0, 2 * math.pi)
    ctx.set_source(linear(cx, cy - 3, cx, cy + 3,
                          ((0, rgb(70, 73, 78)), (1, rgb(104, 108, 114)))))
    ctx.fill()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(1.0)
    ctx.set_source_rgba(0, 0, 0, 0.6)
    ctx.move_to(*polar(cx, cy, 2.3, 30))
    ctx.line_to(*polar(cx, cy, 2.3, 210))
    ctx.stroke()


def knob_scale(ctx, rect, ends, scale):
    x, y, w, h = rect
    cx, cy = x + w / 2, y + h / 2
    n = 11
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for i in range(n):
        a = -SWEEP / 2 + SWEEP * i / (n - 1)
        major = i in (0, n // 2, n - 1)
        r0, r1 = 26.6, (30.6 if major else 29.2)
        ctx.set_line_width(1.15 if major else 0.9)
        ctx.set_source_rgba(*(LABEL[:3] + ((0.85,) if major else (0.45,))))
        ctx.move_to(*polar(cx, cy, r0, a))
        ctx.line_to(*polar(cx, cy, r1, a))
        ctx.stroke()
    lo, hi = ends
    lx, ly = polar(cx, cy, 30.0, -SWEEP / 2)
    hx, hy = polar(cx, cy, 30.0, SWEEP / 2)
    draw_text(ctx, lo, lx - 1.0, ly + 9.0, SCALE_SIZE, DIM, "center", scale=scale)
    draw_text(ctx, hi, hx + 1.0, hy + 9.0, SCALE_SIZE, DIM, "center", scale=scale)


def screen_bezel(ctx, scale):
    x, y, w, h = SCREEN
    m = 6.0
    # soft shadow of the recess onto the plate and a lit lower lip
    rounded_rect(ctx, x - m - 0.5, y - m - 0.5, w + 2 * m + 1, h + 2 * m + 1.5, 6.0)
    ctx.set_source(linear(0, y - m, 0, y + h + m,
                          ((0, (0, 0, 0, 0.35)), (0.85, (0, 0, 0, 0.0)),
                           (1, (1, 1, 1, 0.09)))))
    ctx.fill()
    rounded_rect(ctx, x - m, y - m, w + 2 * m, h + 2 * m, 5.5)
    ctx.set_source(linear(0, y - m, 0, y + h + m,
                          ((0, rgb(12, 12, 14)), (1, rgb(27, 28, 31)))))
    ctx.fill()
    # glass margin: a thin dark green ring just outside the screen
    rounded_rect(ctx, x - 1.5, y - 1.5, w + 3, h + 3, 2.0)
    ctx.set_source_rgba(*rgb(40, 46, 28))
    ctx.fill()
    ctx.rectangle(x, y, w, h)
    ctx.set_source_rgba(*rgb(*SCREEN_RGB))
    ctx.fill()
    # the widget paints the screen itself; the plate shows the same colour


def logo(ctx, scale):
    # The crusher's mark: one cycle of a sine, faint, and its quantised steps.
    x0, ym, amp, width, levels = 26.0, 86.0, 11.0, 31.0, 12
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_width(1.0)
    ctx.set_source_rgba(*ACCENT[:3], 0.35)
    for i in range(65):
        t = i / 64
        pt = (x0 + t * width, ym - amp * math.sin(2 * math.pi * t))
        (ctx.move_to if i == 0 else ctx.line_to)(*pt)
    ctx.stroke()
    step = width / levels
    ctx.move_to(x0, ym)
    for k in range(levels):
        v = math.sin(2 * math.pi * (k + 0.5) / levels)
        yy = ym - amp * round(v * 3) / 3
        ctx.line_to(x0 + k * step, yy)
        ctx.line_to(x0 + (k + 1) * step, yy)
    ctx.line_to(x0 + width, ym)
    ctx.set_line_join(cairo.LINE_JOIN_MITER)
    ctx.set_line_width(1.7)
    ctx.set_source_rgba(*ACCENT)
    ctx.stroke()
    ctx.restore()
    tx = x0 + width + 11.0
    draw_text(ctx, "Tallowin", tx, 95.0, 27.0, LABEL, "left", scale=scale)
    draw_text(ctx, "OSTREL LABS", tx + 1.0, 112.0, 8.0, ACCENT, "left",
              spacing=1.9, scale=scale)


def faceplate(scale):
    pw, ph = round(PANEL_W * scale), round(PANEL_H * scale)
    stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_ARGB32, pw)
    assert stride == pw * 4
    data = brushed_plate(pw, ph, scale)
    surface = cairo.ImageSurface.create_for_data(data, cairo.FORMAT_ARGB32, pw, ph, stride)
    ctx = cairo.Context(surface)
    ctx.scale(scale, scale)
    ctx.set_font_options(font_options())
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)

    # edge bevel: a lit top edge and a dark bottom edge
    p = 1.0 / scale
    hairline(ctx, 0, p / 2, PANEL_W, p / 2, (1, 1, 1, 0.16), scale)
    hairline(ctx, 0, PANEL_H - p / 2, PANEL_W, PANEL_H - p / 2, (0, 0, 0, 0.6), scale)
    hairline(ctx, p / 2, 0, p / 2, PANEL_H, (1, 1, 1, 0.06), scale)
    hairline(ctx, PANEL_W - p / 2, 0, PANEL_W - p / 2, PANEL_H, (0, 0, 0, 0.4), scale)

    for sx in (11.0, PANEL_W - 11.0):
        for sy in (11.0, PANEL_H - 11.0):
            screw(ctx, sx, sy, scale)

    logo(ctx, scale)

    for x in (200.0, 497.0, 806.0, 1003.0):
        engraved_vline(ctx, x, 26.0, 130.0, scale)

    for _key, name, rect, ends in KNOBS:
        x, _y, w, _h = rect
        knob_scale(ctx, rect, ends, scale)
        draw_text(ctx, name, x + w / 2, NAME_BASELINE, NAME_SIZE, LABEL, scale=scale)

    name, (bx, by, bw, bh) = BUTTON_RECT
    draw_text(ctx, name, bx + bw / 2, NAME_BASELINE, NAME_SIZE, LABEL, scale=scale)
    # a recessed collar under the button
    cx, cy = bx + bw / 2, by + bh / 2
    radial_shadow(ctx, cx, cy + 0.6, 13.0, 17.5, 0.5)

    for name, (lx, ly, lw, lh), labels in LEVERS:
        cx, cy = lx + lw / 2, ly + lh / 2
        draw_text(ctx, name, cx, NAME_BASELINE, NAME_SIZE, LABEL, scale=scale)
        draw_text(ctx, labels[-1], cx, ly - 3.0, POS_SIZE, DIM, scale=scale)
        draw_text(ctx, labels[0], cx, ly + lh + 9.0, POS_SIZE, DIM, scale=scale)
        if len(labels) == 3:
            draw_text(ctx, labels[1], lx + lw - 7.5, cy + 2.8, POS_SIZE, DIM,
                      "left", scale=scale)

    screen_bezel(ctx, scale)
    surface.flush()
    return surface


# ---------------------------------------------------------------------------
# Knob: layer 0 the pointer, layers 1..6 the body with its grip turned by 2.5°
# steps (the grip repeats every 15°, so six frames cover every angle).

KNOB_C = 32.0
SKIRT_R = 23.0
CAP_R = 16.5
GRIPS = int(round(360.0 / KNOB_STEP))


def knob_body(scale, turn):
    surface, ctx = new_picture(64, 64, scale)
    c = KNOB_C
    radial_shadow(ctx, c, c + 2.0, SKIRT_R - 3.0, SKIRT_R + 5.0, 0.7)
    # skirt
    ctx.arc(c, c, SKIRT_R, 0, 2 * math.pi)
    ctx.set_source(linear(0, c - SKIRT_R, 0, c + SKIRT_R,
                          ((0, rgb(82, 86, 93)), (0.5, rgb(46, 48, 53)),
                           (1, rgb(24, 25, 28)))))
    ctx.fill()
    # grip grooves, turned with the knob
    ctx.save()
    ctx.arc(c, c, SKIRT_R - 0.3, 0, 2 * math.pi)
    ctx.clip()
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)
    for i in range(GRIPS):
        a = i * KNOB_STEP + turn
        # brightness of the groove's lit flank follows the fixed top light
        lit = 0.5 + 0.5 * math.cos(math.radians(a))
        ctx.set_line_width(1.5)
        ctx.set_source_rgba(0, 0, 0, 0.55)
        ctx.move_to(*polar(c, c, CAP_R + 1.2, a))
        ctx.line_to(*polar(c, c, SKIRT_R + 1.0, a))
        ctx.stroke()
        ctx.set_line_width(0.7)
        ctx.set_source_rgba(1, 1, 1, 0.05 + 0.16 * lit)
        ctx.move_to(*polar(c, c, CAP_R + 1.2, a + 3.2))
        ctx.line_to(*polar(c, c, SKIRT_R + 1.0, a + 3.2))
        ctx.stroke()
    ctx.restore()
    # skirt rim: a lit upper edge
    ctx.set_line_width(0.8)
    ctx.arc(c, c, SKIRT_R - 0.4, 0, 2 * math.pi)
    ctx.set_source(linear(0, c - SKIRT_R, 0, c + SKIRT_R,
                          ((0, (1, 1, 1, 0.28)), (0.5, (1, 1, 1, 0.04)),
                           (1, (0, 0, 0, 0.4)))))
    ctx.stroke()
    # cap shadow on the skirt
    radial_shadow(ctx, c, c + 1.0, CAP_R - 1.0, CAP_R + 2.6, 0.55)
    # cap: satin dark metal lit from above
    ctx.arc(c, c, CAP_R, 0, 2 * math.pi)
    ctx.set_source(linear(0, c - CAP_R, 0, c + CAP_R,
                          ((0, rgb(74, 77, 84)), (1, rgb(36, 38, 42)))))
    ctx.fill()
    sheen = cairo.RadialGradient(c - 4.0, c - 7.0, 0.0, c - 4.0, c - 7.0, CAP_R * 1.1)
    sheen.add_color_stop_rgba(0, 1, 1, 1, 0.14)
    sheen.add_color_stop_rgba(1, 1, 1, 1, 0.0)
    ctx.arc(c, c, CAP_R, 0, 2 * math.pi)
    ctx.set_source(sheen)
    ctx.fill()
    ctx.set_line_width(0.7)
    ctx.arc(c, c, CAP_R - 0.35, 0, 2 * math.pi)
    ctx.set_source(linear(0, c - CAP_R, 0, c + CAP_R,
                          ((0, (1, 1, 1, 0.30)), (0.6, (1, 1, 1, 0.0)),
                           (1, (0, 0, 0, 0.35)))))
    ctx.stroke()
    surface.flush()
    return surface


def knob_pointer(scale):
    surface, ctx = new_picture(64, 64, scale)
    c = KNOB_C
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(3.6)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.move_to(c, c - 5.0)
    ctx.line_to(c, c - CAP_R + 2.2)
    ctx.stroke()
    ctx.set_line_width(2.2)
    ctx.set_source_rgba(*ACCENT)
    ctx.move_to(c, c - 5.0)
    ctx.line_to(c, c - CAP_R + 2.2)
    ctx.stroke()
    # a marker on the grip ring
    ctx.set_line_width(1.6)
    ctx.set_source_rgba(*rgb(236, 236, 238))
    ctx.move_to(c, c - CAP_R - 2.0)
    ctx.line_to(c, c - SKIRT_R + 1.2)
    ctx.stroke()
    surface.flush()
    return surface


# ---------------------------------------------------------------------------
# Button: a round latching push button with an amber lamp ring.

def button(scale, on):
    surface, ctx = new_picture(30, 30, scale)
    c = 15.0
    # bezel ring
    ctx.arc(c, c, 14.2, 0, 2 * math.pi)
    ctx.set_source(linear(0, 1, 0, 29, ((0, rgb(14, 14, 16)), (1, rgb(70, 73, 79)))))
    ctx.fill()
    ctx.arc(c, c, 12.6, 0, 2 * math.pi)
    ctx.set_source_rgba(*rgb(10, 10, 12))
    ctx.fill()
    # cap, a little lower and darker when latched
    dy = 0.5 if on else 0.0
    top, bottom = ((64, 67, 73), (34, 36, 40)) if on else ((84, 88, 95), (38, 40, 44))
    ctx.arc(c, c + dy, 11.4, 0, 2 * math.pi)
    ctx.set_source(linear(0, c - 11.4, 0, c + 11.4, ((0, rgb(*top)), (1, rgb(*bottom)))))
    ctx.fill()
    ctx.set_line_width(0.6)
    ctx.arc(c, c + dy, 11.1, 0, 2 * math.pi)
    ctx.set_source(linear(0, c - 11.4, 0, c + 11.4,
                          ((0, (1, 1, 1, 0.30)), (0.55, (1, 1, 1, 0.0)),
                           (1, (0, 0, 0, 0.3)))))
    ctx.stroke()
    # lamp ring
    if on:
        glow = cairo.RadialGradient(c, c + dy, 3.0, c, c + dy, 11.0)
        glow.add_color_stop_rgba(0, *ACCENT[:3], 0.0)
        glow.add_color_stop_rgba(0.45, *ACCENT[:3], 0.38)
        glow.add_color_stop_rgba(1, *ACCENT[:3], 0.0)
        ctx.arc(c, c + dy, 11.2, 0, 2 * math.pi)
        ctx.set_source(glow)
        ctx.fill()
    ctx.set_line_width(1.9)
    ctx.arc(c, c + dy, 5.6, 0, 2 * math.pi)
    if on:
        ctx.set_source_rgba(*rgb(255, 196, 120))
    else:
        ctx.set_source_rgba(*rgb(78, 56, 36))
    ctx.stroke()
    ctx.set_line_width(0.6)
    ctx.arc(c, c + dy, 6.8, 0, 2 * math.pi)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.stroke()
    surface.flush()
    return surface


# ---------------------------------------------------------------------------
# Lever: a bat-handle toggle seen from the front. position is -1 (down),
# 0 (pointing at the viewer) or +1 (up).

NUT_R = 11.5
BALL_R = 3.9


def lever(scale, position):
    surface, ctx = new_picture(46, 46, scale)
    c = 23.0
    # nut shadow, hex nut and bushing
    radial_shadow(ctx, c + 0.5, c + 1.5, 9.0, 14.5, 0.6)
    ctx.save()
    ctx.translate(c, c)
    for i in range(6):
        a = math.radians(30 + 60 * i)
        (ctx.move_to if i == 0 else ctx.line_to)(NUT_R * math.cos(a), NUT_R * math.sin(a))
    ctx.close_path()
    ctx.set_source(linear(0, -NUT_R, 0, NUT_R,
                          ((0, rgb(150, 154, 161)), (0.5, rgb(92, 95, 101)),
                           (1, rgb(48, 50, 54)))))
    ctx.fill_preserve()
    ctx.set_line_width(0.6)
    ctx.set_source_rgba(0, 0, 0, 0.45)
    ctx.stroke()
    # hex facets: a lighter top face pair
    for i in (4, 5):
        a0 = math.radians(30 + 60 * i)
        a1 = math.radians(30 + 60 * (i + 1))
        ctx.move_to(0, 0)
        ctx.line_to(NUT_R * math.cos(a0), NUT_R * math.sin(a0))
        ctx.line_to(NUT_R * math.cos(a1), NUT_R * math.sin(a1))
        ctx.close_path()
        ctx.set_source_rgba(1, 1, 1, 0.07)
        ctx.fill()
    ctx.arc(0, 0, 7.2, 0, 2 * math.pi)
    ctx.set_source(linear(0, -7.2, 0, 7.2, ((0, rgb(40, 42, 46)), (1, rgb(128, 132, 139)))))
    ctx.fill()
    ctx.arc(0, 0, 5.9, 0, 2 * math.pi)
    ctx.set_source(linear(0, -5.9, 0, 5.9, ((0, rgb(22, 23, 25)), (1, rgb(58, 60, 65)))))
    ctx.fill()
    ctx.restore()

    if position == 0:
        # the bat seen end-on: a short shaft and its rounded tip
        radial_shadow(ctx, c + 1.0, c + 2.2, 3.0, 8.0, 0.6)
        ctx.arc(c, c, 5.3, 0, 2 * math.pi)
        ctx.set_source(linear(0, c - 5.3, 0, c + 5.3, ((0, rgb(196, 200, 206)), (1, rgb(70, 73, 78)))))
        ctx.fill()
        tip = cairo.RadialGradient(c - 1.4, c - 1.7, 0.3, c, c, 4.6)
        tip.add_color_stop_rgba(0, *rgb(255, 255, 255))
        tip.add_color_stop_rgba(0.35, *rgb(200, 204, 210))
        tip.add_color_stop_rgba(1, *rgb(92, 95, 101))
        ctx.arc(c, c, 4.5, 0, 2 * math.pi)
        ctx.set_source(tip)
        ctx.fill()
    else:
        d = -position  # +1 points down the picture
        tip_y = c + d * 16.5
        base_half, tip_half = 3.2, 2.2
        # shadow of the bat on the plate, cast down and right
        ctx.save()
        ctx.translate(1.6, 2.4)
        ctx.move_to(c - base_half, c)
        ctx.line_to(c - tip_half, tip_y)
        ctx.line_to(c + tip_half, tip_y)
        ctx.line_to(c + base_half, c)
        ctx.close_path()
        ctx.arc(c, tip_y, BALL_R, 0, 2 * math.pi)
        ctx.set_source_rgba(0, 0, 0, 0.35)
        ctx.fill()
        ctx.restore()
        # shaft, chrome with a vertical highlight stripe
        chrome = linear(c - base_half, 0, c + base_half, 0,
                        ((0, rgb(70, 73, 78)), (0.32, rgb(236, 238, 241)),
                         (0.55, rgb(150, 154, 160)), (1, rgb(56, 58, 62))))
        ctx.move_to(c - base_half, c)
        ctx.line_to(c - tip_half, tip_y)
        ctx.line_to(c + tip_half, tip_y)
        ctx.line_to(c + base_half, c)
        ctx.close_path()
        ctx.set_source(chrome)
        ctx.fill()
        # the shaft's root darkens where it enters the bushing
        ctx.arc(c, c, 3.3, 0, 2 * math.pi)
        ctx.set_source(linear(0, c - 3.3, 0, c + 3.3, ((0, rgb(60, 62, 66)), (1, rgb(120, 124, 130)))))
        ctx.fill()
        # ball tip, lit from the top left
        tip = cairo.RadialGradient(c - 1.1, tip_y - 1.3, 0.2, c, tip_y, BALL_R)
        tip.add_color_stop_rgba(0, *rgb(255, 255, 255))
        tip.add_color_stop_rgba(0.4, *rgb(198, 202, 208))
        tip.add_color_stop_rgba(1, *rgb(84, 87, 93))
        ctx.arc(c, tip_y, BALL_R, 0, 2 * math.pi)
        ctx.set_source(tip)
        ctx.fill()
    surface.flush()
    return surface


# ---------------------------------------------------------------------------

def pictures():
    """Yields (file name, picture maker) for every picture, scale by scale."""
    for scale, tag in SCALES:
        yield f"faceplate_{tag}.png", lambda s=scale: faceplate(s)
        yield f"knob_0_{tag}.png", lambda s=scale: knob_pointer(s)
        for k in range(1, KNOB_BODY_FRAMES + 1):
            turn = (k - 1) * KNOB_STEP / KNOB_BODY_FRAMES
            yield f"knob_{k}_{tag}.png", lambda s=scale, t=turn: knob_body(s, t)
        for i, on in enumerate((False, True)):
            yield f"button_{i}_{tag}.png", lambda s=scale, o=on: button(s, o)
        for i, pos in enumerate((-1, 1)):
            yield f"toggle2_{i}_{tag}.png", lambda s=scale, p=pos: lever(s, p)
        for i, pos in enumerate((-1, 0, 1)):
            yield f"toggle3_{i}_{tag}.png", lambda s=scale, p=pos: lever(s, p)


def main(argv):
    """generate.py [--out DIR] [NAME-PREFIX ...]: draws the pictures into DIR
    (assets/pictures by default), only those whose names begin with a prefix
    when prefixes are given."""
    args = list(argv[1:])
    out_dir = OUT_DIR
    if len(args) >= 2 and args[0] == "--out":
        out_dir = args[1]
        args = args[2:]
    only = set(args)
    os.makedirs(out_dir, exist_ok=True)
    try:
        for name, make in pictures():
            if only and not any(name.startswith(o) for o in only):
                continue
            surface = make()
            surface.write_to_png(os.path.join(out_dir, name))
            print(name, surface.get_width(), "x", surface.get_height())
    finally:
        shutil.rmtree(_FC_TMP, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
