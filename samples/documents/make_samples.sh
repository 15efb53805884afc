#!/usr/bin/env bash
# Makes the demo inputs of the Documents tab: the certificate template (a flat OpenDocument
# text written here and converted to .docx by LibreOffice) and the data workbook (openpyxl
# run with Debian's python3).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/template.fodt" <<'FODT'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
  xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
  office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="Liberation Serif" svg:font-family="'Liberation Serif'" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>
 </office:font-face-decls>
 <office:styles>
  <style:default-style style:family="paragraph">
   <style:paragraph-properties fo:margin-bottom="0.2cm"/>
   <style:text-properties style:font-name="Liberation Serif" fo:font-size="13pt" fo:language="ru" fo:country="RU"/>
  </style:default-style>
  <style:style style:name="Title" style:family="paragraph">
   <style:paragraph-properties fo:text-align="center" fo:margin-top="1cm" fo:margin-bottom="0.6cm"/>
   <style:text-properties fo:font-size="20pt" fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="Right" style:family="paragraph">
   <style:paragraph-properties fo:text-align="end"/>
  </style:style>
  <style:style style:name="Small" style:family="paragraph">
   <style:paragraph-properties fo:text-align="center"/>
   <style:text-properties fo:font-size="9pt"/>
  </style:style>
 </office:styles>
 <office:automatic-styles>
  <style:style style:name="Bold" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:page-layout style:name="A4">
   <style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" fo:margin-top="1.5cm"
     fo:margin-bottom="1.5cm" fo:margin-left="2.5cm" fo:margin-right="1.5cm"/>
   <style:header-style/><style:footer-style/>
  </style:page-layout>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Standard" style:page-layout-name="A4">
   <style:header><text:p text:style-name="Small">ГБПОУ «Колледж Тарвена» · группа {{Группа}}</text:p></style:header>
   <style:footer><text:p text:style-name="Small">Справка действительна 30 дней со дня выдачи</text:p></style:footer>
  </style:master-page>
 </office:master-styles>
 <office:body>
  <office:text>
   <text:p text:style-name="Title">СПРАВКА</text:p>
   <text:p>Дана <text:span text:style-name="Bold">{{ФИО}}</text:span>, {{Дата_рождения}} года рождения, в том, что он(а) действительно обучается в ГБПОУ «Колледж Тарвена».</text:p>
   <table:table table:name="Сведения">
    <table:table-column table:number-columns-repeated="2"/>
    <table:table-row><table:table-cell><text:p>Группа</text:p></table:table-cell><table:table-cell><text:p>{{Группа}}</text:p></table:table-cell></table:table-row>
    <table:table-row><table:table-cell><text:p>Специальность</text:p></table:table-cell><table:table-cell><text:p>{{ Специальность }}</text:p></table:table-cell></table:table-row>
    <table:table-row><table:table-cell><text:p>Курс</text:p></table:table-cell><table:table-cell><text:p>{{Курс}}</text:p></table:table-cell></table:table-row>
    <table:table-row><table:table-cell><text:p>Форма обучения</text:p></table:table-cell><table:table-cell><text:p>{{Форма_обучения}}</text:p></table:table-cell></table:table-row>
    <table:table-row><table:table-cell><text:p>Приказ о зачислении</text:p></table:table-cell><table:table-cell><text:p>№ {{Номер_приказа}} от {{Дата_приказа}}</text:p></table:table-cell></table:table-row>
   </table:table>
   <text:p>Справка выдана для предъявления по месту требования.</text:p>
   <text:p text:style-name="Right">Директор ____________ /А.Б. Тарвенов/</text:p>
  </office:text>
 </office:body>
</office:document>
FODT

soffice "-env:UserInstallation=file://$work/profile" --headless --convert-to docx:"MS Word 2007 XML" \
  --outdir "$work" "$work/template.fodt" > /dev/null 2>&1
cp "$work/template.docx" "$here/Шаблон справки.docx"

/usr/bin/python3 - "$here/Список студентов.xlsx" <<'PY'
import datetime, sys
from openpyxl import Workbook

wb = Workbook()
ws = wb.active
ws.title = "Студенты"
ws.append(["ФИО", "Дата_рождения", "Группа", "Специальность", "Курс", "Форма_обучения", "Номер_приказа",
           "Дата_приказа"])
rows = [
    ["Алексеев Артём Игоревич", datetime.datetime(2006, 3, 14), "ТМ-21", "Технология машиностроения", 3, "Очная", "12-к", "01.09.2021"],
    ["Белова Дарья Сергеевна", "25.12.2005", "ТМ-21", "Технология машиностроения", 3, "Очная", "12-к", "01.09.2021"],
    ["Гусейнов Руслан Ахмедович", "07/05/2007", "ЭК-22", "Экономика и бухгалтерский учёт", 2, "Очно-заочная", "15-к", datetime.datetime(2022, 9, 1)],
    ["Белова Дарья Сергеевна", "02.02.2007", "ЭК-22", "Экономика и бухгалтерский учёт", 2, "Очная", "15-к", "01.09.2022"],
    [None, "30.02.2006", "ЭК-22", "Экономика и бухгалтерский учёт", 2, "Очная", "15-к", "01.09.2022"],
    ["Ким Виктория Олеговна", datetime.datetime(2008, 11, 30), "ПК-23", "Программирование в компьютерных системах", 1, "Очная", "9-к", "01.09.2023"],
]
for row in rows:
    ws.append(row)
for cell in ws["B"][1:] + ws["H"][1:]:
    if isinstance(cell.value, datetime.datetime):
        cell.number_format = "DD.MM.YYYY"
for column, width in zip("ABCDEFGH", (32, 16, 10, 42, 6, 16, 14, 14)):
    ws.column_dimensions[column].width = width
wb.save(sys.argv[1])
PY
echo "Образцы: $here"
