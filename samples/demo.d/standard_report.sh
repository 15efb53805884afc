# The standard report on the sample college: template, five group workbooks and the usual
# faults (an .xls file, a lock file, a note, a misspelt and a swapped column, a bad SNILS),
# with the EGISSO parameters workbook, so that the "ЕГИССО" folder is made too.
mkdir -p "$OUT/Стандартный отчет"
"$CLI" standard-report --template "$SAMPLES/standard_report/Эталон.xlsx" --data "$SAMPLES/standard_report/Группы" \
  --egisso "$SAMPLES/standard_report/Параметры ЕГИССО.xlsx" \
  --out "$OUT/Стандартный отчет" --date 01.09.2024 --option 0
