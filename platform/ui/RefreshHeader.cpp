/*
 * Tracks a scroll view's offset to place the header and pick its state. follow runs on every
 * scroll and content-size change: it moves the header just above the content's top and, only while
 * dragging, recomputes the state from the pulled distance. release decides when a drag ends.
 * beginRefreshing widens the top inset by the header height to keep the header in view and runs
 * the action; endRefreshing restores the inset.
 */
#include "platform/ui/RefreshHeader.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {

constexpr qreal kTitleSize = 13;
const QColor kTitleColor(90, 90, 90);

} // namespace

RefreshHeader::RefreshHeader(ScrollView* scrollView, std::function<void()> action)
    : m_scrollView(scrollView)
    , m_action(std::move(action))
    , m_label(new Label())
{
    setName(QStringLiteral("refreshHeader"));
    m_label->setFont(boldSystemFont(kTitleSize));
    m_label->setTextColor(kTitleColor);
    m_label->setTextAlignment(Qt::AlignCenter);
    addSubview(m_label);
    // The inset at construction is the resting top. Refreshing adds kHeight to it and ending puts
    // it back, so inset changes made later are not picked up.
    m_restingTop = scrollView->contentInset().top;
    // In the scroll view itself, not its content: the content clips what lies above its top.
    setParent(scrollView);
    show();
    raise();
    connect(scrollView, &ScrollView::didScroll, this, &RefreshHeader::follow);
    connect(scrollView, &ScrollView::willEndDragging, this, &RefreshHeader::release);
    connect(scrollView, &ScrollView::contentSizeChanged, this, &RefreshHeader::follow);
    setState(State::Idle);
    follow();
}

RefreshHeader::State RefreshHeader::stateForPull(qreal pulledDistance, State current)
{
    // Refreshing holds whatever the pull. With kHeight 54, a pull of 30 gives Pulling, 54 or more
    // gives WillRefresh, and 0 or less gives Idle.
    if (current == State::Refreshing)
        return current;
    if (pulledDistance <= 0)
        return State::Idle;
    return releaseRefreshes(pulledDistance) ? State::WillRefresh : State::Pulling;
}

qreal RefreshHeader::pulledDistance() const
{
    // Positive when the content sits below its resting top. With resting top 64, offset y -100
    // gives 36.
    return m_scrollView ? -(m_scrollView->contentOffset().y() + m_restingTop) : 0;
}

QString RefreshHeader::title() const
{
    return m_label->text();
}

void RefreshHeader::follow()
{
    if (!m_scrollView)
        return;
    const qreal width = m_scrollView->bounds().width();
    // The header's top sits at -offset-54 in scroll-view coordinates, so its bottom is where
    // content y 0 shows.
    setFrame(QRectF(0, -m_scrollView->contentOffset().y() - kHeight, width, kHeight));
    m_label->setFrame(bounds());
    if (m_scrollView->isDragging())
        setState(stateForPull(pulledDistance(), m_state));
}

void RefreshHeader::release()
{
    // While refreshing, a release changes nothing. Otherwise a release at 54 or more refreshes,
    // and a shorter one resets to Idle.
    if (m_state != State::Refreshing && releaseRefreshes(pulledDistance()))
        beginRefreshing();
    else if (m_state != State::Refreshing)
        setState(State::Idle);
}

void RefreshHeader::beginRefreshing()
{
    if (m_state == State::Refreshing || !m_scrollView)
        return;
    setState(State::Refreshing);
    EdgeInsets inset = m_scrollView->contentInset();
    inset.top = m_restingTop + kHeight;
    m_scrollView->setContentInset(inset);
    // The offset is set to reveal the header only when not dragging; during a drag it is left to
    // the drag.
    if (!m_scrollView->isDragging())
        m_scrollView->setContentOffset(QPointF(m_scrollView->contentOffset().x(), -inset.top));
    follow();
    if (m_action)
        m_action();
}

void RefreshHeader::endRefreshing()
{
    // Acts only while refreshing, so a duplicate call does nothing.
    if (m_state != State::Refreshing || !m_scrollView)
        return;
    setState(State::Idle);
    EdgeInsets inset = m_scrollView->contentInset();
    inset.top = m_restingTop;
    m_scrollView->setContentInset(inset);
    // Scrolls back only when the content is still pulled below its resting top; content scrolled
    // up further keeps its place.
    if (m_scrollView->contentOffset().y() < -m_restingTop)
        m_scrollView->setContentOffset(QPointF(m_scrollView->contentOffset().x(), -m_restingTop));
    follow();
}

void RefreshHeader::setState(State state)
{
    m_state = state;
    switch (state) {
    case State::Idle:
    case State::Pulling:
        // Pulling shares the idle title; only WillRefresh and Refreshing change the text.
        m_label->setText(QString::fromUtf8(kIdleTitle));
        break;
    case State::WillRefresh:
        m_label->setText(QString::fromUtf8(kPullingTitle));
        break;
    case State::Refreshing:
        m_label->setText(QString::fromUtf8(kRefreshingTitle));
        break;
    }
}
