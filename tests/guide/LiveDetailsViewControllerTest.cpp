// The live programme page of the detail: title, poster, menu rules and its actions.
#include "data/SessionManager.h"
#include "guide/detail/DetailItemView.h"
#include "guide/detail/DetailPageRegistry.h"
#include "guide/detail/LiveDetailsViewController.h"
#include "guide/detail/LivePosterView.h"
#include "guide/detail/ShowingTimeLabel.h"
#include "platform/core/NotificationCenter.h"
#include "platform/image/ImageUrlLoader.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "tests/guide/GuideScreenFixture.h"

#include <QImage>
#include <QTimeZone>
#include <QVariantMap>

#include <ostream>

namespace {

using corvex::test::setBeijingNow;

constexpr qint64 kProvider = 7;
constexpr quint64 kCid = 5;
// The clock every fixture test starts from; the menu and showing cases below count their minutes
// from 19:10 on this day.
constexpr auto kNow = "2026-12-14 19:10:00";

// Answers every picture with the one it is given (a null picture is a failed load).
class FixedImageLoader final : public ImageUrlLoader {
public:
    void loadImage(const QUrl& url, QObject*, Completion done) override
    {
        asked << url;
        done(picture);
    }
    QImage picture;
    QList<QUrl> asked;
};

// The page's default channel; a controlId of 0 is used below to take the switch away.
ChannelModel channel(quint64 controlId = 15)
{
    ChannelModel c;
    c.cid = kCid;
    c.name = QStringLiteral("CCTV-5");
    c.controlId = controlId;
    return c;
}

// pid 9001 and kCid are what the reservation lookups below query by. The tag starts as
// kNoPictureTag, so no poster loads until a test changes it.
std::shared_ptr<LiveProgram> programme(const QString& name, const QString& start)
{
    auto p = std::make_shared<LiveProgram>();
    p->pid = 9001;
    p->cid = kCid;
    p->pgm_name = name;
    p->broadcast_time = start;
    p->img_tag = LiveProgram::kNoPictureTag;
    return p;
}

class LiveDetailsTest : public corvex::test::GuideScreenTest {
protected:
    // Fixes "now" at kNow before any page is built, because the menu and reserve rules compare a
    // programme's start with the current time.
    void SetUp() override
    {
        GuideScreenTest::SetUp();
        setBeijingNow(QString::fromLatin1(kNow));
    }
    // Alerts and the root page go before the base teardown, and pending events are flushed so work
    // the page queued runs while the fixture still exists.
    void TearDown() override
    {
        closeAlerts();
        window()->setRootViewController(nullptr);
        corvex::test::processEvents();
        GuideScreenTest::TearDown();
    }

    corvex::Scoped<SessionManager> session; // nobody logged in; whoever a test logs in goes with it

    // A stored channel row of the page's operator with this status.
    static void storeChannel(qint64 status)
    {
        ChannelPtr row = DBHelper::instance().insertChannel();
        row->setCid(qint64(kCid));
        row->setProviderId(kProvider);
        row->setStatus(status);
        ASSERT_TRUE(DBHelper::instance().saveContext());
    }

    // No live video, then the channel and the provider, then the window's root, and settle() lets
    // the view lay out and load before the test reads it.
    LiveDetailsViewController* show(std::shared_ptr<LiveProgram> program, const ChannelModel& c = channel())
    {
        auto* page = new LiveDetailsViewController;
        page->setLivePgm(std::move(program));
        page->setIsHaveLiveVideo(false);
        page->setupChannelDatas(c);
        ProviderModel provider;
        provider.prov_id = kProvider;
        page->setProvider(provider);
        window()->setRootViewController(page);
        settle();
        return page;
    }

    // Collects the messages of all alerts showing right now, in the order visibleAlerts() gives
    // them.
    [[nodiscard]] static QStringList alertMessages()
    {
        QStringList messages;
        for (AlertView* alert : AlertView::visibleAlerts())
            messages << alert->message();
        return messages;
    }

    // Declared before loader, so it already exists when loader's initializer copies it; tests keep
    // the concrete type to set picture before show().
    std::shared_ptr<FixedImageLoader> images = std::make_shared<FixedImageLoader>();
    corvex::Scoped<ImageUrlLoader> loader{std::static_pointer_cast<ImageUrlLoader>(images)};
};

// --- Menu rules ---

struct MenuCase {
    const char* name;
    const char* programme;
    const char* start;
    int storedStatus; // -1: no stored row
    // Whether the reserve button is visible, checked as not hidden.
    bool orderShown;
    bool favouriteShown;
    // Only checked when favouriteShown is true.
    bool favouriteSelected;
};

class LiveDetailsMenu : public LiveDetailsTest, public ::testing::WithParamInterface<MenuCase> {};

// Each row may store a channel row, opens the page on its programme and checks which menu buttons
// show.
TEST_P(LiveDetailsMenu, ShowsReserveAndFavouriteByTheRules)
{
    const MenuCase& row = GetParam();
    if (row.storedStatus >= 0)
        storeChannel(row.storedStatus);
    auto* page = show(programme(QString::fromUtf8(row.programme), QString::fromLatin1(row.start)));
    EXPECT_EQ(!page->btnOrder()->isHidden(), row.orderShown);
    EXPECT_EQ(!page->btnFavorite()->isHidden(), row.favouriteShown);
    if (row.favouriteShown) {
        EXPECT_EQ(page->btnFavorite()->isSelected(), row.favouriteSelected);
    }
}

// Read against 19:10: a start at 19:14, four minutes ahead, hides reserve, and 19:16, six minutes
// ahead, shows it, so the cut-off lies between them. A start without seconds hides reserve too.
// Status 1 shows favourite selected, status 3 shows it unselected, no stored row hides it, and the
// feedback programme hides both buttons even with a stored row.
INSTANTIATE_TEST_SUITE_P(
    Rules, LiveDetailsMenu,
    ::testing::Values(MenuCase{"Feedback", "意见反馈", "2026-12-14 20:00:00", 1, false, false, false},
                      MenuCase{"StartsIn4Minutes", "新闻联播", "2026-12-14 19:14:00", 0, false, true, false},
                      MenuCase{"StartsIn6Minutes", "新闻联播", "2026-12-14 19:16:00", 0, true, true, false},
                      MenuCase{"UnparsableStart", "新闻联播", "2026-12-14 19:16", 0, false, true, false},
                      MenuCase{"Favourite", "新闻联播", "", 1, false, true, true},
                      MenuCase{"FavouriteAndHidden", "新闻联播", "", 3, false, true, false},
                      MenuCase{"NoStoredRow", "新闻联播", "", -1, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Order of preference: the channel model's name, then the programme's channel_name, pgm_name and
// column_name; each step clears the one before to reach the next.
TEST_F(LiveDetailsTest, TitleIsTheFirstNonEmptyName)
{
    LiveProgram p;
    p.channel_name = QStringLiteral("北京卫视");
    p.pgm_name = QStringLiteral("新闻联播");
    p.column_name = QStringLiteral("新闻");
    EXPECT_EQ(LiveDetailsViewController::titleFor(channel(), p), QStringLiteral("CCTV-5"));
    EXPECT_EQ(LiveDetailsViewController::titleFor(ChannelModel(), p), QStringLiteral("北京卫视"));
    p.channel_name.clear();
    EXPECT_EQ(LiveDetailsViewController::titleFor(ChannelModel(), p), QStringLiteral("新闻联播"));
    p.pgm_name.clear();
    EXPECT_EQ(LiveDetailsViewController::titleFor(ChannelModel(), p), QStringLiteral("新闻"));
}

// --- The showing ---

struct ShowingCase {
    const char* name;
    const char* start;
    quint64 seconds; // the showing's length (0: not known)
    const char* text;
};

// Lets gtest print a failing case by its name instead of by the struct's bytes.
void PrintTo(const ShowingCase& c, std::ostream* out)
{
    *out << c.name;
}

class LiveDetailsShowing : public ::testing::TestWithParam<ShowingCase> {};

// Calls the text function directly with its own "now", so no fixture or window is needed.
TEST_P(LiveDetailsShowing, NamesTheDayAndTimeAndWhetherItStarted)
{
    const QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(19, 10), QTimeZone("Asia/Shanghai"));
    EXPECT_EQ(ShowingTimeLabel::showingText(QString::fromLatin1(GetParam().start), GetParam().seconds, now),
              QString::fromUtf8(GetParam().text));
}

// With now at 19:10: 18:30 plus 3600 s ends at 19:30, so it is still on; 18:39 plus 1860 s ends
// exactly at 19:10 and already counts as over. With length 0 a start earlier today counts as
// started and one yesterday as over. An empty or secondless start gives an empty text.
INSTANTIATE_TEST_SUITE_P(Starts, LiveDetailsShowing,
                         ::testing::Values(ShowingCase{"LaterToday", "2026-12-14 20:00:00", 1800, "播出时间：12.14 20:00 周一"},
                                           ShowingCase{"Tomorrow", "2026-12-15 08:30:00", 0, "播出时间：12.15 08:30 周二"},
                                           ShowingCase{"StartedJustNow", "2026-12-14 19:10:00", 1800, "播出时间：12.14 19:10 周一（已开播）"},
                                           ShowingCase{"OnForAnHour", "2026-12-14 18:30:00", 3600, "播出时间：12.14 18:30 周一（已开播）"},
                                           ShowingCase{"EndedAMinuteAgo", "2026-12-14 18:39:00", 1860, "播出时间：12.14 18:39 周一（已播出）"},
                                           ShowingCase{"EarlierTodayLengthUnknown", "2026-12-14 08:00:00", 0, "播出时间：12.14 08:00 周一（已开播）"},
                                           ShowingCase{"YesterdayLengthUnknown", "2026-12-13 19:38:00", 0, "播出时间：12.13 19:38 周日（已播出）"},
                                           ShowingCase{"DaysAgo", "2026-12-10 19:00:00", 1800, "播出时间：12.10 19:00 周四（已播出）"},
                                           ShowingCase{"NoStart", "", 0, ""},
                                           ShowingCase{"Unparsable", "2026-12-14 19:16", 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The label is found by its text, then its top must be at or below the menu's bottom and its
// bottom at or above the item view's top, all in window coordinates.
TEST_F(LiveDetailsTest, TheShowingStandsUnderTheMenu)
{
    auto* page = show(programme(QStringLiteral("新闻联播"), QStringLiteral("2026-12-13 19:00:00")));
    ASSERT_TRUE(page->lblShowing());
    View* shown = driver().findByText(QStringLiteral("播出时间：12.13 19:00 周日（已播出）"));
    ASSERT_TRUE(shown) << "the page does not say which day's showing it is";
    EXPECT_GE(shown->mapTo(window(), QPoint(0, 0)).y(), page->menuView()->mapTo(window(), QPoint(0, page->menuView()->height())).y());
    EXPECT_LE(shown->mapTo(window(), QPoint(0, shown->height())).y(), page->itemView()->mapTo(window(), QPoint(0, 0)).y());
}

// --- Actions ---

TEST_F(LiveDetailsTest, FavouriteOnAHiddenChannelWritesOne)
{
    storeChannel(3);
    auto* page = show(programme(QStringLiteral("新闻联播"), QString()));
    EXPECT_TRUE(driver().tap(page->btnFavorite()));
    EXPECT_TRUE(page->btnFavorite()->isSelected());
    EXPECT_EQ(DBHelper::instance().channelWithCid(kCid, kProvider)->status(), 1);
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("收藏频道成功！")});
}

// 20:00 is fifty minutes after kNow, so the reserve button shows. A tap stores the reservation
// under pid, cid and start, and copies the channel's control number 15 into the programme as text.
TEST_F(LiveDetailsTest, ReserveStoresAndARefusedCancelKeepsTheButtonSelected)
{
    auto* page = show(programme(QStringLiteral("新闻联播"), QStringLiteral("2026-12-14 20:00:00")));
    ASSERT_FALSE(page->btnOrder()->isHidden());
    EXPECT_TRUE(driver().tap(page->btnOrder()));
    EXPECT_TRUE(page->btnOrder()->isSelected());
    EXPECT_TRUE(DBHelper::instance().fetchOrderPgmIsSaveWithPid(9001, qint64(kCid), QStringLiteral("2026-12-14 20:00:00")));
    EXPECT_EQ(page->livePgm()->channel_controlId, QStringLiteral("15"));

    // A programme without id cannot be cancelled: the page says so and keeps the mark.
    closeAlerts();
    // With pid 0 the cancel fails, so the button stays selected and the only alert is the failure
    // message.
    page->livePgm()->pid = 0;
    EXPECT_TRUE(driver().tap(page->btnOrder()));
    EXPECT_TRUE(page->btnOrder()->isSelected());
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("节目预约取消失败")});
}

TEST_F(LiveDetailsTest, AShowingThatStartedWhileShownIsNotReservedAndSaysWhy)
{
    // 19:20 is ten minutes ahead when the page opens, so reserve shows; advancing eleven minutes
    // to 19:21 makes the start lie in the past before the tap.
    auto* page = show(programme(QStringLiteral("新闻联播"), QStringLiteral("2026-12-14 19:20:00")));
    ASSERT_FALSE(page->btnOrder()->isHidden());
    corvex::test::advance(11 * 60); // 19:21
    EXPECT_TRUE(driver().tap(page->btnOrder()));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("该节目已开播，不能预约")});
    EXPECT_FALSE(page->btnOrder()->isSelected());
    EXPECT_TRUE(page->btnOrder()->isHidden());
    EXPECT_FALSE(DBHelper::instance().fetchOrderPgmIsSaveWithPid(9001, qint64(kCid), QStringLiteral("2026-12-14 19:20:00")));
    // The refusal schedules no reminder as well as storing nothing.
    EXPECT_TRUE(ReminderScheduler::instance().scheduledLocalNotifications().isEmpty());
}

TEST_F(LiveDetailsTest, SwitchSendsTheControlNumberAndShowsTheStatus)
{
    // The status shows the channel name, a space and the control number; switchingText is checked
    // alone to give the same string.
    auto* page = show(programme(QStringLiteral("新闻联播"), QString()), channel(15));
    EXPECT_TRUE(driver().tap(page->remoteButton()));
    ASSERT_TRUE(page->rcStatusLabel());
    EXPECT_EQ(page->rcStatusLabel()->text(), QStringLiteral("正在换台：CCTV-5 15"));
    EXPECT_EQ(LiveDetailsViewController::switchingText(QStringLiteral("CCTV-5"), 15), QStringLiteral("正在换台：CCTV-5 15"));
}

TEST_F(LiveDetailsTest, WithoutAControlNumberNoSwitchIsOffered)
{
    // A control number of 0 leaves the button hidden, unfindable by name, no status label made and
    // no code recorded.
    auto* page = show(programme(QStringLiteral("新闻联播"), QString()), channel(0));
    EXPECT_TRUE(page->remoteButton()->isHidden());
    EXPECT_FALSE(driver().findByName(QStringLiteral("remoteButton")));
    EXPECT_FALSE(page->rcStatusLabel());
    EXPECT_TRUE(recorder.codes().isEmpty());
}

TEST_F(LiveDetailsTest, BarrageButtonTogglesAndTellsTheWeiboList)
{
    auto* page = show(programme(QStringLiteral("新闻联播"), QString()));
    QList<bool> told;
    // The lambda captures told by reference, so the observer is removed before the assertion and
    // before observer and told leave scope.
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(&observer, QStringLiteral("showWeiboBarrageView"),
                                                    [&](const Notification& note) {
                                                        told << note.userInfo.value(QStringLiteral("isBarrage")).toBool();
                                                    });
    EXPECT_TRUE(driver().tap(page->btnBarrage()));
    EXPECT_TRUE(driver().tap(page->btnBarrage()));
    NotificationCenter::defaultCenter().removeObserver(&observer);
    // The first tap turns the barrage on and the second off, each posting its new state under
    // isBarrage.
    EXPECT_EQ(told, (QList<bool>{true, false}));
}

TEST_F(LiveDetailsTest, ReviewAsksToLogInAndOpensTheComposerOnceAfterTheLogin)
{
    // The composer factory registered here is what the page calls; made counts its calls and seen
    // keeps the last request.
    corvex::Scoped<DetailPageRegistry> pages;
    int made = 0;
    DetailPageRegistry::ReviewRequest seen;
    DetailPageRegistry::instance().registerReviewComposer([&](const DetailPageRegistry::ReviewRequest& request) {
        ++made;
        seen = request;
        return new ViewController;
    });
    auto* page = show(programme(QStringLiteral("新闻联播"), QString()));
    // No user is logged in, so the page asks first: one alert, the login button at index 1, and no
    // composer yet.
    page->writeWeibo();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->title(), QStringLiteral("提示"));
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("您还没用登陆，是否登陆？"));
    EXPECT_EQ(AlertView::visibleAlerts().first()->buttonTitleAtIndex(1), QStringLiteral("登陆"));
    EXPECT_EQ(made, 0);

    UserModel user;
    user.authId = QStringLiteral("u-1");
    SessionManager::sharedSession().setUser(user);
    // Called twice on purpose: the second call must not build a second composer.
    page->loginSuccess();
    page->loginSuccess();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(seen.pgmName, QStringLiteral("新闻联播"));
    EXPECT_EQ(seen.pid, 9001u);
    EXPECT_EQ(seen.root, page);
    ASSERT_TRUE(page->sendWeiboController());

    // Calling the request's done callback and flushing events releases the composer the page held.
    seen.done();
    corvex::test::processEvents();
    EXPECT_FALSE(page->sendWeiboController());
}

// --- Poster ---

struct PosterCase {
    const char* name;
    quint64 tag;
    QSize picture; // empty: the load fails
    qreal ratio;
    bool nameShown;
    bool posterShown;
};

class LiveDetailsPoster : public LiveDetailsTest, public ::testing::WithParamInterface<PosterCase> {};

// An empty picture size leaves the loader's picture null, which the page treats as a failed load.
TEST_P(LiveDetailsPoster, ReportsTheRatioAndFallsBackToTheName)
{
    const PosterCase& row = GetParam();
    if (!row.picture.isEmpty()) {
        images->picture = QImage(row.picture, QImage::Format_RGB32);
        images->picture.fill(Qt::darkCyan);
    }
    auto program = programme(QStringLiteral("新闻联播"), QString());
    program->img_tag = row.tag;
    program->img_src = QStringLiteral("http://img.example/poster.jpg");
    auto* page = show(program);
    EXPECT_NEAR(page->posterRatio(), row.ratio, 1e-9);
    EXPECT_EQ(!page->posterView()->lblPgmName()->isHidden(), row.nameShown);
    EXPECT_EQ(!page->posterView()->imgvPoster()->isHidden(), row.posterShown);
    if (row.nameShown) {
        EXPECT_EQ(page->posterView()->lblPgmName()->text(), QStringLiteral("新闻联播"));
    }
    // The poster's height is the view's width divided by the ratio, within half a point.
    EXPECT_NEAR(page->posterView()->frame().height(), page->view()->bounds().width() / row.ratio, 0.5);
}

// Only a landscape picture that loads sets the ratio from the picture, 400/300; every other case
// keeps 2.397. A portrait picture shows both the picture and the name, and a failed load shows
// only the name.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LiveDetailsPoster,
    ::testing::Values(PosterCase{"NoPoster", LiveProgram::kNoPictureTag, QSize(), 2.397, true, false},
                      PosterCase{"Landscape", 0, QSize(400, 300), 400.0 / 300.0, false, true},
                      PosterCase{"LandscapeFails", 0, QSize(), 2.397, true, false},
                      PosterCase{"Portrait", 1, QSize(200, 300), 2.397, true, true},
                      PosterCase{"PortraitFails", 1, QSize(), 2.397, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With width 375 the area is 375 / 2.397 ≈ 156.4 high; the portrait is 16 less, about 140.4, two
// thirds as wide, about 93.6, and ends 16 short of the right edge at 359, eight from the top.
TEST(LivePosterGeometry, PortraitPosterSitsAtTheRightAtTheAreaHeight)
{
    const QRectF frame = LivePosterView::portraitPosterFrame(375, QSizeF(200, 300));
    const qreal height = 375 / 2.397 - 16;
    EXPECT_NEAR(frame.height(), height, 1e-9);
    EXPECT_NEAR(frame.width(), height * 2 / 3, 1e-9);
    EXPECT_NEAR(frame.right(), 375 - 16, 1e-9);
    EXPECT_EQ(frame.top(), 8);
}

TEST_F(LiveDetailsTest, LooksRight)
{
    // A loaded landscape poster, a stored favourite and a reservable start fill every part of the
    // page for the picture.
    images->picture = QImage(QSize(400, 300), QImage::Format_RGB32);
    images->picture.fill(QColor(60, 90, 140));
    storeChannel(1);
    auto program = programme(QStringLiteral("新闻联播"), QStringLiteral("2026-12-14 20:00:00"));
    program->channel_name = QStringLiteral("CCTV-5");
    program->img_tag = 0;
    program->img_src = QStringLiteral("http://img.example/poster.jpg");
    program->m_details = QStringLiteral("每日晚间播出的新闻节目，报道国内外重要新闻。");
    auto* page = show(program);
    EXPECT_EQ(page->lblChannelTitle()->text(), QStringLiteral("CCTV-5"));
    // Only checks that a non-empty PNG was made; its pixels are not compared here.
    EXPECT_FALSE(corvex::test::grabPng(window(), QStringLiteral("LiveDetailsViewController")).isEmpty());
}

} // namespace
