#!/usr/bin/env python3
# Packs the window icon's PNG sizes into the Windows icon of the program and the installer:
#   packaging/windows/make_icon.py data/icons/hicolor packaging/windows/velbrano.ico
# Each size is stored as its PNG, which Windows reads from Vista on; the output is committed.
import struct
import sys
from pathlib import Path

SIZES = (16, 24, 32, 48, 64, 128, 256)


def main(hicolor: Path, out: Path) -> None:
    images = [(size, (hicolor / f"{size}x{size}" / "apps" / "velbrano.png").read_bytes()) for size in SIZES]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, png in images:
        # Width and height 0 stand for 256; 32 bits a pixel, one plane.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    out.write_bytes(header + entries + data)


if __name__ == "__main__":
    main(Path(sys.argv[1]), Path(sys.argv[2]))
