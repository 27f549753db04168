#pragma once

#include "platform/ui/View.h"

#include <QString>

// A view whose content comes from the nib named after its class, loaded with the view as the
// nib's owner so that the nib's builder fills the view's outlets; the first top-level object is
// the content view, attached in one of three ways. The key groups, the rocker and the timer
// selector are made this way, in code or from an outer nib alike.
class NibBackedView : public View {
    Q_OBJECT

public:
    // Autoresizing: the content fills the bounds and follows them (mask 18); the host places the
    // view as it likes. EdgeConstraints: the content's four edges equal the view's. FixedSize:
    // the view sizes itself W x W × 209 / 375 from the screen width, the content pinned to it.
    enum class Attachment { Autoresizing, EdgeConstraints, FixedSize };

    // The content view taken from the nib.
    [[nodiscard]] View* view() const { return m_view; }

protected:
    explicit NibBackedView(const QRectF& frame);

    // Loads the content and attaches it. A nib that is not registered, or that holds no view,
    // fails at once with a std::runtime_error naming the nib: a half-built view would only
    // crash later, far from the cause.
    void setupFromNib(const QString& nibName, Attachment attachment);
    [[nodiscard]] View* loadViewFromNib(const QString& nibName);

private:
    View* m_view = nullptr;
};
