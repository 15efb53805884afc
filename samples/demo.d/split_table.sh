# Splitting the sample list by group, both ways: sheets of one workbook and one file per
# group (students without a group go to "Не заполнено", "../Архив" stays a file inside).
mkdir -p "$OUT/Разделение таблицы/Вариант А" "$OUT/Разделение таблицы/Вариант Б"
"$CLI" split-table --variant 0 --data "$SAMPLES/table_tools/Разделение/Студенты.xlsx" --column 3 \
  --out "$OUT/Разделение таблицы/Вариант А"
"$CLI" split-table --variant 1 --data "$SAMPLES/table_tools/Разделение/Студенты.xlsx" --column 3 \
  --out "$OUT/Разделение таблицы/Вариант Б"
