#!/usr/bin/python3
"""Turns the lvovich rules data into C++ data for src/rules/names/rules_data.h.

Usage: generate_rules.py LASTNAME_JS FIRSTNAME_JS MIDDLENAME_JS OUTPUT_CPP

Each input is one rules data module of the npm package lvovich: `export default { exceptions:
[...], suffixes: [...] };`, an object literal of rules (gender, test endings, five case
modifiers, optional tags). Only that literal is read, by a small parser of its own that accepts
nothing but such data (no code is run). Fails with a message on anything the engine does not
understand, so that a changed data file cannot silently change the declension.
"""
import re
import sys

PARTS = [("lastname", "LastName"), ("firstname", "FirstName"), ("middlename", "MiddleName")]
GENDERS = {"male": "Male", "female": "Female", "androgynous": "Androgynous"}
TAGS = {"first_word"}
CASES = 5

# Rules of the data that are not taken, by part, kind and tests. Each gives wrong forms for
# real first names: plural endings for names in -ки/-щи (Ники → "Ников"), a misspelt ending for
# -лок, and "-ем" in the prepositional for names in -ния/-рия/-вия of unknown gender (the
# engine's own rules decline -ия names alike for every gender). Listed exactly, so that the
# build fails if the data changes under them.
SKIPPED = {
    ("firstname", "suffixes", ("лок",)),
    ("firstname", "suffixes", ("ки",)),
    ("firstname", "suffixes", ("щи",)),
    ("firstname", "suffixes", ("ния", "рия", "вия")),
}


def fail(text):
    sys.exit(f"generate_rules.py: {text}")


class Parser:
    """Reads the one object literal of a data module: objects with plain keys, arrays,
    single- or double-quoted strings without escapes, trailing commas allowed."""

    TOKEN = re.compile(r"\s*(?:(?P<punct>[{}\[\]:,])|(?P<name>[A-Za-z_][A-Za-z0-9_]*)"
                       r"|'(?P<sq>[^'\\\n]*)'|\"(?P<dq>[^\"\\\n]*)\")")

    def __init__(self, text, source):
        self.source = source
        body = text.strip()
        body = re.sub(r"//# sourceMappingURL=\S*\s*$", "", body).strip()
        if not body.startswith("export default") or not body.endswith(";"):
            fail(f"{source}: not a data module of the expected form")
        self.text = body[len("export default"):-1]
        self.pos = 0

    def token(self):
        m = self.TOKEN.match(self.text, self.pos)
        if not m:
            rest = self.text[self.pos:].strip()
            if not rest:
                return None
            fail(f"{self.source}: unexpected text {rest[:30]!r}")
        self.pos = m.end()
        if m.group("punct"):
            return ("punct", m.group("punct"))
        if m.group("name"):
            return ("name", m.group("name"))
        return ("string", m.group("sq") if m.group("sq") is not None else m.group("dq"))

    def peek(self):
        saved = self.pos
        tok = self.token()
        self.pos = saved
        return tok

    def expect(self, punct):
        tok = self.token()
        if tok != ("punct", punct):
            fail(f"{self.source}: expected {punct!r}, found {tok!r}")

    def value(self):
        tok = self.token()
        if tok == ("punct", "{"):
            obj = {}
            while self.peek() != ("punct", "}"):
                key = self.token()
                if key is None or key[0] not in ("name", "string"):
                    fail(f"{self.source}: expected a key, found {key!r}")
                self.expect(":")
                obj[key[1]] = self.value()
                if self.peek() == ("punct", ","):
                    self.token()
            self.expect("}")
            return obj
        if tok == ("punct", "["):
            items = []
            while self.peek() != ("punct", "]"):
                items.append(self.value())
                if self.peek() == ("punct", ","):
                    self.token()
            self.expect("]")
            return items
        if tok is not None and tok[0] == "string":
            return tok[1]
        fail(f"{self.source}: unexpected {tok!r}")

    def document(self):
        data = self.value()
        if self.token() is not None:
            fail(f"{self.source}: text after the data")
        return data


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def modifier(mod):
    if mod == ".":
        return "{0, \"\"}"
    remove = len(mod) - len(mod.lstrip("-"))
    append = mod[remove:]
    if "-" in append or "." in append:
        fail(f"unknown modifier {mod!r}")
    return f"{{{remove}, {cpp_string(append)}}}"


def rule_list(part, kind, rules, out, skipped_seen):
    names = []
    for index, rule in enumerate(rules):
        unknown = set(rule) - {"gender", "test", "mods", "tags"}
        if unknown:
            fail(f"{part}.{kind}[{index}]: unknown fields {sorted(unknown)}")
        tests = rule.get("test", [])
        key = (part, kind, tuple(tests))
        if key in SKIPPED:
            skipped_seen.add(key)
            continue
        gender = GENDERS.get(rule.get("gender"))
        if gender is None:
            fail(f"{part}.{kind}[{index}]: unknown gender {rule.get('gender')!r}")
        tags = set(rule.get("tags", []))
        if not tags <= TAGS:
            fail(f"{part}.{kind}[{index}]: unknown tags {sorted(tags - TAGS)}")
        mods = rule.get("mods", [])
        if len(mods) != CASES:
            fail(f"{part}.{kind}[{index}]: {len(mods)} modifiers instead of {CASES}")
        if not tests or any(t != t.lower() or not t for t in tests):
            fail(f"{part}.{kind}[{index}]: tests must be non-empty lower-case words")
        tests_name = f"k_{part}_{kind}_{index}_tests"
        out.append(f"constexpr std::string_view {tests_name}[] = {{{', '.join(cpp_string(t) for t in tests)}}};")
        names.append((gender, "true" if "first_word" in tags else "false", tests_name,
                      ", ".join(modifier(m) for m in mods)))
    array = f"k_{part}_{kind}"
    if names:
        out.append(f"constexpr Rule {array}[] = {{")
        for gender, first_word, tests_name, mods in names:
            out.append(f"    {{Gender::{gender}, {first_word}, {tests_name}, {{{{{mods}}}}}}},")
        out.append("};")
        return f"std::span<const Rule>({array})"
    return "std::span<const Rule>()"


def main():
    if len(sys.argv) != 2 + len(PARTS):
        fail("usage: generate_rules.py LASTNAME_JS FIRSTNAME_JS MIDDLENAME_JS OUTPUT_CPP")
    out = [
        "// Generated by src/rules/names/generate_rules.py from the lvovich rules data. Do not edit.",
        '#include "rules/names/rules_data.h"',
        "",
        "namespace tarvena::names {",
        "namespace {",
    ]
    sets = {}
    skipped_seen = set()
    for (part, enum), path in zip(PARTS, sys.argv[1:1 + len(PARTS)]):
        with open(path, encoding="utf-8") as f:
            data = Parser(f.read(), path).document()
        if not isinstance(data, dict):
            fail(f"{path}: the data is not an object")
        unknown = set(data) - {"exceptions", "suffixes"}
        if unknown:
            fail(f"{path}: unknown sections {sorted(unknown)}")
        exceptions = rule_list(part, "exceptions", data.get("exceptions", []), out, skipped_seen)
        suffixes = rule_list(part, "suffixes", data.get("suffixes", []), out, skipped_seen)
        sets[enum] = (exceptions, suffixes)
    if skipped_seen != SKIPPED:
        fail(f"rules meant to be skipped are missing from the data: {sorted(SKIPPED - skipped_seen)}")
    for enum, (exceptions, suffixes) in sets.items():
        out.append(f"const RuleSet k{enum}Rules{{{exceptions}, {suffixes}}};")
    out += [
        "}  // namespace",
        "",
        "const RuleSet& rules_for(NamePart part) {",
        "  switch (part) {",
    ]
    for enum in sets:
        out.append(f"    case NamePart::{enum}: return k{enum}Rules;")
    out += [
        "  }",
        "  return kLastNameRules;",
        "}",
        "",
        "}  // namespace tarvena::names",
        "",
    ]
    with open(sys.argv[-1], "w", encoding="utf-8") as f:
        f.write("\n".join(out))


main()
