/*
 * Checks DataConvert::dataConversion, which turns a comma-separated IR code into a WAV image; the
 * second field is the carrier in Hz and the later fields are durations in carrier cycles. The
 * image is a 44-byte header followed by 8-bit stereo frames at 44100 Hz. Durations alternate
 * between mark and space, marks as tone frames whose two channels sum to 256 and spaces as frames
 * of 128, and an odd count repeats the last duration. The tests also cover frame rounding, lenient
 * field reading, refusals, the configured length bound and addWavHeader on its own.
 */
#include "engine/DataConvert.h"
#include "engine/WaveFileAdditional.h"
#include "platform/core/Configuration.h"
#include "tests/engine/EncoderTestHelpers.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

using corvex::test::Frame;
using corvex::test::frameAt;
using corvex::test::framesAt;
using corvex::test::le16;
using corvex::test::le32;

namespace {

// The first eight frames every mark must begin with, compared literally.
const std::vector<Frame> kMarkStart = {{128, 128}, {181, 75}, {31, 225}, {250, 6},
                                       {3, 253},   {233, 23}, {63, 193}, {141, 115}};

// A run of frames of an image: the first frame's index and the number of frames.
struct Segment {
    qsizetype first;
    qsizetype frames;
};

// Every frame of the run must be (128, 128); the first bad frame stops the check.
void expectSilent(const QByteArray& image, const Segment& space)
{
    for (qsizetype i = space.first; i < space.first + space.frames; ++i)
        ASSERT_EQ(frameAt(image, kWavHeaderBytes, i), Frame(128, 128)) << "frame " << i;
}

void expectTone(const QByteArray& image, const Segment& mark)
{
    // Compares only the first min(frames, 8) frames against kMarkStart, so a 24-frame mark checks
    // eight and a 3-frame mark checks a three-frame prefix.
    const auto head = framesAt(image, kWavHeaderBytes, mark.first, std::min<qsizetype>(mark.frames, 8));
    EXPECT_EQ(head, std::vector<Frame>(kMarkStart.begin(), kMarkStart.begin() + qsizetype(head.size())));
    for (qsizetype i = mark.first; i < mark.first + mark.frames; ++i) {
        const auto [left, right] = frameAt(image, kWavHeaderBytes, i);
        ASSERT_EQ(left + right, 256) << "frame " << i; // opposite phase on the two channels
    }
}

} // namespace

class DataConvertTest : public corvex::test::AppTest {};

TEST_F(DataConvertTest, ActivationCodeIsOneMarkFrameAndOneSpaceFrame)
{
    // One cycle at 38000 Hz is about 26.3 us, or 1.16 frames, rounded to 1; one mark frame plus
    // one space frame is 4 data bytes, giving 44 + 4 = 48.
    const QByteArray image = DataConvert::dataConversion("1,38000,1,1");
    ASSERT_EQ(image.size(), 48);
    EXPECT_EQ(image.left(4), QByteArray("RIFF"));
    // The RIFF size counts everything after its own eight bytes: 48 - 8 = 40.
    EXPECT_EQ(le32(image, 4), 40u);
    EXPECT_EQ(image.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(le32(image, 16), 16u);
    EXPECT_EQ(le16(image, 20), 1);
    // Two channels, 44100 frames per second, 88200 bytes per second, 2 bytes per frame and 8 bits
    // per sample.
    EXPECT_EQ(le16(image, 22), 2);
    EXPECT_EQ(le32(image, 24), 44100u);
    EXPECT_EQ(le32(image, 28), 88200u);
    EXPECT_EQ(le16(image, 32), 2);
    EXPECT_EQ(le16(image, 34), 8);
    EXPECT_EQ(image.mid(36, 4), QByteArray("data"));
    EXPECT_EQ(le32(image, 40), 4u);
    // A one-frame mark is just kMarkStart's first frame, which is (128, 128), so the data reads as
    // four bytes of 128.
    EXPECT_EQ(image.mid(44), QByteArray(4, char(128)));
}

TEST_F(DataConvertTest, OddDurationCountRepeatsTheLastAndEveryMarkRestartsItsPhase)
{
    const QByteArray image = DataConvert::dataConversion("1,38000,342,171,21");
    // 342 mark, 171 space, 21 mark, then 21 again as the space: 397 + 198 + 24 + 24 = 643 frames,
    // or 1286 bytes plus 44.
    ASSERT_EQ(image.size(), 1330);
    EXPECT_EQ(le32(image, 40), 1286u);
    EXPECT_EQ(le32(image, 4), 1322u);
    // 342 -> 9000 us -> 397 frames; 171 -> 4500 us -> 198.45 -> 198; 21 -> 552 us -> 24.
    expectTone(image, {0, 397});
    expectSilent(image, {397, 198});
    // The second mark starts again with kMarkStart, which shows that each mark restarts its phase.
    expectTone(image, {595, 24});
    expectSilent(image, {619, 24});
}

struct FrameCountCase {
    const char* name;
    const char* code;
    qsizetype frames;
};

class DataConvertFrameCountTest : public DataConvertTest, public ::testing::WithParamInterface<FrameCountCase> {};

TEST_P(DataConvertFrameCountTest, ImageHoldsTheRoundedFrameCount)
{
    // Each frame is two bytes, one per channel, after the 44-byte header.
    EXPECT_EQ(DataConvert::dataConversion(GetParam().code).size(), 44 + 2 * GetParam().frames);
}

// At 1 MHz a cycle is one microsecond, so the durations are the microseconds themselves.
INSTANTIATE_TEST_SUITE_P(
    Rounding, DataConvertFrameCountTest,
    ::testing::Values(FrameCountCase{"MicrosecondsTruncated", "1,38000,171,0", 198},      // 4500.0 us, 198.45
                      FrameCountCase{"HalfRoundsDownToEven", "1,1000000,5000,0", 220},    // 220.5
                      FrameCountCase{"HalfRoundsUpToEven", "1,1000000,15000,0", 662},     // 661.5
                      FrameCountCase{"SinglePrecisionMakesAHalf", "1,1000000,54161,0", 2388}), // 2388.5001
    [](const auto& info) { return std::string(info.param.name); });

// 38000 cycles at 38000 Hz last one second, or 44100 frames; the 38-cycle space lasts 1 ms, and
// 44.1 frames rounds to 44.
TEST_F(DataConvertTest, MarkLongerThanOneSecondStaysA19kHzTone)
{
    // 441 frames hold exactly 190 cycles of the tone, so the pattern repeats every 441 frames.
    const QByteArray image = DataConvert::dataConversion("1,38000,38000,38");
    ASSERT_EQ(image.size(), 44 + 2 * (44100 + 44));
    expectTone(image, {0, 44100});
    for (qsizetype i = 441; i < 44100; ++i) {
        const int now = frameAt(image, kWavHeaderBytes, i).first;
        const int before = frameAt(image, kWavHeaderBytes, i - 441).first;
        // Each sample may differ from the one 441 frames earlier by at most 1, which allows for
        // rounding while the tone keeps its period.
        ASSERT_LE(std::abs(now - before), 1) << "frame " << i;
    }
    expectSilent(image, {44100, 44});
}

struct SameImageCase {
    const char* name;
    const char* code;
    const char* reference;
};

class DataConvertSameImageTest : public DataConvertTest, public ::testing::WithParamInterface<SameImageCase> {};

TEST_P(DataConvertSameImageTest, GivesTheReferenceImage)
{
    const QByteArray image = DataConvert::dataConversion(GetParam().code);
    // Guards against two refused, empty images comparing equal.
    ASSERT_FALSE(image.isEmpty());
    EXPECT_EQ(image, DataConvert::dataConversion(GetParam().reference));
}

INSTANTIATE_TEST_SUITE_P(
    LenientReading, DataConvertSameImageTest,
    ::testing::Values(SameImageCase{"FirstFieldIsIgnored", "7,38000,342,171,21", "1,38000,342,171,21"},
                      SameImageCase{"TrailingLetterIsCut", "1,38000,342x,171", "1,38000,342,171"},
                      SameImageCase{"BlanksAndPlusSignSkipped", "1, 38000,+342,171", "1,38000,342,171"},
                      SameImageCase{"FractionOfCarrierCut", "1,38000.9,342,171", "1,38000,342,171"},
                      SameImageCase{"FieldWithoutDigitsIsEmpty", "1,38000,342,abc", "1,38000,342,0"},
                      SameImageCase{"NegativeDurationIsEmpty", "1,38000,-342,171", "1,38000,0,171"},
                      SameImageCase{"TrailingCommaAddsAnEmptySpace", "1,38000,342,", "1,38000,342,0"}),
    [](const auto& info) { return std::string(info.param.name); });

// "abc" reads as 0, so only the 397 mark frames remain; -342 reads as 0, so only the 198 space
// frames remain.
TEST_F(DataConvertTest, DurationWithoutDigitsContributesNoFrames)
{
    EXPECT_EQ(DataConvert::dataConversion("1,38000,342,abc").size(), 44 + 2 * 397);
    EXPECT_EQ(DataConvert::dataConversion("1,38000,-342,171").size(), 44 + 2 * 198);
}

struct RefusedCodeCase {
    const char* name;
    const char* code;
};

class DataConvertRefusalTest : public DataConvertTest, public ::testing::WithParamInterface<RefusedCodeCase> {};

TEST_P(DataConvertRefusalTest, GivesNoImage)
{
    EXPECT_TRUE(DataConvert::dataConversion(GetParam().code).isEmpty());
}

// A code is refused when it has fewer than three fields, a carrier that is not positive, a length
// over the configured bound or no frame at all. For example, JustOverOneMinute is 60001 cycles at
// 1000 Hz, or 60.001 s, and BelowHalfAFrame is 11 us times 0.0441, or 0.4851 frames, which rounds
// to 0. Twenty-digit values saturate to huge lengths rather than wrapping, so the bound refuses
// them.
INSTANTIATE_TEST_SUITE_P(Codes, DataConvertRefusalTest,
                         ::testing::Values(RefusedCodeCase{"Empty", ""}, RefusedCodeCase{"OneField", "1"},
                                           RefusedCodeCase{"TwoFields", "1,38000"},
                                           RefusedCodeCase{"CarrierZero", "1,0,5"},
                                           RefusedCodeCase{"CarrierNegative", "1,-38000,5"},
                                           RefusedCodeCase{"CarrierText", "1,abc,5"},
                                           RefusedCodeCase{"HugeDuration", "1,1,4000000000"},
                                           RefusedCodeCase{"HugeDurationSaturates", "1,1,99999999999999999999999"},
                                           RefusedCodeCase{"JustOverOneMinute", "1,1000,30001,30000"},
                                           // durations that give no frame would be a header-only image
                                           RefusedCodeCase{"TextDurationAlone", "1,38000,abc"},
                                           RefusedCodeCase{"EmptyDurationAlone", "1,38000,"},
                                           RefusedCodeCase{"ZeroDurations", "1,38000,0,0"},
                                           RefusedCodeCase{"BelowHalfAFrame", "1,1000000,11,0"}, // 0.4851 frames
                                           RefusedCodeCase{"NegativeDurations", "1,38000,-342,-171"},
                                           // twenty digits saturate instead of wrapping to one cycle
                                           RefusedCodeCase{"TwentyDigitDuration", "1,38000,18446744073709551617"},
                                           RefusedCodeCase{"TwentyDigitCarrierOneCycle", "1,18446744073709551616,1,1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataConvertTest, TwentyDigitCarrierSaturatesInsteadOfWrappingToZero)
{
    // 2^64 wrapped to a carrier of 0 (refused); saturated, the carrier is the largest 64-bit
    // value, and as many cycles of it last one second.
    EXPECT_EQ(DataConvert::dataConversion("1,18446744073709551616,9223372036854775807,0"),
              DataConvert::dataConversion("1,1,1,0"));
    // One cycle at 1 Hz is one second, or 44100 frames.
    EXPECT_EQ(DataConvert::dataConversion("1,1,1,0").size(), 44 + 2 * 44100);
}

// The default bound allows exactly 60 s: 60000 cycles at 1000 Hz gives 2646000 frames.
TEST_F(DataConvertTest, ImageBoundFollowsTheConfiguration)
{
    // One minute exactly is allowed by default: 30000 + 30000 cycles at 1000 Hz.
    EXPECT_EQ(DataConvert::dataConversion("1,1000,30000,30000").size(), 44 + 2 * 44100 * 60);
    Configuration::instance().set(QString::fromLatin1(Configuration::kMaxSignalSeconds), 0.01);
    // At a 0.01 s bound, 513 cycles at 38000 Hz (13.5 ms) are refused, while two cycles (about 53
    // us) still fit.
    EXPECT_TRUE(DataConvert::dataConversion("1,38000,342,171").isEmpty()); // 13.5 ms
    EXPECT_EQ(DataConvert::dataConversion("1,38000,1,1").size(), 48);
}

struct HeaderCase {
    const char* name;
    qsizetype frameBytes;
};

class WavHeaderTest : public DataConvertTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(WavHeaderTest, PutsTheHeaderBeforeACopyOfTheFrames)
{
    // Filled with a running pattern, i * 7, so a shifted or partial copy shows up in the
    // comparison.
    QByteArray frames(GetParam().frameBytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < frames.size(); ++i)
        frames[i] = char(i * 7);
    const QByteArray image = addWavHeader(frames);
    ASSERT_EQ(image.size(), 44 + frames.size());
    EXPECT_EQ(image.left(4), QByteArray("RIFF"));
    // The RIFF size is the frame bytes plus the 36 header bytes after it; the data size is the
    // frame bytes alone.
    EXPECT_EQ(le32(image, 4), quint32(frames.size() + 36));
    EXPECT_EQ(le32(image, 40), quint32(frames.size()));
    // Bytes 8 to 35, the WAVE tag and the format chunk, are the same as in any image
    // dataConversion gives.
    EXPECT_EQ(image.mid(8, 28), DataConvert::dataConversion("1,38000,1,1").mid(8, 28)); // format as every image
    EXPECT_EQ(image.mid(44), frames);
}

// Covers no frames at all and a size above 65535, which needs more than 16 bits of the size
// fields.
INSTANTIATE_TEST_SUITE_P(Sizes, WavHeaderTest,
                         ::testing::Values(HeaderCase{"Empty", 0}, HeaderCase{"ThousandBytes", 1000},
                                           HeaderCase{"OverSixtyFiveK", 70001}),
                         [](const auto& info) { return std::string(info.param.name); });
