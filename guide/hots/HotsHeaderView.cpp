/*
 * Builds and runs a picture header that turns its own pages: a paging scroll view fills the
 * header, and a translucent strip along its bottom carries the current page's title, a time label
 * placed after the title text, and the page indicator. The indicator drives the pictures: its page
 * listener scrolls to the chosen page and shows that page's title. A drag stops the turning, and
 * updatePager then puts the indicator on the page the pictures show and starts turning again. The
 * timer is held as a scheduler task id, where zero means none.
 */
#include "guide/hots/HotsHeaderView.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PatternPageControl.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QColor>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kTitleLeft = 10;
constexpr qreal kTimeGap = 5;
constexpr qreal kTitleFontSize = 14;
constexpr qreal kTimeFontSize = 12;
constexpr qreal kPagerWidth = 90;
constexpr qreal kPagerRightMargin = 8;
// A title too long for one line takes two, and the strip grows upwards to hold them with this
// much room above and below.
constexpr int kTitleLines = 2;
constexpr qreal kTitlePadding = 3;
// An alpha of 110 out of 255 lets the pictures show through the black strip.
const QColor kStripColour(0, 0, 0, 110);

// The title takes what the indicator leaves of the strip.
[[nodiscard]] constexpr qreal titleWidth(qreal w) { return w - kTitleLeft - kPagerWidth - kPagerRightMargin; }

} // namespace

HotsHeaderView::HotsHeaderView(const QRectF& frame)
    : View(frame)
{
    setClipsToBounds(true);
    const qreal w = frame.width();
    const qreal h = frame.height();

    m_topScrollView = new ScrollView(bounds());
    m_topScrollView->setName(QStringLiteral("topScrollView"));
    m_topScrollView->setPagingEnabled(true);
    m_topScrollView->setShowsHorizontalScrollIndicator(false);
    m_topScrollView->setShowsVerticalScrollIndicator(false);
    m_topScrollView->setDelegate(this);
    addSubview(m_topScrollView);

    // The strip, title, time label and indicator all start as one 27-point row at the header's
    // bottom; fitStrip later moves the strip and title when a title needs two lines.
    m_bottomView = new ImageView(QRectF(0, h - kStripHeight, w, kStripHeight));
    m_bottomView->setName(QStringLiteral("bottomView"));
    m_bottomView->setBackgroundColor(kStripColour);
    m_bottomView->setUserInteractionEnabled(false);
    addSubview(m_bottomView);

    // With a 320-wide header the title gets 320 - 10 - 90 - 8 = 212 points and ends at 222, where
    // the indicator begins.
    m_titleLabel = new Label(QRectF(kTitleLeft, h - kStripHeight, titleWidth(w), kStripHeight));
    m_titleLabel->setName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(systemFont(kTitleFontSize));
    m_titleLabel->setNumberOfLines(kTitleLines);
    m_titleLabel->setTextColor(Qt::white);
    m_titleLabel->setUserInteractionEnabled(false);
    addSubview(m_titleLabel);

    m_timeLabel = new Label(QRectF(kTitleLeft, h - kStripHeight, titleWidth(w), kStripHeight));
    m_timeLabel->setName(QStringLiteral("timeLabel"));
    m_timeLabel->setFont(systemFont(kTimeFontSize));
    m_timeLabel->setTextColor(QColor(220, 220, 220));
    m_timeLabel->setUserInteractionEnabled(false);
    addSubview(m_timeLabel);

    m_pagerView = new PatternPageControl(QRectF(w - kPagerWidth - kPagerRightMargin, h - kStripHeight, kPagerWidth, kStripHeight));
    m_pagerView->setName(QStringLiteral("pagerView"));
    m_pagerView->setPageListener([this](int page) { pageChanged(page); });
    addSubview(m_pagerView);

    m_tapGuest = new TapGestureRecognizer();
    m_topScrollView->addGestureRecognizer(m_tapGuest);

    m_titleLabel->setText(QString());
    m_timeLabel->setText(QString());
}

HotsHeaderView::~HotsHeaderView()
{
    // The scheduled task captures this header, so it has to be cancelled before the header goes.
    stopTimer();
}

void HotsHeaderView::layoutSubviews()
{
    m_topScrollView->setFrame(bounds());
}

void HotsHeaderView::updatePager()
{
    const float width = float(m_topScrollView->bounds().width());
    const float offset = float(m_topScrollView->contentOffset().x());
    // A header not laid out yet has no width: it stays on the first page.
    const int page = width > 0 ? int(std::floor(offset / width)) : 0;
    m_pagerView->setCurrentPage(page);
    // Without titles the indicator keeps its visibility and no turning starts; a single title
    // hides the indicator but still starts the timer, which autoPlayTop5PGM stops on its first
    // turn when the indicator has one page.
    if (m_titles.isEmpty())
        return;
    m_pagerView->setHidden(m_titles.size() == 1);
    startTimer();
}

void HotsHeaderView::updateLabelOfPage(int page)
{
    if (page < 0 || page >= m_titles.size())
        return;
    m_timeLabel->setText(QString());
    m_titleLabel->setText(m_titles.at(page));
    // fitStrip has to run before the title frame is read below, because it may raise the title and
    // make it taller.
    fitStrip();
    const QRectF title = m_titleLabel->frame();
    const qreal needed = QFontMetricsF(m_titleLabel->font()).horizontalAdvance(m_titles.at(page));
    // The time sits 5 points past the end of the title text, capped at the label's width: a
    // 150-point title in a label starting at 10 puts it at 165.
    m_timeLabel->setFrame(QRectF(title.x() + std::min(needed, title.width()) + kTimeGap, title.y(), title.width(),
                                 title.height()));
}

void HotsHeaderView::updateBottomViewFrameWithHeight(qreal height)
{
    m_stripHeight = height;
    fitStrip();
}

QRectF HotsHeaderView::stripRect(const QString& title) const
{
    // The strip ends at the header's bottom; a title of two lines raises its top.
    const qreal bottom = bounds().height();
    const qreal width = m_titleLabel->frame().width();
    const QFontMetricsF metrics(m_titleLabel->font());
    qreal height = m_stripHeight;
    if (!title.isEmpty() && metrics.horizontalAdvance(title) > width)
        height = std::max(height, kTitleLines * metrics.lineSpacing() + 2 * kTitlePadding);
    return QRectF(0, bottom - height, bounds().width(), height);
}

void HotsHeaderView::fitStrip()
{
    const QRectF title = m_titleLabel->frame();
    const QRectF strip = stripRect(m_titleLabel->text());
    const qreal bottom = strip.bottom();
    const qreal height = strip.height();
    m_bottomView->setFrame(QRectF(m_bottomView->frame().x(), bottom - height, bounds().width(), height));
    m_titleLabel->setFrame(QRectF(title.x(), bottom - height, title.width(), height));
    m_pagerView->setCenter(QPointF(m_pagerView->center().x(), m_bottomView->frame().center().y()));
}

void HotsHeaderView::startTimer()
{
    if (m_timer != 0)
        return;
    // Turns every 3.0 seconds; the early return above keeps a second call from scheduling a second
    // task.
    m_timer = Scheduler::instance().every(kTurnInterval, [this] { autoPlayTop5PGM(); });
}

void HotsHeaderView::stopTimer()
{
    if (m_timer == 0)
        return;
    Scheduler::instance().cancel(m_timer);
    m_timer = 0;
}

void HotsHeaderView::autoPlayTop5PGM()
{
    const int pages = m_pagerView->numberOfPages();
    const int current = m_pagerView->currentPage();
    // With 4 pages, page 3 turns to 0 and page 1 turns to 2.
    m_pagerView->setCurrentPage(current < pages - 1 ? current + 1 : 0);
    if (pages <= 1)
        stopTimer();
}

void HotsHeaderView::pageChanged(int page)
{
    m_topScrollView->setContentOffset(QPointF(page * m_topScrollView->bounds().width(), 0), true);
    updateLabelOfPage(page);
}

void HotsHeaderView::scrollViewWillBeginDragging(ScrollView* scrollView)
{
    if (scrollView == m_topScrollView)
        stopTimer();
}

void HotsHeaderView::scrollViewDidEndDragging(ScrollView* scrollView, bool decelerate)
{
    // A drag that ends with momentum waits for scrollViewDidEndDecelerating, so the page is read
    // only once the offset has settled.
    if (scrollView == m_topScrollView && !decelerate)
        updatePager();
}

void HotsHeaderView::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    if (scrollView == m_topScrollView)
        updatePager();
}
