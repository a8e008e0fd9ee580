#!/usr/bin/env python3
"""Writes docs/manual/软件安装及使用说明.doc (RTF, which Word and LibreOffice open) from manual.txt.

Lines starting with "# " are the title, "## " a section heading, anything else a paragraph.
"""
import pathlib

here = pathlib.Path(__file__).resolve().parent.parent / "docs" / "manual"


def escape(text):
    out = []
    for ch in text:
        code = ord(ch)
        if ch in "\\{}":
            out.append("\\" + ch)
        elif code < 128:
            out.append(ch)
        else:
            out.append("\\u%d?" % (code if code < 32768 else code - 65536))
    return "".join(out)


def main():
    lines = (here / "manual.txt").read_text(encoding="utf-8").splitlines()
    rtf = ["{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}",
           "\\viewkind4\\uc1\\pard\\f0\\fs22"]
    for line in lines:
        if line.startswith("# "):
            rtf.append("\\pard\\qc\\b\\fs32 " + escape(line[2:]) + "\\b0\\fs22\\par")
        elif line.startswith("## "):
            rtf.append("\\pard\\sb200\\b\\fs26 " + escape(line[3:]) + "\\b0\\fs22\\par")
        else:
            rtf.append("\\pard\\li360 " + escape(line) + "\\par")
    rtf.append("}")
    (here / "软件安装及使用说明.doc").write_text("\n".join(rtf) + "\n", encoding="ascii")


if __name__ == "__main__":
    main()
