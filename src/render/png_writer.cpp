// The PNG writer: chunks, the zlib stream and a deflate of fixed Huffman codes (RFC 1950,
// RFC 1951, PNG 1.2).
#include "render/png_writer.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kestrava {

namespace {

// Builds the bytes of a PNG file in memory from a pixel buffer. EncodePng flattens the rows into
// filter-prefixed RGB bytes, ZlibCompress puts Deflate's output between a two-byte header and an
// Adler-32, and PutChunk frames each part with its length and CRC. Deflate finds repeats through
// hash chains and sends literals and matches through PutLiteral and PutMatch into one BitWriter.
// That writer holds back up to seven bits, so Finish must run before anything else is appended to
// the same vector.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Bits go out least significant first, as deflate packs them.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void Put(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if ((value >> i) & 1u) byte_ |= std::uint8_t(1u << used_);
            if (++used_ == 8) Flush();
        }
    }
    // A Huffman code is packed from its most significant bit.
    void PutCode(std::uint32_t code, int length) {
        // Sends the top bit first, the reverse of Put: code 0x30 of length 8 starting on a byte
        // boundary is stored as 0x0C.
        for (int i = length - 1; i >= 0; --i) Put((code >> i) & 1u, 1);
    }
    // Pads the last partial byte with zero bits; on a byte boundary it adds nothing.
    void Finish() {
        if (used_ > 0) Flush();
    }

private:
    void Flush() {
        out_.push_back(byte_);
        byte_ = 0;
        used_ = 0;
    }
    // The caller's vector, appended to in place, so it must outlive the writer.
    std::vector<std::uint8_t>& out_;
    std::uint8_t byte_ = 0;
    int used_ = 0;
};

// The fixed code's four ranges have lengths 8, 9, 7 and 8. Symbol 65 becomes 0x71 in 8 bits, and
// the end mark 256 becomes seven zero bits.
void PutLiteral(BitWriter& bits, int symbol) {
    if (symbol <= 143) bits.PutCode(0x30u + unsigned(symbol), 8);
    else if (symbol <= 255) bits.PutCode(0x190u + unsigned(symbol - 144), 9);
    else if (symbol <= 279) bits.PutCode(unsigned(symbol - 256), 7);
    else bits.PutCode(0xC0u + unsigned(symbol - 280), 8);
}

constexpr std::array<int, 29> kLengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase{1,   2,   3,    4,    5,    7,    9,    13,    17,    25,
                                            33,  49,  65,   97,   129,  193,  257,  385,   513,   769,
                                            1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Needs length 3..258 and distance 1..32768, or the searches below run off the tables. Length 20
// takes base 19 (symbol 269) plus 1 in two extra bits; distance 100 takes base 97 (code 13) plus 3
// in five extra bits.
void PutMatch(BitWriter& bits, int length, int distance) {
    int l = 28;
    while (kLengthBase[std::size_t(l)] > length) --l;
    PutLiteral(bits, 257 + l);
    bits.Put(std::uint32_t(length - kLengthBase[std::size_t(l)]), kLengthExtra[std::size_t(l)]);
    int d = 29;
    while (kDistanceBase[std::size_t(d)] > distance) --d;
    bits.PutCode(std::uint32_t(d), 5);
    bits.Put(std::uint32_t(distance - kDistanceBase[std::size_t(d)]), kDistanceExtra[std::size_t(d)]);
}

// The furthest distance the tables can express: 24577 plus the 8191 that 13 extra bits hold.
constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kMaxChain = 64;  // candidates tried per position: enough for flat pictures
constexpr int kHashBits = 15;

void Deflate(const std::vector<std::uint8_t>& data, std::vector<std::uint8_t>& out) {
    BitWriter bits(out);
    bits.Put(1, 1);  // the one and last block
    bits.Put(1, 2);  // fixed Huffman codes
    const int n = int(data.size());
    // Newest position for each hash; previous links each position to the older one with the same
    // hash, and -1 ends a chain.
    std::vector<int> head(std::size_t(1) << kHashBits, -1);
    std::vector<int> previous(std::size_t(n > 0 ? n : 1), -1);
    auto hashAt = [&](int i) {
        const std::uint32_t v = std::uint32_t(data[std::size_t(i)]) << 16 |
                                std::uint32_t(data[std::size_t(i) + 1]) << 8 | data[std::size_t(i) + 2];
        // The product wraps at 32 bits and its top 15 bits index head. Collisions cost only time,
        // since the search compares the bytes themselves.
        return int((v * 2654435761u) >> (32 - kHashBits));
    };
    auto insert = [&](int i) {
        // The hash reads three bytes, so the last two positions are never entered.
        if (i + kMinMatch > n) return;
        const int h = hashAt(i);
        previous[std::size_t(i)] = head[std::size_t(h)];
        head[std::size_t(h)] = i;
    };
    int i = 0;
    while (i < n) {
        int bestLength = 0, bestDistance = 0;
        if (i + kMinMatch <= n) {
            const int limit = std::min(kMaxMatch, n - i);
            int candidate = head[std::size_t(hashAt(i))];
            // Chains run from newest to oldest, so distances only grow and the first one beyond
            // the window ends the search.
            for (int tries = 0; candidate >= 0 && i - candidate <= kWindow && tries < kMaxChain; ++tries) {
                int length = 0;
                // The match may run past i into the bytes it is describing: ten equal bytes become
                // one literal and a match of length 9 at distance 1.
                while (length < limit && data[std::size_t(candidate + length)] == data[std::size_t(i + length)])
                    ++length;
                // Strictly longer only, so a tie keeps the nearer candidate.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = i - candidate;
                    if (length == limit) break;
                }
                candidate = previous[std::size_t(candidate)];
            }
        }
        if (bestLength >= kMinMatch) {
            PutMatch(bits, bestLength, bestDistance);
            // Positions inside the match are entered too, so later matches can start there.
            // Entering them only after the search keeps a position from finding itself at distance
            // 0.
            for (int k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            PutLiteral(bits, data[std::size_t(i)]);
            insert(i);
            ++i;
        }
    }
    PutLiteral(bits, 256);  // the block's end
    bits.Finish();
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& body) {
    PutBigEndian(out, std::uint32_t(body.size()));
    // The CRC covers the type and body but not the length, so it starts here.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBigEndian(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    // Inverting on entry and exit lets a caller pass an earlier result as crc and carry on over
    // the next bytes.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Reducing at every step keeps both sums below 65521, so they cannot overflow. The single
        // byte 97 gives 0x00620062, and no bytes give 1.
        a = (a + data[i]) % 65521u;
        b = (b + a) % 65521u;
    }
    return b << 16 | a;
}

std::vector<std::uint8_t> ZlibCompress(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out{0x78, 0x01};  // deflate, 32 KB window, no dictionary
    Deflate(data, out);
    // The checksum is taken over the uncompressed data.
    PutBigEndian(out, Adler32(data.data(), data.size()));
    return out;
}

std::vector<std::uint8_t> EncodePng(const PixelBuffer& image) {
    if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) return {};
    // Each row: filter type 0, then R, G, B.
    std::vector<std::uint8_t> raw;
    raw.reserve(std::size_t(image.height) * (std::size_t(image.width) * 3 + 1));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        // The stride counts pixels, not bytes; any beyond the width are skipped.
        const std::uint32_t* row = image.pixels + std::size_t(y) * std::size_t(image.stride);
        for (int x = 0; x < image.width; ++x) {
            raw.push_back(std::uint8_t(row[x] >> 16));
            raw.push_back(std::uint8_t(row[x] >> 8));
            raw.push_back(std::uint8_t(row[x]));
        }
    }
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, std::uint32_t(image.width));
    PutBigEndian(header, std::uint32_t(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", ZlibCompress(raw));
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace kestrava
