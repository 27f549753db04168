/*
 * Builds the programme detail's news and quiz pages from the makers set on the shared factories,
 * or a localized placeholder page when a maker is unset, and tags each page with its key through
 * keyed.
 */
#include "guide/detail/DetailPageFactories.h"

#include <QVariant>

#include "engine/screens/CXPlaceholderViewController.h"
#include "platform/core/StringTable.h"

namespace {

constexpr auto kKeyProperty = "key";
constexpr auto kNewsPlaceholder = "节目资讯";
constexpr auto kQuizPlaceholder = "节目互动";

// A null page passes through untouched, so a maker that returns null makes both make methods
// return null.
ViewController* keyed(ViewController* page, const char* key)
{
    if (page)
        page->setProperty(kKeyProperty, QString::fromUtf8(key));
    return page;
}

} // namespace

DetailPageFactories& DetailPageFactories::instance()
{
    return *seam().get();
}

corvex::Seam<DetailPageFactories>& DetailPageFactories::seam()
{
    // Built once, on the first call; instance() asks it again on every call, so whichever
    // factories the seam holds at that moment are used.
    static corvex::Seam<DetailPageFactories> seam([] { return std::make_shared<DetailPageFactories>(); });
    return seam;
}

ViewController* DetailPageFactories::makeNewsPage(const QJsonArray& categories, qint64 pid, const QString& programName) const
{
    // The placeholder stands in only when no maker is set; a set maker that returns null gives a
    // null page with no title.
    ViewController* page = m_newsPageMaker
                               ? m_newsPageMaker(categories, pid, programName)
                               : new CXPlaceholderViewController(localizedString(QString::fromUtf8(kNewsPlaceholder)));
    if (page)
        page->setTitle(programName);
    return keyed(page, kNewsKey);
}

ViewController* DetailPageFactories::makeQuizPage(qint64 sectionId) const
{
    ViewController* page = m_quizPageMaker ? m_quizPageMaker(sectionId)
                                           : new CXPlaceholderViewController(localizedString(QString::fromUtf8(kQuizPlaceholder)));
    return keyed(page, kQuizKey);
}
