/*
 * Keeps a fetch result current. The first performFetch() subscribes to the context's saves, and
 * the list is fetched again whenever a save touched the request's entity. The weak lifetime handle
 * guards the context's use in performFetch() and the destructor.
 */
#include "platform/store/FetchedResultsController.h"

FetchedResultsController::FetchedResultsController(FetchRequest request, ManagedObjectContext& context)
    : m_request(std::move(request))
    , m_context(context)
    , m_contextLifetime(context.lifetime())
{
}

FetchedResultsController::~FetchedResultsController()
{
    // The observer captures this, so it is removed while the context still exists; a token of 0
    // means none was added.
    if (m_token && !m_contextLifetime.expired())
        m_context.removeChangeObserver(m_token);
}

bool FetchedResultsController::performFetch()
{
    if (m_contextLifetime.expired()) {
        m_objects.clear();
        return false;
    }
    if (!m_token)
        m_token = m_context.addChangeObserver([this](const QSet<QString>& changed) { contextDidSave(changed); });
    bool ok = true;
    m_objects = m_context.executeFetchRequest(m_request, &ok);
    return ok;
}

void FetchedResultsController::contextDidSave(const QSet<QString>& changedEntities)
{
    if (!changedEntities.contains(m_request.entityName))
        return;
    bool ok = true;
    const auto objects = m_context.executeFetchRequest(m_request, &ok);
    if (ok)
        m_objects = objects; // a failed fetch keeps the list the last good one gave
    // The delegate is told of the save even when the refetch failed.
    if (m_delegate)
        m_delegate->controllerDidChangeContent(this);
}
