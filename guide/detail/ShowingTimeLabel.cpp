/*
 * Turns a programme's broadcast time and length into the showing line and shows it, hiding the
 * line when no valid start can be read.
 */
#include "guide/detail/ShowingTimeLabel.h"

#include "guide/detail/ProgramInfosView.h"
#include "guide/reservations/ReservationRules.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Font.h"

#include <QTimeZone>

namespace {

constexpr qreal kShowingFontSize = 13;
constexpr auto kShowingFormat = "播出时间：%1";
constexpr auto kStartedMark = "（已开播）";
constexpr auto kEndedMark = "（已播出）";
const QColor kShowingText(90, 90, 90);

} // namespace

ShowingTimeLabel::ShowingTimeLabel(qreal pageWidth)
    : Label(QRectF(kSide, 0, pageWidth - 2 * kSide, kHeight))
{
    setName(QStringLiteral("lblShowing"));
    setFont(systemFont(kShowingFontSize));
    setTextColor(kShowingText);
    setHidden(true);
}

void ShowingTimeLabel::showShowing(const QString& broadcastTime, quint64 durationSeconds, const QDateTime& now)
{
    const QString showing = showingText(broadcastTime, durationSeconds, now);
    setText(showing);
    setHidden(showing.isEmpty());
}

QString ShowingTimeLabel::showingText(const QString& broadcastTime, quint64 durationSeconds, const QDateTime& now)
{
    const QDateTime start = ReservationRules::broadcastStart(broadcastTime);
    if (!start.isValid())
        return QString();
    // simplified() collapses runs of whitespace inside the start text to single spaces and trims
    // both ends.
    QString text = localizedString(kShowingFormat).arg(ProgramInfosView::startText(start).simplified());
    // A showing still to come gets no mark.
    if (now < start)
        return text;
    // With a length the showing ends at start plus length: a start at 20:00 with 3600 seconds ends
    // at 21:00, so at 21:00 it is marked ended. With length 0 it counts as ended once now, taken
    // in the start's time zone, falls on a later date.
    const bool ended = durationSeconds > 0 ? start.addSecs(qint64(durationSeconds)) <= now
                                           : start.date() < now.toTimeZone(start.timeZone()).date();
    return text + localizedString(ended ? kEndedMark : kStartedMark);
}
