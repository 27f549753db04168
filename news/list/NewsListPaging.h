#pragma once

#include "data/records/NewsModel.h"

#include <QHash>
#include <QList>

#include <optional>

// What a programme's news list has loaded per category and which page comes next. Pages are
// asked for 10 at a time; the first request of a category asks page 0, which is then counted as
// page 1. A category is closed (no further pages) when its whole list holds 9 items or fewer;
// only a reload of page 1 opens it again. A failed answer changes nothing, so the same page is
// asked for again the next time. Answers are filed under the category they were asked for,
// whatever is shown when they arrive.
class NewsListPaging {
public:
    static constexpr int kNoMorePages = -1;
    static constexpr int kPageSize = 10;

    // How an answer ended the loading: whether it was a reload of page 1 (the pull-to-refresh
    // stops), whether the category is now closed (the footer says there is no more), and whether
    // the request failed (the user is told; nothing is closed).
    struct Outcome {
        bool refreshEnded = false;
        bool noMoreData = false;
        bool failed = false;
    };

    [[nodiscard]] QList<NewsModel> list(qint64 category) const { return m_lists.value(category); }
    // The last page loaded; nothing when none was asked for yet; kNoMorePages when closed.
    [[nodiscard]] std::optional<int> storedPage(qint64 category) const;

    // The page to ask for when the category is selected: with an empty list the stored page,
    // 0 when none is stored; nothing when the list is loaded or the category is closed.
    [[nodiscard]] std::optional<int> pageOnSelect(qint64 category) const;
    // The page after the stored one; nothing when the category is closed.
    [[nodiscard]] std::optional<int> nextPage(qint64 category) const;

    // Files the answer to a request for `page`; no list means the request failed. A list for
    // page 1 replaces what was loaded; otherwise older copies of the answer's items (by id) leave
    // their places and the answer is appended in its order.
    Outcome fileAnswer(qint64 category, int page, const std::optional<QList<NewsModel>>& answer);

private:
    QHash<qint64, QList<NewsModel>> m_lists;
    QHash<qint64, int> m_pages;
};
