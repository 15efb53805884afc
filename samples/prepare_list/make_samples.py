#!/usr/bin/python3
"""Makes the demo input of the list-preparation tab: samples/prepare_list/Список сотрудников.xlsx,
a staff list as people really keep it: stray and doubled spaces, names in any case, dates in
several forms and some impossible, SNILS, INN and passports with and without separators,
phones in every notation, e-mail addresses with blanks, a Latin letter hidden in a Russian
word, empty cells, a «Серия и номер паспорта» column holding both parts, and people listed
twice (the same surname and birth date) for the search over several columns (entry «2,3»).

Run with Debian's python3 (python3-openpyxl):
    /usr/bin/python3 samples/prepare_list/make_samples.py
The output is deterministic, so the sample can be regenerated at will.
"""
import datetime
import os
import random
import sys

import openpyxl

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from fixed_zip import save_fixed  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
FILE = os.path.join(HERE, "Список сотрудников.xlsx")

HEADER = ["№", "ФИО", "Дата рождения", "Должность", "СНИЛС", "ИНН", "Серия паспорта", "Номер паспорта",
          "Код подразделения", "Серия и номер паспорта", "Телефон", "Электронная почта", "Наименование отдела"]
SURNAMES = ["Иванов", "Петрова", "Сидоров", "Кузнецова", "Смирнов", "Попова", "Волков", "Соколова"]
NAMES = ["Иван Петрович", "Анна Сергеевна", "Олег Ильич", "Мария Олеговна", "Пётр Андреевич", "Елена Юрьевна"]
POSTS = ["преподаватель", "мастер п/о", "методист", "  социальный   педагог ", "бухгалтер"]
DEPARTMENTS = ["Учебная часть", "Бухгалтерия", "Отдел кадров", "Хозяйственная часть"]


def messy_name(rng):
    name = f"{rng.choice(SURNAMES)} {rng.choice(NAMES)}"
    form = rng.randrange(5)
    if form == 0:
        return name.upper()
    if form == 1:
        return "  " + name.lower() + "  "
    if form == 2:
        return name.replace(" ", "   ")
    if form == 3:
        return name.replace("о", "o", 1)  # a Latin o
    return name


def birth(rng):
    day = datetime.date(1960, 1, 1) + datetime.timedelta(days=rng.randrange(0, 365 * 40))
    form = rng.randrange(6)
    if form == 0:
        return datetime.datetime(day.year, day.month, day.day)
    if form == 1:
        return day.strftime("%d.%m.%Y")
    if form == 2:
        return day.strftime("%Y-%m-%d")
    if form == 3:
        return day.strftime("%d%m%Y")
    if form == 4:
        return "31.02.1985"
    return None


def digits(rng, count):
    return "".join(str(rng.randrange(10)) for _ in range(count))


def snils(rng):
    d = digits(rng, 11)
    return rng.choice([d, f"{d[:3]}-{d[3:6]}-{d[6:9]} {d[9:]}", d[:9], None])


def inn(rng):
    d = digits(rng, 12)
    return rng.choice([d, " ".join(d[i:i + 2] for i in range(0, 12, 2)), d[:10], None])


def phone(rng):
    d = "9" + digits(rng, 9)
    return rng.choice([f"+7 ({d[:3]}) {d[3:6]}-{d[6:8]}-{d[8:]}", "8" + d, f"8-{d[:3]}-{d[3:]}", None])


def email(rng, index):
    return rng.choice([f"user{index}@college.ru", f" user{index} @ college.ru", None])


def main():
    rng = random.Random(13)
    workbook = openpyxl.Workbook()
    sheet = workbook.active
    sheet.title = "Сотрудники"
    sheet.append(HEADER)
    rows = []
    for index in range(1, 61):
        series, number = digits(rng, 4), digits(rng, 6)
        rows.append([index, messy_name(rng), birth(rng), rng.choice(POSTS), snils(rng), inn(rng),
                     rng.choice([series, series[:2] + " " + series[2:], None]),
                     rng.choice([number, number[:5], None]),
                     rng.choice([digits(rng, 3) + "-" + digits(rng, 3), digits(rng, 6), digits(rng, 5), None]),
                     rng.choice([f"{series} {number}", series + number]),
                     phone(rng), email(rng, index), rng.choice(DEPARTMENTS)])
    for source in (3, 17, 17, 42):  # the same person listed again, with another post
        again = list(rows[source - 1])
        again[0] = len(rows) + 1
        again[3] = rng.choice(POSTS)
        rows.append(again)
    for row in rows:
        sheet.append(row)
    for cells in sheet.iter_rows(min_row=2, min_col=3, max_col=3):
        if isinstance(cells[0].value, datetime.datetime):
            cells[0].number_format = "DD.MM.YYYY"
    save_fixed(workbook, FILE)


if __name__ == "__main__":
    main()
