#!/usr/bin/env python3
"""Lays the screens of the room, the match start and the match end out from their outlines.

Each outline (one "path kind" line per bound object, as the binding classes name them) is turned
into a tree by `quorvia-ui-bindgen scaffold`; this script then places every object on the
1920 x 1080 canvas (each position marker at a place of its own, since the HUD reads them), makes
safe-area panels of the "SafeArea" objects, switches the "#off" objects off, marks rich texts,
puts the binding components on the roots and replaces the objects that stand for templates by
includes. Run it from the repository root after changing an outline:

    tools/ui_outlines/lay_out.py build/quorvia-ui-bindgen
"""
import json
import os
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CANVAS = [1920, 1080]


def scaffold(tool, outline, root):
    text = subprocess.run([tool, "scaffold", "--root", root, "--outline", os.path.join(HERE, outline)],
                          check=True, capture_output=True, text=True).stdout
    return json.loads(text)


def component(obj, kind):
    for c in obj.get("components", []):
        if c["type"] == kind:
            return c
    return None


def canvas_components(order):
    return [{"type": "Canvas", "sortingOrder": order},
            {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": CANVAS, "matchWidthOrHeight": 1},
            {"type": "GraphicRaycaster"}]


def place(obj, path, salt=0):
    """A place of its own for every object: centred anchors, a spread from its path."""
    rect = component(obj, "RectTransform")
    name = obj["name"]
    if name == "SafeArea" or name.startswith("SafeArea#"):
        rect.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]})
        return
    h = zlib.crc32(f"{path}:{salt}".encode())
    x = (h % 161) * 10 - 800
    y = ((h >> 8) % 81) * 10 - 400
    rect.update({"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [x, y],
                 "sizeDelta": [120, 80]})


def walk(obj, path, visit):
    visit(obj, path)
    for child in obj.get("children", []):
        walk(child, path + "/" + child["name"], visit)


def finish(root, texts, in_game):
    """Placement, panels, switches and texts below (and at) `root`."""
    markers = {}

    def visit(obj, path):
        name = obj["name"]
        place(obj, path)
        if name == "SafeArea":
            # In a match the outermost panel fits itself; one inside it (the duel's) never refits.
            outermost = "/SafeArea" not in path[:-len("/SafeArea")]
            obj["components"].append({"type": "CorvelSafeArea", "isInGameUI": in_game,
                                      "isRootSafeAreaPoint": in_game and outermost})
        if name.endswith("#off") or name.endswith("#gen-off"):
            obj["active"] = False
        text = component(obj, "Text")
        if text is not None:
            text["richText"] = text.get("richText", True)
            text["text"] = texts.get(name, "")
        if obj.get("children") == []:
            del obj["children"]

    walk(root, root["name"], visit)

    # Markers at their own places: world = the sum of anchored positions, all anchors centred.
    def check(obj, path, at):
        rect = component(obj, "RectTransform")
        here = [at[0] + rect["anchoredPosition"][0], at[1] + rect["anchoredPosition"][1]]
        if obj["name"].endswith("#gen") or obj["name"].endswith("#gen-off"):
            salt = 0
            while tuple(here) in markers:
                salt += 1
                place(obj, path, salt)
                here = [at[0] + rect["anchoredPosition"][0], at[1] + rect["anchoredPosition"][1]]
            markers[tuple(here)] = path
        for child in obj.get("children", []):
            check(child, path + "/" + child["name"], here)

    check(root, root["name"], [0, 0])


def find(root, path):
    at = root
    for part in path.split("/"):
        at = next(c for c in at.get("children", []) if c["name"] == part)
    return at


def include(root, path, template):
    """The object at `path` (below root) becomes an include of `template`, in its place."""
    parent_path, _, name = path.rpartition("/")
    parent = find(root, parent_path) if parent_path else root
    for i, child in enumerate(parent["children"]):
        if child["name"] == name:
            rect = component(child, "RectTransform")
            x, y = rect["anchoredPosition"]
            parent["children"][i] = {"template": template, "name": name,
                                     "components": [{"type": "RectTransform", "anchoredPosition": [x, y]}]}
            return
    raise KeyError(path)


def write(relative, tree):
    target = os.path.join(HERE, "..", "..", relative)
    with open(target, "w") as out:
        json.dump(tree, out, indent=1)
        out.write("\n")


def canvas_root(tool, outline, root, order, binding=None, texts=None, in_game=True):
    tree = scaffold(tool, outline, root)
    top = tree["roots"][0]
    canvas = find(top, root.split("/", 1)[1]) if "/" in root else top
    canvas["components"] = [c for c in canvas["components"] if c["type"] != "Canvas"]
    finish(top, texts or {}, in_game)
    canvas["components"] += canvas_components(order)
    if binding:
        canvas["components"].append({"type": binding})
    return tree


def template_root(tool, outline, root, binding):
    tree = scaffold(tool, outline, root)
    top = tree["roots"][0]
    top["components"] = [c for c in top["components"] if c["type"] != "Canvas"] + [{"type": binding}]
    finish(top, {}, True)
    return tree


def main(tool):
    countdown = {"Three": "3", "Two": "2", "One": "1", "Start": "Go!"}

    hud = canvas_root(tool, "GameplayUI.outline", "GameplayUI", 0, "GameplayUI")
    top = hud["roots"][0]
    find(top, "Highlight")["components"][1]["material"] = "UI/Highlight"
    for frame in ("PlayerFrame#gen", "EnemyFrame#gen"):
        include(top, "SafeArea/Score#gen/RootPoint/Elements#gen/" + frame, "Room/PlayerFrame")
    write("data/templates/Room/GameplayUI.json", hud)
    write("data/templates/Room/PlayerFrame.json", template_root(tool, "PlayerFrame.outline", "PlayerFrame",
                                                                "PlayerFramePrefabUI"))
    write("data/templates/Room/TopUI.json", canvas_root(tool, "TopUI.outline", "TopUI", 20))
    write("data/templates/Room/CountdownUI.json",
          canvas_root(tool, "CountdownUI.outline", "CountdownUI", 30, texts=countdown))
    write("data/templates/Room/MessageUI.json", canvas_root(tool, "MessageUI.outline", "MessageUI", 25))
    write("data/templates/Room/Tutorial.json", canvas_root(tool, "TutorialUI.outline", "Tutorial/TutorialUI", 10))
    write("data/templates/MatchStart/PowerupSlot.json",
          template_root(tool, "PowerupSlot.outline", "PowerupSlot", "PowerupMatchStartPrefabUI"))

    start = canvas_root(tool, "MatchStartUI.outline", "MatchStartUI", 0, in_game=False)
    for row in ("PlayerPowerupsSlots", "EnemyPowerupsSlots"):
        for slot in range(3, -1, -1):
            include(start["roots"][0], f"SafeArea/{row}/Slot{slot}#gen", "MatchStart/PowerupSlot")
    front = canvas_root(tool, "MatchStartFrontUI.outline", "MatchStartFrontUI", 10, in_game=False)
    libraries = [{"template": "Libraries/GraphicLib"}, {"template": "Libraries/MenuAudioLib"}]
    write("data/scenes/MatchStart.json", {"roots": start["roots"] + front["roots"] + libraries})
    end = canvas_root(tool, "MatchEndUI.outline", "MatchEndUI", 0, in_game=False)
    write("data/scenes/MatchEnd.json", {"roots": end["roots"] + libraries})

    render_test = canvas_root(tool, "RenderTestCanvasUI.outline", "RenderTestCanvas", 0)
    duel = canvas_root(tool, "BattleshipUI.outline", "RoomShared/GameplayUI/Battleship#gen", 0)
    panel = find(duel["roots"][0], "GameplayUI/Battleship#gen")
    panel["components"] = [c for c in panel["components"] if c["type"] == "RectTransform"]
    find(duel["roots"][0], "GameplayUI")["components"] += canvas_components(0)
    write("tests/fixtures/ui/scenes/Development.json", {"roots": render_test["roots"] + duel["roots"]})


if __name__ == "__main__":
    main(sys.argv[1])
