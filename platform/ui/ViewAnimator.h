#pragma once

#include "platform/core/Scheduler.h"

#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>
#include <vector>

class View;

// Draws recorded frame and alpha changes over time on the scheduler's clock: what a view's
// animate() records, stepped sixty times a second, eased in and out, and set to its end value
// when it is over.
class ViewAnimator final {
public:
    static ViewAnimator& instance();

    struct Track {
        QPointer<View> view;
        bool isFrame = true;
        QRectF fromFrame, toFrame;
        qreal fromAlpha = 1, toAlpha = 1;
    };
    struct Animation {
        double start = 0;
        double duration = 0;
        std::vector<Track> tracks;
        std::function<void(bool)> completion;
        QPointer<View> transitionView;
    };

    [[nodiscard]] bool recording() const { return m_recording != nullptr; }
    void recordFrame(View* view, const QRectF& from, const QRectF& to);
    void recordAlpha(View* view, qreal from, qreal to);
    void run(double duration, double delay, const std::function<void()>& changes, std::function<void(bool)> completion,
             View* transitionView = nullptr);
    [[nodiscard]] bool isAnimating(const View* view) const;
    // Whether the view's frame is being animated (not only its alpha).
    [[nodiscard]] bool isMoving(const View* view) const;

private:
    void dropTracks(View* view, bool frame);
    void ensureTicking();
    void step();

    Animation* m_recording = nullptr;
    std::vector<std::shared_ptr<Animation>> m_animations;
    Scheduler::TaskId m_tick = 0;
    Animation* m_latest = nullptr;
    bool m_stepping = false;
};
