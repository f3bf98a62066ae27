#!/usr/bin/env python3
"""Compares a screen drawn by the Windows build with the Linux reference of the same state.

    compare_screens.py <reference.png> <actual.png> <difference.png>

Texts are drawn by another engine under Windows (the same faces, but other hinting, advances
and weights), and the button by another widget style, so pixels are not compared one by one.
Both screens are cut into cells of 16 x 16 pixels and each cell's average colour is compared.
A cell whose average differs by more than CELL_LEVELS in any channel is changed; more than
CHANGED_CELLS changed cells fail. Measured on the start screen: the Windows build under Wine
changes 7 cells, all on the start button, whose shading is the widget style's (at most 43
levels); a start button of another colour changes 23, a missing start button 20, a missing
portrait 88. The button is the one element drawn by the platform's style, so a changed cell
anywhere else fails at once: a symbol moved by 16 pixels changes 6 cells, all off the button.
The difference image is the actual screen with the changed cells outlined in magenta. Exit
status 0 when within tolerance, 1 otherwise.
"""
import subprocess
import sys

CELL = 16
CELL_LEVELS = 40
CHANGED_CELLS = 12
# cmdIniziaPartita at 1024 x 768 (its design rectangle at 15 twips a pixel): left, top, width,
# height. Only cells that touch it may differ.
STYLED = (686, 497, 127, 50)


def on_styled(col, row):
    left, top, width, height = STYLED
    return (col * CELL < left + width and (col + 1) * CELL > left and
            row * CELL < top + height and (row + 1) * CELL > top)


def pixels(path, width=None, height=None):
    """The RGB bytes of an image, scaled by box averaging to width x height when given."""
    args = ["convert", path]
    if width:
        args += ["-scale", f"{width}x{height}!"]
    return subprocess.run(args + ["-depth", "8", "rgb:-"], check=True, capture_output=True).stdout


def size(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True)
    return tuple(int(v) for v in out.stdout.split())


def main(reference, actual, difference_file):
    if size(reference) != size(actual):
        print(f"the screens differ in size: {size(reference)} and {size(actual)}")
        return 1
    width, height = size(reference)
    cols, rows = width // CELL, height // CELL
    ref = pixels(reference, cols, rows)
    act = pixels(actual, cols, rows)
    changed = []
    largest = 0
    for i in range(cols * rows):
        delta = max(abs(ref[3 * i + c] - act[3 * i + c]) for c in range(3))
        largest = max(largest, delta)
        if delta > CELL_LEVELS:
            changed.append((i % cols, i // cols, delta))

    full = bytearray(pixels(actual))
    for col, row, _ in changed:
        for y in range(row * CELL, (row + 1) * CELL):
            for x in range(col * CELL, (col + 1) * CELL):
                if y in (row * CELL, (row + 1) * CELL - 1) or x in (col * CELL, (col + 1) * CELL - 1):
                    full[3 * (y * width + x):3 * (y * width + x) + 3] = b"\xff\x00\xff"
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "rgb:-", difference_file],
                   input=bytes(full), check=True)

    where = ", ".join(f"({c * CELL},{r * CELL}) by {d}" for c, r, d in changed[:10])
    print(f"{len(changed)} of {cols * rows} cells of {CELL}x{CELL} differ by more than {CELL_LEVELS} levels "
          f"(at most {CHANGED_CELLS} may; the largest difference is {largest})" + (f": {where}" if where else ""))
    astray = [(c * CELL, r * CELL) for c, r, _ in changed if not on_styled(c, r)]
    if astray:
        print(f"{len(astray)} of them off the start button, where nothing may change: {astray[:10]}")
    return 0 if len(changed) <= CHANGED_CELLS and not astray else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
