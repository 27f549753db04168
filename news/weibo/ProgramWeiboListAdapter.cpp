/*
 * Forwards the ProgramWeiboList calls to a ProgramWeiboViewController that it creates and deletes.
 * Each call checks the controller first, so it does nothing, or returns null, once the controller
 * is gone.
 */
#include "news/weibo/ProgramWeiboListAdapter.h"

#include "news/weibo/ProgramWeiboViewController.h"

ProgramWeiboListAdapter::ProgramWeiboListAdapter()
    : m_controller(new ProgramWeiboViewController())
{
}

ProgramWeiboListAdapter::~ProgramWeiboListAdapter()
{
    // data() is null if the controller was already destroyed, and deleting null does nothing.
    delete m_controller.data();
}

View* ProgramWeiboListAdapter::view()
{
    return m_controller ? m_controller->view() : nullptr;
}

void ProgramWeiboListAdapter::setPid(quint64 pid)
{
    if (m_controller)
        m_controller->setPid(pid);
}

void ProgramWeiboListAdapter::setMarrWeiboLists(std::shared_ptr<LiveProgram::WeiboList> posts)
{
    if (m_controller)
        m_controller->setMarrWeiboLists(std::move(posts));
}

std::shared_ptr<LiveProgram::WeiboList> ProgramWeiboListAdapter::marrWeiboLists() const
{
    return m_controller ? m_controller->marrWeiboLists() : nullptr;
}

void ProgramWeiboListAdapter::reloadPgmWeiboLists()
{
    if (m_controller)
        m_controller->reloadPgmWeiboLists();
}

void ProgramWeiboListAdapter::refreshingTabView()
{
    if (m_controller)
        m_controller->refreshingTabView();
}

void ProgramWeiboListAdapter::removeWeibosInfos()
{
    if (m_controller)
        m_controller->removeWeibosInfos();
}
