# The customisable report on the sample college of the standard report, counting the pairs of
# samples/custom_report/Параметры отчета.xlsx (a repeated pair, a row with only a column
# name, a value no student has), with the EGISSO parameters workbook of the standard report.
mkdir -p "$OUT/Настраиваемый отчет"
"$CLI" custom-report --template "$SAMPLES/standard_report/Эталон.xlsx" \
  --params "$SAMPLES/custom_report/Параметры отчета.xlsx" --data "$SAMPLES/standard_report/Группы" \
  --egisso "$SAMPLES/standard_report/Параметры ЕГИССО.xlsx" --out "$OUT/Настраиваемый отчет" --date 01.09.2024 --option 0
