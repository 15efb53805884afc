# Expiring documents: a general file whose end dates lie around today (made afresh for the
# day of the demo when openpyxl is at hand, else the committed copy), one sheet per
# "Дата_окончания_…" column, rows painted red, orange and yellow.
out="$OUT/Заканчивающиеся документы"
mkdir -p "$out/исходный файл"
input="$SAMPLES/expired_docs/Общий файл.xlsx"
if /usr/bin/python3 "$SAMPLES/expired_docs/make_samples.py" --out "$out/исходный файл" > /dev/null 2>&1; then
  input="$out/исходный файл/Общий файл.xlsx"
fi
"$CLI" expiring-documents --data "$input" --out "$out"
