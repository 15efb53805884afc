#!/usr/bin/python3
"""Writes the seed inputs of the docx template fuzz target into corpus/docx_template.

The first byte of a seed chooses what the rest is (see docx_template.cpp): 0 a whole .docx,
1 the body part, 2 a header part, 3 names separated by the byte 0xFE. Deterministic: the
zip entries carry a fixed time.
"""
import io
import pathlib
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE / "corpus" / "docx_template"

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships"
WORD_MAIN = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"
SHEET_MAIN = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"


def paragraph(text):
    return f'<w:p><w:r><w:t xml:space="preserve">{text}</w:t></w:r></w:p>'


def document(body):
    return f'<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="{W}" xmlns:r="{REL}"><w:body>{body}</w:body></w:document>'


def package(main_type=WORD_MAIN, body=paragraph("{{ФИО}}"), document_rels=""):
    parts = {
        "[Content_Types].xml": (
            '<?xml version="1.0" encoding="UTF-8"?>'
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            f'<Override PartName="/word/document.xml" ContentType="{main_type}"/></Types>'),
        "_rels/.rels": (
            f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG_REL}">'
            f'<Relationship Id="rId1" Type="{REL}/officeDocument" Target="word/document.xml"/></Relationships>'),
        "word/document.xml": document(body),
    }
    if document_rels:
        parts["word/_rels/document.xml.rels"] = (
            f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG_REL}">{document_rels}</Relationships>')
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, text in parts.items():
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, text.encode("utf-8"))
    return data.getvalue()


def declared_size_lie():
    """A whole package whose directory declares its first part at 128 MB, with a compressed
    size of almost 4 GB so that no ratio looks suspicious."""
    data = bytearray(package())
    central = data.find(b"PK\x01\x02")
    data[central + 20:central + 28] = (0xFFFFFF1F).to_bytes(4, "little") + (128 << 20).to_bytes(4, "little")
    return bytes(data)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    seeds = {
        "good_template": b"\x00" + package(),
        "declared_size_lie": b"\x00" + declared_size_lie(),
        "workbook_renamed": b"\x00" + package(main_type=SHEET_MAIN),
        "relationship_outside": b"\x00" + package(
            document_rels=f'<Relationship Id="rId9" Type="{REL}/header" Target="../../etc/passwd"/>'),
        "nested_deep_body": b"\x01" + document("<x>" * 20000 + paragraph("{{ФИО}}") + "</x>" * 20000).encode(),
        "repeated_placeholder_body": b"\x01" + document(paragraph("{{ФИО}}" * 16000)).encode(),
        "header_with_placeholder": b"\x02" + (
            f'<w:hdr xmlns:w="{W}">' + paragraph("{{Группа}} {{ФИО}}") + "</w:hdr>").encode(),
        "names_with_controls": b"\x03" + b"\xfe".join(
            s.encode() for s in ["Иванов\0А", "Иванов\0Б", "Иванов\x1fА", "Иванов_А_2", "иванов_а", "CON", "..",
                                 "a/b:c", " ", "ж" * 200]),
    }
    for name, data in seeds.items():
        (OUT / name).write_bytes(data)


if __name__ == "__main__":
    main()
