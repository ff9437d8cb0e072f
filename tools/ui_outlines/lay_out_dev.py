#!/usr/bin/env python3
"""Lays out the editor and test screens that no scene of the game includes: the look editor's two
panels and its row, the match-server screen, and the stacked dialogs' canvas and dialog template.
They are written to data/templates/Dev/, where tools and tests load them. Run it from the
repository root after changing one of their outlines:

    tools/ui_outlines/lay_out_dev.py build/quorvia-ui-bindgen
"""
import sys

from lay_out import (add_component, canvas_components, canvas_root, component, find, finish, scaffold,
                     template_root, write)


def editor(tool):
    """One canvas holding the editor's two panels: the info panel is an image, the options panel a
    bare rectangle; neither carries a canvas of its own."""
    info = scaffold(tool, "CCEditorInfo.outline", "Canvas/Pane/CCEditorInfo")
    options = scaffold(tool, "CCEditorOptions.outline", "Canvas/Pane/CCEditorOptions")
    top = info["roots"][0]
    pane = find(top, "Pane")
    pane["children"] += find(options["roots"][0], "Pane")["children"]
    for name, kind in (("CCEditorInfo", "Image"), ("CCEditorOptions", None)):
        panel = find(pane, name)
        panel["components"] = [c for c in panel["components"] if c["type"] != "Canvas"]
        if kind:
            add_component(panel, {"type": kind})
    finish(top, {}, False)
    top["components"] += canvas_components(0)
    return info


def dialog(tool):
    """The stacked dialog: an image faded through a canvas group, its three action buttons each
    with the action-button binding."""
    tree = template_root(tool, "DialogPrefab.outline", "DialogPrefab", "DialogPrefabUI")
    top = tree["roots"][0]
    top["components"][1:1] = [{"type": "Image"}, {"type": "CanvasGroup"}]
    for i in range(3):
        add_component(find(top, f"Buttons#gen/ActionButton{i}"), {"type": "ActionButtonPrefabUI"})
    return tree


def main(tool):
    write("data/templates/Dev/CCEditor.json", editor(tool))
    write("data/templates/Dev/Row.json", template_root(tool, "Row.outline", "Row", "RowPrefabUI"))
    write("data/templates/Dev/MenuZarvoServerUI.json",
          canvas_root(tool, "MenuZarvoServerUI.outline", "MenuZarvoServerUI", 0, in_game=False))
    stack = canvas_root(tool, "DialogsSystemUI.outline", "DialogsSystemUI#off", 10, in_game=False)
    component(find(stack["roots"][0], "SafeArea#gen/Blur"), "Image")["color"] = [0, 0, 0, 0]
    write("data/templates/Dev/DialogsSystemUI.json", stack)
    write("data/templates/Dev/DialogPrefab.json", dialog(tool))


if __name__ == "__main__":
    main(sys.argv[1])
