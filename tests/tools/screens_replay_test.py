#!/usr/bin/env python3
"""Every docs/screens replay, run as docs/screens/README.md runs it, ends in the state its line on
that page describes.

The commands come from the page itself (tools/screen_commands.py reads them): each command that
plays `<name>.replay` runs again here with --dump-state instead of --screenshot, from a returning
player's data folder (as scripts/screens.sh runs them), and the dumped state must show what the
page says happens. A replay the page does not run, or one without expectations here, fails.

usage: screens_replay_test.py <game> <repository> <replay name> [--keep DIR]
(--keep DIR keeps the dumped states there, and runs a replay that has no expectations yet: what
to write them from.)
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

game, root, name = sys.argv[1], sys.argv[2], sys.argv[3]
keep = sys.argv[5] if len(sys.argv) > 5 and sys.argv[4] == "--keep" else None
sys.path.insert(0, os.path.join(root, "tools"))
import screen_commands  # noqa: E402


# --- the dumped state ---------------------------------------------------------------------------
class State:
    def __init__(self, dump):
        self.dump = dump
        self.objects = {o["path"]: o for o in dump["objects"]}

    def scene(self):
        return self.dump["scene"]["name"]

    def obj(self, path):
        if path not in self.objects:
            raise KeyError(f"no object {path} in the scene {self.scene()}")
        return self.objects[path]

    def shown(self, path):
        return self.obj(path)["activeInHierarchy"]

    def field(self, path, component, field):
        for c in self.obj(path)["components"]:
            if c["type"] == component:
                return c["fields"][field]
        raise KeyError(f"{path} has no {component}")

    def parent(self, path):
        return self.obj(path)["parent"]

    def position(self, path):
        return self.obj(path)["position"]

    def process(self, owner, field):
        return self.dump["process"]["game"][owner][field]


# --- what each replay's line on the page says happens ------------------------------------------
def expect(failures, what, ok):
    if not ok:
        failures.append(what)


def active(s, f, path, what):
    expect(f, what, s.shown(path))


def held(s, f, path, what):
    expect(f, f"{what} ({path} is in the hand, not {s.process('ItemMover', 'selectedItem')})",
           s.process("ItemMover", "selectedItem") == path)


def locker_open(s, f, path, what):
    expect(f, what, s.field(path, "LockerObject", "currentState") == "open")


def camera_x(s):
    return s.position("/Main Camera")[0]


def bar_open(s, f):
    # "waits for the character bar to tuck itself away and then taps its button"
    expect(f, "the character bar is open",
           s.field("/Main Camera/CharacterBar/Bar", "CharacterBarController", "isCharacterPanelOpen"))
    active(s, f, "/Main Camera/CharacterBar/Bar/P0/Mom", "mum stands in the open bar")


def salt(s, f):
    # "picks up the salt shaker and holds it over the melon, so it tips and pours"
    held(s, f, "/Salt", "the salt shaker is held")
    melon = s.position("/Kitchen/Counter/Area/P0/Melon")
    salt_at = s.position("/Salt")
    expect(f, "it is held over the melon", abs(salt_at[0] - melon[0]) < 0.6 and salt_at[1] > melon[1])
    expect(f, "it is tipped", abs(s.obj("/Salt")["rotation"][2]) > 45)
    expect(f, "its grains pour (the pouring sound plays)", s.field("/GameSystems/LoopSource", "AudioSource", "clip") == "sounds/pour.wav")


def juice(s, f):
    # "opens the juicer's lid, drops the banana in, taps the machine and holds the full jug over the
    # first glass, which fills with banana juice"
    expect(f, "the juicer has made juice", not s.field("/Props/Juicer", "JucierMachine", "isEmpty"))
    held(s, f, "/Jug", "the jug is held")
    expect(f, "the jug is tipped to pour", abs(s.obj("/Jug/Image")["rotation"][2]) > 45)
    juice_in_glass = "/Props/JuiceShelf/GlassArea/P0/Glass1/Juice"
    expect(f, "the first glass fills", s.field(juice_in_glass, "SpriteRenderer", "size")[1] > 0.05)
    expect(f, "with banana juice", s.field(juice_in_glass, "SpriteRenderer", "sprite") == "art/props/juice_glass_banana")


def water(s, f):
    # "swipes to the sink, turns its tap on and taps the fruit basket"
    expect(f, "the view is at the kitchen's left end", camera_x(s) < -6)
    expect(f, "the sink's tap runs", s.field("/Props/SinkTap", "AudioSource", "clip") == "sounds/water_run.wav")
    expect(f, "the basket has dropped a fruit",
           s.field("/Props/FruitBasket", "ObjectGenerator", "currentIndexToActive") >= 1 and "/Floor/BasketApple" in s.objects)


def bedroom_props(s, f):
    # "switches the bedside lamp on, turns the wall picture to the rainbow and steps the night light to pink"
    active(s, f, "/Props/BedLampSwitch/Glow", "the bedside lamp glows")
    expect(f, "the wall picture shows the rainbow",
           s.field("/Props/WallPicture", "SpriteRenderer", "sprite") == "art/props/picture_rainbow")
    expect(f, "the night light is pink", s.field("/Props/NightLight/Shade", "SpriteRenderer", "color") == "#ff99ccff")


def held_girl(s, f):
    # "holds the girl up in the air (her surprised face)"
    held(s, f, "/Girl", "the girl is held")
    active(s, f, "/Girl/Head/face_surprised", "she looks surprised")


def bed_lie(s, f):
    # "lets her go over the bed, where she lies down asleep"
    girl = "/Bedroom/Bed/Area/P0/Girl"
    expect(f, "the girl lies on the bed", girl in s.objects)
    if girl in s.objects:
        active(s, f, girl + "/Head/face_sleep", "she is asleep")


def garden(s, f):
    # "digs, sows and covers the right-hand patch, puts the shovel aside, fills the can at the tap and
    # holds it over the patch while it pours"
    expect(f, "the right-hand patch is dug, sown and covered",
           s.field("/Patch3", "MudDigging", "isSeeded") and s.shown("/Patch3/Mound"))
    expect(f, "the shovel is put aside on the floor", "/Floor/Shovel" in s.objects)
    held(s, f, "/WaterCan", "the can is held")
    can, patch = s.position("/WaterCan"), s.position("/Patch3")
    expect(f, "over the right-hand patch", abs(can[0] - patch[0]) < 1.5 and can[1] > patch[1])
    expect(f, "it pours", s.field("/GameSystems/LoopSource", "AudioSource", "clip") == "sounds/water_pour.wav")
    expect(f, "the yellow flower grows there",
           s.field("/Patch3/Flower", "SpriteRenderer", "sprite") == "art/exterior/flower_yellow")


def house_door(s, f):
    # "swipe to the house ... and tap the door"
    expect(f, "the view is at the exterior's left end", camera_x(s) < -6)
    active(s, f, "/HouseDoor/Doorway", "the house door is open")


def shutter(s, f):
    # "swipe to ... the garage and tap ... the shutter"
    expect(f, "the view is at the exterior's right end", camera_x(s) > 6)
    expect(f, "the shutter is rolled up", s.field("/Garage", "GarageDoor", "DoorState"))


def kitchen_door(s, f):
    # "swipes the kitchen to its left wall and opens the door to the garden"
    expect(f, "the view is at the kitchen's left end", camera_x(s) < -6)
    active(s, f, "/ExteriorDoor/Doorway", "the door to the garden is open")
    active(s, f, "/ExteriorDoor/DoorCanvas/ToExterior", "its arrow shows")


def settings_open(s, f):
    # "taps the gear"
    active(s, f, "/Settings/PanelCanvas/Panel", "the settings popup is open")


def adult_gate(s, f):
    # "opens the privacy-policy popup and taps the policy page, so the gate asks its question"
    active(s, f, "/MenuCanvas/PrivacyPopup", "the privacy-policy popup is open")
    active(s, f, "/Settings/GateCanvas/Panel", "the adult gate is up")
    expect(f, "it asks its question", s.field("/Settings/GateCanvas/Panel/Card/Question", "UIText", "text") != "")


def menu_exit(s, f):
    # "presses the back key"
    active(s, f, "/MenuCanvas/ExitPopup", "the popup in front of the way out is open")


def ads_house_interstitial(s, f):
    # "on that second visit to the loading screen the ad-supported build ... shows the house
    # full-screen ad (the family build shows none and goes on to the menu)"
    showing = s.process("MobAdsNetwork", "showingFullScreenAd")
    if s.process("MobAdsNetwork", "adsBuiltIn"):
        expect(f, "the loading screen shows", s.scene() == "Loading")
        expect(f, f"the house full-screen ad shows (showing: {showing})", bool(showing) and "house" in showing)
        active(s, f, "/HouseInterstitial", "its card covers the screen")
    else:
        expect(f, f"the family build shows no full-screen ad (showing: {showing})", not showing)


def rate_popup(s, f):
    # "taps the star"
    active(s, f, "/Settings/RateCanvas/Panel", "the rating popup is open")


def containers_kitchen(s, f):
    # "opens both cupboard doors under the counter and the oven door"
    locker_open(s, f, "/Kitchen/Counter/LeftDoor", "the left cupboard door is open")
    locker_open(s, f, "/Kitchen/Counter/RightDoor", "the right cupboard door is open")
    locker_open(s, f, "/Openings/Oven/Door", "the oven door is open")


def containers_fridge(s, f):
    # "swipes to the fridge and opens it"
    locker_open(s, f, "/Kitchen/Fridge", "the fridge is open")
    active(s, f, "/Kitchen/Fridge/Inside/P1/RawChicken", "the raw chicken shows inside")


def containers_bake(s, f):
    # "carries the raw chicken from the fridge into the oven, shuts its door and taps the knobs
    # (the window glows)"
    expect(f, "the chicken is in the oven", "/Openings/Oven/Inside/P0/RawChicken" in s.objects)
    expect(f, "the oven door is shut", s.field("/Openings/Oven/Door", "LockerObject", "currentState") == "close")
    expect(f, "the window glows", s.field("/Openings/Oven/Glow", "SpriteRenderer", "color")[-2:] not in ("00",))


def containers_hutch(s, f):
    # "swipes to the living room and opens the bunny's gate (green light)"
    expect(f, "the view is in the living room", camera_x(s) > 6)
    active(s, f, "/Openings/Hutch/GreenLight", "the green light is on")
    active(s, f, "/Openings/Hutch/OpenLock", "the gate is unlocked")


def containers_bedroom(s, f):
    # "draws back the right curtain and opens both wardrobe doors"
    expect(f, "the right curtain is drawn back",
           s.field("/Bedroom/Window/RightCurtain", "CurtainHandler", "currentState") == "open")
    locker_open(s, f, "/Bedroom/Wardrobe/LeftDoor", "the left wardrobe door is open")
    locker_open(s, f, "/Bedroom/Wardrobe/RightDoor", "the right wardrobe door is open")


def moved(s, f, path, home, what, by=0.5):
    at = s.obj(path)["localPosition"]
    expect(f, f"{what} ({path} is at {at[:2]}, its start {home})",
           abs(at[0] - home[0]) + abs(at[1] - home[1]) > by)


def tipped(s, f, path, what):
    turn = s.obj(path)["localRotation"][2] % 360
    expect(f, what, 20 < turn < 340)


def minigame_on(s, f, game, panel, what):
    active(s, f, panel, what)
    expect(f, f"{game} holds the screen", s.process("MiniGameScreen", "holder") == game)


def car_repair(s, f):
    # "taps the marker on the car's bonnet and drags the water bottle to its tank, where it pours"
    minigame_on(s, f, "/CarRepair", "/Main Camera/CarPanel", "the car's repair panel is open")
    expect(f, "the water bottle has reached the tank", s.field("/CarRepair", "CarRepairMiniGame", "waterBottleTapped"))
    tipped(s, f, "/Main Camera/CarPanel/Bottles/Water", "the water bottle is tipped over the tank")
    expect(f, "it pours", s.field("/CarRepair", "AudioSource", "clip") == "sounds/car_pour.wav")


def car_repaired(s, f):
    # "tops the car up from all three bottles (its lights come on)"
    for bottle in ("waterBottleTapped", "oilBottleTapped", "engineBottleTapped"):
        expect(f, f"the car is topped up from {bottle[:-6]}", s.field("/CarRepair", "CarRepairMiniGame", bottle))
    active(s, f, "/Room/Car/Lamp", "the car's lamp is on")
    active(s, f, "/Room/Car/Beam", "its beam shines")


def canvas_on(s, path):
    return next(c["enabled"] for c in s.obj(path)["components"] if c["type"] == "Canvas")


def car_repair_4x3(s, f):
    # "opens the car's panel on a 4:3 screen: the way out and the character bar's button step aside
    # while the game runs (the gear stays)"
    minigame_on(s, f, "/CarRepair", "/Main Camera/CarPanel", "the car's repair panel is open")
    expect(f, "the way out steps aside", not canvas_on(s, "/Main Camera/ToExterior"))
    expect(f, "the bar's button steps aside", not canvas_on(s, "/Main Camera/CharacterBar/BarCanvas"))
    expect(f, "the gear stays", canvas_on(s, "/Settings/GearCanvas"))
    expect(f, "two canvases stand aside", s.process("MiniGameScreen", "canvasesAside") == 2)


def handle_repair(s, f):
    # "swipes to the cupboard, opens the handle panel and taps the broken handle off"
    expect(f, "the view is at the cupboard (swiped right)", camera_x(s) > 2)
    minigame_on(s, f, "/HandleRepair", "/Main Camera/HandlePanel", "the handle panel is open")
    moved(s, f, "/Main Camera/HandlePanel/Broken", [-1.15, -0.1], "the broken handle comes off")


def window_repair(s, f):
    # "opens the cracked window's panel and puts the glass piece in"
    minigame_on(s, f, "/WindowRepair", "/Main Camera/WindowPanel", "the window's panel is open")
    moved(s, f, "/Main Camera/WindowPanel/Piece", [-3.6, -2.9], "the glass piece is put in")
    expect(f, "the glass piece sits in the window",
           s.field("/WindowRepair", "WindowMiniGame", "pieceFixed") and not s.field("/WindowRepair", "WindowMiniGame", "gunFixed"))


def window_plant(s, f):
    # "swipes to the other window and holds the seed bag over its box"
    expect(f, "the view is at the exterior's left end", camera_x(s) < -6)
    minigame_on(s, f, "/WindowPlant", "/Main Camera/PlantPanel", "the plant box's panel is open")
    moved(s, f, "/Main Camera/PlantPanel/SeedBag", [2.2, -2.7], "the seed bag is over the box")
    tipped(s, f, "/Main Camera/PlantPanel/SeedBag", "the seed bag is tipped to sow")


def bathroom_props(s, f):
    # "flushes the toilet, puts the blue boat in the bath (the bubbles turn blue) and pulls the real
    # duck out of the boy's card into the bath"
    active(s, f, "/Bathroom/Toilet/Swirl", "the toilet flushes")
    expect(f, "the boat is in the bath", "/Bathroom/Bath/InBath/P1/Boat" in s.objects)
    expect(f, "the bubbles are blue",
           s.field("/Bathroom/Bath/BubbleMachine/Bubbles", "ParticleSystem", "startColor") == "#4dabf7ff")
    expect(f, "the duck is in the bath", "/Bathroom/Bath/InBath/P0/Duck" in s.objects)


def living_hearth(s, f):
    # "swipes to the living room, lays a log on the grate, puts the radio on its shelf and holds the
    # lighter to the fireplace"
    expect(f, "the view is in the living room", camera_x(s) > 6)
    expect(f, "a log lies on the grate", "/Hearth/Fireplace/Grate/P0/Log1" in s.objects)
    expect(f, "the radio is on its shelf", "/Hearth/RadioShelf/Top/RadioSpot/Radio" in s.objects)
    expect(f, "and plays", s.field("/Hearth/RadioShelf/Top/RadioSpot", "AudioSource", "clip") == "sounds/radio_loop.wav")
    held(s, f, "/Lighter", "the lighter is held")
    lighter, fire = s.position("/Lighter"), s.position("/Hearth/Fireplace")
    expect(f, "at the fireplace", abs(lighter[0] - fire[0]) < 1.5)


def garage_vending(s, f):
    # "swipes to the vending machine and buys a juice, a can and a ball"
    expect(f, "the view is at the vending machine (swiped right)", camera_x(s) > 2)
    for bought in ("JuiceBox", "FizzyCan", "ToyBall"):
        expect(f, f"a {bought} has been bought", any(p.startswith("/Floor/" + bought) for p in s.objects))


def exterior_kite(s, f):
    # "pulls the kite across the sky on its thread"
    held(s, f, "/PinkKite", "the kite is held")
    end = s.obj("/PinkKite thread/To")["position"]
    expect(f, "its thread follows it across the sky", abs(end[0] - 1.1) > 2 and end[1] > 1.3)


def desk(s, f):
    # "only swipes to the desk"
    expect(f, "the view is at the desk (the bedroom's right end)", camera_x(s) > 4)


def desk_draw(s, f):
    # "swipes the bedroom to the desk, steers the lamp's head up over the paper and draws with the
    # pencil for four seconds (the flower appears; the pencil, let go over the paper, drops to the floor)"
    desk(s, f)
    expect(f, "the lamp's head is steered up", s.position("/DrawingDesk/LampTarget")[1] > 1.3)
    expect(f, "the flower appears on the paper",
           s.field("/DrawingDesk/Board/Paper", "SpriteRenderer", "color") == "#ffffffff")
    expect(f, "the pencil has dropped to the floor", "/Floor/Pencil" in s.objects)


def party(s, f):
    # "swipes the living room to the sofa"
    expect(f, "the view is in the living room at the sofa", camera_x(s) > 4)


def apple_tree(s, f):
    # "taps the tree four times: three apples fall, the fourth tap only rustles"
    fallen = [p for p in s.objects if re.match(r"^/Floor/TreeApple\d+$", p)]
    expect(f, f"three apples have fallen (found {fallen})", len(fallen) == 3)
    expect(f, "the tree has given all three", s.field("/AppleTree/Crown", "ObjectGenerator", "currentIndexToActive") == 3)


EXPECTATIONS = {
    name: fn for name, fn in globals().items()
    if callable(fn) and os.path.isfile(os.path.join(root, "docs/screens", f"{name}.replay"))
}


# --- running the page's commands ---------------------------------------------------------------
# Replays the page describes without a command of its own: the scene they play in.
UNPICTURED = {
    "desk": ["--headless", "--scene", "4.BedRoom", "--replay", "docs/screens/desk.replay"],
}


def expand(cmd):
    """The game commands of a page command: a `for VAR in A B ...; do ...; done` loop gives each of
    its commands once per value (those whose words it cannot fill in are left out)."""
    m = re.match(r"^for (\w+) in (.*?); do (.*); done$", cmd)
    if not m:
        return [cmd]
    var, values, body = m.group(1), m.group(2).split(), m.group(3)
    out = []
    for value in values:
        for part in body.split("; "):
            part = part.replace("${" + var + "}", value).replace("$" + var, value)
            if part.startswith("./build/app/game") and "$" not in part:
                out.append(part)
    return out


def runs_of(replay):
    """The argument lists of the page's game commands that play `replay`."""
    with open(os.path.join(root, "docs/screens/README.md"), encoding="utf-8") as f:
        text = f.read()
    out = []
    for page_cmd in screen_commands.commands(text):
        for cmd in expand(page_cmd):
            if f"docs/screens/{replay}.replay" not in cmd:
                continue
            args = shlex.split(cmd)[1:]
            if "--screenshot" in args:
                i = args.index("--screenshot")
                del args[i:i + 2]
            if args not in out:
                out.append(args)
    if not out and replay in UNPICTURED:
        out.append(UNPICTURED[replay])
    return out


def main():
    failures = []
    expectations = EXPECTATIONS.get(name)
    if expectations is None and keep:
        expectations = lambda state, found: None  # only the dumps, to write the expectations from
    if expectations is None:
        print(f"FAIL: {name}.replay has no expectations in {__file__}: say what its line on the page promises")
        return 1
    runs = runs_of(name)
    if not runs:
        print(f"FAIL: docs/screens/README.md runs no command with {name}.replay")
        return 1
    with tempfile.TemporaryDirectory() as work:
        for n, args in enumerate(runs):
            data = os.path.join(work, f"data{n}")
            os.makedirs(data)
            with open(os.path.join(data, "settings.txt"), "w", encoding="utf-8") as s:
                s.write("# settings v1\nConsentSet=1\nAdsConsentGiven=1\nPolicyOff=100\n# end\n")
            dump = os.path.join(keep or work, f"{name}{n}.json")
            args = [a.replace("docs/screens/", os.path.join(root, "docs/screens") + "/") for a in args]
            run = subprocess.run([game] + args + ["--data-dir", data, "--dump-state", dump], cwd=root,
                                 capture_output=True, text=True, timeout=240)
            where = " ".join(args)
            if run.returncode != 0:
                failures.append(f"{where}: the game exited with {run.returncode}:\n{run.stderr[-2000:]}")
                continue
            with open(dump, encoding="utf-8") as d:
                state = State(json.load(d))
            found = []
            try:
                expectations(state, found)
            except KeyError as e:
                found.append(f"the state lacks {e}")
            failures += [f"{where}: not so: {x}" for x in found]
            print(f"{where}: {'ok' if not found else 'FAILED'}")
    for x in failures:
        print("FAIL:", x)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
