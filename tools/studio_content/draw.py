"""Drawing helpers for the studio pictures: shapes written in local coordinates, placed by a
transform, with every point kept so that each region knows its own box."""

import re

INK = "#3a2a4a"   # the outline colour of every sprite in the game
LINE = 6          # outline width in picture units (the frame is 1600 x 1000)
FILL = "@FILL@"   # replaced by white in the picture and by the sample colour in the icon


class T:
    """Local -> picture coordinates: scale s, optional mirror, then move to (x, y)."""

    def __init__(self, x=0.0, y=0.0, s=1.0, flip=False):
        self.x, self.y, self.s, self.flip = x, y, s, flip

    def p(self, lx, ly):
        return (self.x + (-lx if self.flip else lx) * self.s, self.y + ly * self.s)

    def sub(self, x, y, s=1.0, flip=False):
        """A transform nested inside this one."""
        px, py = self.p(x, y)
        return T(px, py, self.s * s, self.flip != flip)


class Box:
    def __init__(self):
        self.x0 = self.y0 = float("inf")
        self.x1 = self.y1 = float("-inf")

    def add(self, x, y, pad=0.0):
        self.x0 = min(self.x0, x - pad)
        self.y0 = min(self.y0, y - pad)
        self.x1 = max(self.x1, x + pad)
        self.y1 = max(self.y1, y + pad)

    def merge(self, other):
        if other.empty():
            return
        self.add(other.x0, other.y0)
        self.add(other.x1, other.y1)

    def empty(self):
        return self.x0 > self.x1

    def overlaps(self, o):
        return not (self.x1 <= o.x0 or o.x1 <= self.x0 or self.y1 <= o.y0 or o.y1 <= self.y0)


def fmt(v):
    s = "%.1f" % v
    return s[:-2] if s.endswith(".0") else s


_TOKEN = re.compile(r"[MLCQSTZmlcqstz]|-?\d*\.?\d+(?:e-?\d+)?")


class Shape:
    """One SVG element with the box it covers (stroke included)."""

    def __init__(self, svg, box):
        self.svg, self.box = svg, box


def _style(fill, stroke, width, extra):
    parts = ['fill="%s"' % fill]
    if stroke:
        parts.append('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' %
                     (stroke, fmt(width)))
    if extra:
        parts.append(extra)
    return " ".join(parts)


def path(t, d, fill=FILL, stroke=INK, width=LINE, extra=""):
    """A path in local coordinates (absolute M L C Q S T Z only)."""
    out, box, nums, cmd = [], Box(), [], None
    pad = width / 2 + 1 if stroke else 1

    def flush():
        for i in range(0, len(nums) - 1, 2):
            x, y = t.p(nums[i], nums[i + 1])
            box.add(x, y, pad)
            out.append("%s %s" % (fmt(x), fmt(y)))
        nums.clear()

    for tok in _TOKEN.findall(d):
        if tok.isalpha():
            flush()
            if tok.islower():
                raise ValueError("relative path commands are not supported: " + d)
            out.append(tok)
            cmd = tok
        else:
            nums.append(float(tok))
    flush()
    return Shape('<path d="%s" %s/>' % (" ".join(out), _style(fill, stroke, width, extra)), box)


def circle(t, cx, cy, r, fill=FILL, stroke=INK, width=LINE, extra=""):
    x, y = t.p(cx, cy)
    rr = r * t.s
    box = Box()
    pad = (width / 2 + 1) if stroke else 1
    box.add(x - rr, y - rr, pad)
    box.add(x + rr, y + rr, pad)
    return Shape('<circle cx="%s" cy="%s" r="%s" %s/>' % (fmt(x), fmt(y), fmt(rr),
                                                          _style(fill, stroke, width, extra)), box)


def ellipse(t, cx, cy, rx, ry, fill=FILL, stroke=INK, width=LINE, extra=""):
    x, y = t.p(cx, cy)
    box = Box()
    pad = (width / 2 + 1) if stroke else 1
    box.add(x - rx * t.s, y - ry * t.s, pad)
    box.add(x + rx * t.s, y + ry * t.s, pad)
    return Shape('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' %
                 (fmt(x), fmt(y), fmt(rx * t.s), fmt(ry * t.s), _style(fill, stroke, width, extra)), box)


def rect(t, x, y, w, h, r=0, fill=FILL, stroke=INK, width=LINE, extra=""):
    ax, ay = t.p(x, y)
    bx, by = t.p(x + w, y + h)
    x0, x1 = min(ax, bx), max(ax, bx)
    box = Box()
    pad = (width / 2 + 1) if stroke else 1
    box.add(x0, ay, pad)
    box.add(x1, by, pad)
    rr = ' rx="%s"' % fmt(r * t.s) if r else ""
    return Shape('<rect x="%s" y="%s" width="%s" height="%s"%s %s/>' %
                 (fmt(x0), fmt(ay), fmt(x1 - x0), fmt(by - ay), rr, _style(fill, stroke, width, extra)), box)


# Details drawn inside a region: dark lines and dots, light highlights. They keep their colour
# in the picture (the tint darkens them a little, which reads as shading).
def _with_area(d):
    """The path with a speck of area at its start: librsvg counts the empty fill of a path without
    area (straight lines only) at (0, 0), which would stretch the element's box to the origin."""
    nums = [float(v) for v in _TOKEN.findall(d)[1:3]]
    x, y = nums
    return d + " M %g %g L %g %g L %g %g Z" % (x, y, x + 1, y, x, y + 1)


def line(t, d, width=4, colour=INK):
    return path(t, _with_area(d), fill="none", stroke=colour, width=width)


def dot(t, cx, cy, r, colour=INK):
    return circle(t, cx, cy, r, fill=colour, stroke=None)


def eyes(t, dx, y, r=7, spread=1.0):
    return [dot(t, -dx * spread, y, r), dot(t, dx * spread, y, r)]


def smile(t, cx, cy, w, width=4):
    return line(t, "M %s %s Q %s %s %s %s" % (cx - w, cy, cx, cy + w * 0.9, cx + w, cy), width)


def cheeks(t, dx, y, r=8):
    return [circle(t, -dx, y, r, fill="#f49ac1", stroke=None, extra='fill-opacity="0.6"'),
            circle(t, dx, y, r, fill="#f49ac1", stroke=None, extra='fill-opacity="0.6"')]


def face(t, cx, cy, size):
    """Two eyes, a smile and rosy cheeks centred on (cx, cy) in local units."""
    u = size / 40.0
    sub = t.sub(cx, cy, u)
    return eyes(sub, 12, -6, 5) + [smile(sub, 0, 6, 9, 3.5)] + cheeks(sub, 20, 6, 6)


def _flatten(d, steps=16):
    """The points of a path (absolute M L Q C Z), curves sampled."""
    toks = _TOKEN.findall(d)
    pts, cur, i, cmd = [], (0.0, 0.0), 0, None
    while i < len(toks):
        tok = toks[i]
        if tok.isalpha():
            cmd = tok
            i += 1
            continue
        n = {"M": 2, "L": 2, "Q": 4, "C": 6}[cmd]
        v = [float(x) for x in toks[i:i + n]]
        i += n
        if cmd in "ML":
            cur = (v[0], v[1])
            pts.append(cur)
        elif cmd == "Q":
            (x0, y0), (x1, y1), (x2, y2) = cur, (v[0], v[1]), (v[2], v[3])
            for k in range(1, steps + 1):
                u = k / steps
                pts.append(((1 - u) ** 2 * x0 + 2 * (1 - u) * u * x1 + u * u * x2,
                            (1 - u) ** 2 * y0 + 2 * (1 - u) * u * y1 + u * u * y2))
            cur = (x2, y2)
        else:
            (x0, y0), (x1, y1), (x2, y2), (x3, y3) = cur, (v[0], v[1]), (v[2], v[3]), (v[4], v[5])
            for k in range(1, steps + 1):
                u = k / steps
                a, b, c, e = (1 - u) ** 3, 3 * (1 - u) ** 2 * u, 3 * (1 - u) * u * u, u ** 3
                pts.append((a * x0 + b * x1 + c * x2 + e * x3, a * y0 + b * y1 + c * y2 + e * y3))
            cur = (x3, y3)
    return pts


def _clip(pts, x0, y0, x1, y1):
    """The polygon cut to the rectangle (Sutherland-Hodgman)."""
    def cut(poly, inside, cross):
        out = []
        for j in range(len(poly)):
            a, b = poly[j - 1], poly[j]
            if inside(b):
                if not inside(a):
                    out.append(cross(a, b))
                out.append(b)
            elif inside(a):
                out.append(cross(a, b))
        return out

    def at_x(x):
        return lambda a, b: (x, a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0]))

    def at_y(y):
        return lambda a, b: (a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]), y)

    for inside, cross in ((lambda p: p[0] >= x0, at_x(x0)), (lambda p: p[0] <= x1, at_x(x1)),
                          (lambda p: p[1] >= y0, at_y(y0)), (lambda p: p[1] <= y1, at_y(y1))):
        pts = cut(pts, inside, cross)
        if not pts:
            break
    return pts


def framed(d, frame=(0, 0, 1600, 1000)):
    """A background shape cut to the picture's frame, so that nothing is drawn outside it."""
    pts = _clip(_flatten(d), *frame)
    return "M " + " L ".join("%s %s" % (fmt(x), fmt(y)) for (x, y) in pts) + " Z"
