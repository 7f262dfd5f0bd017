#!/usr/bin/env python3
"""Draws the three room board pictures (free, booked, occupied) as 24-bit BMP files."""
import struct
import sys
from pathlib import Path

W, H = 96, 72


def blank(color):
    return [[color for _ in range(W)] for _ in range(H)]


def rect(img, x0, y0, x1, y1, color):
    for y in range(max(0, y0), min(H, y1)):
        for x in range(max(0, x0), min(W, x1)):
            img[y][x] = color


def disc(img, cx, cy, r, color):
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            if 0 <= x < W and 0 <= y < H and (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                img[y][x] = color


def room(wall, sofa, screen_on):
    """A private room seen from the front: a screen on the wall, a sofa and a table."""
    img = blank(wall)
    rect(img, 0, 52, W, H, (90, 70, 50))                      # floor
    rect(img, 28, 6, 68, 30, (40, 40, 40))                    # screen frame
    rect(img, 30, 8, 66, 28, (120, 200, 255) if screen_on else (70, 70, 80))
    rect(img, 10, 36, 86, 44, sofa)                           # sofa back
    rect(img, 6, 40, 14, 56, sofa)                            # arms
    rect(img, 82, 40, 90, 56, sofa)
    rect(img, 12, 44, 84, 54, tuple(max(0, c - 40) for c in sofa))  # seat
    rect(img, 34, 56, 62, 60, (200, 170, 120))                # table
    rect(img, 36, 60, 39, 68, (150, 120, 80))
    rect(img, 57, 60, 60, 68, (150, 120, 80))
    return img


def write_bmp(path, img):
    row_bytes = (W * 3 + 3) & ~3
    data = bytearray()
    for y in range(H - 1, -1, -1):
        row = bytearray()
        for r, g, b in img[y]:
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    path.write_bytes(header + info + data)


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources" / "pic")
    out.mkdir(parents=True, exist_ok=True)
    # free: calm green room, screen off
    write_bmp(out / "wr.bmp", room((200, 235, 200), (60, 150, 80), False))
    # booked: amber room with a reservation tag, screen off
    booked = room((250, 230, 170), (200, 140, 40), False)
    rect(booked, 72, 4, 92, 20, (255, 255, 255))
    rect(booked, 75, 8, 89, 10, (200, 60, 40))
    rect(booked, 75, 13, 86, 15, (200, 60, 40))
    write_bmp(out / "yd.bmp", booked)
    # occupied: warm red room, screen on, a guest's head on the sofa
    busy = room((245, 190, 185), (180, 40, 50), True)
    disc(busy, 30, 36, 5, (60, 40, 30))
    disc(busy, 66, 36, 5, (60, 40, 30))
    write_bmp(out / "yr.bmp", busy)


if __name__ == "__main__":
    main()
