#!/usr/bin/python3
"""Makes the EGISSO parameters workbook of the standard-report demo:
samples/standard_report/Параметры ЕГИССО.xlsx.

It describes the register parameters of the one benefit of the sample template
(Статус_Льгота_проезд, category "Льготный проезд"), and carries the faults users make: a row
for a category no student has, a row naming a benefit column the template lacks, an amount
written with a decimal comma, an impossible date and a row almost empty.

Run with Debian's python3 (python3-openpyxl):
    /usr/bin/python3 samples/standard_report/make_egisso_params.py
The output is deterministic.
"""
import datetime
import os
import sys

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET = os.path.join(HERE, "Параметры ЕГИССО.xlsx")

COLUMNS = [
    "Название колонки с льготой", "Наименование категории", "LMSZID", "categoryID", "ONMSZCode",
    "LMSZProviderCode", "providerCode", "decision_date", "dateStart", "dateFinish", "usingSign", "criteria",
    "criteriaCode", "FormCode", "amount", "measuryCode", "monetization", "content", "comment", "equivalentAmount",
    "Примечание",
]

COMMON = {
    "LMSZID": "8f2b6c1e-3a47-4d1b-9c55-0e7a4b2d9f10", "ONMSZCode": "6601.000123",
    "LMSZProviderCode": "6601.000123", "providerCode": "6601.000123", "usingSign": "Нет",
    "criteria": "Обучающийся по очной форме", "criteriaCode": "", "FormCode": "03", "measuryCode": "01",
    "monetization": "Нет", "content": "Компенсация проезда на городском транспорте", "comment": "",
}

ROWS = [
    # The category the students of the sample hold; the decision date is a real date cell.
    dict(COMMON, **{"Название колонки с льготой": "Статус_Льгота_проезд", "Наименование категории": "Льготный проезд",
                    "categoryID": "c1a0e7d2-55b4-4f0e-8a61-3d2c9b7e4a01",
                    "decision_date": datetime.datetime(2024, 9, 2), "dateStart": "01.09.2024",
                    "dateFinish": "30.06.2025", "amount": "850.50", "equivalentAmount": "850.50",
                    "Примечание": "основная категория"}),
    # A category no student has: listed in "Льготы без получателей". Its amount has a comma
    # and its end date is impossible, so both come out empty.
    dict(COMMON, **{"Название колонки с льготой": "Статус_Льгота_проезд",
                    "Наименование категории": "Льготный проезд (сироты)",
                    "categoryID": "c1a0e7d2-55b4-4f0e-8a61-3d2c9b7e4a02",
                    "decision_date": "02.09.2024", "dateStart": "01.09.2024", "dateFinish": "31.02.2025",
                    "amount": "1200,50", "equivalentAmount": "1200.50"}),
    # A benefit column the template lacks: reported with its row number and ignored.
    dict(COMMON, **{"Название колонки с льготой": "Статус_Льгота_питание", "Наименование категории": "Бесплатное питание",
                    "categoryID": "c1a0e7d2-55b4-4f0e-8a61-3d2c9b7e4a03", "amount": "95.00"}),
    # Two filled cells only: ignored without a word.
    {"Примечание": "черновик", "comment": "уточнить"},
]


def main():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Параметры"
    ws.append(COLUMNS)
    for row in ROWS:
        ws.append([row.get(c) for c in COLUMNS])
    for cell in ws[1]:
        cell.font = openpyxl.styles.Font(bold=True)
    for row in ws.iter_rows(min_row=2, min_col=8, max_col=8):
        for cell in row:
            if isinstance(cell.value, datetime.datetime):
                cell.number_format = "DD.MM.YYYY"
    fixed = datetime.datetime(2024, 9, 1)
    wb.properties.created = fixed
    wb.properties.modified = fixed
    wb.save(TARGET)
    print("Параметры ЕГИССО записаны в", TARGET)


if __name__ == "__main__":
    sys.exit(main())
