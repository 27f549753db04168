#include "data/DBHelper.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Scoped.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLatin1Char>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qint64 kOperator = 120;
constexpr int kGroupCount = 5;

// The SQL driver is a plugin, and plugins load only once an application object exists.
void ensureApplication()
{
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    static int argc = 1;
    static char name[] = "corvex_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

QString serverTime(int hour, int minute)
{
    return QStringLiteral("2016-05-12 %1:%2:00").arg(hour % 24, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

// An operator's channel list as the content server sends it: every field the merge reads,
// groups spread over the five digits, programme times that differ from hour to hour.
QJsonArray channelList(int count, int hour)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i) {
        const QString tags = QStringLiteral("%1,%2").arg(1 + i % kGroupCount).arg(1 + (i / kGroupCount) % kGroupCount);
        list.append(QJsonObject{
            {QStringLiteral("id"), i},
            {QStringLiteral("name"), QStringLiteral("频道 %1").arg(i)},
            {QStringLiteral("control_id"), i},
            {QStringLiteral("sort_id"), i},
            {QStringLiteral("tag_id"), tags},
            {QStringLiteral("curr_column_name"), QStringLiteral("节目 %1-%2").arg(i).arg(hour)},
            {QStringLiteral("curr_column_time"), serverTime(hour, i)},
            {QStringLiteral("next_column_name"), QStringLiteral("节目 %1-%2").arg(i).arg(hour + 1)},
            {QStringLiteral("next_column_time"), serverTime(hour + 1, i)},
            {QStringLiteral("epg_id"), i * 100 + hour},
            {QStringLiteral("next_epg_id"), i * 100 + hour + 1},
            {QStringLiteral("pid"), i * 1000 + hour},
            {QStringLiteral("curr_duration"), 1800},
            {QStringLiteral("icon"), QStringLiteral("http://img.example/c/%1.png").arg(i)},
            {QStringLiteral("ios_play_url"), QStringLiteral("http://live.example/%1.m3u8").arg(i)},
            {QStringLiteral("is_hd"), i % 7 == 0 ? 1 : 0},
            {QStringLiteral("cat_id"), i % 9},
            {QStringLiteral("column_sortid"), i % 50},
            {QStringLiteral("parent_id"), 0},
            {QStringLiteral("curr_column_img"),
             QJsonArray{QJsonObject{{QStringLiteral("img_tag"), i % 2},
                                    {QStringLiteral("img_big"), QStringLiteral("http://img.example/p/%1.jpg").arg(i)}}}},
        });
    }
    return list;
}

// A fresh, empty documents folder with its own app database, opened.
class FreshStore final {
public:
    FreshStore()
    {
        ensureApplication();
        m_appInfo->setDataRoot(m_root.path());
        // Opens the file and makes the tables here, outside the timed merge.
        static_cast<void>(DBHelper::instance().managedObjectContext());
    }
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;

private:
    QTemporaryDir m_root;
    corvex::Scoped<AppInfo> m_appInfo;
    corvex::Scoped<DBHelper> m_helper{nullptr};
};

// The first load of an operator's table: every channel is new.
void mergeIntoEmptyTable(benchmark::State& state)
{
    const QJsonArray list = channelList(static_cast<int>(state.range(0)), 19);
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<FreshStore>();
        state.ResumeTiming();
        DBHelper::instance().updateChannelList(list, kOperator);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(mergeIntoEmptyTable)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// A refresh of a loaded table: every channel is found and takes a new programme.
void mergeIntoLoadedTable(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const QJsonArray lists[] = {channelList(count, 19), channelList(count, 20)};
    const FreshStore store;
    DBHelper::instance().updateChannelList(lists[0], kOperator);
    int turn = 1;
    for (auto _ : state) {
        DBHelper::instance().updateChannelList(lists[turn], kOperator);
        turn = 1 - turn;
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(mergeIntoLoadedTable)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
