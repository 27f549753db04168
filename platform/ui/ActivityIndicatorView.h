#pragma once

#include "platform/core/Scheduler.h"
#include "platform/ui/View.h"

#include <QColor>

// A small spinner of twelve ticks that turns while animating, and by default shows only then.
class ActivityIndicatorView : public View {
    Q_OBJECT

public:
    enum class Style { White, Gray };
    static constexpr qreal kSize = 20;

    explicit ActivityIndicatorView(Style style = Style::White);
    ~ActivityIndicatorView() override;

    void startAnimating();
    void stopAnimating();
    [[nodiscard]] bool isAnimating() const { return m_animating; }
    void setHidesWhenStopped(bool hides);
    [[nodiscard]] Style style() const { return m_style; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
    bool m_animating = false;
    bool m_hidesWhenStopped = true;
    int m_phase = 0;
    Scheduler::TaskId m_turn = 0;
};
