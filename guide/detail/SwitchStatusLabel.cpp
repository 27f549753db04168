/*
 * Builds the channel-switch strip and runs its timed fade, after which the strip leaves its
 * superview and deletes itself.
 */
#include "guide/detail/SwitchStatusLabel.h"

#include <QPointer>

namespace {

const QColor kSwitchStatusGround(128, 128, 128);

} // namespace

SwitchStatusLabel::SwitchStatusLabel(const QRectF& frame, const QString& text)
    : Label(frame)
{
    setName(QStringLiteral("rcStatusLabel"));
    setTextAlignment(Qt::AlignCenter);
    setTextColor(Qt::white);
    setBackgroundColor(kSwitchStatusGround);
    setText(text);
}

void SwitchStatusLabel::fadeAway()
{
    // Both blocks go through the QPointer, so they do nothing if the strip is deleted before they
    // run.
    QPointer<SwitchStatusLabel> shown(this);
    // Duration first, then delay: half a second of fade begins after one second of show.
    View::animate(
        kFadeSeconds, kShowSeconds,
        [shown] {
            if (shown)
                shown->setAlpha(0);
        },
        [shown](bool) {
            if (!shown)
                return;
            shown->setHidden(true);
            shown->setAlpha(1);
            shown->removeFromSuperview();
            shown->deleteLater();
        });
}
