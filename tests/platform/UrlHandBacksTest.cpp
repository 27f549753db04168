/*
 * Checks UrlHandBacks, which queues incoming callback URLs per client until they are taken. One
 * test floods one client with 2000 long URLs and expects only the last kKeptPerClient to remain,
 * oldest first, while a second client's single URL is kept apart; taking a queue empties it. A
 * parameterized test builds URLs whose encoded size is exactly kMaxUrlLength, one byte over, and
 * 400 KiB, and expects only the first to be accepted and kept.
 */
#include "platform/core/UrlHandBacks.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QUrl numbered(const char* scheme, int index, qsizetype padding = 0)
{
    // Equal arguments rebuild an equal URL, which is how the test names the entries it expects;
    // padding adds that many x's to lengthen each URL.
    return QUrl(QStringLiteral("%1://answer?n=%2&p=%3")
                    .arg(QLatin1String(scheme))
                    .arg(index)
                    .arg(QString(padding, QLatin1Char('x'))));
}

// Hand-backs come from any program the user starts: thousands of them keep only the latest few
// of each client, until they are taken.
TEST(UrlHandBacksTest, ManyHandBacksKeepOnlyTheLatestOfEachClientUntilTaken)
{
    UrlHandBacks handBacks;
    constexpr int kHandBacks = 2000;
    for (int index = 0; index < kHandBacks; ++index)
        EXPECT_TRUE(handBacks.handleQQ(numbered("tencent1", index, 1000)));
    EXPECT_TRUE(handBacks.handleSharing(numbered("wx1", 0)));

    const QList<QUrl> qq = handBacks.takeQQUrls();
    ASSERT_EQ(qq.size(), UrlHandBacks::kKeptPerClient);
    // The oldest one kept is index 2000 - kKeptPerClient; with 5 kept, for example, that is 1995,
    // and the last is 1999.
    EXPECT_EQ(qq.first(), numbered("tencent1", kHandBacks - int(UrlHandBacks::kKeptPerClient), 1000));
    EXPECT_EQ(qq.last(), numbered("tencent1", kHandBacks - 1, 1000));
    // A second take right after the first finds the queue empty.
    EXPECT_TRUE(handBacks.takeQQUrls().isEmpty()) << "what was taken is not kept";
    EXPECT_EQ(handBacks.takeSharingUrls(), QList<QUrl>{numbered("wx1", 0)});
}

struct LengthCase {
    const char* name;
    qsizetype length;
    bool taken;
};

class UrlHandBackLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(UrlHandBackLengthTest, OnlyUrlsWithinTheBoundAreKept)
{
    const QString prefix = QStringLiteral("tencent1://answer?p=");
    // The x's fill out the rest so the string has the requested length; the assert checks that
    // encoding added no bytes.
    const QUrl url(prefix + QString(GetParam().length - prefix.size(), QLatin1Char('x')));
    ASSERT_EQ(url.toEncoded().size(), GetParam().length);
    UrlHandBacks handBacks;
    EXPECT_EQ(handBacks.handleQQ(url), GetParam().taken);
    // A rejected URL is not queued, so the take returns nothing.
    EXPECT_EQ(handBacks.takeQQUrls().size(), GetParam().taken ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, UrlHandBackLengthTest,
                         ::testing::Values(LengthCase{"AtTheBound", UrlHandBacks::kMaxUrlLength, true},
                                           LengthCase{"OneByteOver", UrlHandBacks::kMaxUrlLength + 1, false},
                                           LengthCase{"FourHundredKilobytes", 400 * 1024, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
