#!/usr/bin/env python3
"""Writes src/res/quillmark_res.qrc from the resource folders.

Each resource is reached as :/res/<kind>/<id>, whatever its file extension: string/7709 is
string/7709.txt, dialog/189 is dialog/189.dlg, menu/128 is menu/128.mnu, icon/128 and
bitmap/22906 and cursor/29166 are PNG files, comps/131 is comps/131.qzc (a composite
template, written by tools/template-builder). Run it after adding or removing a resource file.
"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "res")
KINDS = ("string", "dialog", "menu", "icon", "bitmap", "cursor", "comps")


def main():
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/res">']
    for kind in KINDS:
        folder = os.path.join(ROOT, kind)
        names = sorted(os.listdir(folder), key=lambda n: (len(n.split(".")[0]), n))
        for name in names:
            rid = name.split(".")[0]
            if not rid.isdigit():
                raise SystemExit(f"{kind}/{name}: a resource file is named by its numeric id")
            lines.append(f'  <file alias="{kind}/{rid}">{kind}/{name}</file>')
    lines += ['</qresource>', '</RCC>', '']
    with open(os.path.join(ROOT, "quillmark_res.qrc"), "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
