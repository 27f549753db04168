#include "server/GuideOperations.h"

#include "platform/core/Scheduler.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace {

constexpr auto kServerTimeFormat = "yyyy-MM-dd HH:mm:ss";
constexpr auto kDayFormat = "yyyy-MM-dd";
constexpr auto kServerTimeZone = "Asia/Shanghai";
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
    {0, 0, "午夜剧场", false},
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
// A schedule entry's id names its channel, its day and its row, so that no two entries share one
// (another day's schedule has its own ids, as a real guide's has). A row's column id is its
// entry's id too: the programme it opens is that row's showing, on that row's day.
constexpr qint64 kEntriesPerDay = 100;
constexpr qint64 kDaysPerChannel = 100000;
const QDate kFirstDay(2000, 1, 1);

// One programme of a channel's day, which starts at midnight; the last runs until midnight.
struct Programme {
    int row = 0;
    QDateTime start;
    QDateTime end;
    QString name;
    [[nodiscard]] qint64 epgId(int channel) const
    {
        return GuideOperations::scheduleEntryId(channel, start.toTimeZone(QTimeZone(kServerTimeZone)).date(), row);
    }
};

// The programmes of a channel on a day in Beijing time: the one source of programme times for
// the channel lists (what is on now) and the schedule. A replaceable slot shows the channel's
// own programme (the table's "curr_column_name") on some rows, unless the day has it anyway.
QList<Programme> dayOf(const QJsonObject& channel, const QDate& day)
{
    const QTimeZone zone(kServerTimeZone);
    const int channelNumber = channel.value(QLatin1String("id")).toString().toInt();
    QString ownProgramme = channel.value(QLatin1String("curr_column_name")).toString();
    // A programme the common day has already (新闻联播 on CCTV-1) keeps its own slot.
    for (const ScheduleSlot& slot : kSchedule) {
        if (ownProgramme == QString::fromUtf8(slot.name))
            ownProgramme.clear();
    }
    QList<Programme> day_;
    for (int row = 0; row < kScheduleSize; ++row) {
        const ScheduleSlot& slot = kSchedule[row];
        const ScheduleSlot& next = kSchedule[(row + 1) % kScheduleSize];
        Programme programme;
        programme.row = row;
        programme.start = QDateTime(day, QTime(slot.hour, slot.minute), zone);
        programme.end = QDateTime(row + 1 < kScheduleSize ? day : day.addDays(1), QTime(next.hour, next.minute), zone);
        programme.name = (row + channelNumber) % 3 == 0 && slot.replaceable && !ownProgramme.isEmpty() ? ownProgramme
                                                                                                   : QString::fromUtf8(slot.name);
        day_.append(programme);
    }
    return day_;
}

// The programme of the channel airing at `time`, and the one after it.
std::pair<Programme, Programme> airingAt(const QJsonObject& channel, const QDateTime& time)
{
    const QDateTime local = time.toTimeZone(QTimeZone(kServerTimeZone));
    QList<Programme> programmes = dayOf(channel, local.date().addDays(-1)) + dayOf(channel, local.date());
    programmes += dayOf(channel, local.date().addDays(1));
    for (int i = 0; i + 1 < programmes.size(); ++i) {
        if (programmes[i].start <= local && local < programmes[i].end)
            return {programmes[i], programmes[i + 1]};
    }
    return {programmes.first(), programmes.at(1)};
}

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

// One operator of the sample carries a long channel group: a thousand local channels more in
// "其他" (group 4), after the sample's own, as a city's cable offer has them. A list of that
// length shows how the lists scroll; the channels have their own ids and numbers.
constexpr auto kLongGroupOperator = "302";
constexpr auto kLongGroup = "4";
constexpr int kLongGroupSize = 1000;
constexpr int kLongGroupFirstId = 10001;
constexpr int kLongGroupFirstNumber = 201;

const QJsonArray& longGroupChannels()
{
    static const QJsonArray channels = [] {
        QJsonArray made;
        for (int i = 0; i < kLongGroupSize; ++i) {
            const QString id = QString::number(kLongGroupFirstId + i);
            const QString number = QString::number(kLongGroupFirstNumber + i);
            made.append(QJsonObject{{QStringLiteral("id"), id},
                                    {QStringLiteral("control_id"), number},
                                    {QStringLiteral("sort_id"), number},
                                    {QStringLiteral("name"), QStringLiteral("地方台%1").arg(i + 1, 4, 10, QLatin1Char('0'))},
                                    {QStringLiteral("tag_id"), QString::fromLatin1(kLongGroup)},
                                    {QStringLiteral("cat_id"), QString::fromLatin1(kLongGroup)},
                                    {QStringLiteral("is_hd"), QStringLiteral("0")},
                                    {QStringLiteral("icon"), QString()},
                                    {QStringLiteral("curr_column_name"), QString()},
                                    {QStringLiteral("pid"), QStringLiteral("0")},
                                    {QStringLiteral("column_sortid"), number},
                                    {QStringLiteral("parent_id"), QStringLiteral("0")},
                                    {QStringLiteral("ios_play_url"), QString()}});
        }
        return made;
    }();
    return channels;
}

// The channel tables by operator: the sample's, with the long group added to its operator.
QJsonObject channelTables(const StandInServer& server)
{
    QJsonObject byOperator = sample(server, QStringLiteral("default"));
    const QString longOperator = QString::fromLatin1(kLongGroupOperator);
    if (byOperator.contains(longOperator)) {
        QJsonArray table = byOperator.value(longOperator).toArray();
        for (const QJsonValue& channel : longGroupChannels())
            table.append(channel);
        byOperator.insert(longOperator, table);
    }
    return byOperator;
}

// Every channel of the sample operators, each id once, in table order.
QJsonArray allChannels(const StandInServer& server)
{
    QJsonArray all;
    QSet<QString> seen;
    const QJsonObject byOperator = channelTables(server);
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

// The channel with the programme of its schedule airing at the date, and the next one. The
// table's programme id stays with the channel's own programme; any other programme is opened
// by its schedule entry.
QJsonObject dated(QJsonObject channel, const QDateTime& date)
{
    const int channelNumber = channel.value(QLatin1String("id")).toString().toInt();
    const QString ownProgramme = channel.value(QLatin1String("curr_column_name")).toString();
    const auto [now, next] = airingAt(channel, date);
    const QString format = QString::fromLatin1(kServerTimeFormat);
    channel.insert(QStringLiteral("curr_column_name"), now.name);
    channel.insert(QStringLiteral("curr_column_time"), now.start.toString(format));
    channel.insert(QStringLiteral("curr_duration"), QString::number(now.start.secsTo(now.end)));
    channel.insert(QStringLiteral("epg_id"), QString::number(now.epgId(channelNumber)));
    channel.insert(QStringLiteral("next_column_name"), next.name);
    channel.insert(QStringLiteral("next_column_time"), next.start.toString(format));
    channel.insert(QStringLiteral("next_epg_id"), QString::number(next.epgId(channelNumber)));
    if (now.name != ownProgramme)
        channel.insert(QStringLiteral("pid"), QStringLiteral("0"));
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
        channelTables(server).value(request.queryValue(QStringLiteral("prov_id"))).toArray();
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
    const QDateTime now = Scheduler::instance().currentDateTime();
    const int channelNumber = cid.toInt();
    QJsonArray rows;
    for (const Programme& programme : dayOf(channel, day)) {
        const int row = programme.row;
        const bool live = programme.start <= now && now < programme.end;
        // Every fifth channel's guide has gaps: a row without a start and one without a name.
        const bool noStart = channelNumber % 5 == 0 && row == kScheduleSize - 1;
        const bool noName = channelNumber % 5 == 0 && row == 2;
        rows.append(QJsonObject{
            {QStringLiteral("column_time"), noStart ? QJsonValue() : QJsonValue(programme.start.toString(QString::fromLatin1(kServerTimeFormat)))},
            {QStringLiteral("column_name"), noName ? QJsonValue() : QJsonValue(programme.name)},
            {QStringLiteral("column_id"), QString::number(programme.epgId(channelNumber))},
            {QStringLiteral("is_live"), live ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("epg_id"), QString::number(programme.epgId(channelNumber))},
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

namespace {

// A programme's record made from the plain record of the sample: its name, start and length,
// its channel and stream, a picture and a line about it.
QJsonObject programmeRecord(QJsonObject record, qint64 pid, const QString& name, const QString& section, const QString& start,
                            qint64 seconds, const QJsonObject& channel, const QString& picture, const QString& about)
{
    record.insert(QStringLiteral("pid"), pid);
    record.insert(QStringLiteral("program_name"), name);
    record.insert(QStringLiteral("column_name"), section.isEmpty() ? name : section);
    record.insert(QStringLiteral("broadcast_time"), start);
    record.insert(QStringLiteral("curr_duration"), seconds);
    record.insert(QStringLiteral("channel_array"),
                  QJsonArray{QJsonObject{{QStringLiteral("channel_id"), channel.value(QLatin1String("id")).toString()},
                                         {QStringLiteral("ios_stream_url"), channel.value(QLatin1String("ios_play_url")).toString()}}});
    if (!picture.isEmpty())
        record.insert(QStringLiteral("program_img"), QJsonArray{QJsonObject{{QStringLiteral("img_src"), picture}, {QStringLiteral("img_tag"), 0}}});
    QJsonObject more = record.value(QLatin1String("more")).toObject();
    more.insert(QStringLiteral("m_details"), about);
    // A name that already carries its title marks ("电视剧《父母爱情》") is not marked again.
    const QString column = section.isEmpty() ? name : section;
    const QString marked = column.contains(QChar(0x300A)) ? column : QStringLiteral("《%1》").arg(column);
    more.insert(QStringLiteral("lm_details"), QStringLiteral("%1在%2播出。").arg(marked, channel.value(QLatin1String("name")).toString()));
    record.insert(QStringLiteral("more"), more);
    QJsonObject shares = record.value(QLatin1String("shares")).toObject();
    shares.insert(QStringLiteral("title"), name);
    shares.insert(QStringLiteral("content"), about);
    record.insert(QStringLiteral("shares"), shares);
    return record;
}

// A sample programme's record shows tonight's showing: its start keeps its time of day on
// today's date in Beijing time, so that it can be reserved whichever day the server runs.
QJsonObject onToday(QJsonObject record)
{
    const QString format = QString::fromLatin1(kServerTimeFormat);
    const QDateTime start = serverDate(record.value(QLatin1String("broadcast_time")).toString());
    if (!start.isValid())
        return record;
    const QDate today = Scheduler::instance().currentDateTime().toTimeZone(QTimeZone(kServerTimeZone)).date();
    record.insert(QStringLiteral("broadcast_time"), QDateTime(today, start.time(), start.timeZone()).toString(format));
    return record;
}

QJsonObject channelById(const StandInServer& server, const QString& id)
{
    for (const QJsonValue& value : allChannels(server)) {
        if (value.toObject().value(QLatin1String("id")).toString() == id)
            return value.toObject();
    }
    return {};
}

// The record of a row of a channel's schedule on a day, carrying `id`; none when the channel or
// the row does not exist.
std::optional<QJsonObject> scheduleRecord(const StandInServer& server, const QJsonObject& plain, qint64 id, int channelNumber,
                                          const QDate& day, int row)
{
    const QJsonObject channel = channelById(server, QString::number(channelNumber));
    if (channel.isEmpty() || row < 0 || row >= kScheduleSize)
        return std::nullopt;
    const Programme entry = dayOf(channel, day).at(row);
    return programmeRecord(plain, id, entry.name, QString(), entry.start.toString(QString::fromLatin1(kServerTimeFormat)),
                           entry.start.secsTo(entry.end), channel, QString(),
                           QStringLiteral("%1，%2 %3播出。").arg(entry.name, channel.value(QLatin1String("name")).toString(),
                                                              entry.start.toString(QStringLiteral("HH:mm"))));
}

} // namespace

StandInResponse GuideOperations::programDetail(const StandInServer& server, const StandInRequest& request)
{
    const QJsonObject all = sample(server, QStringLiteral("pgm_details"));
    const QString rid = request.queryValue(QStringLiteral("rid"));
    const bool programme = request.queryValue(QStringLiteral("type")) == QLatin1String("1");
    const QJsonObject records = all.value(QLatin1String("records")).toObject();
    const QJsonObject plain = all.value(QLatin1String("default")).toObject();
    // A programme ("1") is found by its id, a hot section's programme by its section id.
    if (programme && records.contains(rid))
        return jsonAnswer(onToday(records.value(rid).toObject()));
    if (programme) {
        const QJsonObject sections = sample(server, QStringLiteral("rec_lanmu"));
        for (const QString& category : sections.keys()) {
            for (const QJsonValue& value : sections.value(category).toArray()) {
                const QJsonObject item = value.toObject();
                if (QString::number(item.value(QLatin1String("lanmu_id")).toInteger()) != rid)
                    continue;
                const QJsonObject channel = channelById(server, item.value(QLatin1String("channel_id")).toString());
                const QString name = item.value(QLatin1String("curr_column_name")).toString();
                const QString picture = item.value(QLatin1String("curr_column_img")).toArray().first()[QLatin1String("img_big")].toString();
                const QString about = item.value(QLatin1String("intro")).toString();
                return jsonAnswer(programmeRecord(plain, rid.toLongLong(), name, item.value(QLatin1String("lanmu_name")).toString(),
                                                  item.value(QLatin1String("curr_column_time")).toString(),
                                                  item.value(QLatin1String("curr_duration")).toInteger(3600), channel, picture,
                                                  about.isEmpty() ? QStringLiteral("%1，敬请收看。").arg(name) : about));
            }
        }
    }
    // A schedule entry ("0"), or a schedule row's column ("1"): the programme of that row of its
    // channel's schedule on that row's day.
    const qint64 entry = rid.toLongLong();
    if (const auto record = scheduleRecord(server, plain, entry, int(entry / kEntriesPerDay / kDaysPerChannel),
                                           kFirstDay.addDays(entry / kEntriesPerDay % kDaysPerChannel), int(entry % kEntriesPerDay) - 1))
        return jsonAnswer(*record);
    QJsonObject record = plain;
    record.insert(QStringLiteral("pid"), rid.toLongLong());
    return jsonAnswer(record);
}

qint64 GuideOperations::scheduleEntryId(int channel, const QDate& day, int row)
{
    return (qint64(channel) * kDaysPerChannel + kFirstDay.daysTo(day)) * kEntriesPerDay + row + 1;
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
