#include "platform/ui/LoadMoreFooter.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {

constexpr qreal kTitleSize = 13;
const QColor kTitleColor(90, 90, 90);

} // namespace

LoadMoreFooter::LoadMoreFooter(ScrollView* scrollView, std::function<void()> action)
    : m_scrollView(scrollView)
    , m_action(std::move(action))
    , m_label(new Label())
{
    setName(QStringLiteral("loadMoreFooter"));
    m_label->setFont(boldSystemFont(kTitleSize));
    m_label->setTextColor(kTitleColor);
    m_label->setTextAlignment(Qt::AlignCenter);
    addSubview(m_label);
    setParent(scrollView);
    show();
    raise();
    EdgeInsets inset = scrollView->contentInset();
    inset.bottom += kHeight;
    scrollView->setContentInset(inset);
    connect(scrollView, &ScrollView::didScroll, this, [this] {
        follow();
        check();
    });
    connect(scrollView, &ScrollView::contentSizeChanged, this, [this] {
        follow();
        // More content came in below: the end is further on.
        if (m_scrollView && !inView())
            m_loadedHere = false;
    });
    connect(scrollView, &ScrollView::willEndDragging, this, [this] { m_sawDrag = false; });
    setState(State::Idle);
    follow();
}

bool LoadMoreFooter::footerInView(qreal offsetY, qreal viewHeight, qreal contentHeight)
{
    return contentHeight > 0 && offsetY + viewHeight >= contentHeight + kHeight;
}

QString LoadMoreFooter::title() const
{
    return m_label->text();
}

void LoadMoreFooter::follow()
{
    if (!m_scrollView)
        return;
    setFrame(QRectF(0, m_scrollView->contentSize().height() - m_scrollView->contentOffset().y(),
                    m_scrollView->bounds().width(), kHeight));
    m_label->setFrame(bounds());
    // An empty list has nothing to load more of.
    m_label->setHidden(m_scrollView->contentSize().height() <= 0);
}

bool LoadMoreFooter::inView() const
{
    return footerInView(m_scrollView->contentOffset().y(), m_scrollView->bounds().height(),
                        m_scrollView->contentSize().height());
}

void LoadMoreFooter::check()
{
    if (!m_scrollView)
        return;
    const bool dragging = m_scrollView->isDragging();
    if (dragging && !m_sawDrag)
        m_loadedHere = false; // a new pull at the end asks again
    m_sawDrag = dragging;
    if (!inView()) {
        m_loadedHere = false;
        return;
    }
    if (m_hidden || m_state != State::Idle || m_loadedHere || !m_scrollView->isMovedByUser())
        return;
    m_loadedHere = true;
    beginRefreshing();
}

void LoadMoreFooter::beginRefreshing()
{
    if (m_hidden || m_state != State::Idle)
        return;
    setState(State::Refreshing);
    if (m_action)
        m_action();
}

void LoadMoreFooter::endRefreshing()
{
    if (m_state == State::Refreshing)
        setState(State::Idle);
}

void LoadMoreFooter::noticeNoMoreData()
{
    setState(State::NoMoreData);
}

void LoadMoreFooter::resetNoMoreData()
{
    if (m_state == State::NoMoreData)
        setState(State::Idle);
}

void LoadMoreFooter::setFooterHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    setHidden(hidden);
    if (m_scrollView) {
        EdgeInsets inset = m_scrollView->contentInset();
        inset.bottom += hidden ? -kHeight : kHeight;
        m_scrollView->setContentInset(inset);
    }
    follow();
}

void LoadMoreFooter::setState(State state)
{
    m_state = state;
    switch (state) {
    case State::Idle:
        m_label->setText(QString::fromUtf8(kIdleTitle));
        break;
    case State::Refreshing:
        m_label->setText(QString::fromUtf8(kRefreshingTitle));
        break;
    case State::NoMoreData:
        m_label->setText(QString::fromUtf8(kNoMoreDataTitle));
        break;
    }
}
