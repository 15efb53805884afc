#!/usr/bin/env bash
# Documents tab: certificates from the sample template, one per student, then the same into
# a folder per group, and one combined document (with its PDF where LibreOffice is installed).
set -euo pipefail
docs="$SAMPLES/documents"
out="$OUT/documents"
mkdir -p "$out/по одной" "$out/по группам" "$out/один файл"
common=(--template "$docs/Шаблон справки.docx" --data "$docs/Список студентов.xlsx"
        --name-column "ФИО" --name-type-file "Справка")
"$CLI" make-documents "${common[@]}" --out "$out/по одной"
"$CLI" make-documents "${common[@]}" --out "$out/по группам" --mode-structure-folder --number-structure-folder "3"
pdf=()
if command -v soffice > /dev/null || command -v libreoffice > /dev/null; then pdf=(--mode-pdf); fi
"$CLI" make-documents "${common[@]}" --out "$out/один файл" --mode-combine "${pdf[@]}"
