#!/usr/bin/python3
"""Makes the demo inputs of the standard report: samples/standard_report/Эталон.xlsx (the
template) and the group workbooks in samples/standard_report/Группы/.

Run with Debian's python3 (python3-openpyxl) and LibreOffice installed:
    /usr/bin/python3 samples/make_samples.py
The output is deterministic (fixed random seed), so the samples can be regenerated at will.
"""
import datetime
import os
import random
import shutil
import subprocess
import sys
import tempfile

import openpyxl
import openpyxl.worksheet.datavalidation

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "standard_report")
OUT = os.path.join(ROOT, "Группы")

REQUIRED = [
    "ФИО", "Дата_рождения", "Статус_ОП", "Статус_Бюджет", "Статус_Общежитие", "Статус_Учёба", "Статус_Всеобуч",
    "Статус_Соц_стипендия", "Статус_Соц_положение_семьи", "СНИЛС", "ИНН", "Пол", "Серия_паспорта",
    "Номер_паспорта", "Дата_выдачи_паспорта", "Кем_выдан", "Адрес_регистрации", "Фактический_адрес",
    "Статус_Питание", "Статус_Состав_семьи", "Статус_Уровень_здоровья", "Статус_Сиротство",
    "Статус_Место_регистрации", "Статус_Студенческая_семья", "Статус_Многодетная_семья", "Статус_Родитель_СВО",
    "Статус_ПДН", "Статус_КДН", "Статус_Внутр_учет", "Статус_Самовольный_уход", "Статус_Выпуск",
    "Код_подразделения",
]
EXTRA = ["Статус_Льгота_проезд", "Реквизит_Льгота_проезд", "Дата_окончания_Льгота_проезд",
         "Подсчет_Пропуски_часов", "Список_Кружки"]
COLUMNS = REQUIRED + EXTRA

MALE = [("Иванов", "Иван", "Иванович"), ("Петров", "Алексей", "Сергеевич"), ("Смирнов", "Дмитрий", "Андреевич"),
        ("Кузнецов", "Максим", "Олегович"), ("Попов", "Артём", "Николаевич"), ("Соколов", "Егор", "Викторович"),
        ("Лебедев", "Никита", "Павлович"), ("Козлов", "Кирилл", "Игоревич"), ("Новиков", "Илья", "Романович"),
        ("Морозов", "Даниил", "Евгеньевич"), ("Волков", "Михаил", "Александрович"), ("Зайцев", "Роман", "Юрьевич"),
        ("Петров-Водкин", "Глеб", "Ильич"), ("Шевчук", "Тимур", "Маратович"), ("Белый", "Лев", "Петрович")]
FEMALE = [("Иванова", "Мария", "Петровна"), ("Смирнова", "Анна", "Дмитриевна"), ("Кузнецова", "Елена", "Олеговна"),
          ("Попова", "Дарья", "Сергеевна"), ("Соколова", "Полина", "Андреевна"), ("Лебедева", "Виктория", "Ивановна"),
          ("Козлова", "Алина", "Максимовна"), ("Новикова", "Ксения", "Игоревна"), ("Морозова", "Софья", "Романовна"),
          ("Волкова", "Анна-Мария", "Юрьевна"), ("Шевчук", "Ольга", "Николаевна"), ("Зайцева", "Ирина", "Павловна")]

PROGRAMMES = ["09.02.07 Информационные системы и программирование", "38.02.01 Экономика и бухгалтерский учет",
              "43.02.15 Поварское и кондитерское дело", "15.01.05 Сварщик"]
STUDY = ["Обучается"] * 12 + ["Отчислен", "Академический отпуск(декрет)", "Академический отпуск(по болезни)"]
ORPHAN = [""] * 10 + ["дети-сироты, находящиеся под опекой", "гособеспечение + постинтернатное сопровождение",
                      "дети-сироты, находящиеся на полном государственном обеспечении"]
MEALS = [""] * 5 + ["питается в ПОО", "получает компенсацию за питание",
                    "получает компенсацию за питание + питается в ПОО"]
HEALTH = [""] * 12 + ["Инвалид детства", "Инвалид 1,2,3, группы", "ОВЗ"]
FAMILY = [""] * 6 + ["Малоимущая", "СОП", "Полная"]
CLUBS = ["", "", "Футбол", "Шахматы", "Футбол, Шахматы", "Волейбол", "Футбол,"]


def student(rng, group_index, row_index):
    male = rng.random() < 0.5
    surname, name, patronymic = rng.choice(MALE if male else FEMALE)
    year = rng.choice([2004, 2005, 2006, 2007, 2008])
    birth = datetime.datetime(year, rng.randint(1, 12), rng.randint(1, 28))
    snils = "".join(str(rng.randint(0, 9)) for _ in range(11))
    row = {c: None for c in COLUMNS}
    row.update({
        "ФИО": f"{surname} {name} {patronymic}",
        # Half the birth dates are real date cells, half typed text, as users keep them.
        "Дата_рождения": birth if row_index % 2 == 0 else birth.strftime("%d.%m.%Y"),
        "Статус_ОП": PROGRAMMES[group_index % len(PROGRAMMES)],
        "Статус_Бюджет": rng.choice(["бюджет", "бюджет", "внебюджет"]),
        "Статус_Общежитие": rng.choice(["да", "нет", "нет"]),
        "Статус_Учёба": rng.choice(STUDY),
        "Статус_Всеобуч": rng.choice(["", "да"]),
        "Статус_Соц_стипендия": rng.choice(["да", "нет", "нет", "Да"]),
        "Статус_Соц_положение_семьи": rng.choice(FAMILY),
        "СНИЛС": f"{snils[:3]}-{snils[3:6]}-{snils[6:9]} {snils[9:]}" if row_index % 3 else int(snils),
        "ИНН": "".join(str(rng.randint(0, 9)) for _ in range(12)),
        "Пол": "М" if male else "Ж",
        "Серия_паспорта": f"{rng.randint(1, 9999):04d}",
        "Номер_паспорта": f"{rng.randint(1, 999999):06d}",
        "Дата_выдачи_паспорта": datetime.datetime(year + 14, rng.randint(1, 12), rng.randint(1, 28)),
        "Кем_выдан": "ГУ МВД России по Свердловской области",
        "Адрес_регистрации": f"г. Екатеринбург, ул. Ленина, д. {rng.randint(1, 120)}",
        "Фактический_адрес": rng.choice(["", "г. Екатеринбург, ул. Мира, д. 5"]),
        "Статус_Питание": rng.choice(MEALS),
        "Статус_Состав_семьи": rng.choice(["Полная", "Неполная", ""]),
        "Статус_Уровень_здоровья": rng.choice(HEALTH),
        "Статус_Сиротство": rng.choice(ORPHAN),
        "Статус_Место_регистрации": rng.choice(["город", "область", "другой регион"]),
        "Статус_Студенческая_семья": rng.choice(["", "", "да"]),
        "Статус_Многодетная_семья": rng.choice(["", "да", "нет"]),
        "Статус_Родитель_СВО": rng.choice(["", "", "да"]),
        "Статус_ПДН": rng.choice(["", "", "", "состоит"]),
        "Статус_КДН": rng.choice(["", "", "", "состоит"]),
        "Статус_Внутр_учет": rng.choice(["", "", "состоит"]),
        "Статус_Самовольный_уход": rng.choice(["", "", "", "да"]),
        "Статус_Выпуск": "да" if group_index == 3 else "",
        "Код_подразделения": f"{rng.randint(100, 999)}-{rng.randint(100, 999)}",
        "Подсчет_Пропуски_часов": rng.choice([None, 0, 4, 10, 12, 2.5]),
        "Список_Кружки": rng.choice(CLUBS),
    })
    if rng.random() < 0.3:
        row["Статус_Льгота_проезд"] = "Льготный проезд"
        row["Реквизит_Льгота_проезд"] = f"Справка № {rng.randint(1, 999)}"
        row["Дата_окончания_Льгота_проезд"] = f"{rng.randint(1, 28):02d}.{rng.randint(1, 12):02d}.2025"
    return row


THIN = openpyxl.styles.Side(style="thin", color="FF808080")
HEADER_FILL = openpyxl.styles.PatternFill("solid", fgColor="FFDDEBF7")
BORDER = openpyxl.styles.Border(left=THIN, right=THIN, top=THIN, bottom=THIN)


def write_sheet(ws, columns, rows):
    # Formatted as colleges keep their lists (the merge tab copies the formatting): a bold,
    # filled header with borders, dates and hours with number formats, a formula.
    ws.append(columns)
    for row in rows:
        ws.append([row.get(c) for c in columns])
    for cell in ws[1]:
        cell.font = openpyxl.styles.Font(bold=True)
        cell.fill = HEADER_FILL
        cell.border = BORDER
        cell.alignment = openpyxl.styles.Alignment(horizontal="center", vertical="top", wrap_text=True)
    for column_index, name in enumerate(columns, start=1):
        for row_index in range(2, len(rows) + 2):
            cell = ws.cell(row_index, column_index)
            cell.border = BORDER
            if isinstance(cell.value, datetime.datetime):
                cell.number_format = "DD.MM.YYYY"
            elif name == "Подсчет_Пропуски_часов" and cell.value is not None:
                cell.number_format = "0.0"
    if rows and "Подсчет_Пропуски_часов" in columns:
        # Hours of two weeks added up by a formula in the first student's row.
        hours = ws.cell(2, columns.index("Подсчет_Пропуски_часов") + 1, "=4+6")
        hours.number_format = "0.0"


def add_validation(ws, columns):
    """The drop-down list of "Статус_Учёба" from the data sheet, as the template offers it."""
    if "Статус_Учёба" not in columns:
        return
    letter = openpyxl.utils.get_column_letter(columns.index("Статус_Учёба") + 1)
    validation = openpyxl.worksheet.datavalidation.DataValidation(
        type="list", formula1="'Данные для выпадающих списков'!$A$2:$A$4", allow_blank=True)
    ws.add_data_validation(validation)
    validation.add(f"{letter}2:{letter}500")


def add_drop_down_sheet(wb):
    ws = wb.create_sheet("Данные для выпадающих списков")
    ws.append(["Статус_Учёба", "Статус_Общежитие"])
    for pair in [("Обучается", "да"), ("Отчислен", "нет"), ("Академический отпуск(декрет)", "")]:
        ws.append(list(pair))


def make_template():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Эталон"
    write_sheet(ws, COLUMNS, [])
    add_drop_down_sheet(wb)
    add_validation(ws, COLUMNS)
    add_validation(wb["Данные для выпадающих списков"], ["", "Статус_Учёба"])
    wb.save(os.path.join(ROOT, "Эталон.xlsx"))


GROUPS = [
    ("Группа_ИСП.xlsx", ["ИСП-21", "ИСП-22"]),
    ("Группа_ЭК.xlsx", ["ЭК-11"]),
    ("Группа_ПК.xlsx", ["ПК-31", "ПК-32"]),
    ("Группа_СВ.xlsx", ["СВ-41"]),
    ("Группа_ДОП.xlsx", ["ДОП-1", "ДОП-2"]),
]


def make_groups(rng):
    for file_index, (file_name, sheets) in enumerate(GROUPS):
        wb = openpyxl.Workbook()
        wb.remove(wb.active)
        for sheet_index, sheet in enumerate(sheets):
            columns = list(COLUMNS)
            rows = [student(rng, file_index, i) for i in range(rng.randint(20, 30))]
            fault = (file_index, sheet_index)
            if fault == (0, 1):
                rows[3]["СНИЛС"] = "123-456-78"           # a SNILS with a digit missing
                rows[5]["Дата_рождения"] = "14.3.2005"    # a date without its leading zero
                rows[7]["ФИО"] = None                      # data without a name: dropped silently
            if fault == (2, 0):
                columns[columns.index("Статус_Учёба")] = "Статус_Учеба"  # misspelt column
            if fault == (2, 1):
                i, j = columns.index("ФИО"), columns.index("Пол")     # a swapped pair of columns
                columns[i], columns[j] = columns[j], columns[i]
            if fault == (4, 1):
                rows[2]["ФИО"] = "   "                    # a name of blanks only
            write_sheet(wb.create_sheet(sheet), columns, rows)
        if file_index == 0:
            add_drop_down_sheet(wb)
        wb.save(os.path.join(OUT, file_name))


def make_foreign_files():
    # An old-format workbook the program refuses, a lock file and a note, as found in real folders.
    source = os.path.join(OUT, "Группа_ЭК.xlsx")
    with tempfile.TemporaryDirectory() as tmp:
        profile = "file://" + os.path.join(tmp, "profile")
        subprocess.run(["soffice", f"-env:UserInstallation={profile}", "--headless", "--convert-to", "xls",
                        "--outdir", tmp, source], check=True, capture_output=True)
        shutil.move(os.path.join(tmp, "Группа_ЭК.xls"), os.path.join(OUT, "Старая группа.xls"))
    with open(os.path.join(OUT, "~$Группа_ИСП.xlsx"), "wb") as lock:
        lock.write(b"\x0bTarvena demo\x00" * 8)
    with open(os.path.join(OUT, "заметки.txt"), "w", encoding="utf-8") as note:
        note.write("Списки групп на 1 сентября.\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = random.Random(2024)
    make_template()
    make_groups(rng)
    make_foreign_files()
    print("Образцы записаны в", ROOT)


if __name__ == "__main__":
    sys.exit(main())
