// The guide on a real desktop: a set-top box's live list of an operator, a channel's one-tap
// switch (its digits and OK as WAV images), a programme reserved from a channel's schedule and
// its reminder once the clock reaches it (the app started again on a clock the road sets), and
// the operator's longest category flung through to its end. And drags that start on a row's or a
// card's buttons: they scroll and page, and send and open nothing. And a reserved programme's
// channel renumbered in 频道管理: 换台 in its detail from 预约节目 sends the new number.
#include "tests/desktop/DesktopRoads.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>
#include <QTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <functional>
#include <iostream>
#include <utility>

namespace roads {

namespace {

const QString kBox = QStringLiteral("客厅机顶盒");
const QString kOperator = QStringLiteral("浙江电信IPTV");
const QString kLiveTab = QStringLiteral("频道遥控");
const QString kFirstLocal = QStringLiteral("杭州综合");
// A channel of three digits, the first and the last the same: 101.
const QString kSwitched = QStringLiteral("CCTV-1 综合 高清");
constexpr int kSwitchedDigits = 3;
const QString kReservationDone = QStringLiteral("节目预约成功，将在开播前5分钟提醒您!");
const QString kReminderTitle = QStringLiteral("提醒");
// The long category: one of its first and its last of a thousand and one channels.
const QString kLongCategoryFirst = QStringLiteral("地方台0001");
const QString kLongCategoryLast = QStringLiteral("地方台1000");
constexpr int kMostFlicks = 10;
constexpr int kLiveRow = 90;
// The reminder comes this long after the clock the road sets at the restart.
constexpr int kReminderLeadSeconds = 8;
// The programme reserved starts at least this long after now: its reminder, five minutes before,
// is then not due while the road reads it.
constexpr std::chrono::minutes kReminderAwayAtLeast{7};
const QString kGridTab = QStringLiteral("节目遥控");
// The part of the window where the lists of the live list and the grid lie (below the category
// bar, above the tab bar), and how far a drag up goes.
constexpr int kListTop = 180;
// Below the navigation bar (its title is a titleLabel too) and the category bar.
constexpr int kBarBottom = 96;
constexpr int kListBottom = 520;
constexpr int kDragUp = 220;
// A swipe to the left starts this far inside a button's right end and ends this far from the
// window's left edge; a page of the grid is full once it shows this many titles.
constexpr int kInsideEnd = 8;
constexpr int kSwipeEnd = 20;
constexpr int kFullPage = 6;
constexpr int kMostCategories = 8;
constexpr int kMostGridCategories = 14;
const QString kNoChannels = QStringLiteral("暂无频道");
// The road of a renumbered channel: 华数电视 numbers CCTV-2 财经 2; the editor makes it 14.
const QString kNumberingOperator = QStringLiteral("华数电视");
const QString kNumberingFirstLocal = QStringLiteral("杭州综合");
const QString kRenumbered = QStringLiteral("CCTV-2 财经");
const QString kNewNumber = QStringLiteral("14");
const QString kMoreTab = QStringLiteral("更多");
const QString kRemoteSettings = QStringLiteral("遥控设置");
const QString kChannelManager = QStringLiteral("频道管理");
const QString kReservations = QStringLiteral("预约节目");
constexpr int kEditorRow = 50;
// A page without channels says so at once: a page with rows is told by no such word this long.
constexpr int kEmptyPageMs = 1500;

// The topmost view named `name` once those views stand still (the same places in three
// descriptions half a second apart): the schedule glides to the programme on air after its day
// came in, and a tap aimed before the glide ends lands on another row than the one read.
std::optional<ShownView> topmostWhenStill(const DesktopApp& app, const QString& name)
{
    QList<QRect> last;
    int same = 0;
    ProgressWait wait = app.progressWait();
    while (wait.goesOn()) {
        QList<QRect> places;
        std::optional<ShownView> found;
        for (const ShownView& view : app.views()) {
            if (view.name == name) {
                places << view.place;
                if (!found || view.place.top() < found->place.top())
                    found = view;
            }
        }
        same = (!places.isEmpty() && places == last) ? same + 1 : 0;
        if (same >= 2)
            return found;
        last = places;
        QThread::msleep(500);
    }
    return std::nullopt;
}

// Now in the schedule's own zone, Beijing time.
QDateTime nowInBeijing()
{
    const QTimeZone beijing(QByteArrayLiteral("Asia/Shanghai"));
    return QDateTime::currentDateTime().toTimeZone(beijing.isValid() ? beijing : QTimeZone(8 * 3600));
}

// The topmost reserve button whose row starts at least `ahead` from now by its time label
// ("HH:mm" in Beijing time, today or past midnight), if any: late in the evening no programme of
// the day may be left that far ahead.
std::optional<ShownView> firstReservableLater(const DesktopApp& app, std::chrono::minutes ahead)
{
    const QTime now = nowInBeijing().time();
    const QList<ShownView> views = app.views();
    std::optional<ShownView> chosen;
    for (const ShownView& button : views) {
        if (button.name != QLatin1String("btnOrder"))
            continue;
        for (const ShownView& label : views) {
            if (label.name != QLatin1String("time") || button.place.center().y() < label.place.top()
                || button.place.center().y() >= label.place.bottom() + 10)
                continue;
            const QTime start = QTime::fromString(label.text.left(5), QStringLiteral("HH:mm"));
            if (!start.isValid())
                continue;
            int away = now.secsTo(start);
            if (away < -12 * 3600)
                away += 24 * 3600;
            if (away >= int(std::chrono::seconds(ahead).count()) && (!chosen || button.place.top() < chosen->place.top()))
                chosen = button;
        }
    }
    return chosen;
}

// The reserve buttons and time labels of the schedule's rows on view.
std::pair<int, int> reservableAndShownRows(const DesktopApp& app)
{
    int reservable = 0;
    int rows = 0;
    for (const ShownView& view : app.views()) {
        reservable += view.name == QLatin1String("btnOrder") ? 1 : 0;
        rows += view.name == QLatin1String("time") ? 1 : 0;
    }
    return {reservable, rows};
}

// The topmost reserve button of the next week day's schedule, once its rows stand still and every
// one of them can be reserved (today's rows, aired or on air, cannot); none on a Sunday, the
// strip's last day.
std::optional<ShownView> reservableTomorrow(const DesktopApp& app)
{
    const int tomorrow = nowInBeijing().date().dayOfWeek(); // the strip starts on Monday, index 0
    if (tomorrow >= 7)
        return std::nullopt;
    const auto day = app.waitForName(QStringLiteral("weekDay%1").arg(tomorrow));
    if (!day || !app.tap(*day))
        return std::nullopt;
    ProgressWait wait = app.progressWait();
    while (wait.goesOn()) {
        const auto [reservable, rows] = reservableAndShownRows(app);
        if (rows > 0 && reservable == rows)
            return topmostWhenStill(app, QStringLiteral("btnOrder"));
        QThread::msleep(100);
    }
    return std::nullopt;
}

// A view of the live list's row whose title is `title`: the view named `name` level with it.
std::optional<ShownView> inLiveRow(const DesktopApp& app, const QString& title, const QString& name)
{
    const QList<ShownView> shown = app.views();
    std::optional<ShownView> label;
    for (const ShownView& view : shown) {
        if (view.name == QLatin1String("titleLabel") && view.text == title)
            label = view;
    }
    if (!label)
        return std::nullopt;
    for (const ShownView& view : shown) {
        const int middle = view.place.center().y();
        if (view.name == name && middle >= label->place.top() && middle < label->place.top() + kLiveRow * 3 / 4)
            return view;
    }
    return std::nullopt;
}

enum class Pick { Middle, Rightmost };

// A shown view named `name` whose middle lies in the lists' part of the window: the one nearest
// its middle height, or the rightmost; waited for while the app gets on (a page's rows come after
// it turned).
std::optional<ShownView> buttonInLists(const DesktopApp& app, const QString& name, Pick pick)
{
    const int middle = (kListTop + kListBottom) / 2;
    const auto find = [&] {
        std::optional<ShownView> found;
        for (const ShownView& view : app.views()) {
            const int y = view.place.center().y();
            if (view.name != name || y < kListTop || y > kListBottom || view.place.width() < 20)
                continue;
            if (!found) {
                found = view;
                continue;
            }
            const bool better = pick == Pick::Middle ? std::abs(y - middle) < std::abs(found->place.center().y() - middle)
                                                     : view.place.right() > found->place.right();
            if (better)
                found = view;
        }
        return found;
    };
    ProgressWait wait = app.progressWait();
    std::optional<ShownView> found = find();
    while (!found && wait.goesOn()) {
        QThread::msleep(100);
        found = find();
    }
    return found;
}

// The titles of the rows or cards on view, top first; the list scrolled once they changed.
QStringList shownTitles(const DesktopApp& app)
{
    QList<ShownView> titles;
    for (const ShownView& view : app.views()) {
        if (view.name == QLatin1String("titleLabel") && !view.text.isEmpty() && view.place.top() >= kBarBottom)
            titles << view;
    }
    std::sort(titles.begin(), titles.end(), [](const ShownView& a, const ShownView& b) {
        return std::pair(a.place.top(), a.place.left()) < std::pair(b.place.top(), b.place.left());
    });
    QStringList texts;
    for (const ShownView& view : titles)
        texts << view.text + QLatin1Char('@') + QString::number(view.place.top());
    return texts;
}

// The name of the chosen category (its button in the bar is the one turned off).
QString chosenCategory(const DesktopApp& app)
{
    for (const ShownView& view : app.views()) {
        if (view.name.startsWith(QLatin1String("category")) && view.className == QLatin1String("Button") && !view.enabled)
            return view.name;
    }
    return QString();
}

// Waits until `read` tells something else than `before` (the app answers a gesture as it gets on).
QString waitForChange(const DesktopApp& app, const std::function<QString()>& read, const QString& before)
{
    ProgressWait wait = app.progressWait();
    QString now = read();
    while (now == before && wait.goesOn()) {
        QThread::msleep(100);
        now = read();
    }
    return now;
}

// The editor's view named `name` on the row whose label reads `rowText`.
std::optional<ShownView> inEditorRow(const DesktopApp& app, const QString& rowText, const QString& name)
{
    return inRow(app, rowText, name, kEditorRow);
}


struct StoredReminder {
    QDateTime fireDate;
    QString text;
};

// The reminders the app keeps in its data folder (read only).
QList<StoredReminder> storedReminders(const QString& dataRoot)
{
    QFile file(QDir(dataRoot).filePath(QStringLiteral("Documents/local-notifications.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<StoredReminder> reminders;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("scheduled")).toArray()) {
        const QJsonObject entry = value.toObject();
        reminders << StoredReminder{QDateTime::fromMSecsSinceEpoch(qint64(entry.value(QLatin1String("fireDate")).toDouble()), QTimeZone::utc()),
                                    entry.value(QLatin1String("alertBody")).toString()};
    }
    return reminders;
}

} // namespace

class GuideRoad : public DesktopRoads {
protected:
    // A drag up that starts on the button named `name` nearest the middle of the lists scrolls
    // them (the titles on view move).
    static void dragUpFrom(const DesktopApp& app, const QString& name, const QString& look)
    {
        const auto start = buttonInLists(app, name, Pick::Middle);
        ASSERT_TRUE(start) << "no " << name.toStdString() << " in the middle of the list";
        const QString titles = shownTitles(app).join(QLatin1Char('|'));
        ASSERT_FALSE(titles.isEmpty());
        const QPoint from = start->place.center();
        ASSERT_TRUE(app.swipe(from, from - QPoint(0, kDragUp)));
        const QString scrolled = waitForChange(app, [&app] { return shownTitles(app).join(QLatin1Char('|')); }, titles);
        EXPECT_NE(scrolled, titles) << "a drag up that started on " << name.toStdString() << " did not scroll";
        lookAt(look + QStringLiteral("-dragged"));
    }

    // A swipe to the left that starts on the right end of the rightmost button named `name` turns
    // to the next category.
    static void swipeFrom(const DesktopApp& app, const QString& name, const QString& look)
    {
        const auto start = buttonInLists(app, name, Pick::Rightmost);
        ASSERT_TRUE(start) << "no " << name.toStdString() << " in the list";
        const QString category = chosenCategory(app);
        ASSERT_FALSE(category.isEmpty()) << "no chosen category";
        const QPoint from(start->place.right() - kInsideEnd, start->place.center().y());
        ASSERT_TRUE(app.flick(from, QPoint(kSwipeEnd, from.y())));
        const QString turned = waitForChange(app, [&app] { return chosenCategory(app); }, category);
        EXPECT_NE(turned, category) << "a swipe that started on " << name.toStdString() << " did not turn the page";
        lookAt(look + QStringLiteral("-swiped"));
    }

    // A swipe to the left across the middle of an empty page: to the next category.
    static void plainSwipe(const DesktopApp& app)
    {
        const QString category = chosenCategory(app);
        ASSERT_TRUE(app.flick(QPoint(kWindowWidth - kSwipeEnd, kListBottom), QPoint(kSwipeEnd, kListBottom)));
        waitForChange(app, [&app] { return chosenCategory(app); }, category);
    }

    // Nothing was sent since `before` and neither a detail nor a schedule opened.
    static void expectNothingSentOrOpened(const DesktopApp& app, const QString& root, const QStringList& before)
    {
        EXPECT_TRUE(codesSince(root, before).isEmpty()) << "a drag sent " << codesSince(root, before).size() << " codes";
        EXPECT_FALSE(app.showsName(QStringLiteral("btnBack"))) << "a drag opened a channel's detail";
        EXPECT_FALSE(app.showsName(QStringLiteral("btnOrder"))) << "a drag opened a schedule";
    }

protected:
    // The box's panel, its live list on the operator.
    void openTheLiveList(const DesktopApp& app, bool chooseOperator)
    {
        const auto box = app.waitForText(kBox);
        ASSERT_TRUE(box);
        ASSERT_TRUE(app.tap(*box));
        if (chooseOperator) {
            const auto provider = tapUntil(app, hasText(kLiveTab), hasText(kOperator));
            ASSERT_TRUE(provider) << "no operator to choose";
            ASSERT_TRUE(app.tap(*provider));
            ASSERT_TRUE(app.waitForText(kFirstLocal)) << "no channels of " << kOperator.toStdString();
        } else {
            ASSERT_TRUE(tapUntil(app, hasText(kLiveTab), hasText(kFirstLocal))) << "no live list";
        }
    }
};

// A programme of CCTV-2 财经 reserved from its schedule, then the channel renumbered in
// 遥控设置 → 频道管理 (2 → 14): 换台 in the reservation's detail (预约节目 → its tile) sends the
// new number's two digits and OK, not the number the reservation was made with.
TEST_F(GuideRoad, AReservationsSwitchSendsTheNumberTheChannelEditorGaveLater)
{
    const QString root = laterStartDataRoot(QStringLiteral("guide-renumbered"));
    ASSERT_FALSE(root.isEmpty());
    DesktopApp& app = startApp(root, QStringLiteral("guide-renumbered"));
    ASSERT_NO_FATAL_FAILURE(settleTheHome(app));
    const auto box = app.waitForText(kBox);
    ASSERT_TRUE(box);
    ASSERT_TRUE(app.tap(*box));

    // The box's OK key, twice (a key's image may alternate): what a switch ends with.
    QList<QByteArray> okImages;
    const auto ok = app.waitForName(QStringLiteral("okButton"));
    ASSERT_TRUE(ok) << "no OK key on the box's panel";
    for (int press = 0; press < 2; ++press) {
        const QStringList before = sentSounds(root);
        ASSERT_TRUE(app.tap(*ok));
        const QStringList codes = waitForCodes(app, root, before, 1);
        ASSERT_EQ(codes.size(), 1);
        okImages << contentOf(codes.first());
    }

    // The live list on 华数电视, the channel's schedule, a programme still to come reserved.
    const auto provider = tapUntil(app, hasText(kLiveTab), hasText(kNumberingOperator));
    ASSERT_TRUE(provider) << "no operator to choose";
    ASSERT_TRUE(app.tap(*provider));
    ASSERT_TRUE(app.waitForText(kNumberingFirstLocal)) << "no channels of " << kNumberingOperator.toStdString();
    ASSERT_TRUE(tapUntil(app, hasName(QStringLiteral("category1")), hasNameAndText(QStringLiteral("titleLabel"), kRenumbered)))
        << "no " << kRenumbered.toStdString() << " under 央视";
    const auto schedule = inLiveRow(app, kRenumbered, QStringLiteral("epgButton"));
    ASSERT_TRUE(schedule);
    ASSERT_TRUE(app.tap(*schedule));
    ASSERT_TRUE(topmostWhenStill(app, QStringLiteral("time"))) << "the schedule never stood still";
    std::optional<ShownView> order = firstReservableLater(app, std::chrono::minutes(1));
    if (!order)
        order = reservableTomorrow(app);
    if (!order) {
        // Sunday after the evening's last programme began: nothing of the week is left to reserve.
        std::cout << "No programme left this week to reserve: the renumbered reservation is not walked." << std::endl;
        app.sendSignal(SIGTERM);
        EXPECT_EQ(app.waitForExit(kExitMs), 0);
        return;
    }
    ASSERT_TRUE(app.tap(*order));
    ASSERT_TRUE(app.waitForText(kReservationDone)) << "no word of the reservation";
    const auto answer = app.waitForText(QStringLiteral("确定"));
    ASSERT_TRUE(answer) << "the word of the reservation has no 确定";
    ASSERT_TRUE(app.tap(*answer));
    ASSERT_TRUE(app.waitUntilGone(hasText(kReservationDone))) << "确定 leaves the word of the reservation up";
    ASSERT_TRUE(app.pressKey(QStringLiteral("Escape")));
    ASSERT_TRUE(app.waitForText(kNumberingFirstLocal)) << "Escape does not leave the schedule";

    // 更多 → 遥控设置 → 频道管理: the channel's number set to 14 on the picker.
    const auto settings = tapUntil(app, hasText(kMoreTab), hasText(kRemoteSettings));
    ASSERT_TRUE(settings) << "the 更多 tab does not open";
    ASSERT_TRUE(app.tap(*settings));
    const auto manager = app.waitForText(kChannelManager);
    ASSERT_TRUE(manager);
    ASSERT_TRUE(app.tap(*manager));
    ASSERT_TRUE(app.waitFor(hasName(QStringLiteral("editItem")))) << "no channel editor";
    ASSERT_TRUE(app.waitForText(kRenumbered));
    const auto number = inEditorRow(app, kRenumbered, QStringLiteral("numButton"));
    ASSERT_TRUE(number) << "no number button on the row of " << kRenumbered.toStdString();
    ASSERT_TRUE(app.tap(*number));
    ASSERT_TRUE(app.waitForName(QStringLiteral("pickerTitle"))) << "no number picker";
    ASSERT_TRUE(app.waitFor([](const ShownView& view) { return view.text == QLatin1String("4"); })) << "the picker's digits do not show";
    for (int column = 0; column < kPickerColumns; ++column) {
        const QString digit = QStringLiteral("0%1").arg(kNewNumber).right(kPickerColumns).mid(column, 1);
        const QList<ShownView> digits = pickerColumn(app, column);
        const auto it = std::find_if(digits.cbegin(), digits.cend(), hasText(digit));
        ASSERT_NE(it, digits.cend()) << "no " << digit.toStdString() << " in the picker's column " << column;
        ASSERT_TRUE(app.tap(*it));
        QThread::msleep(300);
    }
    const auto confirm = app.waitForText(QStringLiteral("确定"));
    ASSERT_TRUE(confirm) << "the picker has no 确定";
    ASSERT_TRUE(app.tap(*confirm));
    ASSERT_TRUE(app.waitUntilGone(hasName(QStringLiteral("pickerTitle")))) << "确定 leaves the picker up";
    ASSERT_TRUE(app.waitFor([&](const ShownView&) {
        const auto shown = inEditorRow(app, kRenumbered, QStringLiteral("numButton"));
        return shown && shown->text == kNewNumber;
    })) << "the new number does not show on the row";
    lookAt(QStringLiteral("guide-renumbered-editor"));

    // Back to 遥控设置 → 预约节目 → the reservation's tile → 换台 in its detail.
    const auto back = app.waitForName(QStringLiteral("backItem"));
    ASSERT_TRUE(back);
    ASSERT_TRUE(app.tap(*back));
    const auto reservations = app.waitForText(kReservations);
    ASSERT_TRUE(reservations) << "no " << kReservations.toStdString() << " in 遥控设置";
    ASSERT_TRUE(app.tap(*reservations));
    const auto tile = app.waitForName(QStringLiteral("detailButton"));
    ASSERT_TRUE(tile) << "no reserved programme";
    ASSERT_TRUE(app.tap(*tile));
    const auto remote = app.waitForName(QStringLiteral("remoteButton"));
    ASSERT_TRUE(remote) << "the reservation's detail offers no 换台";
    lookAt(QStringLiteral("guide-renumbered-detail"));
    const QStringList before = sentSounds(root);
    ASSERT_TRUE(app.tap(*remote));
    const QStringList codes = waitForCodesToSettle(app, root, before, kNewNumber.size() + 1);
    ASSERT_EQ(codes.size(), kNewNumber.size() + 1) << "换台 sent " << codes.size() << " codes, not those of " << kNewNumber.toStdString();
    EXPECT_NE(contentOf(codes.at(0)), contentOf(codes.at(1))) << "1 and 4 sent the same code";
    EXPECT_TRUE(okImages.contains(contentOf(codes.last()))) << "the switch does not end with OK";
    lookAt(QStringLiteral("guide-renumbered-switched"));
    app.sendSignal(SIGTERM);
    EXPECT_EQ(app.waitForExit(kExitMs), 0);
}

TEST_F(GuideRoad, TheLiveListSwitchesReservesRemindsAndFlingsThroughItsLongestCategory)
{
    const QString root = laterStartDataRoot(QStringLiteral("guide"));
    ASSERT_FALSE(root.isEmpty());
    DesktopApp* app = &startApp(root, QStringLiteral("guide"));
    ASSERT_NO_FATAL_FAILURE(settleTheHome(*app));

    // The box's OK key, twice (a key's image may alternate): what a switch ends with.
    const auto box = app->waitForText(kBox);
    ASSERT_TRUE(box);
    ASSERT_TRUE(app->tap(*box));
    QList<QByteArray> okImages;
    const auto ok = app->waitForName(QStringLiteral("okButton"));
    ASSERT_TRUE(ok) << "no OK key on the box's panel";
    for (int press = 0; press < 2; ++press) {
        const QStringList before = sentSounds(root);
        ASSERT_TRUE(app->tap(*ok));
        const QStringList codes = waitForCodes(*app, root, before, 1);
        ASSERT_EQ(codes.size(), 1);
        okImages << contentOf(codes.first());
    }
    const auto home = app->waitForName(kLeftBarButton);
    ASSERT_TRUE(home);
    ASSERT_TRUE(app->tap(*home));
    ASSERT_TRUE(app->waitFor(isHomeButton));

    // The live list of the operator chosen on the way in.
    ASSERT_NO_FATAL_FAILURE(openTheLiveList(*app, true));
    lookAt(QStringLiteral("guide-live-list"));

    // A channel's switch: its three digits (the first and the last alike) and OK.
    ASSERT_TRUE(tapUntil(*app, hasName(QStringLiteral("category1")), hasNameAndText(QStringLiteral("titleLabel"), kSwitched)))
        << "no " << kSwitched.toStdString() << " under 央视";
    const auto rc = inLiveRow(*app, kSwitched, QStringLiteral("rcButton"));
    ASSERT_TRUE(rc) << "no switch on the row of " << kSwitched.toStdString();
    QStringList before = sentSounds(root);
    ASSERT_TRUE(app->tap(*rc));
    const QStringList codes = waitForCodesToSettle(*app, root, before, kSwitchedDigits + 1);
    ASSERT_EQ(codes.size(), kSwitchedDigits + 1) << "the switch sent " << codes.size() << " codes";
    for (const QString& code : codes)
        EXPECT_TRUE(isAccessorySound(code));
    EXPECT_EQ(contentOf(codes.at(0)), contentOf(codes.at(2))) << "the number's two 1s sent different codes";
    EXPECT_NE(contentOf(codes.at(0)), contentOf(codes.at(1))) << "1 and 0 sent the same code";
    EXPECT_TRUE(okImages.contains(contentOf(codes.last()))) << "the switch does not end with OK";

    // A reservation from the channel's schedule: the first programme still to come.
    const auto schedule = inLiveRow(*app, kSwitched, QStringLiteral("epgButton"));
    ASSERT_TRUE(schedule);
    ASSERT_TRUE(app->tap(*schedule));
    // The first programme still to come whose reminder is minutes away, so that it does not come
    // due (and leave the file) before the road reads it; the topmost such row, since the last one
    // may be a row the window cuts, whose middle lies on the next row. Late in the evening the
    // day has none left: the next day's first programme then.
    ASSERT_TRUE(topmostWhenStill(*app, QStringLiteral("time"))) << "the schedule never stood still";
    std::optional<ShownView> order = firstReservableLater(*app, kReminderAwayAtLeast);
    if (!order)
        order = reservableTomorrow(*app);
    if (order) {
        std::optional<ShownView> title;
        for (const ShownView& view : app->views()) {
            if (view.name == QLatin1String("title") && order->place.center().y() >= view.place.top() && order->place.center().y() < view.place.bottom() + 10)
                title = view;
        }
        ASSERT_TRUE(title) << "no programme name on the reserved row";
        const QList<StoredReminder> remindersBefore = storedReminders(root);
        ASSERT_TRUE(app->tap(*order));
        ASSERT_TRUE(app->waitForText(kReservationDone)) << "no word of the reservation";
        lookAt(QStringLiteral("guide-reserved"));
        const auto answer = app->waitFor([](const ShownView& view) { return view.className == QLatin1String("Button") && view.text == QLatin1String("确定"); });
        if (answer)
            ASSERT_TRUE(app->tap(*answer));
        QList<StoredReminder> reminders = storedReminders(root);
        ProgressWait stored = app->progressWait();
        while (reminders.size() <= remindersBefore.size() && stored.goesOn()) {
            QThread::msleep(100);
            reminders = storedReminders(root);
        }
        ASSERT_EQ(reminders.size(), remindersBefore.size() + 1) << "the reservation keeps no reminder";
        const StoredReminder reminder = reminders.last();
        EXPECT_TRUE(reminder.text.contains(title->text)) << reminder.text.toStdString();

        // Its reminder: the app started again on a clock a few seconds before the reminder is due
        // (the clock the road sets, as a test's virtual clock does) shows it once it comes due.
        ASSERT_TRUE(QFileInfo::exists(kFakeClockLibrary)) << "no libfaketime (scripts/install-deps installs it)";
        app = &restart(*app, root, QStringLiteral("guide-reminder"), {}, fakeClockFrom(reminder.fireDate.addSecs(-kReminderLeadSeconds)));
        const auto shown = app->waitFor(hasTextPart(title->text));
        ASSERT_TRUE(shown) << "no reminder of " << title->text.toStdString() << " once its time came: " << app->whyNot().toStdString();
        EXPECT_TRUE(app->waitForText(kReminderTitle)) << "the reminder's alert does not show";
        lookAt(QStringLiteral("guide-reminder"));
    } else {
        // Sunday after the evening's last programme began: nothing of the week is left to reserve.
        std::cout << "No programme left this week to reserve: the reservation and its reminder are not walked." << std::endl;
    }

    // Back on the real clock.
    app = &restart(*app, root, QStringLiteral("guide-after-reminder"));
    ASSERT_NO_FATAL_FAILURE(settleTheHome(*app));

    // The operator's longest category (reached by swiping the list's pages: the bar does not
    // show it) flung through: its end within ten flicks.
    ASSERT_NO_FATAL_FAILURE(openTheLiveList(*app, false));
    constexpr int kCategories = 7;
    for (int page = 0; page < kCategories; ++page) {
        if (app->waitFor(hasNameAndText(QStringLiteral("titleLabel"), kLongCategoryFirst), 1500))
            break;
        ASSERT_TRUE(app->swipe(QPoint(kWindowWidth - 40, 400), QPoint(30, 400)));
    }
    ASSERT_TRUE(app->waitFor(hasNameAndText(QStringLiteral("titleLabel"), kLongCategoryFirst))) << "the long category cannot be reached";
    lookAt(QStringLiteral("guide-long-category"));
    int flicks = 0;
    while (flicks < kMostFlicks && !app->showsText(kLongCategoryLast)) {
        ASSERT_TRUE(app->flick(QPoint(kWindowWidth / 2, 560), QPoint(kWindowWidth / 2, 160)));
        ++flicks;
        // The list glides on after the flick: read it once it rests.
        app->waitFor(hasName(QStringLiteral("titleLabel")), 3000);
    }
    EXPECT_TRUE(app->waitForText(kLongCategoryLast, 3000)) << "the end of the 1,001 channels is not reached within " << kMostFlicks << " flicks";
    lookAt(QStringLiteral("guide-long-category-flung"));
    app->sendSignal(SIGTERM);
    EXPECT_EQ(app->waitForExit(kExitMs), 0);
}

// The live list's rows are buttons across their width and the grid's cards nearly cover it: a
// drag or a swipe that starts on one scrolls or pages, and no WAV appears and no detail opens.
TEST_F(GuideRoad, DragsThatStartOnRowsAndCardsScrollAndPageAndSendNothing)
{
    const QString root = laterStartDataRoot(QStringLiteral("guide-drags"));
    ASSERT_FALSE(root.isEmpty());
    DesktopApp& app = startApp(root, QStringLiteral("guide-drags"));
    ASSERT_NO_FATAL_FAILURE(settleTheHome(app));
    ASSERT_NO_FATAL_FAILURE(openTheLiveList(app, true));
    QStringList before = sentSounds(root);
    // A row's detail button and its switch, on the first page and the next.
    ASSERT_NO_FATAL_FAILURE(dragUpFrom(app, QStringLiteral("actionBtn"), QStringLiteral("guide-drag-row")));
    ASSERT_NO_FATAL_FAILURE(swipeFrom(app, QStringLiteral("actionBtn"), QStringLiteral("guide-drag-row")));
    // Past categories without channels (no row to start on) by plain swipes.
    for (int turn = 0; turn < kMostCategories && app.waitFor(hasText(kNoChannels), kEmptyPageMs); ++turn)
        plainSwipe(app);
    ASSERT_NO_FATAL_FAILURE(dragUpFrom(app, QStringLiteral("rcButton"), QStringLiteral("guide-drag-row-switch")));
    ASSERT_NO_FATAL_FAILURE(swipeFrom(app, QStringLiteral("rcButton"), QStringLiteral("guide-drag-row-switch")));
    expectNothingSentOrOpened(app, root, before);

    // The grid: swipes started on a card and on its switch turn through the categories until a
    // page full of cards, where drags up started on both scroll.
    ASSERT_TRUE(tapUntil(app, hasText(kGridTab), hasName(QStringLiteral("detailButton")))) << "no cards in the grid";
    before = sentSounds(root);
    for (int turn = 0; turn < kMostGridCategories && shownTitles(app).size() < kFullPage; ++turn) {
        const QString button = turn % 2 == 0 ? QStringLiteral("detailButton") : QStringLiteral("rcButton");
        // A category without cards (no card to start on) is passed by a plain swipe.
        if (app.waitFor(hasName(button), kEmptyPageMs))
            ASSERT_NO_FATAL_FAILURE(swipeFrom(app, button, QStringLiteral("guide-drag-card-%1").arg(turn)));
        else
            plainSwipe(app);
        // The new page's cards come with its schedule.
        app.waitFor(hasName(QStringLiteral("detailButton")), kEmptyPageMs);
    }
    ASSERT_GE(shownTitles(app).size(), kFullPage) << "no category fills the grid";
    ASSERT_NO_FATAL_FAILURE(dragUpFrom(app, QStringLiteral("detailButton"), QStringLiteral("guide-drag-card")));
    ASSERT_NO_FATAL_FAILURE(dragUpFrom(app, QStringLiteral("rcButton"), QStringLiteral("guide-drag-card-switch")));
    expectNothingSentOrOpened(app, root, before);
    app.sendSignal(SIGTERM);
    EXPECT_EQ(app.waitForExit(kExitMs), 0);
}

} // namespace roads
