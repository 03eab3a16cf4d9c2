#!/usr/bin/env python3
"""Draws the UI icons in content/sprites from distance fields (no image library needed).

    python3 tools/icongen/icongen.py [content folder]

Each icon is a union of simple shapes, filled white (with a dark rim where asked), 4x4 supersampled, written
as RGBA PNG; UI images tint them with their colour.
"""
import math
import os
import struct
import sys
import zlib


def capsule(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy) - r


def rounded_box(px, py, cx, cy, hx, hy, r):
    qx, qy = abs(px - cx) - hx + r, abs(py - cy) - hy + r
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def hand(x, y):
    """A hand pointing up with its index finger (y grows downward)."""
    return min(
        rounded_box(x, y, 0.55, 0.63, 0.19, 0.16, 0.09),   # palm
        capsule(x, y, 0.44, 0.52, 0.44, 0.13, 0.075),      # index finger
        capsule(x, y, 0.56, 0.50, 0.58, 0.44, 0.068),      # folded fingers
        capsule(x, y, 0.67, 0.52, 0.69, 0.47, 0.064),
        capsule(x, y, 0.76, 0.56, 0.77, 0.52, 0.058),
        capsule(x, y, 0.38, 0.66, 0.27, 0.53, 0.062),      # thumb
        rounded_box(x, y, 0.57, 0.86, 0.15, 0.07, 0.03),   # cuff
    )


def disc(x, y):
    """A round pad (the joystick's stick)."""
    return math.hypot(x - 0.5, y - 0.5) - 0.47


def ring(x, y):
    """A circle outline (the joystick's base)."""
    return abs(math.hypot(x - 0.5, y - 0.5) - 0.44) - 0.035


def star(x, y):
    """A five-pointed star, point up (the rating popup's stars); after Inigo Quilez's 2-D star distance."""
    px, py = abs(x - 0.5), 0.54 - y
    r, rf = 0.46, 0.45
    k1x, k1y = 0.809016994375, -0.587785252292
    for kx, ky in ((k1x, k1y), (-k1x, k1y)):
        d = 2.0 * max(kx * px + ky * py, 0.0)
        px, py = px - d * kx, py - d * ky
    px = abs(px)
    py -= r
    bax, bay = rf * -k1y, rf * k1x - 1.0
    h = max(0.0, min(r, (px * bax + py * bay) / (bax * bax + bay * bay)))
    dist = math.hypot(px - bax * h, py - bay * h)
    return dist if py * bax - px * bay > 0.0 else -dist


def coin(x, y):
    """A coin: a disc with a raised rim and a stamped bar across its face."""
    r = math.hypot(x - 0.5, y - 0.5)
    face = r - 0.46
    groove = abs(r - 0.34) - 0.025
    bar = rounded_box(x, y, 0.5, 0.5, 0.07, 0.2, 0.05)
    return max(face, -min(groove, bar))


def gear(x, y):
    """A settings cog: a toothed wheel with a hole in its middle."""
    dx, dy = x - 0.5, y - 0.5
    r = math.hypot(dx, dy)
    a = math.atan2(dy, dx)
    teeth = 8
    sector = (a + math.pi / teeth) % (2 * math.pi / teeth) - math.pi / teeth
    tx, ty = r * math.cos(sector), r * math.sin(sector)
    tooth = rounded_box(tx, ty, 0.39, 0.0, 0.08, 0.07, 0.02)
    wheel = r - 0.33
    return max(min(wheel, tooth), -(r - 0.13))


def shirt(x, y):
    """A T-shirt (the skin shop)."""
    body = rounded_box(x, y, 0.5, 0.6, 0.22, 0.3, 0.04)
    sleeves = min(capsule(x, y, 0.34, 0.3, 0.14, 0.46, 0.09), capsule(x, y, 0.66, 0.3, 0.86, 0.46, 0.09))
    neck = math.hypot(x - 0.5, y - 0.22) - 0.1
    return max(min(body, sleeves), -neck)


def sword(x, y):
    """A sword pointing up and to the right (the sword shop)."""
    # Work along the blade's axis: u along it, v across it.
    ax, ay, bx, by = 0.24, 0.76, 0.84, 0.16
    blade = capsule(x, y, 0.36, 0.64, bx, by, 0.055)
    guard = capsule(x, y, 0.22, 0.5, 0.5, 0.78, 0.045)
    grip = capsule(x, y, ax, ay, 0.33, 0.67, 0.04)
    pommel = math.hypot(x - 0.17, y - 0.83) - 0.06
    return min(blade, guard, grip, pommel)


def skull(x, y):
    """A skull (a boss level on the level strip)."""
    head = math.hypot(x - 0.5, y - 0.44) - 0.34
    jaw = rounded_box(x, y, 0.5, 0.74, 0.2, 0.14, 0.06)
    eyes = min(math.hypot(x - 0.37, y - 0.47) - 0.085, math.hypot(x - 0.63, y - 0.47) - 0.085)
    nose = capsule(x, y, 0.5, 0.6, 0.5, 0.64, 0.03)
    teeth = min(capsule(x, y, 0.42, 0.8, 0.42, 0.86, 0.02), capsule(x, y, 0.58, 0.8, 0.58, 0.86, 0.02))
    return max(min(head, jaw), -min(eyes, nose, teeth))


def swords_crossed(x, y):
    """Two crossed swords (a regular level on the level strip)."""
    def one(mx):
        px = 1.0 - x if mx else x
        return min(capsule(px, y, 0.22, 0.78, 0.82, 0.18, 0.05),
                   capsule(px, y, 0.2, 0.62, 0.38, 0.8, 0.04))
    return min(one(False), one(True))


def gift(x, y):
    """A wrapped present (a bonus level on the level strip)."""
    box = rounded_box(x, y, 0.5, 0.62, 0.34, 0.28, 0.04)
    lid = rounded_box(x, y, 0.5, 0.34, 0.4, 0.08, 0.03)
    gaps = min(abs(x - 0.5) - 0.05, abs(y - 0.43) - 0.025)
    bow = min(capsule(x, y, 0.5, 0.25, 0.35, 0.14, 0.06), capsule(x, y, 0.5, 0.25, 0.65, 0.14, 0.06))
    return min(max(min(box, lid), -gaps), bow)


def rounded(x, y):
    """A rounded square for sliced buttons and panels; its corners are the sprite's borders."""
    return rounded_box(x, y, 0.5, 0.5, 0.5, 0.5, ROUNDED_RADIUS)


ROUNDED_RADIUS = 0.375  # of the sprite's side: 24 of its 64 pixels


# name: (shape, rim width, side in pixels)
ICONS = {"Hand": (hand, 0.035, 128), "Disc": (disc, 0.0, 128), "Ring": (ring, 0.0, 128), "Star": (star, 0.0, 128),
         "Coin": (coin, 0.0, 128), "Gear": (gear, 0.0, 128), "Shirt": (shirt, 0.0, 128), "Sword": (sword, 0.0, 128),
         "Skull": (skull, 0.04, 128), "Swords": (swords_crossed, 0.03, 128), "Gift": (gift, 0.04, 128),
         "Rounded": (rounded, 0.0, 64)}
# Sliced sprites: the borders (left, bottom, right, top, in pixels) written beside the PNG.
BORDERS = {"Rounded": [24, 24, 24, 24]}
FILL = (255, 255, 255)
RIM = (40, 44, 52)


def render(shape, size=128, rim=0.035, samples=4):
    rows = []
    for j in range(size):
        row = bytearray(b"\x00")
        for i in range(size):
            fill = edge = 0
            for sj in range(samples):
                for si in range(samples):
                    d = shape((i + (si + 0.5) / samples) / size, (j + (sj + 0.5) / samples) / size)
                    if d < -rim:
                        fill += 1
                    elif d < 0.0:
                        edge += 1
            n = samples * samples
            a = (fill + edge) / n
            if a == 0.0:
                row += bytes((0, 0, 0, 0))
                continue
            w = fill / (fill + edge)
            rgb = tuple(round(FILL[k] * w + RIM[k] * (1 - w)) for k in range(3))
            row += bytes(rgb + (round(255 * a),))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
    folder = os.path.join(content, "sprites")
    os.makedirs(folder, exist_ok=True)
    for name, (shape, rim, size) in ICONS.items():
        path = os.path.join(folder, name + ".png")
        with open(path, "wb") as out:
            out.write(png(size, render(shape, size=size, rim=rim)))
        print(path)
        if name in BORDERS:
            with open(os.path.join(folder, name + ".json"), "w") as out:
                out.write('{"border": [%s]}\n' % ", ".join(str(b) for b in BORDERS[name]))


if __name__ == "__main__":
    main()
