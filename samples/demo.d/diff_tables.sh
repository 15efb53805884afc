# The difference of two copies of one group list: a changed number, text, date and an
# emptied phone; a date typed as text on one side and as a date cell on the other is no
# difference.
mkdir -p "$OUT/Разница 2 таблиц"
"$CLI" diff-tables --first "$SAMPLES/table_tools/Разница/Список педагога.xlsx" \
  --second "$SAMPLES/table_tools/Разница/Список куратора.xlsx" --out "$OUT/Разница 2 таблиц"
