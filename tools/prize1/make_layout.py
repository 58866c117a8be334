#!/usr/bin/env python3
"""Writes content/prefabs/reward/PrizeLayer.json: the multi-prize centre (mode 1) with its rows
and puzzle pop-ups, its lucky draw, the gift detail (mode 3) and the collect-pieces panel.
Reference canvas 1080 x 1920; run from the repository root."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "layout"))
from uinodes import BUTTON, STRETCH, fill, image, node, panel, rect, text  # noqa: E402

ROOT = "PrizeLayer"
BROWN = "#5A3A2E"


def bar(name, pos, width, fill_name, text_name=None, extra=()):
    kids = [node(fill_name, rect((0, 0), (width, 36)), [fill("redeem/bar_fill.svg")])]
    if text_name:
        kids.append(node(text_name, rect((0, 2), (width - 40, 44)), [text(None, 30, BROWN, fit=16)]))
    kids.extend(extra)
    return node(name, rect(pos, (width, 36)), [image("redeem/bar_frame.svg", raycast=False)], kids)


# --- the multi-prize centre ----------------------------------------------------------------------
P = ROOT + "/PrizeCenterPanel"
POPS = 3
pops = []
for i in range(POPS):
    base = f"{P}/PuzzlePopContent/PuzzlePop{i + 1}"
    pops.append(node(f"PuzzlePop{i + 1}", rect((-300 + i * 300, -30), (230, 230)), [
        image("prize/pop_bubble.svg", raycast=False),
        {"type": "PrizePuzzlePopUI", "fields": {
            "prizeIcon": base + "/PrizeIcon", "puzzleIcon": base + "/PuzzleIcon", "claimBtn": base + "/ClaimBtn"}}], [
        node("PrizeIcon", rect((0, 24), (140, 140)), [image("prize/prize_phone.svg", raycast=False, preserveAspect=True)]),
        node("PuzzleIcon", rect((70, -30), (70, 70)), [image("currency/phone_piece_large.svg", raycast=False)]),
        node("ClaimBtn", rect((0, -104), (210, 84)), [image("panels/button_primary.svg"), BUTTON], [
            node("ClaimBtnVideoIcon", rect((-70, 4), (50, 50)), [image("panels/video_ad_mark.svg", raycast=False)]),
            node("ClaimBtnText", rect((22, 4), (120, 56)), [text("Prize.Centre.Claim", 32, fit=14)])]),
    ]))

ROW = P + "/Templates/PrizeRow"
row = node("PrizeRow", rect((0, 0), (920, 190)), [
    image("prize/prize_row.svg"),
    {"type": "LayoutElement", "fields": {"preferredWidth": 920, "preferredHeight": 190}},
    {"type": "PrizeProgressUI", "fields": {
        "prizeIcon": ROW + "/PrizeIcon", "prizeName": ROW + "/PrizeName", "progressFill": ROW + "/ProgressBack/ProgressFill",
        "progressText": ROW + "/ProgressBack/ProgressText", "redeemBtn": ROW + "/RedeemBtn",
        "redeemBtnText": ROW + "/RedeemBtn/RedeemBtnText"}}], [
    node("PrizeIcon", rect((-358, 4), (130, 130)), [image("prize/prize_phone.svg", raycast=False, preserveAspect=True)]),
    node("PrizeName", rect((-60, 40), (400, 60)), [text(None, 40, BROWN, "MiddleLeft", fit=18)]),
    bar("ProgressBack", (-60, -34), 400, "ProgressFill", "ProgressText"),
    node("RedeemBtn", rect((318, 4), (220, 96)), [image("panels/button_primary.svg"), BUTTON], [
        node("RedeemBtnText", rect((0, 4), (180, 64)), [text(None, 34, fit=14)])]),
])

centre = node("PrizeCenterPanel", STRETCH, panel("PrizeCenterPanel", {
    "prizeProgressTemplate": P + "/Templates/PrizeRow",
    "prizePuzzlePopUis": [f"{P}/PuzzlePopContent/PuzzlePop{i + 1}" for i in range(POPS)]}), [
    node("Black", STRETCH, [image(None, "#2E1C15")]),
    node("TopContent", rect((0, -100), (1080, 200), (0.5, 1)), children=[
        node("BackBtn", rect((-452, 0), (112, 112)), [image("prize/back_button.svg"), BUTTON]),
        node("PrizeCenterLable", rect((-20, 0), (560, 110)), [text("Prize.Centre.Title", 62, "#FFD54A", fit=28)]),
        node("RulesBtn", rect((320, 0), (96, 96)), [image("prize/rules_button.svg"), BUTTON]),
        node("LuckyDrawEntryBtn", rect((448, 0), (120, 120)), [image("prize/lucky_draw_button.svg"), BUTTON]),
    ]),
    node("PuzzlePopContent", rect((0, 560), (1000, 330)), [image("prize/strip_back.svg", raycast=False)], [
        node("PuzzlePopsLabel", rect((0, 130), (900, 60)), [text("Prize.Centre.FreePuzzles", 40, fit=18)]),
        *pops]),
    node("PrizeCentent", rect((0, -135), (1000, 1010)), [image("prize/centre_board.svg")], [
        node("MyPrizeableLabel", rect((0, 453), (900, 86)), [text("Prize.Centre.MyPrizes", 48, fit=20)]),
        node("PrizeMask", rect((0, -50), (940, 870)), [{"type": "RectMask"},
            {"type": "ScrollRect", "fields": {"content": P + "/PrizeCentent/PrizeMask/PrizeContent",
                                               "vertical": True, "horizontal": False}}], [
            node("PrizeContent", rect((0, 0), (940, 0), (0.5, 1), pivot=(0.5, 1)), [
                {"type": "VerticalLayoutGroup", "fields": {"spacing": 14, "childAlignment": "UpperCenter",
                                                           "padding": {"top": 10, "bottom": 10}}},
                {"type": "ContentSizeFitter", "fields": {"verticalFit": "PreferredSize"}}]),
        ]),
    ]),
    # Clear of the banner along the bottom edge.
    node("AddressInputButton", rect((0, -705), (920, 112)), [image("prize/address_button.svg"), BUTTON], [
        node("AddressPlaceholder", rect((-40, 2), (760, 80)), [text("Prize.Centre.Address", 38, "#A39D95", "MiddleLeft", False, fit=16)]),
        node("AddressPenIcon", rect((400, 2), (64, 64)), [image("prize/pen_icon.svg", raycast=False)]),
        node("AddressUnderLine", rect((-30, -34), (780, 8)), [image("prize/address_line.svg", raycast=False)]),
    ]),
    node("Templates", rect((0, 0), (0, 0)), children=[row], active=False),
], active=False)

# --- the mode-1 lucky draw ------------------------------------------------------------------------
D = ROOT + "/PrizeLuckyDrawPanel"
SLOT_POS = [(-260, 210), (0, 210), (260, 210), (260, 0), (260, -210), (0, -210), (-260, -210), (-260, 0)]
slots = []
for i, pos in enumerate(SLOT_POS):
    base = f"{D}/Back/LuckyDrawContent/Slot{i + 1}"
    slots.append(node(f"Slot{i + 1}", rect(pos, (240, 200)), [
        image("prize/draw_slot.svg", raycast=False),
        {"type": "LuckyDrawItemUI", "fields": {
            "prizeIconImage": base + "/PrizeIcon", "puzzleIconImage": base + "/PuzzleIcon", "prizeNameText": base + "/PrizeName"}}], [
        node("PrizeIcon", rect((-8, 22), (120, 120)), [image("prize/prize_phone.svg", raycast=False, preserveAspect=True)]),
        node("PuzzleIcon", rect((70, 40), (64, 64)), [image("currency/phone_piece_large.svg", raycast=False)]),
        node("PrizeName", rect((0, -62), (210, 48)), [text(None, 30, BROWN, fit=14)]),
    ]))

draw = node("PrizeLuckyDrawPanel", STRETCH, panel("PrizeLuckyDrawPanel", {
    "luckyDrawItemUis": [f"{D}/Back/LuckyDrawContent/Slot{i + 1}" for i in range(len(SLOT_POS))]}), [
    node("Black", STRETCH, [image(None, "#000000CC")]),
    node("Back", rect((0, -20), (940, 1200)), [image("prize/draw_board.svg")], [
        node("LuckyDrawTitle", rect((0, 500), (760, 110)), [text("Prize.Draw.Title", 66, "#FFD54a", fit=28)]),
        node("LuckyDrawContent", rect((0, 30), (840, 760)), children=[
            node("Centre", rect((0, 0), (190, 190)), [image("prize/draw_centre.svg", raycast=False)]),
            *slots]),
        node("SelectBox", rect((-260, 240), (264, 224)), [image("prize/select_box.svg", raycast=False)]),
        node("StartDrawBtn", rect((0, -460), (440, 140)), [image("panels/button_primary.svg"), BUTTON], [
            node("StartDrawBtnVideoIcon", rect((-150, 6), (80, 80)), [image("panels/video_ad_mark.svg", raycast=False)]),
            node("StartDrawBtnText", rect((40, 6), (280, 96)), [text("Prize.Draw.Start", 52, fit=22)]),
        ]),
    ]),
    node("CloseBtn", rect((420, 640), (96, 96)), [image("panels/close_button.svg"), BUTTON]),
], active=False)

# --- the gift detail (mode 3) ---------------------------------------------------------------------
G = ROOT + "/GiftDetailPanel"
COND = G + "/Templates/ConditionRow"
condition = node("ConditionRow", rect((0, 0), (780, 110)), [
    image("redeem/condition_row.svg"),
    {"type": "LayoutElement", "fields": {"preferredWidth": 780, "preferredHeight": 110}},
    {"type": "GiftDetailConditionUI", "fields": {
        "desText": COND + "/Des", "progressFill": COND + "/ProgressBack/ProgressFill",
        "progressPercentText": COND + "/Percent"}}], [
    node("Des", rect((-100, 22), (520, 50)), [text(None, 34, BROWN, "MiddleLeft", fit=16)]),
    bar("ProgressBack", (-100, -26), 520, "ProgressFill"),
    node("Percent", rect((270, 0), (180, 70)), [text(None, 36, BROWN, fit=16)]),
])
gift = node("GiftDetailPanel", STRETCH, panel("GiftDetailPanel", {"conditionTemplate": G + "/Templates/ConditionRow"}), [
    node("Black", STRETCH, [image(None, "#000000CC")]),
    node("Back", rect((0, 0), (920, 1240)), [image("prize/gift_board.svg")], [
        node("Title", rect((0, 542), (720, 100)), [text("Prize.Gift.Title", 58, fit=26)]),
        node("CloseBtn", rect((400, 560), (96, 96)), [image("panels/close_button.svg"), BUTTON]),
        node("PreviewImage", rect((0, 150), (380, 380)), [image("prize/prize_phone.svg", raycast=False, preserveAspect=True)]),
        node("Date", rect((0, -70), (800, 60)), [text(None, 36, BROWN, fit=16)]),
        node("Conditions", rect((0, -240), (800, 260)), [
            {"type": "VerticalLayoutGroup", "fields": {"spacing": 16, "childAlignment": "UpperCenter"}}]),
        node("RedeemBtn", rect((0, -500), (440, 140)), [image("panels/button_primary.svg"), BUTTON], [
            node("RedeemBtnText", rect((0, 6), (380, 96)), [text(None, 50, fit=22)])]),
    ]),
    node("Templates", rect((0, 0), (0, 0)), children=[condition], active=False),
], active=False)

# --- the collect-pieces panel ---------------------------------------------------------------------
collect = node("CollectPrizePanel", STRETCH, panel("CollectPrizePanel"), [
    node("Black", STRETCH, [image(None, "#000000D9")]),
    node("Light", rect((0, 300), (960, 960)), [image("fx/rays_burst.svg", raycast=False)]),
    node("Title", rect((0, 760), (960, 130)), [text("Prize.Collect.Title", 76, "#FFD54A", fit=30)]),
    node("PrizeIcon", rect((0, 300), (440, 440)), [image("prize/prize_phone.svg", raycast=False, preserveAspect=True)], [
        node("PuzzleIcon", rect((170, -160), (190, 190)), [image("currency/phone_piece_large.svg", raycast=False)])]),
    node("PrizeDesText", rect((0, -40), (960, 100)), [text(None, 60, fit=24)]),
    bar("ProgressBack", (0, -190), 700, "ProgressFill", "ProgressText", [
        node("ProgressDetail", rect((0, -86), (900, 80)), [text(None, 38, "#FFF6E5", bold=False, fit=16)])]),
    node("GetBtn", rect((0, -500), (440, 140)), [image("panels/button_primary.svg"), BUTTON], [
        node("Text", rect((0, 6), (380, 96)), [text("Prize.Collect.Get", 56, fit=22)])]),
], active=False)

layer = node(ROOT, STRETCH, children=[centre, draw, gift, collect])
with open("content/prefabs/reward/PrizeLayer.json", "w", encoding="utf-8") as out:
    json.dump(layer, out, indent=1, ensure_ascii=False)
    out.write("\n")
