#!/usr/bin/env python3
"""Compares a screen drawn by the Windows build with the Linux reference of the same state.

    compare_screens.py <reference.png> <actual.png> <difference.png> <design width> <design height>
                       <button left> <button top> <button width> <button height>

The design screen's size and the rectangle of the start button on it come from design_places.sh
(design_screen and start_button_area).

The actual screen may be the reference's logical size drawn at a Windows scale (1920 x 1080 at
125 % against a reference of 1536 x 864): it is then brought down to the reference's size first.
Texts are drawn by another engine under Windows (the same faces, but other hinting, advances
and weights), and the button by another widget style, so pixels are not compared one by one.
Both screens are cut into cells of 16 x 16 pixels and each cell's average colour is compared.
A cell whose average differs by more than CELL_LEVELS in any channel is changed; more than
CHANGED_CELLS changed cells (on the design screen of 1024 x 768; in proportion to the area on a
larger one) fail. Measured on the start screen: the Windows build under Wine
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


def on_styled(col, row, width, height, design, styled):
    """Whether the cell touches the start button, styled (left, top, width, height) on the design
    screen; on another screen it is scaled with the layout."""
    fw, fh = width / design[0], height / design[1]
    left, top, w, h = styled[0] * fw, styled[1] * fh, styled[2] * fw, styled[3] * fh
    return (col * CELL < left + w and (col + 1) * CELL > left and
            row * CELL < top + h and (row + 1) * CELL > top)


def pixels(path, width=None, height=None):
    """The RGB bytes of an image, scaled by box averaging to width x height when given."""
    args = ["convert", path]
    if width:
        args += ["-scale", f"{width}x{height}!"]
    return subprocess.run(args + ["-depth", "8", "rgb:-"], check=True, capture_output=True).stdout


def size(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True)
    return tuple(int(v) for v in out.stdout.split())


def main(reference, actual, difference_file, design, styled):
    width, height = size(reference)
    actual_width, actual_height = size(actual)
    # A scaled screen holds the reference's logical size: the same factor both ways, to the pixel.
    if actual_width * height != actual_height * width or actual_width < width:
        print(f"the screens differ in size: {width}x{height} and {actual_width}x{actual_height}")
        return 1
    cols, rows = width // CELL, height // CELL
    ref = pixels(reference, cols, rows)
    act = pixels(actual, cols, rows)
    allowed = CHANGED_CELLS * width * height // (design[0] * design[1])
    changed = []
    largest = 0
    for i in range(cols * rows):
        delta = max(abs(ref[3 * i + c] - act[3 * i + c]) for c in range(3))
        largest = max(largest, delta)
        if delta > CELL_LEVELS:
            changed.append((i % cols, i // cols, delta))

    full = bytearray(pixels(actual, width, height))
    for col, row, _ in changed:
        for y in range(row * CELL, (row + 1) * CELL):
            for x in range(col * CELL, (col + 1) * CELL):
                if y in (row * CELL, (row + 1) * CELL - 1) or x in (col * CELL, (col + 1) * CELL - 1):
                    full[3 * (y * width + x):3 * (y * width + x) + 3] = b"\xff\x00\xff"
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "rgb:-", difference_file],
                   input=bytes(full), check=True)

    where = ", ".join(f"({c * CELL},{r * CELL}) by {d}" for c, r, d in changed[:10])
    print(f"{len(changed)} of {cols * rows} cells of {CELL}x{CELL} differ by more than {CELL_LEVELS} levels "
          f"(at most {allowed} may; the largest difference is {largest})" + (f": {where}" if where else ""))
    astray = [(c * CELL, r * CELL) for c, r, _ in changed if not on_styled(c, r, width, height, design, styled)]
    if astray:
        print(f"{len(astray)} of them off the start button, where nothing may change: {astray[:10]}")
    return 0 if len(changed) <= allowed and not astray else 1


if __name__ == "__main__":
    numbers = [int(v) for v in sys.argv[4:10]]
    sys.exit(main(*sys.argv[1:4], numbers[0:2], numbers[2:6]))
