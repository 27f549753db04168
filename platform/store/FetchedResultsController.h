#pragma once

#include "platform/store/FetchRequest.h"
#include "platform/store/ManagedObject.h"
#include "platform/store/ManagedObjectContext.h"

#include <QList>
#include <QString>

class FetchedResultsController;

// Told when the objects behind a fetched-results controller may have changed.
class FetchedResultsControllerDelegate {
public:
    virtual ~FetchedResultsControllerDelegate() = default;
    virtual void controllerDidChangeContent(FetchedResultsController* controller) = 0;
};

// A live query: the objects of one entity in the request's order, fetched again whenever a save
// of the context changed that entity, so fetchedObjects() is current by the time the delegate
// hears of it. The delegate is told synchronously inside the context's save(), once per save.
// One section only (no section key path) and no cache. A controller whose context went away
// keeps its last list and is told nothing more. Main thread only.
class FetchedResultsController final {
public:
    FetchedResultsController(FetchRequest request, ManagedObjectContext& context);
    ~FetchedResultsController();

    FetchedResultsController(const FetchedResultsController&) = delete;
    FetchedResultsController& operator=(const FetchedResultsController&) = delete;

    void setDelegate(FetchedResultsControllerDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] FetchedResultsControllerDelegate* delegate() const { return m_delegate; }

    // Runs the query; false when the fetch failed (the objects are then an empty list). Changes
    // are followed from the first call on.
    bool performFetch();
    [[nodiscard]] const QList<ManagedObjectPtr>& fetchedObjects() const { return m_objects; }

private:
    void contextDidSave(const QSet<QString>& changedEntities);

    FetchRequest m_request;
    ManagedObjectContext& m_context;
    FetchedResultsControllerDelegate* m_delegate = nullptr;
    QList<ManagedObjectPtr> m_objects;
    ManagedObjectContext::ObserverToken m_token = 0;
    std::weak_ptr<const void> m_contextLifetime;
};
