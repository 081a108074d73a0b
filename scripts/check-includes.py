#!/usr/bin/env python3
"""Checks that every library and test kit includes only what it declares.

Each library folder under libs/ declares the libraries it uses in sf_lib(name DEPS ...) and, when
it has one, what its test kit uses beyond them in sf_testing(name DEPS ...)
(cmake/Skeinframe.cmake). The sources of a library (include/ and src/) may include its own
headers and those of its DEPS; those of a test kit (testing/) also the headers of its library, of
its library's DEPS and of its own DEPS. No library links a test kit. Every declared dependency
must be included somewhere, or it is not one.

A header belongs to the include folder that holds it; a header that is generated at build time
(none of the folders holds it) to the library whose include folder has its first path part.

Prints one line per fault, naming the file and the include, and exits with 1 when there is any.
Run from anywhere: python3 scripts/check-includes.py
"""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LIBS = ROOT / "libs"
SOURCE_SUFFIXES = {".hpp", ".cpp", ".h", ".c", ".inc"}
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"\n]+)[>"]', re.MULTILINE)
KEYWORDS = ("DEPS", "EXTERNAL", "TEST_LIBS")
OPTIONS = ("GTEST",)


class Unit:
    """A library or a test kit: its name, its folder, the folders of its sources and headers."""

    def __init__(self, name, folder, deps, sources, include_dir, library=None):
        self.name = name
        self.folder = folder
        self.deps = deps
        self.sources = sources  # folders whose files are checked
        self.include_dir = include_dir
        self.library = library  # a kit's library; None for a library


def calls(text, function):
    """The argument lists of every call of `function` in a CMake file, split into words."""
    text = re.sub(r"#[^\n]*", "", text)
    for m in re.finditer(r"\b" + function + r"\s*\(", text):
        depth, i = 1, m.end()
        while depth and i < len(text):
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        yield text[m.end() : i - 1].split()


def parse(words):
    """The name and keyword lists of an sf_lib or sf_testing call."""
    lists, key = {k: [] for k in KEYWORDS}, None
    for w in words[1:]:
        if w in KEYWORDS or w in OPTIONS:
            key = w if w in KEYWORDS else None
        elif key:
            lists[key].append(w)
    return words[0], lists


def units():
    found = {}
    for cmake in sorted(LIBS.rglob("CMakeLists.txt")):
        folder = cmake.parent
        text = cmake.read_text()
        library = None
        for words in calls(text, "sf_lib"):
            name, lists = parse(words)
            library = found[name] = Unit(name, folder, lists["DEPS"], [folder / "include", folder / "src"],
                                         folder / "include")
        for words in calls(text, "sf_testing"):
            name, lists = parse(words)
            if library is None:
                sys.exit(f"{cmake.relative_to(ROOT)}: sf_testing({name}) without the folder's sf_lib")
            found[name] = Unit(name, folder, lists["DEPS"], [folder / "testing"], folder / "testing" / "include",
                               library=library.name)
    return found


def owner_of(path, quoted, including_file, all_units):
    """The unit whose header `path` (as written in the include) is, or None for anything else."""
    beside = including_file.parent / path
    if quoted and (path.startswith(".") or beside.is_file()):
        target = beside.resolve()
        for u in all_units.values():
            if any(target.is_relative_to(s) for s in u.sources):
                return u
        return None
    for u in all_units.values():
        if (u.include_dir / path).is_file():
            return u
    first = path.split("/")[0]
    for u in all_units.values():
        if u.library is None and (u.include_dir / first).is_dir():
            return u
    return None


def main():
    all_units = units()
    faults = []
    for u in all_units.values():
        allowed = {u.name, *u.deps}
        if u.library:
            allowed |= {u.library, *all_units[u.library].deps}
        used = set()
        for folder in u.sources:
            for f in sorted(p for p in folder.rglob("*") if p.suffix in SOURCE_SUFFIXES):
                text = f.read_text()
                for m in INCLUDE.finditer(text):
                    path = m.group(2)
                    other = owner_of(path, m.group(1) == '"', f, all_units)
                    if other is None:
                        continue
                    used.add(other.name)
                    line = text.count("\n", 0, m.start()) + 1
                    where = f"{f.relative_to(ROOT)}:{line}: {m.group(0).strip()}"
                    if path.startswith(".") and other.name not in (u.name, u.library):
                        faults.append(f"{where}: reaches into the folder of {other.name}; include its header by name")
                    elif other.name not in allowed:
                        faults.append(f"{where}: {other.name} is not among the DEPS of {u.name}")
        for d in u.deps:
            if d in all_units and d not in used:
                faults.append(f"{u.folder.relative_to(ROOT)}/CMakeLists.txt: {u.name} declares {d} in DEPS "
                              "but includes none of its headers")
            if d not in all_units:
                faults.append(f"{u.folder.relative_to(ROOT)}/CMakeLists.txt: {u.name} declares {d} in DEPS, "
                              "which is none of our libraries or test kits (EXTERNAL is for other link items)")
            elif u.library is None and all_units[d].library:
                faults.append(f"{u.folder.relative_to(ROOT)}/CMakeLists.txt: {u.name} declares the test kit {d} "
                              "in DEPS; only tests link test kits (TEST_LIBS)")
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-includes: {len(faults)} fault(s); see cmake/Skeinframe.cmake for DEPS")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
