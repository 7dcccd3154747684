#!/usr/bin/env python3
"""Draws the player's icons and bitmap strips as PNG files under src/res.

The images are small pixel drawings kept in this script so that they can be made again
without an image editor. Colours that stand for transparency (the image lists' mask colours)
are written exactly, since the lists cut them out by value.

    tools/res/make_images.py            writes src/res/icon/*.png, src/res/bitmap/*.png and
                                        src/res/cursor/*.png (hot spot in the tEXt "hotspot")
"""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "res")


def write_png(path, width, height, pixel, text=None):
    """pixel(x, y) -> (r, g, b, a); 8-bit RGBA, no interlace; text: {keyword: value} as tEXt."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    for key, value in (text or {}).items():
        png += chunk(b"tEXt", key.encode("latin-1") + b"\0" + value.encode("latin-1"))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def inside_circle(x, y, cx, cy, r):
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def app_icon(x, y):
    # A blue screen with a green trend line: the player's window icon.
    if 2 <= x < 30 and 4 <= y < 24:
        if 4 <= x < 28 and 6 <= y < 22:
            trend = 18 - int(10 * abs(((x - 4) % 12) - 6) / 6)
            return (0, 200, 0, 255) if abs(y - trend) <= 1 else (0, 40, 120, 255)
        return (64, 64, 64, 255)
    if 12 <= x < 20 and 24 <= y < 28 or 8 <= x < 24 and 28 <= y < 30:
        return (96, 96, 96, 255)
    return (0, 0, 0, 0)


def key_icon(x, y):
    # A golden key: the login and signature dialogs' icon.
    gold, dark = (230, 180, 30, 255), (120, 80, 0, 255)
    if inside_circle(x, y, 10, 12, 7):
        return (0, 0, 0, 0) if inside_circle(x, y, 10, 12, 3) else gold
    if 16 <= x < 29 and 10 <= y < 14:
        return gold
    if (22 <= x < 24 or 26 <= x < 28) and 14 <= y < 19:
        return dark
    return (0, 0, 0, 0)


def small_list(width, mask):
    # A strip of two images: a red bell and a yellow note, on the list's mask colour.
    def pixel(x, y):
        i, lx = divmod(x, width)
        c = width / 2
        if i == 0:
            if inside_circle(lx, y, c, width * 0.45, width * 0.32) and y < width * 0.7:
                return (220, 0, 0, 255)
            if width * 0.2 <= lx < width * 0.8 and int(width * 0.62) <= y < int(width * 0.75):
                return (220, 0, 0, 255)
            if inside_circle(lx, y, c, width * 0.85, width * 0.1):
                return (120, 0, 0, 255)
        else:
            if 2 <= lx < width - 2 and 2 <= y < width - 2:
                return (0, 0, 0, 255) if y % 4 == 0 and 4 <= lx < width - 4 else (255, 230, 80, 255)
        return mask + (255,)
    return pixel


def grid_cell_image(x, y):
    # The grid's cell image: a small black triangle pointing right on white, 7 x 7 pixels in
    # colours of the 16-colour palette.
    if 1 <= x <= 4 and abs(y - 3) <= 4 - x:
        return (0, 0, 0, 255)
    return (255, 255, 255, 255)


def column_resize_cursor(x, y):
    # The grid's column-resize cursor: a double bar with arrows to the left and the right, black
    # with a white outline on a transparent ground; its hot spot is the middle (15, 15).
    def black(px, py):
        if px in (14, 17) and 7 <= py <= 24:
            return True
        for tip, step in ((4, 1), (27, -1)):
            d = (px - tip) * step  # distance from the arrow's tip inward
            if 0 <= d <= 5 and abs(py - 15.5) <= d + 0.5:
                return True
            if 5 < d <= 8 and abs(py - 15.5) <= 1:
                return True
        return False
    if black(x, y):
        return (0, 0, 0, 255)
    if any(black(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
        return (255, 255, 255, 255)
    return (0, 0, 0, 0)


def check_boxes(x, y):
    # The grid list's check boxes: three images 13 x 11 pixels on magenta, unchecked, checked and
    # the third state (a grey tick).
    i, lx = divmod(x, 13)
    if not (1 <= lx <= 11 and 0 <= y <= 10):
        return (255, 0, 255, 255)
    if lx in (1, 11) or y in (0, 10):
        return (64, 64, 64, 255)
    tick = (lx - 3 == 6 - y + 1 or lx - 3 == 6 - y) if lx >= 6 else (y - lx == 2 or y - lx == 3)
    if i > 0 and 3 <= lx <= 9 and 2 <= y <= 8 and tick:
        return (0, 0, 0, 255) if i == 1 else (128, 128, 128, 255)
    return (255, 255, 255, 255)


def close_glyph(x, y):
    # The warning bar's close button: a dark red cross on white, 16 x 16 pixels.
    if 3 <= x <= 12 and 3 <= y <= 12 and (abs(x - y) <= 1 or abs(x + y - 15) <= 1):
        return (160, 0, 0, 255)
    return (255, 255, 255, 255)


def hand_cursor(x, y):
    # The warning bar's button cursor: a white hand pointing up with a black outline on a
    # transparent ground; its hot spot is the tip of the finger (9, 1).
    def inside(px, py):
        if 7 <= px <= 11 and 1 <= py <= 16:          # the pointing finger
            return not (py == 1 and px in (7, 11))
        if 12 <= px <= 15 and 8 <= py <= 16:         # the folded fingers
            return True
        if 16 <= px <= 19 and 9 <= py <= 16:
            return True
        if 20 <= px <= 22 and 10 <= py <= 18:
            return True
        if 3 <= px <= 6 and 12 <= py <= 17 and px - 3 >= 17 - py - 3:  # the thumb
            return True
        if 5 <= px <= 22 and 16 <= py <= 25:         # the palm
            return not (py == 25 and px in (5, 22))
        return False
    if inside(x, y):
        edge = any(not inside(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
        return (0, 0, 0, 255) if edge else (255, 255, 255, 255)
    return (0, 0, 0, 0)


def graph_backdrop(x, y):
    """The XY graph's default picture, 320 x 240: a light steel-blue wash, brighter towards the
    middle, opaque (the graph stretches it over the whole control)."""
    t = abs(y - 120) / 120.0
    r = int(236 - 40 * t)
    g = int(240 - 34 * t)
    b = int(248 - 20 * t)
    return (r, g, b, 255)


def main():
    write_png(os.path.join(ROOT, "icon", "128.png"), 32, 32, app_icon)
    write_png(os.path.join(ROOT, "icon", "142.png"), 32, 32, key_icon)
    write_png(os.path.join(ROOT, "bitmap", "22906.png"), 32, 16, small_list(16, (255, 255, 255)))
    write_png(os.path.join(ROOT, "bitmap", "65.png"), 40, 20, small_list(20, (255, 255, 255)))
    write_png(os.path.join(ROOT, "bitmap", "18045.png"), 7, 7, grid_cell_image)
    write_png(os.path.join(ROOT, "bitmap", "22905.png"), 16, 16, close_glyph)
    write_png(os.path.join(ROOT, "bitmap", "26400.png"), 39, 11, check_boxes)
    write_png(os.path.join(ROOT, "bitmap", "221.png"), 320, 240, graph_backdrop)
    write_png(os.path.join(ROOT, "cursor", "29166.png"), 32, 32, column_resize_cursor, {"hotspot": "15,15"})
    write_png(os.path.join(ROOT, "cursor", "28354.png"), 32, 32, hand_cursor, {"hotspot": "9,1"})


if __name__ == "__main__":
    main()
