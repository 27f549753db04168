#include "helpers/AppConfigure.h"
#include "kit/PageNoticeView.h"
#include "data/DBHelper.h"
#include "data/db/Channel.h"
#include "engine/RDeviceLocalControl.h"
#include "engine/screens/CorvexSDK.h"
#include "guide/detail/DetailRightSideViewController.h"
#include "guide/detail/LiveDetailsViewController.h"
#include "guide/hots/HotsHeaderView.h"
#include "guide/hots/HotsSectionItemView.h"
#include "guide/hots/HotsViewController.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scoped.h"
#include "platform/image/ImageUrlLoader.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "server/ContentOperations.h"
#include "server/StandInServer.h"
#include "tests/guide/GuideScreenFixture.h"
#include "tests/support/ScreenTest.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using corvex::test::advance;
using corvex::test::processEvents;
using corvex::test::waitUntil;

// This is the operator id the page is given. The control-number test stores its channel under the
// same id, so the lookup finds that row.
constexpr qint64 kHotsOperator = 7;

// The stand-in's posters straight from its folder.
class PosterLoader final : public ImageUrlLoader {
public:
    explicit PosterLoader(QString dataDir)
        : m_dataDir(std::move(dataDir))
    {
    }
    void loadImage(const QUrl& url, QObject*, Completion done) override
    {
        const QString path = url.path();
        done(path.startsWith(QLatin1String("/static/")) && !path.contains(QLatin1String("..")) ? QImage(m_dataDir + path)
                                                                                              : QImage());
    }

private:
    QString m_dataDir;
};

// Builds one rec_lanmu section record. channel_id is 10 + id as text, so section 2 points at
// channel 12. A display of 0 marks a section the page leaves out.
QJsonObject section(int id, const char* name, int display = 1)
{
    return QJsonObject{{QStringLiteral("channel_id"), QString::number(10 + id)},
                       {QStringLiteral("lanmu_id"), id},
                       {QStringLiteral("lanmu_name"), QString::fromUtf8(name)},
                       {QStringLiteral("curr_column_name"), QString::fromUtf8(name)},
                       {QStringLiteral("curr_column_time"), QStringLiteral("2026-12-13 20:00:00")},
                       {QStringLiteral("display"), display},
                       {QStringLiteral("dateline"), QStringLiteral("2026-12-31 23:59:59")}};
}

class HotsViewControllerTest : public corvex::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ContentOperations::install(server);
        ASSERT_TRUE(server.start());
        Configuration::instance().set(Configuration::kServerBaseUrl, server.baseUrl());
    }
    void TearDown() override
    {
        // The page leaves the window and pending events are handled while the server still runs.
        // Only then are the server and the window stopped.
        window()->setRootViewController(nullptr);
        processEvents();
        server.stop();
        ScreenTest::TearDown();
    }

    // Categories "1" and "2"; each answers the sections set for it.
    void serveCategories(const QHash<QString, QJsonArray>& sections)
    {
        // lanmu_cats always answers the two categories "1" and "2".
        server.setOperation(QStringLiteral("lanmu_cats"), [](const StandInRequest&) {
            return StandInResponse::json(R"([{"cid":"1","name":"热门综艺"},{"cid":"2","name":"热播剧"}])");
        });
        // rec_lanmu answers the array set for the request's catid. A catid with nothing set gets
        // an empty JSON array, because QHash::value returns a default QJsonArray.
        server.setOperation(QStringLiteral("rec_lanmu"), [sections](const StandInRequest& request) {
            return StandInResponse::json(
                QJsonDocument(sections.value(request.queryValue(QStringLiteral("catid")))).toJson(QJsonDocument::Compact));
        });
    }

    // The hot-section categories with "本地" (-1) first; the sections stay the stand-in's sample.
    void serveLocalFirstCategories()
    {
        server.setOperation(QStringLiteral("lanmu_cats"), [](const StandInRequest&) {
            return StandInResponse::json(
                R"([{"cid":-1,"name":"本地"},{"cid":"1","name":"热播剧"},{"cid":"2","name":"热门综艺"},{"cid":"3","name":"体育赛事"}])");
        });
    }

    // The page at the root of its own stack, or pushed onto `under`.
    HotsViewController* showPage(NavigationController* under = nullptr)
    {
        // The provider's prov_id, kHotsOperator, is what opening an item uses to look up stored
        // channels.
        page = new HotsViewController();
        ProviderModel provider;
        provider.provider = QStringLiteral("测试有线");
        provider.prov_id = kHotsOperator;
        page->setProvider(provider);
        if (under)
            under->pushViewController(page, false);
        else
            window()->setRootViewController(new NavigationController(page));
        processEvents();
        // Waits for the categories, then for the current category's sections. Half a second of
        // test clock then lets timers due in that span fire before the test looks.
        EXPECT_TRUE(waitUntil([this] { return !page->categories().isEmpty(); }));
        EXPECT_TRUE(waitUntil([this] { return page->isCached(page->currentCategoryId()); }));
        advance(0.5);
        return page;
    }

    // Answered requests of rec_lanmu for a category (the stand-in challenges first requests).
    [[nodiscard]] int requestsFor(const QString& key) const
    {
        int count = 0;
        for (const auto& request : server.requestsFor(QStringLiteral("rec_lanmu")))
            count += !request.header("authorization").isEmpty() && request.queryValue(QStringLiteral("catid")) == key;
        return count;
    }

    [[nodiscard]] TableViewCell* cell(int row) const
    {
        // The cell of a row in section 0 of the current category's table, or null when that row is
        // not laid out.
        return page->currentTable()->cellForRow(IndexPath::forRow(row, 0));
    }

    StandInServer server;
    HotsViewController* page = nullptr;
    corvex::Scoped<DBHelper> m_db{nullptr};
    // Declared after server, so the server already exists when its dataDir() is read. The posters
    // then come from that folder for the whole test.
    corvex::Scoped<ImageUrlLoader> m_loader{std::make_shared<PosterLoader>(server.dataDir())};
    corvex::Scoped<corvex::test::RecordingDetailRegistry> m_details;

    // The items whose programme detail the page opened, in order.
    [[nodiscard]] QList<ChannelModel> opened() const
    {
        QList<ChannelModel> items;
        // Takes the channel of each recorded request, keeping the order in which the page opened
        // them.
        for (const ProgrammeDetailRegistry::Request& request : m_details->opened)
            items << request.channel;
        return items;
    }
};

// items is how many sections are served, rows the table rows expected, and rightHidden whether the
// right slot of row 0 is hidden.
struct RowsCase {
    const char* name;
    int items;
    int rows;
    bool rightHidden;
};

class HotsRows : public HotsViewControllerTest, public ::testing::WithParamInterface<RowsCase> {};

} // namespace

// The first shown item goes to the header as its only title and the others fill rows two at a
// time. So 1 item gives 0 rows, 2 give 1 row with the right slot hidden, 3 give 1 full row and 5
// give 2 rows.
TEST_P(HotsRows, FirstItemGoesToTheHeaderTheOthersInPairs)
{
    const RowsCase& row = GetParam();
    QJsonArray items;
    for (int i = 0; i < row.items; ++i)
        items.append(section(100 + i, "栏目"));
    serveCategories({{QStringLiteral("1"), items}});
    showPage();
    EXPECT_EQ(page->currentTable()->numberOfRows(0), row.rows);
    EXPECT_EQ(page->currentHeader()->titles().size(), 1);
    if (row.rows > 0) {
        ASSERT_NE(cell(0), nullptr);
        // Tag 501 is the right item view of a row and tag 500 the left one.
        EXPECT_EQ(cell(0)->contentView()->viewWithTag(501)->isHidden(), row.rightHidden);
        EXPECT_FALSE(cell(0)->contentView()->viewWithTag(500)->isHidden());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, HotsRows,
                         ::testing::Values(RowsCase{"HeaderOnly", 1, 0, false}, RowsCase{"OneRowRightHidden", 2, 1, true},
                                           RowsCase{"OneFullRow", 3, 1, false}, RowsCase{"TwoRows", 5, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An item's programme card follows its picture: none gives the text card, a plain picture the
// poster card, a tagged picture the poster beside the texts.
struct CardCase {
    const char* name;
    int imgTag; // -1: no picture record
    qreal posterShare; // of the item's width, 0 for none
    bool programmeNameShown;
};

class HotsCards : public HotsViewControllerTest, public ::testing::WithParamInterface<CardCase> {
protected:
    // The widest picture the user sees in the view, as a share of its width.
    static qreal shownPictureShare(View* item)
    {
        // Counts only pictures that are visible within the item and hold an image. The widest one
        // over the item's width gives 1 for a full poster and about 1/3 for the tagged one.
        qreal widest = 0;
        for (ImageView* picture : item->findChildren<ImageView*>()) {
            if (picture->isVisibleTo(item) && !picture->image().isNull())
                widest = std::max(widest, picture->frame().width());
        }
        return widest / item->bounds().width();
    }
    // Shown in a colour that stands out from what lies behind it (its own background, else the
    // white card).
    static bool showsText(View* item, const QString& text)
    {
        // A label counts when it is visible, has a non-empty frame and its trimmed text matches.
        // Its text lightness must then differ by more than 100 from what lies behind it: the
        // label's own background when that has an alpha above 100, otherwise white.
        for (Label* label : item->findChildren<Label*>()) {
            if (!label->isVisibleTo(item) || label->text().trimmed() != text || label->frame().isEmpty())
                continue;
            const QColor behind = label->backgroundColor().alpha() > 100 ? label->backgroundColor() : QColor(Qt::white);
            if (std::abs(label->textColor().lightness() - behind.lightness()) > 100)
                return true;
        }
        return false;
    }
};

TEST_P(HotsCards, TheCardFollowsTheItemsPicture)
{
    const CardCase& row = GetParam();
    QJsonObject item = section(2, "周末影院");
    item.insert(QStringLiteral("curr_column_name"), QStringLiteral("流浪地球"));
    // The item gets a picture record only when imgTag is 0 or more. img_tag then picks between the
    // poster card (0) and the poster beside the texts (1).
    if (row.imgTag >= 0) {
        item.insert(QStringLiteral("curr_column_img"),
                    QJsonArray{QJsonObject{{QStringLiteral("img_big"), QStringLiteral("http://stand.in/static/posters/9101.png")},
                                           {QStringLiteral("img_tag"), row.imgTag}}});
    }
    // The first section becomes the header, so the item under test is the left view of row 0.
    serveCategories({{QStringLiteral("1"), QJsonArray{section(1, "王牌综艺"), item}}});
    showPage();
    ASSERT_NE(cell(0), nullptr);
    auto* shown = qobject_cast<View*>(cell(0)->contentView()->viewWithTag(500));
    ASSERT_TRUE(shown);
    // A tolerance of 0.02 absorbs rounding in the laid-out frame widths.
    EXPECT_NEAR(shownPictureShare(shown), row.posterShare, 0.02);
    EXPECT_EQ(showsText(shown, QStringLiteral("流浪地球")), row.programmeNameShown);
    EXPECT_TRUE(showsText(shown, QStringLiteral("周末影院"))) << "the section title always shows";
    // The screenshot's path must not be empty, so a picture of each card was written.
    EXPECT_FALSE(corvex::test::grabPng(window(), QStringLiteral("HotsSectionItemView_%1").arg(QLatin1String(row.name))).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Pictures, HotsCards,
                         ::testing::Values(CardCase{"NoPictureTextCard", -1, 0, true},
                                           CardCase{"PosterCard", 0, 1, false},
                                           CardCase{"TaggedPosterBesideTheTexts", 1, 1.0 / 3.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The local category (-1) is served first, so it is the current category once the page is shown.
TEST_F(HotsViewControllerTest, LocalCategoryAsksWithTheCityAndACachedOneSendsNothing)
{
    serveLocalFirstCategories();
    showPage();
    ASSERT_EQ(page->currentCategoryId(), HotsViewController::kLocalCategory);
    // Keeps the query of the last rec_lanmu request. It must ask for catid=local with the app id,
    // the city id as aid, and tag_id=local.
    QByteArray query;
    for (const auto& request : server.requestsFor(QStringLiteral("rec_lanmu")))
        query = request.rawQuery;
    EXPECT_EQ(query, "m=live&c=rec_lanmu&catid=local&appid=" + AppConfigure::appid().toUtf8() + "&aid="
                         + QByteArray::number(AppConfigure::cityId()) + "&tag_id=local");
    EXPECT_TRUE(driver().tap(page->buttonOf(1)));
    ASSERT_TRUE(waitUntil([this] { return page->isCached(1); }));
    // This count includes challenged requests. Going back to category 0 and again to the cached
    // category 1 must add none.
    const int before = int(server.requestsFor(QStringLiteral("rec_lanmu")).size());
    EXPECT_TRUE(driver().tap(page->buttonOf(0)));
    EXPECT_TRUE(driver().tap(page->buttonOf(1)));
    advance(0.5);
    EXPECT_EQ(server.requestsFor(QStringLiteral("rec_lanmu")).size(), before);
}

TEST_F(HotsViewControllerTest, AnswersAreFiledUnderTheCategoryAskedForAndNotAskedTwice)
{
    serveCategories({{QStringLiteral("1"), QJsonArray{section(1, "甲一"), section(2, "甲二")}},
                     {QStringLiteral("2"), QJsonArray{section(3, "乙一"), section(4, "乙二"), section(5, "乙三")}}});
    // This page gets no provider and is shown directly rather than through showPage, so the test
    // waits for the categories itself.
    page = new HotsViewController();
    window()->setRootViewController(new NavigationController(page));
    processEvents();
    ASSERT_TRUE(waitUntil([this] { return !page->categories().isEmpty(); }));
    // The user goes to the second category and back, each time once the loading view is gone
    // (it covers the page and takes the touches while a category is on its way).
    for (int index : {1, 0, 1}) {
        ASSERT_TRUE(waitUntil([] { return !ProgressOverlay::shared().isVisible() || ProgressOverlay::shared().kind() != ProgressOverlay::Kind::Spinner; }));
        EXPECT_TRUE(driver().tap(page->buttonOf(index)));
    }
    // The buttons are tapped for index 1, 0, 1. Each category is asked for once, because the
    // second visit to "2" is served from the cache.
    ASSERT_TRUE(waitUntil([this] { return page->isCached(1) && page->isCached(2); }));
    advance(0.5);
    EXPECT_EQ(requestsFor(QStringLiteral("1")), 1);
    EXPECT_EQ(requestsFor(QStringLiteral("2")), 1);
    ASSERT_EQ(page->itemsOf(1).size(), 2);
    EXPECT_EQ(page->itemsOf(1).first().sectionName, QStringLiteral("甲一"));
    ASSERT_EQ(page->itemsOf(2).size(), 3);
    // The header shows the current category's first item, so 乙一 proves the last tap left category
    // "2" current.
    EXPECT_EQ(page->currentHeader()->titles(), QStringList{QStringLiteral("乙一")});
}

TEST_F(HotsViewControllerTest, HiddenSectionsAreLeftOutAndTheHeaderShowsTheFirstShown)
{
    // The section with display 0 is dropped. The two left give the header 王牌综艺 and one row holding
    // 热播剧场 alone.
    serveCategories({{QStringLiteral("1"), QJsonArray{section(1, "已下线", 0), section(2, "王牌综艺"), section(3, "热播剧场")}}});
    showPage();
    ASSERT_EQ(page->itemsOf(1).size(), 2);
    EXPECT_EQ(page->currentHeader()->titles(), QStringList{QStringLiteral("王牌综艺")});
    EXPECT_EQ(page->currentTable()->numberOfRows(0), 1);
}

TEST_F(HotsViewControllerTest, OpeningAnItemTakesTheOperatorsControlNumber)
{
    serveCategories({{QStringLiteral("1"), QJsonArray{section(1, "王牌综艺"), section(2, "热播剧场"), section(3, "体育赛事")}}});
    // A stored channel: cid 12 of kHotsOperator, with control id 23 and a name. Section 2 points
    // at channel 12, so opening it takes 23 and 湖南卫视 from this row.
    ChannelPtr stored = DBHelper::instance().insertChannel();
    stored->setCid(12);
    stored->setProviderId(kHotsOperator);
    stored->setControlId(23);
    stored->setValue(QStringLiteral("name"), QStringLiteral("湖南卫视"));
    DBHelper::instance().saveContext();
    showPage();

    ASSERT_NE(cell(0), nullptr);
    // The left view of row 0 is section 2, since section 1 went to the header.
    auto* left = static_cast<HotsSectionItemView*>(cell(0)->contentView()->viewWithTag(500));
    ASSERT_TRUE(driver().tap(left));
    ASSERT_EQ(opened().size(), 1);
    EXPECT_EQ(opened()[0].sectionName, QStringLiteral("热播剧场"));
    EXPECT_EQ(opened()[0].controlId, 23u);
    EXPECT_EQ(opened()[0].name, QStringLiteral("湖南卫视"));

    ASSERT_TRUE(driver().tap(page->currentHeader())); // channel 11 is not stored: the item keeps its own
    ASSERT_EQ(opened().size(), 2);
    EXPECT_EQ(opened()[1].sectionName, QStringLiteral("王牌综艺"));
    // Channel 11 has no stored row, so the item keeps a control id of 0.
    EXPECT_EQ(opened()[1].controlId, 0u);
}

TEST_F(HotsViewControllerTest, HomeLeavesThePage)
{
    serveCategories({{QStringLiteral("1"), QJsonArray{section(1, "王牌综艺")}}});
    auto* root = new ViewController;
    auto* navigation = new NavigationController(root);
    window()->setRootViewController(navigation);
    processEvents();
    showPage(navigation);
    // The page's left bar item takes the stack back to its root.
    ASSERT_TRUE(driver().tapBarItem(page->navigationItem()->leftBarButtonItem()));
    advance(1.0);
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST(HotsSectionItem, TimesAndWidths)
{
    // shortTime gives HH:mm for a full date-time text and 00:00 for text that has no time in it.
    EXPECT_EQ(HotsSectionItemView::shortTime(QStringLiteral("2026-12-13 20:05:00")), QStringLiteral("20:05"));
    EXPECT_EQ(HotsSectionItemView::shortTime(QStringLiteral("明晚")), QStringLiteral("00:00"));
    // itemWidth(320) comes to 151. rowHeight(375) is 178.5 times 0.5666… plus 7.
    EXPECT_DOUBLE_EQ(HotsViewController::itemWidth(320), 151);
    EXPECT_NEAR(HotsViewController::rowHeight(375), 178.5 * 0.5666666666666667 + 7, 1e-9);
}

TEST_F(HotsViewControllerTest, HotSectionsPng)
{
    serveLocalFirstCategories();
    showPage();
    EXPECT_TRUE(driver().tap(page->buttonOf(1)));
    ASSERT_TRUE(waitUntil([this] { return page->isCached(1); }));
    advance(1.0);
    // After the tap on index 1 the content has moved one page width: the offset x equals the
    // width, and the content view sits at minus the width.
    EXPECT_DOUBLE_EQ(page->mainContentView()->contentOffset().x(), page->mainContentView()->bounds().width());
    EXPECT_DOUBLE_EQ(page->mainContentView()->contentView()->geometry().x(), -page->mainContentView()->bounds().width());
    EXPECT_EQ(page->currentHeader()->titles(), QStringList{QStringLiteral("金鹰独播剧场")});
    const QString path = corvex::test::grabPng(window(), QStringLiteral("HotsViewController"));
    EXPECT_FALSE(QImage(path).isNull());
}

namespace {

// The page as the remote's tab container gets it, on the stand-in's sample sections, with the
// programme detail the guide really opens.
class HotsOfARemoteTest : public corvex::test::OperatorRemoteTest {
protected:
    HotsViewController* showModulePage()
    {
        // CorvexSDK builds the stack for the hot_lanmu module with the test's remote. Its top must
        // be the page, and the page's current category must become cached.
        ViewController* stack = CorvexSDK::controllerWithModName(QStringLiteral("hot_lanmu"), 14, device);
        navigation = qobject_cast<NavigationController*>(stack);
        EXPECT_TRUE(navigation);
        if (!navigation)
            return nullptr;
        window()->setRootViewController(navigation);
        auto* page = qobject_cast<HotsViewController*>(navigation->topViewController());
        EXPECT_TRUE(page);
        EXPECT_TRUE(waitUntil([page] { return page && page->isCached(page->currentCategoryId()); }));
        settle();
        return page;
    }
    // The detail pushed over the page, once its programme record has arrived.
    SideDrawerController* openedDetail()
    {
        // The header tap pushes a SideDrawerController. The method waits until pgm_details has
        // been answered, then until the drawer's tab controller has its pages.
        auto* drawer = qobject_cast<SideDrawerController*>(navigation->topViewController());
        EXPECT_TRUE(drawer);
        EXPECT_TRUE(waitUntil([this] { return !answered(QStringLiteral("pgm_details")).isEmpty(); }));
        // The record's arrival at the stand-in is not its arrival on screen: the detail's pages
        // come with the answer.
        EXPECT_TRUE(waitUntil([drawer] {
            auto* tabs = drawer ? qobject_cast<TabBarController*>(drawer->centerViewController()) : nullptr;
            return tabs && !tabs->viewControllers().isEmpty();
        }));
        settle();
        advance(1.0);
        return drawer;
    }

    NavigationController* navigation = nullptr;
    corvex::Scoped<ProgrammeDetailRegistry> realDetails; // the guide's own opener, not the recorder
};

} // namespace

TEST_F(HotsOfARemoteTest, AnItemOpensWithTheChannelNumberOfTheRemotesOperator)
{
    // The remote becomes the device for local control before the operator and its table are set.
    RDeviceLocalControl::sharedManager().setDevice(device);
    chooseOperator(corvex::test::huashu());
    // The Hangzhou operator's table is stored; in it 湖南卫视 carries the number 23.
    loadSampleTable(corvex::test::kHangzhouOperator);
    HotsViewController* page = showModulePage();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->currentHeader()->titles(), QStringList{QStringLiteral("金鹰独播剧场")}); // 湖南卫视, channel 12

    ASSERT_TRUE(driver().tap(page->currentHeader()));
    SideDrawerController* drawer = openedDetail();
    ASSERT_TRUE(drawer);
    // The operator's stored row is found: the favourite button is offered.
    auto* live = qobject_cast<LiveDetailsViewController*>(
        qobject_cast<TabBarController*>(drawer->centerViewController())->viewControllers().value(0));
    ASSERT_TRUE(live);
    EXPECT_FALSE(live->btnFavorite()->isHidden());

    // The side panel switches to the channel's number with this operator: 23, not Beijing's 12.
    ASSERT_TRUE(waitForTouches());
    // A drag from right to left opens the drawer's right panel.
    driver().drag(QPointF(300, 150), QPointF(80, 150));
    advance(1.0);
    ASSERT_TRUE(drawer->isRightOpen());
    auto* panel = qobject_cast<DetailRightSideViewController*>(drawer->rightViewController());
    ASSERT_TRUE(panel);
    ASSERT_TRUE(driver().tap(panel->programButton()));
    // Channel 23 goes out as one record. By the fixture's keymap that is the keys 2, 3 and then
    // OK, which gives the codes "1,38000,2", "1,38000,3" and "1,38000,99".
    ASSERT_EQ(recorder.records().size(), 1u);
    EXPECT_EQ(recorder.records().front().codes, (QStringList{"1,38000,2", "1,38000,3", "1,38000,99"}));
}

namespace {

// 换台 in the detail of the header's item, 湖南卫视, which the server numbers 12: through the
// detail's menu or the remote panel beside it, on an operator that carries the channel (华数电视,
// its number 23) and on one that does not (浙江电信IPTV, whose table has no 湖南卫视).
enum class SwitchWay { Menu, SidePanel };
enum class Carried { Yes, No };

struct HotSwitchCase {
    const char* name;
    SwitchWay way;
    Carried carried;
};

// Lets gtest print a case by its name alone.
void PrintTo(const HotSwitchCase& c, std::ostream* out)
{
    *out << c.name;
}

class HotsSwitch : public HotsOfARemoteTest, public ::testing::WithParamInterface<HotSwitchCase> {};

} // namespace

TEST_P(HotsSwitch, SendsTheOperatorsNumberOrSaysTheOperatorHasNotTheChannel)
{
    const HotSwitchCase& c = GetParam();
    RDeviceLocalControl::sharedManager().setDevice(device);
    ProviderModel provider = corvex::test::huashu();
    // A not-carried case switches to operator 302 with local_type "2" and its own name. Its stored
    // table has no 湖南卫视.
    if (c.carried == Carried::No) {
        provider.provider = QStringLiteral("浙江电信IPTV");
        provider.prov_id = 302;
        provider.local_type = QStringLiteral("2");
    }
    chooseOperator(provider);
    loadSampleTable(provider.prov_id);
    HotsViewController* page = showModulePage();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->currentHeader()->titles(), QStringList{QStringLiteral("金鹰独播剧场")});
    ASSERT_TRUE(driver().tap(page->currentHeader()));
    SideDrawerController* drawer = openedDetail();
    ASSERT_TRUE(drawer);
    auto* live = qobject_cast<LiveDetailsViewController*>(
        qobject_cast<TabBarController*>(drawer->centerViewController())->viewControllers().value(0));
    ASSERT_TRUE(live);
    ASSERT_TRUE(waitForTouches());

    QString said;
    if (c.way == SwitchWay::Menu) {
        ASSERT_FALSE(live->remoteButton()->isHidden()) << "no switch is offered";
        ASSERT_TRUE(driver().tap(live->remoteButton()));
        ASSERT_TRUE(live->rcStatusLabel()) << "the switch said nothing";
        said = live->rcStatusLabel()->text();
    } else {
        driver().drag(QPointF(300, 150), QPointF(80, 150));
        advance(1.0);
        ASSERT_TRUE(drawer->isRightOpen());
        auto* panel = qobject_cast<DetailRightSideViewController*>(drawer->rightViewController());
        ASSERT_TRUE(panel);
        ASSERT_TRUE(driver().tap(panel->programButton()));
        // For the side panel, a carried channel's text is not checked, since that branch returns
        // after the record check. The not-carried message is read from the progress overlay's
        // status.
        said = c.carried == Carried::Yes ? QStringLiteral("换台 23") : ProgressOverlay::shared().status();
    }
    if (c.carried == Carried::Yes) {
        ASSERT_EQ(recorder.records().size(), 1u);
        EXPECT_EQ(recorder.records().front().codes, (QStringList{"1,38000,2", "1,38000,3", "1,38000,99"}));
        return;
    }
    // When the channel is not carried, nothing reaches the accessory and the message names the
    // channel and the operator.
    EXPECT_TRUE(recorder.records().empty()) << "a number that is not the operator's was sent";
    EXPECT_EQ(said, QStringLiteral("湖南卫视不在浙江电信IPTV的频道表中"));
    corvex::test::grabPng(window(), QStringLiteral("HotsSwitchNotCarried%1").arg(QString::fromLatin1(c.name)));
}

INSTANTIATE_TEST_SUITE_P(Ways, HotsSwitch,
                         ::testing::Values(HotSwitchCase{"MenuCarried", SwitchWay::Menu, Carried::Yes},
                                           HotSwitchCase{"MenuNotCarried", SwitchWay::Menu, Carried::No},
                                           HotSwitchCase{"SidePanelNotCarried", SwitchWay::SidePanel, Carried::No}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HotsOfARemoteTest, BackFromADetailBringsTheBarBack)
{
    RDeviceLocalControl::sharedManager().setDevice(device);
    chooseOperator(corvex::test::huashu());
    loadSampleTable(corvex::test::kHangzhouOperator);
    HotsViewController* page = showModulePage();
    ASSERT_TRUE(page);
    NavigationBar* bar = navigation->navigationBar();
    const QString title = bar->titleLabel()->text();
    ASSERT_FALSE(title.isEmpty());
    // Gives the y of a view's origin in window coordinates.
    const auto topOf = [this](QWidget* view) { return view->mapTo(window(), QPoint(0, 0)).y(); };
    // The top of the category strip before the detail opens, which is where the bars end.
    const int barsBottom = topOf(page->categoryView());

    ASSERT_TRUE(driver().tap(page->currentHeader()));
    SideDrawerController* drawer = openedDetail();
    ASSERT_TRUE(drawer);
    auto* live = qobject_cast<LiveDetailsViewController*>(
        qobject_cast<TabBarController*>(drawer->centerViewController())->viewControllers().value(0));
    ASSERT_TRUE(live);
    ASSERT_TRUE(waitForTouches());
    // Back from the detail must restore the bar, its first button and its title, and put the
    // category strip where it was.
    ASSERT_TRUE(driver().tap(live->btnBack()));
    advance(1.0);
    ASSERT_EQ(navigation->topViewController(), page);

    EXPECT_FALSE(navigation->isNavigationBarHidden());
    ASSERT_FALSE(bar->itemButtons().isEmpty());
    EXPECT_TRUE(bar->itemButtons().first()->isVisibleTo(window())) << "no home button";
    EXPECT_TRUE(bar->titleLabel()->isVisibleTo(window()));
    EXPECT_EQ(bar->titleLabel()->text(), title);
    EXPECT_EQ(topOf(page->categoryView()), barsBottom) << "the categories moved under the status bar";
    corvex::test::grabPng(window(), QStringLiteral("HotsViewController_AfterDetail"));
}

namespace {

// A request of the page that fails while the stand-in is away, and how the user gets the page to
// ask again once it is back.
enum class HotsComeBack { RetryButton, PageShownAgain };
struct HotsFailureCase {
    const char* name;
    const char* operation;
    HotsComeBack comeBack;
};

void PrintTo(const HotsFailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class HotsFailure : public HotsViewControllerTest, public ::testing::WithParamInterface<HotsFailureCase> {
protected:
    void SetUp() override
    {
        // The failure switch is set after the base set-up and before the page exists, so the
        // page's first request already fails.
        HotsViewControllerTest::SetUp();
        // The failing operation answers with a server error until the server is back.
        server.setSwitches(QString::fromLatin1(GetParam().operation), StandInSwitches{.status = 500});
    }

    [[nodiscard]] bool noticeShown() const
    {
        // True only when the notice exists and is visible within the window.
        return page->failureNotice() && page->failureNotice()->isVisibleTo(window());
    }
};

} // namespace

TEST_P(HotsFailure, SaysItFailedAndLoadsOnceAskedAgain)
{
    const HotsFailureCase& row = GetParam();
    auto* root = new ViewController;
    auto* navigation = new NavigationController(root);
    window()->setRootViewController(navigation);
    // No provider is set. The page is pushed over a root, so the PageShownAgain way can push
    // another screen and pop back to it.
    page = new HotsViewController();
    // The title is set on the navigation controller. The bar's title label must still show text
    // while the failure notice is up.
    navigation->setTitle(QStringLiteral("热门栏目"));
    navigation->pushViewController(page, false);
    ASSERT_TRUE(waitUntil([this] { return noticeShown(); })) << "the failure is not told";
    advance(1.0);
    EXPECT_EQ(page->failureNotice()->messageLabel()->text(), QStringLiteral("加载失败"));
    ASSERT_TRUE(page->failureNotice()->actionButton());
    EXPECT_FALSE(navigation->navigationBar()->titleLabel()->text().isEmpty()) << "the page has no title";
    // The failed load must not leave the overlay blocking touches, or the notice's button could
    // not be tapped.
    EXPECT_FALSE(ProgressOverlay::shared().blocksTouches());
    corvex::test::grabPng(window(), QStringLiteral("HotsViewController_Failed_%1").arg(QLatin1String(row.name)));

    // The switches are cleared before the user asks again, so the next request of the operation
    // succeeds.
    server.clearSwitches();
    if (row.comeBack == HotsComeBack::RetryButton) {
        ASSERT_TRUE(driver().tap(page->failureNotice()->actionButton()));
    } else {
        // Pushing another screen and popping it shows the page again, and that must make it ask
        // again.
        navigation->pushViewController(new ViewController, false);
        advance(1.0);
        navigation->popViewController(false);
    }
    ASSERT_TRUE(waitUntil([this] { return page->isCached(page->currentCategoryId()) && !page->categories().isEmpty(); }));
    advance(1.0);
    EXPECT_FALSE(noticeShown());
    // Once loaded, the page shows the sample's first section in the header and at least one table
    // row.
    EXPECT_EQ(page->currentHeader()->titles(), QStringList{QStringLiteral("金鹰独播剧场")});
    EXPECT_GE(page->currentTable()->numberOfRows(0), 1);
}

// Each of the two operations fails in turn, and each failure is recovered either by the notice's
// button or by showing the page again.
INSTANTIATE_TEST_SUITE_P(Failures, HotsFailure,
                         ::testing::Values(HotsFailureCase{"CategoriesRetried", "lanmu_cats", HotsComeBack::RetryButton},
                                           HotsFailureCase{"CategoriesOnReturn", "lanmu_cats", HotsComeBack::PageShownAgain},
                                           HotsFailureCase{"SectionsRetried", "rec_lanmu", HotsComeBack::RetryButton},
                                           HotsFailureCase{"SectionsOnReturn", "rec_lanmu", HotsComeBack::PageShownAgain}),
                         [](const auto& info) { return std::string(info.param.name); });
