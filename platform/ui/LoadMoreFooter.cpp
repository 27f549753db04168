#include "platform/ui/LoadMoreFooter.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QRegion>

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
        // Content came in below, or went: the end is somewhere else, and a list still short
        // enough to show the footer loads on.
        if (m_scrollView && m_scrollView->contentSize().height() != m_loadedAtHeight)
            m_loadedHere = false;
        checkSoon();
    });
    connect(scrollView, &ScrollView::willEndDragging, this, [this] { m_sawDrag = false; });
    // A list resized, moved or shown may show the footer without a scroll.
    scrollView->installEventFilter(this);
    setState(State::Idle);
    follow();
    checkSoon();
}

bool LoadMoreFooter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_scrollView.data() && (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show)) {
        follow();
        checkSoon();
    }
    return View::eventFilter(watched, event);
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

bool LoadMoreFooter::isOnScreen() const
{
    // What the scroll view's ancestors clip away (a pager's page out of sight) or a screen laid
    // over it covers leaves no region.
    return isVisible() && !visibleRegion().isEmpty();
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
    // Brought by the user, it loads as the finger, the glide or the wheel brings it; a place the
    // program sets is looked at once the program is done with the list.
    if (m_scrollView->isMovedByUser())
        loadIfInView();
    else
        checkSoon();
}

void LoadMoreFooter::checkSoon()
{
    if (m_checkQueued)
        return;
    m_checkQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_checkQueued = false;
            loadIfInView();
        },
        Qt::QueuedConnection);
}

void LoadMoreFooter::loadIfInView()
{
    if (!m_scrollView || m_hidden || m_state != State::Idle || m_loadedHere || !inView() || !isOnScreen())
        return;
    m_loadedHere = true;
    m_loadedAtHeight = m_scrollView->contentSize().height();
    beginRefreshing();
}

void LoadMoreFooter::beginRefreshing()
{
    if (m_hidden || m_state != State::Idle)
        return;
    setState(State::Refreshing);
    if (!m_action)
        return;
    QPointer<LoadMoreFooter> self(this);
    m_inAction = true;
    m_action();
    if (self)
        m_inAction = false;
}

void LoadMoreFooter::endRefreshing()
{
    if (m_state != State::Refreshing)
        return;
    setState(State::Idle);
    // Ended within its own action, the load was refused (the list is busy with something else):
    // nothing was asked, and the next change of the list asks again. Looking at once would
    // only be refused again.
    if (m_inAction) {
        m_loadedHere = false;
        return;
    }
    checkSoon();
}

void LoadMoreFooter::noticeNoMoreData()
{
    setState(State::NoMoreData);
}

void LoadMoreFooter::resetNoMoreData()
{
    if (m_state != State::NoMoreData)
        return;
    setState(State::Idle);
    m_loadedHere = false;
    checkSoon();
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
    if (!hidden) {
        m_loadedHere = false;
        checkSoon();
    }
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
