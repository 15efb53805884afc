#!/usr/bin/python3
"""Makes the demo inputs of the EGISSO upload files check: samples/egisso_check/Реестр ЛМСЗ.xlsx
(the register of measures) and the folder samples/egisso_check/Файлы ЕГИССО/ of upload files
with the faults clerks make (stray spaces, a SNILS without its leading zero, dates typed as
text, a Latin letter in a surname, an unknown measure, a category of another measure, a file
lacking a column, an empty file, a lock file and an old .xls workbook).

Run with Debian's python3 (python3-openpyxl) and LibreOffice installed:
    /usr/bin/python3 samples/egisso_check/make_samples.py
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

HERE = os.path.dirname(os.path.abspath(__file__))
FILES = os.path.join(HERE, "Файлы ЕГИССО")

COLUMNS = [
    "RecType", "assignmentFactUuid", "LMSZID", "categoryID", "ONMSZCode", "LMSZProviderCode", "providerCode",
    "SNILS_recip", "FamilyName_recip", "Name_recip", "Patronymic_recip", "Gender_recip", "BirthDate_recip",
    "doctype_recip", "doc_Series_recip", "doc_Number_recip", "doc_IssueDate_recip", "doc_Issuer_recip",
    "SNILS_reason", "FamilyName_reason", "Name_reason", "Patronymic_reason", "Gender_reason", "BirthDate_reason",
    "kinshipTypeCode", "doctype_reason", "doc_Series_reason", "doc_Number_reason", "doc_IssueDate_reason",
    "doc_Issuer_reason", "decision_date", "dateStart", "dateFinish", "usingSign", "criteria", "criteriaCode",
    "FormCode", "amount", "measuryCode", "monetization", "content", "comment", "equivalentAmount",
]

PEOPLE = [("Иванов", "Иван", "Иванович", "М"), ("Петрова", "Мария", "Сергеевна", "Ж"),
          ("Смирнов", "Дмитрий", "Андреевич", "М"), ("Кузнецова", "Елена", "Олеговна", "Ж"),
          ("Попов", "Артём", "", "М"), ("Соколова", "Анна-Мария", "Юрьевна", "Ж"),
          ("Лебедев", "Никита", "Павлович", "М"), ("Козлова", "Алина", "Максимовна", "Ж")]


def uuid(rng):
    hexdigits = "".join(rng.choice("0123456789abcdef") for _ in range(32))
    return "-".join([hexdigits[:8], hexdigits[8:12], hexdigits[12:16], hexdigits[16:20], hexdigits[20:]])


def snils(rng):
    return "".join(str(rng.randint(0, 9)) for _ in range(11))


RNG = random.Random(2025)
# Three measures: scholarship (three categories), meals (two), one-off help (one).
MEASURES = [
    (uuid(RNG), "1001", "Государственная социальная стипендия", "000 1004 0000000000 313",
     [(uuid(RNG), "01", "Дети-сироты и дети, оставшиеся без попечения родителей"),
      (uuid(RNG), "02", "Студенты из малоимущих семей"),
      (uuid(RNG), "03", "Инвалиды I и II групп")]),
    (uuid(RNG), "1002", "Бесплатное питание обучающихся", "000 1003 0000000000 321",
     [(uuid(RNG), "04", "Обучающиеся из многодетных семей"),
      (uuid(RNG), "05", "Обучающиеся с ОВЗ")]),
    (uuid(RNG), "1003", "Единовременная материальная помощь", "000 1003 0000000000 360",
     [(uuid(RNG), "06", "Обучающиеся в трудной жизненной ситуации")]),
]


def make_register():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Реестр"
    # Header names as clerks leave them: one with stray spaces around it.
    ws.append(["Идентификатор ЛМСЗ", "код ЛМСЗ", " Наименование ЛМСЗ ", "КБК", "Идентификатор категории получателей",
               "Код категории получателей", "Наименование категории получателей", "Дата"])
    for measure_id, code, name, kbk, categories in MEASURES:
        for category_id, category_code, category_name in categories:
            ws.append([measure_id, code, name, kbk, category_id, category_code, category_name, "01.01.2024"])
    wb.save(os.path.join(HERE, "Реестр ЛМСЗ.xlsx"))


def good_row(rng, measure, category_index, person_index):
    measure_id, _, _, _, categories = measure
    surname, name, patronymic, gender = PEOPLE[person_index % len(PEOPLE)]
    birth = datetime.date(2004 + rng.randint(0, 3), rng.randint(1, 12), rng.randint(1, 28))
    issue = datetime.date(2021 + rng.randint(0, 2), rng.randint(1, 12), rng.randint(1, 28))
    return {
        "RecType": "Fact", "assignmentFactUuid": "", "LMSZID": measure_id,
        "categoryID": categories[category_index][0], "ONMSZCode": "1234.567890", "LMSZProviderCode": "",
        "providerCode": "", "SNILS_recip": snils(rng), "FamilyName_recip": surname, "Name_recip": name,
        "Patronymic_recip": patronymic, "Gender_recip": gender, "BirthDate_recip": birth.strftime("%d.%m.%Y"),
        "doctype_recip": "03", "doc_Series_recip": f"{rng.randint(1000, 9999)}",
        "doc_Number_recip": f"{rng.randint(100000, 999999)}", "doc_IssueDate_recip": issue.strftime("%d.%m.%Y"),
        "doc_Issuer_recip": "ГУ МВД России по Тарвенской области", "SNILS_reason": None,
        "FamilyName_reason": surname, "Name_reason": name, "Patronymic_reason": patronymic,
        "Gender_reason": gender, "BirthDate_reason": birth.strftime("%d.%m.%Y"), "kinshipTypeCode": "",
        "doctype_reason": "03", "doc_Series_reason": None, "doc_Number_reason": None,
        "doc_IssueDate_reason": issue.strftime("%d.%m.%Y"), "doc_Issuer_reason": "ГУ МВД России по Тарвенской области",
        "decision_date": "01.09.2024", "dateStart": "01.09.2024", "dateFinish": "30.06.2025", "usingSign": "Нет",
        "criteria": "", "criteriaCode": "", "FormCode": "01", "amount": "2500", "measuryCode": "",
        "monetization": "", "content": "", "comment": "", "equivalentAmount": "",
    }


def person_rows(rng, measure, count, start):
    rows = []
    for i in range(count):
        row = good_row(rng, measure, i % len(measure[4]), start + i)
        # The recipient is also the person on whose account the measure is granted.
        row["SNILS_reason"] = row["SNILS_recip"]
        row["doc_Series_reason"] = row["doc_Series_recip"]
        row["doc_Number_reason"] = row["doc_Number_recip"]
        rows.append(row)
    return rows


def write_upload(path, rows, columns=COLUMNS):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Лист1"
    ws.append(columns)
    for row in rows:
        ws.append([row.get(c) for c in columns])
    wb.save(path)


def make_uploads():
    rng = random.Random(7)
    scholarship, meals, help_ = MEASURES

    rows = person_rows(rng, scholarship, 8, 0)
    rows[0]["FamilyName_recip"] = "  Иванов "                 # stray spaces
    rows[0]["doc_Issuer_recip"] = "ГУ МВД Pоссии по Тарвенской области"  # a Latin "P" in a word
    rows[1]["SNILS_recip"] = 1234567890                       # a SNILS typed as a number: its leading zero lost
    rows[2]["BirthDate_recip"] = "5 марта 2005"               # a date typed as words
    rows[3]["FamilyName_recip"] = "Кузнецoва"                 # a Latin "o" in a surname
    rows[3]["FamilyName_reason"] = "Кузнецoва"
    rows[4]["Gender_recip"] = "муж"                           # repaired to "М"
    rows[5]["usingSign"] = "нет"                              # repaired to "Нет"
    rows[6]["doctype_recip"] = "3 "                           # repaired to "03"
    rows[6]["doc_Series_recip"] = "81 01"                     # repaired to "8101"
    rows[7]["decision_date"] = datetime.datetime(2024, 9, 1)  # a real date cell
    write_upload(os.path.join(FILES, "Стипендия сентябрь.xlsx"), rows)

    rows = person_rows(rng, meals, 6, 2)
    rows[0]["LMSZID"] = uuid(rng)                             # a measure the register lacks
    rows[1]["categoryID"] = scholarship[4][0][0]              # a category of another measure
    rows[2]["LMSZID"] = rows[2]["LMSZID"].upper()             # upper-case letters in an identifier
    rows[3]["FormCode"] = "3"                                 # in kind: measuryCode is needed
    rows[3]["measuryCode"] = ""
    rows[4]["FormCode"] = "2"
    rows[4]["measuryCode"] = "383"
    rows[4]["equivalentAmount"] = "1 200,50"
    rows[5]["amount"] = "1500 руб"                            # text in an amount
    write_upload(os.path.join(FILES, "Отделение 1", "Питание.xlsx"), rows)

    rows = person_rows(rng, help_, 5, 4)
    rows[0]["amount"] = "1 500,50"                            # repaired to the number 1500.5
    rows[1]["doctype_recip"] = "05"                           # birth certificate
    rows[1]["doc_Series_recip"] = "iv-аб"                     # repaired to "IV-АБ"
    rows[1]["doc_Number_recip"] = "123 456"
    rows[2]["Gender_reason"] = "Ж"
    rows[2]["kinshipTypeCode"] = "0421011"
    rows[3]["kinshipTypeCode"] = 421011                       # a code typed as a number: too short
    rows[4]["RecType"] = "ErrorsInvalidation"                 # must name the assignment it cancels
    write_upload(os.path.join(FILES, "Отделение 2", "Материальная помощь.xlsx"), rows)

    # A file lacking the column "comment" and one with a header but no rows.
    write_upload(os.path.join(FILES, "Отделение 2", "Без комментария.xlsx"), person_rows(rng, help_, 2, 0),
                 [c for c in COLUMNS if c != "comment"])
    write_upload(os.path.join(FILES, "Отделение 2", "Пустой.xlsx"), [])


def make_foreign_files():
    # An old-format workbook the program passes over and the lock file of an open workbook.
    source = os.path.join(FILES, "Стипендия сентябрь.xlsx")
    with tempfile.TemporaryDirectory() as tmp:
        profile = "file://" + os.path.join(tmp, "profile")
        subprocess.run(["soffice", f"-env:UserInstallation={profile}", "--headless", "--convert-to", "xls",
                        "--outdir", tmp, source], check=True, capture_output=True)
        shutil.move(os.path.join(tmp, "Стипендия сентябрь.xls"), os.path.join(FILES, "Стипендия август.xls"))
    with open(os.path.join(FILES, "~$Стипендия сентябрь.xlsx"), "wb") as lock:
        lock.write(b"\x0bTarvena demo\x00" * 8)


def main():
    if os.path.isdir(FILES):
        shutil.rmtree(FILES)
    os.makedirs(FILES)
    make_register()
    make_uploads()
    make_foreign_files()
    print("Образцы записаны в", HERE)


if __name__ == "__main__":
    sys.exit(main())
