#include "news/list/NewsListPaging.h"

#include <algorithm>

namespace {

// A category whose whole list is this long or shorter has nothing more to page through.
constexpr qsizetype kShortList = 9;
constexpr int kFirstPage = 1;

} // namespace

std::optional<int> NewsListPaging::storedPage(qint64 category) const
{
    const auto found = m_pages.constFind(category);
    if (found == m_pages.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<int> NewsListPaging::pageOnSelect(qint64 category) const
{
    if (!m_lists.value(category).isEmpty())
        return std::nullopt;
    const int page = m_pages.value(category, 0);
    if (page < 0)
        return std::nullopt;
    return page;
}

std::optional<int> NewsListPaging::nextPage(qint64 category) const
{
    const int page = m_pages.value(category, 0);
    if (page < 0)
        return std::nullopt;
    return page + 1;
}

NewsListPaging::Outcome NewsListPaging::fileAnswer(qint64 category, int page, const std::optional<QList<NewsModel>>& answer)
{
    Outcome outcome;
    outcome.refreshEnded = page == kFirstPage;
    if (!answer) {
        // Not an end of the list: what was loaded and the page to ask for next stay.
        outcome.failed = true;
        outcome.noMoreData = m_pages.value(category, 0) == kNoMorePages;
        return outcome;
    }
    QList<NewsModel>& stored = m_lists[category];
    if (page == kFirstPage)
        stored.clear();
    stored.removeIf([&answer](const NewsModel& old) {
        return std::any_of(answer->cbegin(), answer->cend(), [&old](const NewsModel& fresh) { return fresh.newsId == old.newsId; });
    });
    stored.append(*answer);
    if (stored.size() <= kShortList) {
        m_pages.insert(category, kNoMorePages);
        outcome.noMoreData = true;
    } else {
        m_pages.insert(category, page == 0 ? kFirstPage : page);
    }
    return outcome;
}
