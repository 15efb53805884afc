#!/usr/bin/python3
"""Makes the demo inputs of the EGISSO reconciliation: the folder
samples/egisso_reconcile/Файлы выверки/ of reconciliation workbooks as EGISSO returns them, one
sheet per export, with the cases the tab looks for: an assignment recorded twice, a pair of the
same measure and period with another amount (manual check), a SNILS that lost its leading zero,
a SNILS two digits short, a reason SNILS that differs from the recipient's, a reason SNILS written "{NULL}", an amount that
is not a number, a sheet lacking a column, an empty sheet, and the lock file of an open workbook.

Run with Debian's python3 (python3-openpyxl):
    /usr/bin/python3 samples/egisso_reconcile/make_samples.py
The output is deterministic (fixed random seed), so the samples can be regenerated at will.
"""
import datetime
import os
import random
import shutil

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))
FILES = os.path.join(HERE, "Файлы выверки")

COLUMNS = ["Наименование региона", "Код региона", "Код ПИ", "Наименование ПИ", "Код ОНМСЗ", "Наименование ОНМСЗ",
           "Код МСЗ по Классификатору", "Наименование МСЗ", "Код ЛМСЗ", "Наименование ЛМСЗ", "Период назначения С",
           "Период назначения ПО", "Дата решения", "Сумма", "Внутренний UUID", "Внешний UUID", "СНИЛС",
           "СНИЛС лица основания"]
MEASURES = [(1001, "Государственная социальная стипендия", 2500.0), (1002, "Бесплатное питание обучающихся", 1800.0),
            (1003, "Единовременная материальная помощь", 5000.0)]


def uuid(rng):
    h = "".join(rng.choice("0123456789abcdef") for _ in range(32))
    return "-".join([h[:8], h[8:12], h[12:16], h[16:20], h[20:]])


def snils(rng):
    return "".join(str(rng.randint(0, 9)) for _ in range(11))


def assignment(rng, person, measure, month):
    code, name, amount = measure
    start = datetime.datetime(2024, month, 1)
    end = datetime.datetime(2024, month, 28)
    return ["г. Москва", 77, "ПИ-77", "Колледж связи № 54", "7701.000054", "ГБПОУ «Колледж связи № 54»", "0401",
            name, code, name, start, end, start - datetime.timedelta(days=5), amount, uuid(rng), uuid(rng), person,
            person]


def write_workbook(path, sheets):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    wb = openpyxl.Workbook()
    wb.remove(wb.active)
    for title, columns, rows in sheets:
        ws = wb.create_sheet(title)
        ws.append(columns)
        for row in rows:
            ws.append(row)
    wb.save(path)


def main():
    rng = random.Random(2025)
    if os.path.isdir(FILES):
        shutil.rmtree(FILES)
    people = [snils(rng) for _ in range(12)]

    march = [assignment(rng, people[i % len(people)], MEASURES[i % 3], 3) for i in range(12)]
    march.append(list(march[0]))            # the same assignment recorded twice
    march[-1][14] = uuid(rng)
    manual = list(march[0])                 # same measure and period, another amount
    manual[13] = 1250.0
    manual[14] = uuid(rng)
    march.append(manual)
    zero_led = "0" + str(rng.randint(1, 9)) + "".join(str(rng.randint(0, 9)) for _ in range(9))
    march[3][16] = int(zero_led)            # a SNILS stored as a number: its leading zero lost
    march[3][17] = "{" + zero_led[:3] + "-" + zero_led[3:6] + "-" + zero_led[6:9] + " " + \
        zero_led[9:] + "}"                  # the reason SNILS with dashes: counted as different
    march[8][16] = march[8][16][:9]         # a SNILS two digits short
    march[5][17] = snils(rng)               # on account of another person (a parent)
    march[6][17] = "{NULL}"
    march[7][13] = "две тысячи"             # an amount that is not a number

    april = [assignment(rng, people[i % len(people)], MEASURES[i % 3], 4) for i in range(10)]
    april.append(list(april[2]))
    april[-1][14] = uuid(rng)
    april[4][17] = None
    write_workbook(os.path.join(FILES, "Выверка колледж 2024.xlsx"),
                   [("Март", COLUMNS, march), ("Апрель", COLUMNS, april),
                    ("Без UUID", COLUMNS[:15] + COLUMNS[16:], [r[:15] + r[16:] for r in april[:3]]),
                    ("Пустой", COLUMNS, [])])

    may = [assignment(rng, people[i % len(people)], MEASURES[i % 3], 5) for i in range(8)]
    write_workbook(os.path.join(FILES, "Отделение 2", "Выверка отделение 2.xlsx"), [("Май", COLUMNS, may)])
    with open(os.path.join(FILES, "~$Выверка колледж 2024.xlsx"), "wb") as lock:
        lock.write(b"\x0bTarvena demo\x00" * 8)


if __name__ == "__main__":
    main()
