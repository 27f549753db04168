#pragma once

#include "platform/ui/Label.h"

#include <QDateTime>
#include <QString>

// The line under the live page's menu that says which showing the page is about, so that a past
// day's programme does not pass for today's: "播出时间：MM.dd HH:mm  周X", marked once it has
// started or ended; hidden when the start is not known. The page places it.
class ShowingTimeLabel final : public Label {
    Q_OBJECT

public:
    static constexpr qreal kHeight = 28;
    static constexpr qreal kSide = 10; // inset at each side of the page

    explicit ShowingTimeLabel(qreal pageWidth);

    // Shows the text for this showing, or hides the line when it is empty.
    void showShowing(const QString& broadcastTime, quint64 durationSeconds, const QDateTime& now);

    // "播出时间：MM.dd HH:mm  周X" in Beijing time, with "（已开播）" while it is on and "（已播出）"
    // once it has ended (by its length; without one, when it started on an earlier day); empty
    // when the start is not known.
    [[nodiscard]] static QString showingText(const QString& broadcastTime, quint64 durationSeconds, const QDateTime& now);
};
