/*
 * Tests the operator chooser, RCCarrierViewController, opened in update mode the way the settings
 * tab opens it. ChooserTest pushes the chooser from its nib with an optional current operator and
 * records every provider passed to the update handler in handed. Its helpers wait for answers to
 * provider_list and area_list, read rows and highlights, and drive the all-cities segment and its
 * action sheet. The located city comes from the fixture's location object, and the server answers
 * from its own data unless switches or operations make a request fail, lag or return a different
 * body. Tests cover preselection, locating again, failed location, failure notices with 重新加载,
 * caching per province, what confirm hands over, and gestures on rows.
 */
#include "kit/PageNoticeView.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SegmentedControl.h"
#include "setup/operator/CityProviderSelectCell.h"
#include "setup/operator/LocationSelectViewController.h"
#include "setup/operator/OperatorSelectedCell.h"
#include "setup/operator/RCCarrierViewController.h"
#include "tests/setup/OperatorFixture.h"
#include "tests/support/ButtonDrags.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <string>

namespace {

using corvex::test::advance;
using corvex::test::processEvents;
using corvex::test::waitUntil;

// 华数电视 of 杭州 as the stand-in lists it.
ProviderModel huashu()
{
    // The same operator the located list of 杭州 starts with; equality against handed.first() relies
    // on every field matching.
    ProviderModel model;
    model.provider = QStringLiteral("华数电视");
    model.prov_id = 301;
    model.area_id = 85;
    model.area_name = QStringLiteral("杭州");
    model.cooperate = 1;
    model.local_type = QStringLiteral("1");
    return model;
}

class ChooserTest : public OperatorTest {
protected:
    // Opens the chooser the way the settings tab does, with the remote's current operator.
    void open(std::optional<ProviderModel> current)
    {
        showStack();
        // ASSERT_TRUE in a void helper only returns from open; the calling test goes on unless it
        // checks for a fatal failure.
        chooser = SceneRegistry::instance().nib<RCCarrierViewController>(QString::fromLatin1(RCCarrierViewController::kNibName));
        ASSERT_TRUE(chooser);
        // The current operator, if any, is what the located list preselects.
        chooser->setProvider(std::move(current));
        chooser->setUpdateMode(true);
        // Each provider passed on confirm is appended, so a count of 1 shows it was handed back
        // exactly once.
        chooser->setUpdateHandler([this](const ProviderModel& provider) { handed << provider; });
        chooser->setHidesBottomBarWhenPushed(true);
        // Pushed without animation; the half-second advance lets the push settle on the test
        // clock.
        navigation->pushViewController(chooser, false);
        advance(0.5);
    }

    // Waits until the chooser's operator request number `count` was answered and handled.
    void waitForOperators(int count = 1)
    {
        // Waits first for the count-th answer, then for the spinner to stop, which marks the
        // answer as handled; chooser is checked because it is a QPointer that becomes null once
        // deleted.
        ASSERT_TRUE(waitUntil([&] { return answered(QStringLiteral("provider_list")).size() >= count; }));
        ASSERT_TRUE(waitUntil([&] { return chooser && !chooser->spinner()->isAnimating(); }));
        processEvents(20);
    }

    // Opens and locates the phone in `city`, until its operators are listed.
    void openIn(const QString& city, std::optional<ProviderModel> current)
    {
        open(std::move(current));
        location->locateIn(city);
        waitForOperators();
    }

    [[nodiscard]] OperatorSelectedCell* row(int index) const
    {
        // Lays out the table first, so cellForRow returns the cells of visible rows; a row without
        // a cell gives nullptr.
        chooser->tableView()->layoutIfNeeded();
        return qobject_cast<OperatorSelectedCell*>(chooser->tableView()->cellForRow(IndexPath::forRow(index, 0)));
    }
    [[nodiscard]] QList<int> highlightedRows() const
    {
        // Collects the index of every row whose select button is highlighted; rows without a cell
        // are skipped.
        QList<int> rows;
        for (int i = 0; i < chooser->tableView()->numberOfRows(0); ++i) {
            if (row(i) && row(i)->selectButton()->isHighlighted())
                rows << i;
        }
        return rows;
    }
    [[nodiscard]] QStringList rowTexts() const
    {
        QStringList texts;
        for (int i = 0; i < chooser->tableView()->numberOfRows(0); ++i)
            texts << (row(i) ? row(i)->textLabel()->text() : QString());
        return texts;
    }
    void confirm()
    {
        // Taps 确定, lets the handler run, then gives the pop animation half a second.
        EXPECT_TRUE(driver().tap(chooser->nextButton()));
        processEvents(10);
        advance(0.5);
    }

    // The all-cities chooser, shown and with its first province's cities listed.
    LocationSelectViewController* showAllCities()
    {
        // Segment 1 is all cities; the wait ends once the first province's cities are in the
        // dictionary.
        EXPECT_TRUE(driver().tapAt(chooser->segment(), chooser->segment()->segmentRect(1).center()));
        LocationSelectViewController* all = chooser->locationViewController();
        EXPECT_TRUE(all);
        if (!all)
            return nullptr;
        EXPECT_TRUE(waitUntil([all] { return !all->cityDictionary().isEmpty(); }));
        processEvents(20);
        return all;
    }
    [[nodiscard]] static CityProviderSelectCell* city(LocationSelectViewController* all, int index)
    {
        all->subTableView()->layoutIfNeeded();
        return qobject_cast<CityProviderSelectCell*>(all->subTableView()->cellForRow(IndexPath::forRow(index, 0)));
    }
    [[nodiscard]] static QStringList cityNames(LocationSelectViewController* all)
    {
        QStringList names;
        for (int i = 0; i < all->subTableView()->numberOfRows(0); ++i)
            names << (city(all, i) ? city(all, i)->mainLabel()->text() : QString());
        return names;
    }
    // Taps city `name` and waits for its operators' answer.
    void tapCity(LocationSelectViewController* all, const QString& name)
    {
        // Looks the city up by its shown name; a missing name stops the helper with the name in
        // the message.
        const int index = cityNames(all).indexOf(name);
        ASSERT_GE(index, 0) << name.toStdString();
        // The count before the tap, so the wait only ends on an answer to this tap.
        const qsizetype before = answered(QStringLiteral("provider_list")).size();
        all->subTableView()->tapRow(IndexPath::forRow(index, 0));
        ASSERT_TRUE(waitUntil([&] { return answered(QStringLiteral("provider_list")).size() > before; }));
        // Waits for the loading overlay to close, which follows the answer being handled.
        ASSERT_TRUE(waitUntil([] { return !ProgressOverlay::shared().isVisible(); }));
        settle();
    }
    void tapSheet(const QString& title)
    {
        ASSERT_TRUE(waitForSheet());
        ActionSheet* shown = sheet();
        // Finds the button whose title matches; titles include 取消.
        const int index = titles(shown).indexOf(title);
        ASSERT_GE(index, 0) << title.toStdString();
        tapSheetButton(shown, index);
        processEvents(10);
    }
    void tapProvince(LocationSelectViewController* all, int index)
    {
        all->provinceTableView()->tapRow(IndexPath::forRow(index, 0));
        processEvents(10);
    }

    // Becomes null when the chooser is deleted after a pop, which the waits and later checks
    // depend on.
    QPointer<RCCarrierViewController> chooser;
    QList<ProviderModel> handed;
};

TEST_F(ChooserTest, TheCurrentOperatorIsPreselectedAndConfirmHandsItBackOnce)
{
    openIn(QStringLiteral("杭州"), huashu());
    EXPECT_EQ(chooser->cityLabel()->text(), QStringLiteral("杭州"));
    // 杭州 lists two operators, and row 0 is highlighted because it matches the current operator.
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("华数电视"), QStringLiteral("浙江电信IPTV")}));
    EXPECT_EQ(highlightedRows(), QList<int>{0});
    EXPECT_TRUE(chooser->nextButton()->isEnabled());
    EXPECT_EQ(chooser->nextButton()->titleForState(0), QStringLiteral("确定"));
    // Each operator row is 58 points high.
    EXPECT_EQ(chooser->tableView()->rectForRow(IndexPath::forRow(0, 0)).height(), 58);

    confirm();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first(), huashu());
    // Confirming pops the chooser, so it is no longer on top.
    EXPECT_NE(navigation->topViewController(), chooser.data()) << "confirming pops the chooser";
}

TEST_F(ChooserTest, LocatingAgainDropsThePreselection)
{
    openIn(QStringLiteral("杭州"), huashu());
    // The second answer lists the operators the other way round: it shows when it was taken in,
    // and the current operator, now second, would be highlighted if it were preselected again.
    QJsonArray reversed;
    // Prepending each record reverses the order, so a preselection applied again would land on row
    // 1, not row 0.
    for (const OperatorRecord& entry : chooser->dataArr())
        reversed.prepend(entry.record());
    ASSERT_EQ(reversed.size(), 2);
    const QByteArray body = QJsonDocument(reversed).toJson(QJsonDocument::Compact);
    server.setOperation(QStringLiteral("provider_list"), [body](const StandInRequest&) { return StandInResponse::json(body); });

    EXPECT_TRUE(driver().tap(chooser->locateButton()));
    // While locating, the label reads 正在定位.. and confirm is off.
    EXPECT_EQ(chooser->cityLabel()->text(), QStringLiteral("正在定位.."));
    EXPECT_FALSE(chooser->nextButton()->isEnabled());

    location->locateIn(QStringLiteral("杭州"));
    const QList<OperatorRecord> expected = OperatorRecord::listFrom(reversed);
    // Waits for the reversed list, which shows the second answer was taken in.
    ASSERT_TRUE(waitUntil([&] { return chooser && chooser->dataArr() == expected; }));
    processEvents(50);
    EXPECT_EQ(chooser->cityLabel()->text(), QStringLiteral("杭州"));
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("浙江电信IPTV"), QStringLiteral("华数电视")}));
    // Index -1 means no row is chosen, so confirm hands nothing over and the chooser stays open.
    EXPECT_EQ(chooser->selectedIndex(), -1);
    EXPECT_TRUE(highlightedRows().isEmpty());
    EXPECT_FALSE(chooser->nextButton()->isEnabled());
    confirm();
    EXPECT_TRUE(handed.isEmpty());
    ASSERT_TRUE(chooser);

    chooser->tableView()->tapRow(IndexPath::forRow(0, 0));
    // Picking a row appends its name to the city label after " - ".
    EXPECT_EQ(chooser->cityLabel()->text(), QStringLiteral("杭州 - 浙江电信IPTV"));
    EXPECT_EQ(highlightedRows(), QList<int>{0});
    EXPECT_TRUE(chooser->nextButton()->isEnabled());
}

TEST_F(ChooserTest, AFailedLocationListsTheDefaultOperators)
{
    // With location off, opening shows an alert; index 0 is 取消, tapped before the operators
    // arrive.
    location->enabled = false;
    StandInSwitches late; // the operators are held until the label was read
    late.delaySeconds = 0.5;
    // The half-second hold keeps the operators out until the failure label has been read.
    server.setSwitches(QStringLiteral("provider_list"), late);
    open(std::nullopt);
    ASSERT_TRUE(topAlert());
    tapAlertButton(topAlert(), 0); // "取消"; the operators are not in yet
    EXPECT_EQ(chooser->cityLabel()->text(), QStringLiteral("定位失败，点击图标重新定位"));
    // The clock moves once past what the stand-in holds, then stands while the answer travels:
    // moved on while it is under way, it could reach the request's own time limit first.
    ASSERT_TRUE(waitUntil([&] { return !answered(QStringLiteral("provider_list")).isEmpty(); }));
    // One step just past the hold; the clock then stands still, so the request's own time limit is
    // not reached before the answer lands.
    advance(late.delaySeconds + 0.05);
    ASSERT_TRUE(waitUntil([&] { return chooser->tableView()->numberOfRows(0) > 0; }));
    waitForOperators();
    // The request carried an empty area_name, which yields the default operators 华数电视 and 歌华有线.
    EXPECT_EQ(answered(QStringLiteral("provider_list")).last().queryValue(QStringLiteral("area_name")), QString());
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("华数电视"), QStringLiteral("歌华有线")}));
    EXPECT_EQ(chooser->cityLabel()->text(), QStringLiteral("定位失败，使用默认运营商或重新定位"));
    EXPECT_FALSE(chooser->nextButton()->isEnabled());
    EXPECT_TRUE(chooser->spinner()->isHidden());
}

TEST_F(ChooserTest, ACityWithoutOperatorsKeepsItsNameAndCannotBeConfirmed)
{
    // 舟山 has no operators: its name stays in the label, the list is empty and confirm is off.
    openIn(QStringLiteral("舟山"), huashu());
    EXPECT_EQ(chooser->cityLabel()->text(), QStringLiteral("舟山"));
    EXPECT_EQ(chooser->tableView()->numberOfRows(0), 0);
    EXPECT_FALSE(chooser->nextButton()->isEnabled());
    confirm();
    EXPECT_TRUE(handed.isEmpty());
}

// With the server away the chooser says so where its list would be and offers to load it
// again; once the server is back, 重新加载 lists what it could not: the located city's
// operators on the first segment, the provinces and their cities on the second.
enum class FailedList { LocatedOperators, AllCitiesAreas };

// Which request fails, and which list's notice is then expected.
struct FailedListCase {
    const char* name;
    const char* operation;
    FailedList list;
};

class ChooserFailure : public ChooserTest, public ::testing::WithParamInterface<FailedListCase> {};

TEST_P(ChooserFailure, SaysItFailedAndLoadsOnceAskedAgain)
{
    const FailedListCase& c = GetParam();
    const QString operation = QString::fromLatin1(c.operation);
    StandInSwitches away;
    away.status = 500;
    // The request answers 500 until the switches are replaced.
    server.setSwitches(operation, away);
    openIn(QStringLiteral("杭州"), huashu());
    PageNoticeView* notice = chooser->failureNotice();
    LocationSelectViewController* all = nullptr;
    // For area_list the all-cities segment is opened, and the notice checked is the one inside
    // that segment.
    if (c.list == FailedList::AllCitiesAreas) {
        ASSERT_TRUE(driver().tapAt(chooser->segment(), chooser->segment()->segmentRect(1).center()));
        all = chooser->locationViewController();
        ASSERT_TRUE(all);
        ASSERT_TRUE(waitUntil([&] { return !answered(operation).isEmpty(); }));
        ASSERT_TRUE(waitUntil([&] { return all->failureNotice() && !all->failureNotice()->isHidden(); }));
        settle();
        notice = all->failureNotice();
        EXPECT_TRUE(all->provinceArray().isEmpty());
    }
    ASSERT_TRUE(notice) << "the empty list says nothing";
    // The notice must be shown in the window, not only exist.
    ASSERT_TRUE(notice->isVisibleTo(window()));
    EXPECT_EQ(notice->messageLabel()->text(), QStringLiteral("加载失败"));
    ASSERT_TRUE(notice->actionButton());
    EXPECT_EQ(notice->actionButton()->currentTitle(), QStringLiteral("重新加载"));
    if (c.list == FailedList::LocatedOperators)
        EXPECT_FALSE(chooser->nextButton()->isEnabled());
    corvex::test::grabPng(window(), QStringLiteral("OperatorChooserFailed%1").arg(QString::fromLatin1(c.name)));

    // The server comes back: the list is asked for again only when the user says so.
    server.setSwitches(operation, StandInSwitches{});
    const qsizetype before = answered(operation).size();
    ASSERT_TRUE(driver().tap(notice->actionButton()));
    ASSERT_TRUE(waitUntil([&] { return answered(operation).size() > before; }));
    if (c.list == FailedList::LocatedOperators) {
        ASSERT_TRUE(waitUntil([&] { return chooser->tableView()->numberOfRows(0) > 0; }));
        settle();
        // The reload asks for the same city as the first request.
        EXPECT_EQ(answered(operation).last().queryValue(QStringLiteral("city")), answered(operation).first().queryValue(QStringLiteral("city")))
            << "asked again for another city";
        EXPECT_TRUE(notice->isHidden());
        // After the reload, row 0 is expected to be highlighted again.
        EXPECT_EQ(highlightedRows(), QList<int>{0}) << "the remote's operator is not preselected";
        EXPECT_TRUE(chooser->nextButton()->isEnabled());
        return;
    }
    ASSERT_TRUE(waitUntil([&] { return !all->cityDictionary().isEmpty(); }));
    settle();
    EXPECT_TRUE(notice->isHidden());
    // A reloaded area list shows the first province's four cities.
    EXPECT_EQ(cityNames(all), (QStringList{"杭州", "宁波", "舟山", "温州"}));
}

INSTANTIATE_TEST_SUITE_P(Lists, ChooserFailure,
                         ::testing::Values(FailedListCase{"LocatedOperators", "provider_list", FailedList::LocatedOperators},
                                           FailedListCase{"AllCitiesAreas", "area_list", FailedList::AllCitiesAreas}),
                         [](const auto& info) { return std::string(info.param.name); });

// Operators of a city tapped in all cities that could not be loaded are said to have failed;
// the city can be tapped again.
TEST_F(ChooserTest, AFailedCitysOperatorsSayItFailedAndTheCityCanBeTappedAgain)
{
    openIn(QStringLiteral("杭州"), huashu());
    LocationSelectViewController* all = showAllCities();
    ASSERT_TRUE(all);
    StandInSwitches away;
    away.status = 500;
    // Only the operators of a tapped city fail; the area list already loaded stays.
    server.setSwitches(QStringLiteral("provider_list"), away);
    const qsizetype before = answered(QStringLiteral("provider_list")).size();
    const int index = cityNames(all).indexOf(QStringLiteral("宁波"));
    ASSERT_GE(index, 0);
    ASSERT_TRUE(driver().tapRow(all->subTableView(), IndexPath::forRow(index, 0)));
    ASSERT_TRUE(waitUntil([&] { return answered(QStringLiteral("provider_list")).size() > before; }));
    // The failure shows 加载失败 in the overlay, and no action sheet opens.
    ASSERT_TRUE(waitUntil([] { return ProgressOverlay::shared().status() == QStringLiteral("加载失败"); }));
    EXPECT_FALSE(sheet());

    server.setSwitches(QStringLiteral("provider_list"), StandInSwitches{});
    // Three seconds lets the failure overlay go before 宁波 is tapped again.
    advance(3);
    ASSERT_NO_FATAL_FAILURE(tapCity(all, QStringLiteral("宁波")));
    ASSERT_NO_FATAL_FAILURE(tapSheet(QStringLiteral("宁波华数")));
    ASSERT_TRUE(all->selectedProvider());
}

TEST_F(ChooserTest, HelpOpensPage10500)
{
    openIn(QStringLiteral("杭州"), std::nullopt);
    ASSERT_TRUE(driver().tap(chooser->helpButton()));
    EXPECT_EQ(opened, QStringList{server.baseUrl() + QStringLiteral("/help/all/ios/1002/10500.html")});
}

struct HeaderFontCase {
    const char* name;
    qreal width;
    qreal size;
};

// No fixture is needed: headerFontSize is static and only depends on the width.
class ChooserHeaderFont : public ::testing::TestWithParam<HeaderFontCase> {};

TEST_P(ChooserHeaderFont, ScalesWithTheScreen)
{
    // The size is width * 16 / 414: 320 gives 12.367, 375 gives 14.493 and 414 gives 16.
    EXPECT_NEAR(RCCarrierViewController::headerFontSize(GetParam().width), GetParam().size, 0.001);
}

INSTANTIATE_TEST_SUITE_P(Widths, ChooserHeaderFont,
                         ::testing::Values(HeaderFontCase{"W320", 320, 12.367}, HeaderFontCase{"W375", 375, 14.493},
                                           HeaderFontCase{"W414", 414, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The all-cities segment

TEST_F(ChooserTest, AllCitiesOpensOnTheFirstProvinceAndCoversTheFirstSegment)
{
    openIn(QStringLiteral("杭州"), std::nullopt);
    LocationSelectViewController* all = showAllCities();
    ASSERT_TRUE(all);
    // The all-cities view takes the content view's frame and the content view is hidden, so it
    // covers the first segment.
    EXPECT_EQ(all->view()->frame(), chooser->contentView()->frame());
    EXPECT_TRUE(chooser->contentView()->isHidden());
    // The first area_list request asks with aid 0, and province 11 is selected at row 0.
    EXPECT_EQ(answered(QStringLiteral("area_list")).first().queryValue(QStringLiteral("aid")), QStringLiteral("0"));
    EXPECT_EQ(all->selectedProvinceId(), 11);
    EXPECT_EQ(all->provinceTableView()->indexPathForSelectedRow(), IndexPath::forRow(0, 0));
    EXPECT_EQ(cityNames(all), (QStringList{"杭州", "宁波", "舟山", "温州"}));

    // Back to a fetched province: no new request.
    tapProvince(all, 1);
    // Province 1 lists 北京; its answer is stored, so the request count is taken after it arrives.
    ASSERT_TRUE(waitUntil([&] { return cityNames(all) == QStringList{QStringLiteral("北京")}; }));
    const qsizetype requests = answered(QStringLiteral("area_list")).size();
    // Going back to province 0 uses the stored cities, so the area_list count must not grow.
    tapProvince(all, 0);
    EXPECT_EQ(cityNames(all), (QStringList{"杭州", "宁波", "舟山", "温州"}));
    processEvents(50);
    EXPECT_EQ(answered(QStringLiteral("area_list")).size(), requests);
}

TEST_F(ChooserTest, ALateAnswerIsStoredUnderTheProvinceItWasAskedFor)
{
    openIn(QStringLiteral("杭州"), std::nullopt);
    LocationSelectViewController* all = showAllCities();
    ASSERT_TRUE(all);
    StandInSwitches slow;
    // A 600 ms delay keeps province 44's answer in flight while the user moves on.
    slow.delayMs = 600;
    server.setSwitches(QStringLiteral("area_list"), slow);

    tapProvince(all, 3); // 广东省, slow
    // The selection moves to province 0 while 广东省's answer is still pending.
    tapProvince(all, 0); // 浙江省, kept
    EXPECT_EQ(cityNames(all), (QStringList{"杭州", "宁波", "舟山", "温州"}));
    // The late answer is stored under 44, where it was asked for, with two cities, while the shown
    // province stays 11; 5000 is the wait's limit.
    ASSERT_TRUE(waitUntil([&] { return all->cityDictionary().contains(44); }, 5000));
    processEvents(20);
    EXPECT_EQ(all->cityDictionary().value(44).size(), 2);
    EXPECT_EQ(all->selectedProvinceId(), 11);
    EXPECT_EQ(cityNames(all), (QStringList{"杭州", "宁波", "舟山", "温州"}));
}

TEST_F(ChooserTest, AnOperatorPickedInAnyCityIsMarkedThereAndHandedOver)
{
    openIn(QStringLiteral("杭州"), huashu());
    LocationSelectViewController* all = showAllCities();
    ASSERT_TRUE(all);
    tapCity(all, QStringLiteral("宁波"));
    // A tapped city's request carries its name as area_name.
    EXPECT_EQ(answered(QStringLiteral("provider_list")).last().queryValue(QStringLiteral("area_name")), QStringLiteral("宁波"));
    ASSERT_TRUE(waitForSheet());
    // The sheet lists 宁波's two operators plus 取消.
    EXPECT_EQ(titles(sheet()), (QStringList{"宁波华数", "宁波电信IPTV", "取消"}));
    tapSheet(QStringLiteral("宁波华数"));

    // Only 宁波's row shows the picked operator and a highlighted radio button; every other row is
    // blank and not highlighted.
    for (int i = 0; i < all->subTableView()->numberOfRows(0); ++i) {
        CityProviderSelectCell* cell = city(all, i);
        ASSERT_TRUE(cell);
        const bool ningbo = cell->mainLabel()->text() == QStringLiteral("宁波");
        EXPECT_EQ(cell->subLabel()->text(), ningbo ? QStringLiteral("宁波华数") : QString()) << i;
        EXPECT_EQ(cell->radioButton()->isHighlighted(), ningbo) << i;
    }
    // Still marked after browsing another province.
    tapProvince(all, 1);
    ASSERT_TRUE(waitUntil([&] { return cityNames(all) == QStringList{QStringLiteral("北京")}; }));
    tapProvince(all, 0);
    // Row 1 is 宁波 in the first province's order, still marked after switching provinces.
    EXPECT_EQ(city(all, 1)->subLabel()->text(), QStringLiteral("宁波华数"));

    confirm();
    ASSERT_EQ(handed.size(), 1);
    // The handed operator is 宁波华数 with id 401, not the located city's operator.
    EXPECT_EQ(handed.first().prov_id, 401);
    EXPECT_EQ(handed.first().area_name, QStringLiteral("宁波"));
}

TEST_F(ChooserTest, AnIncompletePickIsNotHandedOver)
{
    openIn(QStringLiteral("杭州"), std::nullopt);
    LocationSelectViewController* all = showAllCities();
    ASSERT_TRUE(all);
    tapCity(all, QStringLiteral("宁波"));
    // 宁波电信IPTV can be picked and enables confirm, but confirming shows an alert and hands nothing
    // over.
    tapSheet(QStringLiteral("宁波电信IPTV"));
    EXPECT_TRUE(chooser->nextButton()->isEnabled());
    confirm();
    EXPECT_TRUE(handed.isEmpty());
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), QStringLiteral("该运营商信息不完整，请选择其他运营商"));
    EXPECT_EQ(navigation->topViewController(), chooser.data());
}

TEST_F(ChooserTest, BackInTheFirstSegmentWithoutARowConfirmDoesNothing)
{
    openIn(QStringLiteral("杭州"), std::nullopt);
    LocationSelectViewController* all = showAllCities();
    ASSERT_TRUE(all);
    tapCity(all, QStringLiteral("宁波"));
    tapSheet(QStringLiteral("宁波华数"));
    // Segment 0 shows the located list with no row chosen, so the pick made in all cities is not
    // confirmed.
    EXPECT_TRUE(driver().tapAt(chooser->segment(), chooser->segment()->segmentRect(0).center()));
    EXPECT_FALSE(chooser->contentView()->isHidden());
    EXPECT_TRUE(all->view()->isHidden());
    confirm();
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_EQ(navigation->topViewController(), chooser.data());
}

TEST_F(ChooserTest, ACityWithoutOperatorsPicksNothing)
{
    openIn(QStringLiteral("杭州"), std::nullopt);
    LocationSelectViewController* all = showAllCities();
    ASSERT_TRUE(all);
    tapCity(all, QStringLiteral("舟山"));
    ASSERT_TRUE(topAlert());
    // A city without operators shows an alert instead of a sheet and leaves nothing picked.
    EXPECT_EQ(topAlert()->message(), QStringLiteral("此地区暂无运营商！"));
    EXPECT_FALSE(sheet());
    EXPECT_FALSE(all->selectedProvider());
    EXPECT_FALSE(chooser->nextButton()->isEnabled());
}

TEST_F(ChooserTest, LeavingByBackHandsNothingOver)
{
    openIn(QStringLiteral("杭州"), huashu());
    // Popping by back skips the handler, so handed stays empty.
    navigation->popViewController(false);
    advance(0.5);
    EXPECT_TRUE(handed.isEmpty());
}

TEST_F(ChooserTest, PicturesOfBothSegments)
{
    openIn(QStringLiteral("杭州"), huashu());
    advance(0.5);
    // grabPng gives a non-empty result when the picture was taken.
    EXPECT_FALSE(corvex::test::grabPng(window(), QStringLiteral("RCCarrierViewController")).isEmpty());

    LocationSelectViewController* all = showAllCities();
    ASSERT_TRUE(all);
    tapCity(all, QStringLiteral("宁波"));
    tapSheet(QStringLiteral("宁波华数"));
    advance(0.5);
    EXPECT_FALSE(corvex::test::grabPng(window(), QStringLiteral("LocationSelectViewController")).isEmpty());
}

// A drag up or a swipe that starts on a row of the chooser (an operator of the located city, a
// city of all cities) scrolls the list where it is taller than the window and chooses nothing;
// a tap on the same row still chooses: the operator is picked, the city's operators are asked for.
enum class ChooserRow { Operator, City };

// Which kind of row is touched, and the gesture made on it.
struct ChooserDragCase {
    const char* name;
    ChooserRow row;
    corvex::test::ButtonGesture gesture;
};

class ChooserDragFromRows : public ChooserTest, public ::testing::WithParamInterface<ChooserDragCase> {};

TEST_P(ChooserDragFromRows, ScrollsAndOnlyATapChooses)
{
    using corvex::test::ButtonGesture;
    const ChooserDragCase& c = GetParam();
    openIn(QStringLiteral("杭州"), std::nullopt);
    // City rows live in the all-cities segment, so it is opened only for those cases.
    LocationSelectViewController* all = c.row == ChooserRow::City ? showAllCities() : nullptr;
    TableView* table = all ? all->subTableView() : chooser->tableView();
    // Row 1 of the cities is 宁波; row 0 of the operators is 华数电视.
    TableViewCell* cell = all ? static_cast<TableViewCell*>(city(all, 1)) : row(0);
    ASSERT_TRUE(cell);
    const qsizetype asked = answered(QStringLiteral("provider_list")).size();
    // Only the list scrolls here, so there is no page view to turn.
    const corvex::test::ButtonInView target{cell, corvex::test::listToScroll(table), nullptr};
    const auto outcome = corvex::test::makeGestureOnButton(driver(), window(), target, c.gesture);
    corvex::test::expectOnlyATapFires(target, c.gesture, outcome);
    const bool tap = c.gesture == ButtonGesture::Tap;
    if (c.row == ChooserRow::Operator) {
        // Only a tap chooses row 0; after a drag nothing is chosen, nothing is highlighted and
        // confirm stays off.
        EXPECT_EQ(chooser->selectedIndex(), tap ? 0 : -1);
        EXPECT_EQ(highlightedRows(), tap ? QList<int>{0} : QList<int>{});
        EXPECT_EQ(chooser->nextButton()->isEnabled(), tap);
        return;
    }
    if (tap) {
        // A tap asks for the city's operators and then offers them in a sheet.
        EXPECT_TRUE(waitUntil([&] { return answered(QStringLiteral("provider_list")).size() > asked; })) << "a tap asks for the city's operators";
        EXPECT_TRUE(waitForSheet());
        return;
    }
    processEvents(50);
    // Events and a second on the clock give a stray request or sheet time to appear before the
    // checks.
    advance(1.0);
    EXPECT_EQ(answered(QStringLiteral("provider_list")).size(), asked) << "a drag asked for the city's operators";
    EXPECT_FALSE(sheet()) << "a drag offered the city's operators";
    EXPECT_FALSE(all->selectedProvider());
}

INSTANTIATE_TEST_SUITE_P(Rows, ChooserDragFromRows,
                         ::testing::Values(ChooserDragCase{"OperatorDragUp", ChooserRow::Operator, corvex::test::ButtonGesture::DragUp},
                                           ChooserDragCase{"OperatorSwipeLeft", ChooserRow::Operator, corvex::test::ButtonGesture::SwipeLeft},
                                           ChooserDragCase{"OperatorTap", ChooserRow::Operator, corvex::test::ButtonGesture::Tap},
                                           ChooserDragCase{"CityDragUp", ChooserRow::City, corvex::test::ButtonGesture::DragUp},
                                           ChooserDragCase{"CitySwipeLeft", ChooserRow::City, corvex::test::ButtonGesture::SwipeLeft},
                                           ChooserDragCase{"CityTap", ChooserRow::City, corvex::test::ButtonGesture::Tap}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
