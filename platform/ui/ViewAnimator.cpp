/*
 * Records frame and alpha changes made inside run's changes callback as tracks of one Animation,
 * puts each view back at its start value, then steps all running animations on one repeating
 * scheduler task. recordFrame and recordAlpha dereference m_recording, so they may only be called
 * while run is executing the changes callback. A new track for a view replaces any track of the
 * same kind, whether running or just recorded. step writes eased values, sets exact end values for
 * finished animations, cancels the tick when none remain, and only then calls completions with
 * true.
 */
#include "platform/ui/ViewAnimator.h"

#include "platform/ui/View.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace {

// Period of the repeating tick, in the same clock units as duration and delay: one sixtieth, about
// 0.0167.
constexpr double kFrameInterval = 1.0 / 60.0;

// Linear blend of x, y, width and height: t = 0 gives a and t = 1 gives b, e.g. x going from 0 to
// 100 at t = 0.25 gives 25.
QRectF mix(const QRectF& a, const QRectF& b, double t)
{
    return QRectF(a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t, a.width() + (b.width() - a.width()) * t,
                  a.height() + (b.height() - a.height()) * t);
}

// Ease in and out, like the platform's default curve.
double ease(double t)
{
    // Two quadratic halves that meet at 0.5: t = 0.25 gives 2 * 0.0625 = 0.125, and t = 0.75 gives
    // 1 - 0.25 / 2 = 0.875.
    return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
}

} // namespace

ViewAnimator& ViewAnimator::instance()
{
    static ViewAnimator animator;
    return animator;
}

void ViewAnimator::recordFrame(View* view, const QRectF& from, const QRectF& to)
{
    // One frame track per view: a later change wins over a running one or one already recorded in
    // this batch, so two tracks never write the same geometry.
    dropTracks(view, true);
    // The alpha fields stay at 1 and are not read for a frame track.
    m_recording->tracks.push_back(Track{view, true, from, to, 1, 1});
}

void ViewAnimator::recordAlpha(View* view, qreal from, qreal to)
{
    dropTracks(view, false);
    m_recording->tracks.push_back(Track{view, false, {}, {}, from, to});
}

void ViewAnimator::run(double duration, double delay, const std::function<void()>& changes, std::function<void(bool)> completion,
                       View* transitionView)
{
    // Shared ownership keeps a finished animation alive in step's finished list after it is erased
    // from m_animations, until its completion has run.
    auto animation = std::make_shared<Animation>();
    animation->start = Scheduler::instance().now() + delay;
    animation->duration = duration;
    animation->completion = std::move(completion);
    animation->transitionView = transitionView;
    // Saving and restoring the outer recorder lets a run nest inside another run's changes; the
    // inner batch collects its own tracks.
    Animation* outer = m_recording;
    m_recording = animation.get();
    if (changes)
        changes();
    m_recording = outer;
    // Start from the old look: the model already holds the new values.
    for (auto& track : animation->tracks) {
        // The QPointer is null once the view is deleted; such tracks are skipped here and in step.
        if (!track.view)
            continue;
        if (track.isFrame)
            track.view->applyGeometry(track.fromFrame);
        else
            track.view->applyOpacity(track.fromAlpha);
    }
    m_animations.push_back(animation);
    // Marks this animation so the stale-clock cleanup in ensureTicking keeps it while it drops the
    // older ones.
    m_latest = animation.get();
    // When no tick was running, this steps once at once: with delay 0 the views show the eased
    // start, and a zero-length animation finishes and completes before run returns.
    ensureTicking();
    m_latest = nullptr;
}

bool ViewAnimator::isAnimating(const View* view) const
{
    for (const auto& animation : m_animations) {
        // The transition view counts as animating even if no track names it.
        if (animation->transitionView == view)
            return true;
        for (const auto& track : animation->tracks) {
            if (track.view == view)
                return true;
        }
    }
    return false;
}

bool ViewAnimator::isMoving(const View* view) const
{
    for (const auto& animation : m_animations) {
        for (const auto& track : animation->tracks) {
            if (track.isFrame && track.view == view)
                return true;
        }
    }
    return false;
}

void ViewAnimator::dropTracks(View* view, bool frame)
{
    for (auto& animation : m_animations) {
        auto& tracks = animation->tracks;
        // Removing the track from running animations stops the older change mid-way; that
        // animation keeps its other tracks and still completes.
        std::erase_if(tracks, [&](const Track& t) { return t.view == view && t.isFrame == frame; });
    }
    if (m_recording) {
        std::erase_if(m_recording->tracks, [&](const Track& t) { return t.view == view && t.isFrame == frame; });
    }
}

void ViewAnimator::ensureTicking()
{
    // A new clock (a new test's) drops the tasks of the old one, this tick among them: the
    // animations left on the old clock belong to screens that are gone, and must not keep
    // a new tick from starting.
    if (m_tick && !m_stepping && !Scheduler::instance().isScheduled(m_tick)) {
        std::erase_if(m_animations, [this](const auto& animation) { return animation.get() != m_latest; });
        m_tick = 0;
    }
    if (m_tick)
        return;
    // The lambda captures this; the animator is a function-local static that lives to the end of
    // the process.
    m_tick = Scheduler::instance().every(kFrameInterval, [this] { step(); });
    // The first frame at once, so a zero-length wait shows the start.
    step();
}

void ViewAnimator::step()
{
    // While a tick runs it is not "scheduled"; animations started from it join it.
    const bool outer = !m_stepping;
    // Only the outermost step clears the flag, so a step nested through a completion's run does
    // not end the outer one's stepping state early.
    m_stepping = true;
    const auto done = qScopeGuard([this, outer] {
        if (outer)
            m_stepping = false;
    });
    const double now = Scheduler::instance().now();
    std::vector<std::shared_ptr<Animation>> finished;
    for (auto& animation : m_animations) {
        const double elapsed = now - animation->start;
        // A duration of zero or less gives t = 1. With start 10, duration 2 and now 11, elapsed is
        // 1, t is 0.5 and k is 0.5.
        const double t = animation->duration <= 0 ? 1.0 : std::clamp(elapsed / animation->duration, 0.0, 1.0);
        // Checked after t, so a delayed zero-length animation, whose t is already 1, is still held
        // back until its start.
        if (elapsed < 0)
            continue;
        const double k = ease(t);
        for (auto& track : animation->tracks) {
            if (!track.view)
                continue;
            if (track.isFrame)
                track.view->applyGeometry(mix(track.fromFrame, track.toFrame, k));
            else
                track.view->applyOpacity(track.fromAlpha + (track.toAlpha - track.fromAlpha) * k);
        }
        // Finished animations are collected rather than erased here, because erasing during the
        // loop would invalidate the iteration.
        if (t >= 1.0)
            finished.push_back(animation);
    }
    for (const auto& done : finished) {
        std::erase(m_animations, done);
        // Writes the exact end values, because a + (b - a) * k can round away from b.
        for (auto& track : done->tracks) {
            if (!track.view)
                continue;
            if (track.isFrame)
                track.view->applyGeometry(track.toFrame);
            else
                track.view->applyOpacity(track.toAlpha);
        }
    }
    // Once the list is empty the tick stops, and the next run starts a new one.
    if (m_animations.empty() && m_tick) {
        Scheduler::instance().cancel(m_tick);
        m_tick = 0;
    }
    // Completions run last, after the state is settled; m_stepping is still set, so a run called
    // from a completion does not take the tick in progress for a dead clock.
    for (const auto& done : finished) {
        if (done->completion)
            done->completion(true);
    }
}
