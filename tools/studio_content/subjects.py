"""The things the pictures are made of. Each returns its regions, drawn around a base point
(usually the middle of its foot) with a transform t."""

from draw import T, framed, path, circle, ellipse, rect, line, dot, face, eyes, smile, INK, FILL
from picture import Region, rename

W, H = 1600, 1000


# ---- backgrounds -------------------------------------------------------------------------

def sky(top="#8fcdf0", bottom="#e2f4fb", stars=False, name="Sky"):
    """The sky keeps its own colours: the tap rule never fills it."""
    t = T()
    grad = ('<defs><linearGradient id="g%s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient></defs>' % (name, top, bottom))
    shapes = [rect(t, 0, 0, W, H, fill="url(#g%s)" % name)]
    shapes[0].svg = grad + shapes[0].svg
    if stars:
        for (x, y, r) in [(120, 90, 9), (330, 200, 7), (560, 80, 8), (760, 170, 6), (980, 70, 9),
                          (1180, 190, 7), (1390, 100, 8), (1500, 260, 6), (250, 320, 6), (880, 300, 5)]:
            shapes.append(star_shape(T(x, y, r / 10.0), fill="#fff3b0", stroke=None))
    return [Region(name, shapes, tag="Sky")]


def star_shape(t, fill=FILL, stroke=INK, width=6):
    return path(t, "M 0 -30 L 9 -10 L 30 -8 L 14 6 L 19 28 L 0 16 L -19 28 L -14 6 L -30 -8 L -9 -10 Z",
                fill=fill, stroke=stroke, width=width)


def ground(y=760, col="green", name="Ground", wave=30):
    t = T()
    d = "M -10 %d Q 400 %d 800 %d Q 1200 %d 1610 %d L 1610 1010 L -10 1010 Z" % (
        y, y - wave, y, y + wave, y - 10)
    return [Region(name, [path(t, framed(d))], col, tag="Background")]


def hill(x0, x1, top, base=800, col="lightgreen", name="Hill"):
    t = T()
    mid = (x0 + x1) / 2
    # down to the frame's bottom, under the ground drawn over it, so that no edge of it shows
    d = "M %d %d C %d %d %d %d %d %d C %d %d %d %d %d %d L %d 1000 L %d 1000 Z" % (
        x0, base, x0 + (mid - x0) * 0.3, top, mid - (mid - x0) * 0.4, top, mid, top,
        mid + (x1 - mid) * 0.4, top, x1 - (x1 - mid) * 0.3, top, x1, base, x1, x0)
    return [Region(name, [path(t, framed(d))], col, tag="Background")]


def mountains(name="Mountains", col="purple", peaks=((250, 250), (700, 180), (1150, 260), (1500, 200)), base=720):
    t = T()
    d = "M -10 %d" % base
    prev = -10
    for (x, y) in peaks:
        d += " L %d %d L %d %d" % ((prev + x) / 2, base - 60, x, y)
        prev = x
    d += " L 1610 %d L 1610 1000 L -10 1000 Z" % (base - 80)
    snow = []
    for (x, y) in peaks:
        snow.append(path(t, "M %d %d L %d %d Q %d %d %d %d Q %d %d %d %d Z" % (
            x, y, x + 45, y + 70, x + 20, y + 55, x, y + 75, x - 20, y + 55, x - 45, y + 70),
            fill="#ffffff", width=4))
    return [Region(name, [path(t, framed(d))] + snow, col, tag="Background")]


def water(y=700, name="Water", col="blue"):
    t = T()
    d = "M -10 %d" % y
    for i in range(9):
        x = i * 200
        d += " Q %d %d %d %d Q %d %d %d %d" % (x + 50, y - 22, x + 100, y, x + 150, y + 22, x + 200, y)
    d += " L 1610 1010 L -10 1010 Z"
    waves = [line(t, "M %d %d Q %d %d %d %d" % (x, yy, x + 30, yy - 14, x + 60, yy), 4)
             for (x, yy) in [(150, 800), (520, 870), (900, 790), (1250, 880), (330, 940), (1400, 760)]]
    return [Region(name, [path(t, framed(d))] + waves, col, tag="Background")]


def sea_floor(name="SeaFloor", col="yellow", y=830):
    t = T()
    d = "M -10 %d Q 300 %d 600 %d Q 1000 %d 1300 %d Q 1450 %d 1610 %d L 1610 1010 L -10 1010 Z" % (
        y, y - 50, y, y + 40, y - 10, y - 40, y)
    pebbles = [ellipse(t, x, yy, 16, 9, fill="#ffffff", width=4) for (x, yy) in
               [(120, 930), (420, 900), (760, 950), (1100, 910), (1460, 950)]]
    return [Region(name, [path(t, framed(d))] + pebbles, col, tag="Background")]


def path_way(name="Path", col="brown", x_top=800, x_bottom=800, top=760):
    t = T()
    d = "M %d %d Q %d %d %d 1010 L %d 1010 Q %d %d %d %d Z" % (
        x_top - 30, top, x_top - 120, 880, x_bottom - 160, x_bottom + 160, x_top + 120, 880, x_top + 30, top)
    return [Region(name, [path(t, framed(d))], col, tag="Background")]


# ---- sky things ---------------------------------------------------------------------------

def cloud(t, name="Cloud", col="white"):
    d = ("M -120 0 Q -160 0 -150 -40 Q -140 -80 -90 -70 Q -80 -130 -10 -125 Q 50 -150 80 -90 "
         "Q 140 -100 150 -45 Q 165 0 120 0 Z")
    return [Region(name, [path(t, d)], col, onclick="StudioOnClick")]


def sun(t, name="Sun", colorize="yellow"):
    rays = "M 0 -150 L 0 -88 M 0 150 L 0 88 M -150 0 L -88 0 M 150 0 L 88 0 M -106 -106 L -62 -62 M 106 106 L 62 62 M -106 106 L -62 62 M 106 -106 L 62 -62"
    shapes = [line(t, rays, 14, "#f5b94a"), circle(t, 0, 0, 95)] + face(t, 0, 10, 95)
    return [Region(name, shapes, "yellow", colorize=colorize, onclick="StudioOnClick")]


def moon(t, name="Moon", colorize="yellow"):
    d = "M 20 -100 C -60 -95 -100 -30 -90 20 C -80 80 -20 110 40 100 C -20 70 -40 20 -30 -20 C -20 -60 0 -90 20 -100 Z"
    return [Region(name, [path(t, d), dot(t, -50, 0, 6), line(t, "M -60 30 Q -50 40 -40 32", 4)],
                   "yellow", colorize=colorize, onclick="StudioOnClick")]


def star(t, name="Star", col="yellow", colorize=None):
    return [Region(name, [star_shape(t.sub(0, 0, 1.4))] + face(t.sub(0, 6, 0.7), 0, 0, 40), col, colorize=colorize,
                   onclick="StudioOnClick")]


def rainbow(t, name="Rainbow", cols=("red", "orange", "yellow", "green", "blue")):
    out = []
    r0 = 300
    for i, c in enumerate(cols):
        ro, ri = r0 - i * 40, r0 - (i + 1) * 40
        k = 0.5523
        d = ("M %g 0 C %g %g %g %g 0 %g C %g %g %g %g %g 0 L %g 0 C %g %g %g %g 0 %g C %g %g %g %g %g 0 Z" %
             (-ro, -ro, -k * ro, -k * ro, -ro, -ro, k * ro, -ro, ro, -k * ro, ro,
              ri, ri, -k * ri, k * ri, -ri, -ri, -k * ri, -ri, -ri, -k * ri, -ri))
        out.append(Region("%sBand%d" % (name, i + 1), [path(t, d)], c))
    return out


def bird(t, name="Bird", col="blue"):
    body = path(t, "M -40 0 Q -40 -40 0 -40 Q 30 -40 40 -20 L 62 -14 L 40 -4 Q 30 20 0 20 Q -30 20 -40 0 Z")
    wing = path(t, "M -20 -10 Q 0 -50 20 -10 Q 0 0 -20 -10 Z", fill="#ffffff", width=4)
    return [Region(name, [body, wing, dot(t, 22, -24, 5)], col, onclick="StudioOnClick")]


def butterfly(t, name="Butterfly", col="pink"):
    w = path(t, "M 0 0 C -40 -70 -90 -50 -70 -10 C -90 20 -50 50 0 0 C 50 50 90 20 70 -10 C 90 -50 40 -70 0 0 Z")
    body = ellipse(t, 0, 0, 8, 30, fill=INK, stroke=None)
    spots = [circle(t, -45, -20, 10, fill="#ffffff", width=3), circle(t, 45, -20, 10, fill="#ffffff", width=3)]
    return [Region(name, [w] + spots + [body, line(t, "M 0 -28 Q -10 -50 -20 -55 M 0 -28 Q 10 -50 20 -55", 3)],
                   col, onclick="StudioOnClick")]


def balloon(t, name="Balloon", col="red"):
    return [Region(name, [line(t, "M 0 60 Q -10 100 5 140", 4),
                          path(t, "M 0 60 C -70 50 -75 -60 0 -65 C 75 -60 70 50 0 60 Z"),
                          path(t, "M -8 60 L 8 60 L 4 70 L -4 70 Z", width=3),
                          line(t, "M -35 -25 Q -30 -45 -12 -50", 6, "#ffffff")], col, onclick="StudioOnClick")]


# ---- plants ---------------------------------------------------------------------------------

def tree(t, name="Tree", crown="green", trunk="brown", apples=False):
    tr = Region(name + "Trunk", [path(t, "M -32 0 Q -20 -80 -24 -160 L 24 -160 Q 20 -80 32 0 Z"),
                                 line(t, "M -4 -40 Q 2 -60 -2 -80", 3)], trunk)
    cr_shapes = [path(t, "M -120 -170 C -170 -200 -150 -290 -90 -290 C -80 -360 40 -370 70 -300 "
                         "C 150 -310 170 -210 120 -170 C 110 -120 30 -120 0 -140 C -40 -115 -110 -120 -120 -170 Z")]
    if apples:
        cr_shapes += [circle(t, x, y, 14, fill="#ffffff", width=4) for (x, y) in [(-60, -230), (40, -270), (70, -190), (-80, -170)]]
    cr = Region(name + "Crown", cr_shapes, crown, onclick="StudioOnClick", complex=None)
    return [tr, cr]


def pine(t, name="Pine", col="darkgreen", snow=False):
    d = "M 0 -330 L 80 -210 L 45 -210 L 115 -100 L 70 -100 L 140 10 L -140 10 L -70 -100 L -115 -100 L -45 -210 L -80 -210 Z"
    shapes = [rect(t, -18, 0, 36, 50, 6, fill="#c79a6b"), path(t, d)]
    if snow:
        shapes += [path(t, "M -40 -270 L 0 -330 L 40 -270 Q 20 -255 0 -270 Q -20 -255 -40 -270 Z", fill="#ffffff", width=4),
                   path(t, "M -90 -150 Q -60 -135 -30 -150 Q 0 -135 30 -150 Q 60 -135 90 -150 L 100 -135 L -100 -135 Z",
                        fill="#ffffff", width=4)]
    return [Region(name, shapes, col)]


def bush(t, name="Bush", col="green", berries=True):
    shapes = [path(t, "M -90 0 C -130 0 -120 -60 -80 -60 C -70 -110 0 -110 10 -70 C 40 -110 110 -90 100 -50 C 140 -40 120 0 90 0 Z")]
    if berries:
        shapes += [circle(t, x, y, 9, fill="#ffffff", width=4) for (x, y) in [(-50, -40), (20, -55), (60, -25)]]
    return [Region(name, shapes, col)]


def flower(t, name="Flower", col="pink", centre="yellow"):
    stem = line(t, "M 0 0 Q -6 -40 0 -90", 6, "#5b8c3a")
    leaf = path(t, "M 0 -30 Q 30 -50 40 -30 Q 20 -15 0 -30 Z", fill="#8fd27a", width=4)
    petals = [circle(t, dx, -110 + dy, 28) for (dx, dy) in [(0, -40), (38, -12), (24, 33), (-24, 33), (-38, -12)]]
    c = Region(name + "Middle", [circle(t, 0, -110, 32)], centre, colorize=None)
    return [Region(name, [stem, leaf] + petals, col, onclick="StudioOnClick"), c]


def mushroom(t, name="Mushroom", cap="red", stem="white", house=False, scale_door=1.0):
    st = [path(t, "M -45 0 Q -55 -60 -40 -110 L 40 -110 Q 55 -60 45 0 Z")]
    if house:
        st += [path(t, "M -18 0 L -18 -40 Q 0 -62 18 -40 L 18 0 Z", fill="#c79a6b", width=4),
               circle(t, 25, -75, 12, fill="#ffe9a8", width=4)]
    cap_shapes = [path(t, "M -120 -100 C -120 -200 120 -200 120 -100 Q 0 -80 -120 -100 Z")]
    cap_shapes += [circle(t, x, y, r, fill="#ffffff", width=4) for (x, y, r) in [(-60, -135, 16), (10, -160, 14), (60, -125, 12)]]
    return [Region(name + "Stem", st, stem), Region(name + "Cap", cap_shapes, cap, onclick="StudioOnClick")]


def grass_tufts(t, xs, name="Grass", col="green", y=0):
    regs = []
    for i, x in enumerate(xs):
        d = "M %d %d L %d %d L %d %d L %d %d L %d %d Z" % (x - 40, y, x - 28, y - 55, x - 6, y - 20, x + 14, y - 60, x + 40, y)
        regs.append(Region("%s%d" % (name, i + 1), [path(t, d, width=4)], col))
    regs[0].complex = [r.name for r in regs[1:]]
    return regs


def seaweed(t, name="Seaweed", col="green", height=260):
    d = "M -20 0 C -50 -%d 30 -%d -10 -%d C 40 -%d -10 -%d 20 0 Z" % (
        height * 0.3, height * 0.6, height, height * 0.6, height * 0.3)
    return [Region(name, [path(t, d)], col, onclick="StudioOnClickWiggle")]


def coral(t, name="Coral", col="pink"):
    d = ("M -20 0 L -20 -60 Q -60 -70 -60 -120 Q -40 -125 -35 -95 Q -15 -90 -15 -130 Q -15 -170 5 -170 "
         "Q 20 -170 15 -130 Q 15 -90 35 -100 Q 40 -140 60 -140 Q 75 -100 25 -60 L 20 0 Z")
    return [Region(name, [path(t, d)], col)]


def rock(t, name="Rock", col="grey"):
    return [Region(name, [path(t, "M -90 0 Q -100 -50 -50 -70 Q 0 -100 50 -70 Q 100 -50 90 0 Z"),
                          line(t, "M -30 -40 Q -10 -50 10 -45", 4)], col)]


# ---- buildings ------------------------------------------------------------------------------

def castle(t, name="Castle", wall="lilac", roof="blue", door="brown", flag="pink", towers=True):
    regs = []
    if towers:
        for side, lx in (("Left", -230), ("Right", 230)):
            regs.append(Region(name + "Tower" + side, [rect(t, lx - 65, -420, 130, 420, 8),
                                                       rect(t, lx - 22, -340, 44, 60, 20, fill="#ffffff", width=4)],
                               wall))
    regs.append(Region(name + "Wall", [rect(t, -165, -300, 330, 300, 8),
                                       path(t, "M -165 -300 L -165 -340 L -125 -340 L -125 -300 L -85 -300 L -85 -340 L -45 -340 "
                                               "L -45 -300 L -5 -300 L -5 -340 L 35 -340 L 35 -300 L 75 -300 L 75 -340 L 115 -340 "
                                               "L 115 -300 L 165 -300 L 165 -340 L 165 -300 Z", width=5)],
                       wall, complex=[name + "TowerLeft", name + "TowerRight"] if towers else None))
    regs.append(Region(name + "Keep", [rect(t, -75, -520, 150, 230, 8),
                                       rect(t, -25, -470, 50, 70, 25, fill="#ffffff", width=4)], wall))
    regs.append(Region(name + "RoofKeep", [path(t, "M -100 -515 L 0 -680 L 100 -515 Z")], roof,
                       complex=[name + "RoofLeft", name + "RoofRight"] if towers else None))
    if towers:
        for side, lx in (("Left", -230), ("Right", 230)):
            regs.append(Region(name + "Roof" + side, [path(t, "M %d -415 L %d -560 L %d -415 Z" % (lx - 90, lx, lx + 90))], roof))
    regs.append(Region(name + "Flag", [line(t, "M 0 -680 L 0 -770", 5),
                                       path(t, "M 0 -770 L 95 -740 L 0 -705 Z")], flag,
                       colorize=flag, onclick="StudioOnClickWiggle"))
    regs.append(Region(name + "Door", [path(t, "M -60 0 L -60 -110 Q 0 -180 60 -110 L 60 0 Z"),
                                       line(t, "M 0 0 L 0 -140 M -60 -60 L 60 -60", 4), dot(t, 20, -40, 6)], door))
    regs.append(Region(name + "WindowLeft", [path(t, "M -158 -170 L -158 -230 Q -115 -285 -72 -230 L -72 -170 Z")], "yellow"))
    regs.append(Region(name + "WindowRight", [path(t, "M 72 -170 L 72 -230 Q 115 -285 158 -230 L 158 -170 Z")], "yellow"))
    return regs


def cottage(t, name="Cottage", wall="yellow", roof="red", door="brown"):
    return [
        Region(name + "Chimney", [rect(t, 70, -330, 50, 110, 4)], "brown"),
        Region(name + "Wall", [rect(t, -170, -230, 340, 230, 8), line(t, "M -170 -120 L -140 -120 M 140 -60 L 170 -60", 4)],
               wall, complex=[name + "Chimney"]),
        Region(name + "Roof", [path(t, "M -210 -220 L 0 -390 L 210 -220 Q 0 -200 -210 -220 Z"),
                               line(t, "M -120 -260 L -80 -290 M 60 -300 L 100 -270", 4)], roof),
        Region(name + "Door", [path(t, "M -40 0 L -40 -120 Q 0 -160 40 -120 L 40 0 Z"), dot(t, 22, -60, 6)], door,
               onclick="StudioOnClick"),
        Region(name + "Window", [rect(t, 70, -170, 80, 80, 10), line(t, "M 110 -170 L 110 -90 M 70 -130 L 150 -130", 4)],
               "lightblue"),
        Region(name + "Heart", [path(t, "M -110 -120 C -150 -160 -170 -110 -110 -80 C -50 -110 -70 -160 -110 -120 Z")],
               "red", colorize="red", onclick="StudioOnClick"),
    ]


def smoke(t, name="Smoke", col="white"):
    return [Region(name, [path(t, "M 0 0 C -40 -10 -40 -60 0 -60 C 0 -100 60 -110 70 -70 C 110 -80 120 -20 80 -10 Q 40 10 0 0 Z")],
                   col, onclick="StudioOnClick")]


def gingerbread_house(t, name="Ginger", wall="brown", roof="pink"):
    icing = "M -200 -230 " + " ".join("Q %d -200 %d -230" % (-200 + 25 + i * 50, -200 + 50 + i * 50) for i in range(8))
    return [
        Region(name + "Wall", [rect(t, -180, -240, 360, 240, 10)] +
               [circle(t, x, y, 12, fill="#ffffff", width=4) for (x, y) in [(-140, -200), (140, -200), (-140, -40), (140, -40)]],
               wall),
        Region(name + "Roof", [path(t, "M -230 -230 L 0 -430 L 230 -230 Z"), line(t, icing + " L 200 -230", 6, INK)],
               roof, complex=[name + "Gumdrop1", name + "Gumdrop2", name + "Gumdrop3"]),
        Region(name + "Gumdrop1", [path(t, "M -100 -285 Q -70 -360 -40 -285 Z", width=4)], "green"),
        Region(name + "Gumdrop2", [path(t, "M -30 -345 Q 0 -420 30 -345 Z", width=4)], "red", colorize="red"),
        Region(name + "Gumdrop3", [path(t, "M 40 -285 Q 70 -360 100 -285 Z", width=4)], "purple"),
        Region(name + "Door", [path(t, "M -50 0 L -50 -110 Q 0 -170 50 -110 L 50 0 Z"),
                               line(t, "M -50 -60 Q -25 -75 0 -60 Q 25 -45 50 -60", 4)], "pink", onclick="StudioOnClick"),
        Region(name + "WindowLeft", [circle(t, -110, -140, 36), line(t, "M -146 -140 L -74 -140 M -110 -176 L -110 -104", 4)], "yellow"),
        Region(name + "WindowRight", [circle(t, 110, -140, 36), line(t, "M 74 -140 L 146 -140 M 110 -176 L 110 -104", 4)], "yellow"),
    ]


def candy_cane(t, name="CandyCane", col="red"):
    d = "M -12 0 L -12 -160 C -12 -220 78 -220 78 -160 L 78 -140 L 54 -140 L 54 -160 C 54 -190 12 -190 12 -160 L 12 0 Z"
    stripes = line(t, "M -12 -40 L 12 -60 M -12 -90 L 12 -110 M -10 -150 L 12 -165 M 30 -200 L 30 -176 M 54 -150 L 78 -150", 6)
    return [Region(name, [path(t, d), stripes], col, onclick="StudioOnClickWiggle")]


def lollipop(t, name="Lollipop", col="purple"):
    return [Region(name, [rect(t, -8, -150, 16, 150, 6, fill="#ffffff", width=5), circle(t, 0, -200, 60), line(t, "M 0 -200 C 0 -230 30 -230 30 -200 C 30 -160 -30 -160 -34 -205 "
                                                        "C -36 -250 40 -260 52 -210", 5)], col, onclick="StudioOnClick")]


def cake(t, name="Cake", col="pink"):
    return [Region(name + "Bottom", [rect(t, -150, -120, 300, 120, 20)], col),
            Region(name + "Top", [rect(t, -100, -210, 200, 95, 18),
                                  line(t, "M -100 -170 Q -75 -150 -50 -170 Q -25 -150 0 -170 Q 25 -150 50 -170 Q 75 -150 100 -170", 5)],
                   "white", complex=[name + "Bottom"]),
            Region(name + "Cherry", [line(t, "M 0 -240 Q 10 -275 28 -290", 4), circle(t, 0, -238, 30)], "red",
                   colorize="red", onclick="StudioOnClick")]


def igloo(t, name="Igloo", col="lightblue"):
    d = "M -170 0 C -170 -230 170 -230 170 0 Z"
    bricks = line(t, "M -160 -60 L 160 -60 M -130 -120 L 130 -120 M -80 -160 L 80 -160 M -70 -60 L -80 -120 M 60 -60 L 50 -120 "
                     "M -20 -120 L -10 -160", 4)
    return [Region(name, [path(t, d), bricks], col),
            Region(name + "Door", [path(t, "M -55 0 L -55 -50 C -55 -110 55 -110 55 -50 L 55 0 Z")], "blue")]


def ice_palace(t, name="Palace", wall="lightblue", roof="purple"):
    regs = []
    for side, lx, hgt in (("Left", -210, 360), ("Right", 210, 360)):
        regs.append(Region(name + "Tower" + side, [rect(t, lx - 55, -hgt, 110, hgt, 10)], wall))
    regs.append(Region(name + "Hall", [path(t, "M -160 0 L -160 -280 Q 0 -330 160 -280 L 160 0 Z"),
                                       line(t, "M -100 -200 L -60 -240 M 60 -200 L 100 -240", 4)], wall,
                       complex=[name + "TowerLeft", name + "TowerRight"]))
    for side, lx, hgt in (("Left", -210, 360), ("Right", 210, 360)):
        regs.append(Region(name + "Spire" + side, [path(t, "M %d -%d Q %d -%d %d -%d Q %d -%d %d -%d Z" % (
            lx - 70, hgt - 5, lx - 20, hgt + 40, lx, hgt + 180, lx + 20, hgt + 40, lx + 70, hgt - 5))], roof))
    regs.append(Region(name + "Dome", [path(t, "M -110 -300 C -110 -420 0 -430 0 -520 C 0 -430 110 -420 110 -300 Q 0 -320 -110 -300 Z")],
                       roof, complex=[name + "SpireLeft", name + "SpireRight"]))
    regs.append(Region(name + "Door", [path(t, "M -55 0 L -55 -110 Q 0 -180 55 -110 L 55 0 Z")], "blue"))
    regs.append(Region(name + "Snowflake", [path(t.sub(0, -217, 1.8, False), "M 0 -23 L 6 -9 L 20 -13 L 12 -1 L 22 11 L 7 9 L 0 23 "
                                                  "L -7 9 L -22 11 L -12 -1 L -20 -13 L -6 -9 Z", width=4)],
                       "white", colorize="lightblue", onclick="StudioOnClick"))
    return regs


def tent(t, name="Tent", col="red", stripe="yellow"):
    return [Region(name, [path(t, "M -190 0 L 0 -280 L 190 0 Z"),
                          path(t, "M -40 0 L 0 -140 L 40 0 Z", fill="#ffffff", width=5)], col),
            Region(name + "Pennant", [line(t, "M 0 -280 L 0 -350", 5), path(t, "M 0 -350 L 85 -325 L 0 -298 Z")], stripe,
                   onclick="StudioOnClickWiggle")]


def cave(t, name="Cave", col="grey"):
    return [Region(name, [path(t, "M -300 0 C -300 -260 -120 -340 0 -320 C 150 -330 300 -230 300 0 Z"),
                          path(t, "M -120 0 C -120 -160 120 -160 120 0 Z", fill="#4a3a5a", width=5),
                          line(t, "M -220 -140 Q -200 -160 -180 -150 M 180 -200 Q 200 -190 210 -170", 4)], col,
                   tag="Background")]


def ship(t, name="Ship", hull="brown", sail="white"):
    return [Region(name + "Hull", [path(t, "M -220 -60 L 220 -60 Q 190 40 150 40 L -150 40 Q -190 40 -220 -60 Z"),
                                   circle(t, -100, -15, 14, fill="#ffffff", width=4), circle(t, 0, -15, 14, fill="#ffffff", width=4),
                                   circle(t, 100, -15, 14, fill="#ffffff", width=4), rect(t, -10, -400, 20, 345, 4)], hull),
            Region(name + "Sail", [path(t, "M 20 -380 Q 150 -260 170 -100 L 20 -100 Z")], sail, onclick="StudioOnClickWiggle",
                   complex=[name + "SailBack"]),
            Region(name + "SailBack", [path(t, "M -20 -330 Q -120 -220 -150 -110 L -20 -110 Z")], sail),
            Region(name + "Flag", [path(t, "M 10 -400 L 100 -430 L 90 -385 L 10 -365 Z", width=5)], "red", colorize="red")]


def chest(t, name="Chest", col="brown"):
    return [Region(name, [rect(t, -110, -100, 220, 100, 10), line(t, "M -110 -50 L 110 -50", 4),
                          rect(t, -18, -70, 36, 40, 6, fill="#ffd86b", width=4)], col),
            Region(name + "Lid", [path(t, "M -115 -100 L -115 -140 Q 0 -210 115 -140 L 115 -100 Z")], col),
            Region(name + "Gold", [circle(t, -45, -140, 28), circle(t, 45, -140, 28), circle(t, 0, -165, 30)], "yellow",
                   colorize="yellow", onclick="StudioOnClick")]


# ---- characters ----------------------------------------------------------------------------

def princess(t, name="Princess", dress="pink", hair="yellow", crown="yellow"):
    return [
        Region(name + "Hair", [path(t, "M -70 -330 C -110 -420 -60 -480 0 -480 C 60 -480 110 -420 70 -330 "
                                      "C 80 -280 60 -240 40 -250 L -40 -250 C -60 -240 -80 -280 -70 -330 Z")], hair),
        Region(name + "Dress", [path(t, "M -40 -280 L 40 -280 L 55 -200 Q 130 -80 150 0 L -150 0 Q -130 -80 -55 -200 Z"),
                                line(t, "M -55 -200 Q 0 -180 55 -200 M -120 -40 Q -90 -60 -60 -40 Q -30 -60 0 -40 Q 30 -60 60 -40 "
                                        "Q 90 -60 120 -40", 4)], dress),
        Region(name + "ArmLeft", [path(t, "M -42 -265 Q -100 -210 -60 -150 L -40 -165 Q -60 -210 -30 -240 Z")], "peach"),
        Region(name + "ArmRight", [path(t, "M 42 -265 Q 100 -210 60 -150 L 40 -165 Q 60 -210 30 -240 Z")], "peach"),
        Region(name + "Face", [circle(t, 0, -360, 62)] + face(t, 0, -355, 62) +
               [path(t, "M -62 -380 Q -30 -440 20 -420 Q 50 -410 62 -380 Q 40 -420 0 -405 Q -40 -400 -62 -380 Z", fill="#ffffff",
                     width=4)], "peach", complex=[name + "ArmLeft", name + "ArmRight"]),
        Region(name + "Crown", [path(t, "M -45 -425 L -50 -480 L -22 -455 L 0 -495 L 22 -455 L 50 -480 L 45 -425 Z"),
                                dot(t, 0, -448, 7)], "yellow", colorize=crown, onclick="StudioOnClick"),
    ]


def mermaid(t, name="Mermaid", tail="green", hair="red", top="purple"):
    return [
        Region(name + "Hair", [path(t, "M -60 -330 C -100 -410 -40 -450 0 -450 C 60 -450 110 -400 70 -320 "
                                      "C 110 -240 80 -180 40 -200 C 60 -260 50 -290 0 -300 C -60 -290 -70 -240 -60 -200 "
                                      "C -100 -200 -100 -280 -60 -330 Z")], hair),
        Region(name + "Tail", [path(t, "M -50 -170 Q -70 -80 -10 -40 Q 20 -20 0 20 L -60 60 L 10 70 L 40 30 L 90 60 L 70 -10 "
                                      "Q 70 -80 50 -170 Z"), line(t, "M -40 -120 Q -20 -110 0 -120 Q 20 -110 40 -120", 4)], tail),
        Region(name + "Body", [path(t, "M -40 -270 L 40 -270 L 52 -170 L -52 -170 Z"),
                               path(t, "M -40 -270 Q -95 -230 -80 -180 L -62 -190 Q -70 -230 -32 -250 Z"),
                               path(t, "M 40 -270 Q 95 -230 80 -180 L 62 -190 Q 70 -230 32 -250 Z")], "peach"),
        Region(name + "Top", [path(t, "M -44 -250 Q -22 -275 0 -245 Q 22 -275 44 -250 L 46 -225 L -46 -225 Z")], top,
               complex=[name + "Tail"]),
        Region(name + "Face", [circle(t, 0, -330, 58)] + face(t, 0, -325, 58), "peach", complex=[name + "Body"]),
        Region(name + "Shell", [path(t, "M 50 -405 Q 80 -470 110 -405 Q 80 -390 50 -405 Z", width=4),
                                line(t, "M 80 -398 L 80 -450 M 66 -402 L 72 -440 M 94 -402 L 88 -440", 3)], "pink",
               colorize="pink", onclick="StudioOnClick"),
    ]


def fish(t, name="Fish", col="orange", stripe=True):
    shapes = [path(t, "M -70 0 Q -20 -55 40 -30 L 80 -55 L 75 0 L 80 55 L 40 30 Q -20 55 -70 0 Z")]
    if stripe:
        shapes.append(line(t, "M -20 -35 Q -5 0 -20 35 M 5 -32 Q 20 0 5 32", 4))
    shapes += [circle(t, -42, -8, 9, fill="#ffffff", width=3), dot(t, -44, -8, 4)]
    return [Region(name, shapes, col, onclick="StudioOnClick")]


def starfish(t, name="Starfish", col="orange"):
    return [Region(name, [star_shape(t.sub(0, 0, 1.6))] + face(t, 0, 4, 36), col, onclick="StudioOnClick")]


def seahorse(t, name="Seahorse", col="yellow"):
    d = ("M 0 -150 C 40 -160 60 -120 40 -100 L 70 -95 L 40 -80 C 60 -40 40 0 20 20 C 0 50 10 80 40 70 "
         "C 40 100 -10 100 -10 60 C -10 20 20 0 0 -40 C -20 -60 -30 -130 0 -150 Z")
    return [Region(name, [path(t, d), dot(t, 18, -125, 6), line(t, "M -8 -80 L -25 -90 M -8 -40 L -25 -45", 4)], col,
                   onclick="StudioOnClickWiggle")]


def turtle(t, name="Turtle", shell="green", skin="lightgreen"):
    return [Region(name + "Skin", [path(t, "M 90 -30 L 120 -70 L 140 -50 L 110 -10 Z"), ellipse(t, 150, -60, 45, 38)]
                   + eyes(t.sub(150, -65), 14, -5, 6) + [smile(t, 152, -48, 12, 3.5)], skin),
            Region(name + "Shell", [path(t, "M -150 -20 Q -130 -60 -110 -40 L -90 -10 Z", fill="#ffffff"),
                                    path(t, "M -95 -5 L -105 30 L -60 30 L -60 -5 Z", fill="#ffffff"),
                                    path(t, "M 60 -5 L 60 30 L 105 30 L 95 -5 Z", fill="#ffffff"),
                                    path(t, "M -120 0 C -120 -160 120 -160 120 0 Z"),
                                    line(t, "M -60 0 L -40 -60 L 40 -60 L 60 0 M -40 -60 L -20 -110 M 40 -60 L 20 -110", 4)],
                   shell, complex=[name + "Skin"], onclick="StudioOnClick")]


def octopus(t, name="Octopus", col="purple"):
    legs = "M -90 -40 " + " ".join("Q %d %d %d %d" % (-90 + i * 30 + 15, 30 if i % 2 else 10, -90 + (i + 1) * 30, -5 if i % 2 else 10) for i in range(6))
    d = "M -90 -40 C -120 -200 120 -200 90 -40 L 90 10 Q 75 40 60 10 Q 45 40 30 10 Q 15 40 0 10 Q -15 40 -30 10 Q -45 40 -60 10 Q -75 40 -90 10 Z"
    return [Region(name, [path(t, d)] + face(t, 0, -90, 90), col, onclick="StudioOnClickWiggle")]


def dragon(t, name="Dragon", body="green", belly="yellow", wing="purple", fire=True):
    regs = [
        Region(name + "Wing", [path(t, "M -20 -210 C -60 -360 -200 -380 -250 -330 C -200 -320 -190 -290 -190 -270 "
                                      "C -150 -280 -130 -260 -130 -240 C -90 -250 -60 -230 -60 -200 Z")], wing,
               onclick="StudioOnClickWiggle"),
        Region(name + "Tail", [path(t, "M -100 -60 C -200 -40 -260 -80 -300 -140 L -330 -120 L -320 -175 L -270 -160 L -290 -140 "
                                      "C -250 -100 -190 -90 -110 -120 Z")], body),
        Region(name + "Body", [path(t, "M -130 0 C -170 -120 -100 -230 0 -230 C 60 -230 80 -200 90 -170 L 120 -260 "
                                      "C 140 -330 230 -340 260 -290 L 290 -250 L 250 -230 C 230 -200 190 -200 160 -215 "
                                      "L 120 -130 C 140 -80 140 -30 110 0 Z"),
                               path(t, "M -90 0 L -90 40 L -30 40 L -30 0 Z"), path(t, "M 40 0 L 40 40 L 100 40 L 100 0 Z"),
                               dot(t, 215, -280, 9), line(t, "M 250 -240 Q 235 -225 215 -230", 4)], body,
               complex=[name + "Tail"]),
        Region(name + "Belly", [path(t, "M -70 -20 C -100 -100 -50 -190 20 -190 C 70 -150 80 -80 60 -20 Q 0 0 -70 -20 Z"),
                                line(t, "M -70 -60 Q 0 -50 70 -60 M -60 -110 Q 5 -100 65 -110 M -40 -155 Q 10 -150 50 -155", 4)],
               belly),
        Region(name + "Spikes", [path(t, "M 135 -315 L 145 -385 L 175 -335 L 195 -400 L 215 -340 L 250 -380 L 238 -312 Z", width=5)],
               "orange"),
    ]
    if fire:
        regs.append(Region(name + "Fire", [path(t, "M 295 -255 C 340 -300 380 -260 420 -290 C 410 -250 450 -230 470 -240 "
                                                  "C 440 -200 390 -200 360 -215 C 340 -200 310 -215 295 -235 Z")],
                           "orange", colorize="orange", onclick="StudioOnClick"))
    return regs


def dragon_egg(t, name="Egg", col="lightgreen"):
    return [Region(name, [path(t, "M -60 0 C -80 -60 -50 -150 0 -150 C 50 -150 80 -60 60 0 Q 0 20 -60 0 Z"),
                          circle(t, -20, -90, 12, fill="#ffffff", width=4), circle(t, 25, -50, 14, fill="#ffffff", width=4)],
                   col, onclick="StudioOnClickWiggle")]


def nest(t, name="Nest", col="brown"):
    return [Region(name, [path(t, "M -150 -40 Q 0 -10 150 -40 Q 140 30 0 30 Q -140 30 -150 -40 Z"),
                          line(t, "M -120 -20 Q -60 0 0 -15 Q 60 0 120 -20 M -90 10 Q 0 20 90 10", 4)], col)]


def unicorn(t, name="Unicorn", body="white", mane="purple", horn="yellow"):
    return [
        Region(name + "Body", [path(t, "M -160 -100 C -170 -190 -80 -210 0 -200 C 60 -195 80 -220 90 -260 L 110 -330 "
                                      "C 130 -360 190 -350 210 -310 L 230 -260 Q 235 -240 215 -235 L 160 -250 "
                                      "C 150 -200 130 -150 110 -110 Q 90 -80 60 -90 L 60 0 L 20 0 L 20 -80 L -90 -80 L -90 0 "
                                      "L -130 0 L -130 -90 Z"),
                               dot(t, 165, -300, 8), line(t, "M 200 -258 Q 210 -250 220 -255", 4)], body),
        Region(name + "Mane", [path(t, "M 105 -335 C 70 -320 40 -270 60 -210 C 30 -220 20 -180 40 -150 C 80 -190 100 -260 125 -300 Z")],
               mane, onclick="StudioOnClickWiggle", complex=[name + "Tail"]),
        Region(name + "Tail", [path(t, "M -150 -130 C -215 -125 -235 -60 -200 -15 C -190 -60 -170 -80 -140 -95 Z")], mane),
        Region(name + "Horn", [path(t, "M 140 -345 L 188 -455 L 192 -335 Z"), line(t, "M 160 -360 L 180 -368 M 166 -385 L 182 -392", 3)],
               "yellow", colorize=horn, onclick="StudioOnClick"),
        Region(name + "HoofBack", [rect(t, -136, -20, 52, 44, 8)], "pink", complex=[name + "HoofFront"]),
        Region(name + "HoofFront", [rect(t, 14, -20, 52, 44, 8)], "pink"),
    ]


def owl(t, name="Owl", col="brown", belly="yellow"):
    return [Region(name, [path(t, "M -70 0 C -100 -60 -90 -150 -60 -170 L -70 -220 L -30 -190 Q 0 -200 30 -190 L 70 -220 "
                                  "L 60 -170 C 90 -150 100 -60 70 0 Z")], col),
            Region(name + "Belly", [path(t, "M -45 -10 C -60 -60 -40 -110 0 -110 C 40 -110 60 -60 45 -10 Z"),
                                    line(t, "M -20 -70 Q -10 -60 0 -70 Q 10 -60 20 -70 M -25 -40 Q -12 -30 0 -40 Q 12 -30 25 -40", 3)],
                   belly, complex=[name]),
            Region(name + "Eyes", [circle(t, -30, -150, 24), circle(t, 30, -150, 24), dot(t, -30, -150, 9), dot(t, 30, -150, 9),
                                   path(t, "M -10 -130 L 10 -130 L 0 -112 Z", fill="#f5b94a", width=3)], "white",
                   onclick="StudioOnClick")]


def rabbit(t, name="Rabbit", col="white"):
    return [Region(name, [path(t, "M -60 0 C -90 -60 -70 -140 -30 -150 L -45 -260 C -50 -290 -15 -290 -10 -260 L -5 -160 "
                                  "L 5 -160 L 10 -260 C 15 -290 50 -290 45 -260 L 30 -150 C 70 -140 90 -60 60 0 Z"),
                          line(t, "M -28 -250 L -20 -175 M 28 -250 L 20 -175", 4)] +
                   face(t, 0, -115, 70), col, onclick="StudioOnClick"),
            Region(name + "Tummy", [ellipse(t, 0, -45, 35, 40)], "pink")]


def frog(t, name="Frog", col="green"):
    return [Region(name, [path(t, "M -80 0 C -100 -60 -70 -100 -50 -105 C -70 -150 -20 -160 -15 -120 L 15 -120 "
                                  "C 20 -160 70 -150 50 -105 C 70 -100 100 -60 80 0 Z"),
                          circle(t, -40, -125, 14, fill="#ffffff", width=4), circle(t, 40, -125, 14, fill="#ffffff", width=4),
                          dot(t, -40, -125, 6), dot(t, 40, -125, 6), smile(t, 0, -70, 35, 4)], col, onclick="StudioOnClick")]


def lily_pad(t, name="LilyPad", col="green"):
    return [Region(name, [path(t, "M 0 0 L 110 -10 C 100 40 -100 50 -110 0 C -110 -40 100 -50 110 -20 Z")], col)]


def fairy(t, name="Fairy", dress="lightblue", wings="pink", hair="brown"):
    return [
        Region(name + "Wings", [path(t, "M 0 -170 C -80 -260 -150 -200 -110 -140 C -150 -100 -80 -60 0 -150 "
                                       "C 80 -60 150 -100 110 -140 C 150 -200 80 -260 0 -170 Z")], wings, onclick="StudioOnClickWiggle"),
        Region(name + "Hair", [circle(t, 0, -235, 52)], hair),
        Region(name + "Dress", [path(t, "M -25 -190 L 25 -190 L 80 -60 Q 0 -40 -80 -60 Z"),
                                line(t, "M -40 -100 L 40 -100", 4), line(t, "M -20 -55 L -25 0 M 20 -55 L 25 0", 6)], dress),
        Region(name + "Face", [circle(t, 0, -225, 40)] + face(t, 0, -222, 40), "peach"),
        Region(name + "Wand", [line(t, "M 60 -140 L 110 -230", 5), star_shape(t.sub(115, -240, 0.7))], "yellow",
               colorize="yellow", onclick="StudioOnClick"),
    ]


def snowman(t, name="Snowman", hat="red", scarf="blue"):
    return [
        Region(name + "Bottom", [circle(t, 0, -100, 100)], "white"),
        Region(name + "Middle", [circle(t, 0, -250, 72), dot(t, 0, -270, 7), dot(t, 0, -235, 7)], "white",
               complex=[name + "Bottom", name + "Head"]),
        Region(name + "Head", [circle(t, 0, -370, 55)] + eyes(t.sub(0, -380), 18, 0, 6) +
               [path(t, "M 0 -365 L 45 -355 L 0 -350 Z", fill="#f5b94a", width=3), smile(t, 0, -345, 18, 3.5)], "white"),
        Region(name + "Scarf", [path(t, "M -55 -320 Q 0 -300 55 -320 L 58 -300 Q 0 -280 -58 -300 Z"),
                                path(t, "M 20 -305 L 40 -230 L 65 -236 L 45 -305 Z")], scarf),
        Region(name + "Hat", [rect(t, -70, -425, 140, 20, 6), rect(t, -45, -505, 90, 85, 6)], hat,
               onclick="StudioOnClickWiggle"),
    ]


def penguin(t, name="Penguin", col="blue"):
    return [Region(name, [path(t, "M -40 -2 L -10 -2 L -25 14 Z", fill="#f7902f", width=4),
                          path(t, "M 10 -2 L 40 -2 L 25 14 Z", fill="#f7902f", width=4),
                          path(t, "M -55 0 C -80 -60 -70 -170 0 -180 C 70 -170 80 -60 55 0 Z"),
                          path(t, "M -60 -100 Q -90 -60 -70 -30 L -55 -60 Z"), path(t, "M 60 -100 Q 90 -60 70 -30 L 55 -60 Z")], col),
            Region(name + "Belly", [path(t, "M -38 -10 C -50 -60 -45 -120 0 -130 C 45 -120 50 -60 38 -10 Z")] +
                   eyes(t.sub(0, -135), 16, 0, 6), "white", complex=[name]),
            Region(name + "Beak", [path(t, "M -30 -124 L 30 -124 L 0 -80 Z", width=4)],
                   "orange", colorize="orange", onclick="StudioOnClick")]


def sleigh(t, name="Sleigh", col="red"):
    return [Region(name, [path(t, "M -150 -40 L -150 -150 Q -130 -170 -110 -150 L -100 -90 L 100 -90 L 120 -160 Q 160 -180 170 -140 "
                                  "L 150 -40 Z"), line(t, "M -120 -60 L 130 -60", 4)], col),
            Region(name + "Runner", [path(t, "M -170 0 L 170 0 Q 210 0 200 -40 L 190 -40 Q 195 -12 170 -14 L -170 -14 Z", width=5),
                                     line(t, "M -100 -14 L -100 -40 M 100 -14 L 100 -40", 5)], "yellow"),
            Region(name + "Gift", [rect(t, -70, -160, 80, 70, 6), line(t, "M -30 -160 L -30 -90", 5),
                                   path(t, "M -30 -160 Q -60 -190 -45 -165 Q -20 -190 -30 -160 Z", width=4)], "green",
                   onclick="StudioOnClick")]


def carriage(t, name="Coach", col="orange", wheels="yellow"):
    return [Region(name, [path(t, "M -150 -80 C -190 -200 -100 -300 0 -300 C 100 -300 190 -200 150 -80 Q 0 -50 -150 -80 Z"),
                          line(t, "M -60 -290 Q -100 -180 -70 -75 M 60 -290 Q 100 -180 70 -75", 4),
                          path(t, "M -40 -240 L 40 -240 L 40 -160 L -40 -160 Z", fill="#ffffff", width=4),
                          path(t, "M -10 -300 Q -20 -330 10 -340 Q 0 -320 10 -300 Z", fill="#8fd27a", width=4)], col),
            Region(name + "WheelLeft", [circle(t, -100, -50, 55), circle(t, -100, -50, 12, fill="#ffffff", width=4),
                                        line(t, "M -100 -105 L -100 5 M -155 -50 L -45 -50", 4)], wheels, onclick="StudioOnClick"),
            Region(name + "WheelRight", [circle(t, 100, -50, 55), circle(t, 100, -50, 12, fill="#ffffff", width=4),
                                         line(t, "M 100 -105 L 100 5 M 45 -50 L 155 -50", 4)], wheels,
                   complex=None, onclick="StudioOnClick")]


def heart(t, name="Heart", col="red", colorize=None):
    return [Region(name, [path(t, "M 0 -20 C -40 -90 -120 -40 -70 20 L 0 80 L 70 20 C 120 -40 40 -90 0 -20 Z")], col,
                   colorize=colorize, onclick="StudioOnClick")]


def kite(t, name="Kite", col="red"):
    return [Region(name, [line(t, "M 0 110 Q -40 180 10 240 Q 50 290 0 330", 8),
                          path(t, "M 0 -110 L 80 0 L 0 110 L -80 0 Z"), line(t, "M 0 -110 L 0 110 M -80 0 L 80 0", 4)],
                   col, onclick="StudioOnClickWiggle")]


def bridge(t, name="Bridge", col="brown"):
    return [Region(name, [path(t, "M -260 0 Q 0 -140 260 0 L 260 30 Q 0 -100 -260 30 Z"),
                          line(t, "M -200 -30 L -200 -90 M -100 -75 L -100 -125 M 0 -85 L 0 -140 M 100 -75 L 100 -125 M 200 -30 L 200 -90 "
                                  "M -200 -90 Q 0 -200 200 -90", 9)], col)]


def well(t, name="Well", col="grey", roof="red"):
    return [Region(name, [rect(t, -90, -110, 180, 110, 14), line(t, "M -90 -55 L 90 -55 M -30 -110 L -30 -55 M 40 -55 L 40 0", 4)], col),
            Region(name + "Roof", [line(t, "M -70 -110 L -70 -220 M 70 -110 L 70 -220", 8),
                                   path(t, "M -120 -200 L 0 -280 L 120 -200 Z")], roof)]


def fence(t, name="Fence", col="white", n=5):
    shapes = [rect(t, -20 - n * 30, -80, n * 60 + 40, 16, 4, width=4)]
    for i in range(n):
        x = -n * 30 + i * 60 + 10
        shapes.append(path(t, "M %d 0 L %d -110 L %d -130 L %d -110 L %d 0 Z" % (x - 18, x - 18, x, x + 18, x + 18), width=5))
    return [Region(name, shapes, col)]


def bubbles(t, name="Bubbles"):
    return [Region(name, [circle(t, x, y, r, fill="#ffffff", width=4, extra='fill-opacity="0.5"') for (x, y, r) in
                          [(0, 0, 24), (14, -36, 17), (6, -64, 13)]], "white", onclick="StudioOnClick")]


# a small catalogue used for the placeable objects of each scene
def sticker(kind, **kw):
    fn = globals()[kind]
    return fn(T(), **kw)


def crab(t, name="Crab", col="red"):
    legs = line(t, "M -60 -22 Q -95 -15 -105 10 M -52 -14 Q -90 5 -95 28 M 60 -22 Q 95 -15 105 10 M 52 -14 Q 90 5 95 28", 6)
    claws = [path(t, "M -62 -40 Q -120 -90 -110 -130 Q -95 -110 -80 -120 Q -80 -95 -45 -55 Z"),
             path(t, "M 62 -40 Q 120 -90 110 -130 Q 95 -110 80 -120 Q 80 -95 45 -55 Z")]
    body = path(t, "M -75 -20 C -80 -80 80 -80 75 -20 Q 0 5 -75 -20 Z")
    stalks = line(t, "M -20 -62 L -25 -95 M 20 -62 L 25 -95", 5)
    eyes_ = [circle(t, -25, -100, 12, fill="#ffffff", width=4), circle(t, 25, -100, 12, fill="#ffffff", width=4),
             dot(t, -25, -100, 5), dot(t, 25, -100, 5)]
    return [Region(name, [legs] + claws + [body, stalks] + eyes_ + [smile(t, 0, -40, 18, 4)], col,
                   onclick="StudioOnClickWiggle")]


def clam(t, name="Clam", col="pink", pearl=True):
    regs = [Region(name, [path(t, "M -90 0 C -100 -40 -60 -70 0 -70 C 60 -70 100 -40 90 0 Q 0 20 -90 0 Z"),
                          line(t, "M 0 -70 L 0 0 M -45 -62 L -25 2 M 45 -62 L 25 2", 4),
                          path(t, "M -90 0 Q 0 30 90 0 Q 80 30 0 35 Q -80 30 -90 0 Z", width=5)], col,
                   onclick="StudioOnClick")]
    if pearl:
        regs.append(Region(name + "Pearl", [circle(t, 0, -108, 34), circle(t, -10, -118, 8, fill="#ffffff", stroke=None)],
                           "white", colorize="lilac", onclick="StudioOnClick"))
    return regs
