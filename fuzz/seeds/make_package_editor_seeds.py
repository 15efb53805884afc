#!/usr/bin/python3
"""Seeds of the package editor fuzz target (fuzz/package_editor.cpp), written into
package_editor/ beside this script.

The first byte chooses what the rest becomes (see the target): 0 the whole template, 1 its
workbook part, 2 its workbook relationships, 3 its content types, 4 its styles, 5 the source's
sheet, 6 the source's styles, 7 the source's shared strings, 8 the whole source workbook. Each
seed is a sound part with one feature the editor must carry through (macro project, defined
names, hidden sheets, rich text, shared formulas, merged cells, …), so that the fuzzer starts
from inputs that reach deep into the editor.

Deterministic: running it again writes the same bytes."""
import io
import pathlib
import zipfile

HERE = pathlib.Path(__file__).resolve().parent / "package_editor"
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PACKAGE = "http://schemas.openxmlformats.org/package/2006/relationships"
TYPES = "http://schemas.openxmlformats.org/package/2006/content-types"
SHEET_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"
MAIN_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"
MACRO_TYPE = "application/vnd.ms-excel.sheet.macroEnabled.main+xml"


def relationship(rid, kind, target, namespace=REL):
    return f'<Relationship Id="{rid}" Type="{namespace}/{kind}" Target="{target}"/>'


def relationships(*items):
    return f'<Relationships xmlns="{PACKAGE}">{"".join(items)}</Relationships>'


def content_types(main_type=MAIN_TYPE, extra=""):
    return (f'<Types xmlns="{TYPES}"><Default Extension="rels" '
            'ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            f'<Override PartName="/xl/workbook.xml" ContentType="{main_type}"/>'
            f'<Override PartName="/xl/worksheets/sheet1.xml" ContentType="{SHEET_TYPE}"/>{extra}</Types>')


def workbook(sheets, extra=""):
    items = "".join(f'<sheet name="{name}" sheetId="{i + 1}" r:id="rId{i + 1}"{attributes}/>'
                    for i, (name, attributes) in enumerate(sheets))
    return f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>{items}</sheets>{extra}</workbook>'


def worksheet(rows, extra=""):
    return f'<worksheet xmlns="{MAIN}"><sheetData>{rows}</sheetData>{extra}</worksheet>'


STYLES = (f'<styleSheet xmlns="{MAIN}"><numFmts count="1"><numFmt numFmtId="165" formatCode="0.00%"/></numFmts>'
          '<fonts count="1"><font><i/><color theme="4" tint="-0.25"/></font></fonts>'
          '<fills count="2"><fill><patternFill/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
          '<borders count="1"><border><bottom style="double"><color indexed="10"/></bottom></border></borders>'
          '<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>'
          '<xf numFmtId="165" fontId="0" fillId="1" borderId="0" applyProtection="1"><protection locked="0"/></xf>'
          '</cellXfs><dxfs count="1"><dxf><font><b/></font></dxf></dxfs></styleSheet>')


def package(parts):
    """A zip of the parts with fixed times, so that the bytes do not change between runs."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in parts.items():
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data)
    return out.getvalue()


def macro_template():
    """A macro-enabled template of one sheet: the project must not reach the result."""
    return package({
        "[Content_Types].xml": content_types(
            MACRO_TYPE, '<Default Extension="bin" ContentType="application/vnd.ms-office.vbaProject"/>'),
        "_rels/.rels": relationships(relationship("rId1", "officeDocument", "xl/workbook.xml")),
        "xl/workbook.xml": workbook([("Эталон", "")]),
        "xl/_rels/workbook.xml.rels": relationships(
            relationship("rId1", "worksheet", "worksheets/sheet1.xml"),
            relationship("rId9", "vbaProject", "vbaProject.bin", "http://schemas.microsoft.com/office/2006/relationships")),
        "xl/worksheets/sheet1.xml": worksheet('<row r="1"><c r="A1" t="inlineStr"><is><t>ФИО</t></is></c></row>'),
        "xl/vbaProject.bin": b"\xd0\xcf\x11\xe0macro project",
    })


def source_workbook():
    """A source of two sheets, shared strings with rich text, a merged range."""
    return package({
        "[Content_Types].xml": content_types(),
        "_rels/.rels": relationships(relationship("rId1", "officeDocument", "xl/workbook.xml")),
        "xl/workbook.xml": workbook([("ПК-1", ""), ("пк-1", ' state="hidden"')]),
        "xl/_rels/workbook.xml.rels": relationships(
            relationship("rId1", "worksheet", "worksheets/sheet1.xml"),
            relationship("rId2", "worksheet", "worksheets/sheet1.xml"),
            relationship("rId3", "sharedStrings", "sharedStrings.xml")),
        "xl/sharedStrings.xml": (f'<sst xmlns="{MAIN}"><si><r><rPr><b/></rPr><t>Ф</t></r><r><t>ИО</t></r></si>'
                                 '<si><t xml:space="preserve"> Иванов _x0009_ </t></si></sst>'),
        "xl/worksheets/sheet1.xml": worksheet('<row r="1"><c r="A1" t="s"><v>0</v></c></row>'
                                              '<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2"><f>1/0</f>'
                                              '<v>#DIV/0!</v></c></row>',
                                              '<mergeCells count="1"><mergeCell ref="A2:B2"/></mergeCells>'),
    })


SEEDS = {
    "whole_macro_template": (0, macro_template()),
    "workbook_defined_names": (1, workbook(
        [("Эталон", ""), ("Списки", ' state="veryHidden"')],
        '<definedNames><definedName name="_xlnm._FilterDatabase" localSheetId="0" hidden="1">Эталон!$A$1:$C$9'
        '</definedName><definedName name="Группы" localSheetId="1">Списки!$A:$A</definedName></definedNames>'
        '<calcPr calcId="191029"/>')),
    "workbook_rels_macro_project": (2, relationships(
        relationship("rId1", "worksheet", "worksheets/sheet1.xml"),
        relationship("rId2", "worksheet", "/xl/worksheets/sheet2.xml"),
        relationship("rId4", "styles", "styles.xml"),
        relationship("rId9", "vbaProject", "vbaProject.bin", "http://schemas.microsoft.com/office/2006/relationships"))),
    "content_types_macro": (3, content_types(
        MACRO_TYPE, '<Default Extension="bin" ContentType="application/vnd.ms-office.vbaProject"/>')),
    "template_styles": (4, STYLES),
    "sheet_shared_formula": (5, worksheet(
        '<row r="1" spans="1:3"><c r="A1" t="str"><f>"ФИ"&amp;"О"</f><v>ФИО</v></c><c r="B1" t="inlineStr"><is>'
        '<t>Пол</t></is></c></row><row r="2"><c r="A2" s="1"><v>0.5</v></c><c r="B2"><f t="shared" ref="B2:B4" '
        'si="0">A2*2</f><v>1</v></c></row><row r="4"><c r="B4"><f t="shared" si="0"/><v>0</v></c></row>',
        '<dataValidations count="1"><dataValidation type="list" sqref="B2:B9"><formula1>"М,Ж"</formula1>'
        '</dataValidation></dataValidations>')),
    "source_styles": (6, STYLES),
    "shared_strings_rich": (7, (f'<sst xmlns="{MAIN}" count="3" uniqueCount="3"><si><r><t>Ф</t></r><r><rPr><i/>'
                                '</rPr><t>ИО</t></r><rPh sb="0" eb="1"><t>ふ</t></rPh></si><si><t>Пол</t></si>'
                                '<si><t>_x000D_</t></si></sst>')),
    "whole_source": (8, source_workbook()),
}


def main():
    HERE.mkdir(exist_ok=True)
    for name, (mode, data) in SEEDS.items():
        if isinstance(data, str):
            data = data.encode("utf-8")
        (HERE / name).write_bytes(bytes([mode]) + data)


if __name__ == "__main__":
    main()
