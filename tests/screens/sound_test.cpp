// The sound set built into the program, mixing, the soundtrack of a seeded match against the
// match's own banners and hook calls, live sound that nothing waits on, the M key and the
// remembered setting, and the sound options on the command line. Settings are written to a
// temporary folder; a soundtrack's first goal is saved as a waveform picture when
// KESTRAVA_ARTIFACTS names a directory.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <QApplication>
#include <QAudioDevice>
#include <QFile>
#include <QKeyEvent>
#include <QMediaDevices>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "../common/run_line.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "cli/session.h"
#include "engine/flow.h"
#include "engine/match.h"
#include "host/host_hooks.h"
#include "media/mixer_device.h"
#include "media/sound_mixer.h"
#include "media/sound_output.h"
#include "media/sound_set.h"
#include "media/soundtrack.h"
#include "program/run.h"
#include "program_fixture.h"
#include "screens/event_banner.h"
#include "screens/match_screen.h"
#include "widgets/controls.h"
#include "widgets/timeline.h"

namespace kestrava::testing {
namespace {

using app::FindSoundCue;
using app::kSoundRate;
using app::SampleAt;
using app::SoundCue;

std::vector<std::int16_t> Samples(const SoundCue& cue) { return {cue.samples, cue.samples + cue.count}; }

// RMS of the loudest 50 ms of a cue as a fraction of full scale (a shorter cue padded with
// silence: a very short sound is heard as quieter).
double LoudestRms(const SoundCue& cue) {
    const int window = kSoundRate / 20;
    double best = 0;
    for (int start = 0; start == 0 || start + window <= cue.count; start += window / 4) {
        double sum = 0;
        for (int i = start; i < std::min(start + window, cue.count); ++i)
            sum += double(cue.samples[i]) * cue.samples[i];
        best = std::max(best, std::sqrt(sum / window) / 32768.0);
    }
    return best;
}

TEST(SoundSetTest, EveryCueIsThereAudibleUnclippedOfSensibleLengthAndLevelsMatch) {
    struct TCase {
        const char* name;
        int minMs, maxMs;
    };
    const TCase cases[] = {
        {"0", 150, 900}, {"1", 150, 900}, {"2", 150, 900}, {"3", 150, 900},   {"4", 150, 900},      {"5", 150, 900},
        {"6", 150, 900}, {"7", 150, 900}, {"8", 150, 900}, {"Click", 5, 120}, {"Goal", 1800, 2100},
    };
    EXPECT_EQ(app::kSoundCueCount, int(std::size(cases)));  // nothing but the hook's names
    double quietest = 1, loudest = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundCue* cue = FindSoundCue(QString::fromLatin1(c.name));
        ASSERT_NE(cue, nullptr);
        const int ms = cue->count * 1000 / kSoundRate;
        EXPECT_GE(ms, c.minMs);
        EXPECT_LE(ms, c.maxMs);
        int peak = 0;
        for (int i = 0; i < cue->count; ++i) peak = std::max(peak, std::abs(int(cue->samples[i])));
        EXPECT_LT(peak, 32000);  // headroom: no sample at the rail
        const double rms = LoudestRms(*cue);
        EXPECT_GT(rms, 0.05);  // clearly audible
        quietest = std::min(quietest, rms);
        loudest = std::max(loudest, rms);
        // A call-out starts on time: sound within the first 10 ms, not after a pause. Every cue
        // also starts and ends near zero, so starting or cutting one makes no crack.
        int firstLoud = 0;
        while (firstLoud < cue->count && std::abs(cue->samples[firstLoud]) < 330) ++firstLoud;
        EXPECT_LT(firstLoud * 1000 / kSoundRate, 10);
        EXPECT_LT(std::abs(cue->samples[0]), 1000);
        EXPECT_LT(std::abs(cue->samples[cue->count - 1]), 1000);
    }
    EXPECT_LT(loudest / quietest, 2.0);  // within 6 dB of each other

    for (const char* unknown : {"9", "10", "goal", "click", ""})
        EXPECT_EQ(FindSoundCue(QString::fromLatin1(unknown)), nullptr);
}

TEST(SoundSetTest, TheDigitsAreDifferentWords) {
    // A build that spoke the same word nine times (or wrote one file over the others) would
    // pass every level check; the lengths and contents of the nine words must differ.
    for (int a = 0; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b) {
            const auto x = Samples(*FindSoundCue(QString::number(a))), y = Samples(*FindSoundCue(QString::number(b)));
            EXPECT_NE(x, y) << a << " and " << b;
        }
}

TEST(SoundMixerTest, CuesOverlapAddUpSaturateAndEnd) {
    const SoundCue& goal = *FindSoundCue(QStringLiteral("Goal"));
    const SoundCue& click = *FindSoundCue(QStringLiteral("Click"));
    app::SoundMixer mixer;
    std::vector<std::int16_t> out(1000);
    mixer.Render(out.data(), int(out.size()));
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t v) { return v == 0; }));

    mixer.Start(&goal);
    mixer.Render(out.data(), 1000);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), goal.samples));
    mixer.Start(&click);  // a click during the roar
    EXPECT_EQ(mixer.Voices(), 2);
    mixer.Render(out.data(), 1000);
    for (int i = 0; i < 1000; ++i) {
        const int sum = goal.samples[1000 + i] + (i < click.count ? click.samples[i] : 0);
        ASSERT_EQ(out[size_t(i)], std::clamp(sum, -32768, 32767)) << i;
    }
    EXPECT_EQ(mixer.Voices(), 1);  // the click has ended
    std::vector<std::int16_t> rest(size_t(goal.count));
    mixer.Render(rest.data(), int(rest.size()));
    EXPECT_EQ(mixer.Voices(), 0);
    EXPECT_EQ(rest.back(), 0);

    // Offline: cues at their places, cut at the track's ends, sums held in range.
    const SoundCue loud{"loud", nullptr, 0};
    std::vector<std::int16_t> rail(4, 30000);
    const SoundCue railCue{"rail", rail.data(), 4};
    const auto track = app::MixCues({{2, &railCue}, {3, &railCue}, {-2, &railCue}, {0, &loud}, {0, nullptr}}, 6);
    EXPECT_EQ(track, (std::vector<std::int16_t>{30000, 30000, 30000, 32767, 32767, 32767}));
}

TEST(SoundMixerTest, TheOutputGetsTheMixInItsOwnFormat) {
    const SoundCue& digit = *FindSoundCue(QStringLiteral("3"));
    // The sound set's own format: the samples as they are (one sample of delay), with no gap
    // or skip between the output's reads.
    {
        app::SoundMixer mixer;
        app::MixerDevice device(mixer, kSoundRate, 1, 2, false);
        device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        mixer.Start(&digit);
        QByteArray bytes;
        for (int read = 0; read < 4; ++read) bytes += device.read(2 * 100);
        ASSERT_EQ(bytes.size(), 800);
        for (int i = 1; i < 400; ++i)
            ASSERT_EQ(qFromLittleEndian<qint16>(bytes.constData() + 2 * i), digit.samples[i - 1]) << i;
    }
    // A stereo float output at twice the rate: both channels alike, every other frame a
    // sample of the cue, the frames between them halfway.
    {
        app::SoundMixer mixer;
        app::MixerDevice device(mixer, 2 * kSoundRate, 2, 4, true);
        device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        mixer.Start(&digit);
        QByteArray bytes;
        for (int read = 0; read < 8; ++read) bytes += device.read(8 * 100);
        ASSERT_EQ(bytes.size(), 8 * 800);
        const auto at = [&](int frame, int channel) {
            float v = 0;
            std::memcpy(&v, bytes.constData() + 8 * frame + 4 * channel, 4);
            return double(v) * 32768.0;
        };
        for (int f = 4; f < 800; ++f) {
            ASSERT_EQ(at(f, 0), at(f, 1));
            const double want =
                f % 2 == 1 ? digit.samples[f / 2 - 1] : (digit.samples[f / 2 - 2] + digit.samples[f / 2 - 1]) / 2.0;
            ASSERT_NEAR(at(f, 0), want, 1.0) << f;
        }
    }
}

// ---- A seeded match and its soundtrack -------------------------------------------------------

struct TWav {
    int rate = 0, channels = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

bool ReadWav(const QString& path, TWav* wav) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray b = file.readAll();
    if (b.size() < 44 || !b.startsWith("RIFF") || b.mid(8, 8) != "WAVEfmt " || b.mid(36, 4) != "data") return false;
    const char* d = b.constData();
    if (qFromLittleEndian<quint16>(d + 20) != 1) return false;  // PCM
    wav->channels = qFromLittleEndian<quint16>(d + 22);
    wav->rate = int(qFromLittleEndian<quint32>(d + 24));
    wav->bits = qFromLittleEndian<quint16>(d + 34);
    const quint32 bytes = qFromLittleEndian<quint32>(d + 40);
    if (qFromLittleEndian<quint32>(d + 4) != 36 + bytes || qint64(bytes) != b.size() - 44) return false;
    wav->samples.resize(bytes / 2);
    for (size_t i = 0; i < wav->samples.size(); ++i) wav->samples[i] = qFromLittleEndian<qint16>(d + 44 + 2 * i);
    return true;
}

// A recorded GIF read back: when each of its images comes up (ms from the start), whether a
// banner is up in it (the white box at the left of the caption strip), and the total length.
struct TGifTimeline {
    std::vector<std::pair<long, bool>> images;
    long lengthMs = 0;
};

bool ReadGif(const QString& path, TGifTimeline* out) {
    int err = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &err);
    if (!gif) return false;
    const bool ok = DGifSlurp(gif) == GIF_OK && gif->SColorMap;
    // The banner box (6, 3, 140 x 18) as a grid of palette indices laid over one another.
    std::vector<int> box(140 * 18, -1);
    long at = 0;
    for (int i = 0; ok && i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& d = image.ImageDesc;
        GraphicsControlBlock gcb{};
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &gcb);
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 140; ++x) {
                const int gx = 6 + x - d.Left, gy = 3 + y - d.Top;
                if (gx < 0 || gy < 0 || gx >= d.Width || gy >= d.Height) continue;
                const int index = image.RasterBits[size_t(gy) * d.Width + gx];
                if (index != gcb.TransparentColor) box[size_t(y) * 140 + x] = index;
            }
        int white = 0;
        for (int index : box) {
            if (index < 0) continue;
            const GifColorType c = gif->SColorMap->Colors[index];
            white += c.Red == 255 && c.Green == 255 && c.Blue == 255;
        }
        out->images.push_back({at, white > int(box.size()) / 2});
        at += gcb.DelayTime * 10;
    }
    out->lengthMs = at;
    DGifCloseFile(gif, &err);
    return ok;
}

// What the match showed, watched from outside: every banner with the moments it appeared and
// went, and the score when it went; the moment the match screen closed.
struct TBanner {
    QString text;
    widgets::Millis shown = -1, hidden = -1;
    int goals1 = 0, goals2 = 0;
};

class TScreenWatch : public QObject {
public:
    std::vector<TBanner> banners;
    widgets::Millis closed = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == eventBanner && event->type() == QEvent::Show)
            banners.push_back({eventBanner->word->Caption(), widgets::Now()});
        if (watched == eventBanner && event->type() == QEvent::Hide && !banners.empty()) {
            banners.back().hidden = widgets::Now();
            banners.back().goals1 = matchScreen->scoreTeam1->Caption().toInt();
            banners.back().goals2 = matchScreen->scoreTeam2->Caption().toInt();
        }
        if (watched == matchScreen && event->type() == QEvent::Hide && closed < 0) closed = widgets::Now();
        return false;
    }
};

struct TEffectCall {
    widgets::Millis at;
    QString name;
    bool operator==(const TEffectCall&) const = default;
};

// Draws samples [from, to) of a track as a waveform with a time axis every 500 ms.
QImage Waveform(const std::vector<std::int16_t>& track, std::int64_t from, std::int64_t to) {
    const int width = 1200, height = 300;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QColor(220, 220, 220));
    for (std::int64_t s = from - from % (kSoundRate / 2) + kSoundRate / 2; s < to; s += kSoundRate / 2) {
        const int x = int((s - from) * width / (to - from));
        p.drawLine(x, 0, x, height);
        p.setPen(Qt::darkGray);
        p.drawText(x + 3, height - 4, QStringLiteral("%1 s").arg(double(s) / kSoundRate, 0, 'f', 1));
        p.setPen(QColor(220, 220, 220));
    }
    p.setPen(QColor(20, 60, 160));
    for (int x = 0; x < width; ++x) {
        const std::int64_t a = from + (to - from) * x / width, b = from + (to - from) * (x + 1) / width;
        int lo = 0, hi = 0;
        for (std::int64_t i = a; i < b && i < std::int64_t(track.size()); ++i) {
            lo = std::min(lo, int(track[size_t(i)]));
            hi = std::max(hi, int(track[size_t(i)]));
        }
        p.drawLine(x, height / 2 - hi * (height / 2) / 32768, x, height / 2 - lo * (height / 2) / 32768);
    }
    return image;
}

class SoundtrackTest : public ::testing::TestWithParam<int> {};

TEST_P(SoundtrackTest, HoldsTheRoarAndTheCallOutsAtTheMatchsOwnMomentsAndSilenceElsewhere) {
    const int seed = GetParam();
    QTemporaryDir dir;
    const QString wavPath = dir.filePath(QStringLiteral("match.wav")),
                  gifPath = dir.filePath(QStringLiteral("match.gif"));
    TScreenWatch watch;
    std::vector<TEffectCall> calls;
    // A host's own hook: the soundtrack must go in front of it, not replace it.
    SetEffectHook([&](const std::string& name) { calls.push_back({widgets::Now(), QString::fromStdString(name)}); });
    constexpr widgets::Millis kRefusedClick = 700;  // the substitutions link during the walk-on

    app::SessionOptions options;
    options.seed = std::uint64_t(seed);
    options.headless = true;
    options.soundtrackPath = wavPath;
    options.recordPath = gifPath;
    options.onWindowsCreated = [&] {
        eventBanner->installEventFilter(&watch);
        matchScreen->installEventFilter(&watch);
        widgets::RunAt(kRefusedClick, [] { matchScreen->SubstitutionsLinkClicked(); });
    };
    app::MatchReport report;
    QString error;
    ASSERT_TRUE(app::RunMatchSession(options, &report, &error)) << error.toStdString();
    SetEffectHook({});
    ASSERT_TRUE(report.result.walkedOff);

    // The calls the match's own banners and clicks imply: the roar as the goal banner comes
    // up, team 1's goals as it goes, team 2's 800 ms later; a click for the refused link and
    // one for closing the screen.
    std::vector<TEffectCall> implied{{kRefusedClick, QStringLiteral("Click")}};
    int goals = 0;
    for (const TBanner& b : watch.banners) {
        if (b.text != QStringLiteral("Гол")) continue;
        ++goals;
        implied.push_back({b.shown, QStringLiteral("Goal")});
        if (b.goals1 <= 8) implied.push_back({b.hidden, QString::number(b.goals1)});
        if (b.goals2 <= 8) implied.push_back({b.hidden + 800, QString::number(b.goals2)});
    }
    implied.push_back({watch.closed, QStringLiteral("Click")});
    std::stable_sort(implied.begin(), implied.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    EXPECT_EQ(goals, report.result.finalGoals1 + report.result.finalGoals2);
    EXPECT_EQ(calls, implied);

    // The file: the set's format and exactly as long as the GIF of the same run.
    TWav wav;
    ASSERT_TRUE(ReadWav(wavPath, &wav));
    EXPECT_EQ(wav.rate, kSoundRate);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bits, 16);
    TGifTimeline gif;
    ASSERT_TRUE(ReadGif(gifPath, &gif));
    ASSERT_GT(gif.lengthMs, 90 * 1000);
    EXPECT_EQ(std::int64_t(wav.samples.size()), SampleAt(gif.lengthMs));
    const auto track = [&](std::int64_t i) {
        return i < std::int64_t(wav.samples.size()) ? int(wav.samples[size_t(i)]) : 0;
    };

    // Frame for frame: each banner comes up and goes in the GIF; the roar starts with the first
    // frame that shows the goal banner, team 1's digit with the first frame without it, team
    // 2's 800 ms later.
    std::vector<long> up, gone;
    for (size_t i = 0; i < gif.images.size(); ++i) {
        const bool before = i > 0 && gif.images[i - 1].second;
        if (gif.images[i].second && !before) up.push_back(gif.images[i].first);
        if (!gif.images[i].second && before) gone.push_back(gif.images[i].first);
    }
    ASSERT_EQ(up.size(), watch.banners.size());
    ASSERT_EQ(gone.size(), watch.banners.size());
    std::vector<std::pair<std::int64_t, const SoundCue*>> placed;  // sample, cue
    for (size_t k = 0; k < watch.banners.size(); ++k) {
        const TBanner& b = watch.banners[k];
        if (b.text != QStringLiteral("Гол")) continue;
        placed.push_back({SampleAt(up[k]), FindSoundCue(QStringLiteral("Goal"))});
        if (b.goals1 <= 8) placed.push_back({SampleAt(gone[k]), FindSoundCue(QString::number(b.goals1))});
        if (b.goals2 <= 8) placed.push_back({SampleAt(gone[k] + 800), FindSoundCue(QString::number(b.goals2))});
    }
    // A click shows nothing in the picture: it sounds from the frame at its moment or the next.
    for (const TEffectCall& call : calls) {
        if (call.name != QStringLiteral("Click")) continue;
        const SoundCue* click = FindSoundCue(call.name);
        const std::int64_t frame = SampleAt((call.at + 49) / 50 * 50), next = SampleAt((call.at + 49) / 50 * 50 + 50);
        if (frame >= std::int64_t(wav.samples.size())) continue;  // after the last frame: the screen closed
        const bool atFrame = track(frame) == click->samples[0] && track(frame + 1) == click->samples[1];
        placed.push_back({atFrame ? frame : next, click});
    }
    // Every sample is the sum of those cues: nothing else sounds, and nothing is missing.
    std::vector<int> expected(wav.samples.size(), 0);
    for (const auto& [at, cue] : placed) {
        ASSERT_NE(cue, nullptr);
        for (int i = 0; i < cue->count && at + i < std::int64_t(expected.size()); ++i)
            expected[size_t(at + i)] += cue->samples[i];
    }
    long sounding = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(wav.samples[i], std::clamp(expected[i], -32768, 32767)) << "sample " << i;
        sounding += wav.samples[i] != 0;
    }
    EXPECT_LT(sounding, long(wav.samples.size()) / 4);  // mostly silence

    for (const TBanner& b : watch.banners)
        if (b.text == QStringLiteral("Гол")) {
            SaveArtifact(Waveform(wav.samples, SampleAt(b.shown - 500), SampleAt(b.hidden + 1800)),
                         QStringLiteral("soundtrack_goal_seed%1.png").arg(seed));
            break;
        }
}

// Seed 5 has goals for both teams (1:2); seed 10 none, so only the refused link's click sounds.
INSTANTIATE_TEST_SUITE_P(Seeds, SoundtrackTest, ::testing::Values(5, 10));

// ---- Live sound, the M key, the setting and the command line --------------------------------

class SoundSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    }

    static bool NoAudioOutput() { return QMediaDevices::audioOutputs().isEmpty(); }

    QTemporaryDir settingsDir;
};

TEST_F(SoundSettingsTest, OffByDefaultAndRemembered) {
    EXPECT_FALSE(app::StoredSoundEnabled());
    app::StoreSoundEnabled(true);
    EXPECT_TRUE(app::StoredSoundEnabled());
    EXPECT_TRUE(QSettings(QStringLiteral("Kestrava"), QStringLiteral("Kestrava")).value("sound/enabled").toBool());
    app::StoreSoundEnabled(false);
    EXPECT_FALSE(app::StoredSoundEnabled());
}

TEST_F(SoundSettingsTest, TheMKeyInTheWindowTurnsSoundOnAndOffAndTheMatchGoesOn) {
    // A watched match (fast-forwarded): M during play and M during a banner each flip the
    // setting; with no audio output that is said once and play goes on.
    QStringList messages;
    std::vector<bool> seen;
    app::SessionOptions options;
    options.seed = 7;
    options.speed = 16;
    options.onMessage = [&](const QString& m) { messages << m; };
    const auto pressM = [&](QWidget* target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
        QApplication::sendEvent(target, &press);
        seen.push_back(app::StoredSoundEnabled());
    };
    std::unique_ptr<widgets::Timer> whileBanner;
    options.onWindowsCreated = [&] {
        widgets::RunAt(1000, [&] { pressM(matchScreen); });
        widgets::RunAt(2000, [&] { pressM(matchScreen); });
        widgets::RunAt(3000, [&] { pressM(matchScreen); });
        // Then once while the first banner (the start, once the walk-on is over) is up.
        whileBanner = std::make_unique<widgets::Timer>(
            [&] {
                if (!eventBanner->Showing()) return;
                pressM(eventBanner);
                whileBanner->SetEnabled(false);
            },
            100);
        widgets::RunAt(3100, [&] { whileBanner->SetEnabled(true); });
        widgets::RunAt(20000, [] { matchScreen->CloseButtonClicked(); });
    };
    app::MatchReport report;
    ASSERT_TRUE(app::RunMatchSession(options, &report, nullptr));
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
    if (NoAudioOutput()) {
        EXPECT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    }
}

TEST_F(SoundSettingsTest, SoundOnNeverChangesTheMatchHeadlessOrWatched) {
    // A whole match with sound on, headless and in a paced window, against the same seed
    // played silent: the same result and figures, and the missing output reported once.
    std::unique_ptr<widgets::Timer> closer;
    const auto run = [&closer](app::SessionOptions options, QStringList* messages) {
        options.seed = 5;
        options.onMessage = [messages](const QString& m) { *messages << m; };
        if (!options.headless)
            options.onWindowsCreated = [&closer] {
                // What the user does when the walk-off is over: close the window.
                closer = std::make_unique<widgets::Timer>(
                    [&closer] {
                        const Match* shown = matchScreen->ShownMatch();
                        if (!shown || shown->MatchEvent != meEnded) return;
                        closer->SetEnabled(false);
                        matchScreen->CloseButtonClicked();
                    },
                    500, true);
            };
        app::MatchReport report;
        EXPECT_TRUE(app::RunMatchSession(options, &report, nullptr));
        return report;
    };
    QStringList silentMessages, headlessMessages, windowMessages;
    app::SessionOptions silent;
    silent.headless = true;
    const app::MatchReport reference = run(silent, &silentMessages);
    ASSERT_TRUE(reference.result.walkedOff);
    EXPECT_TRUE(silentMessages.isEmpty());

    app::SessionOptions headless = silent;
    headless.sound = true;
    app::SessionOptions window;
    window.sound = true;
    window.speed = 16;
    for (auto [options, messages] : {std::pair{headless, &headlessMessages}, std::pair{window, &windowMessages}}) {
        SCOPED_TRACE(options.headless ? "headless" : "window");
        const app::MatchReport report = run(options, messages);
        EXPECT_TRUE(report.result.walkedOff);
        EXPECT_EQ(report.ticks, reference.ticks);
        EXPECT_EQ(report.result.finalGoals1, reference.result.finalGoals1);
        EXPECT_EQ(report.result.finalGoals2, reference.result.finalGoals2);
        for (size_t i = 0; i < reference.figures.size(); ++i)
            EXPECT_EQ(report.figures.at(i).team1 + " " + report.figures.at(i).team2,
                      reference.figures[i].team1 + " " + reference.figures[i].team2);
        if (NoAudioOutput()) {
            EXPECT_EQ(messages->size(), 1);
        }
    }
}

TEST_F(SoundSettingsTest, CommandLine) {
    using app::CommandLine;
    const auto parse = [](const QStringList& options) {
        return app::ParseCommandLine(QStringList{QStringLiteral("kestrava")} + options);
    };
    const CommandLine line = parse({"--sound", "--headless", "--soundtrack", "m.wav"});
    EXPECT_EQ(line.action, CommandLine::Action::Run);
    EXPECT_TRUE(line.sound);
    EXPECT_EQ(line.soundtrackPath, QStringLiteral("m.wav"));
    EXPECT_FALSE(parse({}).sound);
    for (const auto& [options, message] : std::vector<std::pair<QStringList, QString>>{
             {{"--headless", "--soundtrack", ""}, "--soundtrack needs a file name"},
             {{"--headless", "--matches", "2", "--soundtrack", "m.wav"}, "cannot be used with --matches above 1"},
             {{"--headless", "--soundtrack", "x", "--record", "x"}, "--record and --soundtrack name the same file"},
             {{"--headless", "--soundtrack", "x", "--trace", "./x"}, "--trace and --soundtrack name the same file"},
             {{"--sound=yes"}, "--sound"},
         }) {
        const CommandLine bad = parse(options);
        EXPECT_EQ(bad.action, CommandLine::Action::Error) << options.join(' ').toStdString();
        EXPECT_TRUE(bad.message.contains(message)) << bad.message.toStdString();
    }

    // A soundtrack that cannot be written fails before the match, as the other outputs do.
    QTemporaryDir dir;
    const LineRun unwritable = RunLine({"--headless", "--seed", "3", "--soundtrack", dir.filePath("missing/m.wav")});
    EXPECT_EQ(unwritable.code, app::kExitFailure);
    EXPECT_TRUE(unwritable.err.contains(QStringLiteral("cannot write"))) << unwritable.err.toStdString();
    EXPECT_TRUE(unwritable.out.isEmpty());

    // Headless with sound: the same printout as without, the missing output said at most once,
    // and nothing stored (the setting belongs to the window).
    const LineRun plain = RunLine({"--headless", "--seed", "3"});
    const LineRun sound = RunLine({"--headless", "--seed", "3", "--sound"});
    EXPECT_EQ(plain.code, 0);
    EXPECT_EQ(sound.code, 0);
    EXPECT_EQ(sound.out, plain.out);
    EXPECT_LE(sound.err.count('\n'), 1);
    if (NoAudioOutput()) {
        EXPECT_TRUE(sound.err.contains(QStringLiteral("no audio output"))) << sound.err.toStdString();
    }
    EXPECT_FALSE(app::StoredSoundEnabled());
}

}  // namespace
}  // namespace kestrava::testing
