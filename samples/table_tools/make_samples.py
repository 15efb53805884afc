#!/usr/bin/python3
"""Makes the demo inputs of the table tools: joining two tables, the difference of two tables
and splitting a table (samples/table_tools/).

Run with Debian's python3 (python3-openpyxl):
    /usr/bin/python3 samples/table_tools/make_samples.py
The content is deterministic (fixed random seed, fixed document dates).
"""
import datetime
import os
import random
import zipfile

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))
FIXED = datetime.datetime(2024, 9, 1, 9, 0, 0)

SURNAMES = ["Иванов", "Петров", "Сидоров", "Кузнецов", "Смирнов", "Попов", "Волков", "Соколов", "Лебедев",
            "Козлов", "Новиков", "Морозов", "Павлов", "Семенов", "Голубев", "Виноградов"]
NAMES = ["Иван", "Петр", "Алексей", "Сергей", "Дмитрий", "Андрей", "Максим", "Егор"]
PATRONYMICS = ["Иванович", "Петрович", "Сергеевич", "Андреевич", "Олегович"]
GROUPS = ["ТМ-21", "ТМ-22", "ЭЛ-21", "ПК-23", "9А (вечер)"]


def save(book, *path):
    book.properties.creator = "Тарвена"
    book.properties.created = FIXED
    book.properties.modified = FIXED
    full = os.path.join(HERE, *path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    book.save(full)
    fix_zip_times(full)


def fix_zip_times(path):
    """Rewrites the package with fixed entry times, so that a rerun gives the same bytes."""
    with zipfile.ZipFile(path) as source:
        entries = [(info.filename, source.read(info)) for info in source.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as target:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=FIXED.timetuple()[:6])
            info.compress_type = zipfile.ZIP_DEFLATED
            target.writestr(info, data)


def sheet_of(rows, title):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = title
    for row in rows:
        sheet.append(row)
    return book


def students(rng, count):
    out = []
    for i in range(count):
        fio = f"{rng.choice(SURNAMES)} {rng.choice(NAMES)} {rng.choice(PATRONYMICS)}"
        birth = datetime.datetime(2005 + rng.randrange(4), 1 + rng.randrange(12), 1 + rng.randrange(28))
        out.append([fio, birth, rng.choice(GROUPS), f"{rng.randrange(10**11):011d}"])
    return out


def make_join(rng):
    """A college list and a list received back from a social service: keys ФИО + Дата_рождения."""
    base = students(rng, 12)
    header = ["ФИО", "Дата_рождения", "Группа", "СНИЛС"]
    college = [header] + [list(r) for r in base]
    # The answer: most students back with a benefit, one spelt with other case and blanks
    # (a loose-only match), dates typed as text, one student twice (a repeated key), one
    # unknown to the college, one benefit left empty.
    answer = [["ФИО", "Дата_рождения", "Льгота", "Группа"]]
    for i, (fio, birth, group, _) in enumerate(base[:9]):
        benefit = "Социальная стипендия" if i % 2 else "Бесплатное питание"
        date = birth.strftime("%d.%m.%Y") if i % 3 == 0 else birth
        name = f"  {fio.upper()} " if i == 4 else fio
        answer.append([name, date, benefit, "" if i == 2 else group])
    answer.append([base[1][0], base[1][1], "Материальная помощь", base[1][2]])
    answer.append(["Новикова Мария Олеговна", "12.12.2006", "Социальная стипендия", "ПК-23"])
    save(sheet_of(college, "Список"), "Соединение", "Список.xlsx")
    save(sheet_of(answer, "Ответ"), "Соединение", "Запрос.xlsx")
    params = [["Колонки первой таблицы", "Колонки второй таблицы"], [1, 1], [2, "2"]]
    save(sheet_of(params, "Параметры"), "Соединение", "Параметры.xlsx")


def make_difference(rng):
    """The same group list kept by the social pedagogue and by the curator."""
    header = ["ФИО", "Дата_рождения", "Группа", "Стипендия", "Телефон"]
    rows = []
    for fio, birth, group, _ in students(rng, 15):
        rows.append([fio, birth, group, rng.choice([0, 1500, 2300, 3100]), f"+7912{rng.randrange(10**7):07d}"])
    second = [list(r) for r in rows]
    second[2][3] = 1800                                   # a number changed
    second[5][2] = "ТМ-22"                                # a text changed
    second[7][1] = second[7][1].strftime("%d.%m.%Y")      # the same date typed as text: no difference
    second[9][1] = datetime.datetime(2006, 5, 17)         # a date changed
    second[11][4] = None                                  # a phone removed
    save(sheet_of([header] + rows, "Список"), "Разница", "Список педагога.xlsx")
    save(sheet_of([header] + second, "Список"), "Разница", "Список куратора.xlsx")


def make_split(rng):
    """A college list split by group; some students have no group yet."""
    header = ["ФИО", "Дата_рождения", "Группа", "СНИЛС"]
    rows = students(rng, 40)
    for i in (6, 17, 31):
        rows[i][2] = None
    rows[20][2] = "тм-21"   # the same group typed in small letters: its own part
    rows[25][2] = "../Архив"  # a value that is no safe file name
    save(sheet_of([header] + rows, "Студенты"), "Разделение", "Студенты.xlsx")


def main():
    rng = random.Random(2024)
    make_join(rng)
    make_difference(rng)
    make_split(rng)


if __name__ == "__main__":
    main()
