#!/usr/bin/env python3
"""compare_results.py A B: compares two folders of results of the same runs (the demo on Linux
and under wine, say) cell for cell. Files are paired by their path with time stamps masked
(…_HH_MM_SS, dates of today); .xlsx files by every sheet's values, .docx files by their text,
other files by size only. Prints the differences; exit status 1 when there are any."""
import re
import sys
import zipfile
from pathlib import Path

import openpyxl

STAMP = re.compile(r"\d{2}_\d{2}_\d{2}|\d{2}\.\d{2}\.\d{4}|\d{4}-\d{2}-\d{2}")


def key(path: Path, root: Path) -> str:
    return STAMP.sub("#", path.relative_to(root).as_posix())


def files(root: Path) -> dict:
    found = {}
    for path in sorted(root.rglob("*")):
        if path.is_file() and not path.name.startswith("~$") and path.name != "error.log":
            found.setdefault(key(path, root), []).append(path)
    return found


def sheet_values(path: Path) -> dict:
    book = openpyxl.load_workbook(path, read_only=True, data_only=True)
    values = {}
    for sheet in book.worksheets:
        rows = [tuple("" if v is None else STAMP.sub("#", str(v)) for v in row) for row in sheet.iter_rows(values_only=True)]
        values[sheet.title] = rows
    book.close()
    return values


def document_text(path: Path) -> str:
    with zipfile.ZipFile(path) as package:
        xml = package.read("word/document.xml").decode("utf-8")
    return STAMP.sub("#", re.sub(r"<[^>]+>", "", xml))


def same(a: Path, b: Path) -> str:
    if a.suffix == ".xlsx":
        left, right = sheet_values(a), sheet_values(b)
        if list(left) != list(right):
            return f"листы: {list(left)} / {list(right)}"
        for name in left:
            if left[name] != right[name]:
                for i, (x, y) in enumerate(zip(left[name], right[name])):
                    if x != y:
                        return f"лист «{name}», строка {i + 1}: {x} / {y}"
                return f"лист «{name}»: {len(left[name])} / {len(right[name])} строк"
        return ""
    if a.suffix == ".docx":
        return "" if document_text(a) == document_text(b) else "текст документа"
    return "" if a.stat().st_size == b.stat().st_size else "размер"


def main() -> int:
    first, second = Path(sys.argv[1]), Path(sys.argv[2])
    left, right = files(first), files(second)
    problems = [f"только в {first}: {k}" for k in left.keys() - right.keys()]
    problems += [f"только в {second}: {k}" for k in right.keys() - left.keys()]
    compared = 0
    for name in sorted(left.keys() & right.keys()):
        for a, b in zip(left[name], right[name]):
            compared += 1
            difference = same(a, b)
            if difference:
                problems.append(f"{name}: {difference}")
    for problem in problems:
        print(problem)
    print(f"сравнено файлов: {compared}, различий: {len(problems)}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
