/*
 * Builds the remote panel tab as a fixed kWidth by kHeight button with a white bold chevron on a
 * translucent dark ground.
 */
#include "guide/detail/RemotePanelTab.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {

constexpr qreal kChevronFontSize = 20;
constexpr auto kChevron = "‹";
const QColor kTabGround(46, 52, 61, 200);

} // namespace

RemotePanelTab::RemotePanelTab()
    : Button(QRectF(0, 0, kWidth, kHeight))
{
    setName(QStringLiteral("remotePanelHint"));
    titleLabel()->setFont(boldSystemFont(kChevronFontSize));
    setTitle(QString::fromUtf8(kChevron));
    setTitleColor(Qt::white);
    setBackgroundColor(kTabGround);
    // A radius of half the width turns the short ends into half circles.
    setCornerRadius(kWidth / 2);
}
