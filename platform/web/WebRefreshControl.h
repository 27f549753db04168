#pragma once

#include "platform/core/Scheduler.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/web/WebView.h"

#include <QPointer>

#include <functional>

class QEvent;

// Pull to refresh for a web view, whose page scrolls itself: a drag downwards (or the wheel
// turned upwards) that starts while the page is at its top pulls this control into view with
// the light grey title "向下拉刷新页面"; released far enough, it runs its action. Where the page
// stands is asked of the page itself (window.scrollY) when a touch starts and after each wheel
// turn. Tests drive the control through pull, release and beginRefreshing.
class WebRefreshControl final : public View {
    Q_OBJECT

public:
    static constexpr auto kTitle = "向下拉刷新页面";
    static constexpr qreal kHeight = 50;
    // A wheel pull ends when the wheel rests this long.
    static constexpr double kWheelRest = 0.3;

    // Attaches itself to the top of the web view, which owns it.
    WebRefreshControl(WebView* webView, std::function<void()> action);

    // Whether a movement pulls for a refresh: the page stands at its top and the content moves
    // down (a drag downwards or the wheel upwards, as a positive distance).
    [[nodiscard]] static bool pullsForRefresh(qreal pageScrollY, qreal downwardDistance)
    {
        return pageScrollY <= 0 && downwardDistance > 0;
    }
    [[nodiscard]] static bool releaseRefreshes(qreal pulledDistance) { return pulledDistance >= kHeight; }

    // The content pulled down this far from the page's top (0 hides the control).
    void pull(qreal distance);
    // The pull ends: refreshes when it went far enough.
    void release();
    void beginRefreshing();
    void endRefreshing();
    [[nodiscard]] bool isRefreshing() const { return m_refreshing; }
    [[nodiscard]] qreal pulledDistance() const { return m_pulled; }
    [[nodiscard]] QString title() const { return m_label->text(); }
    // The page's last known scroll position.
    [[nodiscard]] qreal pageScrollY() const { return m_pageScrollY; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);
    void askScrollPosition();
    void place();

    QPointer<WebView> m_webView;
    std::function<void()> m_action;
    Label* m_label = nullptr;
    qreal m_pulled = 0;
    qreal m_pageScrollY = 0;
    qreal m_pressY = 0;
    bool m_pressed = false;
    bool m_refreshing = false;
    Scheduler::TaskId m_wheelRest = 0;
};
