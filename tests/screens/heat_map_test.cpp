// Heat maps: the PNG writer read back by another decoder (Qt's), the colour scale over the
// pitch, the samples a match gives each player and team, and --heatmap on the command line.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <random>

#include "../common/programs.h"
#include "../common/read_file.h"
#include "cli/session.h"
#include "media/heat_maps.h"
#include "render/heat_map.h"
#include "render/pitch.h"
#include "render/png_writer.h"

namespace kestrava::testing {
namespace {

QImage Decoded(const std::vector<std::uint8_t>& png) {
    QImage image;
    image.loadFromData(png.data(), int(png.size()), "PNG");
    return image;
}

// Every pixel of the image as written reads back the same from another decoder: noise (the
// literal codes of 8 and 9 bits), flat colour (matches of 258 and long runs of them), a
// block repeated far back (the longest distances of the window), and the smallest image.
TEST(PngWriter, ReadsBackPixelForPixel) {
    std::mt19937 random(17);
    struct Case {
        const char* name;
        int width, height;
        std::function<std::uint32_t(int x, int y)> pixel;
    };
    const Case cases[] = {
        {"noise", 301, 7, [&](int, int) { return 0xFF000000u | (random() & 0xFFFFFFu); }},
        {"flat", 465, 145, [](int, int) { return PitchGrass; }},
        // Rows of 12000 noisy pixels repeated: each row's bytes match the row 36001 bytes back,
        // beyond the window, and the one 32 KB back only in part.
        {"far repeats", 12000, 4, [&](int x, int) { return 0xFF000000u | ((std::uint32_t(x) * 2654435761u) >> 8); }},
        // Rows of 10000: each row matches the row 30001 bytes back, the last distance code.
        {"repeats at the window's end", 10000, 4,
         [&](int x, int) { return 0xFF000000u | ((std::uint32_t(x) * 2246822519u) >> 8); }},
        {"pitch and two colours", 465, 145, [](int x, int y) { return (x / 7 + y / 3) % 5 == 0 ? 0xFFFF2000u : 0; }},
        {"one pixel", 1, 1, [](int, int) { return 0xFF123456u; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> pixels(std::size_t(c.width) * std::size_t(c.height));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) pixels[std::size_t(y) * std::size_t(c.width) + std::size_t(x)] = c.pixel(x, y);
        if (std::string(c.name) == "pitch and two colours") DrawPitch({pixels.data(), c.width, c.height, c.width});
        const std::vector<std::uint8_t> png = EncodePng({pixels.data(), c.width, c.height, c.width});
        const QImage image = Decoded(png);
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(image.width(), c.width);
        ASSERT_EQ(image.height(), c.height);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                wrong += (image.pixel(x, y) | 0xFF000000u) !=
                         (pixels[std::size_t(y) * std::size_t(c.width) + std::size_t(x)] | 0xFF000000u);
        EXPECT_EQ(wrong, 0);
        if (std::string(c.name) == "flat") {
            EXPECT_LT(png.size(), 2000u);  // compressed, not stored
        }
    }
    EXPECT_TRUE(EncodePng({}).empty());
}

TEST(PngWriter, ChecksumsAreTheFormatsOwn) {
    const std::string text = "123456789";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    EXPECT_EQ(Crc32(bytes, text.size()), 0xCBF43926u);  // the check values of both algorithms
    EXPECT_EQ(Adler32(bytes, text.size()), 0x091E01DEu);
}

// One player who stood at one place: the scale is hottest there, the pitch far from it and
// its lines stay as they were, and a place off the picture counts at its edge.
TEST(HeatMap, HottestWhereThePlayerStoodAndThePitchElsewhere) {
    std::vector<std::uint32_t> plain(std::size_t(PitchPictureWidth) * PitchPictureHeight),
        drawn(plain.size());
    const PixelBuffer plainBuffer{plain.data(), PitchPictureWidth, PitchPictureHeight, PitchPictureWidth};
    const PixelBuffer drawnBuffer{drawn.data(), PitchPictureWidth, PitchPictureHeight, PitchPictureWidth};
    DrawPitch(plainBuffer);
    HeatGrid grid;
    DrawHeatMap(grid, drawnBuffer);
    EXPECT_EQ(drawn, plain) << "no samples: the plain pitch";

    for (int k = 0; k < 50; ++k) grid.Add(102, 52);
    grid.Add(-40, 9999);  // counted in the bottom-left cell
    EXPECT_EQ(grid.samples, 51u);
    EXPECT_EQ(grid.At(0, HeatRows - 1), 1u);
    DrawHeatMap(grid, drawnBuffer);
    const auto at = [&](const std::vector<std::uint32_t>& p, int x, int y) {
        return p[std::size_t(y) * PitchPictureWidth + std::size_t(x)];
    };
    const std::uint32_t hot = at(drawn, 102, 52);
    EXPECT_GT((hot >> 16) & 0xFFu, 0xC0u) << std::hex << hot;  // red
    EXPECT_LT(hot & 0xFFu, 0x60u) << std::hex << hot;
    EXPECT_EQ(at(drawn, 400, 60), at(plain, 400, 60));
    EXPECT_EQ(at(drawn, 232, 30), PitchWhite);  // the halfway line over the heat, as it stands
    EXPECT_EQ(HeatColour(0.0), 0xFF2040FFu);
    EXPECT_EQ(HeatColour(1.0), 0xFFFF2000u);
}

// Samples every tick the session's own heat maps would, beside the session.
struct HeatProbe : FlowObserver {
    app::HeatMaps maps;
    long ticks = 0, sampled = 0;
    void TickMoved(Match& m) override {
        ++ticks;
        if (m.PlayPhase != ppWalkOn && m.PlayPhase != ppWalkOff) ++sampled;
        maps.Sample(m);
    }
};

// Eleven on the pitch at every sampled tick, whoever they are: a team's samples are eleven a
// tick, split between a substituted player and the one who came on, and a bench player who
// never came on has none.
TEST(HeatMaps, ElevenSamplesATickSharedByWhoeverStoodThere) {
    HeatProbe probe;
    Match final;
    app::SessionOptions options;
    options.headless = true;
    options.seed = 333;
    options.substitutions = {{20000, 4}};  // team 1's row 4 off at 20 s, bench row 1 on
    options.watcher = &probe;
    options.finalMatch = &final;
    QString error;
    ASSERT_TRUE(app::RunMatchSession(options, nullptr, &error)) << error.toStdString();
    ASSERT_GT(probe.sampled, 1000);
    EXPECT_LT(probe.sampled, probe.ticks);  // the walk-on and walk-off are left out
    for (int team = 1; team <= 2; ++team) {
        std::uint64_t sum = 0;
        for (int k = 0; k < SquadSize(final, team); ++k) sum += probe.maps.Player(team, k).samples;
        EXPECT_EQ(sum, std::uint64_t(11 * probe.sampled)) << "team " << team;
        EXPECT_EQ(probe.maps.Team(team).samples, sum);
    }
    // One team (the user's) changed one player: he and the one who came on share a spell of
    // the whole match's ticks; everyone else stood there throughout or not at all.
    std::vector<std::uint64_t> parts;
    for (int team = 1; team <= 2; ++team)
        for (int k = 0; k < SquadSize(final, team); ++k) {
            const std::uint64_t n = probe.maps.Player(team, k).samples;
            if (n != 0 && n != std::uint64_t(probe.sampled)) parts.push_back(n);
        }
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0] + parts[1], std::uint64_t(probe.sampled));
    // The sheet: two team maps and twelve players of one team (six rows) under them.
    const app::RgbImage sheet = probe.maps.Sheet(final);
    EXPECT_EQ(sheet.width, 3 * app::kHeatMargin + 2 * PitchPictureWidth);
    const int rows = 6;
    EXPECT_EQ(sheet.height, app::kHeatMargin + app::kHeatCaption + PitchPictureHeight + app::kHeatMargin +
                                rows * (app::kHeatCaption + app::kHeatThumbHeight + app::kHeatMargin / 2) +
                                app::kHeatMargin / 2 + app::kHeatCaption + 8 + app::kHeatMargin);
}

class HeatmapOption : public EachProgram {};
INSTANTIATE_TEST_SUITE_P(Programs, HeatmapOption, ::testing::ValuesIn(ProgramsUnderTest()), ProgramTestName);

// --heatmap writes a PNG of the sheet with the match only read (its tick log byte for byte),
// squads' names or not, and is refused where it cannot hold the match or be written.
TEST_P(HeatmapOption, WritesTheSheetBesideAnUnchangedMatch) {
    QTemporaryDir dir;
    const QString squads = QStringLiteral(KESTRAVA_SOURCE_DIR "/examples/squads/strong_against_weak.json");
    for (const QStringList& extra : {QStringList{}, QStringList{"--squads", squads}}) {
        const QString plainTrace = dir.filePath("plain.csv"), heatTrace = dir.filePath("heat.csv"),
                      png = dir.filePath("heat.png");
        const LineRun plain = Run(QStringList{"--headless", "--seed", "21", "--trace", plainTrace} + extra);
        const LineRun heat =
            Run(QStringList{"--headless", "--seed", "21", "--trace", heatTrace, "--heatmap", png} + extra);
        ASSERT_EQ(plain.code, 0) << plain.err.toStdString();
        ASSERT_EQ(heat.code, 0) << heat.err.toStdString();
        EXPECT_EQ(plain.out, heat.out);
        EXPECT_EQ(ReadAll(plainTrace), ReadAll(heatTrace));
        const QImage image(png);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), 3 * app::kHeatMargin + 2 * PitchPictureWidth);
        EXPECT_GT(image.height(), PitchPictureHeight * 2);
    }
    const struct {
        QStringList line;
        QString message;
    } refused[] = {
        {{"--headless", "--matches", "2", "--heatmap", dir.filePath("a.png")},
         "--heatmap holds one match: it cannot be used with --matches above 1 (pick the match with --seed)."},
        {{"--headless", "--seed", "1", "--heatmap", dir.filePath("x.csv"), "--trace", dir.filePath("x.csv")},
         "--trace and --heatmap name the same file."},
        {{"--headless", "--seed", "1", "--heatmap", dir.filePath("no/such/dir/a.png")}, "--heatmap"},
    };
    for (const auto& c : refused) {
        const LineRun run = Run(c.line);
        EXPECT_NE(run.code, 0) << c.line.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
}

}  // namespace
}  // namespace kestrava::testing
