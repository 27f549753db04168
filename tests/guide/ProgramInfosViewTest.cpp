// The information page of a programme detail: introductions, later broadcasts and reservations.
#include "account/ShareHelper.h"
#include "guide/detail/ProgramInfosView.h"
#include "guide/detail/ProgramInfosViewTableViewCell.h"
#include "guide/detail/ParagraphTextView.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/guide/GuideScreenFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <limits>

namespace {

using corvex::test::setBeijingNow;

// kPid is the programme id used in every record and expected as the rid query value. kOwnChannel
// is the channel of the open programme.
constexpr quint64 kPid = 5001;
constexpr quint64 kOwnChannel = 11;

// The text is read as a plain date and time and then placed in Asia/Shanghai, so the result does
// not depend on the machine's zone. For example, "2016-05-13 19:00:00" gives the epoch second of
// 11:00 UTC that day.
qint64 beijingEpoch(const QString& text)
{
    const QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return QDateTime(at.date(), at.time(), QTimeZone("Asia/Shanghai")).toSecsSinceEpoch();
}

// Builds one later-broadcast entry. The icon address is made from the channel id, and start is a
// QJsonValue so an entry can send its start as either a number or a string.
QJsonObject broadcast(const QString& cid, const QString& name, const QJsonValue& start)
{
    return QJsonObject{{QStringLiteral("channel_id"), cid},
                       {QStringLiteral("channel_name"), name},
                       {QStringLiteral("channel_icon"), QStringLiteral("http://logo/%1.png").arg(cid)},
                       {QStringLiteral("start_datetime"), start}};
}

// Builds the whole pgm_details body in compact JSON: the programme's own broadcast_time and its
// channel_array.
QByteArray answer(const QString& broadcastTime, const QJsonArray& entries)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("broadcast_time"), broadcastTime},
                                     {QStringLiteral("channel_array"), entries}})
        .toJson(QJsonDocument::Compact);
}

class ProgramInfosTest : public corvex::test::GuideScreenTest {
protected:
    void TearDown() override
    {
        // Open alerts are closed before the page is removed so none is left over for the next
        // test.
        closeAlerts();
        window()->setRootViewController(nullptr);
        GuideScreenTest::TearDown();
    }

    // The open detail as the container publishes it: the programme on Beijing TV.
    void openDetail(bool fromHotSections, const QString& broadcastTime = QStringLiteral("2016-05-13 19:00:00"))
    {
        // fromHotSections sets isNeedChannel: only with true are later broadcasts listed, and with
        // false only the information row shows.
        ShareHelper::instance().setIsNeedChannel(fromHotSections);
        ChannelModel channel;
        channel.cid = kOwnChannel;
        channel.pid = kPid;
        // The channel model and the live programme both carry programme 5001 on channel 11. The
        // programme's broadcast_time is its own start, and the entry at that same start is not
        // listed.
        ShareHelper::instance().setChannelModel(channel);
        LiveProgram program;
        program.pid = kPid;
        program.cid = kOwnChannel;
        program.channel_name = QStringLiteral("北京卫视");
        program.pgm_name = QStringLiteral("新闻联播");
        program.broadcast_time = broadcastTime;
        ShareHelper::instance().setLivePgm(program);
    }

    void answerWith(const QByteArray& body, int status = 200)
    {
        // Every later pgm_details request gets this body and status until the operation is set
        // again.
        server.setOperation(QStringLiteral("pgm_details"),
                            [body, status](const StandInRequest&) { return StandInResponse::json(body, status); });
    }

    ProgramInfosView* show(const PgmInfos& infos = PgmInfos())
    {
        auto* root = new ViewController;
        window()->setRootViewController(root);
        const QSizeF screen = AppInfo::instance().screenSize();
        view = new ProgramInfosView(QRectF(0, 0, screen.width(), screen.height()));
        root->view()->addSubview(view);
        view->requestDetailDatas();
        view->setSuperController(root);
        // The request goes out first, then the page gets its controller, and only then are the
        // infos laid out.
        view->reloadPgmInfosViewWithInfos(infos);
        // The loading overlay stays up until the answer has been handled, however late it comes.
        EXPECT_TRUE(corvex::test::waitUntil([] { return !ProgressOverlay::shared().isVisible(); }));
        // settle lets layout and pending work finish after the overlay has gone.
        settle();
        return view;
    }

    [[nodiscard]] QStringList listedChannels() const
    {
        QStringList names;
        // The names come from channelArray, which holds the entries the view kept, not the ones it
        // was sent.
        for (const QJsonObject& entry : view->channelArray())
            names << entry.value(QStringLiteral("channel_name")).toString();
        return names;
    }

    ProgramInfosView* view = nullptr;
};

// Four later broadcasts in answer order, and one at the programme's own start.
QJsonArray fourLaterAndOneAtStart()
{
    // The first entry is channel 11 at the programme's own start, sent as a string, and is left
    // out. The others mix numeric and string starts, so both forms are read.
    return QJsonArray{broadcast(QStringLiteral("11"), QStringLiteral("北京卫视"), QString::number(beijingEpoch(QStringLiteral("2016-05-13 19:00:00")))),
                      broadcast(QStringLiteral("1"), QStringLiteral("CCTV-1"), beijingEpoch(QStringLiteral("2016-05-13 21:00:00"))),
                      broadcast(QStringLiteral("13"), QStringLiteral("CCTV-13"), QString::number(beijingEpoch(QStringLiteral("2016-05-13 22:00:00")))),
                      broadcast(QStringLiteral("15"), QStringLiteral("东方卫视"), beijingEpoch(QStringLiteral("2016-05-14 07:00:00"))),
                      broadcast(QStringLiteral("16"), QStringLiteral("江苏卫视"), beijingEpoch(QStringLiteral("2016-05-14 12:00:00")))};
}

} // namespace

// name becomes the test's name; html is the input to filterHTML; text is the expected result.
struct FilterCase {
    const char* name;
    const char* html;
    const char* text;
};

class FilterHTML : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterHTML, EveryTagBecomesOneLineBreak)
{
    // Every tag from '<' to the next '>' becomes one "\n". In "<p>abc</p><p>def</p>", four tags
    // give "\nabc\n\ndef\n". In "a<b" no '>' follows, so the text stays as it is.
    EXPECT_EQ(ProgramInfosView::filterHTML(QString::fromUtf8(GetParam().html)), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FilterHTML,
    ::testing::Values(FilterCase{"Paragraphs", "<p>abc</p><p>def</p>", "\nabc\n\ndef\n"},
                      FilterCase{"NoMarkup", "节目 a > b", "节目 a > b"},
                      FilterCase{"TagWithAttributes", "a<br class='x'/>b<br class='x'/>c", "a\nb\nc"},
                      FilterCase{"UnclosedTagStays", "a<b", "a<b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramInfosTest, FromTheHotSectionsTheFirstThreeLaterBroadcastsAreListed)
{
    setBeijingNow(QStringLiteral("2016-05-13 12:00:00"));
    openDetail(true);
    answerWith(answer(QStringLiteral("2016-05-13 19:00:00"), fourLaterAndOneAtStart()));
    show();
    ASSERT_EQ(answered(QStringLiteral("pgm_details")).size(), 1);
    EXPECT_EQ(answered(QStringLiteral("pgm_details")).first().queryValue(QStringLiteral("rid")), QStringLiteral("5001"));
    EXPECT_EQ(answered(QStringLiteral("pgm_details")).first().queryValue(QStringLiteral("type")), QStringLiteral("1"));
    // Of the four later broadcasts only the first three are listed, in answer order. The one at
    // 19:00 on channel 11 is dropped.
    EXPECT_EQ(listedChannels(), (QStringList{QStringLiteral("CCTV-1"), QStringLiteral("CCTV-13"), QStringLiteral("东方卫视")}));
    // Four rows: one information row plus three broadcast rows.
    EXPECT_EQ(view->tableView()->numberOfRows(0), 4);

    ProgramInfosViewTableViewCell* first = view->broadcastCell(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->channelName()->text(), QStringLiteral("CCTV-1"));
    // Friday in Beijing, whatever the machine's own zone.
    EXPECT_EQ(first->startDatetime()->text(), QStringLiteral("05.13 21:00  周五"));
    EXPECT_FALSE(first->btnOrder()->isHidden());
    EXPECT_FALSE(first->btnOrder()->isSelected());
    // The third listed broadcast falls on the next day, a Saturday.
    EXPECT_EQ(view->broadcastCell(2)->startDatetime()->text(), QStringLiteral("05.14 07:00  周六"));

    // A later answer without broadcasts leaves the rows as they were.
    answerWith(answer(QStringLiteral("2016-05-13 19:00:00"), QJsonArray()));
    // An empty channel_array in a second answer does not clear the three listed entries.
    view->requestDetailDatas();
    settle();
    EXPECT_EQ(listedChannels().size(), 3);
}

TEST_F(ProgramInfosTest, OpenedElsewhereOnlyTheInformationRowShows)
{
    setBeijingNow(QStringLiteral("2016-05-13 12:00:00"));
    openDetail(false);
    answerWith(answer(QStringLiteral("2016-05-13 19:00:00"), fourLaterAndOneAtStart()));
    show();
    // With isNeedChannel false, the same answer leaves no cells and no channels, only the single
    // information row.
    EXPECT_EQ(view->numberOfCells(), 0);
    EXPECT_TRUE(view->channelArray().isEmpty());
    EXPECT_EQ(view->tableView()->numberOfRows(0), 1);
}

TEST_F(ProgramInfosTest, NoIdAsksNothingAndAFailedRequestSaysSo)
{
    ShareHelper::instance().setIsNeedChannel(true);
    // A default channel model carries no id, so no pgm_details request is sent and no alert
    // appears.
    ShareHelper::instance().setChannelModel(ChannelModel());
    show();
    EXPECT_TRUE(answered(QStringLiteral("pgm_details")).isEmpty());
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());

    openDetail(true);
    // A 500 answer brings up the load-timeout alert with the quoted text.
    answerWith("{}", 500);
    view->requestDetailDatas();
    ASSERT_TRUE(corvex::test::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("加载超时，请稍后再试！"));
}

// name becomes the test's name; programme, episode and column are placed in m_details, ep_details
// and lm_details; height is the expected information height.
struct HeightCase {
    const char* name;
    const char* programme;
    const char* episode;
    const char* column;
    qreal height; // with every text measuring 48
};

class InformationHeight : public ProgramInfosTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(InformationHeight, FollowsTheTextsShown)
{
    openDetail(false);
    answerWith(answer(QStringLiteral("2016-05-13 19:00:00"), QJsonArray()));
    auto* root = new ViewController;
    window()->setRootViewController(root);
    view = new ProgramInfosView(QRectF(0, 0, 375, 600));
    root->view()->addSubview(view);
    // Every text measures 48, so each expected height is plain arithmetic on the view's fixed
    // spacings.
    view->setTextMeasure([](const QString&, qreal) { return 48.0; });
    PgmInfos infos;
    infos.m_details = QString::fromUtf8(GetParam().programme);
    infos.ep_details = QString::fromUtf8(GetParam().episode);
    infos.lm_details = QString::fromUtf8(GetParam().column);
    view->reloadPgmInfosViewWithInfos(infos);
    EXPECT_DOUBLE_EQ(view->informationHeight(), GetParam().height);
    EXPECT_DOUBLE_EQ(view->pgmScrollView()->frame().height(), GetParam().height);
    // The no-data text shows only when all three texts are empty. Each title hides on its own when
    // its text is empty.
    const bool none = infos.m_details.isEmpty() && infos.ep_details.isEmpty() && infos.lm_details.isEmpty();
    EXPECT_EQ(view->mDetails()->text() == QStringLiteral("暂无数据"), none);
    EXPECT_EQ(view->mDetailsTitle()->isHidden(), infos.m_details.isEmpty());
    EXPECT_EQ(view->lmDetailsTitle()->isHidden(), infos.lm_details.isEmpty());
}

// The rows work out to 80 for none, 48 + 100 = 148 for the programme only, 10 + 2*98 + 40 = 246
// for episode and column, and 10 + 3*98 + 40 = 344 for all three.
INSTANTIATE_TEST_SUITE_P(
    Texts, InformationHeight,
    ::testing::Values(HeightCase{"NoneShowsNoData", "", "", "", 10 + 30 + 40},
                      HeightCase{"ProgrammeOnly", "<p>节目</p>", "", "", 48 + 100},
                      HeightCase{"EpisodeAndColumn", "", "剧集", "栏目", 10 + 2 * (30 + 58 + 10) + 40},
                      HeightCase{"AllThree", "节目", "剧集", "栏目", 10 + 3 * (30 + 58 + 10) + 40}),
    [](const auto& info) { return std::string(info.param.name); });

// A programme's introduction is text to read: a drag over it selects it (the list around it does
// not take that drag) and Ctrl+C puts the selection on the desktop's clipboard.
TEST_F(ProgramInfosTest, TheIntroductionIsSelectedByADragAndCopiedWithCtrlC)
{
    openDetail(false);
    answerWith(answer(QStringLiteral("2016-05-13 19:00:00"), QJsonArray()));
    PgmInfos infos;
    infos.m_details = QStringLiteral("《新闻联播》是中国中央电视台每日晚间播出的一档新闻节目，每天北京时间十九点整播出，时长三十分钟。");
    show(infos);
    ParagraphTextView* text = view->mDetails();
    ASSERT_TRUE(text && text->isVisible());
    const QString whole = text->text();
    ASSERT_FALSE(whole.isEmpty());
    // The driver works in window coordinates, so the text's origin is mapped into the window
    // before the drag points are chosen.
    const QPointF origin = text->mapTo(window(), QPointF(0, 0));
    const QRectF onScreen(origin, text->size());
    // The list's offset is kept so the test can show that the drag selected text rather than
    // scrolling the list.
    const QPointF listOffset = view->tableView()->contentOffset();
    // The clipboard is cleared first so that text left from an earlier copy cannot satisfy the
    // checks.
    QGuiApplication::clipboard()->clear();

    // From before the first character to past the last: all of it.
    driver().drag(onScreen.topLeft() + QPointF(1, 4), onScreen.bottomRight() + QPointF(20, 20), 10, corvex::test::DragRelease::AfterRest);
    // After the drag from before the first character to beyond the last, Ctrl+C must copy the
    // whole text, and the list must not have moved.
    driver().pressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), whole);
    EXPECT_EQ(view->tableView()->contentOffset(), listOffset);

    // From the start to the middle of the first line: its first characters only.
    driver().drag(onScreen.topLeft() + QPointF(1, 4), QPointF(onScreen.center().x(), onScreen.top() + 4), 10,
                  corvex::test::DragRelease::AfterRest);
    driver().pressKey(Qt::Key_C, Qt::ControlModifier);
    const QString part = QGuiApplication::clipboard()->text();
    EXPECT_FALSE(part.isEmpty());
    EXPECT_LT(part.size(), whole.size());
    // A drag that stops halfway along the first line copies a non-empty prefix of the text that is
    // shorter than the whole.
    EXPECT_TRUE(whole.startsWith(part)) << part.toStdString();
}

TEST_F(ProgramInfosTest, ReservingSchedulesInBeijingTimeFromACopyOfTheRecord)
{
    // The machine runs in New York (the test process's zone); the programme is in Beijing.
    ASSERT_EQ(QTimeZone::systemTimeZoneId(), QByteArray("America/New_York"));
    // It is 19:56 in Beijing: CCTV-1 at 20:00 is four minutes away, and CCTV-13 at 21:00 is 64
    // minutes away.
    setBeijingNow(QStringLiteral("2016-05-13 19:56:00"));
    openDetail(true);
    answerWith(answer(QStringLiteral("2016-05-13 19:00:00"),
                      QJsonArray{broadcast(QStringLiteral("1"), QStringLiteral("CCTV-1"), beijingEpoch(QStringLiteral("2016-05-13 20:00:00"))),
                                 broadcast(QStringLiteral("13"), QStringLiteral("CCTV-13"), beijingEpoch(QStringLiteral("2016-05-13 21:00:00")))}));
    show();
    ASSERT_EQ(view->channelArray().size(), 2);
    // Four minutes ahead: too late for a reminder, so no toggle.
    EXPECT_TRUE(view->broadcastCell(0)->btnOrder()->isHidden());

    Button* toggle = view->broadcastCell(1)->btnOrder();
    ASSERT_FALSE(toggle->isHidden());
    ASSERT_TRUE(driver().tap(toggle));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("节目预约成功，将在开播前5分钟提醒您!"));
    // Tapping the alert's first button dismisses it, and the toggle is then selected.
    tapAlertButton(AlertView::visibleAlerts().first(), 0);
    EXPECT_TRUE(toggle->isSelected());

    const QList<LocalNotification> reminders = ReminderScheduler::instance().scheduledLocalNotifications();
    ASSERT_EQ(reminders.size(), 1);
    // A reminder for the 21:00 broadcast fires five minutes earlier, at 20:55 in Beijing, even
    // though the process runs in New York.
    EXPECT_EQ(reminders.first().fireDate.toTimeZone(QTimeZone("Asia/Shanghai")).toString(QStringLiteral("yyyy-MM-dd HH:mm")),
              QStringLiteral("2016-05-13 20:55"));
    EXPECT_EQ(reminders.first().userInfo.value(QStringLiteral("cid")).toLongLong(), 13);
    // The reservation is stored under programme 5001 on channel 13, with the broadcast's Beijing
    // start as text.
    EXPECT_TRUE(DBHelper::instance().fetchOrderPgmIsSaveWithPid(qint64(kPid), 13, QStringLiteral("2016-05-13 21:00:00")));
    // The live page's own record still describes its programme.
    EXPECT_EQ(ShareHelper::instance().livePgm()->cid, kOwnChannel);
    EXPECT_EQ(ShareHelper::instance().livePgm()->broadcast_time, QStringLiteral("2016-05-13 19:00:00"));

    // Shown again, the row knows its reservation.
    view->tableView()->reloadData();
    EXPECT_TRUE(view->broadcastCell(1)->btnOrder()->isSelected());
}

TEST_F(ProgramInfosTest, ABroadcastThatStartedWhileShownIsNotReservedAndSaysWhy)
{
    // At 20:50 the 21:00 broadcast is ten minutes away, so the toggle shows when the page opens.
    setBeijingNow(QStringLiteral("2016-05-13 20:50:00"));
    openDetail(true);
    answerWith(answer(QStringLiteral("2016-05-13 19:00:00"),
                      QJsonArray{broadcast(QStringLiteral("13"), QStringLiteral("CCTV-13"), beijingEpoch(QStringLiteral("2016-05-13 21:00:00")))}));
    show();
    Button* toggle = view->broadcastCell(0)->btnOrder();
    ASSERT_FALSE(toggle->isHidden());

    corvex::test::advance(11 * 60); // 21:01
    ASSERT_TRUE(driver().tap(toggle));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("该节目已开播，不能预约"));
    tapAlertButton(AlertView::visibleAlerts().first(), 0);
    // A refused reservation leaves the toggle unselected and hides it, and neither a reminder nor
    // a stored record is created.
    EXPECT_FALSE(toggle->isSelected());
    EXPECT_TRUE(toggle->isHidden());
    EXPECT_TRUE(ReminderScheduler::instance().scheduledLocalNotifications().isEmpty());
    EXPECT_TRUE(DBHelper::instance().fetchAllOrderedLivePgms().isEmpty());
}

// A channel id the server sends as a number is kept as an id of that channel; one past the range
// of an id stays at its end instead of turning into another channel's (gcc made 1e300 the lowest).
struct NumericChannelId {
    // name becomes the test's name and is what PrintTo shows; sent is the JSON number placed in
    // channel_id; kept is the channel id the stored reservation must carry.
    const char* name;
    double sent;
    qint64 kept;
};

// Gives gtest the row's name to print for the parameter, instead of a dump of the struct's bytes.
void PrintTo(const NumericChannelId& row, std::ostream* os)
{
    *os << row.name;
}

class ProgramInfosNumericChannel : public ProgramInfosTest, public ::testing::WithParamInterface<NumericChannelId> {};

TEST_P(ProgramInfosNumericChannel, ReservesTheChannelTheAnswerNamed)
{
    setBeijingNow(QStringLiteral("2016-05-13 12:00:00"));
    openDetail(true);
    QJsonObject entry = broadcast(QStringLiteral("0"), QStringLiteral("CCTV-1"), beijingEpoch(QStringLiteral("2016-05-13 20:00:00")));
    // The string id "0" is replaced by the JSON number under test.
    entry.insert(QStringLiteral("channel_id"), GetParam().sent);
    answerWith(answer(QStringLiteral("2016-05-13 19:00:00"), QJsonArray{entry}));
    show();
    ASSERT_EQ(view->channelArray().size(), 1);
    ASSERT_TRUE(driver().tap(view->broadcastCell(0)->btnOrder()));
    EXPECT_TRUE(DBHelper::instance().fetchOrderPgmIsSaveWithPid(qint64(kPid), GetParam().kept, QStringLiteral("2016-05-13 20:00:00")));
}

// 13 is kept as 13. 1e300 is beyond the range of qint64 and is kept as its largest value.
INSTANTIATE_TEST_SUITE_P(Ids, ProgramInfosNumericChannel,
                         ::testing::Values(NumericChannelId{"Whole", 13, 13},
                                           NumericChannelId{"PastTheRange", 1e300, std::numeric_limits<qint64>::max()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramInfosTest, ReminderTimeOfTheIssueExample)
{
    setBeijingNow(QStringLiteral("2016-05-13 12:00:00"));
    openDetail(true);
    answerWith(answer(QStringLiteral("2016-05-13 19:00:00"),
                      QJsonArray{broadcast(QStringLiteral("1"), QStringLiteral("CCTV-1"), beijingEpoch(QStringLiteral("2016-05-13 20:00:00")))}));
    show();
    // Reserving the 20:00 broadcast creates one reminder, due at 19:55 Beijing time.
    ASSERT_TRUE(driver().tap(view->broadcastCell(0)->btnOrder()));
    const QList<LocalNotification> reminders = ReminderScheduler::instance().scheduledLocalNotifications();
    ASSERT_EQ(reminders.size(), 1);
    EXPECT_EQ(reminders.first().fireDate.toTimeZone(QTimeZone("Asia/Shanghai")).toString(QStringLiteral("yyyy-MM-dd HH:mm")),
              QStringLiteral("2016-05-13 19:55"));
}

TEST_F(ProgramInfosTest, ACancellationTheStoreRefusesKeepsTheToggleSelected)
{
    setBeijingNow(QStringLiteral("2016-05-13 12:00:00"));
    openDetail(true);
    answerWith(answer(QStringLiteral("2016-05-13 19:00:00"),
                      QJsonArray{broadcast(QStringLiteral("1"), QStringLiteral("CCTV-1"), beijingEpoch(QStringLiteral("2016-05-13 20:00:00")))}));
    show();
    Button* toggle = view->broadcastCell(0)->btnOrder();
    ASSERT_TRUE(driver().tap(toggle));
    // The success alert is dismissed, so the next tap on the toggle is a cancellation.
    tapAlertButton(AlertView::visibleAlerts().first(), 0);
    ASSERT_TRUE(toggle->isSelected());

    // Programme id 0 is one the store never cancels.
    LiveProgram record = *ShareHelper::instance().livePgm();
    record.pid = 0;
    ShareHelper::instance().setLivePgm(record);
    ASSERT_TRUE(driver().tap(toggle));
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    // The refused cancellation shows the cancel-failed alert, and the toggle stays selected.
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("节目预约取消失败"));
    EXPECT_TRUE(toggle->isSelected());
}

TEST_F(ProgramInfosTest, PictureWithSampleData)
{
    setBeijingNow(QStringLiteral("2016-05-13 12:00:00"));
    openDetail(true);
    answerWith(answer(QStringLiteral("2016-05-13 19:00:00"), fourLaterAndOneAtStart()));
    PgmInfos infos;
    // Two HTML paragraphs for the programme and a plain episode text, with no column text, give a
    // screenshot with several filled sections.
    infos.m_details = QStringLiteral("<p>《新闻联播》是中央电视台每日晚间播出的一档新闻节目，被称为“中国政坛的风向标”。</p>"
                                     "<p>节目宗旨：宣传党和政府的声音，传播天下大事。</p>");
    infos.ep_details = QStringLiteral("今日内容：国内要闻、国际快讯、天气预报。");
    show(infos);
    // grabPng saves the window's picture and returns the file's path. The image loaded back from
    // that path must not be null.
    const QString path = corvex::test::grabPng(window(), QStringLiteral("ProgramInfosView"));
    EXPECT_FALSE(QImage(path).isNull());
}
