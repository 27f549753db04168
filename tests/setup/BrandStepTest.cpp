/*
 * Tests the wizard's brand-selection step against a test server that answers the "fname_list"
 * operation with JSON. Each test sets Chinese as the preferred language, installs a canned answer
 * through answerBrands or the server's switches, and pushes the step with showStep, which waits
 * for the request to be answered. The tests then read the step's sections, its index titles, its
 * alerts and the top controller. Table section 0 holds the common brands between two header rows.
 * Table section n+1 holds the brands under the collation's title n, so sectionTitled turns a title
 * into a table section. They also cover how the brand request ends when the step is popped or
 * covered, the retry after a failure, and which answer bodies count as usable.
 */
#include "platform/core/AppInfo.h"
#include "platform/core/IndexedCollation.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "setup/wizard/AddRDevicesViewController.h"
#include "setup/wizard/RCBrandSelectViewController.h"
#include "tests/setup/WizardFixture.h"

using corvex::test::advance;

namespace {

// One record as the step reads it; common 1 puts the brand into section 0's common group, common 0
// files it only under its initial.
QJsonObject brand(int bid, const QString& name, int common)
{
    return QJsonObject{{QStringLiteral("bid"), bid}, {QStringLiteral("name"), name}, {QStringLiteral("common"), common}};
}

class BrandStep : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // The expected header names, the "∙" index entry and the pinyin initials below all assume
        // this language.
        AppInfo::instance().setPreferredLanguages({QStringLiteral("zh_CN")});
    }

    // The stand-in answers the brand request with these records.
    void answerBrands(const QJsonArray& records)
    {
        // Records are wrapped as {"code":0,"result":[...]}; the parameterised answers further down
        // show that a body without an array under "result" is treated as a failure.
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("code"), 0}, {QStringLiteral("result"), records}}).toJson();
        // The body is captured by value because the handler is kept by the server after this
        // helper returns.
        server.setOperation(QStringLiteral("fname_list"), [body](const StandInRequest&) { return StandInResponse::json(body); });
    }

    RCBrandSelectViewController* showStep(int type = 2)
    {
        auto* step = push(new RCBrandSelectViewController(type));
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void.
        EXPECT_TRUE(answered(QStringLiteral("fname_list")));
        return step;
    }

    static QStringList namesOf(const QList<DeviceBrandModel>& brands)
    {
        QStringList names;
        for (const auto& b : brands)
            names << b.dis_name();
        return names;
    }

    static int sectionTitled(const RCBrandSelectViewController* step, const QString& title)
    {
        // Adds one because table section 0 is the common group: a title at collation index 7 is
        // table section 8. A title the collation lacks gives indexOf -1, which maps to section 0.
        return int(step->collation()->sectionTitles().indexOf(title)) + 1;
    }
};

TEST_F(BrandStep, CommonBrandsComeFirstBetweenTheirHeadersAndOthersGoUnderTheirInitial)
{
    // Only 海信 and 创维 are common. Section 0 is expected as the 常用品牌 header, those two in answer
    // order, then the 更多品牌 header; every brand is also filed under its initial: 海尔 and 华为 under H,
    // 康佳 under K, TCL under T.
    answerBrands({brand(1, QStringLiteral("海信"), 1), brand(2, QStringLiteral("海尔"), 0), brand(3, QStringLiteral("创维"), 1),
                  brand(4, QStringLiteral("华为"), 0), brand(5, QStringLiteral("康佳"), 0), brand(6, QStringLiteral("TCL"), 0)});
    auto* step = showStep();

    EXPECT_EQ(namesOf(step->sections().value(0)),
              (QStringList{QStringLiteral("常用品牌"), QStringLiteral("海信"), QStringLiteral("创维"), QStringLiteral("更多品牌")}));
    EXPECT_EQ(namesOf(step->sections().value(sectionTitled(step, QStringLiteral("H")))),
              (QStringList{QStringLiteral("海尔"), QStringLiteral("华为")}));
    EXPECT_EQ(namesOf(step->sections().value(sectionTitled(step, QStringLiteral("K")))), QStringList{QStringLiteral("康佳")});
    EXPECT_EQ(namesOf(step->sections().value(sectionTitled(step, QStringLiteral("T")))), QStringList{QStringLiteral("TCL")});
    // The index starts with "∙" for the common section, and the collation's letters follow from A.
    const QStringList index = step->sectionIndexTitles(step->tableView());
    ASSERT_FALSE(index.isEmpty());
    EXPECT_EQ(index.first(), QStringLiteral("∙"));
    EXPECT_EQ(index.value(1), QStringLiteral("A"));
    // One table section more than the collation has titles, for section 0.
    EXPECT_EQ(step->tableView()->numberOfSections(), step->collation()->sectionTitles().size() + 1);

    // The header rows show in their own colour and take no tap.
    TableViewCell* header = step->tableView()->cellForRow(IndexPath::forRow(0, 0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->textLabel()->textColor(), QColor(0, 255, 254));
    // Row 3 of section 0 is the 更多品牌 header; tapping it must neither push a screen nor leave a row
    // selected.
    ASSERT_TRUE(driver().tapRow(step->tableView(), IndexPath::forRow(3, 0)));
    advance(0.5);
    EXPECT_EQ(top(), step);
    EXPECT_FALSE(step->tableView()->indexPathForSelectedRow().has_value());
}

TEST_F(BrandStep, TwoBrandsOfOneInitialAreSortedByTheCollation)
{
    // 海信 comes before 海尔 in the answer, yet 海尔 is expected first under H: the order within a
    // section comes from the collation, not from the answer.
    answerBrands({brand(1, QStringLiteral("海信"), 0), brand(2, QStringLiteral("海尔"), 0), brand(3, QStringLiteral("创维"), 0)});
    auto* step = showStep();
    EXPECT_EQ(namesOf(step->sections().value(sectionTitled(step, QStringLiteral("H")))),
              (QStringList{QStringLiteral("海尔"), QStringLiteral("海信")}));
    EXPECT_EQ(namesOf(step->sections().value(sectionTitled(step, QStringLiteral("C")))), QStringList{QStringLiteral("创维")});
}

// Brands whose first character the collation reads otherwise than their users do ("长" of
// 长虹 is cháng, not zhǎng; "厦" of 厦华 is xià, as in 厦门) are filed and sorted by the reading
// people know.
TEST_F(BrandStep, BrandsAreFiledByTheReadingTheirUsersKnow)
{
    answerBrands({brand(1, QStringLiteral("创维"), 0), brand(2, QStringLiteral("长虹"), 0), brand(3, QStringLiteral("天柏"), 0),
                  brand(4, QStringLiteral("长城"), 0), brand(5, QStringLiteral("夏普"), 0), brand(6, QStringLiteral("厦华"), 0),
                  brand(7, QStringLiteral("中兴"), 0)});
    // Type 1 here; the type only reaches the request and does not change the filing.
    auto* step = showStep(1);
    EXPECT_EQ(namesOf(step->sections().value(sectionTitled(step, QStringLiteral("C")))),
              (QStringList{QStringLiteral("长城"), QStringLiteral("长虹"), QStringLiteral("创维")}));
    EXPECT_EQ(namesOf(step->sections().value(sectionTitled(step, QStringLiteral("X")))),
              (QStringList{QStringLiteral("厦华"), QStringLiteral("夏普")}));
    // S is expected empty, so 厦华 must not be filed under the reading the collation gives 厦.
    EXPECT_EQ(namesOf(step->sections().value(sectionTitled(step, QStringLiteral("S")))), QStringList{});
    EXPECT_EQ(namesOf(step->sections().value(sectionTitled(step, QStringLiteral("Z")))), QStringList{QStringLiteral("中兴")});
}

TEST_F(BrandStep, WithoutCommonBrandsSectionZeroIsEmptyAndTheIndexStillScrolls)
{
    // 28 brands and none common: enough rows that jumping to Y has to scroll, with section 0 left
    // empty.
    QJsonArray records;
    int bid = 1;
    for (const char* name : {"爱普生", "奥克斯", "创维", "飞利浦", "格力", "海尔", "康佳", "美的", "三星", "索尼", "夏普", "小米",
                             "雅马哈", "艾美特", "步步高", "东芝", "佳能", "乐视", "明基", "尼康", "松下", "天柏", "先锋", "亚都",
                             "熊猫", "日立", "华为", "九州"})
        records.append(brand(bid++, QString::fromUtf8(name), 0));
    answerBrands(records);
    auto* step = showStep();
    EXPECT_TRUE(step->sections().value(0).isEmpty());
    const QStringList index = step->sectionIndexTitles(step->tableView());
    // Without common brands the index has no "∙" entry at its front.
    EXPECT_FALSE(index.contains(QStringLiteral("∙")));

    TableView* table = step->tableView();
    const int y = int(index.indexOf(QStringLiteral("Y")));
    ASSERT_GE(y, 0);
    // The expected table section comes from the collation, so this checks that the index position
    // of Y still maps to Y's table section when "∙" is absent.
    table->jumpToSectionIndex(y);
    EXPECT_GT(table->contentOffset().y(), 0);
    EXPECT_EQ(step->sectionForSectionIndexTitle(table, QStringLiteral("Y"), y), sectionTitled(step, QStringLiteral("Y")));
}

TEST_F(BrandStep, ABrandTapPushesTheTestScreenWithTypeAndBrand)
{
    answerBrands({brand(7, QStringLiteral("海信"), 1)});
    auto* step = showStep(7);
    // Row 0 of section 0 is the header, so row 1 is the first common brand.
    ASSERT_TRUE(driver().tapRow(step->tableView(), IndexPath::forRow(1, 0)));
    advance(0.5);
    auto* test = qobject_cast<AddRDevicesViewController*>(top());
    ASSERT_TRUE(test);
    EXPECT_EQ(test->type(), 7);
    EXPECT_EQ(test->brand().bid(), 7);
    EXPECT_EQ(test->brand().dis_name(), QStringLiteral("海信"));
}

TEST_F(BrandStep, PoppingWhileLoadingCancelsOnlyItsOwnRequestAndSaysNothing)
{
    // neverAnswer keeps the brand request open, so the pop happens while the step is still
    // loading.
    StandInSwitches hold;
    hold.neverAnswer = true;
    server.setSwitches(QStringLiteral("fname_list"), hold);
    push(new RCBrandSelectViewController(2));
    ASSERT_TRUE(corvex::test::waitUntil([&] { return server.requestsFor(QStringLiteral("fname_list")).size() == 1; }));
    // Read right after the brand request started and before the other request below is made.
    const auto brandTask = CXRequestHelper::requestHelper().task();

    // Another screen's request started after it on the shared client.
    int otherCalls = 0;
    std::optional<HTTPError> otherError;
    // A second request on the same shared helper; after the pop it must still complete once and
    // without an error.
    CXRequestHelper::requestHelper().requestDeviceType([&](const QJsonValue&, const std::optional<HTTPError>& error) {
        ++otherCalls;
        otherError = error;
    });

    navigation->popViewController(false);
    advance(0.5);
    ASSERT_TRUE(corvex::test::waitUntil([&] { return otherCalls == 1; }));
    EXPECT_FALSE(otherError.has_value());
    EXPECT_NE(brandTask->state(), HTTPDataTask::State::Running);
    // Gives a late failure alert time to show before the check that none did.
    corvex::test::processEvents(50);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
}

TEST_F(BrandStep, BeingCoveredByTheTestScreenCancelsNothing)
{
    StandInSwitches hold;
    hold.neverAnswer = true;
    server.setSwitches(QStringLiteral("fname_list"), hold);
    auto* step = push(new RCBrandSelectViewController(2));
    ASSERT_TRUE(corvex::test::waitUntil([&] { return server.requestsFor(QStringLiteral("fname_list")).size() == 1; }));
    const auto brandTask = CXRequestHelper::requestHelper().task();
    // Pushing the test screen covers the step without popping it, so the brand task is expected to
    // keep running.
    step->showAddDeviceWithType(2, DeviceBrandModel(1, QStringLiteral("海信"), 1));
    advance(0.5);
    EXPECT_EQ(brandTask->state(), HTTPDataTask::State::Running);
}

TEST_F(BrandStep, AFailureOffersARetry)
{
    StandInSwitches fail;
    fail.status = 500;
    server.setSwitches(QStringLiteral("fname_list"), fail);
    auto* step = showStep();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    // The failed load leaves no common brands, hence no "∙" entry.
    EXPECT_FALSE(step->sectionIndexTitles(step->tableView()).contains(QStringLiteral("∙")));
    server.clearSwitches();
    // Button 1 is the retry button (titled 重试, as the parameterised test checks); the switches are
    // cleared first so the retry succeeds.
    tapAlertButton(AlertView::visibleAlerts().front(), 1);
    // Two answered requests: the failed one and the retry.
    ASSERT_TRUE(answered(QStringLiteral("fname_list"), 2));
    EXPECT_EQ(step->sections().value(0).first().dis_name(), QStringLiteral("常用品牌"));
}

// An answer without a list of brands is told like a failure, with a retry; an empty list is an answer.
struct BrandAnswer {
    const char* name;
    QByteArray body;
    bool usable;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const BrandAnswer& row, std::ostream* os)
{
    *os << row.name;
}

class BrandAnswerTest : public BrandStep, public ::testing::WithParamInterface<BrandAnswer> {};

TEST_P(BrandAnswerTest, WithoutAListOfBrandsOffersARetry)
{
    const QByteArray body = GetParam().body;
    server.setOperation(QStringLiteral("fname_list"), [body](const StandInRequest&) { return StandInResponse::json(body); });
    showStep();
    if (GetParam().usable) {
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        return;
    }
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().front()->message(), QStringLiteral("网络不给力，请稍后再试"));
    EXPECT_EQ(AlertView::visibleAlerts().front()->buttonTitleAtIndex(1), QStringLiteral("重试"));
}

// "AList" is a bare JSON array, not an object, so it has no "result" and counts as a failure; only
// "NoBrands", with an empty array under "result", is usable and shows no alert. Each case's name
// becomes its test name suffix.
INSTANTIATE_TEST_SUITE_P(Answers, BrandAnswerTest,
                         ::testing::Values(BrandAnswer{"EmptyBody", "", false}, BrandAnswer{"AList", "[]", false},
                                           BrandAnswer{"NoResult", R"({"code":0})", false},
                                           BrandAnswer{"ResultNotAList", R"({"code":0,"result":{}})", false},
                                           BrandAnswer{"NoBrands", R"({"code":0,"result":[]})", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrandStep, HelpOpensItsPage)
{
    auto* step = showStep();
    ASSERT_TRUE(driver().tap(step->helpButton()));
    // opened records the URLs the app asked to open; the help page's path is expected under the
    // test server's base URL.
    EXPECT_EQ(opened, QStringList{server.baseUrl() + QStringLiteral("/help/all/ios/1002/10600.html")});
}

TEST_F(BrandStep, Png)
{
    auto* step = showStep(2);
    // No answerBrands call, so this uses the server's default answer for type 2, which must fill
    // section 0 with at least 7 rows (two headers plus common brands) before the screenshot is
    // written.
    ASSERT_GE(step->sections().value(0).size(), 7);
    corvex::test::grabPng(window(), QStringLiteral("RCBrandSelectViewController"));
}

} // namespace
