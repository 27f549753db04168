#include "data/DBHelper.h"

#include "data/DataLog.h"
#include "helpers/AppConfigure.h"
#include "helpers/DateUtils.h"
#include "data/records/JsonLenient.h"
#include "engine/CXDBManager.h"
#include "engine/RemoteDevice.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Scheduler.h"
#include "platform/core/UserDefaults.h"
#include "platform/store/StoreTransaction.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QtDebug>

#include <algorithm>

namespace {

constexpr auto kServerDateFormat = "yyyy-MM-dd HH:mm:ss";
constexpr auto kNoNextProgramme = "暂无节目";
constexpr auto kLocalGroup = "3";
constexpr int kGroupCount = 5; // group digits "1" to "5"

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// The pieces of comma-joined id lists, each once, in first-seen order; empty pieces dropped.
QStringList distinctPieces(const QStringList& lists)
{
    QStringList pieces;
    QSet<QString> seen;
    for (const QString& list : lists) {
        for (const QString& piece : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (!seen.contains(piece)) {
                seen.insert(piece);
                pieces << piece;
            }
        }
    }
    return pieces;
}

QVariantList toVariantList(const QStringList& texts)
{
    QVariantList list;
    list.reserve(texts.size());
    for (const QString& text : texts) {
        list << text;
    }
    return list;
}

// The value of one JSON key for an attribute: absent and null both give null.
QVariant jsonAttribute(const QJsonObject& item, const char* name)
{
    return ManagedObject::attributeValue(item.value(QLatin1String(name)));
}

QDateTime serverDate(const QString& text)
{
    return dateFromString(text, key(kServerDateFormat));
}

// The server's times of one answer, each text parsed once: a channel list repeats the same
// half-hour marks on most of its channels.
class ServerDates final {
public:
    QDateTime at(const QJsonValue& value)
    {
        if (!value.isString()) {
            return QDateTime();
        }
        const QString text = value.toString();
        auto found = m_parsed.constFind(text);
        if (found == m_parsed.cend()) {
            found = m_parsed.insert(text, serverDate(text));
        }
        return found.value();
    }

private:
    QHash<QString, QDateTime> m_parsed;
};

void fillChannel(Channel& channel, const QJsonObject& item, ServerDates& dates)
{
    channel.setValue(QStringLiteral("name"), jsonAttribute(item, "name"));
    channel.setValue(QStringLiteral("curPGMLength"), jsonAttribute(item, "curr_duration"));
    channel.setValue(QStringLiteral("curPGMName"), jsonAttribute(item, "curr_column_name"));
    channel.setValue(QStringLiteral("curPGMTime"), dates.at(item.value(QLatin1String("curr_column_time"))));
    channel.setValue(QStringLiteral("epgId"), jsonAttribute(item, "epg_id"));
    const QJsonValue icon = item.value(QLatin1String("icon"));
    channel.setValue(QStringLiteral("icon"), icon.isNull() ? QVariant(QStringLiteral("")) : jsonAttribute(item, "icon"));
    const QJsonValue nextName = item.value(QLatin1String("next_column_name"));
    channel.setValue(QStringLiteral("nextPGMName"),
                     nextName.isNull() ? QVariant(QString::fromUtf8(kNoNextProgramme)) : jsonAttribute(item, "next_column_name"));
    channel.setValue(QStringLiteral("nextPGMTime"), dates.at(item.value(QLatin1String("next_column_time"))));
    channel.setValue(QStringLiteral("nextEpgId"), jsonAttribute(item, "next_epg_id"));
    channel.setValue(QStringLiteral("pid"), jsonAttribute(item, "pid"));
    // A number is kept as its decimal text ("3"), text as it is.
    channel.setString(QStringLiteral("tagId"), JsonLenient::textValue(item.value(QLatin1String("tag_id"))));
    channel.setValue(QStringLiteral("playUrl"), jsonAttribute(item, "ios_play_url"));
    channel.setValue(QStringLiteral("isHD"), jsonAttribute(item, "is_hd"));
    channel.setValue(QStringLiteral("pgmCid"), jsonAttribute(item, "cat_id"));

    // Without a picture list the row keeps its picture.
    const QJsonValue images = item.value(QLatin1String("curr_column_img"));
    if (images.isArray() && !images.toArray().isEmpty()) {
        const QJsonObject first = images.toArray().first().toObject();
        channel.setValue(QStringLiteral("pgmPicType"),
                         JsonLenient::int32Value(first.value(QLatin1String("img_tag"))) != 0 ? 2 : 1);
        const QJsonValue big = first.value(QLatin1String("img_big"));
        channel.setValue(QStringLiteral("pgmPic"), big.isNull() ? QVariant(QStringLiteral("")) : jsonAttribute(first, "img_big"));
    }

    channel.setValue(QStringLiteral("columnSortid"),
                     item.contains(QLatin1String("column_sortid")) ? jsonAttribute(item, "column_sortid") : QVariant(0));
    channel.setValue(QStringLiteral("parentId"),
                     item.contains(QLatin1String("parent_id")) ? jsonAttribute(item, "parent_id") : QVariant(0));
}

// An id of a list as the store compares it: its integer value, when it has one.
std::optional<qint64> idValue(const QVariant& id)
{
    const QVariant coerced = EntityDescription::coerce(AttributeType::Integer, id);
    if (!coerced.isValid()) {
        return std::nullopt;
    }
    return coerced.toLongLong();
}

} // namespace

corvex::Seam<DBHelper>& DBHelper::seam()
{
    static corvex::Seam<DBHelper> seam([] { return std::make_shared<DBHelper>(); });
    return seam;
}

DBHelper& DBHelper::instance()
{
    return *seam().get();
}

DBHelper::DBHelper() = default;
DBHelper::~DBHelper() = default;

// ---------------------------------------------------------------------------------------------
// Stack

std::shared_ptr<const ObjectModel> DBHelper::managedObjectModel()
{
    if (!m_model) {
        // The app's entities and the engine's, so the app can count the engine's remotes.
        QList<EntityDescriptionPtr> entities{
            Channel::entityDescription(),
            AreaChannel::entityDescription(),
            ChannelRecent::entityDescription(),
            OrderedLivPgm::entityDescription(),
            Section::entityDescription(),
            Interact::entityDescription(),
            EntityDescription::make<ManagedObject>(key(kNewsFavoriteEntity), 1,
                                                   {{QStringLiteral("articleId"), AttributeType::Integer},
                                                    {QStringLiteral("title"), AttributeType::String},
                                                    {QStringLiteral("saveDate"), AttributeType::Date}},
                                                   {{QStringLiteral("articleId")}}),
            EntityDescription::make<ManagedObject>(key(kNewsCategoryEntity), 1,
                                                   {{QStringLiteral("sid"), AttributeType::Integer},
                                                    {QStringLiteral("name"), AttributeType::String},
                                                    {QStringLiteral("pgmId"), AttributeType::Integer},
                                                    {QStringLiteral("display"), AttributeType::Bool},
                                                    {QStringLiteral("order"), AttributeType::Integer}},
                                                   {{QStringLiteral("sid")}}),
        };
        entities << CXDBManager::engineEntities();
        m_model = std::make_shared<ObjectModel>(entities);
    }
    return m_model;
}

std::shared_ptr<PersistentStoreCoordinator> DBHelper::persistentStoreCoordinator()
{
    if (!m_coordinator) {
        m_coordinator = std::make_shared<PersistentStoreCoordinator>(managedObjectModel());
        const QString path = QDir(applicationDocumentsDirectory()).filePath(key(kStoreFileName));
        QString error;
        const bool opened = m_coordinator->addSQLiteStore(path, &error);
        if (!opened)
            qCWarning(lcData, "The app database could not be opened: %s", qPrintable(error));
        // The engine's stack opens the same file: whichever comes first finds the problem (a
        // broken file is moved aside only once) and tells it in the engine's words.
        CXDBManager::reportStoreProblem(*m_coordinator, opened);
    }
    return m_coordinator;
}

ManagedObjectContext* DBHelper::managedObjectContext()
{
    if (!m_context) {
        const auto coordinator = persistentStoreCoordinator();
        if (!coordinator) {
            return nullptr;
        }
        m_context = std::make_unique<ManagedObjectContext>(coordinator);
    }
    return m_context.get();
}

QString DBHelper::applicationDocumentsDirectory()
{
    return AppInfo::instance().documentsPath();
}

bool DBHelper::saveContext()
{
    ManagedObjectContext* context = managedObjectContext();
    if (context == nullptr) {
        return false;
    }
    if (!context->hasChanges()) {
        return true;
    }
    QString error;
    if (!context->save(&error)) {
        qCWarning(lcData, "Saving the app database failed: %s", qPrintable(error));
        return false;
    }
    return true;
}

QList<ManagedObjectPtr> DBHelper::fetchObjects(const QString& entity, const Predicate& predicate,
                                               const QList<SortDescriptor>& sort, int limit, bool* ok)
{
    ManagedObjectContext* context = managedObjectContext();
    if (context == nullptr) {
        if (ok != nullptr) {
            *ok = false;
        }
        return {};
    }
    return context->executeFetchRequest({entity, predicate, sort, limit, 0}, ok);
}

template <class T>
QList<std::shared_ptr<T>> DBHelper::fetch(const Predicate& predicate, const QList<SortDescriptor>& sort, int limit,
                                          bool* ok)
{
    QList<std::shared_ptr<T>> typed;
    for (const auto& object : fetchObjects(T::entityDescription()->name(), predicate, sort, limit, ok)) {
        typed << std::static_pointer_cast<T>(object);
    }
    return typed;
}

// ---------------------------------------------------------------------------------------------
// Channel lookups

ChannelPtr DBHelper::insertChannel()
{
    ManagedObjectContext* context = managedObjectContext();
    if (context == nullptr) {
        return nullptr;
    }
    ChannelPtr channel = context->insert<Channel>();
    channel->setStatus(0);
    return channel;
}

ChannelPtr DBHelper::channelWithCid(const QVariant& cid, qint64 providerId)
{
    const auto rows = fetch<Channel>(Predicate::equal(QStringLiteral("cid"), cid)
                                         && Predicate::equal(QStringLiteral("providerId"), providerId),
                                     {}, 1);
    return rows.isEmpty() ? nullptr : rows.first();
}

ChannelPtr DBHelper::channelWithCid(const QVariant& cid)
{
    return channelWithCid(cid, 0);
}

QList<ChannelPtr> DBHelper::channelWithIds(const QVariantList& ids, qint64 providerId)
{
    return fetch<Channel>(Predicate::in(QStringLiteral("cid"), ids)
                          && Predicate::equal(QStringLiteral("providerId"), providerId));
}

QList<ChannelPtr> DBHelper::orderChannelWithIds(const QVariantList& ids, qint64 providerId)
{
    QHash<qint64, qsizetype> position;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (const auto id = idValue(ids.at(i)); id && !position.contains(*id)) {
            position.insert(*id, i);
        }
    }
    QList<ChannelPtr> rows = channelWithIds(ids, providerId);
    std::stable_sort(rows.begin(), rows.end(), [&position](const ChannelPtr& a, const ChannelPtr& b) {
        return position.value(a->cid()) < position.value(b->cid());
    });
    return rows;
}

QList<ChannelPtr> DBHelper::favorChannelsWithIds(const QVariantList& ids, qint64 providerId)
{
    return fetch<Channel>(Predicate::in(QStringLiteral("cid"), ids)
                          && Predicate::equal(QStringLiteral("status"), qint64(Channel::Liked))
                          && Predicate::equal(QStringLiteral("providerId"), providerId));
}

QList<ChannelPtr> DBHelper::favorChannelsWithProviderId(qint64 providerId)
{
    return favorChannelsWithIds(toVariantList(channelIdsWithProviderId(providerId)), providerId);
}

QVariantList DBHelper::groupIdsOfProvider(qint64 providerId)
{
    return toVariantList(channelIdsOfProvider(providerId).split(QLatin1Char(','), Qt::SkipEmptyParts));
}

QList<ChannelPtr> DBHelper::channelListWithPGMCid(qint64 pgmCid, qint64 providerId)
{
    const auto rows = fetch<Channel>(Predicate::equal(QStringLiteral("pgmCid"), pgmCid)
                                         && Predicate::in(QStringLiteral("cid"), groupIdsOfProvider(providerId))
                                         && Predicate::equal(QStringLiteral("providerId"), providerId),
                                     {{QStringLiteral("columnSortid"), true}});
    return filterPGMWithList(rows);
}

QList<ChannelPtr> DBHelper::filterPGMWithList(const QList<ChannelPtr>& list)
{
    const bool onlyHD = UserDefaults::standardUserDefaults().boolForKey(key(kOnlyHDKey));
    QList<ChannelPtr> kept = list;
    for (const ChannelPtr& sd : list) {
        for (const ChannelPtr& hd : list) {
            if (sd->cid() == hd->parentId()) {
                kept.removeAll(onlyHD ? sd : hd);
            }
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const ChannelPtr& a, const ChannelPtr& b) { return a->isHD() && !b->isHD(); });
    return kept;
}

std::optional<QList<ChannelPtr>> DBHelper::localPGMsWithProvider(qint64 providerId)
{
    QStringList lists;
    for (const AreaChannelPtr& row : areaChannelsWithTagIds(key(kLocalGroup), providerId)) {
        lists << row->channelIds();
    }
    const QStringList ids = distinctPieces(lists);
    if (ids.isEmpty()) {
        return std::nullopt;
    }
    return channelWithIds(toVariantList(ids), providerId);
}

QList<ChannelPtr> DBHelper::localCooperativePrograms()
{
    const QStringList ids = localCooperativeChannelsWithCityId(AppConfigure::areaId().toLongLong());
    if (ids.isEmpty()) {
        return {};
    }
    return channelWithIds(toVariantList(ids), 0);
}

QString DBHelper::channelIdsOfTagIds(const QString& tagIds)
{
    const auto rows = fetch<Channel>(Predicate::contains(QStringLiteral("tagId"), tagIds),
                                     {{QStringLiteral("orderId"), true}});
    if (rows.isEmpty()) {
        return QString();
    }
    QStringList ids;
    for (const ChannelPtr& row : rows) {
        ids << QString::number(row->cid());
    }
    return ids.join(QLatin1Char(','));
}

qint64 DBHelper::localChannelMaxControlId()
{
    const auto rows = fetch<Channel>({}, {{QStringLiteral("controlId"), false}}, 1);
    return rows.isEmpty() ? 0 : rows.first()->controlId() + 1;
}

QString DBHelper::outdatedChannelsWithProvider(qint64 providerId)
{
    const double offset = UserDefaults::standardUserDefaults().doubleForKey(key(AppConfigure::kSystemTimeKey));
    const QDateTime now = Scheduler::instance().currentDateTime().addMSecs(static_cast<qint64>(offset * 1000.0));
    // Only the operator's own rows: the channel update writes to those alone, so another
    // operator's outdated row of a shared id would be asked for again every minute.
    const auto rows = fetch<Channel>((Predicate::equal(QStringLiteral("curPGMTime"), QVariant())
                                      || Predicate::equal(QStringLiteral("nextPGMTime"), QVariant())
                                      || Predicate::less(QStringLiteral("nextPGMTime"), now))
                                     && Predicate::in(QStringLiteral("cid"), groupIdsOfProvider(providerId))
                                     && Predicate::equal(QStringLiteral("providerId"), providerId));
    QStringList ids;
    for (const ChannelPtr& row : rows) {
        ids << QString::number(row->cid());
    }
    return ids.join(QLatin1Char(','));
}

// ---------------------------------------------------------------------------------------------
// Channel groups

QList<AreaChannelPtr> DBHelper::areaChannelsWithProviderId(qint64 providerId)
{
    return fetch<AreaChannel>(Predicate::equal(QStringLiteral("providerId"), providerId));
}

QList<AreaChannelPtr> DBHelper::areaChannelsWithTagIds(const QString& tagIds, qint64 providerId)
{
    const QStringList digits = tagIds.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (digits.isEmpty()) {
        return areaChannelsWithProviderId(providerId);
    }
    return fetch<AreaChannel>(Predicate::equal(QStringLiteral("providerId"), providerId)
                              && Predicate::in(QStringLiteral("tagIds"), toVariantList(digits)));
}

AreaChannelPtr DBHelper::areaChannelWithTagIds(const QString& tagIds, qint64 providerId)
{
    const auto rows = areaChannelsWithTagIds(tagIds, providerId);
    return rows.isEmpty() ? nullptr : rows.first();
}

QString DBHelper::channelIdsOfProvider(qint64 providerId)
{
    QStringList lists;
    for (const AreaChannelPtr& row : areaChannelsWithProviderId(providerId)) {
        if (!row->channelIds().isEmpty()) {
            lists << row->channelIds();
        }
    }
    return lists.join(QLatin1Char(','));
}

QStringList DBHelper::channelIdsWithProviderId(qint64 providerId)
{
    QStringList lists;
    for (const AreaChannelPtr& row : areaChannelsWithProviderId(providerId)) {
        lists << row->channelIds();
    }
    return distinctPieces(lists);
}

QList<AreaChannelPtr> DBHelper::localCooperativeChannelsId(qint64 cityId)
{
    return fetch<AreaChannel>(Predicate::equal(QStringLiteral("cityId"), cityId)
                              && Predicate::equal(QStringLiteral("tagIds"), key(kLocalGroup)));
}

QStringList DBHelper::localCooperativeChannelsWithCityId(qint64 cityId)
{
    QStringList lists;
    for (const AreaChannelPtr& row : localCooperativeChannelsId(cityId)) {
        lists << row->channelIds();
    }
    return distinctPieces(lists);
}

AreaChannelPtr DBHelper::saveAreaChannelWithCids(const QString& cids, const QString& tagIds, qint64 providerId)
{
    AreaChannelPtr row = areaChannelWithTagIds(tagIds, providerId);
    if (row) {
        if (!cids.isEmpty()) {
            row->setChannelIds(distinctPieces({row->channelIds(), cids}).join(QLatin1Char(',')));
        }
        return row;
    }
    ManagedObjectContext* context = managedObjectContext();
    if (context == nullptr) {
        return nullptr;
    }
    row = context->insert<AreaChannel>();
    row->setString(QStringLiteral("tagIds"), tagIds);
    row->setChannelIds(cids.isEmpty() ? QString() : cids);
    row->setValue(QStringLiteral("providerId"), providerId);
    return row;
}

bool DBHelper::didAreaChannelUpdate(qint64 providerId)
{
    return !fetch<AreaChannel>(Predicate::equal(QStringLiteral("providerId"), providerId), {}, 1).isEmpty();
}

// ---------------------------------------------------------------------------------------------
// Merge

void DBHelper::parseChannel(Channel& channel, const QJsonObject& item)
{
    ServerDates dates;
    fillChannel(channel, item, dates);
}

void DBHelper::updateChannelList(const QJsonArray& list, quint64 providerId)
{
    ManagedObjectContext* context = managedObjectContext();
    if (context == nullptr) {
        return;
    }
    const ChangeScope merge(*context);
    const auto operatorId = static_cast<qint64>(providerId);

    // The operator's rows, read once; of two rows with one cid the first is the one kept.
    bool ok = false;
    const auto stored = fetch<Channel>(Predicate::equal(QStringLiteral("providerId"), operatorId), {}, 0, &ok);
    if (!ok) {
        // Without the stored rows every channel would be added a second time.
        qCWarning(lcData, "The channel list could not be merged: the stored channels cannot be read");
        return;
    }
    QHash<qint64, ChannelPtr> byCid;
    byCid.reserve(stored.size() + list.size());
    for (const ChannelPtr& row : stored) {
        if (!row->isNil(QStringLiteral("cid")) && !byCid.contains(row->cid())) {
            byCid.insert(row->cid(), row);
        }
    }

    ServerDates dates;
    QStringList groups[kGroupCount];
    for (const QJsonValue& value : list) {
        const QJsonObject item = value.toObject();
        // An item without a usable id cannot be matched again and would pollute the groups.
        const auto cid = idValue(jsonAttribute(item, "id"));
        if (!cid) {
            qCWarning(lcData, "A channel item without an id was skipped");
            continue;
        }
        ChannelPtr channel = byCid.value(*cid);
        if (!channel) {
            channel = insertChannel();
            channel->setValue(QStringLiteral("controlId"), jsonAttribute(item, "control_id"));
            channel->setOrderId(JsonLenient::int64Value(item.value(QLatin1String("sort_id"))));
            channel->setCid(*cid);
            channel->setProviderId(operatorId);
            byCid.insert(*cid, channel);
        }
        fillChannel(*channel, item, dates);

        // A channel without groups joins none of them.
        const QString tags = channel->tagId();
        if (tags.isEmpty()) {
            continue;
        }
        for (int digit = 1; digit <= kGroupCount; ++digit) {
            if (tags.contains(QString::number(digit))) {
                groups[digit - 1] << QString::number(*cid);
            }
        }
    }

    for (int digit = 1; digit <= kGroupCount; ++digit) {
        const QStringList& ids = groups[digit - 1];
        saveAreaChannelWithCids(ids.isEmpty() ? QString() : ids.join(QLatin1Char(',')), QString::number(digit),
                                operatorId);
    }
    saveContext();
}

// ---------------------------------------------------------------------------------------------
// Recent channels

ChannelRecentPtr DBHelper::saveRecentChannel(qint64 cid, qint64 providerId, const QDateTime& datetime)
{
    ManagedObjectContext* context = managedObjectContext();
    if (context == nullptr) {
        return nullptr;
    }
    // One operation: a failed save undoes it, so nothing unsaved stays behind as if saved.
    const ChangeScope operation(*context);
    ChannelRecentPtr row = recentChannelWithCid(cid, providerId);
    if (!row) {
        row = context->insert<ChannelRecent>();
        row->setValue(QStringLiteral("cid"), cid);
    }
    row->setValue(QStringLiteral("providerId"), providerId);
    row->setValue(QStringLiteral("timestamp"), datetime);
    if (!saveContext()) {
        return nullptr;
    }
    return row;
}

ChannelRecentPtr DBHelper::recentChannelWithCid(qint64 cid, qint64 providerId)
{
    const auto rows = fetch<ChannelRecent>(Predicate::equal(QStringLiteral("cid"), cid)
                                           && Predicate::equal(QStringLiteral("providerId"), providerId));
    return rows.isEmpty() ? nullptr : rows.last();
}

ChannelPtr DBHelper::lastRecentChannel()
{
    const auto rows = fetch<ChannelRecent>({}, {{QStringLiteral("timestamp"), false}}, 1);
    return rows.isEmpty() ? nullptr : channelWithCid(QVariant::fromValue(rows.first()->cid()), rows.first()->providerId());
}

std::optional<QList<ChannelPtr>> DBHelper::recentChannelsWithProvider(qint64 providerId)
{
    const auto rows = fetch<ChannelRecent>(Predicate::equal(QStringLiteral("providerId"), providerId),
                                           {{QStringLiteral("timestamp"), false}});
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    QVariantList ids;
    for (const ChannelRecentPtr& row : rows) {
        ids << QString::number(row->cid());
    }
    return orderChannelWithIds(ids, providerId);
}

// ---------------------------------------------------------------------------------------------
// Reservations

QList<OrderedLivPgmPtr> DBHelper::fetchAllOrderedLivePgms()
{
    return fetch<OrderedLivPgm>({}, {{QStringLiteral("cid"), false}});
}

bool DBHelper::fetchOrderPgmIsSaveWithPid(qint64 pid, qint64 cid, const QString& broadcastTime)
{
    return !fetch<OrderedLivPgm>(Predicate::equal(QStringLiteral("pid"), pid)
                                     && Predicate::equal(QStringLiteral("cid"), cid)
                                     && Predicate::equal(QStringLiteral("broadcast_time"), broadcastTime),
                                 {}, 1)
                .isEmpty();
}

bool DBHelper::saveOneOrderLivePgmWithDatas(const LiveProgram& program)
{
    ManagedObjectContext* context = managedObjectContext();
    if (context == nullptr) {
        return false;
    }
    // A refused save takes the row back: it must not reach the store with a later save after
    // the user was told the reservation failed.
    StoreTransaction action(*context);
    const auto row = context->insert<OrderedLivPgm>();
    row->setValue(QStringLiteral("cid"), static_cast<qint64>(program.cid));
    row->setString(QStringLiteral("channel_name"), program.channel_name);
    row->setString(QStringLiteral("channel_icon"), program.channel_icon);
    row->setString(QStringLiteral("channel_controlId"), program.channel_controlId);
    row->setValue(QStringLiteral("pid"), static_cast<qint64>(program.pid));
    row->setValue(QStringLiteral("epgId"), program.epg_id);
    row->setString(QStringLiteral("pgm_name"), program.pgm_name);
    row->setString(QStringLiteral("broadcast_time"), program.broadcast_time);
    row->setValue(QStringLiteral("curr_duration"), static_cast<qint64>(program.curr_duration));
    row->setString(QStringLiteral("pgm_imgSrc"), program.img_v_src.isEmpty() ? program.img_src : program.img_v_src);
    QString error;
    if (!action.commit(&error)) {
        qCWarning(lcData, "Saving a reservation failed: %s", qPrintable(error));
        return false;
    }
    return true;
}

bool DBHelper::deleteOneOrderLivePgmWithPid(qint64 pid, qint64 cid)
{
    ManagedObjectContext* context = managedObjectContext();
    if (context == nullptr) {
        return false;
    }
    StoreTransaction action(*context);
    const auto rows = fetch<OrderedLivPgm>(Predicate::equal(QStringLiteral("pid"), pid)
                                           && Predicate::equal(QStringLiteral("cid"), cid));
    if (!rows.isEmpty()) {
        context->deleteObject(rows.last());
    }
    QString error;
    const bool saved = action.commit(&error);
    if (!saved) {
        qCWarning(lcData, "Deleting a reservation failed: %s", qPrintable(error));
    }
    return saved;
}

// ---------------------------------------------------------------------------------------------
// Hot sections

QList<ChannelModel> DBHelper::saveHotsSections(const QList<ChannelModel>& items, qint64 category)
{
    ManagedObjectContext* context = managedObjectContext();
    if (context == nullptr) {
        return {};
    }
    const ChangeScope operation(*context);
    QList<ChannelModel> displayed;
    for (const ChannelModel& item : items) {
        const QDateTime deadline = serverDate(item.deadline);
        SectionPtr row = sectionWithId(item.sectionId, category);
        if (row) {
            // The user's choice holds until the server names a new deadline. An answer without
            // one says nothing new, so it leaves the row alone; a row that never had one takes
            // the first answer that has.
            if (deadline.isValid() && row->datetime() != deadline) {
                row->setDisplay(item.display);
                row->setValue(QStringLiteral("datetime"), deadline);
                row->setString(QStringLiteral("name"), item.sectionName);
            }
        } else {
            row = context->insert<Section>();
            row->setValue(QStringLiteral("sid"), item.sectionId);
            row->setValue(QStringLiteral("cid"), category);
            row->setDisplay(item.display);
            row->setString(QStringLiteral("name"), item.sectionName);
            row->setValue(QStringLiteral("datetime"), deadline);
        }
        if (row->display()) {
            displayed << item;
        }
    }
    saveContext();
    return displayed;
}

std::optional<QList<SectionPtr>> DBHelper::sectionsWithPredicate(const Predicate& predicate)
{
    bool ok = true;
    auto rows = fetch<Section>(predicate, {}, 0, &ok);
    if (!ok) {
        return std::nullopt;
    }
    return rows;
}

SectionPtr DBHelper::sectionWithId(qint64 sid, qint64 category)
{
    const auto rows = fetch<Section>(Predicate::equal(QStringLiteral("sid"), sid)
                                         && Predicate::equal(QStringLiteral("cid"), category),
                                     {}, 1);
    return rows.isEmpty() ? nullptr : rows.first();
}

QList<SectionPtr> DBHelper::displayedSectionsInCategory(qint64 category)
{
    return fetch<Section>(Predicate::equal(QStringLiteral("display"), true)
                          && Predicate::equal(QStringLiteral("cid"), category));
}

QList<ChannelModel> DBHelper::displayedHotsIn(const QList<ChannelModel>& items, qint64 category)
{
    QSet<qint64> shown;
    for (const SectionPtr& row : displayedSectionsInCategory(category)) {
        shown.insert(row->sid());
    }
    QList<ChannelModel> displayed;
    for (const ChannelModel& item : items) {
        if (shown.contains(item.sectionId)) {
            displayed << item;
        }
    }
    return displayed;
}

// ---------------------------------------------------------------------------------------------
// News favourites and categories

bool DBHelper::isFavoriteNews(qint64 articleId)
{
    return !fetchObjects(key(kNewsFavoriteEntity), Predicate::equal(QStringLiteral("articleId"), articleId), {}, 1)
                .isEmpty();
}

void DBHelper::deleteOneFavoriteNews(qint64 articleId)
{
    const auto rows =
        fetchObjects(key(kNewsFavoriteEntity), Predicate::equal(QStringLiteral("articleId"), articleId), {}, 1);
    if (rows.isEmpty()) {
        return;
    }
    managedObjectContext()->deleteObject(rows.first());
    saveContext();
}

std::optional<QList<ManagedObjectPtr>> DBHelper::newsCategoriesWithPredicate(const Predicate& predicate)
{
    bool ok = true;
    auto rows = fetchObjects(key(kNewsCategoryEntity), predicate, {{QStringLiteral("order"), true}}, 0, &ok);
    if (!ok) {
        return std::nullopt;
    }
    return rows;
}

QList<ManagedObjectPtr> DBHelper::loadHideNewsCatesInSection(qint64 sid)
{
    return newsCategoriesWithPredicate(Predicate::equal(QStringLiteral("display"), false)
                                       && Predicate::equal(QStringLiteral("sid"), sid))
        .value_or(QList<ManagedObjectPtr>());
}

// ---------------------------------------------------------------------------------------------
// Interactions

InteractPtr DBHelper::interactWithInteractId(qint64 interactId)
{
    if (interactId == 0) {
        return newInteract();
    }
    const auto rows = fetch<Interact>(Predicate::equal(QStringLiteral("proj_id"), QString::number(interactId)),
                                      {{QStringLiteral("updateTime"), true}}, 1);
    return rows.isEmpty() ? nullptr : rows.first();
}

InteractPtr DBHelper::newInteract()
{
    ManagedObjectContext* context = managedObjectContext();
    return context == nullptr ? nullptr : context->insert<Interact>();
}

bool DBHelper::saveNewInteract()
{
    ManagedObjectContext* context = managedObjectContext();
    if (context == nullptr) {
        return false;
    }
    QString error;
    const bool saved = context->save(&error);
    if (!saved) {
        qCWarning(lcData, "Saving an interaction failed: %s", qPrintable(error));
    }
    return saved;
}

QList<InteractPtr> DBHelper::localAllInteractions()
{
    return fetch<Interact>({}, {{QStringLiteral("updateTime"), true}});
}

QList<InteractPtr> DBHelper::historyRecordInteracts()
{
    return fetch<Interact>(Predicate::greater(QStringLiteral("clickCount"), 0), {{QStringLiteral("updateTime"), false}});
}

QList<InteractPtr> DBHelper::dynamicInteracts()
{
    const auto rows =
        fetch<Interact>(Predicate::equal(QStringLiteral("isDynamic"), true), {{QStringLiteral("updateTime"), true}});
    return rows.isEmpty() ? minClickCountsInteracts() : rows;
}

QList<InteractPtr> DBHelper::minClickCountsInteracts()
{
    return fetch<Interact>(Predicate::equal(QStringLiteral("isDynamic"), false), {{QStringLiteral("clickCount"), true}});
}

InteractPtr DBHelper::lastInteract(const QString& projId)
{
    const auto rows =
        fetch<Interact>(Predicate::equal(QStringLiteral("proj_id"), projId), {{QStringLiteral("updateTime"), true}});
    return rows.isEmpty() ? nullptr : rows.last();
}

void DBHelper::updateInteract(const QString& projId)
{
    const InteractPtr row = lastInteract(projId);
    if (!row) {
        return;
    }
    row->setClickCount(row->clickCount() + 1);
    row->setUpdateTime(Scheduler::instance().currentDateTime());
    saveContext();
}

void DBHelper::updateInteractDynamicState(const QString& projId, bool state)
{
    const InteractPtr row = lastInteract(projId);
    if (!row) {
        return;
    }
    row->setIsDynamic(state);
    saveContext();
}


// ---------------------------------------------------------------------------------------------
// Remotes

bool DBHelper::whetherHaveRemoteDevice()
{
    ManagedObjectContext* context = managedObjectContext();
    if (context == nullptr) {
        return false;
    }
    return context->countForFetchRequest({RemoteDevice::entityDescription()->name(), {}, {}, 1, 0}) > 0;
}
