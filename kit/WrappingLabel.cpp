/*
 * Keeps a label whose line count is 0 wrapping at its own current width, by copying each new width
 * into its preferred layout width.
 */
#include "kit/WrappingLabel.h"

WrappingLabel::WrappingLabel(const QRectF& frame)
    : Label(frame)
{
}

void WrappingLabel::resizeEvent(QResizeEvent* event)
{
    Label::resizeEvent(event);
    const qreal width = bounds().width();
    // Comparing first means only a real width change triggers a constraint update.
    if (numberOfLines() == 0 && width != preferredMaxLayoutWidth()) {
        setPreferredMaxLayoutWidth(width);
        setNeedsUpdateConstraints();
    }
}
