# Joining the sample college list with a list received back, on ФИО and Дата_рождения: one
# student matches only without regard to case and blanks, dates are typed both ways, one
# student comes back twice and one is unknown to the college.
mkdir -p "$OUT/Соединение 2 таблиц"
"$CLI" join-tables --params "$SAMPLES/table_tools/Соединение/Параметры.xlsx" \
  --first "$SAMPLES/table_tools/Соединение/Список.xlsx" --first-sheet "Список" \
  --second "$SAMPLES/table_tools/Соединение/Запрос.xlsx" --second-sheet "Ответ" --out "$OUT/Соединение 2 таблиц"
