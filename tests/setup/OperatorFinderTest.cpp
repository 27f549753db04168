/*
 * Tests the path from locating the user's city to picking a TV operator and downloading its
 * channel table, on top of the OperatorTest fixture. LocatorTest drives CoreLocationManager: the
 * fixture's location object hands out the manager that receives fixes, one reverse geocoding runs,
 * and every completion call lands in LocateAnswers, including the alert flows for services off or
 * permission denied. FinderTest drives ProviderManager, which locates, asks the server for
 * provider_list, shows an action sheet and answers the pick while posting notifications.
 * EditorThroughTheSheetTest reaches the channel editor through that sheet, and ChannelTableTest
 * checks how ProviderHelper::updateAreaChannel stores tables through DBHelper.
 */
#include "helpers/ProviderHelper.h"
#include "data/DBHelper.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "setup/channels/ChannelEditCell.h"
#include "setup/channels/ChannelManagerViewController.h"
#include "setup/operator/ChannelTableDownloader.h"
#include "setup/operator/CoreLocationManager.h"
#include "setup/operator/ProviderManager.h"
#include "tests/setup/OperatorFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

namespace {

using corvex::test::advance;
using corvex::test::processEvents;
using corvex::test::waitUntil;

// What one locate request answered.
struct LocateAnswers {
    // Number of completion calls, so a test can prove that one locate request answers at most
    // once.
    int count = 0;
    QString city;
    std::optional<QString> error;
    // Each call of the returned closure overwrites city and error and bumps count, so after
    // several answers only the last one is visible. The closure captures this, so the
    // LocateAnswers must outlive the request it is given to.
    CoreLocationManager::UpdateCompletion completion()
    {
        return [this](const QString& c, const std::optional<QString>& e) {
            ++count;
            city = c;
            error = e;
        };
    }
};

// ---------------------------------------------------------------------------------------------
// The locator

class LocatorTest : public OperatorTest {
protected:
    // GoogleTest builds a new fixture object for each test, so every test starts with a fresh
    // locator and zeroed answers.
    CoreLocationManager locator;
    LocateAnswers answers;
};

TEST_F(LocatorTest, StaleAndInvalidFixesAreIgnoredUntilAGoodOneComes)
{
    locator.updatingLocation(answers.completion());
    FakeLocationManager* manager = location->manager();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->accuracy, CoreLocationManager::kDesiredAccuracy);
    EXPECT_TRUE(manager->updating);

    // Neither of these two fixes starts a reverse geocoding, while the 4.0 fix below does.
    manager->deliverFix(6.0);
    manager->deliverFix(0, -1);
    EXPECT_EQ(location->geocodings(), 0);
    EXPECT_FALSE(locator.isReversing());

    manager->deliverFix(4.0);
    EXPECT_EQ(location->geocodings(), 1);
    EXPECT_TRUE(locator.isReversing());
    manager->deliverFix(0); // while geocoding: no second one
    EXPECT_EQ(location->geocodings(), 1);

    // Answering the geocoding finishes the request: one answer, no error, and the manager stops
    // updating, so the later fix at 73 neither geocodes nor answers again.
    location->answerGeocoding({Placemark{QStringLiteral("杭州"), QStringLiteral("浙江省"), QStringLiteral("中国")}});
    EXPECT_EQ(answers.count, 1);
    EXPECT_EQ(answers.city, QStringLiteral("杭州"));
    EXPECT_FALSE(answers.error);
    EXPECT_FALSE(manager->updating) << "one-shot: it stops after answering";
    manager->deliverFix(0);
    EXPECT_EQ(location->geocodings(), 1);
    EXPECT_EQ(answers.count, 1);
}

// The case name becomes the test's suffix through the lambda passed to INSTANTIATE_TEST_SUITE_P,
// and city holds UTF-8 bytes read with QString::fromUtf8.
struct PlacemarkCase {
    const char* name;
    QList<Placemark> placemarks;
    const char* city;
};

class LocatorPlacemark : public LocatorTest, public ::testing::WithParamInterface<PlacemarkCase> {};

TEST_P(LocatorPlacemark, NamesTheCityOfTheFirstPlacemark)
{
    locator.updatingLocation(answers.completion());
    location->manager()->deliverFix(0);
    location->answerGeocoding(GetParam().placemarks);
    EXPECT_EQ(answers.count, 1);
    EXPECT_EQ(answers.city, QString::fromUtf8(GetParam().city));
    EXPECT_FALSE(answers.error);
}

// The cases trace the fallback. The first placemark's locality wins even when a second one has
// another locality; with an empty locality the province is answered, then the country. An empty
// list with no error still answers once, with an empty city.
INSTANTIATE_TEST_SUITE_P(
    Placemarks, LocatorPlacemark,
    ::testing::Values(PlacemarkCase{"Locality", {Placemark{"宁波", "浙江省", "中国"}, Placemark{"杭州", "", ""}}, "宁波"},
                      PlacemarkCase{"ProvinceWithoutLocality", {Placemark{"", "浙江省", "中国"}}, "浙江省"},
                      PlacemarkCase{"CountryOnly", {Placemark{"", "", "中国"}}, "中国"},
                      PlacemarkCase{"NoPlacemarkNoError", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The geocoder's error text reaches the caller unchanged. The city stays empty, and isReversing is
// false afterwards, so a new request could start.
TEST_F(LocatorTest, AGeocodingErrorAnswersTheErrorOnce)
{
    locator.updatingLocation(answers.completion());
    location->manager()->deliverFix(0);
    location->answerGeocoding({}, QStringLiteral("kCLErrorDomain 2"));
    EXPECT_EQ(answers.count, 1);
    EXPECT_TRUE(answers.city.isEmpty());
    EXPECT_EQ(answers.error, QStringLiteral("kCLErrorDomain 2"));
    EXPECT_FALSE(locator.isReversing());
}

// With authorization Denied the manager still asks for permission once, and the alert offers only
// 取消. The manager's failure answers first; tapping 取消 afterwards must not add a second answer.
TEST_F(LocatorTest, WithPermissionDeniedTheCallerGetsExactlyOneAnswer)
{
    location->authorization = LocationManager::Authorization::Denied;
    locator.updatingLocation(answers.completion());
    EXPECT_EQ(location->manager()->permissionRequests, 1);
    AlertView* alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), QStringLiteral("定位失败"));
    EXPECT_EQ(buttons(alert), QStringList{QStringLiteral("取消")}) << "the app's settings page cannot be opened here";

    location->manager()->fail(QStringLiteral("kCLErrorDenied"));
    EXPECT_EQ(answers.count, 1);
    EXPECT_EQ(answers.error, QStringLiteral("kCLErrorDenied"));
    tapAlert(QStringLiteral("取消"));
    EXPECT_EQ(answers.count, 1) << "the alert's answer comes second and is dropped";
}

// With services off no manager is created at all. Here 取消 is the only answer: an empty city and no
// error. In the denied case, by contrast, the same button is ignored because the failure already
// answered.
TEST_F(LocatorTest, ServicesOffOfferOnlyCancelWhichAnswersNothing)
{
    location->enabled = false;
    locator.updatingLocation(answers.completion());
    EXPECT_TRUE(location->managers.isEmpty()) << "nothing is started";
    AlertView* alert = topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), QStringLiteral("定位失败"));
    EXPECT_EQ(alert->message(), QStringLiteral("请在系统设置中开启定位服务后重试"));
    EXPECT_EQ(buttons(alert), QStringList{QStringLiteral("取消")});
    tapAlert(QStringLiteral("取消"));
    EXPECT_EQ(answers.count, 1);
    EXPECT_TRUE(answers.city.isEmpty());
    EXPECT_FALSE(answers.error);
}

// canOpen adds the 设置 button. Tapping it opens kServicesOffLink and shows a retry alert. 重试 starts
// a new locate whose answer arrives only once locateIn supplies a city, which is why count is
// still 0 in between.
TEST_F(LocatorTest, SettingsThenRetryLocatesAgainAndPassesTheCityOn)
{
    location->enabled = false;
    location->canOpen = true;
    locator.updatingLocation(answers.completion());
    ASSERT_EQ(buttons(topAlert()), (QStringList{QStringLiteral("取消"), QStringLiteral("设置")}));
    tapAlert(QStringLiteral("设置"));
    EXPECT_EQ(location->opened, QList<QUrl>{QUrl(QString::fromLatin1(CoreLocationManager::kServicesOffLink))});
    AlertView* retry = topAlert();
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->title(), QStringLiteral("是否要重试定位？"));
    EXPECT_EQ(buttons(retry), (QStringList{QStringLiteral("取消"), QStringLiteral("重试")}));

    location->enabled = true;
    tapAlert(QStringLiteral("重试"));
    EXPECT_EQ(answers.count, 0);
    location->locateIn(QStringLiteral("宁波"));
    EXPECT_EQ(answers.count, 1);
    EXPECT_EQ(answers.city, QStringLiteral("宁波"));
}

// Through the retry path a geocoding error is not passed on. The caller gets one answer with
// neither a city nor an error, unlike AGeocodingErrorAnswersTheErrorOnce.
TEST_F(LocatorTest, ARetryThatFindsNoCityAnswersNothingAtAll)
{
    location->enabled = false;
    location->canOpen = true;
    locator.updatingLocation(answers.completion());
    tapAlert(QStringLiteral("设置"));
    location->enabled = true;
    tapAlert(QStringLiteral("重试"));
    location->manager()->deliverFix(0);
    location->answerGeocoding({}, QStringLiteral("kCLErrorDomain 8"));
    EXPECT_EQ(answers.count, 1);
    EXPECT_FALSE(answers.error) << "(nil, nil) when no city came";
}

// Swaps in the desktop LocationServices for this scope and clears locationLocality. With no
// locality set, the answer is the province 浙江省. The answer comes asynchronously, hence waitUntil.
TEST_F(LocatorTest, TheDesktopServiceLocatesTheConfiguredCity)
{
    corvex::Scoped<LocationServices> desktop;
    Configuration::instance().set(QStringLiteral("locationLocality"), QString());
    locator.updatingLocation(answers.completion());
    ASSERT_TRUE(waitUntil([&] { return answers.count > 0; }));
    EXPECT_EQ(answers.city, QStringLiteral("浙江省"));
}

// ---------------------------------------------------------------------------------------------
// The operator finder

class FinderTest : public OperatorTest {
protected:
    // Both observers pass nullptr as the object, so a notification from any sender is counted.
    // selectedNotes keeps the posted object converted to ProviderModel so it can be compared with
    // the completion's provider.
    void SetUp() override
    {
        OperatorTest::SetUp();
        NotificationCenter& center = NotificationCenter::defaultCenter();
        center.addObserver(nullptr, QString::fromLatin1(ProviderManager::kDidSelectNotification),
                           [this](const Notification& n) { selectedNotes << n.object.value<ProviderModel>(); });
        center.addObserver(nullptr, QString::fromLatin1(ProviderManager::kSelectFailedNotification),
                           [this](const Notification&) { ++failedNotes; });
    }

    void fetch()
    {
        // Every completion call is appended to picked, and each call must come without an error.
        finder.fetchProviderWithCompletion([this](const ProviderModel& provider, const std::optional<QString>& error) {
            picked << provider;
            EXPECT_FALSE(error);
        });
    }

    // A fetch located in `city`, until its operators' answer was handled.
    void fetchIn(const QString& city)
    {
        // Counts the provider_list answers already given, so the wait below recognizes the new one
        // even on a second fetch in the same test. It then waits for the overlay to hide before
        // settling.
        const qsizetype before = answered(QStringLiteral("provider_list")).size();
        fetch();
        location->locateIn(city);
        ASSERT_TRUE(waitUntil([&] { return answered(QStringLiteral("provider_list")).size() > before; }));
        ASSERT_TRUE(waitUntil([] { return !ProgressOverlay::shared().isVisible(); }));
        settle();
    }

    void tapSheet(const QString& title)
    {
        ActionSheet* shown = sheet();
        ASSERT_TRUE(shown);
        // Buttons are tapped by their position in the sheet's title list, so a missing title fails
        // here instead of tapping the wrong row.
        const int index = titles(shown).indexOf(title);
        ASSERT_GE(index, 0) << title.toStdString();
        tapSheetButton(shown, index);
        processEvents(10);
    }

    ProviderManager finder;
    QList<ProviderModel> picked;
    QList<ProviderModel> selectedNotes;
    int failedNotes = 0;
};

// Locating shows 正在定位 without blocking touches. The overlay stays up after the city is found,
// until the operator list has been handled.
TEST_F(FinderTest, LocatingShowsTheOverlayWithoutBlockingTouches)
{
    fetch();
    EXPECT_EQ(ProgressOverlay::shared().status(), QStringLiteral("正在定位"));
    EXPECT_FALSE(ProgressOverlay::shared().blocksTouches());
    location->locateIn(QStringLiteral("杭州"));
    EXPECT_TRUE(ProgressOverlay::shared().isVisible()) << "it stays until the operators come";
}

// The request carries area_name 杭州, and the sheet lists the operators followed by 取消. Picking
// 浙江电信IPTV answers prov_id 302 with the located area_name, posts exactly one did-select with the
// same model, and dismisses the sheet.
TEST_F(FinderTest, TheCitysOperatorsAreOfferedAndAPickAnswersOnce)
{
    fetchIn(QStringLiteral("杭州"));
    EXPECT_EQ(answered(QStringLiteral("provider_list")).last().queryValue(QStringLiteral("area_name")), QStringLiteral("杭州"));
    ASSERT_TRUE(waitForSheet());
    EXPECT_EQ(sheet()->title(), QStringLiteral("所在地电视运营商选择"));
    EXPECT_EQ(titles(sheet()), (QStringList{QStringLiteral("华数电视"), QStringLiteral("浙江电信IPTV"), QStringLiteral("取消")}));

    ASSERT_TRUE(driver().tapText(QStringLiteral("浙江电信IPTV")));
    processEvents(10);
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.first().prov_id, 302);
    EXPECT_EQ(picked.first().area_name, QStringLiteral("杭州"));
    ASSERT_EQ(selectedNotes.size(), 1);
    EXPECT_EQ(selectedNotes.first(), picked.first());
    EXPECT_FALSE(sheet());
}

// The server's list for 宁波 contains entries the finder drops, so dataArr holds only the one shown
// operator, matching the sheet without its 取消 row.
TEST_F(FinderTest, IncompleteOperatorsAreLeftOutOfTheSheet)
{
    fetchIn(QStringLiteral("宁波"));
    ASSERT_TRUE(waitForSheet());
    EXPECT_EQ(titles(sheet()), (QStringList{QStringLiteral("宁波华数"), QStringLiteral("取消")}));
    EXPECT_EQ(finder.dataArr().size(), 1);
}

// Cancelling answers nothing and posts nothing, and it leaves the finder usable. The second fetch
// then answers 华数电视 as prov_id 301.
TEST_F(FinderTest, CancelAnswersNothingAndASecondFetchWorks)
{
    fetchIn(QStringLiteral("杭州"));
    ASSERT_TRUE(waitForSheet());
    tapSheet(QStringLiteral("取消"));
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_TRUE(selectedNotes.isEmpty());

    fetchIn(QStringLiteral("杭州"));
    ASSERT_TRUE(waitForSheet());
    tapSheet(QStringLiteral("华数电视"));
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.first().prov_id, 301);
}

// A city with no operators gets the 提示 warning and exactly one select-failed notification, with no
// sheet and no answer.
TEST_F(FinderTest, ACityWithoutOperatorsWarnsAndTellsTheFailure)
{
    fetchIn(QStringLiteral("舟山"));
    AlertView* warning = topAlert();
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->title(), QStringLiteral("提示"));
    EXPECT_EQ(warning->message(), QStringLiteral("此地区暂无运营商！"));
    EXPECT_EQ(failedNotes, 1);
    EXPECT_FALSE(sheet());
    EXPECT_TRUE(picked.isEmpty());
}

// Cancelling the services alert leads to the finder's own choice, offering only 使用默认, with the
// overlay hidden. The default request still sends area_name, but empty: the raw query holds
// "area_name=&". The sheet then lists the default operators.
TEST_F(FinderTest, ServicesOffLeadToTheDefaultOperators)
{
    location->enabled = false;
    fetch();
    ASSERT_EQ(buttons(topAlert()), QStringList{QStringLiteral("取消")});
    tapAlert(QStringLiteral("取消"));
    AlertView* choice = topAlert();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->title(), QStringLiteral("定位"));
    EXPECT_EQ(choice->message(), QStringLiteral("定位失败，请选择操作"));
    EXPECT_EQ(buttons(choice), QStringList{QStringLiteral("使用默认")});
    EXPECT_FALSE(ProgressOverlay::shared().isVisible());

    tapAlert(QStringLiteral("使用默认"));
    ASSERT_TRUE(waitUntil([&] { return !answered(QStringLiteral("provider_list")).isEmpty(); }));
    const StandInRequest sent = answered(QStringLiteral("provider_list")).last();
    EXPECT_TRUE(sent.queryValue(QStringLiteral("area_name")).isEmpty()) << sent.rawQuery.toStdString();
    EXPECT_TRUE(sent.rawQuery.contains("area_name=&")) << sent.rawQuery.toStdString();
    ASSERT_TRUE(waitForSheet());
    EXPECT_EQ(titles(sheet()), (QStringList{QStringLiteral("华数电视"), QStringLiteral("歌华有线"), QStringLiteral("取消")}));
}

// offered counts the sheet's buttons other than 取消, and is 0 when no sheet appears.
struct CityNameCase {
    const char* name;
    const char* city;
    int offered; // operators in the sheet
};

class FinderCityName : public FinderTest, public ::testing::WithParamInterface<CityNameCase> {};

// A city name containing & or = must arrive as one area_name value. sent.c staying provider_list
// shows that the "c=init" inside "A&c=init" did not replace the request's c parameter.
TEST_P(FinderCityName, TravelsAsOneValue)
{
    fetchIn(QString::fromUtf8(GetParam().city));
    const StandInRequest sent = answered(QStringLiteral("provider_list")).last();
    EXPECT_EQ(sent.c, QStringLiteral("provider_list"));
    EXPECT_EQ(sent.queryValue(QStringLiteral("area_name")), QString::fromUtf8(GetParam().city));
    EXPECT_EQ(sheet() ? sheet()->numberOfButtons() - 1 : 0, GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(Names, FinderCityName,
                         ::testing::Values(CityNameCase{"QueryLookalike", "A&c=init", 0},
                                           CityNameCase{"Ampersand", "香港&澳门", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinderTest, PictureOfTheOperatorSheet)
{
    // Over a sample screen: the remote's settings tab, which asks the finder.
    showStack();
    // Titles and colours the top tab. advance(0.5) lets the screen settle before the fetch, and
    // again after the sheet appears, so the grabbed image shows the finished sheet.
    ViewController* tab = navigation->topViewController();
    tab->setTitle(QStringLiteral("遥控设置"));
    tab->view()->setBackgroundColor(QColor(31, 73, 125));
    advance(0.5);
    fetchIn(QStringLiteral("杭州"));
    ASSERT_TRUE(waitForSheet());
    advance(0.5);
    // grabPng returns the path of the written image, and an empty path means nothing was saved.
    const QString path = corvex::test::grabPng(window(), QStringLiteral("ProviderManager"));
    EXPECT_FALSE(path.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// The editor reached through the operator sheet

// A set-top box without an operator: 遥控设置 → 频道管理 locates the city, offers its operators
// in the sheet, and the pick opens the channel editor, which downloads the operator's table.
class EditorThroughTheSheetTest : public OperatorTest {
protected:
    // The editor once its table came in, as a user finds it after picking `name`.
    ChannelManagerViewController* openThroughTheSheet(const QString& name)
    {
        // Each step returns nullptr on failure, so the test's ASSERT_NE reports a missing editor
        // instead of crashing on a null pointer.
        std::shared_ptr<RemoteDevice> box = saveRemote(1, QJsonObject{{QStringLiteral("ok"), key(QStringLiteral("code-ok"))}});
        auto* stack = qobject_cast<NavigationController*>(CorvexSDK::settingControllerWithDevice(box));
        if (!stack)
            return nullptr;
        window()->setRootViewController(stack);
        advance(0.5);
        if (!driver().tapText(QStringLiteral("频道管理")))
            return nullptr;
        location->locateIn(QStringLiteral("杭州"));
        if (!waitForSheet() || !driver().tapText(name))
            return nullptr;
        auto* editor = qobject_cast<ChannelManagerViewController*>(stack->topViewController());
        // At least three fetched channels shows that the operator's table download has finished
        // and filled the editor.
        if (!editor || !waitUntil([&] { return editor->fetchResults().size() >= 3; }))
            return nullptr;
        processEvents(10);
        advance(0.5); // the push slides in
        return editor;
    }

    // Channel names in fetchResults order, the order the editor shows its rows.
    [[nodiscard]] static QStringList shownNames(ChannelManagerViewController* editor)
    {
        QStringList names;
        for (const ChannelPtr& channel : editor->fetchResults())
            names << channel->name();
        return names;
    }
};

TEST_F(EditorThroughTheSheetTest, AHandleDragsItsRowAtOnceRightAfterTheTableCame)
{
    ChannelManagerViewController* editor = openThroughTheSheet(QStringLiteral("华数电视"));
    ASSERT_NE(editor, nullptr) << "no editor after the operator was picked";
    ASSERT_TRUE(driver().tap(editor->editItem()));
    auto* held = qobject_cast<ChannelEditCell*>(editor->channelTableView()->cellForRow({0, 0}));
    ASSERT_NE(held, nullptr);
    View* handle = held->reorderControl();
    ASSERT_NE(handle, nullptr) << "编辑 shows no handles";
    QStringList expected = shownNames(editor);
    // Dragging row 0 down by 2.25 rows carries it past rows 1 and 2, so the expected order moves
    // name 0 to index 2.
    expected.move(0, 2);
    // The handle's centre is mapped into window coordinates, the space the driver drags in.
    const QPointF middle = handle->mapTo(handle->window(), QPointF(handle->width() / 2.0, handle->height() / 2.0));
    QList<QPointF> points{middle};
    // Forty equal steps, for example step 20 lies 1.125 rows below the start, so the drag passes
    // through every position instead of jumping.
    for (int step = 1; step <= 40; ++step)
        points << middle + QPointF(0, 2.25 * ChannelEditCell::kRowHeight * step / 40);

    driver().dragThrough(points);
    advance(1);

    EXPECT_EQ(shownNames(editor), expected) << "the row did not follow its handle";
}

// ---------------------------------------------------------------------------------------------
// The channel table download

class ChannelTableTest : public OperatorTest {
protected:
    void SetUp() override
    {
        OperatorTest::SetUp();
        // Counts the area-channel update notifications from any sender. operatorOf is the operator
        // each test downloads for, with prov_id 301.
        NotificationCenter::defaultCenter().addObserver(
            nullptr, QString::fromLatin1(ChannelTableDownloader::kAreaChannelDidUpdateNotification),
            [this](const Notification&) { ++updates; });
        operatorOf.provider = QStringLiteral("华数电视");
        operatorOf.prov_id = 301;
        operatorOf.area_id = 85;
        operatorOf.area_name = QStringLiteral("杭州");
        operatorOf.cooperate = 1;
        operatorOf.local_type = QStringLiteral("1");
    }

    // The "default" operation answers this body.
    void answerTableWith(const QByteArray& body)
    {
        // The body is captured by value, so the handler still holds it after this call returns.
        server.setOperation(QStringLiteral("default"), [body](const StandInRequest&) { return StandInResponse::json(body); });
    }

    ProviderModel operatorOf;
    int updates = 0;
};

// An empty JSON array counts as a valid table: the completion answers true once and one update is
// posted. Setting prov_id to 999 after the call changes nothing, because the table is stored under
// 301 and the request was sent with prov_id 301.
TEST_F(ChannelTableTest, AnEmptyTableIsStoredUnderTheRequestedOperator)
{
    answerTableWith("[]");
    ProviderHelper helper;
    helper.provider = operatorOf;
    QList<bool> results;
    helper.updateAreaChannel([&](bool stored) { results << stored; });
    helper.provider->prov_id = 999; // a change meanwhile moves nothing
    ASSERT_TRUE(waitUntil([&] { return !results.isEmpty(); }));
    processEvents(20);
    EXPECT_EQ(results, QList<bool>{true});
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(DBHelper::instance().didAreaChannelUpdate(301));
    EXPECT_FALSE(DBHelper::instance().didAreaChannelUpdate(999));
    EXPECT_EQ(answered(QStringLiteral("default")).last().queryValue(QStringLiteral("prov_id")), QStringLiteral("301"));
}

// A JSON object is not a table: the completion answers false, no update is posted, and nothing is
// stored for 301.
TEST_F(ChannelTableTest, ADictionaryStoresAndPostsNothing)
{
    answerTableWith(R"({"code":500,"msg":"busy"})");
    ProviderHelper helper;
    helper.provider = operatorOf;
    QList<bool> results;
    helper.updateAreaChannel([&](bool stored) { results << stored; });
    ASSERT_TRUE(waitUntil([&] { return !results.isEmpty(); }));
    processEvents(20);
    EXPECT_EQ(results, QList<bool>{false});
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(DBHelper::instance().didAreaChannelUpdate(301));
}

// The helper is destroyed right after updateAreaChannel, yet the completion still runs exactly
// once with true and the update is posted. The server's table is stored anyway.
TEST_F(ChannelTableTest, TheCompletionRunsOnceAfterTheHelperWasReleased)
{
    QList<bool> results;
    {
        auto helper = std::make_unique<ProviderHelper>();
        helper->provider = operatorOf;
        helper->updateAreaChannel([&](bool stored) { results << stored; });
    }
    ASSERT_TRUE(waitUntil([&] { return !results.isEmpty(); }));
    processEvents(50);
    EXPECT_EQ(results, QList<bool>{true});
    EXPECT_EQ(updates, 1);
    // The sample table of 华数电视 gives tags as numbers (杭州少儿, 44) and as "1,3" (杭州综合, 41).
    const auto local = DBHelper::instance().areaChannelsWithTagIds(QStringLiteral("3"), 301);
    ASSERT_EQ(local.size(), 1);
    const QStringList ids = local.first()->channelIds().split(QLatin1Char(','));
    EXPECT_TRUE(ids.contains(QStringLiteral("41")));
    EXPECT_TRUE(ids.contains(QStringLiteral("44")));
}

} // namespace
