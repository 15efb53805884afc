# The EGISSO reconciliation on a folder of reconciliation workbooks with an assignment recorded
# twice, a manual-check pair, a SNILS that lost its leading zero, reason SNILS that differ, an
# amount that is not a number, a sheet lacking a column, an empty sheet and a lock file.
mkdir -p "$OUT/Выверка ЕГИССО"
"$CLI" egisso-reconcile --data "$SAMPLES/egisso_reconcile/Файлы выверки" --out "$OUT/Выверка ЕГИССО"
