// The keep-or-make cache of what fonts decide (a text's lines, a fitted font, a shaped line):
// which keys stay at its bound, that texts new every day do not pile up in it while the texts a
// screen shows again stay kept, and that a change of the fonts forgets everything.
#include "platform/ui/KeptUntilFontsChange.h"

#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Asks for each key in turn from a cache keeping at most `most`; the keys kept at the end and
// the keys that had to be made (a miss), in the order they were made.
struct AskCase {
    std::string name;
    qsizetype most;
    QStringList asked;
    QStringList kept;
    QStringList made;
};

void PrintTo(const AskCase& c, std::ostream* out)
{
    *out << c.name;
}

class KeptAtItsBound : public ::testing::TestWithParam<AskCase> {};

TEST_P(KeptAtItsBound, ForgetsTheKeyAskedForLeastLately)
{
    const AskCase& c = GetParam();
    KeptUntilFontsChange<QString, int> kept(c.most);
    QStringList made;
    for (const QString& key : c.asked) {
        const int value = kept.get(key, [&] {
            made << key;
            return int(key.size());
        });
        EXPECT_EQ(value, key.size()) << key.toStdString();
    }
    EXPECT_EQ(made, c.made);
    EXPECT_EQ(kept.size(), c.kept.size());
    for (const QString& key : c.kept)
        EXPECT_TRUE(kept.contains(key)) << key.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Asks, KeptAtItsBound,
    ::testing::Values(
        AskCase{"UnderTheBoundAllStay", 4, {"a", "bb", "a", "ccc"}, {"a", "bb", "ccc"}, {"a", "bb", "ccc"}},
        // A fourth key takes the place of the one asked for least lately; the others stay.
        AskCase{"ANewKeyAtTheBoundForgetsTheOldest", 3, {"a", "bb", "ccc", "dddd"}, {"bb", "ccc", "dddd"},
                {"a", "bb", "ccc", "dddd"}},
        // Asking again counts as lately: the key asked for again stays, the one after it goes.
        AskCase{"AKeyAskedAgainStays", 3, {"a", "bb", "ccc", "a", "dddd", "a", "bb"}, {"a", "dddd", "bb"},
                {"a", "bb", "ccc", "dddd", "bb"}},
        AskCase{"OneKeptAtLeast", 0, {"a", "bb", "bb", "a"}, {"a"}, {"a", "bb", "a"}}),
    [](const ::testing::TestParamInfo<AskCase>& info) { return info.param.name; });

// Every day a screen shows the same captions and one text of that day (a date and time beside a
// programme). Over many days the cache holds as many texts as after the first, and the captions
// are never made again: only each day's new text is.
TEST(KeptUntilFontsChange, TextsNewEveryDayDoNotPileUp)
{
    constexpr qsizetype kMost = 32;
    KeptUntilFontsChange<QString, QString> kept(kMost);
    QStringList captions;
    for (int i = 0; i < 24; ++i)
        captions << QStringLiteral("caption %1").arg(i);
    int made = 0;
    const auto showDay = [&](int day) {
        for (const QString& caption : captions)
            kept.get(caption, [&] { return ++made, caption; });
        const QString dated = QStringLiteral("12-%1 19:31").arg(day);
        kept.get(dated, [&] { return ++made, dated; });
    };
    // Enough days to fill the bound from the days' texts alone.
    showDay(1);
    made = 0;
    for (int day = 2; day <= 3 * kMost; ++day)
        showDay(day);
    EXPECT_LE(kept.size(), kMost);
    EXPECT_EQ(made, 3 * kMost - 1) << "a caption shown every day was made again";
    for (const QString& caption : captions)
        EXPECT_TRUE(kept.contains(caption)) << caption.toStdString();
    EXPECT_TRUE(kept.contains(QStringLiteral("12-%1 19:31").arg(3 * kMost)));
    EXPECT_FALSE(kept.contains(QStringLiteral("12-1 19:31")));
    // At the bound the count stays where it is from day to day.
    const qsizetype atBound = kept.size();
    showDay(3 * kMost + 1);
    EXPECT_EQ(kept.size(), atBound);
}

// A font added to the app can change every line and width: all that was kept is made anew,
// also after the bound had been reached, and the cache keeps filling as before.
TEST(KeptUntilFontsChange, AChangeOfTheFontsForgetsAll)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    KeptUntilFontsChange<QString, int> kept(2);
    int made = 0;
    const auto ask = [&](const QString& key) { return kept.get(key, [&] { return ++made; }); };
    ask(QStringLiteral("a"));
    ask(QStringLiteral("b"));
    ask(QStringLiteral("c"));
    ASSERT_EQ(kept.size(), 2);
    Q_EMIT app->fontDatabaseChanged();
    EXPECT_EQ(kept.size(), 0);
    made = 0;
    EXPECT_EQ(ask(QStringLiteral("c")), 1);
    EXPECT_EQ(ask(QStringLiteral("c")), 1);
    ask(QStringLiteral("d"));
    ask(QStringLiteral("e"));
    EXPECT_EQ(made, 3);
    EXPECT_EQ(kept.size(), 2);
    EXPECT_TRUE(kept.contains(QStringLiteral("e")));
    EXPECT_TRUE(kept.contains(QStringLiteral("d")));
}

} // namespace
