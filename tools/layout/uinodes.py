"""Builders of UI prefab nodes for the layout scripts (tools/prize1, tools/prize2): rects on the
1080 x 1920 reference canvas, nodes, and the Image, Text, Button and panel components as the
scene files spell them."""

S = "sprites/game/"


def rect(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=None):
    r = {"anchorMin": list(amin), "anchorMax": list(amax or amin), "anchoredPosition": list(pos),
         "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


STRETCH = rect((0, 0), (0, 0), (0, 0), (1, 1))


def node(name, r, comps=(), children=(), active=None):
    n = {"name": name, "rect": r}
    if active is not None:
        n["active"] = active
    if comps:
        n["components"] = list(comps)
    if children:
        n["children"] = list(children)
    return n


def image(sprite=None, color=None, raycast=None, **extra):
    f = {}
    if sprite:
        f["sprite"] = S + sprite
    if color:
        f["color"] = color
    if raycast is not None:
        f["raycastTarget"] = raycast
    f.update(extra)
    return {"type": "Image", "fields": f}


def fill(sprite):
    return image(sprite, raycast=False, type="Filled", fillMethod="Horizontal", fillAmount=0.0)


# A label; without a key its text is left empty for the code to set.
def text(key=None, size=40, color="#FFFFFF", align="MiddleCenter", bold=True, fit=None, rich=None):
    f = {"textKey": key} if key else {"text": ""}
    f.update({"fontSize": size, "color": color, "alignment": align})
    if bold:
        f["fontStyle"] = "Bold"
    if fit:
        f["resizeTextForBestFit"] = True
        f["resizeTextMinSize"] = fit
    if rich is not None:
        f["richText"] = rich
    return {"type": "Text", "fields": f}


BUTTON = {"type": "Button", "fields": {}}


def panel(type_name, fields=None):
    return [{"type": type_name, "fields": fields or {}},
            {"type": "UIPanelScriptNameSet", "fields": {"scriptName": type_name}}]
