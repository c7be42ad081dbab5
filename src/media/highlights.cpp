// Highlights: the ring of recent frames, the moments kept from it, and the clip written at the end.
#include "highlights.h"

#include <algorithm>

namespace kestrava::app {

bool Highlights::Open(const QString& path, int width, int height, QString* error) {
    width_ = width;
    height_ = height;
    open_ = gif_.Open(path, width, height, error);
    return open_;
}

void Highlights::Moment(Kind kind) {
    if (!open_) return;
    const bool active = !clips_.empty() && clips_.back().active;
    if (kind == Kind::Goal && !hadGoal_) {
        // A match with goals shows its goals only.
        hadGoal_ = true;
        std::erase_if(clips_, [](const Clip& c) { return !c.active; });
    } else if (kind != Kind::Goal && hadGoal_ && !active) {
        return;
    }
    Clip* clip = active ? &clips_.back() : nullptr;
    if (!clip) {
        // The moment starts some seconds back; when that reaches into the moment before, it
        // carries that one on instead of repeating its frames.
        long start = LastSerial() - kLeadFrames + 1;
        if (!clips_.empty() && !clips_.back().frames.empty() && clips_.back().frames.back().serial + 1 >= start) {
            clip = &clips_.back();
            start = clip->frames.back().serial + 1;
        } else {
            clips_.push_back(Clip{});
            clip = &clips_.back();
            clip->kind = kind;
        }
        for (const Frame& f : ring_)
            if (f.serial >= start) clip->frames.push_back({f.serial, qCompress(f.pixels, 1)});
        clip->active = true;
    }
    clip->kind = std::max(clip->kind, kind);
    switch (kind) {
    case Kind::Goal:  // to the end of its banner
        clip->waitBanner = true;
        clip->bannerSeen = false;
        clip->tail = 0;
        break;
    case Kind::Penalty:  // its banner, then the run-up (the kick is a shot of its own)
        clip->waitBanner = true;
        clip->bannerSeen = false;
        clip->tail = kTailFrames;
        break;
    case Kind::Shot:
        if (!clip->waitBanner || clip->tail > 0) clip->tail = std::max(clip->tail, kTailFrames);
        break;
    }
}

void Highlights::AddFrame(const RgbImage& frame, bool bannerUp) {
    if (!open_) return;
    std::vector<unsigned char> indices = GifWriter::IndexFrame(frame, width_, height_);
    Frame f{nextSerial_++, QByteArray(reinterpret_cast<const char*>(indices.data()), qsizetype(indices.size()))};
    if (!clips_.empty() && clips_.back().active) {
        Clip& clip = clips_.back();
        bool done = false;
        if (clip.waitBanner) {
            if (bannerUp) {
                clip.bannerSeen = true;
            } else if (clip.bannerSeen) {
                clip.waitBanner = false;
                done = clip.tail == 0;  // a goal ends with its banner
            }
        }
        if (!done) {
            clip.frames.push_back({f.serial, qCompress(f.pixels, 1)});
            done = (!clip.waitBanner && clip.tail > 0 && --clip.tail == 0) ||
                   clip.frames.size() >= size_t(kMaxMomentFrames);
        }
        if (done) Finish(clip);  // may drop it: not used after this
    }
    ring_.push_back(std::move(f));
    while (ring_.size() > size_t(kLeadFrames)) ring_.pop_front();
}

void Highlights::Finish(Clip& clip) {
    clip.active = false;
    clip.waitBanner = false;
    clip.tail = 0;
    if (clip.kind == Kind::Goal) return;
    // At most a few moments of a goalless match: penalties before shots, earlier before later.
    while (std::count_if(clips_.begin(), clips_.end(), [](const Clip& c) { return c.kind != Kind::Goal; }) >
           kMaxMoments) {
        auto worst = clips_.end();
        for (auto it = clips_.begin(); it != clips_.end(); ++it)
            if (it->kind != Kind::Goal && (worst == clips_.end() || it->kind <= worst->kind)) worst = it;
        clips_.erase(worst);
    }
}

bool Highlights::Close(QString* error) {
    if (!open_) return true;
    open_ = false;
    if (!clips_.empty() && clips_.back().active) Finish(clips_.back());
    long last = -2;
    for (const Clip& clip : clips_) {
        if (clip.frames.empty()) continue;
        if (last >= 0 && clip.frames.front().serial != last + 1)
            gif_.AddIndexedFrame(std::vector<unsigned char>(size_t(width_) * height_, 0), kGapDelayCs);
        for (const Frame& f : clip.frames) {
            const QByteArray pixels = qUncompress(f.pixels);
            gif_.AddIndexedFrame(std::vector<unsigned char>(pixels.begin(), pixels.end()));
        }
        last = clip.frames.back().serial;
    }
    // Nothing happened at all: the clip is the last picture of the match.
    if (last == -2 && !ring_.empty())
        gif_.AddIndexedFrame(std::vector<unsigned char>(ring_.back().pixels.begin(), ring_.back().pixels.end()));
    clips_.clear();
    ring_.clear();
    return gif_.Close(error);
}

}  // namespace kestrava::app
