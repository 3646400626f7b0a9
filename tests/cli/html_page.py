"""Reads a validation page strictly (html5lib) and checks what a browser
would take from it; prints the values of its tables for the shell tests.

Usage: html_page.py check PAGE     -> nothing, or the faults found (exit 1)
       html_page.py values PAGE    -> "CAPTION | NAME = ROUNDED" per row
       html_page.py rows PAGE      -> "CAPTION | CELL | CELL ..." per body row
       html_page.py outline PAGE   -> per <details>: "open" or "closed", its summary
"""
import re
import sys

import html5lib

SVG = "{http://www.w3.org/2000/svg}"
HTML = "{http://www.w3.org/1999/xhtml}"
XLINK_HREF = "{http://www.w3.org/1999/xlink}href"


def parse(path):
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=True)
    with open(path, "rb") as page:
        return parser.parse(page)


def text(element):
    return "".join(element.itertext()).strip()


def faults(tree):
    found = []
    ids = {}
    for element in tree.iter():
        if "id" in element.attrib:
            ids.setdefault(element.attrib["id"], []).append(element)
    found += ["id %r is defined %d times" % (i, len(e)) for i, e in ids.items() if len(e) > 1]
    # Each figure draws only from its own definitions.
    for svg in tree.iter(SVG + "svg"):
        own = {e.attrib["id"] for e in svg.iter() if "id" in e.attrib}
        for element in svg.iter():
            for name, value in element.attrib.items():
                refs = re.findall(r"url\(#([^)]*)\)", value)
                if name in ("href", XLINK_HREF) and value.startswith("#"):
                    refs.append(value[1:])
                found += ["a figure names %r outside itself" % r for r in refs if r not in own]
        if svg.find(SVG + "title") is None or svg.find(SVG + "desc") is None:
            found.append("a figure without <title> and <desc>")
    # Every link within the page lands on an element.
    for element in tree.iter(HTML + "a"):
        target = element.attrib.get("href", "")
        if target.startswith("#") and target[1:] not in ids:
            found.append("a link to %r, which no element has as its id" % target)
    if list(tree.iter(HTML + "script")) or list(tree.iter(SVG + "script")):
        found.append("a script")
    for element in tree.iter():
        for name, value in element.attrib.items():
            if name in ("src", "srcset", "data", "poster"):
                found.append("a resource %s=%r" % (name, value))
            if name == "href" and element.tag in (HTML + "link",):
                found.append("a linked resource %r" % value)
    csp = [m for m in tree.iter(HTML + "meta") if m.attrib.get("http-equiv") == "Content-Security-Policy"]
    if [m.attrib.get("content") for m in csp] != ["default-src 'none'; style-src 'unsafe-inline'; img-src data:"]:
        found.append("no Content-Security-Policy of inline styles and data: images alone")
    for table in tree.iter(HTML + "table"):
        if table.find(HTML + "caption") is None or not list(table.iter(HTML + "th")):
            found.append("a table without caption or headers")
    return found


def values(tree):
    for table in tree.iter(HTML + "table"):
        caption = text(table.find(HTML + "caption"))
        for row in table.iter(HTML + "tr"):
            cells = list(row)
            if len(cells) >= 2 and cells[0].tag == HTML + "th" and cells[1].tag == HTML + "td":
                print("%s | %s = %s" % (caption, text(cells[0]), text(cells[1])))


def rows(tree):
    for table in tree.iter(HTML + "table"):
        caption = text(table.find(HTML + "caption"))
        for body in table.iter(HTML + "tbody"):
            for row in body.iter(HTML + "tr"):
                print(" | ".join([caption] + [text(cell) for cell in row]))


def outline(tree):
    for details in tree.iter(HTML + "details"):
        print("open" if "open" in details.attrib else "closed", text(details.find(HTML + "summary")))


def main():
    command, path = sys.argv[1], sys.argv[2]
    try:
        tree = parse(path)
    except Exception as error:  # html5lib raises ParseError with its position
        print("%s: not well-formed HTML: %s" % (path, error))
        return 1
    if command == "check":
        found = faults(tree)
        for fault in found:
            print("%s: %s" % (path, fault))
        return 1 if found else 0
    {"values": values, "rows": rows, "outline": outline}[command](tree)
    return 0


if __name__ == "__main__":
    sys.exit(main())
