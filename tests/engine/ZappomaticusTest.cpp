/*
 * Tests the FSK encoder, which turns a comma-separated code (ignored first field, carrier in Hz,
 * then alternating mark and space lengths in carrier cycles) into 8-bit stereo frames. Each code
 * starts with a 1560-sample low-tone lead-in, marks sound the 14700 Hz tone and spaces the 11025
 * Hz tone. Each stretch is rounded to whole tone cycles and the leftover carried on, and the final
 * space is raised to at least 400 samples. Malformed codes, and images over the configured length,
 * give empty data, and only the two exact tone frequencies map to a modem.
 */
#include "engine/FSKConfig.h"
#include "engine/WaveFileAdditional.h"
#include "engine/Zappomaticus.h"
#include "platform/core/Configuration.h"
#include "tests/engine/EncoderTestHelpers.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using corvex::test::Frame;
using corvex::test::frameAt;
using corvex::test::framesAt;

namespace {

// First frames of a low-tone stretch as (left, right) from phase 0, four samples per cycle; the
// fifth frame is 127 rather than 128, which is why the long-stretch test accepts either.
const std::vector<Frame> kLowToneStart = {{128, 128}, {255, 1}, {128, 128}, {1, 255}, {127, 129}};
// First frames of a high-tone stretch, three samples per cycle.
const std::vector<Frame> kHighToneStart = {{128, 128}, {237, 19}, {18, 238}};

} // namespace

class FskEncoderTest : public corvex::test::AppTest {
protected:
    // Checks the frames as a sequence of (tone, samples) stretches, each starting at phase 0.
    static void expectStretches(const QByteArray& frames, const std::vector<std::pair<double, qsizetype>>& stretches)
    {
        qsizetype total = 0;
        for (const auto& stretch : stretches)
            total += stretch.second;
        // Each frame is two bytes, so the data is twice the total sample count.
        ASSERT_EQ(frames.size(), 2 * total);
        for (qsizetype i = 0; i < total; ++i) {
            const auto [left, right] = frameAt(frames, 0, i);
            // The right channel mirrors the left around 128, so every pair sums to 256.
            ASSERT_EQ(left + right, 256) << "sample " << i;
        }
        qsizetype first = 0;
        for (const auto& [tone, samples] : stretches) {
            // Any tone other than 11025 Hz is compared with the high-tone start.
            const auto& start = tone == 11025.0 ? kLowToneStart : kHighToneStart;
            // A stretch shorter than the cached start is compared only over its own length.
            const qsizetype shown = std::min<qsizetype>(samples, qsizetype(start.size()));
            EXPECT_EQ(framesAt(frames, 0, first, shown), std::vector<Frame>(start.begin(), start.begin() + shown))
                << tone << " Hz stretch at sample " << first;
            first += samples;
        }
    }
};

TEST_F(FskEncoderTest, EvenBurstRaisesItsLastSpaceAndCarriesRemainders)
{
    // 1560 lead-in; 397 mark -> 396 (carry 1); 198 space raised to 400, + 1 -> 400 (carry dropped).
    const QByteArray frames = dataWithFSK("1,38000,342,171");
    // 2 × (1560 + 396 + 400) = 4712 bytes.
    EXPECT_EQ(frames.size(), 4712);
    expectStretches(frames, {{11025.0, 1560}, {14700.0, 396}, {11025.0, 400}});
}

TEST_F(FskEncoderTest, OddBurstGetsAClosingSpaceAndRoundsUpOnLargeRemainders)
{
    // Counts 1560, 397, 198, 24 + closing 400. 397 -> 396 (+1); 199: remainder 3 -> 200 (-1);
    // 23: remainder 2 -> 24 (-1); 399: remainder 3 -> 400.
    const QByteArray frames = dataWithFSK("1,38000,342,171,21");
    // Totals 1560 + 396 + 200 + 24 + 400 = 2580 samples.
    expectStretches(frames, {{11025.0, 1560}, {14700.0, 396}, {11025.0, 200}, {14700.0, 24}, {11025.0, 400}});
}

TEST_F(FskEncoderTest, ActivationCodeMarkIsCarriedIntoTheClosingSpace)
{
    // One cycle at 38 kHz is about 1.16 samples, less than one high-tone cycle of three, so no
    // mark stretch is sounded; the one-cycle space is then raised to the 400-sample minimum,
    // giving 1560 + 400 = 1960 samples.
    const QByteArray frames = dataWithFSK("1,38000,1,1");
    EXPECT_EQ(frames.size(), 2 * 1960);
    expectStretches(frames, {{11025.0, 1560}, {11025.0, 400}});
}

TEST_F(FskEncoderTest, FinalSpaceOfAtLeast400IsKeptAndFractionsAreAllowed)
{
    // 500 cycles -> 580.26 -> 580; 562.5 cycles -> 652.80 -> 653: 653 + 1 carried, remainder 0.
    expectStretches(dataWithFSK("1,38000,342,500"), {{11025.0, 1560}, {14700.0, 396}, {11025.0, 580}});
    // A fractional cycle count is accepted as a duration.
    expectStretches(dataWithFSK("1,38000,342,562.5"), {{11025.0, 1560}, {14700.0, 396}, {11025.0, 652}});
    // A short (even negative) final space is raised like any other.
    expectStretches(dataWithFSK("1,38000,342,-5000"), {{11025.0, 1560}, {14700.0, 396}, {11025.0, 400}});
}

TEST_F(FskEncoderTest, FieldOneIsIgnored)
{
    // The first field is never parsed, so any text there yields the same bytes.
    EXPECT_EQ(dataWithFSK("anything,38000,342,171"), dataWithFSK("1,38000,342,171"));
}

TEST_F(FskEncoderTest, StretchLongerThanTheCachedStartKeepsTheToneExact)
{
    // 5 s of the low tone: every fourth sample is back at the zero crossing (127 or 128).
    const QByteArray frames = dataWithFSK("1,38000,0,190000");
    // 190000 cycles at 38000 Hz is 5 s, that is 220500 samples after the lead-in.
    ASSERT_EQ(frames.size(), 2 * (1560 + 220500));
    for (qsizetype i = 1560; i < 1560 + 220500; i += 4)
        ASSERT_GE(frameAt(frames, 0, i).first, 127) << "sample " << i;
    for (qsizetype i = 1561; i < 1560 + 220500; i += 4)
        ASSERT_EQ(frameAt(frames, 0, i), Frame(255, 1)) << "sample " << i;
}

struct RefusedFskCase {
    const char* name;
    const char* code;
};

class FskRefusalTest : public FskEncoderTest, public ::testing::WithParamInterface<RefusedFskCase> {};

// Each case covers malformed text, signs or blanks, a carrier that is not a positive finite
// number, a duration too large, or a negative stretch before the final one; all of them must give
// empty data.
TEST_P(FskRefusalTest, GivesNoData)
{
    EXPECT_TRUE(dataWithFSK(GetParam().code).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Codes, FskRefusalTest,
                         ::testing::Values(RefusedFskCase{"Empty", ""}, RefusedFskCase{"TwoFields", "1,38000"},
                                           RefusedFskCase{"TextDuration", "1,38000,342,abc"},
                                           RefusedFskCase{"TrailingLetter", "1,38000,342x,171"},
                                           RefusedFskCase{"EmptyDuration", "1,38000,342,"},
                                           RefusedFskCase{"CarrierZero", "1,0,5"},
                                           RefusedFskCase{"CarrierNegative", "1,-38000,5"},
                                           RefusedFskCase{"CarrierInfinite", "1,inf,5"},
                                           RefusedFskCase{"DurationNotANumber", "1,38000,nan,5"},
                                           RefusedFskCase{"HugeDuration", "1,1,4000000000"},
                                           RefusedFskCase{"NegativeStretch", "1,38000,-5000,171"},
                                           RefusedFskCase{"Blank", "1,38000, 342,171"},
                                           RefusedFskCase{"PlusMinusDuration", "1,38000,+-100,171"},
                                           RefusedFskCase{"PlusMinusCarrier", "1,+-38000,342,171"},
                                           RefusedFskCase{"MinusPlusDuration", "1,38000,-+100,171"},
                                           RefusedFskCase{"TwoPlusSigns", "1,38000,++100,171"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FskEncoderTest, ImageBoundFollowsTheConfiguration)
{
    // 59999 cycles at 1000 Hz is 59.999 s, which the 1560-sample lead-in pushes over the bound.
    EXPECT_FALSE(dataWithFSK("1,1000,59000,0").isEmpty()); // just under one minute with the lead-in
    EXPECT_TRUE(dataWithFSK("1,1000,59999,0").isEmpty());
    // With the bound at 0.1 s, the 1960-sample activation code (about 0.044 s) still fits, but
    // 3800 cycles at 38 kHz is already 0.1 s before the lead-in.
    Configuration::instance().set(QString::fromLatin1(Configuration::kMaxSignalSeconds), 0.1);
    EXPECT_FALSE(dataWithFSK("1,38000,1,1").isEmpty());
    EXPECT_TRUE(dataWithFSK("1,38000,3800,1").isEmpty());
}

struct ToneCase {
    const char* name;
    double hz;
    // Empty when the frequency must name no tone.
    std::optional<FSKConfig::FSKModems> tone;
};

class FskToneTest : public ::testing::TestWithParam<ToneCase> {};

// Only the two exact frequencies name a tone, and each tone is whole samples per cycle at
// 44.1 kHz, so a stretch of whole cycles ends where the next one starts (at phase 0).
TEST_P(FskToneTest, OnlyTheExactFrequenciesNameATone)
{
    const ToneCase& c = GetParam();
    ASSERT_EQ(FSKConfig::modem(c.hz), c.tone);
    if (!c.tone)
        return;
    EXPECT_EQ(FSKConfig::rawValue(*c.tone), c.hz);
    // 4 × 11025 and 3 × 14700 both equal 44100, the sample rate.
    EXPECT_EQ(double(FSKConfig::samplesPerCycle(*c.tone)) * c.hz, double(kWavSampleRate));
}

// The near-miss values show the match is exact, with no tolerance.
INSTANTIATE_TEST_SUITE_P(Frequencies, FskToneTest,
                         ::testing::Values(ToneCase{"Low", 11025.0, FSKConfig::FSKModems::Low},
                                           ToneCase{"High", 14700.0, FSKConfig::FSKModems::High},
                                           ToneCase{"JustAboveLow", 11025.001, std::nullopt},
                                           ToneCase{"JustBelowHigh", 14699.999, std::nullopt},
                                           ToneCase{"BetweenTheTones", 12862.5, std::nullopt},
                                           ToneCase{"AboveBoth", 19000.0, std::nullopt},
                                           ToneCase{"Zero", 0.0, std::nullopt},
                                           ToneCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });
