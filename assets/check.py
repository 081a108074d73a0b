#!/usr/bin/python3
"""Checks the built-in pictures: every expected file is there, nothing else is,
each is an 8-bit RGB or RGBA PNG of exactly round(logical size x scale) pixels, and the
three-position lever's end frames are the two-position lever's frames.

    /usr/bin/python3 assets/check.py               # checks assets/pictures
    /usr/bin/python3 assets/check.py --regenerate  # also redraws into a temporary
                                                   # folder and compares bytes
    /usr/bin/python3 assets/check.py --tables PROGRAM
        # also compares the panel that generate.py draws (and the picture set above)
        # with the product's tables, as PROGRAM (tallowin_panel_facts) prints them

Needs only the Python standard library (--regenerate also needs python3-cairo).
"""

import ast
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.join(HERE, "pictures")
GENERATOR = os.path.join(HERE, "generate.py")
SCALES = ((1.0, "100"), (1.5, "150"), (2.0, "200"))

# picture name, logical (w, h), layer count (None: a single picture, no layer index)
PICTURE_SET = (
    ("faceplate", (1290, 150), None),
    ("knob", (64, 64), 7),
    ("button", (30, 30), 2),
    ("toggle2", (46, 46), 2),
    ("toggle3", (46, 46), 3),
)


def expected():
    """Maps every expected file name to its pixel size."""
    files = {}
    for name, (w, h), layers in PICTURE_SET:
        for scale, tag in SCALES:
            size = (max(round(w * scale), 1), max(round(h * scale), 1))
            if layers is None:
                files[f"{name}_{tag}.png"] = size
            else:
                for i in range(layers):
                    files[f"{name}_{i}_{tag}.png"] = size
    return files


def png_header(path):
    """Returns (width, height, bit depth, colour type, interlace) or a fault text."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return "not a PNG"
    length, kind = struct.unpack(">I4s", data[8:16])
    if kind != b"IHDR" or length != 13:
        return "first chunk is not IHDR"
    ihdr = data[16:29]
    crc = struct.unpack(">I", data[29:33])[0]
    if zlib.crc32(data[12:29]) != crc:
        return "IHDR checksum is wrong"
    w, h, depth, colour, _comp, _filt, interlace = struct.unpack(">IIBBBBB", ihdr)
    if b"IEND" not in data[-12:]:
        return "no IEND at the end"
    return w, h, depth, colour, interlace


def check(folder):
    faults = []
    want = expected()
    present = {f for f in os.listdir(folder) if not f.startswith(".")}
    for name in sorted(set(want) - present):
        faults.append(f"{name}: missing")
    for name in sorted(present - set(want)):
        faults.append(f"{name}: not one of the built-in pictures")
    for name in sorted(set(want) & present):
        head = png_header(os.path.join(folder, name))
        if isinstance(head, str):
            faults.append(f"{name}: {head}")
            continue
        w, h, depth, colour, interlace = head
        if (w, h) != want[name]:
            faults.append(f"{name}: {w} x {h}, expected {want[name][0]} x {want[name][1]}")
        if depth != 8 or colour not in (2, 6) or interlace != 0:
            faults.append(f"{name}: not 8-bit non-interlaced RGB or RGBA "
                          f"(depth {depth}, colour type {colour}, interlace {interlace})")
    for _scale, tag in SCALES:
        for two, three in ((0, 0), (1, 2)):
            a = os.path.join(folder, f"toggle2_{two}_{tag}.png")
            b = os.path.join(folder, f"toggle3_{three}_{tag}.png")
            if os.path.exists(a) and os.path.exists(b):
                with open(a, "rb") as fa, open(b, "rb") as fb:
                    if fa.read() != fb.read():
                        faults.append(f"toggle3_{three}_{tag}.png differs from toggle2_{two}_{tag}.png")
    return faults


# What each entry of the comparison holds, and where the copy checked against the tables is.
COMPARED = {
    "panel": "generate.py PANEL_W, PANEL_H",
    "knobs": "generate.py KNOBS (key, name, rect, range ends)",
    "button": "generate.py BUTTON_RECT (name, rect)",
    "levers": "generate.py LEVERS (name, rect, positions)",
    "screen": "generate.py SCREEN",
    "screen colour": "generate.py SCREEN_RGB",
    "knob": "generate.py SWEEP, KNOB_STEP, KNOB_BODY_FRAMES + 1",
    "pictures": "check.py PICTURE_SET (name, size, layers)",
}


def generator_constants():
    """The constants that generate.py assigns at its top level, read without running it
    (which would need cairo): name -> value, for every assignment of a literal."""
    with open(GENERATOR, encoding="utf-8") as f:
        tree = ast.parse(f.read(), GENERATOR)
    found = {}
    for node in tree.body:
        if not isinstance(node, ast.Assign):
            continue
        try:
            value = ast.literal_eval(node.value)
        except ValueError:
            continue
        for target in node.targets:
            if isinstance(target, ast.Name):
                found[target.id] = value
            elif isinstance(target, ast.Tuple) and isinstance(value, tuple) \
                    and len(value) == len(target.elts) \
                    and all(isinstance(e, ast.Name) for e in target.elts):
                found.update((e.id, v) for e, v in zip(target.elts, value))
    return found


def plain(value):
    """Lists as tuples, all the way down, so that JSON arrays and Python tuples compare."""
    if isinstance(value, dict):
        return {k: plain(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return tuple(plain(v) for v in value)
    return value


def panel_from_generator(faults):
    """The panel as generate.py draws it and the picture set as PICTURE_SET lists it, in
    the shape panel_from_tables gives."""
    g = generator_constants()
    names = ("PANEL_W", "PANEL_H", "KNOBS", "BUTTON_RECT", "LEVERS", "SCREEN", "SCREEN_RGB",
             "SWEEP", "KNOB_STEP", "KNOB_BODY_FRAMES")
    missing = [n for n in names if n not in g]
    if missing:
        faults.append(f"generate.py: no literal {', '.join(missing)} at the top level")
        return None
    button_name, button_rect = g["BUTTON_RECT"]
    return plain({
        "panel": (g["PANEL_W"], g["PANEL_H"]),
        "knobs": [
            (key, name, rect, ends) for key, name, rect, ends in g["KNOBS"]],
        "button": (button_name, button_rect),
        "levers": [
            (name, rect, labels) for name, rect, labels in g["LEVERS"]],
        "screen": g["SCREEN"],
        "screen colour": g["SCREEN_RGB"],
        "knob": (g["SWEEP"], g["KNOB_STEP"], g["KNOB_BODY_FRAMES"] + 1),
        "pictures": [
            (name, size, 1 if layers is None else layers) for name, size, layers in PICTURE_SET],
    })


def panel_from_tables(program):
    """The same, from what the product's tables say (the JSON that program prints)."""
    t = json.loads(subprocess.run([program], check=True, stdout=subprocess.PIPE, text=True).stdout)

    def by_skin(*skins):
        return [c for c in t["controls"] if c["skin"] in skins]

    button = by_skin("button")
    screen = by_skin(None)
    knob = next(p for p in t["pictures"] if p["name"] == "knob")
    return plain({
        "panel": t["panel"],
        "knobs": [
            (c["key"], c["name"], c["rect"], c["ends"]) for c in by_skin("knob")],
        "button": (button[0]["name"], button[0]["rect"]) if len(button) == 1 else button,
        "levers": [
            (c["name"], c["rect"], c["labels"]) for c in by_skin("toggle2", "toggle3")],
        "screen": screen[0]["rect"] if len(screen) == 1 else screen,
        "screen colour": t["screen_rgb"],
        "knob": (knob["sweep"], knob["step"], knob["layers"]),
        "pictures": [
            (p["name"], p["size"], p["layers"]) for p in t["pictures"]],
    })


def compare_tables(program):
    """A fault for every entry where the generator's copy and the tables differ."""
    faults = []
    mine = panel_from_generator(faults)
    if mine is None:
        return faults
    theirs = panel_from_tables(program)
    for key, what in COMPARED.items():
        value, want = mine[key], theirs[key]
        if value == want:
            continue
        if isinstance(value, tuple) and isinstance(want, tuple) and len(value) == len(want) and \
                all(isinstance(v, tuple) for v in value + want):
            for i, (a, b) in enumerate(zip(value, want)):
                if a != b:
                    faults.append(f"{what}, entry {i + 1}: {a}, but the C++ tables have {b}")
        else:
            faults.append(f"{what}: {value}, but the C++ tables have {want}")
    return faults


def main(argv):
    args = argv[1:]
    faults = check(PICTURES)
    if "--tables" in args:
        at = args.index("--tables")
        if at + 1 >= len(args):
            print("--tables needs the program that prints the tables")
            return 2
        faults += compare_tables(args[at + 1])
    if "--regenerate" in args:
        with tempfile.TemporaryDirectory() as tmp:
            subprocess.run(["/usr/bin/python3", os.path.join(HERE, "generate.py"), "--out", tmp],
                           check=True, stdout=subprocess.DEVNULL)
            for name in sorted(expected()):
                with open(os.path.join(tmp, name), "rb") as fresh:
                    mine = os.path.join(PICTURES, name)
                    if os.path.exists(mine):
                        with open(mine, "rb") as committed:
                            if fresh.read() != committed.read():
                                faults.append(f"{name}: differs from a fresh drawing")
    for fault in faults:
        print(fault)
    print(f"{len(expected())} pictures expected, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
