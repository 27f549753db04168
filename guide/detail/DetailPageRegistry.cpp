/*
 * Hands the programme detail its news page, quiz page, Weibo list, quiz view and review composer,
 * each made by the maker registered on the shared registry. When a maker is unset or makes
 * nothing, a placeholder stands in, except for the review composer, which comes back null. Pages
 * get their bar key through keyed; the Weibo list and quiz view fall back to named placeholder
 * objects built here.
 */
#include "guide/detail/DetailPageRegistry.h"

#include "engine/screens/CXPlaceholderViewController.h"
#include "guide/detail/ProgramWeiboList.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QVariant>

namespace {

constexpr auto kKeyProperty = "key";
constexpr auto kNewsPlaceholder = "节目资讯";
constexpr auto kQuizPlaceholder = "节目互动";
constexpr auto kWeiboPlaceholder = "微博列表暂不可用";

// A null page is returned as is, with no key set.
ViewController* keyed(ViewController* page, const char* key)
{
    if (page)
        page->setProperty(kKeyProperty, QString::fromUtf8(key));
    return page;
}

// Keeps what it is handed and shows a line of text: the detail still works without the news.
class PlaceholderWeiboList final : public ProgramWeiboList {
public:
    // Shows one centred line of text, 20 points from the top of a 320-wide band, in a view named
    // for tests and lookups.
    PlaceholderWeiboList()
        : m_view(new View())
    {
        auto* label = new Label(QRectF(0, 20, 320, 30));
        label->setText(QString::fromUtf8(kWeiboPlaceholder));
        label->setTextAlignment(Qt::AlignHCenter);
        m_view->addSubview(label);
        m_view->setName(QStringLiteral("PgmWeibosPlaceholder"));
    }
    // Deletes the view only while no superview holds it; once it has been added to one, it is left
    // for that superview, and the QPointer is null if it was deleted elsewhere.
    ~PlaceholderWeiboList() override
    {
        if (m_view && !m_view->superview())
            delete m_view;
    }
    View* view() override { return m_view; }
    void setPid(quint64 pid) override { m_pid = pid; }
    // The list is shared with the caller, so removeWeibosInfos empties the caller's list too.
    void setMarrWeiboLists(std::shared_ptr<LiveProgram::WeiboList> posts) override { m_posts = std::move(posts); }
    [[nodiscard]] std::shared_ptr<LiveProgram::WeiboList> marrWeiboLists() const override { return m_posts; }
    void reloadPgmWeiboLists() override {}
    void refreshingTabView() override {}
    void removeWeibosInfos() override
    {
        if (m_posts)
            m_posts->clear();
    }

private:
    QPointer<View> m_view;
    quint64 m_pid = 0;
    // Starts as an empty list, so marrWeiboLists gives an empty list rather than null until it is
    // handed null.
    std::shared_ptr<LiveProgram::WeiboList> m_posts = std::make_shared<LiveProgram::WeiboList>();
};

} // namespace

DetailPageRegistry& DetailPageRegistry::instance()
{
    return *seam().get();
}

corvex::Seam<DetailPageRegistry>& DetailPageRegistry::seam()
{
    // Built once, on the first call; instance() asks it again on every call, so a registry the
    // seam holds in place of this default is the one used.
    static corvex::Seam<DetailPageRegistry> seam([] { return std::make_shared<DetailPageRegistry>(); });
    return seam;
}

ViewController* DetailPageRegistry::makeNewsPage(const QJsonArray& categories, qint64 pid, const QString& programName) const
{
    // Unlike the Weibo list and quiz view, a set maker that returns null is not replaced by the
    // placeholder: the page comes back null, with no title or key.
    ViewController* page = m_newsPageMaker
                               ? m_newsPageMaker(categories, pid, programName)
                               : new CXPlaceholderViewController(localizedString(QString::fromUtf8(kNewsPlaceholder)));
    if (page)
        page->setTitle(programName);
    return keyed(page, kNewsKey);
}

ViewController* DetailPageRegistry::makeQuizPage(qint64 sectionId) const
{
    ViewController* page = m_quizPageMaker ? m_quizPageMaker(sectionId)
                                           : new CXPlaceholderViewController(localizedString(QString::fromUtf8(kQuizPlaceholder)));
    return keyed(page, kQuizKey);
}

std::unique_ptr<ProgramWeiboList> DetailPageRegistry::makeWeiboList() const
{
    // A set maker that returns nothing falls through to the placeholder as well, so the result is
    // never null.
    if (m_weiboList) {
        if (auto list = m_weiboList())
            return list;
    }
    return std::make_unique<PlaceholderWeiboList>();
}

View* DetailPageRegistry::makeQuizView() const
{
    if (m_quizView) {
        if (View* view = m_quizView())
            return view;
    }
    // Empty, and owned by the caller like a maker's view.
    auto* placeholder = new View();
    placeholder->setName(QStringLiteral("PgmQuizsPlaceholder"));
    return placeholder;
}

ViewController* DetailPageRegistry::makeReviewComposer(const ReviewRequest& request) const
{
    // Callers must check for null: no placeholder composer exists.
    return m_reviewComposer ? m_reviewComposer(request) : nullptr;
}
