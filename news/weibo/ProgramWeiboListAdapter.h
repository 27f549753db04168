#pragma once

#include "guide/detail/ProgramWeiboList.h"
#include "news/weibo/ProgramWeiboViewController.h"

#include <QPointer>

#include <memory>

// Lends the programme Weibo list to the detail page view, which knows it only as a
// ProgramWeiboList. Owns the list controller (and so its view).
class ProgramWeiboListAdapter final : public ProgramWeiboList {
public:
    ProgramWeiboListAdapter();
    ~ProgramWeiboListAdapter() override;

    View* view() override;
    void setPid(quint64 pid) override;
    void setMarrWeiboLists(std::shared_ptr<LiveProgram::WeiboList> posts) override;
    [[nodiscard]] std::shared_ptr<LiveProgram::WeiboList> marrWeiboLists() const override;
    void reloadPgmWeiboLists() override;
    void refreshingTabView() override;
    void removeWeibosInfos() override;

    [[nodiscard]] ProgramWeiboViewController* controller() const { return m_controller; }

private:
    QPointer<ProgramWeiboViewController> m_controller;
};
