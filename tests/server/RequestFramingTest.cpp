/*
 * Exercises RequestFraming, which is built with a head limit and a body limit and is handed,
 * through advance(), the whole of what has been received so far; it answers a State. Well-framed
 * requests are fed one byte at a time and must stay Incomplete until their last byte. Refused
 * requests are fed in one piece and then fed again, and must keep the same verdict. After a
 * Complete verdict, end() gives the offset just past the request, so bytes of a following request
 * are left over. After a head has arrived, headComplete, expectsContinue and announcedLength
 * report what it declared.
 */
#include "server/RequestFraming.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The head limit is large enough for every well-framed case, and a 1024-character header value
// alone exceeds it.
constexpr std::size_t kHeadLimit = 1024;
// With a body limit of 100, Content-Length 101 is one byte over it, and the chunk cases cross it
// partway through.
constexpr std::size_t kBodyLimit = 100;

struct Framed {
    const char* name;
    std::string request;
};

// Lets gtest print a case by its name, not its bytes, when a parameter appears in a failure.
std::ostream& operator<<(std::ostream& out, const Framed& row)
{
    return out << row.name;
}

class WholeRequestTest : public ::testing::TestWithParam<Framed> {};

// A request arriving a byte at a time is complete with its last byte and not before; what
// follows it (the start of another request) is not part of it.
TEST_P(WholeRequestTest, EndsWithItsLastByte)
{
    const std::string& request = GetParam().request;
    RequestFraming framing(kHeadLimit, kBodyLimit);
    std::string received;
    // Feeds the growing buffer one byte at a time, with every byte but the last. The first
    // premature non-Incomplete verdict stops the test.
    for (std::size_t i = 0; i + 1 < request.size(); ++i) {
        received += request[i];
        ASSERT_EQ(framing.advance(received), RequestFraming::State::Incomplete) << "after byte " << i;
    }
    received += request.back();
    // The start of a second request arrives in the same call. For NoBody, the request is 17+9+2 =
    // 28 bytes, so end() must be 28, not 44.
    received += "GET / HTTP/1.1\r\n";
    ASSERT_EQ(framing.advance(received), RequestFraming::State::Complete);
    EXPECT_EQ(framing.end(), request.size());
}

// The cases cover bare line feeds, a lowercase header name, a repeated identical length, hex chunk
// size A (ten bytes), chunked last in a coding list in another case, and a chunk extension with a
// trailer.
INSTANTIATE_TEST_SUITE_P(
    Requests, WholeRequestTest,
    ::testing::Values(Framed{"NoBody", "GET /a HTTP/1.1\r\nHost: x\r\n\r\n"},
                      Framed{"BareLineFeeds", "GET /a HTTP/1.1\nHost: x\n\n"},
                      Framed{"Length", "POST /a HTTP/1.1\r\ncontent-length: 5\r\n\r\nhello"},
                      Framed{"LengthTwiceAlike", "POST /a HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\nhi"},
                      Framed{"Chunks", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\nA\r\n0123456789\r\n0\r\n\r\n"},
                      Framed{"ChunksWithExtensionAndTrailer",
                             "POST /a HTTP/1.1\r\nTransfer-Encoding: gzip, Chunked\r\n\r\n3;name=x\r\nabc\r\n0\r\nX-Sum: 1\r\n\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refused {
    const char* name;
    std::string request;
    RequestFraming::State state;
};

std::ostream& operator<<(std::ostream& out, const Refused& row)
{
    return out << row.name;
}

class RefusedRequestTest : public ::testing::TestWithParam<Refused> {};

// Framing that cannot be trusted, or beyond a limit, is told as soon as it has arrived, and
// stays told.
TEST_P(RefusedRequestTest, IsToldAtOnce)
{
    RequestFraming framing(kHeadLimit, kBodyLimit);
    EXPECT_EQ(framing.advance(GetParam().request), GetParam().state);
    // The same object is fed a longer buffer and must repeat its verdict rather than recover.
    EXPECT_EQ(framing.advance(GetParam().request + "more"), GetParam().state);
}

// The chunk case declares hex 60 (96 bytes) and then hex 10 (16 more), 112 in all, so it is
// refused before the second chunk arrives. A head with no end is refused once it passes the limit.
INSTANTIATE_TEST_SUITE_P(
    Requests, RefusedRequestTest,
    ::testing::Values(Refused{"HeadWithoutEndOverItsLimit", "GET /a HTTP/1.1\r\nX: " + std::string(kHeadLimit, 'a'), RequestFraming::State::HeadTooLarge},
                      Refused{"EndedHeadOverItsLimit", "GET /a HTTP/1.1\r\nX: " + std::string(kHeadLimit, 'a') + "\r\n\r\n",
                              RequestFraming::State::HeadTooLarge},
                      Refused{"LengthOverTheBodyLimit", "POST /a HTTP/1.1\r\nContent-Length: 101\r\n\r\n", RequestFraming::State::BodyTooLarge},
                      Refused{"ChunksOverTheBodyLimit", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n60\r\n" + std::string(96, 'a') + "\r\n10\r\n",
                              RequestFraming::State::BodyTooLarge},
                      Refused{"NegativeLength", "POST /a HTTP/1.1\r\nContent-Length: -1\r\n\r\n", RequestFraming::State::Malformed},
                      Refused{"TwoLengths", "POST /a HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", RequestFraming::State::Malformed},
                      Refused{"LengthBesideChunks", "POST /a HTTP/1.1\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n",
                              RequestFraming::State::Malformed},
                      Refused{"ACodingOtherThanChunksLast", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked, gzip\r\n\r\n", RequestFraming::State::Malformed},
                      Refused{"AChunkSizeThatIsNoNumber", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nxyz\r\n", RequestFraming::State::Malformed},
                      Refused{"AChunkWithoutItsLineEnd", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabc", RequestFraming::State::Malformed}),
    [](const auto& info) { return std::string(info.param.name); });

// The head tells the gate what it needs before the body: whether to say "go on", and how long
// the body will be.
TEST(RequestFramingTest, TellsWhatTheHeadAnnounces)
{
    RequestFraming framing(kHeadLimit, kBodyLimit);
    // Only 2 of the 7 body bytes are present, yet the head counts as complete. The Expect value is
    // matched despite its mixed case.
    EXPECT_EQ(framing.advance("POST /a HTTP/1.1\r\nExpect: 100-Continue\r\nContent-Length: 7\r\n\r\nab"), RequestFraming::State::Incomplete);
    EXPECT_TRUE(framing.headComplete());
    EXPECT_TRUE(framing.expectsContinue());
    EXPECT_EQ(framing.announcedLength(), 7u);

    RequestFraming chunks(kHeadLimit, kBodyLimit);
    EXPECT_EQ(chunks.advance("POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"), RequestFraming::State::Incomplete);
    EXPECT_FALSE(chunks.expectsContinue());
    // A chunked body announces no length, so nullopt. A head without Expect reports false.
    EXPECT_EQ(chunks.announcedLength(), std::nullopt);
}

} // namespace
