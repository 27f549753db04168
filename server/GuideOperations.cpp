#include "server/GuideOperations.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <QTimeZone>

#include "platform/core/Scheduler.h"

namespace {

constexpr auto kServerTimeFormat = "yyyy-MM-dd HH:mm:ss";
constexpr auto kDayFormat = "yyyy-MM-dd";
constexpr auto kServerTimeZone = "Asia/Shanghai";
constexpr int kProgrammeSeconds = 3600;
// The sample's list of provinces that answer late, and the most a test may hold a worker.
constexpr auto kSlowAreas = "slow";
constexpr int kLongestDelayMs = 3000;

// A day of a channel's schedule in Beijing time; a replaceable slot shows the channel's own
// programme on some channels.
struct ScheduleSlot {
    int hour;
    int minute;
    const char* name;
    bool replaceable;
};
constexpr ScheduleSlot kSchedule[] = {
    {6, 0, "朝闻天下", false},
    {8, 30, "生活早参考", true},
    {9, 25, "电视剧《父母爱情》", false},
    {12, 0, "新闻30分", false},
    {12, 35, "今日说法", true},
    {14, 0, "电视剧《父母爱情》", false},
    {17, 0, "快乐大本营", true},
    {19, 0, "新闻联播", false},
    {19, 31, "天气预报", false},
    {19, 38, "焦点访谈", false},
    {20, 5, "电视剧《父母爱情》", false},
    {22, 0, "晚间新闻", false},
};
constexpr int kScheduleSize = int(sizeof(kSchedule) / sizeof(kSchedule[0]));

StandInResponse jsonAnswer(const QJsonValue& value)
{
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return StandInResponse::json(document.toJson(QJsonDocument::Compact));
}

StandInResponse refusal(const char* message)
{
    return StandInResponse::json(
        QJsonDocument(QJsonObject{{QStringLiteral("code"), 400}, {QStringLiteral("error"), QString::fromUtf8(message)}})
            .toJson(QJsonDocument::Compact),
        400);
}

QJsonObject sample(const StandInServer& server, const QString& c)
{
    const auto answer = server.sampleAnswer(c);
    return answer ? QJsonDocument::fromJson(answer->body).object() : QJsonObject();
}

// Every channel of the sample operators, each id once, in table order.
QJsonArray allChannels(const StandInServer& server)
{
    QJsonArray all;
    QSet<QString> seen;
    const QJsonObject byOperator = sample(server, QStringLiteral("default"));
    for (const QString& key : byOperator.keys()) {
        for (const QJsonValue& value : byOperator.value(key).toArray()) {
            const QString id = value.toObject().value(QLatin1String("id")).toString();
            if (!seen.contains(id)) {
                seen.insert(id);
                all.append(value);
            }
        }
    }
    return all;
}

QDateTime serverDate(const QString& text)
{
    QDateTime date = QDateTime::fromString(text, QString::fromLatin1(kServerTimeFormat));
    if (date.isValid())
        date.setTimeZone(QTimeZone(kServerTimeZone));
    return date;
}

// The channel with its current programme started on the hour of the date, the next one after it.
QJsonObject dated(QJsonObject channel, const QDateTime& date)
{
    QDateTime start = date;
    start.setTime(QTime(date.time().hour(), 0));
    const QString format = QString::fromLatin1(kServerTimeFormat);
    channel.insert(QStringLiteral("curr_column_time"), start.toString(format));
    channel.insert(QStringLiteral("next_column_time"), start.addSecs(kProgrammeSeconds).toString(format));
    return channel;
}

QJsonObject listEntry(const QJsonObject& channel)
{
    return QJsonObject{{QStringLiteral("id"), channel.value(QLatin1String("id"))},
                       {QStringLiteral("name"), channel.value(QLatin1String("name"))},
                       {QStringLiteral("tag_id"), channel.value(QLatin1String("tag_id"))}};
}

} // namespace

StandInResponse GuideOperations::channelInfo(const StandInServer& server, const StandInRequest& request)
{
    const QDateTime date = serverDate(request.queryValue(QStringLiteral("pdate")));
    if (!date.isValid())
        return refusal("pdate is required");
    const QStringList ids = request.queryValue(QStringLiteral("cid")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QJsonArray answer;
    for (const QJsonValue& value : allChannels(server)) {
        const QJsonObject channel = value.toObject();
        if (ids.contains(channel.value(QLatin1String("id")).toString()))
            answer.append(dated(channel, date));
    }
    return jsonAnswer(answer);
}

StandInResponse GuideOperations::defaultList(const StandInServer& server, const StandInRequest& request)
{
    const QDateTime date = serverDate(request.queryValue(QStringLiteral("pdate")));
    if (!date.isValid())
        return refusal("pdate is required");
    QJsonArray answer;
    const QJsonArray table =
        sample(server, QStringLiteral("default")).value(request.queryValue(QStringLiteral("prov_id"))).toArray();
    for (const QJsonValue& value : table)
        answer.append(dated(value.toObject(), date));
    return jsonAnswer(answer);
}

StandInResponse GuideOperations::epgList(const StandInServer& server, const StandInRequest& request)
{
    const QDate day = QDate::fromString(request.queryValue(QStringLiteral("pdate")).left(10), QString::fromLatin1(kDayFormat));
    if (!day.isValid())
        return refusal("pdate is required");
    const QString cid = request.queryValue(QStringLiteral("cid"));
    QJsonObject channel;
    for (const QJsonValue& value : allChannels(server)) {
        if (value.toObject().value(QLatin1String("id")).toString() == cid)
            channel = value.toObject();
    }
    if (channel.isEmpty())
        return jsonAnswer(QJsonArray());
    const QTimeZone zone(kServerTimeZone);
    const QDateTime now = Scheduler::instance().currentDateTime().toTimeZone(zone);
    const int channelNumber = cid.toInt();
    QJsonArray rows;
    for (int row = 0; row < kScheduleSize; ++row) {
        const ScheduleSlot& slot = kSchedule[row];
        const QDateTime start(day, QTime(slot.hour, slot.minute), zone);
        const QDateTime end = row + 1 < kScheduleSize
            ? QDateTime(day, QTime(kSchedule[row + 1].hour, kSchedule[row + 1].minute), zone)
            : QDateTime(day.addDays(1), QTime(0, 0), zone);
        const bool live = start <= now && now < end;
        // Every fifth channel's guide has gaps: a row without a start and one without a name.
        const bool noStart = channelNumber % 5 == 0 && row == kScheduleSize - 1;
        const bool noName = channelNumber % 5 == 0 && row == 2;
        const QString name = (row + channelNumber) % 3 == 0 && slot.replaceable
            ? channel.value(QLatin1String("curr_column_name")).toString()
            : QString::fromUtf8(slot.name);
        rows.append(QJsonObject{
            {QStringLiteral("column_time"), noStart ? QJsonValue() : QJsonValue(start.toString(QString::fromLatin1(kServerTimeFormat)))},
            {QStringLiteral("column_name"), noName ? QJsonValue() : QJsonValue(name)},
            {QStringLiteral("column_id"), QString::number(channelNumber * 100 + row + 1)},
            {QStringLiteral("is_live"), live ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("epg_id"), QString::number(channelNumber * 1000 + row + 1)},
            {QStringLiteral("column_img"), channel.value(QLatin1String("icon"))}});
    }
    return jsonAnswer(rows);
}

StandInResponse GuideOperations::channelsOfCategory(const StandInServer& server, const StandInRequest& request)
{
    // A category lists the channels of its channel group; a channel of one group carries its
    // tag as a number, as the server sends it, one of several groups as a text ("2,3").
    const QString category = request.queryValue(QStringLiteral("category"));
    QJsonArray answer;
    for (const QJsonValue& value : allChannels(server)) {
        const QString tags = value.toObject().value(QLatin1String("tag_id")).toString();
        if (!tags.split(QLatin1Char(',')).contains(category))
            continue;
        QJsonObject entry = listEntry(value.toObject());
        if (!tags.contains(QLatin1Char(',')))
            entry.insert(QStringLiteral("tag_id"), tags.toInt());
        answer.append(entry);
    }
    return jsonAnswer(answer);
}

StandInResponse GuideOperations::searchChannel(const StandInServer& server, const StandInRequest& request)
{
    const QStringList words = request.queryValue(QStringLiteral("keyword")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QJsonArray answer;
    for (const QJsonValue& value : allChannels(server)) {
        const QString name = value.toObject().value(QLatin1String("name")).toString();
        for (const QString& word : words) {
            if (name.contains(word, Qt::CaseInsensitive)) {
                answer.append(listEntry(value.toObject()));
                break;
            }
        }
    }
    return jsonAnswer(answer);
}

StandInResponse GuideOperations::programDetail(const StandInServer& server, const StandInRequest& request)
{
    const QJsonObject all = sample(server, QStringLiteral("pgm_details"));
    const QString rid = request.queryValue(QStringLiteral("rid"));
    const QJsonObject records = all.value(QLatin1String("records")).toObject();
    // A programme ("1") is found by its id; anything else gets the plain record under that id.
    if (request.queryValue(QStringLiteral("type")) == QLatin1String("1") && records.contains(rid))
        return jsonAnswer(records.value(rid));
    QJsonObject record = all.value(QLatin1String("default")).toObject();
    record.insert(QStringLiteral("pid"), rid.toLongLong());
    return jsonAnswer(record);
}

void GuideOperations::install(StandInServer& server)
{
    server.setOperation(QStringLiteral("channel_info"),
                        [&server](const StandInRequest& request) { return channelInfo(server, request); });
    server.setOperation(QStringLiteral("default"), [&server](const StandInRequest& request) { return defaultList(server, request); });
    server.setOperation(QStringLiteral("epg_list"), [&server](const StandInRequest& request) { return epgList(server, request); });
    server.setOperation(QStringLiteral("category_type"),
                        [&server](const StandInRequest& request) { return channelsOfCategory(server, request); });
    server.setOperation(QStringLiteral("search_channel"),
                        [&server](const StandInRequest& request) { return searchChannel(server, request); });
    // Lists keyed by their parameter in the sample: the children of an area, the sections of a category.
    server.setOperation(QStringLiteral("area_list"), [&server](const StandInRequest& request) {
        const QJsonObject areas = sample(server, QStringLiteral("area_list"));
        const QString parent = request.queryValue(QStringLiteral("aid"));
        // The cities of a slow province come late while the delay switch is on, so that a
        // client can be caught with two area requests under way.
        const int delay = server.switchesFor(QStringLiteral("area_list")).delayMs;
        if (delay > 0 && areas.value(QLatin1String(kSlowAreas)).toArray().contains(QJsonValue(parent)))
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(delay, kLongestDelayMs)));
        return jsonAnswer(areas.value(parent).toArray());
    });
    server.setOperation(QStringLiteral("pgm_details"), [&server](const StandInRequest& request) { return programDetail(server, request); });
    server.setOperation(QStringLiteral("rec_lanmu"), [&server](const StandInRequest& request) {
        const QString category = request.queryValue(QStringLiteral("catid"));
        if (category == QLatin1String("local") && request.queryValue(QStringLiteral("aid")).isEmpty())
            return refusal("aid is required for local sections");
        return jsonAnswer(sample(server, QStringLiteral("rec_lanmu")).value(category).toArray());
    });
}
