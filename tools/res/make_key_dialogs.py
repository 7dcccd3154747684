#!/usr/bin/env python3
"""Writes the calculator (139) and on-screen keyboard (140) dialog templates.

Their keys lie on regular grids; writing them from the grids keeps positions and ids in step.

    tools/res/make_key_dialogs.py       writes src/res/dialog/139.dlg and 140.dlg
"""
import os

DIALOGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "res", "dialog")


class Template:
    def __init__(self, *head):
        self.lines = list(head)

    def ctl(self, kind, cid, x, y, cx, cy, text="", styles=""):
        text = text.replace('"', '""')
        self.lines.append(f'{kind:<14}{cid:>5} {x:>4} {y:>4} {cx:>4} {cy:>4}  "{text}"' + (f"  {styles}" if styles else ""))

    def write(self, name):
        with open(os.path.join(DIALOGS, name), "w") as f:
            f.write("\n".join(self.lines) + "\n")


def calculator():
    t = Template("# Calculator", "DIALOG 287 237", 'FONT 10 "MS Sans Serif"', "STYLE DS_MODALFRAME WS_POPUP WS_VISIBLE")
    for (x, y, cx, cy) in [(6, 1, 275, 213), (6, 61, 209, 153), (219, 53, 62, 155), (219, 30, 62, 22)]:
        t.ctl("LTEXT", -1, x, y, cx, cy, "", "SS_ETCHEDFRAME")
    t.ctl("EDITTEXT", 1060, 6, 1, 275, 20, "", "ES_RIGHT ES_AUTOHSCROLL WS_TABSTOP")
    t.ctl("PUSHBUTTON", 1002, 221, 56, 55, 26, "+")
    t.ctl("DEFPUSHBUTTON", 1001, 221, 176, 55, 26, "=")
    t.ctl("PUSHBUTTON", 1003, 221, 86, 55, 26, "--")
    t.ctl("PUSHBUTTON", 1054, 221, 116, 55, 26, "*")
    t.ctl("PUSHBUTTON", 1013, 221, 146, 55, 26, "/")
    t.ctl("PUSHBUTTON", 1014, 136, 28, 79, 31, "<---")
    for y, digits in {144: "123", 107: "456", 70: "789"}.items():
        for col, d in zip((18, 81, 144), digits):
            t.ctl("PUSHBUTTON", 1022 + int(d), col, y, 55, 26, d)
    t.ctl("PUSHBUTTON", 1032, 18, 181, 55, 26, "0")
    t.ctl("PUSHBUTTON", 1033, 81, 181, 55, 26, ".")
    t.ctl("PUSHBUTTON", 1034, 144, 181, 55, 26, "+/-")
    t.ctl("PUSHBUTTON", 1035, 252, 34, 26, 14, "C")
    t.ctl("PUSHBUTTON", 1047, 225, 34, 24, 14, "AC")
    t.ctl("DEFPUSHBUTTON", 1, 168, 216, 55, 15, "&OK")
    t.ctl("PUSHBUTTON", 2, 228, 216, 55, 15, "&Cancel")
    t.write("139.dlg")


def keyboard():
    t = Template("# On-screen keyboard; the key captions follow the Shift state at run time", "DIALOG 362 218",
                 'FONT 10 "MS Sans Serif"', "STYLE DS_MODALFRAME WS_POPUP")
    t.ctl("GROUPBOX", 2006, 7, 5, 343, 39)
    t.ctl("EDITTEXT", 2004, 12, 14, 332, 24, "", "ES_AUTOHSCROLL WS_TABSTOP")
    for k, c in enumerate("`1234567890-="):
        t.ctl("PUSHBUTTON", 3001 + k, 15 + 24 * k, 52, 22, 23, c)
    t.ctl("PUSHBUTTON", 1014, 326, 52, 29, 23, "<---")
    for k, c in enumerate("qwertyuiop[]\\"):
        t.ctl("PUSHBUTTON", 3014 + k, 14 + 24 * k, 79, 22, 23, c)
    for k, c in enumerate("asdfghjkl;'"):
        t.ctl("PUSHBUTTON", 3027 + k, 38 + 24 * k, 107, 22, 23, c)
    t.ctl("PUSHBUTTON", 1035, 303, 107, 44, 23, "Clear")
    t.ctl("PUSHBUTTON", 2001, 7, 133, 39, 23, "Shift")
    for k, c in enumerate("zxcvbnm,"):
        t.ctl("PUSHBUTTON", 3038 + k, 49 + 24 * k, 133, 22, 23, c)
    t.ctl("PUSHBUTTON", 3047, 241, 133, 22, 23, "/")
    t.ctl("PUSHBUTTON", 3046, 265, 133, 22, 23, ".")
    t.ctl("PUSHBUTTON", 2002, 289, 132, 39, 23, "Shift")
    t.ctl("PUSHBUTTON", 2003, 61, 161, 216, 23, "")
    t.ctl("LTEXT", -1, 1, 191, 362, 1, "", "SS_ETCHEDHORZ")
    t.ctl("DEFPUSHBUTTON", 1, 238, 196, 55, 15, "&OK")
    t.ctl("PUSHBUTTON", 2, 300, 196, 55, 15, "&Cancel")
    t.ctl("AUTOCHECKBOX", 2005, 7, 203, 8, 8, "Show text", "NOT WS_VISIBLE")
    t.write("140.dlg")


if __name__ == "__main__":
    calculator()
    keyboard()
