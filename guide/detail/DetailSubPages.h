#pragma once

#include <functional>
#include <memory>

#include "platform/core/Seam.h"

class ProgramWeiboList;
class View;

// Where the detail page view gets the pages the news screens build: the programme's Weibo list
// and the quiz page view. The news folder fills it at start-up (installNews); until then, and
// for a page it does not fill, a plain placeholder stands in.
class DetailSubPages final {
public:
    using WeiboListMaker = std::function<std::unique_ptr<ProgramWeiboList>()>;
    using QuizViewMaker = std::function<View*()>;

    [[nodiscard]] static DetailSubPages& instance();
    [[nodiscard]] static corvex::Seam<DetailSubPages>& seam();

    void setWeiboListMaker(WeiboListMaker maker) { m_weiboList = std::move(maker); }
    void setQuizViewMaker(QuizViewMaker maker) { m_quizView = std::move(maker); }

    // A new Weibo list (programme 0): the maker's, or a placeholder list without posts.
    [[nodiscard]] std::unique_ptr<ProgramWeiboList> makeWeiboList() const;
    // A new quiz page view, owned by the caller: the maker's, or an empty placeholder view.
    [[nodiscard]] View* makeQuizView() const;

private:
    WeiboListMaker m_weiboList;
    QuizViewMaker m_quizView;
};
