/*
 * Wraps a caller-given send function behind a process-wide seam; send() forwards each request to
 * that function.
 */
#include "engine/ModulePageRequest.h"

ModulePageRequest::ModulePageRequest(Send send)
    : m_send(std::move(send))
{
}

void ModulePageRequest::send(const QString& appId, const QString& enterId, Completion completion) const
{
    // With an empty function the request is dropped, and its completion never runs.
    if (m_send)
        m_send(appId, enterId, std::move(completion));
}

corvex::Seam<ModulePageRequest>& ModulePageRequest::seam()
{
    static corvex::Seam<ModulePageRequest> seam;
    return seam;
}
