/*
 * Gives the app one shared DBHelper, reached through a seam, that builds its store stack lazily:
 * first the object model, then a coordinator on the SQLite file in the documents folder, then one
 * context on that coordinator. Every query goes through fetchObjects and the typed fetch template.
 * A method that gets no context returns null, empty, false or a failed ok flag instead of touching
 * the store. Inserts and edits stay pending in the context until saveContext, a direct save or a
 * StoreTransaction commits them. Channel list merges are passed to ChannelListMerge and
 * hot-section merges to HotSections, each built on this helper.
 */
#include "data/DBHelper.h"

#include "data/AppObjectModel.h"
#include "data/ChannelListMerge.h"
#include "data/DataLog.h"
#include "data/HotSections.h"
#include "data/IdLists.h"
#include "data/records/ChannelItemReader.h"
#include "engine/CXDBManager.h"
#include "engine/RemoteDevice.h"
#include "helpers/AppConfigure.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Scheduler.h"
#include "platform/core/UserDefaults.h"
#include "platform/store/StoreTransaction.h"

#include <QDir>
#include <QHash>
#include <QtDebug>

#include <algorithm>

namespace {

constexpr auto kLocalGroup = "3";

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

corvex::Seam<DBHelper>& DBHelper::seam()
{
    // instance dereferences whatever the seam's get returns; the seam's factory makes a default
    // DBHelper.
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
    // The model is built once and kept, so later calls return the same model.
    if (!m_model) {
        m_model = AppObjectModel::make();
    }
    return m_model;
}

std::shared_ptr<PersistentStoreCoordinator> DBHelper::persistentStoreCoordinator()
{
    if (!m_coordinator) {
        // The coordinator is kept even when the file fails to open. The open is therefore not
        // retried on later calls, and managedObjectContext still gets a coordinator.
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
        // There is one context for the helper's lifetime, and every method below shares its
        // pending changes.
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
    // A context with nothing pending is reported as saved without calling save.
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
    // Without a context, ok (when given) is set to false here. Otherwise the context fills it.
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
    // Each row is cast statically to T. The entity name comes from T's own description, so every
    // row returned belongs to that entity.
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
    // Same default as AppTables::insertChannel. The row stays pending until a save.
    channel->setStatus(0);
    return channel;
}

ChannelPtr DBHelper::channelWithCid(const QVariant& cid, qint64 providerId)
{
    // cid is a QVariant, so callers may pass a number or text. With a limit of 1 this gives the
    // first matching row of the operator, or null.
    const auto rows = fetch<Channel>(Predicate::equal(QStringLiteral("cid"), cid)
                                         && Predicate::equal(QStringLiteral("providerId"), providerId),
                                     {}, 1);
    return rows.isEmpty() ? nullptr : rows.first();
}

ChannelPtr DBHelper::channelWithCid(const QVariant& cid)
{
    // The one-argument form looks only among rows whose providerId is 0, the same id
    // localCooperativePrograms reads with.
    return channelWithCid(cid, 0);
}

ChannelPtr DBHelper::channelOfAnyOperatorWithCid(const QVariant& cid)
{
    // There is no provider filter here: this gives the first row with the cid from any operator.
    const auto rows = fetch<Channel>(Predicate::equal(QStringLiteral("cid"), cid), {}, 1);
    return rows.isEmpty() ? nullptr : rows.first();
}

QList<ChannelPtr> DBHelper::channelWithIds(const QVariantList& ids, qint64 providerId)
{
    return fetch<Channel>(Predicate::in(QStringLiteral("cid"), ids)
                          && Predicate::equal(QStringLiteral("providerId"), providerId));
}

QList<ChannelPtr> DBHelper::orderChannelWithIds(const QVariantList& ids, qint64 providerId)
{
    // position maps each id to its first index in ids. Ids that IdLists::idValue cannot read are
    // left out.
    QHash<qint64, qsizetype> position;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (const auto id = IdLists::idValue(ids.at(i)); id && !position.contains(*id)) {
            position.insert(*id, i);
        }
    }
    QList<ChannelPtr> rows = channelWithIds(ids, providerId);
    // Rows are sorted by that index; a cid missing from position gets 0 from value(). Equal keys
    // keep fetch order. Example: ids [9,4] with rows fetched as 4 then 9 give 9 then 4.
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
    // The operator's ids are gathered from its group rows first, and then only Liked rows among
    // them are fetched.
    return favorChannelsWithIds(IdLists::toVariantList(channelIdsWithProviderId(providerId)), providerId);
}

QVariantList DBHelper::groupIdsOfProvider(qint64 providerId)
{
    // The group lists are joined with commas and split again, skipping empty pieces, so a group
    // row with no ids adds nothing.
    return IdLists::toVariantList(channelIdsOfProvider(providerId).split(QLatin1Char(','), Qt::SkipEmptyParts));
}

QList<ChannelPtr> DBHelper::channelListWithPGMCid(qint64 pgmCid, qint64 providerId)
{
    // These are the rows of one program channel within the operator's groups. They are sorted
    // ascending by columnSortid before the SD/HD filter.
    const auto rows = fetch<Channel>(Predicate::equal(QStringLiteral("pgmCid"), pgmCid)
                                         && Predicate::in(QStringLiteral("cid"), groupIdsOfProvider(providerId))
                                         && Predicate::equal(QStringLiteral("providerId"), providerId),
                                     {{QStringLiteral("columnSortid"), true}});
    return filterPGMWithList(rows);
}

QList<ChannelPtr> DBHelper::filterPGMWithList(const QList<ChannelPtr>& list)
{
    // An HD row names its SD row through parentId. For each such pair, one row is dropped: the SD
    // row when the only-HD default is set, the HD row otherwise. Example: SD cid 5 and an HD row
    // with parentId 5 leave only the HD row under only-HD.
    const bool onlyHD = UserDefaults::standardUserDefaults().boolForKey(key(kOnlyHDKey));
    QList<ChannelPtr> kept = list;
    for (const ChannelPtr& sd : list) {
        for (const ChannelPtr& hd : list) {
            if (sd->cid() == hd->parentId()) {
                kept.removeAll(onlyHD ? sd : hd);
            }
        }
    }
    // HD rows move ahead of the rest. stable_sort keeps each side in columnSortid order.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const ChannelPtr& a, const ChannelPtr& b) { return a->isHD() && !b->isHD(); });
    return kept;
}

std::optional<QList<ChannelPtr>> DBHelper::localPGMsWithProvider(qint64 providerId)
{
    QStringList lists;
    // The operator's group "3" rows are read, and their id lists are combined through
    // IdLists::distinctPieces.
    for (const AreaChannelPtr& row : areaChannelsWithTagIds(key(kLocalGroup), providerId)) {
        lists << row->channelIds();
    }
    const QStringList ids = IdLists::distinctPieces(lists);
    // nullopt means the operator has no local ids at all. An empty list instead means ids exist
    // but no channel rows matched them.
    if (ids.isEmpty()) {
        return std::nullopt;
    }
    return channelWithIds(IdLists::toVariantList(ids), providerId);
}

QList<ChannelPtr> DBHelper::localCooperativePrograms()
{
    // The city comes from the configured area id, and toLongLong gives 0 for non-numeric text. The
    // channels are then read with provider 0.
    const QStringList ids = localCooperativeChannelsWithCityId(AppConfigure::areaId().toLongLong());
    if (ids.isEmpty()) {
        return {};
    }
    return channelWithIds(IdLists::toVariantList(ids), 0);
}

QString DBHelper::channelIdsOfTagIds(const QString& tagIds)
{
    // The matching cids come back in ascending orderId, comma-joined, or as a null string when
    // nothing matches.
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
    // Sorting descending by controlId with a limit of 1 puts the largest first, and the next
    // number is one more. Example: a largest value of 41 gives 42. With no channels at all, the
    // result is 0.
    return rows.isEmpty() ? 0 : rows.first()->controlId() + 1;
}

QString DBHelper::outdatedChannelsWithProvider(qint64 providerId)
{
    // The stored offset is in seconds and is added as milliseconds: 1.5 becomes 1500 ms on the
    // scheduler's clock.
    const double offset = UserDefaults::standardUserDefaults().doubleForKey(key(AppConfigure::kSystemTimeKey));
    const QDateTime now = Scheduler::instance().currentDateTime().addMSecs(static_cast<qint64>(offset * 1000.0));
    // Only the operator's own rows: the channel update writes to those alone, so another
    // operator's outdated row of a shared id would be asked for again every minute.
    const auto rows = fetch<Channel>((Predicate::equal(QStringLiteral("curPGMTime"), QVariant())
                                      || Predicate::equal(QStringLiteral("nextPGMTime"), QVariant())
                                      || Predicate::less(QStringLiteral("nextPGMTime"), now))
                                     && Predicate::in(QStringLiteral("cid"), groupIdsOfProvider(providerId))
                                     && Predicate::equal(QStringLiteral("providerId"), providerId));
    // A row counts as outdated when either program time is missing or the next program time is
    // before the adjusted now. The cids are comma-joined, empty when none.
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
    // Same rules as AppTables::areaChannelsWithTagIds, but through this helper's context.
    const QStringList digits = tagIds.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (digits.isEmpty()) {
        return areaChannelsWithProviderId(providerId);
    }
    return fetch<AreaChannel>(Predicate::equal(QStringLiteral("providerId"), providerId)
                              && Predicate::in(QStringLiteral("tagIds"), IdLists::toVariantList(digits)));
}

AreaChannelPtr DBHelper::areaChannelWithTagIds(const QString& tagIds, qint64 providerId)
{
    const auto rows = areaChannelsWithTagIds(tagIds, providerId);
    // Gives the first matching group row, or null when none match.
    return rows.isEmpty() ? nullptr : rows.first();
}

QString DBHelper::channelIdsOfProvider(qint64 providerId)
{
    QStringList lists;
    for (const AreaChannelPtr& row : areaChannelsWithProviderId(providerId)) {
        // Empty lists are skipped so the join leaves no ",," gaps. Ids found in several groups
        // stay repeated.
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
    // Unlike channelIdsOfProvider, the lists go through IdLists::distinctPieces and come back as a
    // list.
    return IdLists::distinctPieces(lists);
}

QList<AreaChannelPtr> DBHelper::localCooperativeChannelsId(qint64 cityId)
{
    // Rows are matched by city, not by operator: group "3" rows with this cityId.
    return fetch<AreaChannel>(Predicate::equal(QStringLiteral("cityId"), cityId)
                              && Predicate::equal(QStringLiteral("tagIds"), key(kLocalGroup)));
}

QStringList DBHelper::localCooperativeChannelsWithCityId(qint64 cityId)
{
    QStringList lists;
    for (const AreaChannelPtr& row : localCooperativeChannelsId(cityId)) {
        lists << row->channelIds();
    }
    return IdLists::distinctPieces(lists);
}

AreaChannelPtr DBHelper::saveAreaChannelWithCids(const QString& cids, const QString& tagIds, qint64 providerId)
{
    // Same steps as AppTables::saveAreaChannelWithCids, except that it returns null without a
    // context. The row stays unsaved.
    AreaChannelPtr row = areaChannelWithTagIds(tagIds, providerId);
    if (row) {
        if (!cids.isEmpty()) {
            row->setChannelIds(IdLists::distinctPieces({row->channelIds(), cids}).join(QLatin1Char(',')));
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
    // True once the operator has any group row, as a merge of its channel list leaves five of
    // them.
    return !fetch<AreaChannel>(Predicate::equal(QStringLiteral("providerId"), providerId), {}, 1).isEmpty();
}

// ---------------------------------------------------------------------------------------------
// Merge

void DBHelper::parseChannel(Channel& channel, const QJsonObject& item)
{
    // A fresh reader fills the row from the item on each call; nothing is saved.
    ChannelItemReader().fill(channel, item);
}

void DBHelper::updateChannelList(const QJsonArray& list, quint64 providerId)
{
    // The merge takes a signed provider id, so the unsigned one is cast.
    ChannelListMerge(*this).merge(list, static_cast<qint64>(providerId));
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
    // Reusing the existing row keeps one entry per channel and operator, instead of adding a row
    // for every view.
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
    // When several rows match, the last in fetch order is used, since no sort is given.
    return rows.isEmpty() ? nullptr : rows.last();
}

ChannelPtr DBHelper::lastRecentChannel()
{
    const auto rows = fetch<ChannelRecent>({}, {{QStringLiteral("timestamp"), false}}, 1);
    // The newest entry (timestamp descending, limit 1) becomes that operator's channel row. The
    // result is null when there are no entries or the channel row is gone.
    return rows.isEmpty() ? nullptr : channelWithCid(QVariant::fromValue(rows.first()->cid()), rows.first()->providerId());
}

std::optional<QList<ChannelPtr>> DBHelper::recentChannelsWithProvider(qint64 providerId)
{
    const auto rows = fetch<ChannelRecent>(Predicate::equal(QStringLiteral("providerId"), providerId),
                                           {{QStringLiteral("timestamp"), false}});
    if (rows.isEmpty()) {
        // nullopt means nothing was watched with this operator. An empty list means entries exist
        // but their channel rows are gone.
        return std::nullopt;
    }
    QVariantList ids;
    for (const ChannelRecentPtr& row : rows) {
        // The ids go in as text in newest-first order, and orderChannelWithIds arranges the
        // channel rows in that order.
        ids << QString::number(row->cid());
    }
    return orderChannelWithIds(ids, providerId);
}

// ---------------------------------------------------------------------------------------------
// Reservations

QList<OrderedLivPgmPtr> DBHelper::fetchAllOrderedLivePgms()
{
    // Sorted by cid, descending.
    return fetch<OrderedLivPgm>({}, {{QStringLiteral("cid"), false}});
}

bool DBHelper::fetchOrderPgmIsSaveWithPid(qint64 pid, qint64 cid, const QString& broadcastTime)
{
    // A reservation is identified by program, channel and broadcast time together.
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
    // img_v_src is stored when it has text; img_src is used only when img_v_src is empty.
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
    // When several rows match, only the last is deleted. With none, the commit still runs and its
    // result is returned.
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
    // The merge itself lives in HotSections, which is built on this helper; its result is passed
    // back unchanged.
    return HotSections(*this).save(items, category);
}

std::optional<QList<SectionPtr>> DBHelper::sectionsWithPredicate(const Predicate& predicate)
{
    bool ok = true;
    // ok starts true, and nullopt is returned only when the fetch reports a failure, so callers
    // can tell a failed read from an empty one.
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
    return HotSections(*this).displayedIn(items, category);
}

// ---------------------------------------------------------------------------------------------
// News favourites and categories

bool DBHelper::isFavoriteNews(qint64 articleId)
{
    // News tables have no record class, so they are fetched by entity name as plain objects.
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
    // A non-empty result means fetchObjects had a context, so managedObjectContext is not null
    // here.
    managedObjectContext()->deleteObject(rows.first());
    saveContext();
}

std::optional<QList<ManagedObjectPtr>> DBHelper::newsCategoriesWithPredicate(const Predicate& predicate)
{
    bool ok = true;
    // Categories come back in ascending "order".
    auto rows = fetchObjects(key(kNewsCategoryEntity), predicate, {{QStringLiteral("order"), true}}, 0, &ok);
    if (!ok) {
        return std::nullopt;
    }
    return rows;
}

QList<ManagedObjectPtr> DBHelper::loadHideNewsCatesInSection(qint64 sid)
{
    // These are the hidden categories of one section. A failed read gives an empty list, the same
    // as having none.
    return newsCategoriesWithPredicate(Predicate::equal(QStringLiteral("display"), false)
                                       && Predicate::equal(QStringLiteral("sid"), sid))
        .value_or(QList<ManagedObjectPtr>());
}

// ---------------------------------------------------------------------------------------------
// Interactions

InteractPtr DBHelper::interactWithInteractId(qint64 interactId)
{
    // Id 0 asks for a new, unsaved row instead of a lookup.
    if (interactId == 0) {
        return newInteract();
    }
    // proj_id is stored as text, so the number is turned into its decimal string first. With
    // ascending updateTime and a limit of 1, this gives the earliest-updated match.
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
    // Unlike saveContext, this calls save even when nothing is pending.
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
    // Only rows clicked at least once, most recently updated first.
    return fetch<Interact>(Predicate::greater(QStringLiteral("clickCount"), 0), {{QStringLiteral("updateTime"), false}});
}

QList<InteractPtr> DBHelper::dynamicInteracts()
{
    const auto rows =
        fetch<Interact>(Predicate::equal(QStringLiteral("isDynamic"), true), {{QStringLiteral("updateTime"), true}});
    // With no dynamic rows, it falls back to the non-dynamic rows with the fewest clicks first.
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
    // updateTime is ascending, so last() is the most recently updated row of the project.
    return rows.isEmpty() ? nullptr : rows.last();
}

void DBHelper::updateInteract(const QString& projId)
{
    const InteractPtr row = lastInteract(projId);
    if (!row) {
        return;
    }
    // A click raises the count by one and stamps the scheduler's current time before saving.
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
    // Counts rows of the engine's RemoteDevice entity, which the shared model lists beside the
    // app's tables; any count above zero means a remote is stored.
    return context->countForFetchRequest({RemoteDevice::entityDescription()->name(), {}, {}, 1, 0}) > 0;
}
