#!/usr/bin/env python3
"""Draws the two animated sketches of the Oberix settings tutorial.

    scripts/oberix-tutorial-gifs.py src/oberix/src/ui/assets/images

Each is a sketch of the security server's console (no text, bars stand for
it): the first walks from the "Síntese" menu to the Alert Gateway's edit form
and rings its address and key fields in turn; the second opens the gateway's
event synchronisation and rings the trigger code and the source number.
Plain Python: rectangles on a palette, written as a looping GIF89a with our
own LZW coder.
"""
import struct
import sys

W, H = 640, 360
PALETTE = [
    (0x1E, 0x22, 0x2A),  # 0 background
    (0x2C, 0x32, 0x3D),  # 1 panel
    (0x3B, 0x43, 0x52),  # 2 bar (text)
    (0x5A, 0x64, 0x75),  # 3 field border
    (0x23, 0x9B, 0xD8),  # 4 highlight
    (0xF5, 0xF7, 0xFA),  # 5 light bar
    (0x17, 0x1A, 0x20),  # 6 sidebar
    (0x8A, 0x93, 0xA3),  # 7 grey bar
]


class Frame:
    def __init__(self):
        self.px = bytearray([0]) * (W * H)

    def rect(self, x, y, w, h, c):
        x0, y0, x1, y1 = max(0, x), max(0, y), min(W, x + w), min(H, y + h)
        if x1 <= x0 or y1 <= y0:
            return
        row = bytes([c]) * (x1 - x0)
        for yy in range(y0, y1):
            self.px[yy * W + x0:yy * W + x1] = row

    def ring(self, x, y, w, h, c, t=3):
        self.rect(x, y, w, t, c)
        self.rect(x, y + h - t, w, t, c)
        self.rect(x, y, t, h, c)
        self.rect(x + w - t, y, t, h, c)


def console(f, menu):
    f.rect(0, 0, W, 36, 1)
    f.rect(16, 12, 90, 12, 4)
    f.rect(0, 36, 140, H - 36, 6)
    for i in range(6):
        f.rect(16, 60 + i * 34, 100, 12, 4 if i == menu else 7)


def form(f, rows):
    f.rect(164, 56, 456, 284, 1)
    f.rect(184, 72, 180, 14, 5)
    for i in range(rows):
        y = 110 + i * 60
        f.rect(184, y, 140, 10, 7)
        f.ring(184, y + 16, 260, 30, 3, 2)
        f.rect(194, y + 27, 90, 8, 2)


def table(f, chosen):
    f.rect(164, 56, 456, 284, 1)
    f.rect(184, 72, 160, 14, 5)
    for i in range(5):
        y = 110 + i * 40
        f.rect(184, y, 416, 30, 4 if i == chosen else 2)
        f.rect(196, y + 11, 120, 8, 5 if i == chosen else 7)


def first_frames():
    frames = []
    for step in range(4):  # the menu and the gateway's row
        f = Frame()
        console(f, 2 if step >= 1 else -1)
        table(f, 1 if step >= 2 else -1)
        frames.append((f, 60))
    for field in range(3):  # address, access key, secret key
        for blink in (True, False, True):
            f = Frame()
            console(f, 2)
            form(f, 3)
            if blink:
                f.ring(178, 104 + field * 60, 272, 58, 4, 4)
            frames.append((f, 40))
    return frames


def second_frames():
    frames = []
    for step in range(3):
        f = Frame()
        console(f, 2)
        table(f, 1)
        if step >= 1:
            f.rect(470, 110 + 40 + 4, 110, 22, 5)  # the row's operations menu
        if step >= 2:
            f.ring(466, 150, 118, 30, 4, 3)
        frames.append((f, 60))
    for field in range(2):  # trigger code, source number
        for blink in (True, False, True):
            f = Frame()
            console(f, 2)
            form(f, 2)
            if blink:
                f.ring(178, 104 + field * 60, 272, 58, 4, 4)
            frames.append((f, 40))
    return frames


def lzw(pixels, min_size=3):
    clear, end = 1 << min_size, (1 << min_size) + 1
    size = min_size + 1
    table = {bytes([i]): i for i in range(clear)}
    nxt = end + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    emit(clear)
    w = b""
    for p in pixels:
        wc = w + bytes([p])
        if wc in table:
            w = wc
            continue
        emit(table[w])
        if nxt < 4096:
            table[wc] = nxt
            nxt += 1
            if nxt > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {bytes([i]): i for i in range(clear)}
            nxt, size = end + 1, min_size + 1
        w = bytes([p])
    if w:
        emit(table[w])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def write_gif(path, frames):
    with open(path, "wb") as out:
        out.write(b"GIF89a" + struct.pack("<HHBBB", W, H, 0xF2, 0, 0))
        for r, g, b in PALETTE:
            out.write(bytes([r, g, b]))
        out.write(b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00")  # loop for ever
        for frame, delay in frames:
            out.write(b"\x21\xF9\x04\x04" + struct.pack("<H", delay) + b"\x00\x00")
            out.write(b"\x2C" + struct.pack("<HHHHB", 0, 0, W, H, 0))
            data = lzw(frame.px)
            out.write(b"\x03")
            for i in range(0, len(data), 255):
                chunk = data[i:i + 255]
                out.write(bytes([len(chunk)]) + chunk)
            out.write(b"\x00")
        out.write(b"\x3B")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "src/oberix/src/ui/assets/images"
    write_gif(folder + "/oberix_one.gif", first_frames())
    write_gif(folder + "/oberix_two.gif", second_frames())


if __name__ == "__main__":
    main()
