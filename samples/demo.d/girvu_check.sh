# The GIR VU files check on a folder of group workbooks with the usual faults (names in
# capitals, code and speciality typed together, a course "1 курс", a passport issued before 14,
# an end of studies before admission, a Latin letter in an address, a student listed twice),
# a workbook with the code header lacking its closing parenthesis, one lacking the SNILS
# column, an empty one and a lock file.
mkdir -p "$OUT/Подготовка данных для ГИР ВУ"
"$CLI" girvu-prepare --data "$SAMPLES/girvu_check/Файлы ГИР ВУ" --out "$OUT/Подготовка данных для ГИР ВУ"
