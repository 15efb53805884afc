#!/usr/bin/python3
"""Seeds of the xlsx reader fuzz target (fuzz/xlsx_reader.cpp), one file per cell shape that
once went wrong, so that the fuzzer starts from them and a run over the folder checks them.

The first byte chooses what the rest becomes (see the target): 1 = the first sheet part.
The files in regressions/ are whole workbooks (first byte 0) that are slow to read by design
(they are refused only after a bounded amount of work); run them by name, not as a corpus:

    build-fuzz/fuzz_xlsx_reader fuzz/seeds/xlsx_reader/regressions/*

Deterministic: running it again writes the same bytes."""
import io
import pathlib
import zipfile

HERE = pathlib.Path(__file__).resolve().parent / "xlsx_reader"
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PACKAGE = "http://schemas.openxmlformats.org/package/2006/relationships"


def sheet(rows):
    return f'<worksheet xmlns="{MAIN}"><sheetData>{rows}</sheetData></worksheet>'


SHEETS = {
    # <v/> in a shared-string cell: an empty cell, not a damaged file.
    "empty_shared_string": sheet('<row r="1"><c r="A1" t="s"><v>0</v></c></row>'
                                 '<row r="2"><c r="A2" t="s"><v/></c><c r="B2" t="s"><v></v></c></row>'),
    # An inline string with a <v> before or after it: the inline text alone.
    "inline_string_with_value": sheet('<row r="1"><c r="A1" t="s"><v>0</v></c></row>'
                                      '<row r="2"><c r="A2" t="inlineStr"><is><t>1.</t></is><v>01.</v></c></row>'
                                      '<row r="3"><c r="A3" t="inlineStr"><v>01.</v><is><r><t>2</t></r><r><t>.</t></r></is></c></row>'),
    # Errors read as empty: error-only rows at the end go, an error header is no name.
    "error_rows_and_header": sheet('<row r="1"><c r="A1" t="e"><v>#REF!</v></c><c r="B1" t="s"><v>0</v></c></row>'
                                   '<row r="2"><c r="A2"><v>1</v></c></row>'
                                   '<row r="3"><c r="A3" t="e"><v>#N/A</v></c><c r="B3" t="e"><v>#DIV/0!</v></c></row>'),
    # Elapsed times ([h]:mm in style 2) of more than a day read as the time of day.
    "elapsed_time": sheet('<row r="1"><c r="A1" t="s"><v>0</v></c></row>'
                          '<row r="2"><c r="A2" s="2"><v>9.63206018518519</v></c></row>'
                          '<row r="3"><c r="A3" s="3"><v>38425.75</v></c></row>'),
}


def repeated_long_string_workbook():
    """Cells that all point at one long shared string: a few kilobytes asking for gigabytes."""
    rows = "".join(f'<row r="{r}">' + '<c t="s"><v>0</v></c>' * 20 + "</row>" for r in range(1, 201))
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        def add(name, text):
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text)
        add("_rels/.rels", f'<Relationships xmlns="{PACKAGE}"><Relationship Id="rId1" Type="{REL}/officeDocument" '
                           'Target="xl/workbook.xml"/></Relationships>')
        add("xl/workbook.xml", f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets><sheet name="Лист1" sheetId="1" '
                               'r:id="rId1"/></sheets></workbook>')
        add("xl/_rels/workbook.xml.rels",
            f'<Relationships xmlns="{PACKAGE}"><Relationship Id="rId1" Type="{REL}/worksheet" '
            f'Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="{REL}/sharedStrings" '
            'Target="sharedStrings.xml"/></Relationships>')
        add("xl/sharedStrings.xml", f'<sst xmlns="{MAIN}"><si><t>{"x" * (1 << 18)}</t></si></sst>')
        add("xl/worksheets/sheet1.xml", sheet(rows))
    return out.getvalue()


def main():
    HERE.mkdir(parents=True, exist_ok=True)
    for name, xml in SHEETS.items():
        (HERE / name).write_bytes(b"\x01" + xml.encode("utf-8"))
    regressions = HERE / "regressions"
    regressions.mkdir(exist_ok=True)
    (regressions / "repeated_long_string").write_bytes(b"\x00" + repeated_long_string_workbook())


if __name__ == "__main__":
    main()
