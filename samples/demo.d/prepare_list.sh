# A messy staff list: every column kind, a «Серия и номер паспорта» column, and people
# listed twice, searched over the columns ФИО and Дата рождения; every check box on.
mkdir -p "$OUT/Обработка списка"
"$CLI" prepare-list --data "$SAMPLES/prepare_list/Список сотрудников.xlsx" --out "$OUT/Обработка списка" \
  --duplicates --mixing --duplicates-by-columns --columns 2,3
