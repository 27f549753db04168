// Sharing through the sharing and QQ stand-ins: the share texts, the sheet and its targets,
// mail through the desktop, what the user is told of a share and of a QQ chat request.
#include "account/ShareHelper.h"
#include "platform/ui/ActionSheet.h"
#include "tests/account/AccountScreenTest.h"
#include "tests/support/FakeDesktopOpener.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using corvex::test::advance;
using corvex::test::FakeDesktopOpener;

namespace {

// Each test starts with a plain root controller in the window, given half a second to settle.
class ShareHelperTest : public corvex::test::AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        window()->setRootViewController(new ViewController);
        advance(0.5);
    }
    // Picks a target of the sheet on screen.
    void choose(SocialPlatform platform)
    {
        // The sheet on screen is read from the sharing client; with no sheet the assert stops the
        // test.
        ActionSheet* sheet = sharing->sheet();
        ASSERT_NE(sheet, nullptr);
        // Sheet buttons follow the order of sheetPlatforms, so a platform's place in that list is
        // its button index.
        tapSheetButton(sheet, int(ShareHelper::sheetPlatforms().indexOf(platform)));
        advance(0.5);
    }
    // helper refers to the one shared instance, so every test works on the same object.
    ShareHelper& helper = ShareHelper::instance();
};

TEST_F(ShareHelperTest, ShareTextsPutTheTitleInBracketsAndKeepTheSpaces)
{
    // The title goes in brackets, then a space, the description, three spaces, the address and two
    // trailing spaces; without a description shareText keeps four spaces, while
    // shareTextForAddress leaves one.
    EXPECT_EQ(ShareHelper::shareText("A", QStringLiteral("B"), "C"), QString::fromUtf8("【A】 B   C  "));
    EXPECT_EQ(ShareHelper::shareText("A", std::nullopt, "C"), QString::fromUtf8("【A】    C  "));
    EXPECT_EQ(ShareHelper::shareTextForAddress("A", std::nullopt, "C"), QString::fromUtf8("【A】 C  "));
    EXPECT_EQ(ShareHelper::shareTextForAddress("A", QStringLiteral("B"), "C"), QString::fromUtf8("【A】 B   C  "));
}

// The sheet lists six targets in this fixed order; forPlatform gives Moments the title and
// description apart, while session chat and SMS keep the full share text.
TEST_F(ShareHelperTest, TheSheetOffersTheSixTargetsInOrderWithTheirVariants)
{
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    helper.sharedWithTitle("A", QStringLiteral("B"), "http://x.example.org/p", picture);
    advance(0.5);
    EXPECT_EQ(sharing->lastSheetPlatforms(),
              (QList<SocialPlatform>{SocialPlatform::WeChatSession, SocialPlatform::WeChatTimeline, SocialPlatform::QQ,
                                     SocialPlatform::SinaWeibo, SocialPlatform::Mail, SocialPlatform::SMS}));
    const ShareContent content = *sharing->lastSheetContent();
    EXPECT_EQ(content.text, QString::fromUtf8("【A】 B   http://x.example.org/p  "));
    EXPECT_EQ(content.description, QString::fromUtf8("咔哒魔盒分享"));
    EXPECT_EQ(content.mediaType, 2);
    EXPECT_FALSE(content.image.isNull());
    const ShareContent moments = content.forPlatform(SocialPlatform::WeChatTimeline);
    EXPECT_EQ(moments.text, "B");
    EXPECT_EQ(moments.title, "A");
    EXPECT_FALSE(moments.image.isNull());
    EXPECT_EQ(content.forPlatform(SocialPlatform::WeChatSession).text, content.text);
    EXPECT_EQ(content.forPlatform(SocialPlatform::SMS).text, content.text);
}

// Mail goes to the fixture's opener, which records one mailto address whose subject is the share
// description and whose body holds the link; success is then announced.
TEST_F(ShareHelperTest, MailOpensTheDesktopsMailProgramAndReportsSuccess)
{
    helper.sharedWithTitle("A", QStringLiteral("B"), "http://x.example.org/p", QImage());
    advance(0.5);
    choose(SocialPlatform::Mail);
    ASSERT_EQ(opener->opened().size(), 1);
    const QUrl mailto = opener->opened().first();
    EXPECT_EQ(mailto.scheme(), "mailto");
    EXPECT_EQ(QUrlQuery(mailto).queryItemValue("subject", QUrl::FullyDecoded), QString::fromUtf8("咔哒魔盒分享"));
    EXPECT_TRUE(QUrlQuery(mailto).queryItemValue("body", QUrl::FullyDecoded).contains("http://x.example.org/p"));
    EXPECT_EQ(alertMessages(), QStringList{QString::fromUtf8("分享成功")});
}

// Mail through the desktop's own opener: the share is told done only when a program took it.
struct DesktopMailRow {
    const char* name;
    // Status the fake desktop opener reports: in these rows 0 gives the success alert and 3 the
    // no-mail-program alert.
    int openerStatus;
    const char* shown;
};

class DesktopMailTest : public ShareHelperTest, public ::testing::WithParamInterface<DesktopMailRow> {};

TEST_P(DesktopMailTest, TheShareEndsAsTheDesktopsOpenerTold)
{
    // The fake desktop opener lives for the whole test and reports the row's status.
    const FakeDesktopOpener desktop(GetParam().openerStatus);
    corvex::Scoped<UrlOpener> desktopOpener;
    helper.sharedWithTitle("A", QStringLiteral("B"), "http://x.example.org/p", QImage());
    advance(0.5);
    choose(SocialPlatform::Mail);
    // The clock stands while the opener runs: a still running opener would count as taken.
    ASSERT_TRUE(corvex::test::waitWithProgress([] { return !alertMessages().isEmpty(); }));
    EXPECT_EQ(alertMessages(), QStringList{QString::fromUtf8(GetParam().shown)});
    // Exactly one address reached the desktop opener, and it is a mailto address.
    ASSERT_EQ(desktop.addresses().size(), 1);
    EXPECT_TRUE(desktop.addresses().first().startsWith("mailto:"));
}

INSTANTIATE_TEST_SUITE_P(Statuses, DesktopMailTest,
                         ::testing::Values(DesktopMailRow{"MailProgramTookIt", 0, "分享成功"},
                                           DesktopMailRow{"NoMailProgram", 3, "分享失败：没有可以发送邮件的程序"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One share ending: the target, whether its app is installed, whether the desktop takes addresses
// for mail, and the alerts expected.
struct ShareStateRow {
    const char* name;
    SocialPlatform target;
    bool installed;
    bool desktopMail;
    QStringList shown;
};

class ShareStateTest : public ShareHelperTest, public ::testing::WithParamInterface<ShareStateRow> {};

TEST_P(ShareStateTest, TellsTheUserHowTheShareEnded)
{
    // desktopTakesUrls is a fixture flag; with it false, mail ends in the no-mail-program alert.
    desktopTakesUrls = GetParam().desktopMail;
    sharing->setInstalled(GetParam().target, GetParam().installed);
    // shareWithTitle takes an image address instead of a picture, here with no description.
    helper.shareWithTitle("A", std::nullopt, "http://x.example.org/p", "http://x.example.org/i.png");
    advance(0.5);
    choose(GetParam().target);
    EXPECT_EQ(alertMessages(), GetParam().shown);
    // One picture per row, named after the row.
    corvex::test::grabPng(window(), QStringLiteral("ShareResult-%1").arg(QString::fromLatin1(GetParam().name)));
}

// SMS fails even when marked installed, with its own device message; both WeChat targets share one
// not-installed message.
INSTANTIATE_TEST_SUITE_P(
    Rows, ShareStateTest,
    ::testing::Values(ShareStateRow{"InstalledWeChat", SocialPlatform::WeChatSession, true, true, {QString::fromUtf8("分享成功")}},
                      ShareStateRow{"WeChatNotInstalled", SocialPlatform::WeChatSession, false, true,
                                    {QString::fromUtf8("分享失败：未安装微信")}},
                      ShareStateRow{"MomentsNotInstalled", SocialPlatform::WeChatTimeline, false, true,
                                    {QString::fromUtf8("分享失败：未安装微信")}},
                      ShareStateRow{"QQNotInstalled", SocialPlatform::QQ, false, true, {QString::fromUtf8("分享失败：未安装QQ")}},
                      ShareStateRow{"WeiboNotInstalled", SocialPlatform::SinaWeibo, false, true,
                                    {QString::fromUtf8("分享失败：未安装新浪微博")}},
                      ShareStateRow{"Sms", SocialPlatform::SMS, true, true, {QString::fromUtf8("分享失败：此设备不能发送短信")}},
                      ShareStateRow{"MailWithoutMailProgram", SocialPlatform::Mail, false, false,
                                    {QString::fromUtf8("分享失败：没有可以发送邮件的程序")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShareHelperTest, SharingToOneTargetSkipsTheSheet)
{
    // shareTo goes straight to the one platform: no sheet is built, and the mail body holds the
    // bracketed title followed by the text.
    helper.shareTo(SocialPlatform::Mail, QString::fromUtf8("新闻"), QString::fromUtf8("正文"), "http://x.example.org/n/1", QImage());
    advance(0.5);
    EXPECT_EQ(sharing->sheet(), nullptr);
    ASSERT_EQ(opener->opened().size(), 1);
    EXPECT_TRUE(QUrlQuery(opener->opened().first()).queryItemValue("body", QUrl::FullyDecoded).contains(QString::fromUtf8("【新闻】 正文")));
    EXPECT_EQ(alertMessages(), QStringList{QString::fromUtf8("分享成功")});
}

TEST_F(ShareHelperTest, ACancelledSheetShowsNothing)
{
    helper.sharedWithTitle("A", QStringLiteral("B"), "http://x.example.org/p", QImage());
    advance(0.5);
    ActionSheet* sheet = sharing->sheet();
    ASSERT_NE(sheet, nullptr);
    // Tapping the cancel index ends the share with no alert at all.
    tapSheetButton(sheet, sheet->cancelButtonIndex());
    advance(0.5);
    EXPECT_TRUE(alertMessages().isEmpty());
}

struct QQRow {
    const char* name;
    int code;
    // Empty means handleSendResult shows no alert for that code.
    QString shown; // empty: nothing
};

class QQSendResultTest : public ShareHelperTest, public ::testing::WithParamInterface<QQRow> {};

TEST_P(QQSendResultTest, NamesWhyTheChatWasNotSent)
{
    // Per the rows, codes 0 and 7 show nothing, and each listed failure code maps to its own
    // message.
    ShareHelper::handleSendResult(GetParam().code);
    advance(0.2);
    EXPECT_EQ(alertMessages(), GetParam().shown.isEmpty() ? QStringList() : QStringList{GetParam().shown});
}

INSTANTIATE_TEST_SUITE_P(Rows, QQSendResultTest,
                         ::testing::Values(QQRow{"Sent", 0, {}}, QQRow{"UnknownCode", 7, {}},
                                           QQRow{"Failed", -1, QString::fromUtf8("发送失败")},
                                           QQRow{"NotInstalled", 1, QString::fromUtf8("未安装手机QQ")},
                                           QQRow{"ApiUnsupported", 2, QString::fromUtf8("API接口不支持")},
                                           QQRow{"BadParameters", 4, QString::fromUtf8("发送参数错误")},
                                           QQRow{"NotRegistered", 6, QString::fromUtf8("App未注册")}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three calls in order: without QQ an alert with the title asks for QQ, with QQ but an empty
// service number the number is rejected, and with 12345 the chat opens to that uin with no alert;
// each alert is dismissed before the next call.
TEST_F(ShareHelperTest, QQChatNeedsQQAndAServiceNumber)
{
    helper.sendToQQWPA();
    advance(0.2);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->title(), QString::fromUtf8("提示"));
    EXPECT_EQ(alertMessages(), QStringList{QString::fromUtf8("请先安装最新版本的QQ")});
    tapAlertButton(AlertView::visibleAlerts().first(), 0);
    advance(0.5);

    qq->setInstalled(true);
    Configuration::instance().set(QString::fromLatin1(Configuration::kServiceQQ), QString());
    helper.sendToQQWPA();
    advance(0.2);
    EXPECT_EQ(alertMessages(), QStringList{QString::fromUtf8("无效号码")});
    tapAlertButton(AlertView::visibleAlerts().first(), 0);
    advance(0.5);

    Configuration::instance().set(QString::fromLatin1(Configuration::kServiceQQ), QStringLiteral("12345"));
    helper.sendToQQWPA();
    advance(0.2);
    EXPECT_EQ(qq->lastChatUin(), "12345");
    EXPECT_TRUE(alertMessages().isEmpty());
}

// Nothing is scripted for Weibo here, so auth reports failure; okSeen starts true so only a call
// with false can make the check pass.
TEST_F(ShareHelperTest, AuthHandsOverWhatTheClientReported)
{
    bool called = false;
    bool okSeen = true;
    helper.auth(SocialPlatform::SinaWeibo, [&](bool ok, const SocialUser&, const SocialError&) {
        called = true;
        okSeen = ok;
    });
    advance(0.2);
    EXPECT_TRUE(called);
    EXPECT_FALSE(okSeen);
}

// setupChannelModel gets a copy that goes out of scope before the reads, so the helper must keep
// its own copy; pid, epgId and sectionId are kept, curPGMName is not.
TEST_F(ShareHelperTest, KeepsItsOwnCopyOfTheDetailsChannel)
{
    ChannelModel channel;
    channel.cid = 7;
    channel.pid = 11;
    channel.epgId = 12;
    channel.sectionId = 13;
    channel.curPGMName = QString::fromUtf8("新闻联播");
    {
        const ChannelModel passing = channel;
        helper.setupChannelModel(passing);
    }
    ASSERT_TRUE(helper.channelModel().has_value());
    EXPECT_EQ(helper.channelModel()->pid, 11u);
    EXPECT_EQ(helper.channelModel()->epgId, 12u);
    EXPECT_EQ(helper.channelModel()->sectionId, 13);
    EXPECT_TRUE(helper.channelModel()->curPGMName.isEmpty()) << "only the handed-over fields are copied";
}

} // namespace
