"""The tap outline of a region: its sprite rasterised with rsvg-convert, the outer boundary of its
largest piece traced along the pixel edges and simplified, so that the episode template carries its
colliders ready made (tracing them while a child waits would cost a frame or more per picture)."""

import struct
import subprocess
import zlib

RASTER = 128        # pixels along the sprite's long side
ALPHA = 64          # a pixel at least this opaque counts as part of the region
MAX_POINTS = 32


def _png_rgba(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            if depth != 8 or ctype != 6 or interlace:
                raise ValueError("expected 8-bit RGBA without interlace")
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + n
    raw, stride, bpp = zlib.decompress(idat), w * 4, 4
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(h):
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, rows


def _largest_piece(w, h, rows):
    solid = [[rows[y][x * 4 + 3] >= ALPHA for x in range(w)] for y in range(h)]
    # pixels touching only at a corner would pinch the boundary into one point: join them
    changed = True
    while changed:
        changed = False
        for y in range(h - 1):
            for x in range(w - 1):
                a, b, c, d = solid[y][x], solid[y][x + 1], solid[y + 1][x], solid[y + 1][x + 1]
                if (a and d and not b and not c) or (b and c and not a and not d):
                    solid[y][x] = solid[y][x + 1] = solid[y + 1][x] = solid[y + 1][x + 1] = True
                    changed = True
    seen = [[False] * w for _ in range(h)]
    pieces = []
    for y0 in range(h):
        for x0 in range(w):
            if solid[y0][x0] and not seen[y0][x0]:
                piece, stack = [], [(x0, y0)]
                seen[y0][x0] = True
                while stack:
                    x, y = stack.pop()
                    piece.append((x, y))
                    for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                        if 0 <= nx < w and 0 <= ny < h and solid[ny][nx] and not seen[ny][nx]:
                            seen[ny][nx] = True
                            stack.append((nx, ny))
                pieces.append(piece)
    pieces.sort(key=len, reverse=True)
    if len(pieces) > 1 and len(pieces[1]) > 0.02 * len(pieces[0]):
        raise ValueError("in %d separate pieces (only one could be tapped): make it one shape or several regions"
                         % len([p for p in pieces if len(p) > 0.02 * len(pieces[0])]))
    return set(pieces[0]) if pieces else set()


def _outer_boundary(piece):
    """The loop of pixel edges around the piece with the largest area (its holes are the others)."""
    nxt = {}
    for (x, y) in piece:
        # edges run with the piece on their left (y down): top edge goes right-to-left, etc.
        if (x, y - 1) not in piece:
            nxt[(x + 1, y)] = (x, y)
        if (x - 1, y) not in piece:
            nxt[(x, y)] = (x, y + 1)
        if (x, y + 1) not in piece:
            nxt[(x, y + 1)] = (x + 1, y + 1)
        if (x + 1, y) not in piece:
            nxt[(x + 1, y + 1)] = (x + 1, y)
    # corners where two loops touch have two outgoing edges; a plain dict keeps one, which can merge
    # loops, so walk every loop and keep the biggest closed one
    best, used = [], set()
    for start in list(nxt):
        if start in used:
            continue
        loop, p = [], start
        while p not in used and p in nxt:
            used.add(p)
            loop.append(p)
            p = nxt[p]
        if p == start and abs(_area(loop)) > abs(_area(best)):
            best = loop
    return best


def _area(pts):
    return sum(pts[i - 1][0] * pts[i][1] - pts[i][0] * pts[i - 1][1] for i in range(len(pts))) / 2.0


def _simplify(pts, tol):
    def dp(seq):
        if len(seq) < 3:
            return seq
        (ax, ay), (bx, by) = seq[0], seq[-1]
        dx, dy = bx - ax, by - ay
        n = (dx * dx + dy * dy) ** 0.5 or 1e-9
        far, at = -1.0, 0
        for i in range(1, len(seq) - 1):
            d = abs((seq[i][0] - ax) * dy - (seq[i][1] - ay) * dx) / n
            if d > far:
                far, at = d, i
        if far <= tol:
            return [seq[0], seq[-1]]
        return dp(seq[:at + 1])[:-1] + dp(seq[at:])
    # split the loop at its two farthest-apart points so the ends are not an arbitrary corner
    i0 = min(range(len(pts)), key=lambda i: (pts[i][0], pts[i][1]))
    pts = pts[i0:] + pts[:i0]
    i1 = max(range(len(pts)), key=lambda i: (pts[i][0] - pts[0][0]) ** 2 + (pts[i][1] - pts[0][1]) ** 2)
    return dp(pts[:i1 + 1])[:-1] + dp(pts[i1:] + [pts[0]])[:-1]


def outline(svg_file, element_id, size):
    """The region's outline in the local units of a sprite of `size` (w, h) centred on its object,
    counter-clockwise, at most MAX_POINTS points."""
    w_units, h_units = size
    long_side = RASTER
    args = ["rsvg-convert", "-i", element_id]
    args += ["-w", str(long_side)] if w_units >= h_units else ["-h", str(long_side)]
    png = subprocess.run(args + [svg_file], check=True, capture_output=True).stdout
    w, h, rows = _png_rgba(png)
    try:
        loop = _outer_boundary(_largest_piece(w, h, rows))
    except ValueError as e:
        raise ValueError("%s#%s: %s" % (svg_file, element_id, e))
    if len(loop) < 3:
        raise ValueError("%s#%s: nothing to tap" % (svg_file, element_id))
    tol, pts = 0.75, _simplify(loop, 0.75)
    while len(pts) > MAX_POINTS:
        tol *= 1.4
        pts = _simplify(loop, tol)
    out = [(round((x / w - 0.5) * w_units, 3), round((0.5 - y / h) * h_units, 3)) for (x, y) in pts]
    if _area(out) < 0:
        out.reverse()
    return [list(p) for p in out]
