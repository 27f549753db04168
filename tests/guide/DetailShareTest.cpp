// Sharing from the programme detail as the app wires it: the guide's share sheet on the app's
// sharing helper, the sharing client's sheet on screen, the stand-in's programme record.
#include "helpers/Utils.h"
#include "account/ShareHelper.h"
#include "guide/detail/ButtomToolView.h"
#include "guide/detail/DetailControllerAdapter.h"
#include "guide/detail/DetailTabBarViewController.h"
#include "guide/detail/LiveDetailsViewController.h"
#include "guide/reservations/HelperShareSheet.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SharingClient.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/Window.h"
#include "tests/guide/GuideScreenFixture.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

using corvex::test::waitUntil;

// Expected text of programme 101's share record; each target's text is compared with it character
// for character, so it must match what the test server serves.
constexpr auto kContent = "《新闻联播》是中央电视台每日晚间播出的一档新闻节目，报道国内外重大新闻。";
// Expected text of the record's Weibo item, which the Weibo page shares in place of kContent.
constexpr auto kWeiboContent = "正在看《新闻联播》，一起来聊聊今天的新闻吧。";

// Builds the smallest channel the detail adapter needs: cid also serves as controlId, and the
// current programme starts at 19:00, ten minutes before the clock SetUp fixes.
ChannelModel channel(quint64 cid, quint64 pid)
{
    ChannelModel c;
    c.cid = cid;
    c.name = QStringLiteral("CCTV-%1").arg(cid);
    c.pid = pid;
    c.controlId = cid;
    c.curPGMTime = QStringLiteral("2026-12-14 19:00:00");
    return c;
}

// Counts matches of part in text; an empty part gives 0, so a check for exactly one occurrence can
// never pass on an empty expected value.
int occurrences(const QString& text, const QString& part)
{
    return part.isEmpty() ? 0 : int(text.count(part));
}

// Each test opens a programme's detail on a fresh navigation stack with the clock fixed, sharing
// through the app's helper sheet, a sharing client and a URL opener that the fixture holds.
class DetailShareTest : public corvex::test::GuideScreenTest {
protected:
    void SetUp() override
    {
        GuideScreenTest::SetUp();
        // At 19:10 the channel's 19:00 programme is live, so the detail opens on its live page.
        corvex::test::setBeijingNow(QStringLiteral("2026-12-14 19:10:00"));
        // m_opener is the page the adapter pushes the detail from; it becomes the root of a new
        // navigation controller.
        m_opener = new ViewController();
        window()->setRootViewController(new NavigationController(m_opener));
    }
    void TearDown() override
    {
        // Alerts are closed and the root dropped before events are processed, so pending work of
        // the dropped views runs before the base fixture tears down.
        closeAlerts();
        window()->setRootViewController(nullptr);
        corvex::test::processEvents();
        GuideScreenTest::TearDown();
    }

    // Opens the programme's detail, waits for its record and returns its live page.
    LiveDetailsViewController* open(quint64 cid, quint64 pid)
    {
        DetailControllerAdapter adapter;
        // The adapter returns a side drawer whose centre should be the detail tab bar; anything
        // else leaves m_detail null, and open then returns null, which the tests assert against.
        SideDrawerController* drawer = adapter.pushDetailViewController(m_opener, channel(cid, pid), false);
        m_detail = drawer ? qobject_cast<DetailTabBarViewController*>(drawer->centerViewController()) : nullptr;
        if (!m_detail)
            return nullptr;
        // Waits both for the server to have answered pgm_details and for the bottom tool bar to
        // exist, since sharing and tapBar need both.
        EXPECT_TRUE(waitUntil([&] { return !answered(QStringLiteral("pgm_details")).isEmpty() && m_detail->buttomToolView(); }));
        settle();
        EXPECT_TRUE(waitForTouches());
        // dynamic_cast gives null when the live detail controller is of another kind.
        return dynamic_cast<LiveDetailsViewController*>(m_detail->liveDetailViewController());
    }

    bool tapBar(const QString& title)
    {
        // Buttons are matched by their normal-state title, the visible label; the first match is
        // tapped and the screen settled before the tap's result is returned, and no match gives
        // false.
        for (Button* button : m_detail->buttomToolView()->items()) {
            if (button->titleForState(unsigned(ControlState::Normal)) == title) {
                const bool tapped = driver().tap(button);
                settle();
                return tapped;
            }
        }
        return false;
    }

    // Taps the page's share button and waits for the sheet (the picture comes from the stand-in).
    std::optional<ShareContent> share(LiveDetailsViewController* page)
    {
        // A null page, an undelivered tap or a sheet that never appears within waitUntil's wait
        // all give nullopt.
        if (!page || !driver().tap(page->btnShare()))
            return std::nullopt;
        if (!waitUntil([&] { return sharing->sheet() != nullptr; }))
            return std::nullopt;
        // The content last handed to the sheet, from which forPlatform gives each target's
        // variant.
        return sharing->lastSheetContent();
    }

    // The link the test server gives programme 101; the share tests expect it unchanged in every
    // target.
    [[nodiscard]] QString programmeLink() const { return server.baseUrl() + QStringLiteral("/share/pgm/101"); }

    // The guide's share sheet is the app's HelperShareSheet, so a share runs through the app's
    // sharing helper to the sharing client.
    corvex::Scoped<ShareSheet> helperSheet{std::make_shared<HelperShareSheet>()};
    corvex::Scoped<SharingClient> sharing;
    // The opener accepts every URL and keeps it in opened(), so the mail test can read the mailto
    // link without a mail program.
    corvex::Scoped<UrlOpener> urls{std::make_shared<UrlOpener>([](const QUrl&) { return true; })};

private:
    ViewController* m_opener = nullptr;
    DetailTabBarViewController* m_detail = nullptr;
};

// What one target of the sheet receives: the combined text or the plain one, exactly once.
struct TargetCase {
    const char* name;
    SocialPlatform target;
    bool combined; // "【title】 text   link  "; otherwise the text alone with title and link apart
};

class DetailShareTargetTest : public DetailShareTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(DetailShareTargetTest, EachTargetGetsItsOwnTextOnce)
{
    const TargetCase& c = GetParam();
    const auto content = share(open(1, 101));
    ASSERT_TRUE(content.has_value()) << "no sheet";
    // The sheet offers six platforms; five are checked by these cases and Mail by its own test.
    ASSERT_EQ(sharing->lastSheetPlatforms().size(), 6);
    const ShareContent target = content->forPlatform(c.target);
    // The stand-in's picture loaded: the app's name is the title, the link is unchanged.
    const QString title = Utils::appName();
    const QString text = QString::fromUtf8(kContent);
    if (c.combined) {
        // Combined form: the title in brackets, one space, the text, three spaces, the link, two
        // spaces; the single bracket count guards against the title being added twice.
        EXPECT_EQ(target.text, QStringLiteral("【%1】 %2   %3  ").arg(title, text, programmeLink()));
        EXPECT_EQ(occurrences(target.text, QStringLiteral("【")), 1);
    } else {
        EXPECT_EQ(target.text, text);
        EXPECT_EQ(target.title, title);
        EXPECT_EQ(target.url, programmeLink());
        // The split targets also carry the loaded picture, besides title and link.
        EXPECT_FALSE(target.image.isNull());
    }
}

// Each instance is named after its case's name field, so the names must be valid test names.
INSTANTIATE_TEST_SUITE_P(Targets, DetailShareTargetTest,
                         ::testing::Values(TargetCase{"WeChatSession", SocialPlatform::WeChatSession, true},
                                           TargetCase{"SinaWeibo", SocialPlatform::SinaWeibo, true},
                                           TargetCase{"Sms", SocialPlatform::SMS, true},
                                           TargetCase{"WeChatTimeline", SocialPlatform::WeChatTimeline, false},
                                           TargetCase{"QQ", SocialPlatform::QQ, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Mail, chosen on the sheet: the desktop's mail program gets the combined text once.
TEST_F(DetailShareTest, MailCarriesTheCombinedTextOnce)
{
    ASSERT_TRUE(share(open(1, 101)).has_value());
    ActionSheet* sheet = sharing->sheet();
    // The button index on the sheet is Mail's position in the helper's platform list, so the sheet
    // must keep that order.
    ASSERT_TRUE(driver().tapSheetButton(sheet, int(ShareHelper::sheetPlatforms().indexOf(SocialPlatform::Mail))));
    ASSERT_TRUE(waitUntil([&] { return !urls->opened().isEmpty(); }));
    const QUrl mailto = urls->opened().first();
    EXPECT_EQ(mailto.scheme(), QStringLiteral("mailto"));
    // The body is read fully decoded, so percent escapes cannot hide a second copy from the
    // counts.
    const QString body = QUrlQuery(mailto).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    EXPECT_EQ(occurrences(body, QString::fromUtf8(kContent)), 1) << qPrintable(body);
    EXPECT_EQ(occurrences(body, programmeLink()), 1) << qPrintable(body);
    EXPECT_EQ(occurrences(body, QStringLiteral("【")), 1) << qPrintable(body);
}

// The Weibo page shares the record's Weibo item; a record without one offers no share there.
TEST_F(DetailShareTest, TheWeiboPageSharesItsItem)
{
    LiveDetailsViewController* page = open(1, 101);
    ASSERT_TRUE(page);
    // Switching to the Weibo tab makes the page share the record's Weibo item instead of the
    // programme's text.
    ASSERT_TRUE(tapBar(QStringLiteral("微博")));
    const auto content = share(page);
    ASSERT_TRUE(content.has_value()) << "no sheet";
    // Split targets get the Weibo text alone; combined ones wrap it with the app name and the
    // programme link.
    EXPECT_EQ(content->forPlatform(SocialPlatform::WeChatTimeline).text, QString::fromUtf8(kWeiboContent));
    EXPECT_EQ(content->forPlatform(SocialPlatform::WeChatSession).text,
              QStringLiteral("【%1】 %2   %3  ").arg(Utils::appName(), QString::fromUtf8(kWeiboContent), programmeLink()));
}

TEST_F(DetailShareTest, AWeiboPageWithNothingToShareOffersNoShare)
{
    // Programme 201's record comes without a Weibo item, so only its details tab offers a share.
    LiveDetailsViewController* page = open(1, 201);
    ASSERT_TRUE(page);
    ASSERT_TRUE(driver().findByName(QStringLiteral("btnShare"))) << "the programme itself can be shared";
    ASSERT_TRUE(tapBar(QStringLiteral("微博")));
    EXPECT_EQ(driver().findByName(QStringLiteral("btnShare")), nullptr);
    // The screenshot is kept for inspection and asserts nothing.
    corvex::test::grabPng(window(), QStringLiteral("LiveDetailsViewController-weibo-no-share"));
    // Back on the details tab the share button returns.
    ASSERT_TRUE(tapBar(QStringLiteral("详情")));
    EXPECT_NE(driver().findByName(QStringLiteral("btnShare")), nullptr);
}

} // namespace
