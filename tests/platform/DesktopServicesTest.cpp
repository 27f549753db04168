// What the phone's services become on a desktop: the mail composer's "mailto:" address, the
// property list writer read back by the reader, and labels that break at line ends.
#include "platform/core/PropertyList.h"
#include "platform/core/Scoped.h"
#include "platform/ui/Label.h"
#include "platform/ui/MailComposer.h"
#include "platform/ui/UrlOpener.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

class DesktopServicesTest : public corvex::test::AppTest {};

// The subject carries "&", "+" and spaces and the body carries "=", "&" and blank lines, any of
// which would split or change a query item if left unescaped. Reading the items back FullyDecoded
// shows that each one arrives whole.
TEST_F(DesktopServicesTest, MailtoKeepsSubjectBodyAndRecipientWhole)
{
    const QUrl url = MailComposer::mailtoUrl(QString::fromUtf8("意见 & 建议+1"), "a=b&c\n\nDebug Info:", {"service@example.org"});
    EXPECT_EQ(url.scheme(), "mailto");
    // The recipient travels in the URL's path, not as a query item.
    EXPECT_EQ(url.path(), "service@example.org");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), QString::fromUtf8("意见 & 建议+1"));
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), "a=b&c\n\nDebug Info:");
}

TEST_F(DesktopServicesTest, AnHtmlBodyTravelsAsItsText)
{
    // With BodyFormat::Html the markup is stripped, so "<p>hello <b>you</b></p>" arrives as the
    // text "hello you".
    const QUrl url = MailComposer::mailtoUrl("s", "<p>hello <b>you</b></p>", {}, MailComposer::BodyFormat::Html);
    EXPECT_EQ(QUrlQuery(url).queryItemValue("body", QUrl::FullyDecoded), "hello you");
}

TEST_F(DesktopServicesTest, AComposedMailIsSavedWhenTheDesktopTookItAndFailedOtherwise)
{
    bool takes = true;
    // The opener's callback reports whether the desktop took the URL. It reads takes by reference,
    // so setting takes to false before the second compose turns Saved into Failed.
    corvex::Scoped<UrlOpener> opener(std::make_shared<UrlOpener>([&](const QUrl&) { return takes; }));
    MailComposer composer;
    std::optional<MailComposer::Result> result;
    composer.compose("s", "b", {"x@example.org"}, MailComposer::BodyFormat::PlainText, [&](MailComposer::Result r) { result = r; });
    // The completion is expected to have run by the time compose returns; if it has not, result is
    // still empty and the comparison fails.
    EXPECT_EQ(result, MailComposer::Result::Saved);
    takes = false;
    composer.compose("s", "b", {"x@example.org"}, MailComposer::BodyFormat::PlainText, [&](MailComposer::Result r) { result = r; });
    EXPECT_EQ(result, MailComposer::Result::Failed);
    // The refused attempt still reaches the opener, so both URLs are recorded.
    EXPECT_EQ(opener->opened().size(), 2);
}

TEST_F(DesktopServicesTest, WrittenPropertyListsReadBack)
{
    // The maps mix a non-ASCII string, integers, a bool, a double and a UTC date, so one round
    // trip exercises each kind of value the writer handles.
    const QVariantList list{QVariantMap{{"type", 1}, {"username", QString::fromUtf8("小明")}},
                            QVariantMap{{"type", 2}, {"on", true}, {"rate", 0.5}, {"when", QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc())}}};
    QString problem;
    // problem is filled only when reading complains, so an empty string means the list read back
    // cleanly.
    const QVariant back = readPropertyList(writePropertyList(list), &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(back.toList().size(), 2);
    EXPECT_EQ(back.toList().at(0).toMap().value("username").toString(), QString::fromUtf8("小明"));
    EXPECT_EQ(back.toList().at(0).toMap().value("type").toLongLong(), 1);
    EXPECT_TRUE(back.toList().at(1).toMap().value("on").toBool());
    EXPECT_DOUBLE_EQ(back.toList().at(1).toMap().value("rate").toDouble(), 0.5);
}

TEST_F(DesktopServicesTest, ALabelBreaksAtLineEnds)
{
    Label label(QRectF(0, 0, 300, 200));
    // With the line count at 0 and a 300 by 200 frame, the text is expected to show as two lines,
    // split at its newline.
    label.setNumberOfLines(0);
    label.setText("first\nsecond");
    EXPECT_EQ(label.displayedLines(), (QStringList{"first", "second"}));
}

} // namespace
