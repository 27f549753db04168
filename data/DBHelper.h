#pragma once

#include "data/db/AreaChannel.h"
#include "data/db/Channel.h"
#include "data/db/ChannelRecent.h"
#include "data/db/Interact.h"
#include "data/db/OrderedLivPgm.h"
#include "data/db/Section.h"
#include "data/records/ChannelModel.h"
#include "data/records/LiveProgram.h"
#include "platform/core/Seam.h"
#include "platform/store/ManagedObjectContext.h"
#include "platform/store/ObjectModel.h"
#include "platform/store/PersistentStoreCoordinator.h"
#include "platform/store/Predicate.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <mutex>
#include <optional>

// The app's own stack on the object database "CorVexTV 3.sqlite", the file the remote engine
// opens through a stack of its own. Each stack commits its own changes and never sees the
// other's pending ones; a write transaction is open only inside a save, so the two never wait
// for each other. Main thread only.
//
// Screens may also fetch, insert and change rows directly on managedObjectContext() and then
// call saveContext(). No operation reports errors: a failed fetch answers no rows. A failed save
// takes back the changes of the operation that saved (a merge, a section update) and keeps what
// screens changed directly pending for the next save.
//
// Id lists come as texts or numbers (QVariantList); an id that is not a number matches nothing.
class DBHelper final {
public:
    static constexpr auto kStoreFileName = "CorVexTV 3.sqlite";
    // Entities whose rows are plain objects read by attribute name.
    static constexpr auto kNewsFavoriteEntity = "NewsFavorite"; // articleId, title, saveDate
    static constexpr auto kNewsCategoryEntity = "NewsCategory"; // sid, display, order, name, pgmId
    // Read from the user defaults by the HD pairing filter.
    static constexpr auto kOnlyHDKey = "OnlyHDKey";

    // The installed helper; made on first use, on the store of that moment's documents folder.
    [[nodiscard]] static DBHelper& instance();
    [[nodiscard]] static corvex::Seam<DBHelper>& seam();

    DBHelper();
    ~DBHelper();
    DBHelper(const DBHelper&) = delete;
    DBHelper& operator=(const DBHelper&) = delete;

    // --- Stack, made on first use ---
    // Null only when no coordinator could be made.
    [[nodiscard]] ManagedObjectContext* managedObjectContext();
    [[nodiscard]] std::shared_ptr<const ObjectModel> managedObjectModel();
    [[nodiscard]] std::shared_ptr<PersistentStoreCoordinator> persistentStoreCoordinator();
    [[nodiscard]] static QString applicationDocumentsDirectory();
    // Commits the context when it has changes; false when that failed (it is logged, and the
    // changes of the innermost open ChangeScope are undone).
    bool saveContext();

    // A new channel row with the model's defaults (status 0), for the merge and the channel
    // editor; pending until saved.
    ChannelPtr insertChannel();

    // --- Channel lookups ---
    [[nodiscard]] ChannelPtr channelWithCid(const QVariant& cid, qint64 providerId);
    [[nodiscard]] ChannelPtr channelWithCid(const QVariant& cid);
    // A stored row of the channel, whatever its operator (the first in stored order); null when
    // no operator's table has it. For what every operator's row shares, such as the name.
    [[nodiscard]] ChannelPtr channelOfAnyOperatorWithCid(const QVariant& cid);
    // Every row of the channel, whatever its operator, in stored order; ok tells whether the
    // store could be read.
    [[nodiscard]] QList<ChannelPtr> channelWithIds(const QVariantList& ids, qint64 providerId);
    // The rows in the order of the ids (first occurrence); ids without a row are skipped.
    [[nodiscard]] QList<ChannelPtr> orderChannelWithIds(const QVariantList& ids, qint64 providerId);
    // Liked, shown and listed channels (status exactly 1).
    [[nodiscard]] QList<ChannelPtr> favorChannelsWithIds(const QVariantList& ids, qint64 providerId);
    [[nodiscard]] QList<ChannelPtr> favorChannelsWithProviderId(qint64 providerId);
    // The operator's grouped channels of one programme category, by columnSortid, HD-filtered.
    [[nodiscard]] QList<ChannelPtr> channelListWithPGMCid(qint64 pgmCid, qint64 providerId);
    // Of an SD channel and its HD twin (the twin's parentId is the SD cid) keeps the HD one when
    // "OnlyHDKey" is on, else the SD one; HD channels first, each part in its given order.
    [[nodiscard]] QList<ChannelPtr> filterPGMWithList(const QList<ChannelPtr>& list);
    // The operator's local (group "3") channels; nothing when that group lists no id.
    [[nodiscard]] std::optional<QList<ChannelPtr>> localPGMsWithProvider(qint64 providerId);
    // The operator-less channels listed in the local group rows of the current city (the
    // area of the chosen operator); used when that operator is a cooperating one.
    [[nodiscard]] QList<ChannelPtr> localCooperativePrograms();
    // Channel ids of every operator whose groups contain the text, by orderId, comma-joined;
    // a null string when none.
    [[nodiscard]] QString channelIdsOfTagIds(const QString& tagIds);
    // The highest control number of all channels plus 1; 0 on an empty table.
    [[nodiscard]] qint64 localChannelMaxControlId();
    // Comma-joined ids of the operator's grouped channels whose programme data is missing or
    // past (next programme before the server's now); "" when none.
    [[nodiscard]] QString outdatedChannelsWithProvider(qint64 providerId);

    // --- Channel groups ---
    [[nodiscard]] QList<AreaChannelPtr> areaChannelsWithProviderId(qint64 providerId);
    // tagIds: comma-separated group digits; null or empty gives all the operator's rows.
    [[nodiscard]] QList<AreaChannelPtr> areaChannelsWithTagIds(const QString& tagIds, qint64 providerId);
    [[nodiscard]] AreaChannelPtr areaChannelWithTagIds(const QString& tagIds, qint64 providerId);
    // All the operator's group lists joined by "," (an id in two groups comes twice); "" when none.
    [[nodiscard]] QString channelIdsOfProvider(qint64 providerId);
    // The distinct ids of all the operator's groups, in no particular order.
    [[nodiscard]] QStringList channelIdsWithProviderId(qint64 providerId);
    [[nodiscard]] QList<AreaChannelPtr> localCooperativeChannelsId(qint64 cityId);
    [[nodiscard]] QStringList localCooperativeChannelsWithCityId(qint64 cityId);
    // Adds the comma-joined ids (null: none) to the operator's row of the group, making the row
    // when missing; not committed.
    AreaChannelPtr saveAreaChannelWithCids(const QString& cids, const QString& tagIds, qint64 providerId);
    // true once the operator's channel table was loaded (it has any group row).
    [[nodiscard]] bool didAreaChannelUpdate(qint64 providerId);

    // --- Merge ---
    // Copies one channel item's programme and display fields into the row; leaves cid,
    // providerId, orderId, controlId and status alone.
    void parseChannel(Channel& channel, const QJsonObject& item);
    // Merges the operator's default channel list into the channels and its five groups and
    // commits. Nothing is removed.
    void updateChannelList(const QJsonArray& list, quint64 providerId);

    // --- Recent channels ---
    // The saved row; null when the save failed (nothing of it is then kept).
    ChannelRecentPtr saveRecentChannel(qint64 cid, qint64 providerId, const QDateTime& datetime);
    [[nodiscard]] ChannelRecentPtr recentChannelWithCid(qint64 cid, qint64 providerId);
    // The operator's recent channels, newest first; nothing when it has none.
    [[nodiscard]] std::optional<QList<ChannelPtr>> recentChannelsWithProvider(qint64 providerId);
    // The stored channel the user opened last, under whichever operator; null when none.
    [[nodiscard]] ChannelPtr lastRecentChannel();

    // --- Reservations ---
    [[nodiscard]] QList<OrderedLivPgmPtr> fetchAllOrderedLivePgms();
    [[nodiscard]] bool fetchOrderPgmIsSaveWithPid(qint64 pid, qint64 cid, const QString& broadcastTime);
    // Stores the reservation in its own commit; false (and nothing of it kept) when refused.
    bool saveOneOrderLivePgmWithDatas(const LiveProgram& program);
    // Deletes one reservation of the programme when there is one and commits in every case;
    // the commit's result (a refused delete leaves the row, with nothing of it pending).
    bool deleteOneOrderLivePgmWithPid(qint64 pid, qint64 cid);

    // --- Hot sections ---
    // Stores each item's section under the category and answers the items shown, in order. A
    // known section takes the server's values only with a new readable deadline (or its first
    // one); an item without a readable deadline leaves the row and the user's choice alone.
    QList<ChannelModel> saveHotsSections(const QList<ChannelModel>& items, qint64 category);
    [[nodiscard]] std::optional<QList<SectionPtr>> sectionsWithPredicate(const Predicate& predicate);
    [[nodiscard]] SectionPtr sectionWithId(qint64 sid, qint64 category);
    [[nodiscard]] QList<SectionPtr> displayedSectionsInCategory(qint64 category);
    [[nodiscard]] QList<ChannelModel> displayedHotsIn(const QList<ChannelModel>& items, qint64 category);

    // --- News favourites and categories ---
    [[nodiscard]] bool isFavoriteNews(qint64 articleId);
    void deleteOneFavoriteNews(qint64 articleId);
    [[nodiscard]] std::optional<QList<ManagedObjectPtr>> newsCategoriesWithPredicate(const Predicate& predicate);
    [[nodiscard]] QList<ManagedObjectPtr> loadHideNewsCatesInSection(qint64 sid);

    // --- Interactions ---
    // 0 gives a new uncommitted row; otherwise the oldest row of the project id, or null.
    [[nodiscard]] InteractPtr interactWithInteractId(qint64 interactId);
    InteractPtr newInteract();
    bool saveNewInteract();
    [[nodiscard]] QList<InteractPtr> localAllInteractions();
    [[nodiscard]] QList<InteractPtr> historyRecordInteracts();
    [[nodiscard]] QList<InteractPtr> dynamicInteracts();
    [[nodiscard]] QList<InteractPtr> minClickCountsInteracts();
    void updateInteract(const QString& projId);
    void updateInteractDynamicState(const QString& projId, bool state);

    // --- Remotes (the engine's rows, read through this stack) ---
    [[nodiscard]] bool whetherHaveRemoteDevice();

private:
    template <class T>
    QList<std::shared_ptr<T>> fetch(const Predicate& predicate, const QList<SortDescriptor>& sort = {},
                                    int limit = 0, bool* ok = nullptr);
    QList<ManagedObjectPtr> fetchObjects(const QString& entity, const Predicate& predicate,
                                         const QList<SortDescriptor>& sort = {}, int limit = 0, bool* ok = nullptr);
    [[nodiscard]] QVariantList groupIdsOfProvider(qint64 providerId);
    InteractPtr lastInteract(const QString& projId);

    std::shared_ptr<const ObjectModel> m_model;
    std::shared_ptr<PersistentStoreCoordinator> m_coordinator;
    std::unique_ptr<ManagedObjectContext> m_context;
};
