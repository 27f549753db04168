#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <functional>

// The load-more footer of a scroll view: it rides just below the content's end and runs its
// action when the user brings it fully into view, by a drag, the glide after a flick or the
// wheel (a place the program sets loads nothing; a test may call beginRefreshing). It loads
// once each time it comes into view and once per drag: to load again the list leaves its end,
// or a new drag pulls at it. While it loads it shows "正在加载更多的数据..."; after
// noticeNoMoreData it shows "已经全部加载完毕" and stays still; hidden, it takes no room and
// never fires. Under a list with nothing in it, it shows no title.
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

private:
    void follow();
    void check();
    [[nodiscard]] bool inView() const;
    void setState(State state);

    QPointer<ScrollView> m_scrollView;
    std::function<void()> m_action;
    Label* m_label = nullptr;
    State m_state = State::Idle;
    bool m_hidden = false;
    // One load per arrival at the end: an answer that comes while the finger still holds the
    // list past its end, or while it glides there, must not start the next load at the next move.
    bool m_loadedHere = false;
    // Whether the last scroll heard was a drag's: a new drag may load again where the last one did.
    bool m_sawDrag = false;
};
