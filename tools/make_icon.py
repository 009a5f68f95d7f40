#!/usr/bin/env python3
"""Draws Qiduo's icon: a blue speech bubble with three white dots.

Writes the Windows icon (16, 32, 48 and 256 pixels) and PNGs from 16 to 256
pixels for the Linux icon theme. Only the standard library is used; shapes
are anti-aliased by supersampling.

    tools/make_icon.py [REPO_ROOT]
"""

import os
import struct
import sys
import zlib

ICO_SIZES = (16, 32, 48, 256)
PNG_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

TOP_COLOUR = (0x42, 0xA5, 0xF5)
BOTTOM_COLOUR = (0x15, 0x65, 0xC0)
DOT_COLOUR = (0xFF, 0xFF, 0xFF)


def in_rounded_rect(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def in_triangle(x, y, a, b, c):
    def side(p, q):
        return (x - q[0]) * (p[1] - q[1]) - (p[0] - q[0]) * (y - q[1])

    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    negative = d1 < 0 or d2 < 0 or d3 < 0
    positive = d1 > 0 or d2 > 0 or d3 > 0
    return not (negative and positive)


def in_bubble(x, y):
    return in_rounded_rect(x, y, 0.06, 0.10, 0.94, 0.74, 0.20) or in_triangle(
        x, y, (0.20, 0.66), (0.44, 0.70), (0.14, 0.93))


DOTS = ((0.29, 0.42), (0.50, 0.42), (0.71, 0.42))


def in_dot(x, y):
    return any((x - dx) ** 2 + (y - dy) ** 2 <= 0.075 ** 2 for dx, dy in DOTS)


def render(size):
    """RGBA rows, top row first."""
    samples = 4 if size <= 64 else 3
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            bubble = dot = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = (py + (sy + 0.5) / samples) / size
                    if in_bubble(x, y):
                        bubble += 1
                        if in_dot(x, y):
                            dot += 1
            total = samples * samples
            alpha = bubble / total
            if bubble == 0:
                row += bytes(4)
                continue
            t = py / max(size - 1, 1)
            base = [TOP_COLOUR[i] + (BOTTOM_COLOUR[i] - TOP_COLOUR[i]) * t for i in range(3)]
            share = dot / bubble
            colour = [round(base[i] * (1 - share) + DOT_COLOUR[i] * share) for i in range(3)]
            row += bytes(colour) + bytes([round(alpha * 255)])
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def dib(size, rows):
    """A 32-bit icon image: BGRA bottom-up, then an all-clear AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for i in range(0, len(row), 4):
            r, g, b, a = row[i:i + 4]
            pixels += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    return header + bytes(pixels) + bytes(mask_stride * size)


def ico(images):
    entries = b""
    data = b""
    offset = 6 + 16 * len(images)
    for size, blob in images:
        dimension = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", dimension, dimension, 0, 0, 1, 32, len(blob),
                               offset + len(data))
        data += blob
    return struct.pack("<HHH", 0, 1, len(images)) + entries + data


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    rendered = {size: render(size) for size in sorted(set(ICO_SIZES + PNG_SIZES))}
    for size in PNG_SIZES:
        folder = os.path.join(root, "data", "icons", "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "qiduo.png"), "wb") as out:
            out.write(png(size, rendered[size]))
    # Small sizes as DIBs (every Windows reads them), 256 as PNG.
    images = [(size, png(size, rendered[size]) if size >= 256 else dib(size, rendered[size]))
              for size in ICO_SIZES]
    with open(os.path.join(root, "src", "platform", "win32", "resources", "qiduo.ico"), "wb") as out:
        out.write(ico(images))


if __name__ == "__main__":
    main()
