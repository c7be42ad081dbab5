// Builds Kestrava's sound set and writes it as a C++ source file that is compiled into the
// program, so the program reads no sound files at run time. Run by the build (CMake), never
// by hand unless you want to listen to the cues:
//
//   make_sounds OUT.cpp DIGIT0.wav ... DIGIT8.wav [--wav-dir DIR]
//
// The nine digit files are the Russian words for 0..8 as spoken by espeak-ng (the build
// makes them). This program trims their leading and trailing silence (so a call-out starts
// on time), and synthesises the other two cues itself from noise, filters and envelopes:
//   "Click" - a short soft tap: a burst of band-passed noise with a fast decay;
//   "Goal"  - a crowd's roar (several bands of noise, each swelling at its own slow pace)
//             under a referee's pea whistle (a trilled tone: the pea flutters the pitch and
//             the loudness some 30 times a second), two seconds long, fading out.
// All cues are 16-bit mono at one rate and their levels are matched: each is scaled so its
// loudest 50 ms reach the same RMS, unless that would push a sample past the peak ceiling.
// The noise comes from a fixed-seed generator, so every build makes the same sound set.
// With --wav-dir it also writes every cue as a WAV file there, for listening and checking.
//
// Standard library only.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;           // the sound set's one rate (espeak-ng's own)
constexpr double kTargetRms = 0.20;    // loudest 50 ms of every cue, full scale = 1
constexpr double kPeakCeiling = 0.89;  // about -1 dBFS: nothing clips, even after rounding
constexpr double kSilence = 0.01;      // below this a digit's edge counts as silence
constexpr double kPi = std::numbers::pi;

using Signal = std::vector<double>;

struct Cue {
    std::string name;
    Signal samples;
};

// ---- Reading espeak-ng's WAV output -------------------------------------------------------
std::uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t Le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

bool ReadWav(const std::string& path, Signal* out, int* rate, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        *error = path + ": not a WAV file";
        return false;
    }
    int channels = 0, bits = 0;
    *rate = 0;
    for (size_t pos = 12; pos + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + pos;
        // A writer that could not seek back leaves the sizes at their maximum: stop at the file's end.
        const size_t size = std::min<size_t>(Le32(chunk + 4), bytes.size() - pos - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (Le16(chunk + 8) != 1) break;  // not PCM
            channels = Le16(chunk + 10);
            *rate = int(Le32(chunk + 12));
            bits = Le16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0 && channels > 0 && bits == 16) {
            out->clear();
            const size_t frames = size / (2 * size_t(channels));
            for (size_t i = 0; i < frames; ++i) {
                double sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += std::int16_t(Le16(chunk + 8 + (i * channels + size_t(c)) * 2)) / 32768.0;
                out->push_back(sum / channels);
            }
            return true;
        }
        pos += 8 + size + (size & 1);
    }
    *error = path + ": not 16-bit PCM";
    return false;
}

// Linear interpolation: enough for speech that is already band-limited well below both rates.
Signal Resample(const Signal& in, int from, int to) {
    if (from == to || in.empty()) return in;
    const size_t n = size_t(double(in.size()) * to / from);
    Signal out(n);
    for (size_t i = 0; i < n; ++i) {
        const double x = double(i) * from / to;
        const size_t k = std::min(size_t(x), in.size() - 1);
        const double f = x - double(k);
        out[i] = in[k] * (1 - f) + in[std::min(k + 1, in.size() - 1)] * f;
    }
    return out;
}

// Cuts the silence before the first and after the last sound, keeping a few milliseconds of
// lead-in and tail with short fades so the cut makes no click.
Signal TrimSilence(const Signal& in) {
    const auto loud = [](double v) { return std::fabs(v) > kSilence; };
    const auto first = std::find_if(in.begin(), in.end(), loud);
    if (first == in.end()) return {};
    const auto last = std::find_if(in.rbegin(), in.rend(), loud).base();
    const long lead = kRate * 3 / 1000, tail = kRate * 20 / 1000;
    const long begin = std::max(0L, long(first - in.begin()) - lead);
    const long end = std::min(long(in.size()), long(last - in.begin()) + tail);
    Signal out(in.begin() + begin, in.begin() + end);
    const long fadeIn = std::min<long>(lead, long(out.size())), fadeOut = std::min<long>(tail, long(out.size()));
    for (long i = 0; i < fadeIn; ++i) out[size_t(i)] *= double(i) / double(fadeIn);
    for (long i = 0; i < fadeOut; ++i) out[out.size() - 1 - size_t(i)] *= double(i) / double(fadeOut);
    return out;
}

// ---- Synthesis ----------------------------------------------------------------------------
// xorshift64*: a fixed seed gives the same noise on every build and every platform.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}
    double Next() {  // uniform in [-1, 1)
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return double((state_ * 2685821657736338717ULL) >> 11) / double(1ULL << 52) - 1.0;
    }

private:
    std::uint64_t state_;
};

// A second-order band-pass (constant peak gain), the usual audio-cookbook form.
class BandPass {
public:
    BandPass(double centreHz, double q) {
        const double w = 2 * kPi * centreHz / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    double Step(double x) {
        const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

Signal MakeClick() {
    const int n = kRate * 40 / 1000;
    Noise noise(0xC11C);
    BandPass band(2200, 1.2);
    Signal out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double envelope = std::min(1.0, t / 0.0008) * std::exp(-t / 0.006);
        // A little pitched body under the noise makes it a tap rather than a hiss.
        out[size_t(i)] = envelope * (band.Step(noise.Next()) + 0.3 * std::sin(2 * kPi * 1400 * t));
    }
    return out;
}

// The roar: a few bands of crowd noise, each swelling and ebbing on its own slow wave, so it
// sounds like many voices rather than a steady hiss.
Signal MakeRoar(int n) {
    struct Band {
        double hz, q, gain, swellHz, phase;
    };
    const Band bands[] = {
        {220, 0.9, 1.0, 1.3, 0.0},   {450, 1.1, 0.9, 1.9, 1.7},  {800, 1.3, 0.7, 2.6, 3.1},
        {1300, 1.6, 0.45, 3.3, 0.6}, {2400, 2.0, 0.2, 4.1, 2.2},
    };
    Noise noise(0x60A1);
    std::vector<BandPass> filters;
    for (const Band& b : bands) filters.emplace_back(b.hz, b.q);
    Signal out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        double sum = 0;
        for (size_t k = 0; k < filters.size(); ++k) {
            const Band& b = bands[k];
            const double swell = 0.75 + 0.25 * std::sin(2 * kPi * b.swellHz * t + b.phase);
            sum += b.gain * swell * filters[k].Step(noise.Next());
        }
        out[size_t(i)] = sum;
    }
    return out;
}

// A pea whistle: a tone near 2.9 kHz whose pitch and loudness flutter together as the pea
// spins, with a weak second harmonic; `from` and `to` in seconds, with soft edges.
void AddWhistle(Signal& out, double from, double to, double gain) {
    constexpr double kTone = 2900, kTrillHz = 32, kDeviation = 90;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        if (t < from || t >= to) continue;
        const double edge = std::min({1.0, (t - from) / 0.015, (to - t) / 0.03});
        const double trill = std::sin(2 * kPi * kTrillHz * (t - from));
        phase += 2 * kPi * (kTone + kDeviation * trill) / kRate;
        const double loudness = gain * edge * (0.75 + 0.25 * trill);
        out[i] += loudness * (std::sin(phase) + 0.15 * std::sin(2 * phase));
    }
}

Signal MakeGoal() {
    const int n = kRate * 2;  // the goal banner's two seconds
    Signal roar = MakeRoar(n);
    double roarPeak = 0;
    for (double v : roar) roarPeak = std::max(roarPeak, std::fabs(v));
    Signal out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        // The crowd rises in a quarter of a second, holds, and dies away over the last second.
        const double rise = std::min(1.0, t / 0.25);
        const double fade = t < 0.9 ? 1.0 : std::pow(std::cos((t - 0.9) / 1.1 * kPi / 2), 2);
        out[size_t(i)] = rise * fade * roar[size_t(i)] / roarPeak;
    }
    // The referee: one long blast as the ball goes in, then a short one.
    AddWhistle(out, 0.02, 0.62, 0.55);
    AddWhistle(out, 0.74, 0.96, 0.45);
    return out;
}

// ---- Levels and output --------------------------------------------------------------------
// The RMS of the loudest 50 ms; a shorter cue counts as padded with silence, since the ear
// hears a very short sound as quieter than a longer one of the same level.
double LoudestWindowRms(const Signal& s) {
    const size_t window = kRate / 20;
    double best = 0, sum = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += s[i] * s[i];
        if (i >= window) sum -= s[i - window] * s[i - window];
        best = std::max(best, std::sqrt(std::max(0.0, sum) / double(window)));
    }
    return best;
}

std::vector<std::int16_t> Finish(const Signal& s) {
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::fabs(v));
    const double rms = LoudestWindowRms(s);
    const double gain = (rms > 0 && peak > 0) ? std::min(kTargetRms / rms, kPeakCeiling / peak) : 0;
    std::vector<std::int16_t> out;
    out.reserve(s.size());
    for (double v : s) out.push_back(std::int16_t(std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767)));
    return out;
}

void PutLe(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
}

bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples) {
    std::string data = "RIFF";
    const std::uint32_t bytes = std::uint32_t(samples.size() * 2);
    PutLe(data, 36 + bytes, 4);
    data += "WAVEfmt ";
    PutLe(data, 16, 4);
    PutLe(data, 1, 2);  // PCM
    PutLe(data, 1, 2);  // mono
    PutLe(data, kRate, 4);
    PutLe(data, kRate * 2, 4);
    PutLe(data, 2, 2);
    PutLe(data, 16, 2);
    data += "data";
    PutLe(data, bytes, 4);
    for (std::int16_t v : samples) PutLe(data, std::uint16_t(v), 2);
    std::ofstream out(path, std::ios::binary);
    out.write(data.data(), std::streamsize(data.size()));
    return bool(out);
}

bool WriteSource(const std::string& path, const std::vector<Cue>& cues) {
    std::string text =
        "// Kestrava's sound set, generated at build time by tools/make_sounds.cpp. Do not edit.\n"
        "#include <iterator>\n\n#include \"media/sound_set.h\"\n\nnamespace kestrava::app {\nnamespace {\n";
    static_assert(kRate == 22050, "keep in step with kSoundRate in src/media/sound_set.h");
    for (size_t k = 0; k < cues.size(); ++k) {
        const std::vector<std::int16_t> samples = Finish(cues[k].samples);
        text += "const std::int16_t kCue" + std::to_string(k) + "[] = {";
        for (size_t i = 0; i < samples.size(); ++i) {
            if (i % 16 == 0) text += "\n   ";
            text += ' ' + std::to_string(samples[i]) + ',';
        }
        text += "\n};\n";
    }
    text += "}  // namespace\n\nconst SoundCue kSoundCues[] = {\n";
    for (size_t k = 0; k < cues.size(); ++k)
        text += "    {\"" + cues[k].name + "\", kCue" + std::to_string(k) + ", int(std::size(kCue" + std::to_string(k) +
                "))},\n";
    text += "};\nconst int kSoundCueCount = int(std::size(kSoundCues));\n\n}  // namespace kestrava::app\n";
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string wavDir;
    if (args.size() >= 2 && args[args.size() - 2] == "--wav-dir") {
        wavDir = args.back();
        args.resize(args.size() - 2);
    }
    if (args.size() != 10) {
        std::fprintf(stderr, "usage: make_sounds OUT.cpp DIGIT0.wav ... DIGIT8.wav [--wav-dir DIR]\n");
        return 2;
    }
    std::vector<Cue> cues;
    for (int d = 0; d <= 8; ++d) {
        Signal speech;
        int rate = 0;
        std::string error;
        if (!ReadWav(args[size_t(d) + 1], &speech, &rate, &error)) {
            std::fprintf(stderr, "make_sounds: %s\n", error.c_str());
            return 1;
        }
        Signal trimmed = TrimSilence(Resample(speech, rate, kRate));
        if (trimmed.empty()) {
            std::fprintf(stderr, "make_sounds: %s holds only silence\n", args[size_t(d) + 1].c_str());
            return 1;
        }
        cues.push_back({std::to_string(d), std::move(trimmed)});
    }
    cues.push_back({"Click", MakeClick()});
    cues.push_back({"Goal", MakeGoal()});

    if (!wavDir.empty())
        for (const Cue& cue : cues)
            if (!WriteWav(wavDir + "/" + cue.name + ".wav", Finish(cue.samples))) {
                std::fprintf(stderr, "make_sounds: cannot write %s/%s.wav\n", wavDir.c_str(), cue.name.c_str());
                return 1;
            }
    if (!WriteSource(args[0], cues)) {
        std::fprintf(stderr, "make_sounds: cannot write %s\n", args[0].c_str());
        return 1;
    }
    return 0;
}
