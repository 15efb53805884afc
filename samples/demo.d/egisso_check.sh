# The EGISSO upload files check on the sample register and a folder of upload files with the
# usual faults (stray spaces, a SNILS without its leading zero, a Latin letter in a surname,
# an unknown measure, a file lacking a column, an empty file, a lock file, an .xls file).
mkdir -p "$OUT/Подготовка данных для ЕГИССО"
"$CLI" egisso-prepare --register "$SAMPLES/egisso_check/Реестр ЛМСЗ.xlsx" --data "$SAMPLES/egisso_check/Файлы ЕГИССО" \
  --out "$OUT/Подготовка данных для ЕГИССО"
