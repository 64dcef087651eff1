#!/usr/bin/env python3
"""Writes the skill screen's layout (skill.json beside this script) from the skill table.

The panel "UI/Panels/Skill" holds the three tabs, the active skills' grid (an icon a rank, named by
its nine-digit key, drawn with the "skill-icon" cell of the UI atlas in its skill's colour from
game/data/tables/skill_icons.json, darker until the rank is learned; the first carries the skill's
name), the passive skills' rows with their level gauges and levels, the shared
info panel with a learn button for each currency, and the slot tab's panel: a group a skill button
(the table's button column) with the skills that may fill it as options. The learnable marker is a
template inside the panel; "Effects/SkillLearnable", the glow over a learnable icon, is a prefab of
its own. The ranks and passive ids are read from game/tables/skills.txt, the one place that holds
them. tools/screen-layout expands the layout as every screen's.

    make_skill_panel.py
"""
import json
import os

here = os.path.dirname(os.path.abspath(__file__))
tables = os.path.join(here, "..", "..", "data", "tables")
skills_source = os.path.join(here, "..", "..", "tables", "skills.txt")

FIRST_ID = 80000
# The flow atlas, its material and the kit's tinting shader, in the screens' prefabs.json.
ATLAS, MATERIAL, TINTED_SHADER = 5002, 5003, 5062
PANEL = "#Skill Panel:SkillScreen"
SLOTS = "#Slot Panel:SkillSlotPanel"
ATTACK_BUTTON = 1
# The passive rows, one column clear of the screen's left edge (its border there reads as cut) under
# the first header at 150, each with its current and next level under the other two headers.
PASSIVE_COLUMNS = [-330, -150, -20]
PASSIVE_TOP = 120
PASSIVE_ROW = [200, 34]
PASSIVE_STEP = 36
ICON = 52
MARKER = 18
# A skill's name on its row of ranks, left-aligned past the last rank.
NAME_AT = [60 * 3 + ICON / 2 + 10, 0]


def marker_offset(size, inset):
    """A learn marker inside its control's top-left corner, so that it reads as that control's
    and not as the row or header above it."""
    return {"x": -size[0] / 2 + MARKER / 2 + inset, "y": size[1] / 2 - MARKER / 2 - inset, "z": -0.2}


def rows(source, kind):
    """The cells of each row of that kind in skills.txt, as numbers where they are."""
    return [line.split()[1:] for line in source.splitlines() if line.split()[:1] == [kind]]


def active_ranks(source):
    """(skill id, rank, button) of every active rank."""
    return [(int(r[0]), int(r[1]), int(r[5])) for r in rows(source, "active")]


def passive_ids(source):
    return [int(r[0]) for r in rows(source, "passive")]


def rgb(values):
    return [round(v / 255.0, 3) for v in values]


def label(name, at, **look):
    return {"name": name, "at": at, "label": look}


def tab(name, x, handler):
    return {
        "name": name,
        "at": [x, 200],
        "button": {"size": [150, 44], "notify": [PANEL, handler]},
        "children": [
            {"name": "LearnMark", "at": [62, 16, -0.2], "active": False, "sprite": {"frame": "badge", "size": [18, 18]}}
        ],
    }


def page(name, x, children=()):
    # The tab's underline; its frame child is the selection frame the tab's controls move.
    return {
        "name": name,
        "at": [x, 172],
        "sprite": {"frame": "bar-fill", "size": [150, 6]},
        "children": [{"name": "Frame", "active": False, "sprite": {"frame": "skill-frame", "size": [62, 62]}}]
        + list(children),
    }


def price(name, at):
    amount = name + " Amount"
    return {
        "name": name,
        "at": at,
        "scripts": [{"class": "PriceLabel", "fields": {"amountText": "#" + amount}}],
        "children": [
            {"name": amount, "label": {"color": [1, 0.85, 0.3]}},
            {"name": "Icon", "at": [-30, 0], "button": {"currency": True, "size": [18, 18]}},
        ],
    }


def icon_button(colour, size, text=""):
    return {"frame": "skill-icon", "size": [size, size], "color": rgb(colour), "text": text}


def rank_icon(skill, rank, row, colour):
    icon = {
        "name": "%09d" % (skill * 10 + rank),
        "at": [-420 + 60 * (rank - 1), 130 - 62 * row],
        "button": icon_button(colour, ICON, str(rank)),
    }
    if rank == 1:
        icon["children"] = [label("Name", NAME_AT, anchor=3, alignment=0)]
    return icon


def build():
    with open(skills_source, encoding="utf-8") as f:
        source = f.read()
    with open(os.path.join(tables, "skill_icons.json"), encoding="utf-8") as f:
        colours = {int(k): v for k, v in json.load(f)["colours"].items()}
    ranks = active_ranks(source)
    passives = passive_ids(source)
    skills = sorted({skill for skill, _, _ in ranks})

    grid = [rank_icon(skill, rank, skills.index(skill), colours[skill]) for skill, rank, _ in ranks]
    rows = []
    for i, skill in enumerate(passives):
        rows.append(
            {
                "name": "Passive %d" % skill,
                "at": [PASSIVE_COLUMNS[0], PASSIVE_TOP - PASSIVE_STEP * i],
                "button": {"size": PASSIVE_ROW},
                "children": [
                    {"name": "Gauge", "at": [0, -13, -0.2], "sprite": {"frame": "bar-fill", "size": [180, 4]}},
                    label("Current", [PASSIVE_COLUMNS[1] - PASSIVE_COLUMNS[0], 0]),
                    label("Next", [PASSIVE_COLUMNS[2] - PASSIVE_COLUMNS[0], 0]),
                ],
            }
        )

    # The slot tab: a group a skill button past the attack's, its options the skills on it.
    buttons = sorted({button for _, _, button in ranks if button != ATTACK_BUTTON})
    groups, slot_nodes = [], []
    for g, button in enumerate(buttons):
        y = 120 - 100 * g
        options = sorted({skill for skill, _, b in ranks if b == button})
        slot_nodes.append(
            {"name": "Slot Icon %d" % button, "at": [-400, y], "button": icon_button([255, 255, 255], 60)}
        )
        for o, skill in enumerate(options):
            slot_nodes.append(
                {"name": "Option %d" % skill, "at": [-300 + 70 * o, y], "button": icon_button(colours[skill], 52)}
            )
        groups.append(
            {
                "options": [{"button": "#Option %d" % skill, "skillId": skill} for skill in options],
                "slotIcon": "#Slot Icon %d" % button,
                "slotNumber": button,
            }
        )
    # Placed on the screen's centre, whatever the page's own place.
    slot_panel = {
        "name": "Slot Panel",
        "at": [10, -172],
        "active": False,
        "scripts": [
            {
                "class": "SkillSlotPanel",
                "fields": {
                    "equipButton": "#Equip Button",
                    "nameText": "#Slot Name",
                    "descriptionText": "#Slot Description",
                    "groups": groups,
                },
            }
        ],
        "children": slot_nodes
        + [
            label("Slot Name", [240, 130], characterSize=1.1),
            label("Slot Description", [240, 50], maxWidth=400),
            {"name": "Equip Button", "at": [240, -150], "button": {"size": [200, 56], "notify": [SLOTS, "OnEquip"]}},
        ],
    }

    # A rank not learned yet shows the same icon from the same atlas, darkened: the icon's
    # coordinates are the atlas's, whatever the material.
    locked = FIRST_ID
    objects = [
        {
            "id": locked,
            "class": "Material",
            "fields": {
                "m_Name": "Skill Locked",
                "m_Shader": TINTED_SHADER,
                "m_SavedProperties": {
                    "m_TexEnvs": [
                        {
                            "first": {"name": "_MainTex"},
                            "second": {"m_Texture": ATLAS, "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}},
                        }
                    ],
                    "m_Floats": [],
                    "m_Colors": [{"first": {"name": "_Color"}, "second": {"r": 0.45, "g": 0.45, "b": 0.45, "a": 1}}],
                },
            },
        }
    ]

    panel = {
        "name": "Skill Panel",
        "scripts": [
            {
                "class": "SkillScreen",
                "fields": {
                    "passiveRows": [{"button": "#Passive %d" % skill, "skillId": skill} for skill in passives],
                    "nameText": "#Skill Name",
                    "descriptionText": "#Skill Description",
                    "requirementText": "#Skill Requirement",
                    "learnButton": "#Learn Button",
                    "learnPriceLabel": "#Learn Price:PriceLabel",
                    "learnSecondButton": "#Learn Second Button",
                    "learnSecondPriceLabel": "#Learn Second Price:PriceLabel",
                    "activeTabButton": "#Active Tab",
                    "passiveTabButton": "#Passive Tab",
                    "slotTabButton": "#Slot Tab",
                    "activePage": "#Active Page.gameObject",
                    "passivePage": "#Passive Page.gameObject",
                    "slotPage": "#Slot Page.gameObject",
                    "passiveHeaderText1": "#Passive Header 1",
                    "passiveHeaderText2": "#Passive Header 2",
                    "passiveHeaderText3": "#Passive Header 3",
                    "activeGrid": "#Active Grid.gameObject",
                    "passivePanel": "#Passive Panel.gameObject",
                    "slotPanel": SLOTS,
                    "lockedMaterial": locked,
                    "learnedMaterial": MATERIAL,
                    "markerPrefab": "#Marker Template.gameObject",
                    # Each marker inside its own control's corner, clear of a row's name in its middle.
                    "activeMarkerOffset": marker_offset([ICON, ICON], 0),
                    "passiveMarkerOffset": marker_offset(PASSIVE_ROW, 3),
                },
            }
        ],
        "children": [
            tab("Active Tab", -330, "ShowActiveTab"),
            tab("Passive Tab", -170, "ShowPassiveTab"),
            tab("Slot Tab", -10, "ShowSlotTab"),
            page("Active Page", -330),
            page("Passive Page", -170),
            page("Slot Page", -10, [slot_panel]),
            {"name": "Active Grid", "children": grid},
            {"name": "Passive Panel", "active": False, "children": rows},
            label("Passive Header 1", [PASSIVE_COLUMNS[0], 150], color=[0.8, 0.8, 0.8]),
            label("Passive Header 2", [PASSIVE_COLUMNS[1], 150], color=[0.8, 0.8, 0.8]),
            label("Passive Header 3", [PASSIVE_COLUMNS[2], 150], color=[0.8, 0.8, 0.8]),
            label("Skill Name", [240, 130], characterSize=1.1),
            label("Skill Description", [240, 50], maxWidth=400),
            label("Skill Requirement", [240, -40], color=[1, 0.6, 0.5]),
            {
                "name": "Learn Button",
                "at": [130, -150],
                "button": {"size": [200, 56], "notify": [PANEL, "OnLearnWithCurrency"]},
            },
            price("Learn Price", [130, -205]),
            {
                "name": "Learn Second Button",
                "at": [350, -150],
                "button": {"size": [200, 56], "notify": [PANEL, "OnLearnWithSecondCurrency"]},
            },
            price("Learn Second Price", [350, -205]),
            {"name": "Marker Template", "active": False, "sprite": {"frame": "badge", "size": [MARKER, MARKER]}},
        ],
    }
    effect = {"name": "Skill Learnable", "sprite": {"frame": "skill-glow", "size": [60, 60]}}
    return {
        "firstId": FIRST_ID + 2,
        "atlas": ATLAS,
        "material": MATERIAL,
        "boxShader": {"file": 1, "id": 7},
        "scripts": {"StateSprite": 5004, "SpriteText": 5015, "UIButton": 5023},
        "objects": objects,
        "prefabs": [
            {"resources": ["UI/Panels/Skill"], "node": panel},
            {"resources": ["Effects/SkillLearnable"], "node": effect},
        ],
    }


def main():
    with open(os.path.join(here, "skill.json"), "w", encoding="utf-8") as f:
        json.dump(build(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
