#!/usr/bin/env python3
"""Draws the rotator window's compass pictures (data/PicSnd/rot*.jpg), north up.

Run: scripts/draw_compass.py [out-folder]   (needs ImageMagick's convert)
"""
import math
import os
import subprocess
import sys

SIZE = 400
C = SIZE / 2


def point(bearing, radius):
    a = math.radians(bearing)
    return C + radius * math.sin(a), C - radius * math.cos(a)


def draw(name, face, rim, ink, accent, labels):
    cmds = [f"fill {face} stroke {rim} stroke-width 6 circle {C},{C} {C},{C - 190}"]
    for b in range(0, 360, 5):
        outer = 180
        inner = 160 if b % 30 == 0 else (168 if b % 10 == 0 else 174)
        x1, y1 = point(b, inner)
        x2, y2 = point(b, outer)
        width = 3 if b % 30 == 0 else 1
        cmds.append(f"stroke {ink} stroke-width {width} line {x1:.1f},{y1:.1f} {x2:.1f},{y2:.1f}")
    text = []
    for b in range(0, 360, 30):
        if b % 90 == 0:
            continue
        x, y = point(b, 140)
        text.append(f"text {x - 12:.0f},{y + 6:.0f} '{b:03d}'")
    big = []
    for b, word in ((0, "N"), (90, "E"), (180, "S"), (270, "W")):
        x, y = point(b, 130)
        big.append(f"text {x - 9:.0f},{y + 10:.0f} '{word}'")
    cmds.append(f"fill {accent} stroke none circle {C},{C} {C + 6},{C}")
    bare = lambda colour: colour.strip("'")
    args = ["convert", "-size", f"{SIZE}x{SIZE}", "xc:black",
            "-draw", " ".join(cmds),
            "-fill", bare(ink), "-stroke", "none", "-pointsize", "16", "-draw", " ".join(text),
            "-fill", bare(accent), "-pointsize", "28", "-draw", " ".join(big)]
    if labels:
        args += ["-fill", bare(ink), "-pointsize", "12", "-draw", f"text {C - 40:.0f},{C + 60:.0f} '{labels}'"]
    args += ["-quality", "90", name]
    subprocess.run(args, check=True)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "PicSnd")
    draw(os.path.join(out, "rot450N.jpg"), "'#1c2430'", "'#8090a0'", "'#e8eef4'", "'#ffcc33'", "450 deg, N centre")
    draw(os.path.join(out, "rot360Light.jpg"), "'#f4f1e8'", "'#404040'", "'#202020'", "'#c02020'", "")


if __name__ == "__main__":
    main()
