#!/usr/bin/python3
"""Makes the demo input of the expiring-documents tab: a general file of students whose
benefit documents ("Дата_окончания_…" columns) end around a reference day, so that the run
shows ended documents and all three colours (red up to 7 days left, orange up to 14,
yellow up to 31) and leaves out the documents that end later.

    /usr/bin/python3 samples/expired_docs/make_samples.py [--day DD.MM.YYYY] [--out FOLDER]

The reference day is today unless given; everything else is fixed, so the same day gives
the same file. The demo step makes a fresh copy for the day it runs.
"""
import argparse
import datetime
import os
import sys

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))

COLUMNS = ["ФИО", "Группа", "Дата_рождения", "Статус_Льгота_проезд", "Дата_окончания_Льгота_проезд",
           "Статус_Соц_стипендия", "Дата_окончания_Справка_о_малоимущности", "Дата_окончания_Справка_МСЭ"]

# Name, group, and for each of the three end-date columns the days from the reference day
# to the end date (None: no document). A few dates are typed text, as users keep them.
STUDENTS = [
    ("Иванов Иван Иванович", "ИСП-21", -5, None, 3),
    ("Петрова Анна Сергеевна", "ИСП-21", 1, 10, None),
    ("Смирнов Дмитрий Андреевич", "ЭК-11", 8, 15, 40),
    ("Кузнецова Елена Олеговна", "ЭК-11", 12, 30, None),
    ("Попов Артём Николаевич", "ПК-31", 20, None, 0),
    ("Соколова Полина Андреевна", "ПК-31", 32, 60, 25),
    ("Лебедев Никита Павлович", "СВ-41", 90, 5, None),
    ("Козлова Алина Максимовна", "СВ-41", None, -1, 14),
]


def make(day, folder):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Общий список"
    ws.append(COLUMNS)
    for index, (name, group, travel, poverty, disability) in enumerate(STUDENTS):
        def end(offset, typed=False):
            if offset is None:
                return None
            date = day + datetime.timedelta(days=offset)
            return date.strftime("%d.%m.%Y") if typed else date
        birth = datetime.datetime(2005 + index % 3, 1 + index, 10 + index)
        ws.append([name, group, birth, "Льготный проезд" if travel is not None else None, end(travel, index % 2 == 1),
                   "да" if poverty is not None else None, end(poverty), end(disability, index % 3 == 0)])
    for row in ws.iter_rows(min_row=2):
        for cell in row:
            if isinstance(cell.value, datetime.datetime):
                cell.number_format = "DD.MM.YYYY"
    for cell in ws[1]:
        cell.font = openpyxl.styles.Font(bold=True)
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "Общий файл.xlsx")
    wb.save(path)
    return path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--day", help="reference day DD.MM.YYYY (today by default)")
    parser.add_argument("--out", default=HERE)
    args = parser.parse_args()
    day = datetime.datetime.strptime(args.day, "%d.%m.%Y") if args.day else datetime.datetime.combine(
        datetime.date.today(), datetime.time())
    print("Образец записан:", make(day, args.out))


if __name__ == "__main__":
    sys.exit(main())
