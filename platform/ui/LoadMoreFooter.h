#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <functional>

// The load-more footer of a scroll view: it rides just below the content's end and runs its
// action whenever it is wholly in view on the screen with more to load: brought there by the
// user (a drag, the glide after a flick, the wheel) or by the program, or there from the start
// because the content is shorter than the view (a first page that fits the window), or once the
// list grows, shrinks, is resized, moved or shown (a test may also call beginRefreshing). It loads once
// per arrival: to load again the list leaves its end, its content changes, or a new drag pulls
// at it; a load the list ended without adding anything is not asked again by itself, and one the
// list refused within its action (nothing was asked) is asked again at the next change. While it
// loads it shows "正在加载更多的数据..."; after noticeNoMoreData it shows "已经全部加载完毕" and
// stays still; hidden, it takes no room and never fires. Under a list with nothing in it, it
// shows no title.
class LoadMoreFooter final : public View {
    Q_OBJECT

public:
    enum class State { Idle, Refreshing, NoMoreData };
    static constexpr qreal kHeight = 44;
    static constexpr auto kIdleTitle = "上拉加载更多";
    static constexpr auto kRefreshingTitle = "正在加载更多的数据...";
    static constexpr auto kNoMoreDataTitle = "已经全部加载完毕";

    LoadMoreFooter(ScrollView* scrollView, std::function<void()> action);

    // Whether a view of this height, scrolled to `offsetY` over content this tall, shows the
    // whole footer: the moment a scroll to the end asks for more.
    [[nodiscard]] static bool footerInView(qreal offsetY, qreal viewHeight, qreal contentHeight);

    void beginRefreshing();
    void endRefreshing();
    void noticeNoMoreData();
    void resetNoMoreData();
    // Hidden: no room below the content and no loading.
    void setFooterHidden(bool hidden);
    [[nodiscard]] bool isFooterHidden() const { return m_hidden; }
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool isRefreshing() const { return m_state == State::Refreshing; }
    [[nodiscard]] QString title() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void check();
    // Looks again on the next turn of the event loop, once what changed the list has settled
    // (a list that reloads then ends the load is not asked for more in the middle of it).
    void checkSoon();
    void loadIfInView();
    [[nodiscard]] bool inView() const;
    // On the screen: the scroll view and its windows shown, and the footer not clipped away by
    // them (a page of a pager turned out of sight is not on the screen).
    [[nodiscard]] bool isOnScreen() const;
    void setState(State state);

    QPointer<ScrollView> m_scrollView;
    std::function<void()> m_action;
    Label* m_label = nullptr;
    State m_state = State::Idle;
    bool m_hidden = false;
    // One load per arrival at the end: an answer that comes while the finger still holds the
    // list past its end, or while it glides there, must not start the next load at the next move.
    bool m_loadedHere = false;
    // The content's height when the last load was asked for: a load that changed nothing is not
    // asked again by itself.
    qreal m_loadedAtHeight = -1;
    // Whether the last scroll heard was a drag's: a new drag may load again where the last one did.
    bool m_sawDrag = false;
    bool m_checkQueued = false;
    // True while the action runs: a load ended within it was refused, nothing was asked.
    bool m_inAction = false;
};
