#!/usr/bin/env python3
"""Writes host/resources/app_icon.ico: a teal square with a white "K".

Sizes up to 48 px are stored as 32-bit bitmaps (what every Windows shell reads), the larger
ones as PNG (what Windows expects at 256 px). Only the standard library is used, so the icon
can be regenerated anywhere:  python3 scripts/make_app_icon.py [output.ico]
"""

import pathlib
import struct
import sys
import zlib

TEAL = (0x00, 0xA7, 0x9D)
WHITE = (0xFF, 0xFF, 0xFF)
SIZES = (16, 24, 32, 48, 64, 128, 256)
BITMAP_MAX = 48
SUPERSAMPLE = 4

# The letter on a unit square, as convex polygons (x right, y down).
STEM = [(0.25, 0.18), (0.39, 0.18), (0.39, 0.82), (0.25, 0.82)]
UPPER_ARM = [(0.36, 0.50), (0.63, 0.18), (0.80, 0.18), (0.45, 0.59)]
LOWER_ARM = [(0.45, 0.44), (0.80, 0.82), (0.63, 0.82), (0.36, 0.53)]
LETTER = (STEM, UPPER_ARM, LOWER_ARM)

# Rounded corners of the square, as a fraction of its side.
CORNER = 0.16


def inside_convex(polygon, x, y):
    sign = 0
    for i, (ax, ay) in enumerate(polygon):
        bx, by = polygon[(i + 1) % len(polygon)]
        cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        if cross != 0:
            if sign == 0:
                sign = 1 if cross > 0 else -1
            elif (cross > 0) != (sign > 0):
                return False
    return True


def inside_square(x, y):
    cx = min(max(x, CORNER), 1 - CORNER)
    cy = min(max(y, CORNER), 1 - CORNER)
    return (x - cx) ** 2 + (y - cy) ** 2 <= CORNER**2


def render(size):
    """Rows of (r, g, b, a) from the top, anti-aliased by supersampling."""
    rows = []
    samples = SUPERSAMPLE * SUPERSAMPLE
    for py in range(size):
        row = []
        for px in range(size):
            square = letter = 0
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    x = (px + (sx + 0.5) / SUPERSAMPLE) / size
                    y = (py + (sy + 0.5) / SUPERSAMPLE) / size
                    if inside_square(x, y):
                        square += 1
                        if any(inside_convex(p, x, y) for p in LETTER):
                            letter += 1
            alpha = square / samples
            mix = letter / square if square else 0.0
            colour = tuple(round(t + (w - t) * mix) for t, w in zip(TEAL, WHITE))
            row.append(colour + (round(alpha * 255),))
        rows.append(row)
    return rows


def png_bytes(rows):
    size = len(rows)
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bitmap_bytes(rows):
    size = len(rows)
    # The height counts the colour rows and the mask rows; both are stored bottom-up.
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, pixel in enumerate(row):
            if pixel[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return info + colour + bytes(mask)


def icon_bytes():
    images = []
    for size in SIZES:
        rows = render(size)
        images.append((size, bitmap_bytes(rows) if size <= BITMAP_MAX else png_bytes(rows)))
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    directory = b""
    for size, data in images:
        edge = 0 if size >= 256 else size
        directory += struct.pack("<BBBBHHII", edge, edge, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return header + directory + b"".join(data for _, data in images)


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    target = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else (
        root / "host" / "resources" / "app_icon.ico")
    target.write_bytes(icon_bytes())
    print(f"wrote {target} ({', '.join(str(s) for s in SIZES)} px)")


if __name__ == "__main__":
    main()
