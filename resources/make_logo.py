#!/usr/bin/python3
"""Draws logo.png: a rounded tile with a letter T over a small bar chart.

Run with Debian's Python (python3-pil): /usr/bin/python3 resources/make_logo.py
"""
from pathlib import Path

from PIL import Image, ImageDraw

SIZE = 140
SCALE = 4  # drawn large, then scaled down for smooth edges
S = SIZE * SCALE

BACKGROUND = (23, 78, 121)
LETTER = (255, 255, 255)
BARS = [(244, 180, 0), (92, 184, 92), (91, 192, 222)]


def main() -> None:
    image = Image.new("RGBA", (S, S), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle((0, 0, S - 1, S - 1), radius=S // 6, fill=BACKGROUND)

    # The letter T: a top bar and a stem.
    margin = S // 6
    bar_height = S // 9
    draw.rounded_rectangle((margin, margin, S - margin, margin + bar_height), radius=bar_height // 3, fill=LETTER)
    stem = S // 9
    draw.rounded_rectangle((S // 2 - stem // 2, margin, S // 2 + stem // 2, S - margin),
                           radius=stem // 3, fill=LETTER)

    # Three rising bars at the lower right, a report's chart.
    base = S - margin
    width = S // 14
    gap = S // 40
    left = S // 2 + stem // 2 + gap * 2
    for i, colour in enumerate(BARS):
        height = S // 8 + i * S // 10
        x = left + i * (width + gap)
        draw.rounded_rectangle((x, base - height, x + width, base), radius=width // 4, fill=colour)

    # Mirrored bars at the lower left, so the tile stays balanced.
    right = S // 2 - stem // 2 - gap * 2
    for i, colour in enumerate(reversed(BARS)):
        height = S // 8 + (2 - i) * S // 10
        x = right - (i + 1) * width - i * gap
        draw.rounded_rectangle((x, base - height, x + width, base), radius=width // 4, fill=colour)

    image = image.resize((SIZE, SIZE), Image.LANCZOS)
    image.save(Path(__file__).with_name("logo.png"), optimize=True)


if __name__ == "__main__":
    main()
