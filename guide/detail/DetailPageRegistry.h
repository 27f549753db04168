#pragma once

#include "platform/core/Seam.h"

#include <QJsonArray>
#include <QString>

#include <functional>
#include <memory>

class ProgramWeiboList;
class View;
class ViewController;

// Where the news screens come into the programme detail: the "资讯" page (the programme's news
// by category), the "互动" page (its quiz), the detail page view's Weibo list and quiz view, and
// the live detail page's review composer. The news folder fills every maker when it is
// installed (installNews); until then, and for a maker it does not fill, a placeholder says what
// would show there (the review composer alone stays away). A test scopes a registry of its own
// with corvex::Scoped<DetailPageRegistry>.
class DetailPageRegistry final {
public:
    static constexpr auto kNewsKey = "资讯";
    static constexpr auto kQuizKey = "互动";

    // The programme's news categories (empty when it has none that parse), its id and name.
    using NewsPageMaker = std::function<ViewController*(const QJsonArray& categories, qint64 pid, const QString& programName)>;
    // The quiz page of a section (column), with no address of its own.
    using QuizPageMaker = std::function<ViewController*(qint64 sectionId)>;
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

    [[nodiscard]] static DetailPageRegistry& instance();
    [[nodiscard]] static corvex::Seam<DetailPageRegistry>& seam();

    void registerNewsPage(NewsPageMaker maker) { m_newsPageMaker = std::move(maker); }
    void registerQuizPage(QuizPageMaker maker) { m_quizPageMaker = std::move(maker); }
    void registerWeiboList(WeiboListMaker maker) { m_weiboList = std::move(maker); }
    void registerQuizView(QuizViewMaker maker) { m_quizView = std::move(maker); }
    void registerReviewComposer(ReviewComposerMaker maker) { m_reviewComposer = std::move(maker); }

    // A new page every call; its "key" property holds the bar title it stands for.
    [[nodiscard]] ViewController* makeNewsPage(const QJsonArray& categories, qint64 pid, const QString& programName) const;
    [[nodiscard]] ViewController* makeQuizPage(qint64 sectionId) const;
    // A new Weibo list (programme 0): the maker's, or a placeholder list without posts.
    [[nodiscard]] std::unique_ptr<ProgramWeiboList> makeWeiboList() const;
    // A new quiz page view, owned by the caller: the maker's, or an empty placeholder view.
    [[nodiscard]] View* makeQuizView() const;
    // A new review composer, owned by the caller; null while the news screens have not filled it.
    [[nodiscard]] ViewController* makeReviewComposer(const ReviewRequest& request) const;

private:
    NewsPageMaker m_newsPageMaker;
    QuizPageMaker m_quizPageMaker;
    WeiboListMaker m_weiboList;
    QuizViewMaker m_quizView;
    ReviewComposerMaker m_reviewComposer;
};
