#!/usr/bin/env python3
"""Lays the screens of the room, the match start, the match end and the menu out from their outlines.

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
        if name == "SafeArea" or name.startswith("SafeArea#"):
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


def write_scene(relative, roots):
    """A scene whose first roots are laid out here: the roots authored after them (controllers,
    characters, cameras, effects) are kept as they stand, in their order."""
    target = os.path.join(HERE, "..", "..", relative)
    laid_out = {(root.get("name"), root.get("template")) for root in roots}
    kept = []
    if os.path.exists(target):
        with open(target) as current:
            kept = [root for root in json.load(current)["roots"]
                    if (root.get("name"), root.get("template")) not in laid_out]
    write(relative, {"roots": roots + kept})


def add_shine(root, paths):
    """The badges shine for a premium player: the scene switches the effect on and off."""
    for path in paths:
        add_component(find(root, path), {"type": "ShineEffect"})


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


def background(tool):
    """The menu's background with its moving pattern, which the match-end scene shows as well."""
    tree = canvas_root(tool, "MenuBackgroundUI.outline", "MenuBackgroundUI", -10, in_game=False)
    find(tree["roots"][0], "Pattern")["components"][1]["texture"] = "Menu/BackgroundPattern"
    return tree


def ref(path, kind):
    return {"ref": path, "component": kind}


def add_component(obj, component):
    obj["components"].append(component)


def set_active(root, paths, active):
    for path in paths:
        find(root, path)["active"] = active


# The menu's canvases, back to front: (class, root object, sorting order, binding on the root).
MENU_SCREENS = [
    ("VaultUI", "VaultUI", 0, None), ("CustomiseUI", "CustomiseUI", 0, "CustomiseUI"),
    ("BattleMenuUI", "BattleMenuUI", 0, None), ("ShopUI", "ShopUI", 0, "ShopUI"),
    ("ProgressUI", "ProgressUI", 0, "ProgressUI"), ("MainMenuUI", "MainMenuUI", 5, None),
    ("DialogsUI", "DialogsUI#off", 10, "DialogsUI"), ("CreditsUI", "CreditsUI#off", 12, "CreditsUI"),
    ("LootBoxBackUI", "LootBoxBackUI", 15, None), ("LootBoxFrontUI", "LootBoxFrontUI", 16, None),
    ("CurrencyAnimUI", "CurrencyAnimUI", 18, None), ("FrontUI", "FrontUI", 20, None), ("ErrorUI", "ErrorUI", 30, None),
]

def menu(tool):
    """The menu scene: 14 canvases (the background first), the controller, the libraries, the
    stage with the character, the camera, the back-key button; and the menu's templates."""
    roots = background(tool)["roots"]
    canvases = {}
    for cls, root, order, binding in MENU_SCREENS:
        tree = canvas_root(tool, cls + ".outline", root, order, binding, in_game=False)
        canvases[cls] = tree["roots"][0]
        roots += tree["roots"]
    front, dialogs, shop, progress = canvases["FrontUI"], canvases["DialogsUI"], canvases["ShopUI"], canvases["ProgressUI"]

    # Only the battle tab, the navigation bar and the background show when the scene loads.
    for cls in ("VaultUI", "CustomiseUI", "ShopUI", "ProgressUI", "LootBoxBackUI", "LootBoxFrontUI",
                "CurrencyAnimUI", "FrontUI", "ErrorUI"):
        canvases[cls]["active"] = False
    set_active(front, ["Arrow#gen", "Blur", "SafeArea/Authenticate", "SafeArea/RegisterDialog", "SafeArea/Prompt",
                       "Spinner"], False)
    find(front, "BlackOverlay")["components"][1]["color"] = [0, 0, 0, 1]

    # Dialog windows fade through a canvas group; so does the info bubble.
    for path in ("SafeArea/Settings#gen-off", "SafeArea/PlayWithFriends#gen-off", "SafeArea/LootBoxDialog#off",
                 "SafeArea/InteractionDialog#off", "SafeArea/InfoDialog#off", "SafeArea/ChangeNameDialog#off"):
        add_component(find(dialogs, path), {"type": "CanvasGroup"})
    add_component(find(canvases["MainMenuUI"], "SafeArea#gen/Popup#gen-off"), {"type": "CanvasGroup"})

    # The settings dialog's four button labels size themselves; the start-up gives all the smallest.
    labels = {"DataPrivacyButton/Text": "Data privacy", "ButtonRate/Background/Text": "Rate us",
              "ButtonCredits/Background/Text": "Credits", "ConnectMain/Button/Text": "Sign in with another account"}
    for path, text in labels.items():
        label = component(find(dialogs, "SafeArea/Settings#gen-off/Background/" + path), "Text")
        label.update({"text": text, "enableAutoSizing": True, "fontSizeMin": 10, "fontSizeMax": 40})

    # The scroll lists with their contents; the four that reach the screen's right edge have a
    # layout group whose right padding the menu widens by the safe area's inset.
    scrolls = [
        (canvases["VaultUI"], "VaultUI", "TogglePoint#gen/ScrollArea#gen", "Viewport/Area#gen", None),
        (canvases["CustomiseUI"], "CustomiseUI", "TogglePoint#gen/Panel#gen/MaskArea/ScrollItems",
         "Viewport/Content#gen", "GridLayoutGroup"),
        (canvases["CustomiseUI"], "CustomiseUI", "TogglePoint#gen/BottomRight#gen/Bar#gen/ColorPicker#gen/ScrollArea",
         "Viewport/Content#gen", "HorizontalLayoutGroup"),
        (shop, "ShopUI", "TogglePoint#gen/ScrollArea#gen", "Viewport/Area#gen", "HorizontalLayoutGroup"),
        (progress, "ProgressUI", "TogglePoint#gen/ScrollArea#gen", "Viewport/Area#gen", "HorizontalLayoutGroup"),
    ]
    for canvas, name, path, content, layout in scrolls:
        scroll = component(find(canvas, path), "ScrollRect")
        scroll.update({"content": ref(name + "/" + path + "/" + content, "RectTransform"), "horizontal": True,
                       "vertical": False})
        if layout:
            add_component(find(canvas, path + "/" + content),
                          {"type": layout, "padding": {"left": 20, "right": 40, "top": 0, "bottom": 0}})

    # The category elements carry their binding with its references (the button bears the
    # category's name).
    elements = [(shop, "ShopUI", "TogglePoint#gen/BottomRight#gen/Categories#gen/Category%d#gen", n)
                for n in enumerate(["Chests", "Puzzles", "CC", "Keys", "Coins"])]
    elements += [(progress, "ProgressUI", "TogglePoint#gen/BottomRight#gen/Category%d#gen", n)
                 for n in enumerate(["Powerups", "Rooms"])]
    for canvas, name, pattern, (i, button) in elements:
        path = pattern % i
        at = name + "/" + path
        add_component(find(canvas, path), {
            "type": "ShopCategoryElementPrefabUI", "root": ref(at, "RectTransform"),
            "Background": ref(at + "/Background", "Image"), "Button": ref(at + "/" + button, "Button"),
            "Button_Icon": ref(at + "/" + button + "/Icon", "Image"),
            "Button_NotificationIconPrefab": ref(at + "/" + button + "/NotificationIconPrefab", "Image"),
            "Button_NotificationIconPrefab_Text": ref(at + "/" + button + "/NotificationIconPrefab/Text", "Text")})

    # The chest dialog's guaranteed cards are copies of one element.
    cards = "SafeArea/LootBoxDialog#off/Front#gen/LootBoxContent#gen/GuaranteedRow/LayoutGroup#gen"
    for i in range(9, -1, -1):
        include(dialogs, f"{cards}/GuaranteedElementPrefab{i}#gen", "Menu/GuaranteedElement")

    menu_object = {"name": "Menu", "components": [{
        "type": "Menu",
        "masterMixer": {"name": "MenuMixer", "parameters": [{"name": "MusicVolume", "value": 0},
                                                           {"name": "SfxVolume", "value": 0}]},
        "mixerMusicVolumeId": "MusicVolume", "mixerSfxVolumeId": "SfxVolume",
        "audioDBActive": 0, "audioDBInactive": -80,
        "battleBackgroundPattern": "Menu/BackgroundPattern",
        "audioLib": ref("FinalMenuAudioLib", "FinalMenuAudioLib"),
        "graphicsLib": ref("GraphicLib", "FinalMenuGraphicLib"),
        "characterData": {"ref": "MenuStage/Character"}, "characterDisplay": {"ref": "MenuStage/Character"},
        "characterElements": {"ref": "MenuStage/CharacterElements"},
        "androidBackButton": ref("AndroidBackButton", "Button"),
        "mainCamera": ref("MainCamera", "Camera"),
        "lootBoxButton": {"template": "Menu/ChestSlot"}, "lootBoxEmptySlot": {"template": "Menu/EmptySlot"},
        "customiseItemsScrollPaddingRight": 40, "customiseColorsScrollPaddingRight": 40,
        "bannerMinScaleBattle": 0.8, "bannerMaxScaleBattle": 1.0, "backgroundOffsetSpeed": 0.05,
        "rotationShakeCount": 5, "chestShakeCount": 3.0,
        "characterDefaultScale": [1, 1, 1], "battleBannerPos": [0.6, 1.2, 0], "battleBannerRot": [0, 0, 0, 1],
    }]}
    stage = {"name": "MenuStage", "children": [
        {"name": "Character", "children": [{"name": "Banners"}]},
        {"name": "CharacterElements"}]}
    camera = {"name": "MainCamera", "position": [0, 1.2, -5],
              "components": [{"type": "Camera", "fieldOfView": 40}]}
    back = {"name": "AndroidBackButton", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}
    libraries = [{"template": "Libraries/GraphicLib"}, {"template": "Libraries/FinalMenuAudioLib"}]
    events = {"name": "EventSystem", "components": [{"type": "EventSystem"}]}
    write("data/scenes/Menu.json", {"roots": roots + [menu_object, stage, camera, back, events] + libraries})

    # The templates: a chest slot and an empty one, the category button and element, the powerup
    # entry, the action button and the guaranteed card.
    write("data/templates/Menu/ChestSlot.json",
          template_root(tool, "ChestSlot.outline", "Lootbox", "BattleTabLootBoxButtonPrefabUI"))
    write("data/templates/Menu/EmptySlot.json", {"roots": [{"name": "EmptySlot", "components": [
        {"type": "RectTransform", "sizeDelta": [120, 120]}, {"type": "Image"}]}]})
    button = template_root(tool, "CategoryButton.outline", "CategoryButton", "ShopCategoryButtonPrefabUI")
    button["roots"][0]["components"][1:1] = [{"type": "Image"}, {"type": "Button"}]
    write("data/templates/Menu/CategoryButton.json", button)
    write("data/templates/Menu/CategoryElement.json",
          template_root(tool, "CategoryElement.outline", "CategoryElement#gen", "ShopCategoryElementPrefabUI"))
    # The locks start hidden: the progress tab takes a lock it hides as a level-up.
    entry = template_root(tool, "PowerupEntry.outline", "PowerupEntry", "PowerupPuzzlePrefabUI")
    for i in (1, 2, 3):
        find(entry["roots"][0], f"Status#gen/Bar/Lock{i}")["active"] = False
    write("data/templates/Menu/PowerupEntry.json", entry)
    action = template_root(tool, "ActionButton.outline", "ActionButton", "ActionButtonPrefabUI")
    action["roots"][0]["components"][1:1] = [{"type": "Image"}, {"type": "Button"}]
    write("data/templates/Menu/ActionButton.json", action)
    write("data/templates/Menu/GuaranteedElement.json",
          template_root(tool, "GuaranteedElement.outline", "GuaranteedElement", "GuaranteedElementPrefabUI"))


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
    add_shine(start["roots"][0], ["SafeArea/TopLeft#gen/Player/Badge", "SafeArea/TopRight#gen/Enemy/Badge"])
    front = canvas_root(tool, "MatchStartFrontUI.outline", "MatchStartFrontUI", 10, in_game=False)
    libraries = [{"template": "Libraries/GraphicLib"}, {"template": "Libraries/MenuAudioLib"}]
    write_scene("data/scenes/MatchStart.json", start["roots"] + front["roots"] + libraries)
    end = canvas_root(tool, "MatchEndUI.outline", "MatchEndUI", 0, in_game=False)
    add_shine(end["roots"][0], ["SafeArea/Winner/Badge", "SafeArea/Loser/Badge"])
    write_scene("data/scenes/MatchEnd.json", background(tool)["roots"] + end["roots"] + libraries)
    menu(tool)

    render_test = canvas_root(tool, "RenderTestCanvasUI.outline", "RenderTestCanvas", 0)
    duel = canvas_root(tool, "BattleshipUI.outline", "RoomShared/GameplayUI/Battleship#gen", 0)
    panel = find(duel["roots"][0], "GameplayUI/Battleship#gen")
    panel["components"] = [c for c in panel["components"] if c["type"] == "RectTransform"]
    find(duel["roots"][0], "GameplayUI")["components"] += canvas_components(0)
    write("tests/fixtures/ui/scenes/Development.json", {"roots": render_test["roots"] + duel["roots"]})


if __name__ == "__main__":
    main(sys.argv[1])
