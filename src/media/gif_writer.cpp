// Animated GIF writer: fixed palette, changed-rectangle frames, merged delays.
#include "gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <climits>
#include <unordered_map>

namespace kestrava::app {

namespace {
// Every colour the match screen's pitch, sprites and captions use, then a few greys for
// whatever else appears. 32 entries: GIF colour tables come in powers of two.
const std::vector<unsigned> kPalette = {
    0x000000, 0x007B00, 0xFFFFFF, 0x0000FF, 0xFF0000, 0xFFFFA5, 0xC0C0C0, 0xFFFF00, 0x000080, 0x00FF00, 0x808080,
    0x404040, 0x202020, 0x606060, 0xA0A0A0, 0xE0E0E0, 0x003D00, 0x7FBD7F, 0x7F7FFF, 0xFF7F7F, 0x7F7F00, 0x00007F,
    0x7F0000, 0x210873, 0x184AFF, 0x73FF00, 0x303030, 0x505050, 0x707070, 0x909090, 0xB0B0B0, 0xD0D0D0,
};

// The colour table holds the palette and, after it, one index that no frame colour maps to:
// inside a changed rectangle, pixels that did not change are written with it as transparent,
// so the viewer keeps what it shows there and the compressor sees long runs of one value.
constexpr int kTransparent = 32;
constexpr int kColourTableSize = 64;  // a power of two above kTransparent

int ColourDistance(unsigned a, unsigned b) {
    const int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
    const int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
    const int db = int(a & 0xFF) - int(b & 0xFF);
    return dr * dr + dg * dg + db * db;
}
}  // namespace

unsigned char GifWriter::PaletteIndex(std::uint32_t colour) {
    static std::unordered_map<unsigned, unsigned char> cache;
    const unsigned rgb = colour & 0xFFFFFF;
    const auto it = cache.find(rgb);
    if (it != cache.end()) return it->second;
    int best = 0, bestDistance = INT_MAX;
    for (int i = 0; i < int(kPalette.size()); ++i) {
        const int d = ColourDistance(rgb, kPalette[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    cache.emplace(rgb, static_cast<unsigned char>(best));
    return static_cast<unsigned char>(best);
}

GifWriter::~GifWriter() {
    if (gif_) {
        int err = 0;
        EGifCloseFile(gif_, &err);
    }
}

bool GifWriter::Open(const QString& path, int width, int height, QString* error) {
    // giflib writes through our function into the program's output file: the file is created
    // the usual way (0666 less the umask, where giflib's own would be 0600), it may be a FIFO
    // or standard output, and a failed write or close comes back with the system's reason
    // rather than giflib's "failed to close given file".
    QString reason;
    if (!file_.Open(path, OutputFile::Keep::Streamed, &reason)) {
        if (error) *error = QStringLiteral("cannot write %1: %2").arg(OutputName(path), reason);
        return false;
    }
    const QString name = file_.Name();
    int err = 0;
    gif_ = EGifOpen(&file_, WriteToFile, &err);
    if (!gif_) {
        if (error) *error = QStringLiteral("cannot write %1: %2").arg(name, GifErrorString(err));
        file_.Drop();
        return false;
    }
    width_ = width;
    height_ = height;
    EGifSetGifVersion(gif_, true);
    ColorMapObject* map = GifMakeMapObject(kColourTableSize, nullptr);
    if (!map) {  // out of memory
        if (error) *error = QStringLiteral("cannot write %1: out of memory").arg(name);
        EGifCloseFile(gif_, &err);
        gif_ = nullptr;
        file_.Drop();
        return false;
    }
    for (int i = 0; i < kColourTableSize; ++i) map->Colors[i] = GifColorType{0, 0, 0};
    for (int i = 0; i < int(kPalette.size()); ++i) {
        map->Colors[i].Red = (kPalette[i] >> 16) & 0xFF;
        map->Colors[i].Green = (kPalette[i] >> 8) & 0xFF;
        map->Colors[i].Blue = kPalette[i] & 0xFF;
    }
    const bool ok = EGifPutScreenDesc(gif_, width, height, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    // Loop forever (the NETSCAPE2.0 application extension).
    const unsigned char app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const unsigned char loop[] = {1, 0, 0};
    const bool okLoop = EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
                        EGifPutExtensionBlock(gif_, sizeof app, app) == GIF_OK &&
                        EGifPutExtensionBlock(gif_, sizeof loop, loop) == GIF_OK &&
                        EGifPutExtensionTrailer(gif_) == GIF_OK;
    if (!ok || !okLoop) {
        if (error) *error = QStringLiteral("cannot write %1: %2").arg(name, FailureText(GifErrorString(gif_->Error)));
        EGifCloseFile(gif_, &err);
        gif_ = nullptr;
        file_.Drop();
        return false;
    }
    shown_.assign(size_t(width) * height, 0xFF);  // nothing shown yet: the first frame is whole
    return true;
}

std::vector<unsigned char> GifWriter::IndexFrame(const RgbImage& frame, int width, int height) {
    // Outside the frame (a smaller one): black, index 0.
    std::vector<unsigned char> indices(size_t(width) * height, 0);
    // Frames are long runs of one colour (grass, the black strip): look a colour up only
    // when it changes.
    unsigned last = 0xFFFFFFFFu;
    unsigned char lastIndex = 0;
    const int rows = std::min(height, frame.height), columns = std::min(width, frame.width);
    for (int y = 0; y < rows; ++y) {
        const std::uint32_t* line = frame.pixels.data() + size_t(y) * frame.width;
        for (int x = 0; x < columns; ++x) {
            const unsigned rgb = line[x] & 0xFFFFFFu;
            if (rgb != last) {
                last = rgb;
                lastIndex = PaletteIndex(rgb);
            }
            indices[size_t(y) * width + x] = lastIndex;
        }
    }
    return indices;
}

void GifWriter::AddFrame(const RgbImage& frame, int delayCs) {
    if (!gif_ || failed_) return;
    AddIndexedFrame(IndexFrame(frame, width_, height_), delayCs);
}

void GifWriter::AddIndexedFrame(std::vector<unsigned char> indices, int delayCs) {
    if (!gif_ || failed_ || indices.size() != size_t(width_) * height_) return;
    if (havePending_ && indices == pending_) {
        pendingDelay_ += delayCs;  // nothing moved: show the previous frame longer
        return;
    }
    if (havePending_ && !WritePending()) return;
    pending_ = std::move(indices);
    pendingDelay_ = delayCs;
    havePending_ = true;
}

bool GifWriter::WritePending() {
    // Bounding box of what differs from what the viewer already shows.
    int left = width_, top = height_, right = -1, bottom = -1;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const size_t i = size_t(y) * width_ + x;
            if (pending_[i] != shown_[i]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) left = top = right = bottom = 0;  // identical: a one-pixel frame carries the delay
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = std::min(pendingDelay_, 65535);
    gcb.TransparentColor = kTransparent;
    GifByteType ext[4];
    const size_t len = EGifGCBToExtension(&gcb, ext);
    const int w = right - left + 1, h = bottom - top + 1;
    bool ok = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(len), ext) == GIF_OK &&
              EGifPutImageDesc(gif_, left, top, w, h, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<size_t>(w));
    for (int y = top; ok && y <= bottom; ++y) {
        const size_t start = size_t(y) * width_ + left;
        for (int x = 0; x < w; ++x)
            row[x] = pending_[start + x] == shown_[start + x] ? GifPixelType(kTransparent) : pending_[start + x];
        ok = EGifPutLine(gif_, row.data(), w) == GIF_OK;
    }
    if (!ok) {
        failed_ = true;
        return false;
    }
    for (int y = top; y <= bottom; ++y)
        std::copy_n(pending_.data() + size_t(y) * width_ + left, w, shown_.data() + size_t(y) * width_ + left);
    havePending_ = false;
    return true;
}

bool GifWriter::Close(QString* error) {
    if (!gif_) return !failed_;
    if (havePending_) WritePending();
    int err = 0;
    const bool closed = EGifCloseFile(gif_, &err) == GIF_OK;
    gif_ = nullptr;
    // A full disk shows up on the last flush at the latest.
    QString reason;
    const bool flushed = file_.Close(&reason);
    if (failed_ || !closed || !flushed) {
        if (error)
            *error = QStringLiteral("writing %1 failed: %2")
                         .arg(file_.Name(), flushed ? FailureText(GifErrorString(err)) : reason);
        return false;
    }
    return true;
}

int GifWriter::WriteToFile(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* file = static_cast<OutputFile*>(gif->UserData);
    return file->Write(reinterpret_cast<const char*>(bytes), length) == length ? length : 0;
}

QString GifWriter::FailureText(const char* gifReason) const {
    // The file's own error, when it has one, says what went wrong (a full disk); giflib only
    // knows that a write failed.
    if (!file_.Failure().isEmpty()) return file_.Failure();
    return QString::fromUtf8(gifReason ? gifReason : "unknown error");
}

}  // namespace kestrava::app
