#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <functional>

// The pull-to-refresh header of a scroll view: it rides just above the content's top, tells
// "下拉可以刷新" while pulled, "松开立即刷新" once pulled far enough, and "正在刷新数据中..." while
// refreshing. A drag released far enough (or beginRefreshing) keeps it in view and runs the
// action; endRefreshing lets the content back to its top.
class RefreshHeader final : public View {
    Q_OBJECT

public:
    enum class State { Idle, Pulling, WillRefresh, Refreshing };
    static constexpr qreal kHeight = 54;
    static constexpr auto kIdleTitle = "下拉可以刷新";
    static constexpr auto kPullingTitle = "松开立即刷新";
    static constexpr auto kRefreshingTitle = "正在刷新数据中...";

    // Attaches itself to the scroll view, which owns it.
    RefreshHeader(ScrollView* scrollView, std::function<void()> action);

    // What a pull means for a content pulled `pulledDistance` points below its resting top
    // while the header is in `current`: the state to show, and on release whether to refresh.
    [[nodiscard]] static State stateForPull(qreal pulledDistance, State current);
    [[nodiscard]] static bool releaseRefreshes(qreal pulledDistance) { return pulledDistance >= kHeight; }

    void beginRefreshing();
    void endRefreshing();
    [[nodiscard]] bool isRefreshing() const { return m_state == State::Refreshing; }
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] QString title() const;

private:
    void follow();
    void release();
    void setState(State state);
    [[nodiscard]] qreal pulledDistance() const;

    QPointer<ScrollView> m_scrollView;
    std::function<void()> m_action;
    Label* m_label = nullptr;
    State m_state = State::Idle;
    qreal m_restingTop = 0;
};
