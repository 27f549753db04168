#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "platform/core/Seam.h"

class ProgramWeiboList;
class View;
class ViewController;

// Where the detail page view gets the pages the news screens build: the programme's Weibo list
// and the quiz page view; and where the live detail page gets the review composer. The news folder fills it at start-up (installNews); until then, and
// for a page it does not fill, a plain placeholder stands in.
class DetailSubPages final {
public:
    using WeiboListMaker = std::function<std::unique_ptr<ProgramWeiboList>()>;
    using QuizViewMaker = std::function<View*()>;
    // What the live detail page opens the review composer with.
    struct ReviewRequest {
        QString pgmName;
        quint64 pgmType = 0;
        quint64 pid = 0;
        quint64 lid = 0;
        ViewController* root = nullptr; // the page the composer lies over
        std::function<void()> done;     // runs once, after a review was sent
    };
    using ReviewComposerMaker = std::function<ViewController*(const ReviewRequest& request)>;

    [[nodiscard]] static DetailSubPages& instance();
    [[nodiscard]] static corvex::Seam<DetailSubPages>& seam();

    void setWeiboListMaker(WeiboListMaker maker) { m_weiboList = std::move(maker); }
    void setQuizViewMaker(QuizViewMaker maker) { m_quizView = std::move(maker); }
    void setReviewComposerMaker(ReviewComposerMaker maker) { m_reviewComposer = std::move(maker); }

    // A new Weibo list (programme 0): the maker's, or a placeholder list without posts.
    [[nodiscard]] std::unique_ptr<ProgramWeiboList> makeWeiboList() const;
    // A new quiz page view, owned by the caller: the maker's, or an empty placeholder view.
    [[nodiscard]] View* makeQuizView() const;
    // A new review composer, owned by the caller; null while the news screens have not filled it.
    [[nodiscard]] ViewController* makeReviewComposer(const ReviewRequest& request) const;

private:
    WeiboListMaker m_weiboList;
    QuizViewMaker m_quizView;
    ReviewComposerMaker m_reviewComposer;
};
