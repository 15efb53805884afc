#!/usr/bin/python3
"""Makes the demo input of the structuring tab: samples/structuring/Учебные планы/, a folder
tree of curriculum workbooks as a school information system exports them. Each has the sheet
"План" with four title rows above the subject table (index, subject, hours, semester,
assessment); one workbook lacks the sheet, one is an old .xls name, one is an office lock
file, and one subject is written in two letter cases.

Run with Debian's python3 (python3-openpyxl):
    /usr/bin/python3 samples/structuring/make_samples.py
The output is deterministic, so the samples can be regenerated at will.
"""
import os
import random
import shutil
import sys

import openpyxl

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from fixed_zip import save_fixed  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "Учебные планы")

SUBJECTS = ["Математика", "Русский язык", "Литература", "Иностранный язык", "История", "Физическая культура",
            "Информатика", "Физика", "Химия", "Основы безопасности жизнедеятельности"]
FORMS = ["Экзамен", "Зачет", "Дифференцированный зачет"]


def plan(rng, speciality, year, extra_subject=None):
    workbook = openpyxl.Workbook()
    sheet = workbook.active
    sheet.title = "План"
    sheet.append([f"Учебный план по специальности {speciality}"])
    sheet.append([f"Год набора: {year}"])
    sheet.append([])
    sheet.append(["Индекс", "Предмет", "Часов", "Семестр", "Форма контроля"])
    subjects = rng.sample(SUBJECTS, 6) + ([extra_subject] if extra_subject else [])
    for index, subject in enumerate(subjects, start=1):
        sheet.append([f"ОУД.{index:02d}", subject, rng.choice([36, 72, 108, 144]), str(rng.randint(1, 4)),
                      rng.choice(FORMS)])
    sheet.append([None, None, None, None, None])
    sheet.append(["Итого часов", None, None, None, None])  # no subject: the row is dropped
    other = workbook.create_sheet("Титул")
    other.append([speciality])
    return workbook


def main():
    rng = random.Random(10)
    if os.path.exists(ROOT):
        shutil.rmtree(ROOT)
    os.makedirs(os.path.join(ROOT, "2023"))
    os.makedirs(os.path.join(ROOT, "2024", "Заочное"))
    save_fixed(plan(rng, "09.02.07 Информационные системы", 2023), os.path.join(ROOT, "2023", "ИС-23.xlsx"))
    save_fixed(plan(rng, "15.02.16 Технология машиностроения", 2023), os.path.join(ROOT, "2023", "ТМ-23.xlsx"))
    save_fixed(plan(rng, "09.02.07 Информационные системы", 2024, "математика"),
               os.path.join(ROOT, "2024", "ИС-24.xlsx"))
    save_fixed(plan(rng, "13.02.11 Электрические станции", 2024, "Физика/Астрономия"),
               os.path.join(ROOT, "2024", "ЭС-24.xlsx"))
    save_fixed(plan(rng, "38.02.01 Экономика", 2024), os.path.join(ROOT, "2024", "Заочное", "ЭК-24з.xlsx"))
    no_plan = openpyxl.Workbook()
    no_plan.active.title = "Лист1"
    no_plan.active.append(["План ещё не заполнен"])
    save_fixed(no_plan, os.path.join(ROOT, "2024", "Без плана.xlsx"))
    with open(os.path.join(ROOT, "2023", "Старый план.xls"), "wb") as old:
        old.write(b"\xd0\xcf\x11\xe0 old binary workbook")
    with open(os.path.join(ROOT, "2024", "~$ИС-24.xlsx"), "wb") as lock:
        lock.write(b"lock")


if __name__ == "__main__":
    main()
