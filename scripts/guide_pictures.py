#!/usr/bin/env python3
"""Pictures of example sheets for the user guide (docs/guide/images).

guide_pictures.py CLI SAMPLES RESULTS OUT: each picture of the table below is a sheet of a
sample workbook (SAMPLES) or of a result that scripts/demo wrote (RESULTS), read by the program's
own reader (`tarvena-cli read`), laid out as a small spreadsheet (column letters, row numbers,
grid) in HTML, printed to PDF by LibreOffice headless, and cut to its content by pdftoppm.
"""
import glob
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# name, base ("samples" or "results"), workbook (glob), sheet ("" = first), rows, columns (A:H);
# a Word document is shown as its first page.
PICTURES = [
    ("standard-report-template", "samples", "standard_report/Эталон.xlsx", "", 3, "A:E"),
    ("standard-report-group", "samples", "standard_report/Группы/Группа_ИСП.xlsx", "", 6, "A:E"),
    ("standard-report-general", "results", "Стандартный отчет/Общий файл от *.xlsx", "", 6, "A:E"),
    ("standard-report-errors", "results", "Стандартный отчет/Ошибки в файлах от *.xlsx", "Ошибки", 4, "A:D"),
    ("custom-report-params", "samples", "custom_report/Параметры отчета.xlsx", "", 6, "A:B"),
    ("custom-report-summary", "results", "Настраиваемый отчет/Свод по выбранным колонкам Статусов от *.xlsx",
     "Свод по файлам", 6, "A:E"),
    ("merge-groups-result", "results", "Соединить файлы/Cвод от *.xlsx", "ИСП-21", 6, "A:E"),
    ("expiring-documents-input", "samples", "expired_docs/Общий файл.xlsx", "", 6, "A:E"),
    ("expiring-documents-result", "results", "Заканчивающиеся документы/Истекающие документы *.xlsx", "", 6, "A:E"),
    ("egisso-prepare-input", "samples", "egisso_check/Файлы ЕГИССО/*.xlsx", "", 5, "A:E"),
    ("egisso-prepare-result", "results", "Подготовка данных для ЕГИССО/*/Обработанный *.xlsx", "", 5, "A:E"),
    ("egisso-reconcile-input", "samples", "egisso_reconcile/Файлы выверки/*.xlsx", "", 5, "I:M"),
    ("egisso-reconcile-result", "results", "Выверка ЕГИССО/Дубли *.xlsx", "", 5, "A:E"),
    ("girvu-prepare-input", "samples", "girvu_check/Файлы ГИР ВУ/*.xlsx", "", 5, "A:E"),
    ("girvu-prepare-result", "results", "Подготовка данных для ГИР ВУ/*/Обработанный *.xlsx", "", 5, "A:E"),
    ("join-tables-params", "samples", "table_tools/Соединение/*арамет*.xlsx", "", 4, "A:B"),
    ("join-tables-result", "results", "Соединение 2 таблиц/Соединение БЕЗ*.xlsx", "", 6, "A:E"),
    ("birth-dates-input", "samples", "birth_dates/Список с датами рождения.xlsx", "", 6, "A:E"),
    ("birth-dates-result", "results", "Обработка дат рождения/*.xlsx", "Итоговая таблица", 6, "A:E"),
    ("structure-data-input", "samples", "structuring/Учебные планы/**/*.xlsx", "", 8, "A:E"),
    ("structure-data-result", "results", "Структурирование данных/**/Общий результат *.xlsx", "", 6, "A:E"),
    ("diff-tables-input", "samples", "table_tools/Разница/*.xlsx", "", 5, "A:E"),
    ("diff-tables-result", "results", "Разница 2 таблиц/Разница между 2 таблицами *.xlsx", "", 6, "A:E"),
    ("make-documents-data", "samples", "documents/Список студентов.xlsx", "", 5, "A:E"),
    ("make-documents-template", "samples", "documents/Шаблон справки.docx", "", 0, ""),
    ("make-documents-result", "results", "documents/по одной/*.docx", "", 0, ""),
    ("prepare-list-input", "samples", "prepare_list/Список сотрудников.xlsx", "", 6, "A:E"),
    ("prepare-list-result", "results", "Обработка списка/Обработанный *.xlsx", "", 6, "A:E"),
    ("split-table-input", "samples", "table_tools/Разделение/*.xlsx", "", 6, "A:E"),
    ("split-table-result", "results", "Разделение таблицы/Вариант А/Вариант А один файл *.xlsx", "", 6, "A:E"),
]

DATE = re.compile(r"^(\d{4})-(\d\d)-(\d\d) 00:00:00$")
STYLE = "<style>body { font-family: 'Liberation Sans', Arial, sans-serif; font-size: 8pt; }</style>"


def cell_text(value, limit=20):
    if value is None:
        return ""
    if isinstance(value, bool):
        return "ИСТИНА" if value else "ЛОЖЬ"
    if isinstance(value, float) and value.is_integer():
        value = int(value)
    text = str(value)
    m = DATE.match(text)
    if m:
        text = f"{m.group(3)}.{m.group(2)}.{m.group(1)}"
    text = text.replace("\n", " ")
    return text if len(text) <= limit else text[: limit - 1] + "…"


def column_letters(first, count):
    def number(letters):
        n = 0
        for ch in letters:
            n = n * 26 + ord(ch) - 64
        return n

    def letters(n):
        out = ""
        while n:
            n, r = divmod(n - 1, 26)
            out = chr(65 + r) + out
        return out

    start = number(first)
    return [letters(start + i) for i in range(count)]


def read_sheet(cli, workbook, sheet, columns):
    command = [cli, "read", workbook, "--columns", columns, "--no-header", "--no-markers"]
    if sheet:
        command += ["--sheet", sheet]
    result = subprocess.run(command, capture_output=True, text=True, check=True)
    return json.loads(result.stdout)["rows"]


def sheet_html(rows, first_column):
    # LibreOffice's HTML import follows attributes rather than style sheets.
    width = max((len(r) for r in rows), default=0)
    grey = "bgcolor='#e8e8e8' align='center'"
    out = ["<html><head><meta charset='utf-8'>", STYLE, "</head><body>",
           "<table border='1' cellspacing='0' cellpadding='3' bordercolor='#b0b0b0'>", f"<tr><td {grey}></td>"]
    out += [f"<td {grey}><font color='#555555'>{c}</font></td>" for c in column_letters(first_column, width)]
    out.append("</tr>")
    for number, row in enumerate(rows, start=1):
        out.append(f"<tr><td {grey}><font color='#555555'>{number}</font></td>")
        for value in row + [None] * (width - len(row)):
            text = html.escape(cell_text(value)) or "&nbsp;"
            out.append(f"<td nowrap bgcolor='#f4f4ec'><b>{text}</b></td>" if number == 1 else f"<td nowrap>{text}</td>")
        out.append("</tr>")
    out.append("</table></body></html>")
    return "".join(out)


def content_box(ppm):
    """The box (x, y, w, h) of the non-white pixels of a binary PPM."""
    with open(ppm, "rb") as f:
        data = f.read()
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(header.group(1)), int(header.group(2))
    pixels = data[header.end():]
    row_bytes = width * 3
    top, bottom, left, right = height, -1, width, -1
    for y in range(height):
        row = pixels[y * row_bytes:(y + 1) * row_bytes]
        if row.count(b"\xff") == row_bytes:
            continue
        top, bottom = min(top, y), y
        stripped = row.rstrip(b"\xff")
        right = max(right, (len(stripped) - 1) // 3)
        left = min(left, (row_bytes - len(row.lstrip(b"\xff"))) // 3)
    return left, top, right - left + 1, bottom - top + 1


def to_pdfs(sources, export_filter, work):
    """Prints every source to PDF in one start of LibreOffice."""
    if not sources:
        return
    profile = "file://" + os.path.join(work, "profile")
    subprocess.run(["soffice", f"-env:UserInstallation={profile}", "--headless", "--convert-to",
                    "pdf:" + export_filter, "--outdir", work] + sources, check=True, capture_output=True)


def crop_first_page(pdf, png, work, resolution):
    page = os.path.join(work, "page")
    subprocess.run(["pdftoppm", "-r", resolution, "-f", "1", "-l", "1", "-singlefile", pdf, page], check=True)
    x, y, w, h = content_box(page + ".ppm")
    margin = 6
    subprocess.run(["pdftoppm", "-r", resolution, "-f", "1", "-l", "1", "-singlefile", "-png",
                    "-x", str(max(x - margin, 0)), "-y", str(max(y - margin, 0)),
                    "-W", str(w + 2 * margin), "-H", str(h + 2 * margin), pdf, png[:-4]], check=True)


def main():
    cli, samples, results, out = sys.argv[1:5]
    os.makedirs(out, exist_ok=True)
    bases = {"samples": samples, "results": results}
    missing = []
    with tempfile.TemporaryDirectory() as work:
        sheets, documents, pictures = [], [], []
        for number, (name, base, pattern, sheet, rows, columns) in enumerate(PICTURES):
            found = sorted(f for f in glob.glob(os.path.join(bases[base], pattern), recursive=True)
                           if not os.path.basename(f).startswith("~$"))
            if not found:
                missing.append(f"{name}: {base}/{pattern}")
                continue
            stem = os.path.join(work, f"picture{number}")
            if found[0].endswith(".docx"):
                shutil.copyfile(found[0], stem + ".docx")
                documents.append(stem + ".docx")
                pictures.append((stem + ".pdf", name, "80"))
            else:
                table = read_sheet(cli, found[0], sheet, columns)[: rows + 1]
                with open(stem + ".html", "w", encoding="utf-8") as f:
                    f.write(sheet_html(table, columns.split(":")[0]))
                sheets.append(stem + ".html")
                pictures.append((stem + ".pdf", name, "110"))
            print(f"{name}.png ← {os.path.relpath(found[0], bases[base])}")
        to_pdfs(sheets, "writer_web_pdf_Export", work)
        to_pdfs(documents, "writer_pdf_Export", work)
        for pdf, name, resolution in pictures:
            crop_first_page(pdf, os.path.join(out, name + ".png"), work, resolution)
    if missing:
        print("Не найдены файлы для рисунков:\n  " + "\n  ".join(missing), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
