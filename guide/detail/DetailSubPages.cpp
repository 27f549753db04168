/*
 * Makes the detail page view's Weibo list, its quiz view and the review composer from the makers
 * set on the shared sub-pages object. A maker that is unset or returns nothing is replaced by a
 * placeholder built here: a Weibo list that keeps its posts and shows one line of text, or an
 * empty named view. The review composer alone has no placeholder and comes back null.
 */
#include "guide/detail/DetailSubPages.h"

#include <QPointer>

#include "guide/detail/ProgramWeiboList.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace {

constexpr auto kPlaceholderText = "微博列表暂不可用";

// Keeps what it is handed and shows a line of text: the detail still works without the news.
class PlaceholderWeiboList final : public ProgramWeiboList {
public:
    PlaceholderWeiboList()
        : m_view(new View())
    {
        // One centred line in a 320-wide band, 20 points below the top.
        auto* label = new Label(QRectF(0, 20, 320, 30));
        label->setText(QString::fromUtf8(kPlaceholderText));
        label->setTextAlignment(Qt::AlignHCenter);
        m_view->addSubview(label);
        m_view->setName(QStringLiteral("PgmWeibosPlaceholder"));
    }
    // The view is deleted only while it has no superview; after it is added to one, that superview
    // keeps it.
    ~PlaceholderWeiboList() override
    {
        if (m_view && !m_view->superview())
            delete m_view;
    }
    View* view() override { return m_view; }
    void setPid(quint64 pid) override { m_pid = pid; }
    // Shares the caller's list, so removeWeibosInfos clears the caller's posts as well.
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
    // Empty at the start, so marrWeiboLists returns an empty list, not null, unless it is handed
    // null.
    std::shared_ptr<LiveProgram::WeiboList> m_posts = std::make_shared<LiveProgram::WeiboList>();
};

} // namespace

DetailSubPages& DetailSubPages::instance()
{
    return *seam().get();
}

corvex::Seam<DetailSubPages>& DetailSubPages::seam()
{
    // Built on the first call; instance() does not cache it and reads the seam anew each time.
    static corvex::Seam<DetailSubPages> seam([] { return std::make_shared<DetailSubPages>(); });
    return seam;
}

std::unique_ptr<ProgramWeiboList> DetailSubPages::makeWeiboList() const
{
    // A maker that returns null also falls back, so a list always comes back.
    if (m_weiboList) {
        if (auto list = m_weiboList())
            return list;
    }
    return std::make_unique<PlaceholderWeiboList>();
}

View* DetailSubPages::makeQuizView() const
{
    if (m_quizView) {
        if (View* view = m_quizView())
            return view;
    }
    // The caller owns it, as it would own a maker's view.
    auto* placeholder = new View();
    placeholder->setName(QStringLiteral("PgmQuizsPlaceholder"));
    return placeholder;
}

ViewController* DetailSubPages::makeReviewComposer(const ReviewRequest& request) const
{
    // Null while no composer maker is set, so callers must check.
    return m_reviewComposer ? m_reviewComposer(request) : nullptr;
}
