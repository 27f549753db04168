#pragma once

#include "platform/store/ChangeScope.h"
#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/PersistentStoreCoordinator.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

// The one context of a store stack: it hands out objects, holds their inserts, updates and
// deletes until save(), and answers fetches with the saved rows overlaid by its own pending
// changes (a pending delete hides a row, a pending insert shows one). Another stack on the same
// file sees the changes only once they are saved.
//
// save() writes the whole change in one transaction. When that fails, nothing is written; the
// changes of the operation that was running (the innermost open ChangeScope) are undone, so a
// half-made change never reaches a later save, and every other change stays pending for the
// next save. One object stands for one row: fetching a row twice gives the same object. Main
// thread only.
//
// Entity classes give their description through a static entityDescription(), which lets the
// typed helpers work:
//
//   auto remote = context.insert<RemoteDevice>();
//   auto keys = context.fetch<RemoteControlData>(Predicate::equal("localDevice_id", rid));
class ManagedObjectContext final {
public:
    explicit ManagedObjectContext(std::shared_ptr<PersistentStoreCoordinator> coordinator);
    ~ManagedObjectContext();

    ManagedObjectContext(const ManagedObjectContext&) = delete;
    ManagedObjectContext& operator=(const ManagedObjectContext&) = delete;

    [[nodiscard]] PersistentStoreCoordinator& persistentStoreCoordinator() const { return *m_coordinator; }

    // A new object of the entity, pending until saved; null for an entity the model lacks.
    ManagedObjectPtr insertNewObject(const QString& entityName);
    template <class T>
    std::shared_ptr<T> insert()
    {
        return std::static_pointer_cast<T>(insertNewObject(T::entityDescription()->name()));
    }
    // Marks the object for deletion (an unsaved insert is simply dropped).
    void deleteObject(const ManagedObjectPtr& object);

    // The matching objects; on failure an empty list and *ok false.
    QList<ManagedObjectPtr> executeFetchRequest(const FetchRequest& request, bool* ok = nullptr);
    template <class T>
    QList<std::shared_ptr<T>> fetch(const Predicate& predicate = {}, const QList<SortDescriptor>& sort = {},
                                    int limit = 0, bool* ok = nullptr)
    {
        return typedList<T>(executeFetchRequest({T::entityDescription()->name(), predicate, sort, limit, 0}, ok));
    }
    // The answer executeFetchRequest would give, kept from the last identical request while
    // nothing could have changed it: no change of the entity in this context since (an insert,
    // a delete, a value set, a save, an undo or a rollback) and no commit of another connection
    // to the file (asked of the store, far cheaper than the read itself; another program's
    // commit is seen from the next turn of the event loop: see dataVersion()). For
    // reads repeated on every opening of a screen; the latest kKeptFetches answers are kept.
    static constexpr int kKeptFetches = 32;
    QList<ManagedObjectPtr> executeKeptFetchRequest(const FetchRequest& request, bool* ok = nullptr);
    template <class T>
    QList<std::shared_ptr<T>> fetchKept(const Predicate& predicate = {}, const QList<SortDescriptor>& sort = {},
                                        int limit = 0, bool* ok = nullptr)
    {
        return typedList<T>(executeKeptFetchRequest({T::entityDescription()->name(), predicate, sort, limit, 0}, ok));
    }
    int countForFetchRequest(const FetchRequest& request, bool* ok = nullptr);

    [[nodiscard]] bool hasChanges() const;
    // Writes every pending change; true also when there was nothing to write. On failure the
    // reason is in *error, the innermost open ChangeScope's changes are undone and the others
    // stay pending. While a StoreTransaction is open nothing is written here: the changes wait
    // for the transaction's commit, and the answer is true.
    bool save(QString* error = nullptr);
    // Runs the action once what is pending now is in the store: at once outside a transaction,
    // else after the outermost transaction's commit; dropped when that commit fails or the
    // transaction is abandoned (for work that must not run for rows that never were saved).
    void afterCommit(std::function<void()> action);
    // Drops every pending change: inserts are detached, updates and deletes undone.
    void rollback();

    // Told synchronously inside save(), once the change is written, with the names of the
    // entities that changed; a save with nothing to write or a failed one tells nobody. An
    // observer may fetch (and even change objects) in its call.
    using ChangeObserver = std::function<void(const QSet<QString>& changedEntities)>;
    using ObserverToken = quint64;
    ObserverToken addChangeObserver(ChangeObserver observer);
    void removeChangeObserver(ObserverToken token);
    // Expires when the context is destroyed, so a long-lived observer can tell.
    [[nodiscard]] std::weak_ptr<const void> lifetime() const { return m_lifetime; }

private:
    friend class ManagedObject;
    friend class ChangeScope;
    friend class StoreTransaction;

    // How an object stood when an open scope first saw it change.
    struct Snapshot {
        ManagedObjectPtr object;
        bool madeInScope = false; // inserted while the scope was open
        bool wasInserted = false; // a pending insert (else saved, perhaps pending delete)
        bool wasDeleted = false;
        QList<QVariant> current;
        QList<QVariant> committed;
    };
    struct OpenScope {
        const void* owner = nullptr; // a ChangeScope or a StoreTransaction
        QHash<ManagedObject*, Snapshot> before;
    };

    template <class T>
    static QList<std::shared_ptr<T>> typedList(const QList<ManagedObjectPtr>& objects)
    {
        QList<std::shared_ptr<T>> typed;
        typed.reserve(objects.size());
        for (const auto& object : objects)
            typed << std::static_pointer_cast<T>(object);
        return typed;
    }

    // Marks a change of the entity (or of every entity), which drops its kept answers: they
    // could not be given again, and kept they would hold their objects until pushed out.
    void touch(const QString& entityName);
    void touchAll();

    void openScope(const void* owner);
    void closeScope(const void* owner);
    void beginTransaction(const void* owner);
    bool commitTransaction(const void* owner, QString* error);
    void abandonTransaction(const void* owner);
    // Called before the object's values or state change, so each open scope can remember it.
    void objectWillChange(ManagedObject& object);
    void objectDidChange(ManagedObject* object);
    void undo(OpenScope& scope);

    ManagedObjectPtr registeredObject(const EntityDescriptionPtr& entity, const PersistentStoreCoordinator::Row& row);
    void detach(ManagedObject& object);
    void notifyChange(const QSet<QString>& changedEntities);

    std::shared_ptr<PersistentStoreCoordinator> m_coordinator;
    quint64 m_nextInsertSequence = 1;
    QList<ManagedObjectPtr> m_inserted;                  // in insertion order
    QHash<ManagedObject*, ManagedObjectPtr> m_updated;   // committed objects with changes
    QHash<ManagedObject*, ManagedObjectPtr> m_deleted;
    QList<OpenScope> m_scopes; // innermost last
    QList<const void*> m_transactions; // open StoreTransactions, innermost last
    // What runs after a transaction's commit, with the transaction it waits for.
    struct AfterCommit {
        const void* transaction = nullptr;
        std::function<void()> action;
    };
    QList<AfterCommit> m_afterCommit;
    // One object per saved row: entity name -> row key -> object.
    QHash<QString, QHash<qint64, std::weak_ptr<ManagedObject>>> m_registered;
    QMap<ObserverToken, std::shared_ptr<ChangeObserver>> m_observers;
    ObserverToken m_nextObserverToken = 1;
    // A kept answer, by the request's parts (never by its SQL text, which costs more to make
    // than the answer costs to find): dropped at any change that could alter it.
    struct KeptAnswer {
        size_t hash = 0;
        FetchRequest request;
        QList<ManagedObjectPtr> objects;
    };
    static size_t keptHash(const FetchRequest& request);
    static bool sameRequest(const FetchRequest& a, const FetchRequest& b);
    QList<KeptAnswer> m_kept;         // oldest first
    qint64 m_keptDataVersion = 0;     // the store's data version every kept answer was read at
    std::shared_ptr<const void> m_lifetime = std::make_shared<int>(0);
};
