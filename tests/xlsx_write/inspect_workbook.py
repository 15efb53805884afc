"""Prints what openpyxl sees in a workbook, one "key=value" line each, for the writer's tests.

    sheets=A|B
    A!B2=int:2005            a cell's type and value
    A!width:B=5.0            a column width
    A!B2.fill=00FFA500 solid  fill colour and pattern of a styled cell
    A!B2.font=FF000000 bold=False
"""
import datetime
import sys

import openpyxl


def value_text(value):
    if isinstance(value, bool):
        return "bool:%s" % value
    if isinstance(value, int):
        return "int:%d" % value
    if isinstance(value, float):
        return "float:%r" % value
    if isinstance(value, datetime.datetime):
        return "datetime:%s" % value.isoformat(sep=" ")
    if isinstance(value, datetime.time):
        return "time:%s" % value.isoformat()
    return "str:%s" % value.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r")


def main(path):
    book = openpyxl.load_workbook(path)
    print("sheets=%s" % "|".join(book.sheetnames))
    for sheet in book.worksheets:
        for letter, dimension in sorted(sheet.column_dimensions.items()):
            if dimension.customWidth:
                print("%s!width:%s=%r" % (sheet.title, letter, dimension.width))
        for row in sheet.iter_rows():
            for cell in row:
                key = "%s!%s" % (sheet.title, cell.coordinate)
                if cell.value is not None:
                    print("%s=%s" % (key, value_text(cell.value)))
                    print("%s.format=%s" % (key, cell.number_format))
                if cell.fill is not None and cell.fill.fill_type:
                    print("%s.fill=%s %s" % (key, cell.fill.fgColor.rgb, cell.fill.fill_type))
                if cell.has_style:
                    color = cell.font.color.rgb if cell.font.color is not None else "none"
                    print("%s.font=%s bold=%s" % (key, color, bool(cell.font.b)))


if __name__ == "__main__":
    main(sys.argv[1])
