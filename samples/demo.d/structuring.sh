# Curricula of several years and forms of study: the subject tables below four title rows
# of the sheet "План", one workbook per subject, and the problems (an .xls file, a workbook
# without the sheet; the lock file is passed over).
mkdir -p "$OUT/Структурирование данных"
"$CLI" structure-data --data "$SAMPLES/structuring/Учебные планы" --out "$OUT/Структурирование данных" \
  --sheet План --title-rows 4 --main-column 2 --column-count 5
