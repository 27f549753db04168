#pragma once

#include <functional>

#include <QJsonArray>
#include <QString>

#include "platform/core/Seam.h"

class ViewController;

// Where the news pages come into the programme detail: the "资讯" page (the programme's news
// by category) and the "互动" page (its quiz). The news folder fills both makers when it is
// installed; until then each page is a placeholder that says what would show there.
class DetailPageFactories {
public:
    static constexpr auto kNewsKey = "资讯";
    static constexpr auto kQuizKey = "互动";

    // The programme's news categories (empty when it has none that parse), its id and name.
    using NewsPageMaker = std::function<ViewController*(const QJsonArray& categories, qint64 pid, const QString& programName)>;
    // The quiz page of a section (column), with no address of its own.
    using QuizPageMaker = std::function<ViewController*(qint64 sectionId)>;

    virtual ~DetailPageFactories() = default;

    [[nodiscard]] static DetailPageFactories& instance();
    [[nodiscard]] static corvex::Seam<DetailPageFactories>& seam();

    void setNewsPageMaker(NewsPageMaker maker) { m_newsPageMaker = std::move(maker); }
    void setQuizPageMaker(QuizPageMaker maker) { m_quizPageMaker = std::move(maker); }

    // A new page every call; its "key" property holds the bar title it stands for.
    [[nodiscard]] ViewController* makeNewsPage(const QJsonArray& categories, qint64 pid, const QString& programName) const;
    [[nodiscard]] ViewController* makeQuizPage(qint64 sectionId) const;

private:
    NewsPageMaker m_newsPageMaker;
    QuizPageMaker m_quizPageMaker;
};
