#pragma once

#include "platform/core/Scheduler.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <QList>
#include <QString>
#include <QStringList>

class ImageView;
class Label;
class PatternPageControl;
class TapGestureRecognizer;

// A picture pager that turns its pages by itself every 3.0 seconds, with a page indicator and
// the current page's title on a strip along the bottom. The owner fills the pages (the top
// scroll view, its content size, the titles and the indicator's pattern) and then calls
// updatePager(). Used by the hot sections, the news list and the news article. The turning
// timer belongs to the header and stops when the header goes.
class HotsHeaderView final : public View, private ScrollViewDelegate {
    Q_OBJECT

public:
    static constexpr double kTurnInterval = 3.0;
    static constexpr qreal kStripHeight = 27;

    explicit HotsHeaderView(const QRectF& frame = QRectF());
    ~HotsHeaderView() override;

    [[nodiscard]] ScrollView* topScrollView() const { return m_topScrollView; }
    [[nodiscard]] PatternPageControl* pagerView() const { return m_pagerView; }
    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] Label* timeLabel() const { return m_timeLabel; }
    [[nodiscard]] ImageView* bottomView() const { return m_bottomView; }
    [[nodiscard]] TapGestureRecognizer* tapGuest() const { return m_tapGuest; }
    [[nodiscard]] QStringList titles() const { return m_titles; }
    void setTitles(const QStringList& titles) { m_titles = titles; }
    // One time text per page, kept for the owner; the header never shows it.
    [[nodiscard]] QStringList times() const { return m_times; }
    void setTimes(const QStringList& times) { m_times = times; }

    // Puts the indicator on the page the pictures show, then, with at least one title, hides
    // the indicator for a single title and starts turning.
    void updatePager();
    // Shows the title of page `page`; an index outside the titles changes nothing. A title too
    // long for one line takes two on a strip grown upwards.
    void updateLabelOfPage(int page);
    // The strip's height for a one-line title; the strip ends at the header's bottom.
    void updateBottomViewFrameWithHeight(qreal height);
    // Where the strip lies (in the header) while it shows `title`: what the pictures carry
    // near their bottom (a badge) stays above it.
    [[nodiscard]] QRectF stripRect(const QString& title) const;
    void startTimer();
    void stopTimer();
    [[nodiscard]] bool isTimerRunning() const { return m_timer != 0; }
    // One turn: the next page, or the first after the last; stops turning with one page or none.
    void autoPlayTop5PGM();

    void layoutSubviews() override;

private:
    void scrollViewWillBeginDragging(ScrollView* scrollView) override;
    void scrollViewDidEndDragging(ScrollView* scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;
    void pageChanged(int page);
    void fitStrip();

    ScrollView* m_topScrollView = nullptr;
    PatternPageControl* m_pagerView = nullptr;
    Label* m_titleLabel = nullptr;
    Label* m_timeLabel = nullptr;
    ImageView* m_bottomView = nullptr;
    TapGestureRecognizer* m_tapGuest = nullptr;
    QStringList m_titles;
    QStringList m_times;
    Scheduler::TaskId m_timer = 0;
    qreal m_stripHeight = kStripHeight;
};
