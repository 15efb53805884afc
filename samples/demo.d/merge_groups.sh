# Merging the sample college's group workbooks into one workbook on the template: every
# group sheet with its formatting, the template's drop-down data sheet first; the foreign
# files and the sheet with a misspelt column go to the error workbook.
mkdir -p "$OUT/Соединить файлы"
"$CLI" merge-groups --template "$SAMPLES/standard_report/Эталон.xlsx" --data "$SAMPLES/standard_report/Группы" \
  --out "$OUT/Соединить файлы"
