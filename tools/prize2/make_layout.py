#!/usr/bin/env python3
"""Writes content/prefabs/reward/PrizeCenter2Layer.json: the single-prize centre, its sign-in
week, its lucky draw and its achievements. Reference canvas 1080 x 1920; run from the root."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "layout"))
from uinodes import BUTTON, STRETCH, fill, image, node, panel, rect, text  # noqa: E402

ROOT = "PrizeCenter2Layer"


def label_button(name, pos, size, sprite, key, text_name, text_size=44, video=None):
    kids = []
    tx = 0
    if video:
        kids.append(node(video, rect((-size[0] / 2 + 62, 4), (72, 72)), [image("panels/video_ad_mark.svg", raycast=False)]))
        tx = 36
    kids.append(node(text_name, rect((tx, 4), (size[0] - 60 - (72 if video else 0), size[1] - 34)),
                     [text(key, text_size, fit=22)]))
    return node(name, rect(pos, size), [image(sprite), BUTTON], kids)


# --- the single-prize centre -----------------------------------------------------------------
P = ROOT + "/PrizeCenter2Panel"
DETAIL = "PrizeCentent/MyPrizePuzzleDetailBack"
centre = node("PrizeCenter2Panel", STRETCH, panel("PrizeCenter2Panel"), [
    node("Black", STRETCH, [image("prize2/centre_back.svg")]),
    node("TopContent", rect((0, -170), (1080, 340), (0.5, 1)), children=[
        node("BackBtn", rect((-464, 96), (112, 112)), [image("prize2/back_button.svg"), BUTTON]),
        node("PrizeCenterLable", rect((0, 96), (700, 110)), [text("Prize2.Title", 64, fit=30)]),
        node("LuckyDrawEntryBtn", rect((-205, -74), (380, 130)), [image("prize2/entry_draw.svg"), BUTTON], [
            node("LuckyDrawEntryLabel", rect((62, 4), (230, 90)), [text("Prize2.LuckyDraw", 36, fit=18)])]),
        node("AchievementEntryBtn", rect((205, -74), (380, 130)), [image("prize2/entry_achievement.svg"), BUTTON], [
            node("AchievementEntryLabel", rect((62, 4), (230, 90)), [text("Prize2.Achievements", 36, fit=18)])]),
    ]),
    node("PrizeCentent", rect((0, 310), (1000, 640)), children=[
        node("MyPrizePuzzleDetailBack", rect((0, -20), (960, 540)), [image("prize2/prize_card.svg")], [
            node("PrizeIcon", rect((-250, 30), (280, 280)), [image("prize/prize_phone.svg", raycast=False, preserveAspect=True)]),
            node("PrizeName", rect((-250, -160), (360, 70)), [text(None, 44, "#5A3A2E", fit=22)]),
            node("PrizePuzzleIcon", rect((190, 140), (130, 130)), [image("currency/phone_piece_large.svg", raycast=False)]),
            node("PrizeProgressBack", rect((190, 10), (560, 56)), [image("prize2/progress_frame.svg", raycast=False)], [
                node("PrizeProgressFill", rect((0, 0), (548, 44)), [fill("prize2/progress_fill.svg")]),
                node("PrizeProgressText", rect((0, 2), (540, 52)), [text(None, 36, "#5A3A2E", fit=18)]),
            ]),
            label_button("RedeemPrizeBtn", (190, -140), (400, 130), "panels/button_primary.svg", None,
                         "RedeemPrizeBtnText", 46),
        ]),
        node("MyPrizeLabelBack", rect((0, 268), (560, 100)), [image("prize2/label_ribbon.svg")], [
            node("MyPrizeLabel", rect((0, 6), (400, 70)), [text("Prize2.MyPrize", 42, "#5A3A2E", fit=20)]),
            node("MyPrizeRuleBtn", rect((222, 6), (72, 72)), [image("prize2/rule_button.svg"), BUTTON]),
        ]),
    ]),
], active=False)

# --- the sign-in week ------------------------------------------------------------------------
D = ROOT + "/PrizeCenterDailyRewardPanel"
slots = []
for i in range(7):
    base = f"{D}/MyPrizePuzzleDetailBack/Days/Day{i + 1}"
    slots.append(node(f"Day{i + 1}", rect((-408 + i * 136, 0), (128, 190)), [
        {"type": "MyPrizeCenterDailySignUI", "fields": {
            "checkImg": base + "/Check", "valueBackImg": base, "prizeIconImg": base + "/PrizeIcon",
            "valueText": base + "/ValueText", "dayText": base + "/DayText",
            "currencyName": "iPhone12", "eventName": "iPhoneRv"}},
        image("prize2/day_slot.svg", raycast=False)], [
        node("DayText", rect((0, 67), (116, 40)), [text(None, 26, "#FFFFFF", fit=14)]),
        node("PrizeIcon", rect((0, -4), (84, 84)), [image("currency/phone_piece_large.svg", raycast=False)]),
        node("ValueText", rect((0, -66), (116, 44)), [text(None, 32, "#285F87", fit=16)]),
        node("Check", rect((30, -20), (64, 64)), [image("daily/day_check.svg", raycast=False)], active=False),
    ]))
daily = node("PrizeCenterDailyRewardPanel", rect((0, -330), (1040, 600)), panel("PrizeCenterDailyRewardPanel"), [
    node("MyPrizePuzzleDetailBack", rect((0, -30), (1000, 480)), [image("prize2/signin_board.svg")], [
        node("Days", rect((0, 60), (960, 200)), children=slots),
        label_button("SignInBtn", (0, -140), (440, 130), "panels/button_primary.svg", "Daily.SignIn",
                     "SignInBtnText", 44, video="SignInBtnVideoIcon"),
    ]),
    node("SignInLableBack", rect((0, 220), (560, 100)), [image("prize2/label_ribbon.svg")], [
        node("SignInLable", rect((0, 6), (440, 70)), [text("Prize2.SignInTitle", 40, "#5A3A2E", fit=18)])]),
], active=False)

# --- the lucky draw --------------------------------------------------------------------------
L = ROOT + "/PrizeCenter2LuckyDrawPanel"
ring = [(0, 0), (1, 0), (2, 0), (2, 1), (2, 2), (1, 2), (0, 2), (0, 1)]
pays = [("iPhone12", "iPhoneRv", "currency/phone_piece_large.svg", "X"),
        ("PayPal", "FlyPP", "currency/cash_large.svg", "$"),
        ("iPhone12", "iPhoneRv", "currency/phone_piece_large.svg", "X"),
        ("Amazon", "FlyAm", "currency/giftcard_large.svg", "$"),
        ("iPhone12", "iPhoneRv", "currency/phone_piece_large.svg", "X"),
        ("iPhone12", "iPhoneRv", "currency/phone_piece_large.svg", "X"),
        ("iPhone12", "iPhoneRv", "currency/phone_piece_large.svg", "X"),
        ("iPhone12", "iPhoneRv", "currency/phone_piece_large.svg", "X")]
items = []
for i, ((c, r), (cur, ev, icon, pre)) in enumerate(zip(ring, pays)):
    base = f"{L}/Back/LuckyDrawContent/Slot{i}"
    items.append(node(f"Slot{i}", rect((-270 + c * 270, 270 - r * 270), (250, 250)), [
        image("prize2/draw_slot.svg", raycast=False),
        {"type": "PrizeMode2LuckyDrawItemUI", "fields": {
            "luckyDrawCurrencyName": cur, "luckyDrawEventName": ev, "valueText": base + "/ValueText", "preStr": pre}}], [
        node("Icon", rect((0, 26), (140, 140)), [image(icon, raycast=False)]),
        node("ValueText", rect((0, -76), (220, 60)), [text(None, 40, "#5A3A2E", fit=20)]),
    ]))
items.append(node("Centre", rect((0, 0), (250, 250)), [image("prize/prize_phone.svg", raycast=False, preserveAspect=True)]))
draw = node("PrizeCenter2LuckyDrawPanel", STRETCH, panel("PrizeCenter2LuckyDrawPanel", {
    "luckyDrawItemUis": [f"{L}/Back/LuckyDrawContent/Slot{i}" for i in range(8)]}), [
    node("Black", STRETCH, [image(color="#000000CC")]),
    node("Back", rect((0, -20), (960, 1180)), [image("prize2/draw_board.svg")], [
        node("LuckyDrawTitle", rect((0, 500), (760, 110)), [text("Prize2.LuckyDraw", 60, fit=28)]),
        node("LuckyDrawContent", rect((0, 10), (820, 820)), children=items),
        node("SelectBox", rect((-270, 280), (280, 280)), [image("prize2/draw_select.svg", raycast=False)]),
        label_button("StartDrawBtn", (0, -490), (460, 140), "panels/button_primary.svg", "Prize2.Draw",
                     "StartDrawBtnText", 48, video="StartDrawBtnVideoIcon"),
    ]),
    node("CloseBtn", rect((430, 560), (96, 96)), [image("panels/close_button.svg"), BUTTON]),
], active=False)

# --- the achievements ------------------------------------------------------------------------
A = ROOT + "/PrizeCenter2AchievementPanel"
TASKS = [("prize.video10", "iPhone12", "iPhoneRv"), ("prize.active3", "iPhone12", "iPhoneRv"),
         ("prize.level20", "iPhone12", "iPhoneRv"), ("prize.video30", "iPhone12", "iPhoneRv"),
         ("prize.active7", "iPhone12", "iPhoneRv")]
rows = []
for i, (tid, cur, ev) in enumerate(TASKS):
    base = f"{A}/PrizeCenter2LongTaskContent/Row{i}"
    rows.append(node(f"Row{i}", rect((0, 420 - i * 206), (840, 190)), [
        image("prize2/achievement_row.svg", raycast=False),
        {"type": "PrizeCenter2LongTaskUI", "fields": {
            "taskConfig": {"id": tid, "type": "WatchVideo", "targetCount": 1, "affiliation": "LongTask",
                           "currencyName": cur, "eventName": ev},
            "valueText": base + "/ValueText", "taskDesText": base + "/TaskDes",
            "progressFillText": base + "/ProgressText", "claimBtnText": base + "/ClaimBtn/ClaimBtnText",
            "progressFillImage": base + "/ProgressFrame/ProgressFill", "claimBtn": base + "/ClaimBtn"}}], [
        node("Icon", rect((-350, 10), (110, 110)), [image("prize2/trophy.svg", raycast=False)]),
        node("TaskDes", rect((-60, 46), (440, 56)), [text(None, 34, "#5A3A2E", "MiddleLeft", fit=16)]),
        node("ProgressFrame", rect((-100, -20), (340, 40)), [image("prize2/progress_frame.svg", raycast=False)], [
            node("ProgressFill", rect((0, 0), (332, 32)), [fill("prize2/progress_fill.svg")])]),
        node("ProgressText", rect((135, -20), (120, 44)), [text(None, 28, "#5A3A2E", fit=14)]),
        node("PieceIcon", rect((-150, -66), (48, 48)), [image("currency/phone_piece_small.svg", raycast=False)]),
        node("ValueText", rect((-60, -66), (120, 44)), [text(None, 32, "#285F87", "MiddleLeft", fit=16)]),
        node("ClaimBtn", rect((300, 0), (210, 100)), [image("panels/button_primary.svg"), BUTTON], [
            node("ClaimBtnText", rect((0, 3), (180, 70)), [text(None, 34, fit=16)])]),
    ]))
ach = node("PrizeCenter2AchievementPanel", STRETCH, panel("PrizeCenter2AchievementPanel", {
    "longTaskUis": [f"{A}/PrizeCenter2LongTaskContent/Row{i}" for i in range(len(TASKS))]}), [
    node("Black", STRETCH, [image(color="#000000CC")]),
    node("Back", rect((0, -20), (960, 1300)), [image("prize2/achievement_board.svg")]),
    node("PrizeCenter2LongTaskLableBack", rect((0, 560), (560, 100)), [image("prize2/label_ribbon.svg")], [
        node("PrizeCenter2LongTaskLable", rect((0, 6), (440, 70)), [text("Prize2.Achievements", 40, "#5A3A2E", fit=18)])]),
    node("PrizeCenter2LongTaskContent", rect((0, -60), (880, 1080)), [image(color="#00000000", raycast=False)], rows),
    node("CloseBtn", rect((430, 610), (96, 96)), [image("panels/close_button.svg"), BUTTON]),
], active=False)

layer = node(ROOT, STRETCH, children=[centre, daily, draw, ach])
with open("content/prefabs/reward/PrizeCenter2Layer.json", "w") as f:
    json.dump(layer, f, indent=1, ensure_ascii=False)
    f.write("\n")
