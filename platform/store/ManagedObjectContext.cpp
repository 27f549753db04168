/*
 * Holds a context's pending inserts, updates and deletes, snapshots objects for each open scope
 * before they change, and writes everything through the coordinator in save(). Fetches read saved
 * rows through registeredObject, which reuses one live object per row key and merges in newly
 * saved values. Pending updates and inserts are then overlaid, and the result is sorted and paged.
 * Scopes and transactions share m_scopes: beginTransaction opens a scope, commitTransaction saves
 * only when the outermost one closes, and a failed save or an abandonment undoes the innermost
 * scope from its snapshots. Kept fetch answers are cached per request and dropped by touch()
 * whenever an entity changes or the store's data version moves.
 */
#include "platform/store/ManagedObjectContext.h"

#include "platform/store/StoreLog.h"

#include <QHashFunctions>
#include <QSet>
#include <QtDebug>

#include <algorithm>
#include <limits>

namespace {

// Saved rows come in key order, pending inserts after them in the order they were made.
bool insertionOrderLess(const ManagedObject* a, const ManagedObject* b, quint64 seqA, quint64 seqB)
{
    // objectId is 0 until saved, so a positive key marks a saved row; e.g. keys 9 and 5 with
    // inserts of sequence 3 and 1 order as 5, 9, seq 1, seq 3.
    const bool savedA = a->objectId() > 0;
    const bool savedB = b->objectId() > 0;
    if (savedA != savedB)
        return savedA;
    if (savedA)
        return a->objectId() < b->objectId();
    return seqA < seqB;
}

// Equal values, with null apart from every value (an invalid QVariant compares equal to some).
bool sameValue(const QVariant& a, const QVariant& b)
{
    return a == b && a.isValid() == b.isValid();
}

} // namespace

ManagedObjectContext::ManagedObjectContext(std::shared_ptr<PersistentStoreCoordinator> coordinator)
    : m_coordinator(std::move(coordinator))
{
}

ManagedObjectContext::~ManagedObjectContext()
{
    // Surviving objects are left with no context pointer; registered objects are held weakly, so
    // only those still alive elsewhere are reached.
    for (const auto& object : std::as_const(m_inserted))
        detach(*object);
    for (auto byKey = m_registered.cbegin(); byKey != m_registered.cend(); ++byKey) {
        for (const auto& weak : byKey.value()) {
            if (auto object = weak.lock())
                detach(*object);
        }
    }
}

void ManagedObjectContext::detach(ManagedObject& object)
{
    object.m_state = ManagedObject::State::Detached;
    object.m_context = nullptr;
}

ManagedObjectPtr ManagedObjectContext::insertNewObject(const QString& entityName)
{
    const auto entity = m_coordinator->managedObjectModel().entity(entityName);
    if (!entity) {
        qCCritical(lcPlatformStore, "The object model has no entity %s", qPrintable(entityName));
        return nullptr;
    }
    ManagedObjectPtr object = entity->create();
    object->m_entity = entity;
    object->m_context = this;
    object->m_state = ManagedObject::State::Inserted;
    object->m_insertSequence = m_nextInsertSequence++;
    // Both value lists start as one null per attribute.
    object->m_committed = QList<QVariant>(entity->attributes().size());
    object->m_current = object->m_committed;
    m_inserted << object;
    touch(entityName);
    // Each open scope records the object as made in scope, so undoing that scope drops the insert
    // instead of restoring values.
    for (OpenScope& scope : m_scopes)
        scope.before.insert(object.get(), Snapshot{object, true, true, false, {}, {}});
    return object;
}

void ManagedObjectContext::deleteObject(const ManagedObjectPtr& object)
{
    if (!object || object->m_context != this)
        return;
    // Snapshot first, so an open scope can restore the object, state included, if the operation
    // fails.
    objectWillChange(*object);
    touch(object->entity().name());
    switch (object->m_state) {
    case ManagedObject::State::Inserted:
        // A never-saved insert has nothing to delete in the store; it just leaves the insert list
        // and its context.
        m_inserted.removeOne(object);
        detach(*object);
        break;
    case ManagedObject::State::Committed:
        object->m_state = ManagedObject::State::Deleted;
        // Its pending value changes leave the update set; save() sends only the delete by key.
        m_updated.remove(object.get());
        m_deleted.insert(object.get(), object);
        break;
    // Detached or already deleted objects keep their state.
    default:
        break;
    }
}

void ManagedObjectContext::openScope(const void* owner)
{
    m_scopes.append(OpenScope{owner, {}});
}

void ManagedObjectContext::closeScope(const void* owner)
{
    // Searched from the innermost end, so an owner's latest scope closes; an unknown owner is
    // ignored.
    for (qsizetype i = m_scopes.size() - 1; i >= 0; --i) {
        if (m_scopes.at(i).owner == owner) {
            m_scopes.removeAt(i);
            return;
        }
    }
}

void ManagedObjectContext::beginTransaction(const void* owner)
{
    // The transaction's changes are a scope of their own, so a failed commit undoes exactly them.
    openScope(owner);
    m_transactions.append(owner);
}

bool ManagedObjectContext::commitTransaction(const void* owner, QString* error)
{
    m_transactions.removeOne(owner);
    if (!m_transactions.isEmpty()) {
        // Nested: the outer transaction writes these changes, and undoes them if it fails.
        for (AfterCommit& waiting : m_afterCommit) {
            // Actions of the inner transaction now wait for the enclosing one, so they run only
            // after the outermost commit succeeds.
            if (waiting.transaction == owner)
                waiting.transaction = m_transactions.last();
        }
        // Its snapshots can go: objectWillChange recorded each change in every open scope, so the
        // outer scopes can still undo it.
        closeScope(owner);
        return true;
    }
    // Innermost open scope now: a failed save undoes exactly the transaction's changes.
    const bool saved = save(error);
    closeScope(owner);
    // Swapped out before running, so an action that calls afterCommit adds to a fresh list; after
    // a failed save the actions are dropped unrun.
    QList<AfterCommit> waiting;
    waiting.swap(m_afterCommit);
    if (saved) {
        for (const AfterCommit& after : std::as_const(waiting))
            after.action();
    }
    return saved;
}

void ManagedObjectContext::abandonTransaction(const void* owner)
{
    // Every scope of this owner is undone, normally the one beginTransaction opened.
    for (OpenScope& scope : m_scopes) {
        if (scope.owner == owner)
            undo(scope);
    }
    closeScope(owner);
    m_transactions.removeOne(owner);
    m_afterCommit.removeIf([owner](const AfterCommit& waiting) { return waiting.transaction == owner; });
}

void ManagedObjectContext::afterCommit(std::function<void()> action)
{
    if (!action)
        return;
    // Outside any transaction there is no commit to wait for, so the action runs at once.
    if (m_transactions.isEmpty()) {
        action();
        return;
    }
    m_afterCommit.append(AfterCommit{m_transactions.last(), std::move(action)});
}

void ManagedObjectContext::objectWillChange(ManagedObject& object)
{
    touch(object.entity().name());
    // Only the first change an object makes in a scope is recorded, so undo returns it to how it
    // stood when the scope first saw it.
    for (OpenScope& scope : m_scopes) {
        if (scope.before.contains(&object))
            continue;
        scope.before.insert(&object, Snapshot{object.shared_from_this(), false,
                                              object.m_state == ManagedObject::State::Inserted,
                                              object.m_state == ManagedObject::State::Deleted, object.m_current,
                                              object.m_committed});
    }
}

void ManagedObjectContext::undo(OpenScope& scope)
{
    // Undo alters values and list membership, so every kept answer goes.
    touchAll();
    QSet<const ManagedObject*> dropped;
    for (const Snapshot& snapshot : std::as_const(scope.before)) {
        ManagedObject& object = *snapshot.object;
        if (snapshot.madeInScope) {
            // An object made in the scope is dropped only while it is still a pending insert of
            // this context; otherwise it is left alone.
            if (object.m_state == ManagedObject::State::Inserted && object.m_context == this) {
                dropped.insert(&object);
                detach(object);
            }
            continue;
        }
        // An attribute that had no pending change goes back to the saved value, which a fetch
        // may have refreshed since; one that had keeps that pending value.
        for (int i = 0; i < object.m_current.size(); ++i) {
            // E.g. saved 'a' with snapshot current 'a', then a fetch refreshed saved to 'b': the
            // attribute becomes 'b'; a snapshot current 'x' over saved 'a' restores 'x'.
            object.m_current[i] = sameValue(snapshot.current.at(i), snapshot.committed.at(i))
                ? object.m_committed.at(i)
                : snapshot.current.at(i);
        }
        if (snapshot.wasInserted) {
            if (object.m_state != ManagedObject::State::Inserted) {
                // Dropped in the scope: back among the inserts, in its place.
                object.m_context = this;
                object.m_state = ManagedObject::State::Inserted;
                // The first insert with a later sequence marks the spot, keeping m_inserted in
                // insertion order.
                const auto at = std::find_if(m_inserted.begin(), m_inserted.end(), [&](const ManagedObjectPtr& other) {
                    return other->m_insertSequence > object.m_insertSequence;
                });
                m_inserted.insert(at, snapshot.object);
            }
            continue;
        }
        // An object already deleted when the scope first saw it keeps its delete.
        if (snapshot.wasDeleted)
            continue;
        // A delete made in the scope is withdrawn.
        if (object.m_state == ManagedObject::State::Deleted) {
            m_deleted.remove(&object);
            object.m_state = ManagedObject::State::Committed;
        }
        // Membership in m_updated is recomputed from the restored values.
        if (object.isUpdated())
            m_updated.insert(&object, snapshot.object);
        else
            m_updated.remove(&object);
    }
    // Dropped inserts leave the list in one pass after the loop.
    m_inserted.removeIf([&](const ManagedObjectPtr& object) { return dropped.contains(object.get()); });
    // Cleared so a scope that stays open starts recording afresh.
    scope.before.clear();
}

void ManagedObjectContext::objectDidChange(ManagedObject* object)
{
    m_updated.insert(object, object->shared_from_this());
}

ManagedObjectPtr ManagedObjectContext::registeredObject(const EntityDescriptionPtr& entity,
                                                        const PersistentStoreCoordinator::Row& row)
{
    auto& byKey = m_registered[entity->name()];
    // A live object for the key is reused, keeping one object per row; a missing or expired entry
    // locks to null and a fresh object is made.
    if (auto object = byKey.value(row.pk).lock()) {
        // Take in what another stack saved, except where this context has its own change.
        for (int i = 0; i < row.values.size(); ++i) {
            // E.g. current 'a', saved 'a', row 'b': current becomes 'b'; current 'x' over saved
            // 'a' stays 'x' while saved becomes 'b'.
            if (sameValue(object->m_current.at(i), object->m_committed.at(i)))
                object->m_current[i] = row.values.at(i);
            object->m_committed[i] = row.values.at(i);
        }
        return object;
    }
    // Every 256th registration point (sizes 256, 512, …) sweeps out keys whose objects are gone,
    // so dead entries do not pile up while sweeps stay rare.
    if (byKey.size() >= 256 && byKey.size() % 256 == 0) {
        for (auto it = byKey.begin(); it != byKey.end();)
            it = it.value().expired() ? byKey.erase(it) : std::next(it);
    }
    ManagedObjectPtr object = entity->create();
    object->m_entity = entity;
    object->m_context = this;
    // A fetched row is saved, so both lists start equal and isUpdated is false.
    object->m_state = ManagedObject::State::Committed;
    object->m_pk = row.pk;
    object->m_committed = row.values;
    object->m_current = row.values;
    byKey.insert(row.pk, object);
    return object;
}

QList<ManagedObjectPtr> ManagedObjectContext::executeFetchRequest(const FetchRequest& request, bool* ok)
{
    // *ok stays false on every early return.
    if (ok)
        *ok = false;
    const auto entity = m_coordinator->managedObjectModel().entity(request.entityName);
    if (!entity) {
        qCCritical(lcPlatformStore, "The object model has no entity %s", qPrintable(request.entityName));
        return {};
    }
    QString error;
    const auto rows = m_coordinator->fetchRows(*entity, request.predicate, &error);
    if (!rows)
        return {};

    QList<ManagedObjectPtr> result;
    QSet<const ManagedObject*> seen;
    for (const auto& row : *rows) {
        ManagedObjectPtr object = registeredObject(entity, row);
        seen.insert(object.get());
        // A pending delete hides the saved row.
        if (object->m_state == ManagedObject::State::Deleted)
            continue;
        // The saved row matched; a pending change here decides for itself.
        if (object->isUpdated() && !request.predicate.matches(*object))
            continue;
        result << object;
    }
    // Committed objects whose saved row did not match but whose pending values may; seen skips
    // those already handled above.
    for (const auto& object : std::as_const(m_updated)) {
        if (&object->entity() != entity.get() || seen.contains(object.get()))
            continue;
        if (object->m_state == ManagedObject::State::Committed && request.predicate.matches(*object))
            result << object;
    }
    for (const auto& object : std::as_const(m_inserted)) {
        if (&object->entity() == entity.get() && request.predicate.matches(*object))
            result << object;
    }

    // A base order first, so the stable sort below breaks ties by key and then by insertion, and
    // without sort descriptors this is the order returned.
    std::stable_sort(result.begin(), result.end(), [](const ManagedObjectPtr& a, const ManagedObjectPtr& b) {
        return insertionOrderLess(a.get(), b.get(), a->m_insertSequence, b->m_insertSequence);
    });
    if (!request.sortDescriptors.isEmpty()) {
        QList<QPair<int, AttributeType>> keys;
        for (const SortDescriptor& sort : request.sortDescriptors) {
            const int index = entity->indexOf(sort.key);
            // An unknown sort key fails the whole fetch with *ok false.
            if (index < 0) {
                qCCritical(lcPlatformStore, "Sort by the unknown attribute %s of %s", qPrintable(sort.key), qPrintable(entity->name()));
                return {};
            }
            keys << qMakePair(index, entity->attributes().at(index).type);
        }
        std::stable_sort(result.begin(), result.end(), [&](const ManagedObjectPtr& a, const ManagedObjectPtr& b) {
            for (int k = 0; k < keys.size(); ++k) {
                const QVariant& x = a->m_current.at(keys.at(k).first);
                const QVariant& y = b->m_current.at(keys.at(k).first);
                int order = 0;
                if (!x.isValid() || !y.isValid())
                    order = int(x.isValid()) - int(y.isValid()); // null first
                else
                    order = EntityDescription::compare(keys.at(k).second, x, y);
                if (order != 0)
                    return request.sortDescriptors.at(k).ascending ? order < 0 : order > 0;
            }
            return false;
        });
    }
    // Offset and limit apply after the overlay and sort, so pending changes shift pages; e.g.
    // offset 2 and limit 3 over 10 objects give the 3rd to 5th.
    if (request.fetchOffset > 0)
        result = result.mid(request.fetchOffset);
    if (request.fetchLimit > 0 && result.size() > request.fetchLimit)
        result = result.first(request.fetchLimit);
    if (ok)
        *ok = true;
    return result;
}

size_t ManagedObjectContext::keptHash(const FetchRequest& request)
{
    // Built from the fields sameRequest compares; a matching hash is still confirmed by
    // sameRequest.
    size_t seed = qHashMulti(request.predicate.hash(), request.entityName, request.fetchLimit, request.fetchOffset);
    for (const SortDescriptor& sort : request.sortDescriptors)
        seed = qHashMulti(seed, sort.key, sort.ascending);
    return seed;
}

bool ManagedObjectContext::sameRequest(const FetchRequest& a, const FetchRequest& b)
{
    if (a.entityName != b.entityName || a.fetchLimit != b.fetchLimit || a.fetchOffset != b.fetchOffset
        || a.sortDescriptors.size() != b.sortDescriptors.size())
        return false;
    for (qsizetype i = 0; i < a.sortDescriptors.size(); ++i) {
        if (a.sortDescriptors.at(i).key != b.sortDescriptors.at(i).key
            || a.sortDescriptors.at(i).ascending != b.sortDescriptors.at(i).ascending)
            return false;
    }
    return a.predicate.sameAs(b.predicate);
}

QList<ManagedObjectPtr> ManagedObjectContext::executeKeptFetchRequest(const FetchRequest& request, bool* ok)
{
    const auto entity = m_coordinator->managedObjectModel().entity(request.entityName);
    const std::optional<qint64> version = m_coordinator->dataVersion();
    // Without the entity or a data version, the cache is bypassed and nothing is kept.
    if (!entity || !version)
        return executeFetchRequest(request, ok);

    // Another connection committed since the kept answers were read: none of them can be given
    // again, so none is held longer. Changes made through this context drop theirs as they come.
    if (*version != m_keptDataVersion) {
        touchAll();
        m_keptDataVersion = *version;
    }
    const size_t hash = keptHash(request);
    for (const KeptAnswer& kept : std::as_const(m_kept)) {
        if (kept.hash == hash && sameRequest(kept.request, request)) {
            if (ok)
                *ok = true;
            return kept.objects;
        }
    }
    bool fetched = false;
    QList<ManagedObjectPtr> objects = executeFetchRequest(request, &fetched);
    if (ok)
        *ok = fetched;
    if (!fetched)
        return objects;
    // Only successful answers are kept; beyond kKeptFetches the oldest go first.
    m_kept.append(KeptAnswer{hash, request, objects});
    while (m_kept.size() > kKeptFetches)
        m_kept.removeFirst();
    return objects;
}

void ManagedObjectContext::touch(const QString& entityName)
{
    // Called on every value set: nothing made, and nothing to do when nothing is kept.
    if (m_kept.isEmpty())
        return;
    m_kept.removeIf([&](const KeptAnswer& kept) { return kept.request.entityName == entityName; });
}

void ManagedObjectContext::touchAll()
{
    m_kept.clear();
}

int ManagedObjectContext::countForFetchRequest(const FetchRequest& request, bool* ok)
{
    // Counts by running the full fetch, so the overlay, offset and limit shape the count too.
    return static_cast<int>(executeFetchRequest(request, ok).size());
}

bool ManagedObjectContext::hasChanges() const
{
    if (!m_inserted.isEmpty() || !m_deleted.isEmpty())
        return true;
    // m_updated may hold objects whose values were set back to the saved ones; these do not count.
    return std::any_of(m_updated.cbegin(), m_updated.cend(), [](const ManagedObjectPtr& o) { return o->isUpdated(); });
}

bool ManagedObjectContext::save(QString* error)
{
    // Inside a user action every part waits for the action's one commit.
    if (!m_transactions.isEmpty())
        return true;
    if (!hasChanges()) {
        // Any entries left can only be objects changed back to their saved values.
        m_updated.clear();
        return true;
    }
    PersistentStoreCoordinator::Changes changes;
    for (const auto& object : std::as_const(m_deleted))
        changes.deletes << PersistentStoreCoordinator::Delete{object->m_entity, object->m_pk};
    for (const auto& object : std::as_const(m_updated)) {
        if (!object->isUpdated())
            continue;
        PersistentStoreCoordinator::Update update{object->m_entity, object->m_pk, {}, {}};
        for (int i = 0; i < object->m_current.size(); ++i) {
            const QVariant& now = object->m_current.at(i);
            const QVariant& before = object->m_committed.at(i);
            // Only attributes that differ from the saved values are sent; e.g. of five attributes
            // with 1 and 3 changed, attributes is [1, 3].
            if (!sameValue(now, before)) {
                update.attributes << i;
                update.values << now;
            }
        }
        changes.updates << update;
    }
    for (const auto& object : std::as_const(m_inserted))
        changes.inserts << PersistentStoreCoordinator::Insert{object->m_entity, object->m_current};

    QSet<QString> changedEntities;
    for (const auto& change : std::as_const(changes.deletes))
        changedEntities.insert(change.entity->name());
    for (const auto& change : std::as_const(changes.updates))
        changedEntities.insert(change.entity->name());
    for (const auto& change : std::as_const(changes.inserts))
        changedEntities.insert(change.entity->name());

    QList<qint64> keys;
    QString reason;
    if (!m_coordinator->commit(changes, &keys, &reason)) {
        qCWarning(lcPlatformStore, "The store could not save: %s", qPrintable(reason));
        if (error)
            *error = reason;
        // Only the running operation failed; what other code left pending waits for the next save.
        if (!m_scopes.isEmpty())
            undo(m_scopes.last());
        return false;
    }

    for (int i = 0; i < m_inserted.size(); ++i) {
        const auto& object = m_inserted.at(i);
        // Keys pair with m_inserted by position, the order the inserts were sent in; keys.value
        // gives 0 for a missing position.
        object->m_pk = keys.value(i);
        object->m_state = ManagedObject::State::Committed;
        object->m_committed = object->m_current;
        m_registered[object->m_entity->name()].insert(object->m_pk, object);
    }
    for (const auto& object : std::as_const(m_updated))
        object->m_committed = object->m_current;
    for (const auto& object : std::as_const(m_deleted)) {
        // Deleted rows leave the registry and their objects are detached, so a later fetch of that
        // key builds a new object.
        m_registered[object->m_entity->name()].remove(object->m_pk);
        detach(*object);
    }
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    // What was written is no longer undoable, so scope snapshots are discarded.
    for (OpenScope& scope : m_scopes)
        scope.before.clear();
    for (const QString& name : std::as_const(changedEntities))
        touch(name);
    // Observers are told last, once the lists reflect the save, so they can fetch and change
    // objects.
    notifyChange(changedEntities);
    return true;
}

ManagedObjectContext::ObserverToken ManagedObjectContext::addChangeObserver(ChangeObserver observer)
{
    const ObserverToken token = m_nextObserverToken++;
    // Held through a shared_ptr, so notifyChange's copy keeps each callable alive even if it is
    // removed during its call.
    m_observers.insert(token, std::make_shared<ChangeObserver>(std::move(observer)));
    return token;
}

void ManagedObjectContext::removeChangeObserver(ObserverToken token)
{
    m_observers.remove(token);
}

void ManagedObjectContext::notifyChange(const QSet<QString>& changedEntities)
{
    if (changedEntities.isEmpty())
        return;
    // A copy: an observer may add or remove observers (or save again) while being told.
    const auto observers = m_observers;
    for (auto it = observers.cbegin(); it != observers.cend(); ++it) {
        // An observer removed by an earlier one in this round is skipped.
        if (m_observers.contains(it.key()) && *it.value())
            (*it.value())(changedEntities);
    }
}

void ManagedObjectContext::rollback()
{
    touchAll();
    // Inserts are detached and forgotten; updated and deleted objects return to their saved
    // values, and deleted ones to the committed state.
    for (const auto& object : std::as_const(m_inserted))
        detach(*object);
    for (const auto& object : std::as_const(m_updated))
        object->m_current = object->m_committed;
    for (const auto& object : std::as_const(m_deleted)) {
        object->m_state = ManagedObject::State::Committed;
        object->m_current = object->m_committed;
    }
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    for (OpenScope& scope : m_scopes)
        scope.before.clear();
}
