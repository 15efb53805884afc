#!/usr/bin/python3
"""Makes the parameters workbook of the customisable report for the sample template
samples/standard_report/Эталон.xlsx: samples/custom_report/Параметры отчета.xlsx.

Run with Debian's python3 (python3-openpyxl):
    /usr/bin/python3 samples/custom_report/make_samples.py
The content is fixed, so the file can be regenerated at will. The rows show what the report makes of them: a column asked for twice (its second value
gets the lists sheet "Статус_Питание_<row>"), a repeated pair (counted once, listed twice),
a row with only column A (ignored) and a value no student has (zeros and an empty list).
"""
import datetime
import os

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))

ROWS = [
    ("Статус_Питание", "питается в ПОО"),
    ("Пол", "Ж"),
    ("Статус_Питание", "получает компенсацию за питание"),
    ("Статус_Сиротство", "дети-сироты, находящиеся под опекой"),
    ("Статус_Учёба", "Академический отпуск(декрет)"),
    ("Статус_Общежитие", "да"),
    ("Пол", "Ж"),                       # a repeated pair
    ("Статус_Льгота_проезд", None),     # only column A: ignored
    ("Статус_Общежитие", "не проживает"),  # a value no student has
]


def main():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Параметры"
    ws.append(["Название колонки", "Значение для подсчета"])
    for column, value in ROWS:
        ws.append([column, value])
    ws.column_dimensions["A"].width = 30
    ws.column_dimensions["B"].width = 40
    wb.properties.created = datetime.datetime(2024, 9, 1)
    wb.save(os.path.join(HERE, "Параметры отчета.xlsx"))


if __name__ == "__main__":
    main()
