#!/usr/bin/env python3
"""Draws the interface's sprites (assets/sprites/ui/) and the drawing tests' sprites
(tests/common/assets/sprites/test/) as PNG files, with the sidecar files of the sliced ones.

Every picture is drawn here from shapes (no art comes from elsewhere): each pixel's coverage is
its distance from a shape's edge, so edges are antialiased at any size. Icons that the game
tints (pause, the button frame) are white; the coin and the star carry their own colours.

    tools/make_ui_sprites.py            write the files
    tools/make_ui_sprites.py --check    exit 1, naming the files, when the committed ones differ
                                        (pixels, sidecar text, or a file the tool no longer makes)

The check compares decoded pixels rather than bytes, so a different zlib cannot fail it. Only the
Python 3 standard library is used.
"""
import json
import math
import os
import struct
import sys
import zlib

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
UI_DIR = os.path.join(REPO, "assets", "sprites", "ui")
TEST_DIR = os.path.join(REPO, "tests", "common", "assets", "sprites", "test")


# Pictures: rows top-down (as PNG stores them), straight-alpha RGBA floats 0..1.

class Picture:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [(0.0, 0.0, 0.0, 0.0)] * (width * height)

    def paint(self, distance, colour):
        """Lays `colour` over the picture where distance(x, y) < 0, with y up from the bottom
        and pixel centres at half units; the edge is antialiased over one pixel."""
        for row in range(self.height):
            y = self.height - row - 0.5
            for column in range(self.width):
                x = column + 0.5
                coverage = min(max(0.5 - distance(x, y), 0.0), 1.0)
                if coverage > 0.0:
                    i = row * self.width + column
                    self.pixels[i] = over(colour_at(colour, x, y), coverage, self.pixels[i])

    def fill_rect(self, x0, y0, x1, y1, colour):
        """Exact pixels (no antialiasing), for the test sprites: x0 <= x < x1, y up."""
        for row in range(self.height):
            y = self.height - row - 1
            for column in range(x0, x1):
                if y0 <= y < y1:
                    self.pixels[row * self.width + column] = colour

    def rgba_bytes(self):
        out = bytearray()
        for r, g, b, a in self.pixels:
            if a <= 0.0:
                out += b"\0\0\0\0"
            else:
                out += bytes(round(min(max(c, 0.0), 1.0) * 255) for c in (r, g, b, a))
        return bytes(out)


def colour_at(colour, x, y):
    return colour(x, y) if callable(colour) else colour


def over(top, coverage, below):
    """`top` at `coverage` over `below`, straight alpha."""
    ta = top[3] * coverage
    ba = below[3]
    a = ta + ba * (1.0 - ta)
    if a <= 0.0:
        return (0.0, 0.0, 0.0, 0.0)
    rgb = tuple((top[i] * ta + below[i] * ba * (1.0 - ta)) / a for i in range(3))
    return rgb + (a,)


# Signed distances, negative inside.

def rounded_box(cx, cy, half_w, half_h, radius):
    def d(x, y):
        qx = abs(x - cx) - half_w + radius
        qy = abs(y - cy) - half_h + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return d


def circle(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def band(shape, width):
    """The band `width` wide inside the edge of `shape`."""
    return lambda x, y: max(shape(x, y), -shape(x, y) - width)


def segment(ax, ay, bx, by, radius):
    """A stroke from (ax, ay) to (bx, by) with round ends."""
    def d(x, y):
        ex, ey = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
        return math.hypot(x - ax - ex * t, y - ay - ey * t) - radius
    return d


def union(*shapes):
    return lambda x, y: min(shape(x, y) for shape in shapes)


def intersect(*shapes):
    return lambda x, y: max(shape(x, y) for shape in shapes)


def minus(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def rotated(shape, cx, cy, degrees):
    """`shape` turned `degrees` counter-clockwise about (cx, cy)."""
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return lambda x, y: shape(cx + c * (x - cx) + s * (y - cy), cy - s * (x - cx) + c * (y - cy))


def arc(cx, cy, radius, width, start, end):
    """A band `width` wide along the circle from `start` to `end` degrees counter-clockwise,
    with round ends."""
    def d(x, y):
        angle = math.degrees(math.atan2(y - cy, x - cx))
        span = (end - start) % 360.0
        if (angle - start) % 360.0 <= span:
            return abs(math.hypot(x - cx, y - cy) - radius) - width / 2
        ends = [(cx + radius * math.cos(math.radians(a)), cy + radius * math.sin(math.radians(a)))
                for a in (start, end)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width / 2
    return d


def polygon(points):
    def d(x, y):
        nearest = float("inf")
        inside = False
        for i, (ax, ay) in enumerate(points):
            bx, by = points[i - 1]
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            nearest = min(nearest, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -nearest if inside else nearest
    return d


def star_points(cx, cy, outer, inner, points=5):
    out = []
    for i in range(points * 2):
        angle = math.pi / 2 + i * math.pi / points
        r = outer if i % 2 == 0 else inner
        out.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return out


def vertical(top, bottom, y0, y1):
    """A colour running from `bottom` at y0 to `top` at y1."""
    def colour(x, y):
        t = min(max((y - y0) / (y1 - y0), 0.0), 1.0)
        return tuple(bottom[i] + (top[i] - bottom[i]) * t for i in range(4))
    return colour


# The game's sprites.

WHITE = (1.0, 1.0, 1.0, 1.0)


def pause():
    p = Picture(64, 64)
    for cx in (22.0, 42.0):
        p.paint(rounded_box(cx, 32.0, 7.0, 22.0, 4.0), WHITE)
    return p


def tick():
    """The mark of a chosen setting (the control scheme in force)."""
    p = Picture(64, 64)
    p.paint(union(segment(12, 32, 26, 17, 5.5), segment(26, 17, 52, 47, 5.5)), WHITE)
    return p


def lock():
    """A white padlock over what is still closed: the second map, a car not yet bought."""
    p = Picture(64, 64)
    p.paint(band(rounded_box(32, 40, 13, 16, 13), 5.5), WHITE)   # the shackle
    p.paint(rounded_box(32, 22, 20, 15, 5), WHITE)               # the body
    p.paint(circle(32, 24, 4.5), (0.3, 0.3, 0.35, 1.0))          # the keyhole
    return p


# The icons of the game's functions, white so that a button or label tints them: one style for
# all, shapes of 64 x 64 with strokes about 7 pixels wide and round ends, nothing thinner than 5.

def play():
    p = Picture(64, 64)
    p.paint(lambda x, y: polygon([(20, 10), (52, 32), (20, 54)])(x, y) - 3.0, WHITE)
    return p


def restart():
    """A circular arrow turning counter-clockwise, for playing the level again."""
    p = Picture(64, 64)
    p.paint(arc(32, 31, 19, 7.5, 80, 20), WHITE)
    # The head at the arc's start (80 degrees, the top), pointing on along the turn (left).
    p.paint(lambda x, y: polygon([(44, 53), (27, 62), (27, 38)])(x, y) - 1.5, WHITE)
    return p


def menu():
    p = Picture(64, 64)
    for y in (17.0, 32.0, 47.0):
        p.paint(segment(14, y, 50, y, 3.8), WHITE)
    return p


def settings():
    """A cog with eight teeth."""
    p = Picture(64, 64)
    teeth = [rotated(rounded_box(32, 52, 5.5, 8, 2), 32, 32, 45 * i) for i in range(8)]
    p.paint(minus(union(circle(32, 32, 19), *teeth), circle(32, 32, 8)), WHITE)
    return p


def shop():
    """A shopping cart."""
    p = Picture(64, 64)
    p.paint(union(segment(6, 52, 14, 52, 3), segment(14, 52, 22, 20, 3)), WHITE)  # the handle
    basket = polygon([(16, 46), (58, 46), (52, 24), (21, 24)])
    p.paint(lambda x, y: basket(x, y) - 1.0, WHITE)
    for cx in (26.0, 48.0):
        p.paint(circle(cx, 12, 5.5), WHITE)
    return p


def music():
    """Two quavers joined by a beam."""
    p = Picture(64, 64)
    for cx in (19.0, 45.0):
        p.paint(rotated(rounded_box(cx, 15, 9, 6.5, 6.5), cx, 15, 20), WHITE)
        p.paint(segment(cx + 7, 17, cx + 7, 52 - (cx - 19) * 0.12, 3), WHITE)
    p.paint(polygon([(23, 56), (55, 52), (55, 43), (23, 47)]), WHITE)
    return p


def sound():
    """A loudspeaker with two sound waves."""
    p = Picture(64, 64)
    p.paint(lambda x, y: polygon([(8, 24), (18, 24), (32, 11), (32, 53), (18, 40), (8, 40)])(x, y)
            - 1.0, WHITE)
    p.paint(arc(32, 32, 11, 5.5, -45, 45), WHITE)
    p.paint(arc(32, 32, 22, 5.5, -50, 50), WHITE)
    return p


def video():
    """A film camera: the body and its lens hood, for watching an ad video."""
    p = Picture(64, 64)
    p.paint(rounded_box(25, 32, 19, 15, 6), WHITE)
    p.paint(lambda x, y: polygon([(42, 32), (60, 45), (60, 19)])(x, y) - 1.5, WHITE)
    return p


def coin():
    p = Picture(64, 64)
    p.paint(circle(32, 32, 30), (0.62, 0.38, 0.05, 1.0))          # the rim's dark edge
    p.paint(circle(32, 32, 27), vertical((1.0, 0.87, 0.35, 1.0), (0.88, 0.58, 0.1, 1.0), 5, 59))
    p.paint(band(circle(32, 32, 20), 2.5), (0.75, 0.48, 0.08, 1.0))  # the face's stamped ring
    p.paint(polygon(star_points(32, 32, 12, 5)), (0.8, 0.52, 0.1, 1.0))
    p.paint(circle(23, 43, 4), (1.0, 1.0, 0.9, 0.55))               # a glint
    return p


def star():
    p = Picture(64, 64)
    p.paint(polygon(star_points(32, 31, 30, 13)), (0.85, 0.45, 0.0, 1.0))
    p.paint(polygon(star_points(32, 31, 25, 10.5)),
            vertical((1.0, 0.95, 0.45, 1.0), (1.0, 0.72, 0.05, 1.0), 8, 58))
    return p


def star_empty():
    """A star still to win: the star's rim around a dark, see-through middle."""
    p = Picture(64, 64)
    p.paint(polygon(star_points(32, 31, 30, 13)), (0.55, 0.58, 0.66, 1.0))
    p.paint(polygon(star_points(32, 31, 25, 10.5)), (0.12, 0.14, 0.2, 0.85))
    return p


def panel():
    """A dark glass panel with a light frame, the same corners as the buttons; sliced at 32
    pixels."""
    p = Picture(96, 96)
    outer = rounded_box(48, 48, 47, 47, 28)
    p.paint(outer, vertical((0.1, 0.13, 0.2, 0.9), (0.06, 0.08, 0.13, 0.9), 1, 95))
    p.paint(band(outer, 4), (0.85, 0.9, 1.0, 1.0))
    p.paint(band(rounded_box(48, 48, 42, 42, 23), 1.5), (1.0, 1.0, 1.0, 0.12))  # an inner glint
    return p


def button():
    """A white rounded button (tinted by its Image): a dark outline with a light rim inside it,
    a shade along its bottom edge and a gloss on its top half; sliced at 32 pixels, which hold
    the corners' 28-pixel radius."""
    p = Picture(96, 96)
    outer = rounded_box(48, 48, 47, 47, 28)
    p.paint(outer, (0.22, 0.22, 0.27, 1.0))                               # the outline
    p.paint(rounded_box(48, 49.5, 43, 41.5, 24), (0.62, 0.62, 0.66, 1.0))  # the shade below
    face = rounded_box(48, 52, 43, 39, 24)
    p.paint(face, vertical((0.92, 0.92, 0.94, 1.0), (0.8, 0.8, 0.84, 1.0), 13, 91))
    p.paint(band(face, 3), (1.0, 1.0, 1.0, 1.0))                          # the light rim
    p.paint(rounded_box(48, 77, 32, 8, 8), (1.0, 1.0, 1.0, 0.2))          # the gloss
    return p


def arrow(pointing):
    """A white chevron pointing left (-1) or right (+1), for scroll buttons."""
    p = Picture(64, 64)
    s = float(pointing)
    tip, back = 32 + 14 * s, 32 - 10 * s
    p.paint(polygon([(back, 56), (tip, 32), (back, 8), (back - 9 * s, 8 + 5), (tip - 17 * s, 32),
                     (back - 9 * s, 56 - 5)][::int(s)]), WHITE)
    return p


MARKER_RED = (0.95, 0.22, 0.14, 1.0)
MARKER_RIM = (0.08, 0.05, 0.05, 0.9)


def marker(step):
    """An arrowhead for the marks at the screen's edge, pointing `step` × 45 degrees
    counter-clockwise from the right, red on a dark rim that stands out on sand and snow alike."""
    p = Picture(64, 64)
    angle = math.radians(45.0 * step)
    c, s = math.cos(angle), math.sin(angle)

    def turned(points, grow):
        return [(32 + grow * (c * (x - 32) - s * (y - 32)), 32 + grow * (s * (x - 32) + c * (y - 32)))
                for x, y in points]

    head = [(58, 32), (14, 56), (24, 32), (14, 8)]
    p.paint(polygon(turned(head, 1.0)), MARKER_RIM)
    p.paint(polygon(turned([(53, 32), (19, 50), (27, 32), (19, 14)], 1.0)), MARKER_RED)
    return p


# The cars of the character strip, from the side, facing right: the body in the car's own colour,
# the cabin's glass, the wheels. (x, y) in a 160 × 100 picture, y up.
CAR_GLASS = (0.72, 0.88, 0.98, 1.0)
CAR_TYRE = (0.12, 0.12, 0.14, 1.0)
CAR_HUB = (0.7, 0.7, 0.74, 1.0)
CAR_SHADE = (0.0, 0.0, 0.0, 0.22)


def car(colour, length, height, cabin, wheel):
    """`length` and `height` of the body, `cabin` its (start, end, height) and `wheel` the
    radius, all in pixels."""
    p = Picture(160, 100)
    left, right = 80 - length / 2, 80 + length / 2
    bottom = 8 + wheel
    p.paint(rounded_box(80, 6, length / 2 + 4, 3, 3), CAR_SHADE)
    c0, c1, ch = cabin
    p.paint(rounded_box((c0 + c1) / 2, bottom + height + ch / 2 - 6, (c1 - c0) / 2, ch / 2 + 6, 8),
            colour)
    p.paint(rounded_box((c0 + c1) / 2 + 2, bottom + height + ch / 2 - 3, (c1 - c0) / 2 - 7,
                        ch / 2 - 1, 5), CAR_GLASS)
    dark = tuple(v * 0.7 for v in colour[:3]) + (1.0,)
    p.paint(rounded_box(80, bottom + height / 2, length / 2, height / 2, 9),
            vertical(colour, dark, bottom, bottom + height))
    p.paint(rounded_box(right - 6, bottom + height - 8, 4, 3, 2), (1.0, 0.95, 0.6, 1.0))
    for cx in (left + wheel + 8, right - wheel - 8):
        p.paint(circle(cx, 8 + wheel, wheel), CAR_TYRE)
        p.paint(circle(cx, 8 + wheel, wheel * 0.45), CAR_HUB)
    return p


def car_bull():
    return car((0.85, 0.15, 0.1, 1.0), 128, 30, (62, 108, 24), 14)


def car_truck():
    return car((0.15, 0.35, 0.8, 1.0), 146, 40, (92, 132, 30), 16)


def car_buggy():
    return car((0.95, 0.8, 0.1, 1.0), 112, 22, (58, 96, 22), 17)


# The drawing tests' sprites: flat colours with exact edges, so a test can tell which part of a
# sprite landed on a pixel.

RED = (1.0, 0.0, 0.0, 1.0)
GREEN = (0.0, 1.0, 0.0, 1.0)
BLUE = (0.0, 0.0, 1.0, 1.0)


def quadrants():
    """8 × 8: red bottom-left, green bottom-right, blue top-left, white top-right."""
    p = Picture(8, 8)
    p.fill_rect(0, 0, 4, 4, RED)
    p.fill_rect(4, 0, 8, 4, GREEN)
    p.fill_rect(0, 4, 4, 8, BLUE)
    p.fill_rect(4, 4, 8, 8, WHITE)
    return p


def frame():
    """16 × 16 sliced at 4: red corners, green edges, a blue middle."""
    p = Picture(16, 16)
    p.fill_rect(0, 0, 16, 16, GREEN)
    p.fill_rect(4, 4, 12, 12, BLUE)
    for x in (0, 12):
        for y in (0, 12):
            p.fill_rect(x, y, x + 4, y + 4, RED)
    return p


def sidecar(left, bottom, right, top):
    return json.dumps({"border": [left, bottom, right, top]}) + "\n"


def outputs():
    """(folder, name, picture, sidecar text or None) for every file the tool writes."""
    return [
        (UI_DIR, "pause", pause(), None),
        (UI_DIR, "play", play(), None),
        (UI_DIR, "restart", restart(), None),
        (UI_DIR, "menu", menu(), None),
        (UI_DIR, "settings", settings(), None),
        (UI_DIR, "shop", shop(), None),
        (UI_DIR, "music", music(), None),
        (UI_DIR, "sound", sound(), None),
        (UI_DIR, "video", video(), None),
        (UI_DIR, "coin", coin(), None),
        (UI_DIR, "star", star(), None),
        (UI_DIR, "star_empty", star_empty(), None),
        (UI_DIR, "tick", tick(), None),
        (UI_DIR, "lock", lock(), None),
        (UI_DIR, "panel", panel(), sidecar(32, 32, 32, 32)),
        (UI_DIR, "button", button(), sidecar(32, 32, 32, 32)),
        (UI_DIR, "arrow_left", arrow(-1), None),
        (UI_DIR, "arrow_right", arrow(1), None),
        *[(UI_DIR, f"marker_{step}", marker(step), None) for step in range(8)],
        (UI_DIR, "car_bull", car_bull(), None),
        (UI_DIR, "car_truck", car_truck(), None),
        (UI_DIR, "car_buggy", car_buggy(), None),
        (TEST_DIR, "quadrants", quadrants(), None),
        (TEST_DIR, "frame", frame(), sidecar(4, 4, 4, 4)),
    ]


# PNG, written with filter 0 on every row and read back with any filter.

def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode_png(width, height, rgba):
    stride = width * 4
    raw = b"".join(b"\0" + rgba[y * stride:(y + 1) * stride] for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def decode_png(data):
    """(width, height, RGBA bytes) of an 8-bit RGBA PNG, or None for anything else."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, header, idat = 8, None, b""
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    if not header or header[2:5] != (8, 6, 0) or header[6] != 0:
        return None
    width, height = header[0], header[1]
    raw = zlib.decompress(idat)
    stride = width * 4
    out = bytearray()
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + predictor) & 0xFF
        out += line
        previous = line
    return width, height, bytes(out)


def write():
    for folder, name, picture, side in outputs():
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(encode_png(picture.width, picture.height, picture.rgba_bytes()))
        if side is not None:
            with open(os.path.join(folder, name + ".json"), "w") as f:
                f.write(side)


def check():
    problems = []
    made = set()
    for folder, name, picture, side in outputs():
        png = os.path.join(folder, name + ".png")
        made.add(os.path.abspath(png))
        try:
            with open(png, "rb") as f:
                committed = decode_png(f.read())
        except OSError:
            committed = None
        if committed != (picture.width, picture.height, picture.rgba_bytes()):
            problems.append(f"{png}: differs from what the tool draws")
        if side is not None:
            sidecar_file = os.path.join(folder, name + ".json")
            made.add(os.path.abspath(sidecar_file))
            try:
                with open(sidecar_file) as f:
                    text = f.read()
            except OSError:
                text = None
            if text != side:
                problems.append(f"{sidecar_file}: differs from what the tool writes")
    for folder in (UI_DIR, TEST_DIR):
        if not os.path.isdir(folder):
            continue
        for entry in sorted(os.listdir(folder)):
            path = os.path.abspath(os.path.join(folder, entry))
            if entry.endswith((".png", ".json")) and path not in made:
                problems.append(f"{path}: not made by the tool")
    for problem in problems:
        print(problem)
    if problems:
        print("run tools/make_ui_sprites.py and commit what it writes")
        return 1
    return 0


def main():
    if sys.argv[1:] == ["--check"]:
        return check()
    if sys.argv[1:]:
        print(__doc__)
        return 2
    write()
    return 0


if __name__ == "__main__":
    sys.exit(main())
