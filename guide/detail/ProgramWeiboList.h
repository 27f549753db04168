#pragma once

#include "guide/models/LiveProgram.h"

#include <memory>

class View;

// What the detail page view needs of a programme's Weibo list: its page, the programme, the
// posts that came with the record, and showing, refreshing or emptying them. The news screens
// provide the list (DetailPageRegistry); the page view owns it.
class ProgramWeiboList {
public:
    virtual ~ProgramWeiboList() = default;

    // The Weibo page, placed by the detail page view.
    [[nodiscard]] virtual View* view() = 0;
    virtual void setPid(quint64 pid) = 0;
    // Replaces the posts (the list is not redrawn); the record's own list, shared.
    virtual void setMarrWeiboLists(std::shared_ptr<LiveProgram::WeiboList> posts) = 0;
    [[nodiscard]] virtual std::shared_ptr<LiveProgram::WeiboList> marrWeiboLists() const = 0;
    // Shows the posts in hand.
    virtual void reloadPgmWeiboLists() = 0;
    // Starts the pull-down refresh, which loads the first page from the server.
    virtual void refreshingTabView() = 0;
    // Empties the posts and stops every bullet comment.
    virtual void removeWeibosInfos() = 0;
};
