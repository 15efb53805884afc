# Birth dates in mixed forms (date cells, texts day or month first, year first, serial
# numbers, empty cells and a note): ages and the eight summaries at 01.09.2024.
mkdir -p "$OUT/Обработка дат рождения"
"$CLI" birth-dates --data "$SAMPLES/birth_dates/Список с датами рождения.xlsx" --out "$OUT/Обработка дат рождения" \
  --date 01.09.2024 --column "Дата рождения"
