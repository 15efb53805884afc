#!/usr/bin/python3
"""Makes the demo input of the birth-date tab: samples/birth_dates/Список с датами рождения.xlsx,
a list of people whose birth dates come in every form a user types or pastes: date cells,
dotted, slashed and dashed texts, year first, month first, serial numbers, empty cells and
a note that is no date.

Run with Debian's python3 (python3-openpyxl):
    /usr/bin/python3 samples/birth_dates/make_samples.py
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
FILE = os.path.join(HERE, "Список с датами рождения.xlsx")

SURNAMES = ["Иванов", "Петров", "Сидоров", "Кузнецов", "Смирнов", "Попов", "Волков", "Соколов", "Лебедев", "Козлов"]
NAMES = ["Иван", "Пётр", "Алексей", "Дмитрий", "Сергей", "Андрей", "Максим", "Егор", "Никита", "Артём"]
GROUPS = ["ПК-11", "ПК-12", "ТМ-21", "ЭЛ-31"]


def birth_cell(rng, index):
    """A birth date in one of the forms met in real lists, chosen by the row's index."""
    born = datetime.date(2000, 1, 1) + datetime.timedelta(days=rng.randrange(0, 365 * 9))
    form = index % 9
    if form == 0:
        return datetime.datetime(born.year, born.month, born.day)  # a date cell
    if form == 1:
        return born.strftime("%d.%m.%Y")
    if form == 2:
        return born.strftime("%d/%m/%Y")
    if form == 3:
        return born.strftime("%Y-%m-%d")
    if form == 4:
        return f"{born.month:02d}/{max(born.day, 13):02d}/{born.year}"  # month first, day over 12
    if form == 5:
        return (born - datetime.date(1899, 12, 30)).days  # a serial number without a date format
    if form == 6:
        return born.strftime("%d-%m-%Y") + " "
    if form == 7:
        return None if index % 2 else "нет данных"
    return born.strftime("%d.%m.%Y")


def main():
    rng = random.Random(9)
    workbook = openpyxl.Workbook()
    sheet = workbook.active
    sheet.title = "Список"
    sheet.append(["№", "ФИО", "Группа", "Дата рождения"])
    for index in range(1, 41):
        name = f"{rng.choice(SURNAMES)} {rng.choice(NAMES)}"
        sheet.append([index, name, GROUPS[index % len(GROUPS)], birth_cell(rng, index)])
    for row in sheet.iter_rows(min_row=2, min_col=4, max_col=4):
        if isinstance(row[0].value, datetime.datetime):
            row[0].number_format = "DD.MM.YYYY"
    save_fixed(workbook, FILE)


if __name__ == "__main__":
    main()
