#!/usr/bin/env python3
"""Checks that every source file includes only what its layer may use.

Usage: check-layers.py SOURCE_ROOT

A program header is named from the source root ("forms/Form.h"); the rules
below say which folders each layer may name, whether it may reach the forms
layer's Qt-facing internals (forms/internal/) and whether it may use Qt. The
forms layer's public headers (forms/*.h) never use Qt.
Prints one line per broken rule and exits 1 if there is any.
"""
import os
import re
import sys

# layer: (folders it may include from, may reach forms/internal, may use Qt)
RULES = {
    "system": ({"system"}, False, False),
    "data": ({"data", "system"}, False, False),
    "forms": ({"forms", "system"}, True, True),
    "screenreader": ({"screenreader", "forms", "system"}, True, True),
    "tests/drivers": ({"tests/drivers", "screenreader", "forms", "system"}, True, True),
    "import": ({"import", "data", "system"}, False, False),
    "extras": ({"extras", "import", "data", "forms", "system"}, False, False),
    "view": ({"view", "extras", "import", "data", "forms", "system"}, False, False),
    "app": ({"app", "view", "extras", "import", "data", "forms", "screenreader", "system"}, False, False),
    # The tests of the forms layer look at its internals and draw with Qt.
    "tests/forms": ({"tests/drivers", "screenreader", "forms", "system"}, True, True),
    "tests": ({"tests/drivers", "view", "extras", "import", "data", "forms", "screenreader", "system"}, False, False),
    # The fuzz targets read the data layer's files and the import's record.
    "fuzz": ({"import", "data", "system"}, False, False),
    "bench": ({"tests/drivers", "view", "extras", "import", "data", "forms", "system"}, False, False),
}
# Files outside the layer of their folder, and the rules they follow instead.
AS_LAYER = {
    # The bare Qt window that start-up is measured against.
    "bench/bare_window.cpp": "forms",
    # Measures how the forms layer reads its pictures, as its tests do.
    "bench/PictureBench.cpp": "tests/forms",
}
PROGRAM_FOLDERS = {"system", "data", "forms", "screenreader", "import", "extras", "view", "app"}
# What a file may name from the source root: the program's folders, and the
# test drivers that the GUI tests and the benchmarks share.
INCLUDABLE = PROGRAM_FOLDERS | {"tests/drivers"}
PUBLIC_FORMS_HEADER = re.compile(r"^forms/[^/]+\.h$")
QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ANGLED = re.compile(r"^\s*#\s*include\s*<(Q[A-Za-z]*|Qt[A-Za-z]+/[^>]*)>")


def folder_of(named):
    for folder in sorted(INCLUDABLE, key=len, reverse=True):
        if named.startswith(folder + "/"):
            return folder
    return None


def layer_of(path):
    for layer in sorted(RULES, key=len, reverse=True):
        if path == layer or path.startswith(layer + "/"):
            return layer
    return None


def problems(root):
    found = []
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
            layer = AS_LAYER.get(path) or layer_of(path)
            if layer is None:
                continue
            found += file_problems(root, path, layer)
    return found


def file_problems(root, path, layer):
    folders, internals, qt = RULES[layer]
    found = []
    with open(os.path.join(root, path), encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            where = f"{path}:{number}"
            angled = ANGLED.match(line)
            if angled and not qt:
                found.append(f"{where}: {layer}/ may not use Qt (<{angled.group(1)}>)")
            elif angled and PUBLIC_FORMS_HEADER.match(path):
                found.append(f"{where}: the forms layer's public headers are free of Qt (<{angled.group(1)}>)")
            quoted = QUOTED.match(line)
            if not quoted:
                continue
            named = quoted.group(1)
            top = folder_of(named)
            if top is None:
                # A header of the test, benchmark or fuzz target itself; the
                # program's own layers name every header from the root.
                if layer in INCLUDABLE:
                    found.append(f'{where}: "{named}" does not name its folder from the source root')
                continue
            if top not in folders:
                found.append(f'{where}: {layer}/ may not include "{named}"')
            elif named.startswith("forms/internal/") and not internals:
                found.append(f'{where}: {layer}/ may not reach the forms layer\'s internals ("{named}")')
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    found = problems(sys.argv[1])
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
