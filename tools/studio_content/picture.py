"""Regions, pictures, and what is written from them: the picture SVG (white regions), the
coloured icon, and the episode template JSON."""

from draw import Box, FILL, INK, fmt

WHITE = "#ffffff"
FRAME_W, FRAME_H = 1600, 1000
UNIT = 100.0        # picture units per world unit
ROOT_SCALE = 0.6    # the episode root's scale: the picture is 9.6 x 6 world units
SAFE = (0, 20, 1600, 910)  # every Drawable part and piece lies inside: clear of the studio's button row
                           # along the top and its panels along the bottom
MIN_SIDE = 45      # picture units: a part narrower than this is too small for a finger
MIN_AREA = 50 * 50  # ... and one whose box covers less


class Region:
    def __init__(self, name, shapes, col="white", tag="Drawable", colorize=None, onclick=None,
                 complex=None):
        self.name, self.shapes, self.col, self.tag = name, shapes, col, tag
        self.colorize = colorize      # a colour key: the part has ColorizeDefault with it
        self.onclick = onclick        # an animation controller asset with "OnClick" on layer 1
        self.complex = complex        # names painted together with this region (ComplexDrawable)
        self.piece = False
        self.box = Box()
        for s in shapes:
            self.box.merge(s.box)

    def svg(self, colour, box=True):
        inner = "".join(s.svg for s in self.shapes).replace(FILL, colour)
        b = self.box
        rect = ('<rect x="%s" y="%s" width="%s" height="%s" fill="none" stroke="none"/>' %
                (fmt(b.x0), fmt(b.y0), fmt(b.x1 - b.x0), fmt(b.y1 - b.y0))) if box else ""
        return rect + inner

    def slot_svg(self):
        """Where the piece goes: its fill shapes as a pale dashed outline."""
        inner = "".join(s.svg for s in self.shapes if FILL in s.svg)
        inner = inner.replace('fill="%s"' % FILL,
                              'fill="#ffffff" fill-opacity="0.45" stroke-dasharray="16 12"')
        b = self.box
        return ('<rect x="%s" y="%s" width="%s" height="%s" fill="none" stroke="none"/>' %
                (fmt(b.x0), fmt(b.y0), fmt(b.x1 - b.x0), fmt(b.y1 - b.y0))) + inner


def rename(regions, prefix):
    for r in regions:
        r.name = prefix + r.name
        if r.complex:
            r.complex = [prefix + n for n in r.complex]
    return regions


class Picture:
    def __init__(self, scene, episode, title):
        self.scene, self.episode, self.title = scene, episode, title
        self.regions = []

    @property
    def name(self):
        return "Scene%dEpisode%d" % (self.scene, self.episode)

    def add(self, *groups):
        for g in groups:
            if isinstance(g, Region):
                g = [g]
            for r in g:
                if any(o.name == r.name for o in self.regions):
                    raise ValueError("%s: two regions named %s" % (self.name, r.name))
                self.regions.append(r)

    def region(self, name):
        for r in self.regions:
            if r.name == name:
                return r
        raise KeyError("%s has no region %s" % (self.name, name))

    def link(self, name, *others):
        """`name` paints `others` with it."""
        r = self.region(name)
        r.complex = (r.complex or []) + list(others)

    def pieces(self, *names):
        for n in names:
            self.region(n).piece = True

    def ordered(self):
        """Draw order: the picture, then the pieces over it."""
        return [r for r in self.regions if not r.piece] + [r for r in self.regions if r.piece]

    def problems(self):
        """What breaks the rules every picture keeps; the generator refuses to write them."""
        out = []
        colourable = [r for r in self.regions if r.tag in ("Drawable", "Background")]
        if len(colourable) < 8:
            out.append("%s: %d colourable regions, needs 8" % (self.name, len(colourable)))
        if not any(r.complex for r in self.regions):
            out.append("%s: no region paints others with it" % self.name)
        if not any(r.colorize for r in self.regions):
            out.append("%s: no part with its own colour" % self.name)
        if not any(r.onclick for r in self.regions):
            out.append("%s: no part plays a click animation" % self.name)
        n = sum(1 for r in self.regions if r.piece)
        if not 3 <= n <= 6:
            out.append("%s: %d puzzle pieces, needs 3 to 6" % (self.name, n))
        x0, y0, x1, y1 = SAFE
        for r in self.regions:
            if r.tag != "Drawable" and not r.piece:
                continue
            b = r.box
            if b.x0 < x0 or b.y0 < y0 or b.x1 > x1 or b.y1 > y1:
                out.append("%s: %s (%d,%d..%d,%d) reaches out of the safe area" % (self.name, r.name, b.x0, b.y0, b.x1, b.y1))
            if min(b.x1 - b.x0, b.y1 - b.y0) < MIN_SIDE or (b.x1 - b.x0) * (b.y1 - b.y0) < MIN_AREA:
                out.append("%s: %s is too small (%dx%d)" % (self.name, r.name, b.x1 - b.x0, b.y1 - b.y0))
        return out

    def warnings(self):
        out = []
        for i, r in enumerate(self.regions):
            if not r.piece:
                continue
            for later in self.regions[i + 1:]:
                if not later.piece and later.box.overlaps(r.box):
                    out.append("%s: piece %s is drawn under %s in the picture but over it once placed"
                               % (self.name, r.name, later.name))
        return out


def svg_document(body, w=FRAME_W, h=FRAME_H, comment=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" height="%d">\n'
            '  <!-- %s -->\n%s</svg>\n' % (w, h, w, h, comment, body))


def picture_svg(pic):
    body = []
    for r in pic.ordered():
        body.append('  <g id="%s">%s</g>\n' % (r.name, r.svg(WHITE)))
    for r in pic.ordered():
        if r.piece:
            body.append('  <g id="%s_slot">%s</g>\n' % (r.name, r.slot_svg()))
    return svg_document("".join(body), comment="%s: %s. Generated by tools/make_studio_content; "
                        "each region is drawn alone by its id." % (pic.name, pic.title))


def coloured_body(regions, colour_of, box=False):
    return "".join('  <g>%s</g>\n' % r.svg(colour_of(r), box=box) for r in regions)


def icon_svg(pic, colour_of, comment):
    body = ('  <defs><clipPath id="card"><rect x="8" y="8" width="1584" height="984" rx="90"/></clipPath></defs>\n'
            '  <g clip-path="url(#card)">\n%s  </g>\n'
            '  <rect x="8" y="8" width="1584" height="984" rx="90" fill="none" stroke="%s" stroke-width="16"/>\n'
            % (coloured_body(pic.ordered(), colour_of), INK))
    return svg_document(body, comment=comment)


def world(box):
    cx, cy = (box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2
    return ([round((cx - FRAME_W / 2) / UNIT, 3), round((FRAME_H / 2 - cy) / UNIT, 3), 0],
            [round((box.x1 - box.x0) / UNIT, 3), round((box.y1 - box.y0) / UNIT, 3)])


def hexcolour(c):
    return c


def region_components(pic, r, sprite_file, ref_of, colour_value, points_of):
    _, size = world(r.box)
    comps = [{"type": "SpriteRenderer", "sprite": "%s#%s" % (sprite_file, r.name), "size": size},
             {"type": "PolygonCollider", "points": points_of(r, size)}]
    if r.complex:
        comps.append({"type": "ComplexDrawable", "objects": [{"ref": ref_of[n]} for n in r.complex]})
    if r.colorize:
        comps.append({"type": "ColorizeDefault", "interactionColor": colour_value(r.colorize)})
    if r.onclick:
        comps.append({"type": "AnimationController", "controller": {"asset": r.onclick}})
    return comps


def episode_template(pic, sprite_file, colour_value, points_of):
    ref_of = {}
    for r in pic.regions:
        ref_of[r.name] = ("PuzzlePieces/%s/Body/Picture" % r.name) if r.piece else ("AnimationHolder/" + r.name)
    parts, pieces = [], []
    for r in pic.ordered():
        pos, _ = world(r.box)
        comps = region_components(pic, r, sprite_file, ref_of, colour_value, points_of)
        if not r.piece:
            parts.append({"name": r.name, "tag": r.tag, "transform": {"position": pos}, "components": comps})
            continue
        _, size = world(r.box)
        body = {"name": "Body", "children": [{"name": "Picture", "tag": r.tag, "components": comps}]}
        slot = {"name": "Slot", "active": False,
                "components": [{"type": "SpriteRenderer", "sprite": "%s#%s_slot" % (sprite_file, r.name), "size": size}]}
        pieces.append({"name": r.name, "transform": {"position": pos}, "children": [body, {"name": "Front"}, slot]})
    return {"name": pic.name, "transform": {"scale": ROOT_SCALE},
            "children": [{"name": "AnimationHolder", "children": parts},
                         {"name": "PuzzlePieces", "children": pieces}]}
