"""The seven scenes: their palettes, their six pictures and their placeable objects."""

from draw import T
from picture import Picture
import subjects as s

COLOURS = {
    "red": "#e8413c", "orange": "#f7902f", "yellow": "#ffd23f", "lightgreen": "#9be15d", "green": "#3fae4a",
    "darkgreen": "#2d7d46", "lightblue": "#8fd3f4", "blue": "#3b7de8", "purple": "#8e5bd6", "pink": "#f58fc0",
    "brown": "#a0643c", "peach": "#ffd3b0", "grey": "#a9a9b8", "lilac": "#d7c2f5", "white": "#ffffff",
    "turquoise": "#2ec4b6", "black": "#4a4a5a", "gold": "#f5b936",
}

# Each scene's palette: at least eight colours a child tells apart, in panel order.
PALETTES = {
    1: ["red", "orange", "yellow", "lightgreen", "green", "lightblue", "blue", "purple", "pink", "brown", "peach", "lilac"],
    2: ["red", "orange", "yellow", "lightgreen", "darkgreen", "lightblue", "blue", "purple", "pink", "brown", "grey", "peach"],
    3: ["red", "orange", "yellow", "lightgreen", "green", "darkgreen", "lightblue", "blue", "purple", "pink", "brown", "white"],
    4: ["red", "orange", "yellow", "lightgreen", "green", "lightblue", "blue", "purple", "pink", "brown", "peach", "white"],
    5: ["red", "orange", "yellow", "lightgreen", "green", "turquoise", "lightblue", "blue", "purple", "pink", "peach", "brown"],
    6: ["red", "orange", "yellow", "lightgreen", "green", "lightblue", "blue", "purple", "pink", "lilac", "peach", "white"],
    7: ["red", "orange", "yellow", "green", "darkgreen", "lightblue", "blue", "purple", "pink", "grey", "brown", "white"],
}
DEFAULT_COLOUR = 0

TITLES = {1: "Princess castle", 2: "Dragon mountain", 3: "Enchanted forest", 4: "Sweet cottage",
          5: "Mermaid sea", 6: "Rainbow sky", 7: "Winter wonderland"}


def S(fn, x, y, sc=1.0, flip=False, **kw):
    """A subject laid out on the whole frame, drawn a little smaller and nearer the middle so
    that it stays clear of the side panels and the edges."""
    return fn(T(40 + x * 0.95, 20 + y * 0.89, sc * 0.95, flip), **kw)


def episodes():
    out = []

    # ---------------------------------------------------------------- 1: princess castle
    p = Picture(1, 1, "the castle on the hill under the sun")
    p.add(s.sky(), S(s.cloud, 1180, 150, 0.9), S(s.cloud, 560, 120, 0.7, name="CloudSmall"),
          s.hill(-100, 1700, 480, 800, "lightgreen", "Hill"), s.ground(800, "green"),
          s.path_way(x_top=800, x_bottom=800, top=790),
          S(s.castle, 800, 790, 0.9), S(s.tree, 240, 800, 0.9), S(s.bush, 1400, 820, 0.9),
          S(s.flower, 1180, 900, 0.8, name="FlowerPink"), S(s.flower, 420, 930, 0.8, name="FlowerBlue", col="blue"),
          S(s.sun, 200, 170, 0.8))
    p.pieces("Sun", "Cloud", "CastleDoor", "CastleFlag")
    out.append(p)

    p = Picture(1, 2, "the princess in the castle garden")
    p.add(s.sky("#a7d8f5", "#fdf1f7"), S(s.cloud, 300, 140, 0.8), S(s.cloud, 1350, 180, 0.7, name="CloudRight"),
          S(s.castle, 1220, 640, 0.55, name="Castle"), s.ground(650, "lightgreen", wave=20),
          S(s.fence, 420, 720, 0.9), S(s.tree, 150, 760, 0.8),
          S(s.princess, 760, 950, 1.1), S(s.flower, 1080, 930, 0.9, name="FlowerRed", col="red"),
          S(s.flower, 1250, 900, 0.8, name="FlowerYellow", col="yellow", centre="orange"),
          S(s.butterfly, 1000, 420, 0.9), S(s.heart, 520, 360, 0.7, col="red", colorize="red"))
    p.pieces("PrincessCrown", "Butterfly", "Heart", "Cloud")
    out.append(p)

    p = Picture(1, 3, "the pumpkin coach on the way to the ball")
    p.add(s.sky("#b9b2f0", "#ffe3f1", stars=True), S(s.moon, 1380, 180, 1.0),
          S(s.castle, 330, 690, 0.6), s.hill(-200, 900, 560, 760, "lightgreen", "Hill"),
          s.ground(760, "green", wave=20), S(s.carriage, 900, 900, 1.2),
          S(s.bush, 1400, 860, 0.8), S(s.star, 900, 200, 1.3, name="BigStar", col="yellow", colorize="yellow"),
          S(s.star, 620, 300, 0.8, name="StarSmall", col="yellow"))
    p.pieces("Moon", "BigStar", "CoachWheelLeft", "CoachWheelRight")
    out.append(p)

    p = Picture(1, 4, "the rainbow over the castle")
    p.add(s.sky(), S(s.rainbow, 800, 640, 1.7), S(s.cloud, 320, 580, 1.0, name="CloudLeft"),
          S(s.cloud, 1300, 590, 1.0, name="CloudRight"), s.ground(760, "green"),
          S(s.castle, 800, 800, 0.75), S(s.pine, 200, 820, 0.9), S(s.pine, 1420, 820, 0.9, name="PineRight"),
          S(s.balloon, 1200, 250, 0.9), S(s.bird, 380, 240, 1.0))
    p.pieces("Balloon", "Bird", "CastleWindowLeft", "CastleWindowRight", "CastleDoor")
    out.append(p)

    p = Picture(1, 5, "the princess and her unicorn")
    p.add(s.sky("#9fd8f7", "#fff4d6"), S(s.sun, 1400, 160, 0.7), S(s.cloud, 420, 150, 0.8),
          s.hill(600, 1800, 520, 760, "lightgreen", "Hill"), s.ground(740, "green"),
          S(s.princess, 420, 950, 1.05), S(s.unicorn, 1000, 900, 1.2),
          S(s.flower, 150, 930, 0.8, name="Flower"), S(s.heart, 700, 330, 0.6, col="pink", colorize="pink"))
    p.pieces("Sun", "Cloud", "Heart", "UnicornHorn")
    out.append(p)

    p = Picture(1, 6, "the birthday cake at the castle party")
    p.add(s.sky("#ffd9ec", "#fff7e0"), S(s.castle, 400, 690, 0.7), s.ground(680, "lilac", wave=10),
          S(s.cake, 1050, 930, 1.4), S(s.balloon, 1400, 420, 1.0, col="blue"), S(s.balloon, 1200, 330, 1.1, name="BalloonRed"),
          S(s.balloon, 820, 420, 0.9, name="BalloonYellow", col="yellow"),
          S(s.star, 800, 150, 0.9, col="yellow"), S(s.heart, 1450, 160, 0.7))
    p.pieces("Balloon", "BalloonYellow", "Star", "Heart", "CakeCherry")
    out.append(p)

    # ---------------------------------------------------------------- 2: dragon mountain
    p = Picture(2, 1, "the friendly dragon in front of its cave")
    p.add(s.sky("#9ccff0", "#f1f8e9"), S(s.cloud, 1300, 150, 0.8), s.mountains(), s.ground(780, "lightgreen"),
          S(s.cave, 1150, 800, 0.9), S(s.dragon, 560, 860, 1.1, fire=True), S(s.rock, 1450, 880, 0.9),
          S(s.bush, 150, 850, 0.8), S(s.sun, 170, 140, 0.6))
    p.pieces("Sun", "Cloud", "DragonFire", "DragonSpikes")
    out.append(p)

    p = Picture(2, 2, "the dragon's eggs in a nest")
    p.add(s.sky("#a3d5f2", "#fff0d9"), s.mountains(col="lilac", base=700), s.ground(720, "green"),
          S(s.nest, 800, 850, 2.0), S(s.dragon_egg, 640, 810, 1.2, name="EggLeft"),
          S(s.dragon_egg, 800, 790, 1.4, name="EggMiddle", col="pink"), S(s.dragon_egg, 960, 810, 1.2, name="EggRight", col="lightblue"),
          S(s.tree, 1380, 760, 0.9), S(s.pine, 200, 760, 0.8), S(s.sun, 1000, 180, 0.7), S(s.bird, 400, 260, 1.0))
    p.pieces("Sun", "Bird", "EggRight", "TreeCrown")
    p.link("TreeCrown", "Pine")
    out.append(p)

    p = Picture(2, 3, "the dragon flies over the castle")
    p.add(s.sky("#8fcdf0", "#e2f4fb"), s.hill(-100, 1700, 560, 800, "lightgreen", "Hill"), s.ground(820, "green"),
          S(s.castle, 1150, 840, 0.7), S(s.pine, 220, 860, 0.9), S(s.dragon, 500, 520, 0.85, fire=False),
          S(s.cloud, 1380, 130, 0.7), S(s.cloud, 850, 110, 0.6, name="CloudSmall"))
    p.pieces("Cloud", "CloudSmall", "CastleFlag", "CastleDoor")
    out.append(p)

    p = Picture(2, 4, "the knight's tent at the foot of the mountain")
    p.add(s.sky("#ffd6a5", "#fff5e1"), s.mountains(col="purple", peaks=((300, 200), (800, 150), (1300, 220))),
          s.ground(760, "lightgreen"), S(s.tent, 500, 860, 1.1), S(s.tent, 1000, 820, 0.8, name="TentSmall", col="blue", stripe="red"),
          S(s.dragon, 1250, 940, 0.75, name="BabyDragon", fire=False), S(s.chest, 180, 900, 0.8),
          S(s.sun, 1200, 150, 0.7))
    p.pieces("Sun", "TentPennant", "TentSmallPennant", "ChestGold")
    out.append(p)

    p = Picture(2, 5, "the dragon's treasure")
    p.add(s.sky("#7e6bc4", "#d8c8f2", stars=True), S(s.moon, 170, 120, 0.8), s.mountains(col="grey", base=700),
          s.ground(740, "brown"), S(s.cave, 800, 760, 1.1), S(s.chest, 800, 930, 1.3),
          S(s.dragon, 330, 900, 0.7, name="Dragon", fire=False), S(s.rock, 1350, 900, 1.0),
          S(s.star, 1300, 200, 0.9))
    p.pieces("Moon", "Star", "ChestGold", "ChestLid")
    out.append(p)

    p = Picture(2, 6, "the volcano and the little dragon")
    p.add(s.sky("#ffcf99", "#fff1d6"),
          s.mountains(name="Volcano", col="brown", peaks=((800, 260),), base=760), s.ground(780, "lightgreen"),
          S(s.smoke, 800, 240, 1.2), S(s.dragon, 380, 900, 0.8), S(s.pine, 1300, 860, 0.9), S(s.pine, 1470, 880, 0.7, name="PineSmall"),
          S(s.bird, 1150, 220, 0.9), S(s.cloud, 300, 170, 0.7))
    p.pieces("Smoke", "Bird", "Cloud", "DragonFire")
    out.append(p)

    # ---------------------------------------------------------------- 3: enchanted forest
    p = Picture(3, 1, "the mushroom houses in the forest")
    p.add(s.sky("#b8e3c8", "#f4fbe9"), s.hill(-100, 1700, 560, 800, "lightgreen", "Hill"), s.ground(780, "green"),
          S(s.pine, 150, 800, 1.0), S(s.pine, 1420, 800, 1.0, name="PineRight"),
          S(s.mushroom, 520, 900, 1.6, house=True), S(s.mushroom, 1050, 880, 1.3, name="MushroomSmall", cap="orange", house=True),
          S(s.grass_tufts, 0, 950, xs=(250, 800, 1300)), S(s.butterfly, 800, 330, 0.9), S(s.sun, 1300, 160, 0.6))
    p.pieces("Sun", "Butterfly", "MushroomCap", "MushroomSmallCap")
    out.append(p)

    p = Picture(3, 2, "the owl in the old tree")
    p.add(s.sky("#3f4c8a", "#8e8fd6", stars=True), S(s.moon, 1300, 170, 1.0), s.ground(800, "darkgreen"),
          S(s.tree, 600, 830, 2.0, name="OldTree"), S(s.owl, 610, 560, 0.9), S(s.mushroom, 1150, 900, 0.8),
          S(s.bush, 1350, 860, 0.8), S(s.star, 1000, 300, 0.8))
    p.pieces("Moon", "Star", "OwlEyes", "Bush")
    out.append(p)

    p = Picture(3, 3, "the little fairy and the flowers")
    p.add(s.sky("#c3e8f7", "#fdf2fb"), s.ground(760, "lightgreen"), S(s.fairy, 800, 640, 1.4),
          S(s.flower, 250, 900, 1.2, name="FlowerLeft", col="red"), S(s.flower, 450, 930, 1.0, name="FlowerBlue", col="blue"),
          S(s.flower, 1150, 920, 1.1, name="FlowerRight", col="purple"), S(s.flower, 1350, 900, 1.2, name="FlowerPink"),
          S(s.butterfly, 1250, 350, 0.8), S(s.cloud, 300, 180, 0.8))
    p.pieces("FairyWand", "Butterfly", "Cloud", "FlowerLeftMiddle", "FlowerRightMiddle")
    p.link("FairyWings", "Butterfly")
    out.append(p)

    p = Picture(3, 4, "the bunny by the forest path")
    p.add(s.sky(), S(s.cloud, 1200, 150, 0.8), s.hill(-100, 1000, 520, 760, "lightgreen", "HillLeft"),
          s.ground(760, "green"), s.path_way(x_top=1000, x_bottom=900, top=760),
          S(s.tree, 250, 800, 1.0, apples=True), S(s.tree, 1400, 780, 0.9, name="TreeRight"),
          S(s.rabbit, 650, 930, 1.2), S(s.mushroom, 1150, 930, 0.7), S(s.sun, 400, 150, 0.6))
    p.pieces("Sun", "Cloud", "MushroomCap", "RabbitTummy")
    p.link("TreeCrown", "TreeRightCrown")
    out.append(p)

    p = Picture(3, 5, "the frog on the lily pond")
    p.add(s.sky("#bde6f5", "#f3fbe6"), S(s.pine, 200, 640, 0.8), S(s.pine, 1400, 640, 0.8, name="PineRight"),
          s.ground(640, "green", wave=10), s.water(700, "Pond", "lightblue"),
          S(s.lily_pad, 800, 860, 1.6), S(s.frog, 800, 850, 1.3), S(s.lily_pad, 350, 800, 0.9, name="LilyPadSmall"),
          S(s.flower, 1200, 820, 0.8, name="WaterLily", col="pink"), S(s.butterfly, 1200, 300, 0.8), S(s.sun, 300, 160, 0.6))
    p.pieces("Sun", "Butterfly", "LilyPadSmall", "WaterLilyMiddle")
    p.link("Pine", "PineRight")
    out.append(p)

    p = Picture(3, 6, "the wooden bridge over the stream")
    p.add(s.sky("#ffe0b8", "#fff8e8"), s.ground(620, "lightgreen", wave=15), s.water(760, "Stream", "lightblue"),
          S(s.bridge, 800, 780, 1.5), S(s.tree, 200, 660, 0.9), S(s.tree, 1400, 660, 0.9, name="TreeRight", apples=True),
          S(s.fish, 500, 900, 0.9), S(s.fish, 1150, 920, 0.8, name="FishRed", col="red"), S(s.bird, 800, 220, 1.0),
          S(s.sun, 1350, 150, 0.6))
    p.pieces("Sun", "Bird", "Fish", "FishRed")
    p.link("TreeCrown", "TreeRightCrown")
    out.append(p)

    # ---------------------------------------------------------------- 4: sweet cottage
    p = Picture(4, 1, "the gingerbread house")
    p.add(s.sky("#ffd1e6", "#fff5f9"), S(s.cloud, 1300, 160, 0.8), s.ground(760, "lightgreen"),
          S(s.gingerbread_house, 800, 830, 1.3), S(s.candy_cane, 330, 880, 1.2), S(s.candy_cane, 1270, 880, 1.2, flip=True, name="CandyCaneRight", col="pink"),
          S(s.lollipop, 150, 900, 1.0), S(s.lollipop, 1460, 900, 1.0, name="LollipopRight", col="blue"),
          S(s.sun, 250, 150, 0.6))
    p.pieces("Sun", "Cloud", "GingerDoor", "GingerWindowLeft", "GingerWindowRight")
    out.append(p)

    p = Picture(4, 2, "the cottage in the woods")
    p.add(s.sky(), S(s.smoke, 1040, 250, 0.8), s.hill(-100, 1700, 540, 780, "lightgreen", "Hill"), s.ground(780, "green"),
          S(s.cottage, 800, 820, 1.3), S(s.pine, 200, 840, 1.0), S(s.tree, 1380, 830, 0.9, apples=True),
          S(s.fence, 500, 930, 0.6, n=3), S(s.flower, 1130, 940, 0.8), S(s.sun, 300, 150, 0.6))
    p.pieces("Sun", "Smoke", "CottageDoor", "CottageWindow")
    out.append(p)

    p = Picture(4, 3, "the lollipop garden")
    p.add(s.sky("#c9f0ff", "#fffbe0"), s.ground(720, "pink"),
          S(s.lollipop, 300, 900, 1.5), S(s.lollipop, 700, 880, 1.2, name="LollipopGreen", col="green"),
          S(s.lollipop, 1050, 900, 1.4, name="LollipopOrange", col="orange"), S(s.lollipop, 1380, 880, 1.1, name="LollipopBlue", col="blue"),
          S(s.candy_cane, 520, 940, 0.9), S(s.candy_cane, 1220, 940, 0.9, flip=True, name="CandyCaneGreen", col="green"),
          S(s.cloud, 300, 180, 0.8), S(s.cloud, 1250, 150, 0.8, name="CloudRight"), S(s.heart, 800, 200, 0.7, colorize="red"))
    p.pieces("Cloud", "CloudRight", "Heart", "Lollipop")
    p.link("Cloud", "CloudRight")
    out.append(p)

    p = Picture(4, 4, "the cake party in the meadow")
    p.add(s.sky("#ffe5c4", "#fffaf0"), s.ground(700, "lightgreen"), S(s.cake, 520, 900, 1.3),
          S(s.cake, 1100, 880, 1.0, name="CakeSmall", col="lightblue"), S(s.balloon, 200, 400, 1.0),
          S(s.balloon, 1400, 380, 1.0, name="BalloonBlue", col="blue"), S(s.balloon, 820, 280, 0.9, name="BalloonYellow", col="yellow"),
          S(s.heart, 1400, 850, 0.6, col="pink"), S(s.star, 500, 180, 0.8), S(s.flower, 170, 940, 0.9, name="FlowerLeft"),
          S(s.flower, 800, 950, 0.8, name="FlowerMiddle", col="purple"), S(s.bush, 1450, 760, 0.7))
    p.pieces("Balloon", "BalloonBlue", "BalloonYellow", "Star", "CakeSmallCherry")
    out.append(p)

    p = Picture(4, 5, "the well behind the cottage")
    p.add(s.sky("#a8dcf5", "#eef9ff"), s.hill(-100, 1700, 560, 780, "lightgreen", "Hill"), s.ground(780, "green"),
          S(s.cottage, 1100, 800, 1.0), S(s.well, 450, 880, 1.3), S(s.bush, 180, 880, 0.8), S(s.flower, 720, 930, 0.8),
          S(s.bird, 500, 230, 1.0), S(s.sun, 1400, 150, 0.6))
    p.pieces("Sun", "Bird", "CottageDoor", "CottageHeart")
    out.append(p)

    p = Picture(4, 6, "the candy house at night")
    p.add(s.sky("#4c4f9e", "#a99be0", stars=True), S(s.moon, 250, 170, 0.9), s.ground(770, "lightblue"),
          S(s.gingerbread_house, 900, 840, 1.2), S(s.candy_cane, 380, 900, 1.1), S(s.lollipop, 1400, 900, 1.0),
          S(s.star, 1350, 200, 0.9), S(s.star, 650, 180, 0.7, name="StarSmall"))
    p.pieces("Moon", "Star", "StarSmall", "GingerWindowLeft", "GingerWindowRight")
    out.append(p)

    # ---------------------------------------------------------------- 5: mermaid sea
    sea = lambda: s.sky("#4fb3e8", "#c6ecfb", name="Sea")
    p = Picture(5, 1, "the mermaid under the sea")
    p.add(sea(), s.sea_floor(), S(s.seaweed, 200, 880), S(s.seaweed, 1400, 860, 1.2, name="SeaweedRight"),
          S(s.coral, 1150, 900, 1.3), S(s.mermaid, 700, 760, 1.2), S(s.fish, 300, 300, 1.0),
          S(s.fish, 1250, 400, 0.9, flip=True, name="FishBlue", col="blue"), S(s.bubbles, 1000, 260, 1.2),
          S(s.starfish, 420, 900, 1.0), S(s.rock, 980, 920, 0.9), S(s.crab, 1000, 880, 0.9),
          S(s.clam, 1300, 940, 0.8))
    p.pieces("Fish", "FishBlue", "Bubbles", "MermaidShell", "Crab")
    out.append(p)

    p = Picture(5, 2, "the sea turtle and the fish")
    p.add(sea(), s.sea_floor(y=850), S(s.seaweed, 1450, 900), S(s.coral, 180, 910, 1.1),
          S(s.turtle, 780, 560, 1.4), S(s.fish, 300, 250, 0.9, name="Fish"), S(s.fish, 1250, 220, 0.8, flip=True, name="FishPink", col="pink"),
          S(s.fish, 1200, 760, 0.7, name="FishYellow", col="yellow"), S(s.starfish, 600, 920, 0.9), S(s.bubbles, 520, 420, 1.0),
          S(s.rock, 1000, 930, 1.0), S(s.clam, 1000, 880, 0.8, col="lilac"), S(s.seaweed, 320, 900, 0.9, name="SeaweedLeft", col="darkgreen"))
    p.region("Starfish").colorize = "orange"
    p.pieces("Fish", "FishPink", "FishYellow", "Starfish", "Bubbles")
    out.append(p)

    p = Picture(5, 3, "the ship on the waves")
    p.add(s.sky(), S(s.sun, 1380, 160, 0.7), S(s.cloud, 350, 150, 0.8), S(s.ship, 800, 640, 1.2),
          s.water(650, "Sea"), S(s.fish, 400, 850, 0.9), S(s.fish, 1200, 900, 0.8, flip=True, name="FishGreen", col="green"),
          S(s.bird, 1000, 180, 1.0))
    p.pieces("Sun", "Cloud", "Bird", "ShipFlag")
    out.append(p)

    p = Picture(5, 4, "the octopus and the treasure chest")
    p.add(sea(), s.sea_floor(), S(s.seaweed, 180, 870, 1.1), S(s.seaweed, 1430, 870, 1.0, name="SeaweedRight"),
          S(s.chest, 1050, 900, 1.2), S(s.octopus, 550, 720, 1.5), S(s.seahorse, 1250, 450, 1.2),
          S(s.fish, 900, 250, 0.9), S(s.bubbles, 300, 300, 1.0), S(s.starfish, 780, 930, 0.8), S(s.crab, 1320, 920, 0.8, col="orange"))
    p.pieces("Fish", "Seahorse", "Bubbles", "ChestGold")
    p.link("Seaweed", "SeaweedRight")
    out.append(p)

    p = Picture(5, 5, "the mermaid and the seahorses")
    p.add(sea(), s.sea_floor(y=860), S(s.coral, 220, 920, 1.2), S(s.coral, 1380, 920, 1.2, name="CoralRight", col="orange"),
          S(s.mermaid, 800, 780, 1.2, tail="turquoise", hair="yellow"), S(s.seahorse, 420, 520, 1.2),
          S(s.seahorse, 1180, 520, 1.2, flip=True, name="SeahorseRight", col="orange"), S(s.bubbles, 800, 160, 1.0),
          S(s.clam, 520, 930, 0.9), S(s.fish, 1150, 250, 0.8, name="Fish", col="pink"), S(s.starfish, 1060, 940, 0.7))
    p.pieces("Seahorse", "SeahorseRight", "Bubbles", "MermaidShell")
    out.append(p)

    p = Picture(5, 6, "the starfish on the beach")
    p.add(s.sky("#9fdcf7", "#f0fbff"), S(s.sun, 250, 160, 0.7), S(s.ship, 1200, 470, 0.7), s.water(480, "Sea", "lightblue"),
          s.sea_floor(name="Beach", y=700), S(s.starfish, 350, 880, 1.3), S(s.turtle, 1050, 880, 1.0),
          S(s.chest, 700, 930, 0.8), S(s.bird, 800, 200, 1.0), S(s.cloud, 1300, 140, 0.7))
    p.pieces("Sun", "Bird", "Cloud", "Starfish")
    out.append(p)

    # ---------------------------------------------------------------- 6: rainbow sky
    p = Picture(6, 1, "the unicorn under the rainbow")
    p.add(s.sky("#a4dcfa", "#fff0fa"), S(s.rainbow, 800, 640, 1.9), s.ground(720, "lightgreen"),
          S(s.unicorn, 800, 900, 1.4), S(s.cloud, 280, 620, 0.9, name="CloudLeft"), S(s.cloud, 1330, 630, 0.9, name="CloudRight"),
          S(s.flower, 250, 930, 0.8), S(s.star, 1350, 200, 0.8))
    p.pieces("Star", "CloudLeft", "CloudRight", "UnicornHorn")
    p.link("CloudLeft", "CloudRight")
    out.append(p)

    p = Picture(6, 2, "the balloons over the clouds")
    p.add(s.sky("#8fd0f5", "#fdf4ff"), S(s.rainbow, 800, 930, 1.2), S(s.cloud, 300, 900, 1.5, name="CloudBottomLeft"), S(s.cloud, 1250, 920, 1.6, name="CloudBottomRight"),
          S(s.cloud, 780, 960, 1.3, name="CloudBottom"), S(s.balloon, 400, 420, 1.5), S(s.balloon, 800, 340, 1.6, name="BalloonBlue", col="blue"),
          S(s.balloon, 1200, 440, 1.5, name="BalloonYellow", col="yellow"), S(s.sun, 1420, 140, 0.6), S(s.bird, 200, 200, 0.9))
    p.pieces("Sun", "Bird", "Balloon", "BalloonBlue", "BalloonYellow")
    p.link("CloudBottom", "CloudBottomLeft", "CloudBottomRight")
    out.append(p)

    p = Picture(6, 3, "the kites in the wind")
    p.add(s.sky(), s.hill(-100, 900, 560, 780, "lightgreen", "HillLeft"), s.hill(600, 1700, 600, 780, "green", "HillRight"),
          s.ground(780, "green"), S(s.kite, 400, 280, 1.1), S(s.kite, 1100, 220, 1.0, name="KiteBlue", col="blue"),
          S(s.tree, 1350, 820, 0.9), S(s.bush, 250, 880, 0.8), S(s.cloud, 750, 150, 0.8), S(s.sun, 1450, 140, 0.5))
    p.pieces("Sun", "Cloud", "Kite", "KiteBlue")
    p.link("TreeCrown", "Bush")
    out.append(p)

    p = Picture(6, 4, "the castle in the clouds")
    p.add(s.sky("#c8b8f5", "#fff0f8"), S(s.castle, 800, 760, 0.8), S(s.cloud, 800, 880, 2.8, name="CloudBase"),
          S(s.cloud, 260, 860, 1.3, name="CloudLeft"), S(s.cloud, 1360, 870, 1.3, name="CloudRight"),
          S(s.star, 250, 220, 0.9), S(s.star, 1350, 220, 0.9, name="StarRight"), S(s.moon, 1150, 150, 0.6))
    p.pieces("Star", "StarRight", "Moon", "CastleFlag")
    out.append(p)

    p = Picture(6, 5, "the sleepy moon and the stars")
    p.add(s.sky("#3b3f8c", "#8a7fd1", stars=True), S(s.moon, 800, 330, 2.0), S(s.cloud, 380, 760, 1.3), S(s.cloud, 1250, 780, 1.4, name="CloudRight"),
          S(s.star, 300, 250, 1.0), S(s.star, 1300, 230, 1.0, name="StarRight", col="orange"),
          S(s.star, 560, 560, 0.7, name="StarSmall", col="pink"), S(s.star, 1050, 580, 0.7, name="StarBlue", col="lightblue"),
          S(s.balloon, 150, 600, 0.8), S(s.owl, 1250, 720, 0.8))
    p.pieces("Star", "StarRight", "StarSmall", "StarBlue")
    p.link("Cloud", "CloudRight")
    out.append(p)

    p = Picture(6, 6, "the unicorn and the balloon")
    p.add(s.sky("#a8e0ff", "#fff7e8"), S(s.rainbow, 1200, 620, 1.0), s.ground(700, "lightgreen"),
          S(s.unicorn, 600, 900, 1.2, mane="pink"), S(s.balloon, 1050, 420, 1.2), S(s.butterfly, 300, 300, 0.9),
          S(s.flower, 1300, 920, 0.9), S(s.flower, 1430, 880, 0.8, name="FlowerSmall", col="yellow"), S(s.cloud, 300, 130, 0.6))
    p.pieces("Balloon", "Butterfly", "Cloud", "UnicornHorn")
    p.link("Flower", "FlowerSmall")
    out.append(p)

    # ---------------------------------------------------------------- 7: winter wonderland
    winter = lambda: s.sky("#a9d6f5", "#f4faff")
    p = Picture(7, 1, "the snowman in the garden")
    p.add(winter(), s.hill(-100, 1700, 540, 760, "white", "Hill"), s.ground(760, "white"),
          S(s.pine, 250, 800, 1.0, snow=True), S(s.pine, 1400, 800, 0.9, snow=True, name="PineRight"),
          S(s.snowman, 800, 930, 1.3), S(s.cloud, 400, 150, 0.8), S(s.sun, 1300, 160, 0.6))
    p.pieces("Sun", "Cloud", "SnowmanHat", "SnowmanScarf")
    out.append(p)

    p = Picture(7, 2, "the ice palace")
    p.add(winter(), s.mountains(col="lilac", base=700), s.ground(720, "white"), S(s.ice_palace, 800, 800, 1.1),
          S(s.pine, 200, 820, 0.8, snow=True), S(s.pine, 1400, 820, 0.8, snow=True, name="PineRight"),
          S(s.star, 300, 180, 0.7), S(s.moon, 1300, 150, 0.7))
    p.pieces("Star", "Moon", "PalaceDoor", "PalaceSnowflake")
    out.append(p)

    p = Picture(7, 3, "the penguins on the ice")
    p.add(s.sky("#bfe6fb", "#ffffff"), s.mountains(name="Icebergs", col="lightblue", peaks=((250, 350), (1300, 300)), base=650),
          s.ground(660, "white", name="Ice", wave=12), S(s.igloo, 1100, 860, 1.2), S(s.penguin, 450, 900, 1.3), S(s.penguin, 700, 910, 1.0, name="PenguinSmall"),
          S(s.fish, 1400, 900, 0.6, name="Fish"), S(s.cloud, 700, 150, 0.8), S(s.sun, 200, 150, 0.6))
    p.pieces("Sun", "Cloud", "Fish", "IglooDoor")
    out.append(p)

    p = Picture(7, 4, "the sleigh full of presents")
    p.add(s.sky("#4a5aa8", "#9aa5e0", stars=True), S(s.moon, 1300, 180, 0.9), s.hill(-100, 1700, 560, 780, "white", "Hill"),
          s.ground(780, "white"), S(s.igloo, 1180, 850, 0.7), S(s.sleigh, 750, 880, 1.6), S(s.pine, 200, 820, 0.9, snow=True),
          S(s.pine, 1400, 840, 0.9, snow=True, name="PineRight"), S(s.star, 400, 200, 0.8))
    p.pieces("Moon", "Star", "SleighGift", "SleighRunner")
    p.link("Pine", "PineRight")
    out.append(p)

    p = Picture(7, 5, "the snowman family")
    p.add(winter(), s.ground(720, "white"), S(s.snowman, 500, 930, 1.2), S(s.snowman, 1050, 930, 0.9, name="SnowmanSmall", hat="green", scarf="red"),
          S(s.pine, 1400, 800, 0.9, snow=True), S(s.cloud, 300, 160, 0.8), S(s.cloud, 1000, 130, 0.7, name="CloudRight"),
          S(s.bird, 780, 300, 1.0, col="red"))
    p.pieces("Cloud", "CloudRight", "Bird", "SnowmanSmallHat")
    p.region("Bird").colorize = "red"
    out.append(p)

    p = Picture(7, 6, "the igloo and the polar night")
    p.add(s.sky("#2f3b7a", "#6d74c4", stars=True), S(s.moon, 300, 170, 1.0), s.ground(740, "white"),
          S(s.igloo, 800, 880, 1.6), S(s.penguin, 1300, 900, 1.0), S(s.pine, 250, 820, 0.9, snow=True),
          S(s.star, 1250, 220, 0.9), S(s.star, 800, 150, 0.7, name="StarSmall"))
    p.pieces("Moon", "Star", "StarSmall", "IglooDoor")
    out.append(p)

    return out


# The placeable objects of each scene: (name, subject, keyword arguments, size in world units).
OBJECTS = {
    1: [("Princess", "princess", {}, 2.4), ("Heart", "heart", {}, 1.2), ("Butterfly", "butterfly", {}, 1.2),
        ("Balloon", "balloon", {}, 1.6), ("Bird", "bird", {}, 1.1), ("Flower", "flower", {}, 1.4),
        ("Star", "star", {}, 1.1), ("Tree", "tree", {"apples": True}, 2.4), ("Coach", "carriage", {}, 2.4)],
    2: [("Dragon", "dragon", {}, 2.6), ("Egg", "dragon_egg", {}, 1.2), ("Chest", "chest", {}, 1.6), ("Tent", "tent", {}, 2.0),
        ("Rock", "rock", {}, 1.2), ("Pine", "pine", {}, 2.2), ("Sun", "sun", {}, 1.4), ("Bird", "bird", {}, 1.0),
        ("Cloud", "cloud", {}, 1.6)],
    3: [("Owl", "owl", {}, 1.5), ("Rabbit", "rabbit", {}, 1.8), ("Frog", "frog", {}, 1.3), ("Mushroom", "mushroom", {}, 1.5),
        ("Fairy", "fairy", {}, 2.0), ("Butterfly", "butterfly", {}, 1.1), ("Flower", "flower", {"col": "purple"}, 1.3),
        ("Tree", "tree", {}, 2.4), ("Bush", "bush", {}, 1.4)],
    4: [("Cake", "cake", {}, 1.8), ("Lollipop", "lollipop", {}, 1.6), ("CandyCane", "candy_cane", {}, 1.4),
        ("Heart", "heart", {"col": "pink"}, 1.1), ("Balloon", "balloon", {"col": "blue"}, 1.6), ("Well", "well", {}, 1.8),
        ("Fence", "fence", {"n": 3}, 1.8), ("Flower", "flower", {}, 1.3), ("Smoke", "smoke", {}, 1.2)],
    5: [("Fish", "fish", {}, 1.2), ("Starfish", "starfish", {}, 1.2), ("Seahorse", "seahorse", {}, 1.5),
        ("Turtle", "turtle", {}, 2.0), ("Octopus", "octopus", {}, 1.8), ("Chest", "chest", {}, 1.6), ("Coral", "coral", {}, 1.5),
        ("Seaweed", "seaweed", {}, 1.8), ("Bubbles", "bubbles", {}, 0.9)],
    6: [("Unicorn", "unicorn", {}, 2.6), ("Rainbow", "rainbow", {}, 2.4), ("Balloon", "balloon", {"col": "yellow"}, 1.6),
        ("Kite", "kite", {}, 1.8), ("Star", "star", {}, 1.1), ("Moon", "moon", {}, 1.3), ("Cloud", "cloud", {}, 1.6),
        ("Heart", "heart", {}, 1.1), ("Butterfly", "butterfly", {"col": "lightblue"}, 1.1)],
    7: [("Snowman", "snowman", {}, 2.2), ("Penguin", "penguin", {}, 1.5), ("Igloo", "igloo", {}, 2.0), ("Sleigh", "sleigh", {}, 2.4),
        ("Pine", "pine", {"snow": True}, 2.2), ("Star", "star", {}, 1.1), ("Fish", "fish", {"col": "blue"}, 1.1),
        ("Moon", "moon", {}, 1.3), ("Bird", "bird", {"col": "red"}, 1.0)],
}
