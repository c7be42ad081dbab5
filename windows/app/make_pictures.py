#!/usr/bin/env python3
"""The Windows program's pictures, made by the build:

    make_pictures.py OUT.cpp OUT.ico CLOSE.png EXIT.png

OUT.cpp holds the close and the exit pictures (assets/, the same files the Linux program
shows) as 32-bit pixels 0xFFRRGGBB, so the program decodes nothing at run time; the pitch
is drawn by the renderer itself. OUT.ico is the program's icon: a ball, drawn here at
16, 24, 32, 48 and 256 pixels. Standard library only (the PNGs are plain 8-bit RGB or
palette images, not interlaced, as tools/make_assets writes them)."""
import math
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, chunks = 8, []
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.append((kind, data[pos + 8:pos + 8 + length]))
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", dict(chunks)[b"IHDR"])
    if depth != 8 or colour not in (2, 3, 6) or interlace:
        sys.exit(f"{path}: only 8-bit RGB, RGBA or palette PNGs without interlacing are read")
    palette = dict(chunks).get(b"PLTE", b"")
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    channels = {2: 3, 3: 1, 6: 4}[colour]
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    pixels = []
    for line in rows:
        for x in range(width):
            if colour == 3:
                r, g, b = palette[3 * line[x]:3 * line[x] + 3]
            else:
                r, g, b = line[x * channels:x * channels + 3]
            pixels.append(0xFF000000 | r << 16 | g << 8 | b)
    return width, height, pixels


def cpp_picture(name, picture):
    width, height, pixels = picture
    words = ",".join(f"0x{p:08X}u" for p in pixels)
    return (f"const std::uint32_t k{name}Pixels[] = {{{words}}};\n"
            f"constexpr int k{name}Width = {width};\nconstexpr int k{name}Height = {height};\n")


def ball(size):
    """RGBA rows (top first) of a ball: white with black patches and a dark outline."""
    centre, radius = size / 2, size / 2 - max(1.0, size / 32)
    patches = [(0.0, 0.0, 0.30)] + [(0.82 * math.cos(a), 0.82 * math.sin(a), 0.25)
                                      for a in (math.radians(-90 + 72 * k) for k in range(5))]
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            cover = white = 0
            for sy in range(4):
                for sx in range(4):
                    px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    d = math.hypot(px - centre, py - centre)
                    if d > radius:
                        continue
                    cover += 1
                    ux, uy = (px - centre) / radius, (py - centre) / radius
                    edge = d > radius - max(1.0, size / 24)
                    patch = any(math.hypot(ux - cx, uy - cy) < r for cx, cy, r in patches)
                    white += 0 if edge or patch else 1
            a = round(255 * cover / 16)
            v = round(255 * white / cover) if cover else 0
            row.append((v, v, v, a))
        rows.append(row)
    return rows


def ico(sizes):
    images = []
    for size in sizes:
        rows = ball(size)
        header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
        pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
        mask_stride = ((size + 31) // 32) * 4
        images.append(header + pixels + bytes(mask_stride * size))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    out_cpp, out_ico, close_png, exit_png = sys.argv[1:]
    text = ("// Made by windows/app/make_pictures.py from assets/close.png and assets/exit.png.\n"
            "#include <cstdint>\n\nnamespace kestrava::win::pictures {\n\n"
            + cpp_picture("Close", read_png(close_png)) + cpp_picture("Exit", read_png(exit_png))
            + "\n}  // namespace kestrava::win::pictures\n")
    open(out_cpp, "w").write(text)
    open(out_ico, "wb").write(ico([16, 24, 32, 48, 256]))


if __name__ == "__main__":
    main()
