// What a user feels of the screens, each beside a bare Qt equivalent timed in the same run:
// opening a remote's panel from the home, the live list of 1,000 channels from its category's
// tap, one frame of scrolling the live list and the programme grid, and the memory left after
// opening and closing every screen of the app many times. The screens run in the app as the
// lint starts it (every folder installed, the stand-in server on loopback, the run's sample
// remotes) at 375 x 667, touched through the window as a user would.
//
// Each screen figure is printed with its anchor and their ratio: `*_ms` medians over the
// iterations, `ratio` = screen / anchor. Run in a Release build, offscreen:
//   QT_QPA_PLATFORM=offscreen build-rel/tests/corvex_bench --benchmark_filter='open|scroll|memory'
// The pixmap cache's fill (totalUsed), which Qt declares for its own tests only; before any
// header that could bring in the pixmap cache's.
#define Q_TEST_QPIXMAPCACHE
#include "kit/HomeCenter.h"
#include "data/DBHelper.h"
#include "data/SessionManager.h"
#include "engine/RemoteDevice.h"
#include "guide/grid/PGMViewController.h"
#include "guide/live/ChannelItemView.h"
#include "guide/live/LiveViewController.h"
#include "guide/reservations/ReminderScheduler.h"
#include "panels/home/CustomTabBarController.h"
#include "panels/home/RCDeviceCollectionViewCell.h"
#include "panels/home/RCHomeViewController.h"
#include "platform/core/HeapPolicy.h"
#include "platform/core/RealClock.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Scoped.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/lint/LintPaths.h"
#include "tests/lint/ScreenLintFixture.h"
#include "tests/support/LiveHeap.h"
#include "tests/support/ScreenDriver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLatin1Char>
#include <QListWidget>
#include <QPixmapCache>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

// Qt's table of callbacks for debugging tools (exported by Qt Core for them): the second and
// third places after the version fields are called as each QObject is made and destroyed.
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace corvex::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kGiveUp = std::chrono::seconds(10);
constexpr int kPhoneWidth = 375;
// The sample operator whose channel table the live list shows (the stand-in's first).
constexpr qint64 kOperator = 101;
constexpr int kChannels = 1000;
// The category the channels are put in ("央视"), and the one the page opens on ("本地").
constexpr qint64 kTimedCategory = 1;
constexpr qint64 kOpeningCategory = 3;
// One frame of a quick drag: 60 frames a second at 1,500 points a second.
constexpr qreal kScrollStep = 25;
constexpr int kScrollFrames = 240;
// A quick flick: 420 points in six moves 16 ms apart.
constexpr qreal kFlickDistance = 420;
constexpr int kFlickMoves = 6;
constexpr int kFlickMoveMs = 16;

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The app of the lint, made and ended outside the gtest runner.
class BenchApp final : public ScreenLintTest {
public:
    BenchApp()
        : ScreenLintTest(kPhoneWidth)
    {
        // As the app's entry point does; CORVEX_BENCH_DYNAMIC_HEAP leaves glibc's default, to
        // measure what the policy gives.
        if (!qEnvironmentVariableIsSet("CORVEX_BENCH_DYNAMIC_HEAP"))
            HeapPolicy::apply();
        SetUp();
        // Screens appear at once: the figures are the screens' own work, not a slide's length.
        View::setAnimationsEnabled(false);
    }
    ~BenchApp() override
    {
        closeScreens();
        TearDown();
    }
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;

    // Failures so far (the app runs outside a test, so they land in the ad hoc result): a
    // screen that fails in a later round after passing in the first shows as a new one.
    [[nodiscard]] int failures() const { return ::testing::UnitTest::GetInstance()->ad_hoc_test_result().total_part_count(); }
    // What the app keeps in its data folder (its stores and preferences), in KB.
    [[nodiscard]] double storedKb() const
    {
        qint64 bytes = 0;
        QDirIterator files(dataRoot(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            files.next();
            bytes += files.fileInfo().size();
        }
        return double(bytes) / 1024;
    }

    // Ends what the window shows, as leaving the screen does, and lets the deletes run.
    void closeScreens()
    {
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->deleteLater();
        ProgressOverlay::shared().dismiss();
        window()->setRootViewController(nullptr);
        HomeCenter::setCurrentCenterViewController(nullptr);
        // Logged out again, so the next round finds the login screens as the first did.
        SessionManager::sharedSession().setUser(std::nullopt);
        processEvents();
    }

    // Takes back every reservation and its reminder, as a user deleting them from the list
    // would, so that each round finds the schedule's programmes free to reserve as the first did.
    void forgetReservations()
    {
        for (const OrderedLivPgmPtr& program : DBHelper::instance().fetchAllOrderedLivePgms())
            (void)DBHelper::instance().deleteOneOrderLivePgmWithPid(program->pid(), program->cid());
        ReminderScheduler& reminders = ReminderScheduler::instance();
        for (const LocalNotification& reminder : reminders.scheduledLocalNotifications())
            reminders.cancelLocalNotification(reminder.identifier);
    }

private:
    void TestBody() override {}
};

// Every paint since arm(), so that the first one of a view made later can be found.
class PaintWatch final : public QObject {
public:
    PaintWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;

    void arm() { m_painted.clear(); }
    // Whether `target` or a view inside it was painted since arm(), and that view matches.
    [[nodiscard]] bool painted(const QWidget* target, const std::function<bool(QWidget*)>& matches = {}) const
    {
        if (!target)
            return false;
        for (const QPointer<QWidget>& widget : m_painted) {
            if (widget && (widget == target || target->isAncestorOf(widget)) && (!matches || matches(widget)))
                return true;
        }
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            m_painted.append(QPointer<QWidget>(static_cast<QWidget*>(watched)));
        return false;
    }

private:
    QList<QPointer<QWidget>> m_painted;
};

// The processor time the whole process has used (every thread, Qt's fill threads too), in ms: a
// loaded machine stretches it far less than the wall time.
double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Turns the event loop (no virtual time passes) until `done` holds; the time it took from
// `start`, or nothing when it gave up.
std::optional<double> until(Clock::time_point start, const std::function<bool()>& done)
{
    while (!done()) {
        if (Clock::now() - start > kGiveUp)
            return std::nullopt;
        QCoreApplication::processEvents();
        Scheduler::instance().runDueTasks();
    }
    return milliseconds(Clock::now() - start);
}

// A top-level window of the phone's size that the bare Qt anchors are shown in, so that they,
// like the screens, appear inside a window that is already on screen.
class AnchorHost final {
public:
    AnchorHost()
    {
        m_host.resize(kPhoneWidth, 667);
        m_host.show();
        processEvents();
    }
    // Time from making `make`'s widget until its first paint; the processor time of the same
    // span in *processor when asked. Kept out of line so that a profiler can count the anchor's
    // span apart (valgrind --toggle-collect='*AnchorHost::timeFirstPaint*').
    [[gnu::noinline]] std::optional<double> timeFirstPaint(PaintWatch& watch, const std::function<QWidget*(QWidget*)>& make,
                                         double* processor = nullptr)
    {
        watch.arm();
        const double processorStart = processorMs();
        const auto start = Clock::now();
        QWidget* shown = make(&m_host);
        shown->setGeometry(0, 0, kPhoneWidth, 667);
        shown->show();
        const auto took = until(start, [&] { return watch.painted(shown); });
        if (processor)
            *processor = processorMs() - processorStart;
        delete shown;
        processEvents();
        return took;
    }

private:
    QWidget m_host;
};

void reportPair(benchmark::State& state, const std::vector<double>& screen, const std::vector<double>& anchor, double goalRatio)
{
    const double s = median(screen);
    const double a = median(anchor);
    state.counters["screen_ms"] = s;
    state.counters["anchor_ms"] = a;
    state.counters["ratio"] = a > 0 ? s / a : 0;
    if (goalRatio > 0)
        state.counters["goal_ratio"] = goalRatio;
}

// ---- Opening a panel from the home

RCDeviceCollectionViewCell* homeCellOf(RCHomeViewController* home, const std::shared_ptr<RemoteDevice>& device)
{
    const QList<std::shared_ptr<RemoteDevice>>& remotes = home->rcArray();
    for (int i = 0; i < remotes.size(); ++i) {
        if (remotes.at(i)->localDevice_id() == device->localDevice_id()) {
            home->collectionView()->scrollToItem(IndexPath::forItem(i, 0), false);
            home->collectionView()->layoutIfNeeded();
            return qobject_cast<RCDeviceCollectionViewCell*>(home->collectionView()->cellForItem(IndexPath::forItem(i, 0)));
        }
    }
    return nullptr;
}

// The panel the remote's tab container shows first.
View* shownPanel(NavigationController* navigation)
{
    auto* tabs = qobject_cast<CustomTabBarController*>(navigation->topViewController());
    auto* page = tabs ? qobject_cast<NavigationController*>(tabs->viewControllers().value(0)) : nullptr;
    ViewController* panel = page ? page->viewControllers().value(0) : nullptr;
    return panel && panel->isViewLoaded() ? panel->view() : nullptr;
}

// From the tap on the remote's home cell to the first paint of its panel, against a plain
// widget with as many push buttons in a grid layout, made, shown and painted.
void openPanel(benchmark::State& state, int deviceType)
{
    BenchApp app;
    PaintWatch watch;
    AnchorHost host;
    const auto device = app.remoteOfType(deviceType);
    if (!device) {
        state.SkipWithError("no remote of the type");
        return;
    }
    // The module pages the library lists for the remote, asked once as the app asks at the start.
    if (!device->enterId().isNull()) {
        RemoteDevice::requestDevicePannelConfig(device);
        app.settle(2);
    }
    std::vector<double> screen;
    std::vector<double> anchor;
    std::vector<double> screenProcessor;
    std::vector<double> anchorProcessor;
    int buttons = 0;
    for (auto _ : state) {
        NavigationController* navigation = app.showHome();
        auto* home = navigation ? qobject_cast<RCHomeViewController*>(navigation->topViewController()) : nullptr;
        RCDeviceCollectionViewCell* cell = home ? homeCellOf(home, device) : nullptr;
        if (!cell) {
            state.SkipWithError("the home shows no cell of the remote");
            break;
        }
        watch.arm();
        const double processorStart = processorMs();
        const auto start = Clock::now();
        app.driver().tap(cell->nameLabel());
        const auto took = until(start, [&] { return watch.painted(shownPanel(navigation)); });
        if (!took) {
            state.SkipWithError("the panel was not painted");
            break;
        }
        screenProcessor.push_back(processorMs() - processorStart);
        state.SetIterationTime(*took / 1000);
        screen.push_back(*took);
        buttons = int(shownPanel(navigation)->findChildren<Control*>().size());
        app.closeScreens();

        // The anchor: as many buttons as the panel has controls.
        double bareProcessor = 0;
        const auto bare = host.timeFirstPaint(
            watch,
            [buttons](QWidget* parent) {
                auto* page = new QWidget(parent);
                auto* grid = new QGridLayout(page);
                for (int i = 0; i < buttons; ++i)
                    grid->addWidget(new QPushButton(QStringLiteral("按键 %1").arg(i + 1), page), i / 4, i % 4);
                return page;
            },
            &bareProcessor);
        if (!bare) {
            state.SkipWithError("the bare page was not painted");
            break;
        }
        anchor.push_back(*bare);
        anchorProcessor.push_back(bareProcessor);
    }
    reportPair(state, screen, anchor, 3);
    // The same spans in processor time, which the machine's load stretches far less.
    const double s = median(screenProcessor);
    const double a = median(anchorProcessor);
    state.counters["screen_cpu_ms"] = s;
    state.counters["anchor_cpu_ms"] = a;
    state.counters["cpu_ratio"] = a > 0 ? s / a : 0;
    state.counters["buttons"] = buttons;
}

// Openings timed per panel. CORVEX_BENCH_OPENINGS=1 times the first (cold) opening alone: under a
// profiler, a full run less that one leaves the warm openings a user repeats.
int panelRounds()
{
    bool ok = false;
    const int rounds = qEnvironmentVariableIntValue("CORVEX_BENCH_OPENINGS", &ok);
    return ok && rounds > 0 ? rounds : 15;
}

void openTvPanel(benchmark::State& state)
{
    openPanel(state, 2);
}
BENCHMARK(openTvPanel)->Iterations(panelRounds())->UseManualTime()->Unit(benchmark::kMillisecond);

void openAirConditionerPanel(benchmark::State& state)
{
    openPanel(state, 7);
}
BENCHMARK(openAirConditionerPanel)->Iterations(panelRounds())->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- The live list of 1,000 channels

QString serverTime(const QString& day, int hour, int minute)
{
    return QStringLiteral("%1 %2:%3:00").arg(day).arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

// Channels of the operator in the timed category, as the content server sends them, so that
// the category holds kChannels with the stand-in's own; their programmes run at the app's now.
QJsonArray channelFixture(int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i) {
        const qint64 id = 900000 + i;
        list.append(QJsonObject{
            {QStringLiteral("id"), id},
            {QStringLiteral("name"), QStringLiteral("频道 %1").arg(i)},
            {QStringLiteral("control_id"), 1000 + i},
            {QStringLiteral("sort_id"), 1000 + i},
            {QStringLiteral("tag_id"), QString::number(kTimedCategory)},
            // The programme grid's category of the same number.
            {QStringLiteral("cat_id"), kTimedCategory},
            {QStringLiteral("curr_column_name"), QStringLiteral("晚间节目 %1").arg(i)},
            {QStringLiteral("curr_column_time"), serverTime(QStringLiteral("2026-12-14"), 19, i % 10)},
            {QStringLiteral("next_column_name"), QStringLiteral("深夜节目 %1").arg(i)},
            {QStringLiteral("next_column_time"), serverTime(QStringLiteral("2026-12-14"), 20, i % 10)},
            {QStringLiteral("epg_id"), id * 10},
            {QStringLiteral("next_epg_id"), id * 10 + 1},
            {QStringLiteral("pid"), id * 10},
            {QStringLiteral("curr_duration"), 3600},
            {QStringLiteral("icon"), QString()},
            {QStringLiteral("ios_play_url"), QString()},
            {QStringLiteral("is_hd"), i % 7 == 0 ? 1 : 0},
            {QStringLiteral("parent_id"), 0},
        });
    }
    return list;
}

// The set-top box with the stand-in's operator, whose timed category holds kChannels channels.
std::shared_ptr<RemoteDevice> boxWithThousandChannels(BenchApp& app)
{
    auto box = app.boxWithOperator();
    if (!box)
        return nullptr;
    const int stored = int(DBHelper::instance().channelIdsOfTagIds(QString::number(kTimedCategory)).split(QLatin1Char(','), Qt::SkipEmptyParts).size());
    DBHelper::instance().updateChannelList(channelFixture(std::max(0, kChannels - stored)), quint64(kOperator));
    DBHelper::instance().saveContext();
    return box;
}

// The live list on the box's tab container, opened on the opening category.
LiveViewController* showLiveList(BenchApp& app, const std::shared_ptr<RemoteDevice>& box)
{
    UserDefaults::standardUserDefaults().setInteger(kOpeningCategory, LiveViewController::categoryKey(box->device_id()));
    CustomTabBarController* tabs = app.openRemote(box);
    if (!tabs)
        return nullptr;
    app.openTab(tabs, LiveList);
    return shown<LiveViewController>(app);
}

bool isChannelRow(QWidget* widget)
{
    return qobject_cast<ChannelItemView*>(widget) || widget->findChild<ChannelItemView*>();
}

// From the tap on the category to the first paint of its list of 1,000 channels, against a
// QListWidget of as many rows, filled, shown and painted.
void openThousandChannels(benchmark::State& state)
{
    BenchApp app;
    PaintWatch watch;
    AnchorHost host;
    const auto box = boxWithThousandChannels(app);
    if (!box) {
        state.SkipWithError("no set-top box with an operator");
        return;
    }
    std::vector<double> screen;
    std::vector<double> anchor;
    int rows = 0;
    for (auto _ : state) {
        LiveViewController* page = showLiveList(app, box);
        Button* category = page ? page->categoryButton(kTimedCategory) : nullptr;
        if (!category || page->currentCategoryId() != kOpeningCategory) {
            state.SkipWithError("the live list is not open on its opening category");
            break;
        }
        watch.arm();
        const auto start = Clock::now();
        app.driver().tap(category);
        const auto took = until(start, [&] { return watch.painted(page->tableForCategory(kTimedCategory), isChannelRow); });
        if (!took) {
            state.SkipWithError("the list was not painted");
            break;
        }
        state.SetIterationTime(*took / 1000);
        screen.push_back(*took);
        rows = page->tableForCategory(kTimedCategory)->numberOfRows(0);
        app.closeScreens();

        const auto bare = host.timeFirstPaint(watch, [rows](QWidget* parent) {
            auto* list = new QListWidget(parent);
            for (int i = 0; i < rows; ++i)
                list->addItem(QStringLiteral("%1 频道 %1  19:00 晚间节目 %1").arg(i + 1));
            return list;
        });
        if (!bare) {
            state.SkipWithError("the bare list was not painted");
            break;
        }
        anchor.push_back(*bare);
    }
    reportPair(state, screen, anchor, 3);
    state.counters["goal_ms"] = 100;
    state.counters["rows"] = rows;
}
BENCHMARK(openThousandChannels)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Scrolling

// One frame of scrolling: the scroll view moved by a step, down to the end and back up as a
// user's drags go, its rows laid out, and the window's pending paint done and flushed as the
// event loop would do it next (Qt defers painting to an update request; whatever a move
// dirtied, or moved in the backing store instead of painting, is in that request); the time of
// each frame is the iteration's time. After the frames, the whole view repainted once more at
// its place (what a jump, a new category or an uncovered window costs) is timed as `full_ms`.
void scrollFrames(benchmark::State& state, ScrollView* scroll)
{
    std::vector<double> frames;
    // Each frame's time and the part of it spent moving and laying out (the rest is the paint).
    std::vector<std::pair<double, double>> parts;
    // Nothing from before the first frame is counted in it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    qreal y = scroll->contentOffset().y();
    qreal step = kScrollStep;
    for (auto _ : state) {
        if (y + step > scroll->maximumOffset().y() || y + step < scroll->minimumOffset().y())
            step = -step;
        y += step;
        const auto start = Clock::now();
        scroll->setContentOffset(QPointF(scroll->contentOffset().x(), y));
        scroll->layoutIfNeeded();
        const auto moved = Clock::now();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        const auto end = Clock::now();
        const double took = milliseconds(end - start);
        state.SetIterationTime(took / 1000);
        frames.push_back(took);
        parts.push_back({took, milliseconds(moved - start)});
    }
    // One more frame, untimed, watched: its paint must come from that request, or the figures
    // above timed a frame without its paint.
    PaintWatch watch;
    scroll->setContentOffset(QPointF(scroll->contentOffset().x(), y - step));
    scroll->layoutIfNeeded();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    if (!watch.painted(scroll))
        state.SkipWithError("a frame of scrolling painted nothing");
    std::vector<double> full;
    for (int i = 0; i < 9; ++i) {
        const auto start = Clock::now();
        scroll->repaint();
        full.push_back(milliseconds(Clock::now() - start));
    }
    std::sort(frames.begin(), frames.end());
    // Where the slowest twentieth of the frames (those the 95th percentile falls in) spend
    // their time: moving and laying out (new cards made or filled) against painting.
    std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const size_t slow = std::max<size_t>(1, parts.size() / 20);
    double slowMove = 0;
    double slowPaint = 0;
    for (size_t i = 0; i < std::min(slow, parts.size()); ++i) {
        slowMove += parts[i].second;
        slowPaint += parts[i].first - parts[i].second;
    }
    state.counters["slow_move_ms"] = slowMove / double(slow);
    state.counters["slow_paint_ms"] = slowPaint / double(slow);
    state.counters["median_ms"] = median(frames);
    state.counters["p95_ms"] = frames.empty() ? 0 : frames[frames.size() * 95 / 100];
    state.counters["full_ms"] = median(full);
    state.counters["goal_ms"] = 8;
}

void scrollLiveList(benchmark::State& state)
{
    BenchApp app;
    const auto box = boxWithThousandChannels(app);
    LiveViewController* page = box ? showLiveList(app, box) : nullptr;
    if (!page || !app.driver().tap(page->categoryButton(kTimedCategory))) {
        state.SkipWithError("the live list did not open");
        return;
    }
    app.settle(1);
    TableView* table = page->tableForCategory(kTimedCategory);
    state.counters["rows"] = table->numberOfRows(0);
    scrollFrames(state, table);
}
BENCHMARK(scrollLiveList)->Iterations(kScrollFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

// The grid of the category the programme page opens on.
CollectionView* shownGrid(PGMViewController* page)
{
    const qreal x = page->pgmContentView()->contentOffset().x();
    for (CollectionView* grid : page->pgmContentView()->findChildren<CollectionView*>()) {
        if (qFuzzyCompare(grid->frame().x() + 1, x + 1) && grid->isVisible())
            return grid;
    }
    return nullptr;
}

void scrollProgrammeGrid(benchmark::State& state)
{
    BenchApp app;
    const auto box = boxWithThousandChannels(app);
    CustomTabBarController* tabs = box ? app.openRemote(box) : nullptr;
    if (!tabs) {
        state.SkipWithError("the box did not open");
        return;
    }
    app.openTab(tabs, Grid);
    auto* page = shown<PGMViewController>(app);
    // The category of the 1,000 channels: a grid long enough that cards keep coming and going.
    if (page && page->categoryButton(kTimedCategory)) {
        app.driver().tap(page->categoryButton(kTimedCategory));
        app.settle(1);
    }
    CollectionView* grid = page ? shownGrid(page) : nullptr;
    if (!grid || grid->numberOfItems(0) == 0) {
        state.SkipWithError("the programme grid shows nothing");
        return;
    }
    state.counters["items"] = grid->numberOfItems(0);
    scrollFrames(state, grid);
}
BENCHMARK(scrollProgrammeGrid)->Iterations(kScrollFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Flinging and the wheel

// A quick flick of 420 points in a tenth of a second (6 moves a frame apart, in real time, so
// that a scroller timing the events itself sees the same speed), lifted while moving, at the
// middle of `target` in `window`.
void flickUp(QWidget* window, QWidget* target)
{
    QWindow* handle = window->windowHandle();
    const QPoint start = target->mapTo(window, QPoint(target->width() / 2, target->height() * 4 / 5));
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    for (int i = 1; i <= kFlickMoves; ++i) {
        QThread::msleep(kFlickMoveMs);
        QTest::mouseMove(handle, start - QPoint(0, int(kFlickDistance * i / kFlickMoves)), kFlickMoveMs);
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start - QPoint(0, int(kFlickDistance)), 1);
    QCoreApplication::processEvents();
}

// Counts the window's painted frames (its update requests) and the moves of a list.
class FrameCount final : public QObject {
public:
    explicit FrameCount(QWidget* window)
        : m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~FrameCount() override { QCoreApplication::instance()->removeEventFilter(this); }
    FrameCount(const FrameCount&) = delete;
    FrameCount& operator=(const FrameCount&) = delete;
    [[nodiscard]] int frames() const { return m_frames; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest && watched == m_window)
            ++m_frames;
        return false;
    }

private:
    QWidget* m_window;
    int m_frames = 0;
};

struct Glide {
    double rows = 0;
    double seconds = 0;
    int frames = 0;
};

// Turns the event loop on the real clock until `moving` ends (or ten seconds); what the list
// moved meanwhile, in rows, and the frames the window painted.
Glide timeGlide(QWidget* window, const std::function<qreal()>& offset, const std::function<bool()>& moving, qreal rowHeight,
                qreal before)
{
    FrameCount count(window);
    const auto start = Clock::now();
    auto last = start;
    qreal seen = offset();
    while (moving() && Clock::now() - start < kGiveUp) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        Scheduler::instance().runDueTasks();
        if (offset() != seen) {
            seen = offset();
            last = Clock::now();
        }
    }
    return Glide{(offset() - before) / rowHeight, milliseconds(last - start) / 1000, count.frames()};
}

void reportGlides(benchmark::State& state, const std::vector<Glide>& screen, const std::vector<Glide>& anchor)
{
    auto figures = [](const std::vector<Glide>& glides, auto field) {
        std::vector<double> values;
        for (const Glide& g : glides)
            values.push_back(field(g));
        return median(values);
    };
    auto rows = [](const Glide& g) { return g.rows; };
    auto fps = [](const Glide& g) { return g.seconds > 0 ? g.frames / g.seconds : 0; };
    auto seconds = [](const Glide& g) { return g.seconds; };
    state.counters["rows_per_flick"] = figures(screen, rows);
    state.counters["glide_s"] = figures(screen, seconds);
    state.counters["fps"] = figures(screen, fps);
    state.counters["anchor_rows_per_flick"] = figures(anchor, rows);
    state.counters["anchor_glide_s"] = figures(anchor, seconds);
    state.counters["anchor_fps"] = figures(anchor, fps);
}

// A flick on the live list of 1,000 channels, gliding on the app's real clock, against a
// QListWidget of as many rows of the same height flicked through QScroller: rows per flick, the
// glide's length and the frames painted per second while it glides.
void flingLiveList(benchmark::State& state)
{
    BenchApp app;
    const auto box = boxWithThousandChannels(app);
    LiveViewController* page = box ? showLiveList(app, box) : nullptr;
    if (!page || !app.driver().tap(page->categoryButton(kTimedCategory))) {
        state.SkipWithError("the live list did not open");
        return;
    }
    app.settle(1);
    TableView* table = page->tableForCategory(kTimedCategory);
    const qreal rowHeight = table->rowHeight();
    state.counters["rows"] = table->numberOfRows(0);

    QWidget anchorWindow;
    anchorWindow.resize(kPhoneWidth, 667);
    auto* list = new QListWidget(&anchorWindow);
    list->setGeometry(0, 0, kPhoneWidth, 667);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setUniformItemSizes(true);
    for (int i = 0; i < table->numberOfRows(0); ++i) {
        auto* item = new QListWidgetItem(QStringLiteral("%1 频道 %1  19:00 晚间节目 %1").arg(i + 1), list);
        item->setSizeHint(QSize(kPhoneWidth, int(rowHeight)));
    }
    QScroller::grabGesture(list->viewport(), QScroller::LeftMouseButtonGesture);
    anchorWindow.show();
    processEvents();

    std::vector<Glide> screen;
    std::vector<Glide> anchor;
    for (auto _ : state) {
        {
            // The glide on the real clock, as the app runs it.
            corvex::Scoped<::Clock> real(std::make_shared<RealClock>());
            table->setContentOffset(QPointF(0, 0));
            processEvents();
            const auto start = Clock::now();
            flickUp(app.window(), table);
            screen.push_back(timeGlide(app.window(), [table] { return table->contentOffset().y(); },
                                       [table] { return table->isDecelerating() || table->isAnimating(); }, rowHeight, 0));
            state.SetIterationTime(milliseconds(Clock::now() - start) / 1000);
        }
        list->verticalScrollBar()->setValue(0);
        processEvents();
        QScroller* scroller = QScroller::scroller(list->viewport());
        flickUp(&anchorWindow, list->viewport());
        anchor.push_back(timeGlide(&anchorWindow, [list] { return qreal(list->verticalScrollBar()->value()); },
                                   [scroller] { return scroller->state() != QScroller::Inactive; }, rowHeight, 0));
    }
    reportGlides(state, screen, anchor);
}
BENCHMARK(flingLiveList)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// One notch of the wheel over the live list against one over a QListWidget of rows of the same
// height (Qt's own wheel handling, scrolling by pixels): the rows each moves.
void wheelLiveList(benchmark::State& state)
{
    BenchApp app;
    const auto box = boxWithThousandChannels(app);
    LiveViewController* page = box ? showLiveList(app, box) : nullptr;
    if (!page || !app.driver().tap(page->categoryButton(kTimedCategory))) {
        state.SkipWithError("the live list did not open");
        return;
    }
    app.settle(1);
    TableView* table = page->tableForCategory(kTimedCategory);
    const qreal rowHeight = table->rowHeight();
    QWidget anchorWindow;
    anchorWindow.resize(kPhoneWidth, 667);
    auto* list = new QListWidget(&anchorWindow);
    list->setGeometry(0, 0, kPhoneWidth, 667);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int i = 0; i < table->numberOfRows(0); ++i) {
        auto* item = new QListWidgetItem(QStringLiteral("%1 频道 %1").arg(i + 1), list);
        item->setSizeHint(QSize(kPhoneWidth, int(rowHeight)));
    }
    QScroller::grabGesture(list->viewport(), QScroller::LeftMouseButtonGesture);
    anchorWindow.show();
    processEvents();
    corvex::test::ScreenDriver anchorDriver(&anchorWindow);
    std::vector<double> screen;
    std::vector<double> anchor;
    for (auto _ : state) {
        table->setContentOffset(QPointF(0, 0));
        const auto start = Clock::now();
        app.driver().turnWheel(table, -1);
        state.SetIterationTime(milliseconds(Clock::now() - start) / 1000);
        screen.push_back(table->contentOffset().y() / rowHeight);
        list->verticalScrollBar()->setValue(0);
        anchorDriver.turnWheel(list->viewport(), -1);
        anchor.push_back(list->verticalScrollBar()->value() / rowHeight);
    }
    state.counters["rows_per_notch"] = median(screen);
    state.counters["anchor_rows_per_notch"] = median(anchor);
}
BENCHMARK(wheelLiveList)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Memory over rounds of every screen

// Every screen of the app once: the lint's case that shows each registered screen. With
// CORVEX_BENCH_SCREENS=<name>,<name> only those (to find which screen leaves memory behind).
std::vector<LintCase> everyScreen()
{
    const QStringList only = qEnvironmentVariable("CORVEX_BENCH_SCREENS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    std::vector<LintCase> screens;
    for (const auto* cases : {&panelLintCases(), &setupLintCases(), &guideLintCases(), &newsLintCases(), &shellLintCases()}) {
        for (const LintCase& screen : *cases) {
            if (!screen.covers.isEmpty() && (only.isEmpty() || only.contains(QString::fromStdString(screen.name))))
                screens.push_back(screen);
        }
    }
    return screens;
}

// Every QObject alive in the process, on any thread, through Qt's hooks for debugging tools:
// what a round leaves alive anywhere (parented to a long-lived object, or to none) shows as a
// class whose count grows from round to round.
class LiveObjects final {
public:
    LiveObjects()
    {
        // Version 1 of the table (Qt 5.4 and later) keeps the add and remove hooks at 3 and 4.
        if (qtHookData[0] < 1 || qtHookData[kAdd] || qtHookData[kRemove])
            return;
        s_live = this;
        qtHookData[kAdd] = reinterpret_cast<quintptr>(&added);
        qtHookData[kRemove] = reinterpret_cast<quintptr>(&removed);
    }
    ~LiveObjects()
    {
        if (s_live != this)
            return;
        qtHookData[kAdd] = 0;
        qtHookData[kRemove] = 0;
        s_live = nullptr;
    }
    LiveObjects(const LiveObjects&) = delete;
    LiveObjects& operator=(const LiveObjects&) = delete;

    [[nodiscard]] bool counting() const { return s_live == this; }
    [[nodiscard]] size_t count() const
    {
        std::lock_guard lock(m_mutex);
        return m_objects.size();
    }
    // Live objects by class name; read between rounds, when no object is half made.
    [[nodiscard]] std::map<std::string, int> byClass() const
    {
        std::lock_guard lock(m_mutex);
        std::map<std::string, int> counts;
        for (const QObject* object : m_objects)
            ++counts[object->metaObject()->className()];
        return counts;
    }

private:
    static constexpr int kAdd = 3;
    static constexpr int kRemove = 4;
    static void added(QObject* object)
    {
        if (LiveObjects* live = s_live) {
            std::lock_guard lock(live->m_mutex);
            live->m_objects.insert(object);
        }
    }
    static void removed(QObject* object)
    {
        if (LiveObjects* live = s_live) {
            std::lock_guard lock(live->m_mutex);
            live->m_objects.erase(object);
        }
    }

    static inline LiveObjects* s_live = nullptr;
    mutable std::mutex m_mutex;
    std::unordered_set<const QObject*> m_objects;
};

// What the process holds, read without trimming: a trim would give free pages back first and
// hide what the allocator keeps, which a user's process keeps too.
struct Memory {
    double heapMb;      // in use in the allocator's heaps (mallinfo2 uordblks): blocks handed out and not freed
    double mappedMb;    // blocks large enough to be mapped on their own (mallinfo2 hblkhd)
    double residentMb;  // VmRSS: all the process's pages in memory (code, fonts, heaps, pictures, threads' stacks)
    double freeHeldMb;  // freed blocks the heaps keep for later (mallinfo2 fordblks): resident, reused, not in use
    double liveMb;      // blocks handed out and not freed, counted as they come and go (LiveHeap): heap in use and
                        // mapped without the freed blocks each thread keeps cached, which mallinfo2 counts as in use
    double liveBlocks;
    int threads;        // the process's threads (each with its own cache of freed blocks)

    // In use and mapped, less the live blocks and each block's size word (8 bytes): the freed
    // blocks glibc counts as in use, which are those each thread keeps cached for its next
    // allocation (its tcache). Off by a few KB for the page rounding of the mapped blocks:
    // 0.06 MB with those caches off (GLIBC_TUNABLES=glibc.malloc.tcache_count=0).
    [[nodiscard]] double cachedFreedMb() const { return heapMb + mappedMb - liveMb - liveBlocks * 8 / (1024.0 * 1024); }
};

Memory memoryNow()
{
    const struct mallinfo2 info = mallinfo2();
    double resident = 0;
    int threads = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                resident = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
            if (line.startsWith("Threads:"))
                threads = line.mid(8).trimmed().toInt();
        }
    }
    constexpr double kMb = 1024 * 1024;
    return Memory{double(info.uordblks) / kMb, double(info.hblkhd) / kMb, resident, double(info.fordblks) / kMb,
                  double(LiveHeap::bytes()) / kMb, double(LiveHeap::blocks()), threads};
}

// The resident size after the heaps gave their free pages back (malloc_trim): what trimming in
// the app could save, printed beside the untrimmed figure, never instead of it.
double trimmedResidentMb()
{
    malloc_trim(0);
    return memoryNow().residentMb;
}

// Opens and closes every screen of the app, round after round; the heap (in use, mapped) and the
// resident size after rounds 1, 10 and the last, and their growth per round from round 10 on
// (the first rounds fill caches of a bounded size: fonts' glyphs, pictures, the store's pages).
// CORVEX_BENCH_ROUNDS=<n> runs n rounds instead of the argument; with CORVEX_BENCH_EXIT_AFTER_ROUNDS
// set the process ends right after the last round, before anything is torn down, so that a heap
// profiler's "leaked" is what the rounds left live (two runs of different lengths, diffed, give
// what a round adds).
void memoryOverRounds(benchmark::State& state)
{
    const int rounds = qEnvironmentVariableIsSet("CORVEX_BENCH_ROUNDS") ? qEnvironmentVariableIntValue("CORVEX_BENCH_ROUNDS")
                                                                       : int(state.range(0));
    const std::vector<LintCase> screens = everyScreen();
    for (auto _ : state) {
        // Made before the app, so that every object the app makes is counted.
        LiveObjects objects;
        BenchApp app;
        // The screens that did not open, with the first round each failed in.
        std::map<std::string, int> failing;
        std::optional<Memory> first;
        std::optional<Memory> tenth;
        Memory last{};
        // Live objects after rounds 2 and 10 and the last: by class after round 2, to name
        // what grows later.
        std::map<std::string, int> objectsAfterSecond;
        size_t objectsAtTenth = 0;
        const auto start = Clock::now();
        // With CORVEX_BENCH_SCREEN_HEAP set, what each screen leaves on the heap per round after
        // the first is printed at the end: where to look when the rounds are not flat.
        const bool perScreen = qEnvironmentVariableIsSet("CORVEX_BENCH_SCREEN_HEAP");
        std::map<std::string, double> leftBehind;
        // Each round starts at the same time of day as the first, a day later: a round spans
        // most of an hour of the virtual clock, and the programme on air (which a detail shows,
        // with or without news pages) would otherwise change under the later rounds.
        const double firstRound = Scheduler::instance().now();
        for (int round = 1; round <= rounds; ++round) {
            Scheduler::instance().advanceTo(firstRound + 24.0 * 3600 * (round - 1));
            app.forgetReservations();
            for (const LintCase& screen : screens) {
                const int before = app.failures();
                const double heapBefore = perScreen ? memoryNow().heapMb : 0;
                screen.show(app);
                app.settle(1);
                app.closeScreens();
                app.forgetRecords();
                if (app.failures() > before) {
                    failing.try_emplace(screen.name, round);
                    // Why, at once: a screen that fails only now and then after many rounds
                    // must be told apart from a slow machine by what it failed on.
                    const ::testing::TestResult& result = ::testing::UnitTest::GetInstance()->ad_hoc_test_result();
                    for (int part = before; part < result.total_part_count(); ++part) {
                        const ::testing::TestPartResult& failure = result.GetTestPartResult(part);
                        std::fprintf(stderr, "round %d, %s did not open: %s:%d: %s\n", round, screen.name.c_str(),
                                     failure.file_name() ? failure.file_name() : "?", failure.line_number(), failure.message());
                    }
                }
                if (perScreen && round > 1)
                    leftBehind[screen.name] += memoryNow().heapMb - heapBefore;
            }
            last = memoryNow();
            std::fprintf(stderr, "round %d: %.1f s, heap in use %.3f MB, mapped %.2f MB, free kept %.2f MB, live %.3f MB in %.0f blocks, freed but cached %.3f MB, resident %.1f MB, %d threads, %zu objects, pixmap cache %d KB, %d tasks due later, %.0f KB stored\n",
                         round, milliseconds(Clock::now() - start) / 1000, last.heapMb, last.mappedMb, last.freeHeldMb, last.liveMb, last.liveBlocks, last.cachedFreedMb(),
                         last.residentMb, last.threads, objects.count(), QPixmapCache::totalUsed(), Scheduler::instance().pendingCount(), app.storedKb());
            if (round == 2)
                objectsAfterSecond = objects.byClass();
            if (round == 10)
                objectsAtTenth = objects.count();
            if (round == 1)
                first = last;
            if (round == 10)
                tenth = last;
            // CORVEX_BENCH_MALLOC_INFO=<prefix>: the allocator's own account (each arena's sizes
            // and free lists) after rounds 10 and the last, in <prefix>-<round>.xml.
            if (const QString prefix = qEnvironmentVariable("CORVEX_BENCH_MALLOC_INFO"); !prefix.isEmpty() && (round == 10 || round == rounds)) {
                if (FILE* out = std::fopen(QStringLiteral("%1-%2.xml").arg(prefix).arg(round).toLocal8Bit().constData(), "w")) {
                    malloc_info(0, out);
                    std::fclose(out);
                }
            }
        }
        if (qEnvironmentVariableIsSet("CORVEX_BENCH_EXIT_AFTER_ROUNDS")) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
        state.SetIterationTime(milliseconds(Clock::now() - start) / 1000);
        if (objects.counting() && rounds > 2) {
            std::map<std::string, int> grown = objects.byClass();
            for (const auto& [name, count] : objectsAfterSecond)
                grown[name] -= count;
            for (const auto& [name, more] : grown) {
                if (more != 0)
                    std::fprintf(stderr, "%+6d %s objects alive after the last round against round 2\n", more, name.c_str());
            }
        }
        for (const auto& [name, mb] : leftBehind)
            std::fprintf(stderr, "%8.1f KB per round  %s\n", mb * 1024 / (rounds - 1), name.c_str());
        state.counters["screens"] = double(screens.size());
        state.counters["rounds"] = rounds;
        const auto report = [&](const char* name, const Memory& at) {
            state.counters[std::string("heap_") + name + "_mb"] = at.heapMb;
            state.counters[std::string("mapped_") + name + "_mb"] = at.mappedMb;
            state.counters[std::string("rss_") + name + "_mb"] = at.residentMb;
            state.counters[std::string("live_") + name + "_mb"] = at.liveMb;
            state.counters[std::string("cached_freed_") + name + "_mb"] = at.cachedFreedMb();
        };
        report("1", *first);
        if (tenth)
            report("10", *tenth);
        report("last", last);
        state.counters["threads_last"] = last.threads;
        // Past the caches' filling: what flat is judged by.
        if (tenth && rounds > 10) {
            const double perRound = 1024.0 / (rounds - 10);
            state.counters["heap_kb_per_round_after_10"] = (last.heapMb - tenth->heapMb) * perRound;
            state.counters["mapped_kb_per_round_after_10"] = (last.mappedMb - tenth->mappedMb) * perRound;
            state.counters["rss_kb_per_round_after_10"] = (last.residentMb - tenth->residentMb) * perRound;
            state.counters["live_kb_per_round_after_10"] = (last.liveMb - tenth->liveMb) * perRound;
            state.counters["live_blocks_per_round_after_10"] = (last.liveBlocks - tenth->liveBlocks) / (rounds - 10);
            if (objects.counting())
                state.counters["objects_per_round_after_10"] = (double(objects.count()) - double(objectsAtTenth)) / (rounds - 10);
        }
        state.counters["rss_trimmed_last_mb"] = trimmedResidentMb();
        if (!failing.empty()) {
            std::string names;
            for (const auto& [name, round] : failing)
                names += (names.empty() ? "" : ", ") + name + " (from round " + std::to_string(round) + ")";
            state.SetLabel("screens that did not open: " + names);
        }
    }
}
BENCHMARK(memoryOverRounds)->Arg(10)->Arg(100)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
} // namespace corvex::test
