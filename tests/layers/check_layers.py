#!/usr/bin/env python3
"""Fails when a source includes across the layers of the tree.

platform includes only platform; state includes platform and state; a rule (a file whose name
is not a window, dialog, widget, the start-up or a Qt front end) never includes a window header;
nothing outside src/app includes a header of src/app. Every breach is printed with the file, the
line and the include; the exit code is the number of breaches (capped at 1).
"""
import pathlib
import re
import sys

WINDOW = re.compile(r"^(qt[a-z0-9]*|[a-z0-9]*(window|dialog|widget|startup))\.(h|cpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def is_window(name):
    return WINDOW.match(name) is not None


def breaches(top):
    found = []
    src = top / "src"
    roots = [src, top / "tools"]
    for root in roots:
        for path in sorted(root.rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            rel = path.relative_to(top)
            layer = rel.parts[1] if rel.parts[0] == "src" and len(rel.parts) > 2 else None
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                parts = target.split("/")
                if len(parts) != 2:
                    continue  # own header, or a generated ui_ header
                target_layer, target_name = parts
                why = None
                if layer == "platform" and target_layer != "platform":
                    why = "platform includes only platform"
                elif layer == "state" and target_layer not in ("platform", "state"):
                    why = "state includes only platform and state"
                elif target_layer == "app" and layer != "app" and rel.as_posix() != "src/main.cpp":
                    why = "only src/app includes src/app"
                elif not is_window(path.name) and is_window(target_name) and rel.parts[0] == "src" \
                        and path.name != "main.cpp":
                    why = "a rule never includes a window header"
                if why:
                    found.append(f"{rel}:{number}: #include \"{target}\" ({why})")
    return found


def main():
    top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = breaches(top)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) across the layers")
        return 1
    print("layers kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
