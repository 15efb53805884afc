#!/usr/bin/env python3
"""make_icon.py SCALE_ICON LOGO OUT.ico: the Windows icon of the program, its sizes scaled from
the logo by packaging/scale_icon (built with the Linux build) and stored as PNG images, which
Windows Vista and later read inside an .ico. packaging/windows/tarvena.ico was made with
  QT_QPA_PLATFORM=offscreen packaging/windows/make_icon.py build/scale_icon resources/logo.png \
      packaging/windows/tarvena.ico"""
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

SIZES = (16, 24, 32, 48, 64, 128, 256)


def main() -> None:
    scale_icon, logo, out = sys.argv[1:4]
    images = []
    with tempfile.TemporaryDirectory() as folder:
        for size in SIZES:
            png = Path(folder) / f"{size}.png"
            subprocess.run([scale_icon, logo, str(size), str(png)], check=True)
            images.append((size, png.read_bytes()))
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, png in images:
        # A width or height of 256 is written as 0.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    Path(out).write_bytes(header + entries + data)


if __name__ == "__main__":
    main()
