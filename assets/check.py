#!/usr/bin/python3
"""Checks the built-in pictures: every expected file is there, nothing else is,
each is an 8-bit RGB or RGBA PNG of exactly round(logical size x scale) pixels, and the
three-position lever's end frames are the two-position lever's frames.

    /usr/bin/python3 assets/check.py               # checks assets/pictures
    /usr/bin/python3 assets/check.py --regenerate  # also redraws into a temporary
                                                   # folder and compares bytes
Needs only the Python standard library (--regenerate also needs python3-cairo).
"""

import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.join(HERE, "pictures")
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


def main(argv):
    faults = check(PICTURES)
    if "--regenerate" in argv[1:]:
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
