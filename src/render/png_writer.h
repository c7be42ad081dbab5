// A PNG file of a pixel buffer, written with the standard library alone, so every program of
// the project (the command line without a GUI, the library, the page) can write one. The image
// is 8-bit RGB (the buffer's alpha is dropped); its data is compressed with deflate's fixed
// Huffman codes and a greedy LZ77 search, which a picture of a few flat colours shrinks well
// enough without the cost of building dynamic codes.
#pragma once

#include <cstdint>
#include <vector>

#include "render/draw_entity.h"

namespace kestrava {

// The whole file's bytes; an empty buffer (no pixels, or a side of 0) gives an empty vector.
std::vector<std::uint8_t> EncodePng(const PixelBuffer& image);

// The checksums the format uses, for tests and for other chunk writers.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size);

// The zlib stream (header, fixed-code deflate blocks, Adler-32) of `data`.
std::vector<std::uint8_t> ZlibCompress(const std::vector<std::uint8_t>& data);

}  // namespace kestrava
