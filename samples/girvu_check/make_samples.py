#!/usr/bin/python3
"""Makes the demo inputs of the GIR VU files check: the folder samples/girvu_check/Файлы ГИР ВУ/
of group workbooks with the faults clerks make (names in capitals, the speciality code and name
typed together, gender as a word, a course "1 курс", a passport issued before 14, an end of
studies before admission, a Latin letter in an address, a student listed twice), one workbook
with the code column under its header without the closing parenthesis (.xlsm), one lacking the
SNILS column, an empty one and the lock file of an open workbook.

Run with Debian's python3 (python3-openpyxl):
    /usr/bin/python3 samples/girvu_check/make_samples.py
The output is deterministic (fixed random seed), so the samples can be regenerated at will.
"""
import os
import random
import shutil

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))
FILES = os.path.join(HERE, "Файлы ГИР ВУ")

CODE = "Код профессии, специальности, по которой проводится обучения (для программ СПО)"
COLUMNS = [
    "Фамилия", "Имя", "Отчество", "Пол (0-не определено, 1-мужской, 2-женский)", "Дата рождения (ДД.ММ.ГГГГ.)",
    "Серия паспорта гражданина РФ", "Номер паспорта гражданина РФ", "Дата выдачи паспорта гражданина РФ",
    "СНИЛС гражданина (при наличии)",
    "Наименование профессии, специальности, по которой проводится обучение (для программ СПО)", CODE,
    "Форма обучения", "Номер курса", "Полное наименование образовательной организации",
    "Адрес образовательной организации", "Дата поступления в образовательную организацию (ДД.ММ.ГГГГ)",
    "Дата завершения обучения или отчисления из образовательной организации (ДД.ММ.ГГГГ.)",
]
PEOPLE = [("Иванов", "Иван", "Иванович"), ("Петров", "Алексей", "Сергеевич"), ("Смирнов", "Дмитрий", "Андреевич"),
          ("Кузнецов", "Максим", "Олегович"), ("Попов", "Артём", "Николаевич"), ("Соколов", "Егор", "Викторович"),
          ("Лебедев", "Никита", "Павлович"), ("Козлов", "Кирилл", "Игоревич"), ("Новиков", "Илья", "Романович"),
          ("Морозов", "Даниил", "Евгеньевич")]
SPECIALITIES = [("23.01.03", "Автомеханик"), ("15.01.05", "Сварщик"), ("09.02.07", "Информационные системы")]
ORGANIZATION = "ГБПОУ «Колледж связи № 54»"
ADDRESS = "г. Москва, ул. Ленина, д. 1"


def student(rng, index):
    surname, name, patronymic = PEOPLE[index % len(PEOPLE)]
    year = rng.randint(2005, 2007)
    birth = f"{rng.randint(1, 28):02d}.{rng.randint(1, 12):02d}.{year}"
    code, speciality = SPECIALITIES[index % len(SPECIALITIES)]
    return {
        "Фамилия": surname, "Имя": name, "Отчество": patronymic, "Пол": "1", "Дата рождения": birth,
        "Серия": f"{rng.randint(1000, 9999)}", "Номер": f"{rng.randint(100000, 999999)}",
        "Дата выдачи": f"{rng.randint(1, 28):02d}.{rng.randint(1, 12):02d}.{year + 15}",
        "СНИЛС": "".join(str(rng.randint(0, 9)) for _ in range(11)), "Наименование": speciality, "Код": code,
        "Форма": "Очная", "Курс": str(rng.randint(1, 4)), "Организация": ORGANIZATION, "Адрес": ADDRESS,
        "Поступление": "01.09.2023", "Завершение": "30.06.2027",
    }


ORDER = ["Фамилия", "Имя", "Отчество", "Пол", "Дата рождения", "Серия", "Номер", "Дата выдачи", "СНИЛС",
         "Наименование", "Код", "Форма", "Курс", "Организация", "Адрес", "Поступление", "Завершение"]


KEY_OF = dict(zip(COLUMNS, ORDER))
KEY_OF[CODE[:-1]] = "Код"  # the code column's header without its closing parenthesis


def write_group(path, rows, columns=COLUMNS):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Список"
    ws.append(columns)
    for row in rows:
        ws.append([row[KEY_OF[column]] for column in columns])
    wb.save(path)


def main():
    rng = random.Random(2025)
    if os.path.isdir(FILES):
        shutil.rmtree(FILES)
    rows = [student(rng, i) for i in range(8)]
    # The faults of one group.
    rows[0]["Фамилия"] = "ИВАНОВ"
    rows[0]["СНИЛС"] = "123 456 789 01"
    rows[1]["Код"] = "23.01.03 Автомеханик"
    rows[1]["Наименование"] = "23.01.03 Автомеханик"
    rows[2]["Пол"] = "мужской"
    rows[2]["Серия"] = "45 01"
    rows[3]["Курс"] = "1 курс"
    rows[4]["Дата выдачи"] = "01.01.2015"
    rows[5]["Завершение"] = "30.06.2022"
    rows[6]["Адрес"] = "г. Москва, ул. Лeнина, д. 1"  # a Latin "e"
    rows[7]["Отчество"] = ""
    rows.append(dict(rows[1]))  # the same student listed twice
    write_group(os.path.join(FILES, "Группа А-11.xlsx"), rows)

    clean = [student(rng, i + 3) for i in range(5)]
    write_group(os.path.join(FILES, "Отделение 2", "Группа С-21.xlsx"), clean)
    alias = [c if c != CODE else CODE[:-1] for c in COLUMNS]
    write_group(os.path.join(FILES, "Отделение 2", "Группа И-31.xlsm"), [student(rng, i) for i in range(4)], alias)
    write_group(os.path.join(FILES, "Отделение 2", "Без СНИЛС.xlsx"), clean[:2],
                [c for c in COLUMNS if c != "СНИЛС гражданина (при наличии)"])
    write_group(os.path.join(FILES, "Пустой.xlsx"), [])
    with open(os.path.join(FILES, "~$Группа А-11.xlsx"), "wb") as lock:
        lock.write(b"\x0bTarvena demo\x00" * 8)


if __name__ == "__main__":
    main()
