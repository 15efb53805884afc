"""Saving openpyxl workbooks byte for byte the same on every run: openpyxl stamps each zip
entry with the current time, so the entries are rewritten with one fixed time."""
import datetime
import io
import zipfile

FIXED_TIME = (2024, 9, 1, 0, 0, 0)


def save_fixed(workbook, path):
    workbook.properties.created = datetime.datetime(*FIXED_TIME)
    workbook.properties.modified = datetime.datetime(*FIXED_TIME)
    buffer = io.BytesIO()
    workbook.save(buffer)
    buffer.seek(0)
    with zipfile.ZipFile(buffer) as source, zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as target:
        for info in source.infolist():
            entry = zipfile.ZipInfo(info.filename, FIXED_TIME)
            entry.compress_type = zipfile.ZIP_DEFLATED
            target.writestr(entry, source.read(info.filename))
