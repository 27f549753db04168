/*
 * Lays out the channel editor's first page: the category table takes a rounded 28% of the width on
 * the left, the panel (shadowView) takes the rest with the channel table filling it, and a
 * six-point gradient strip just left of the panel draws the shadow over the category list. The
 * order the subviews are added puts the strip above the category list and below the panel.
 */
#include "setup/channels/ChannelAllView.h"

#include "platform/ui/TableView.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr qreal kCategoryRatio = 0.28;

// The shadow the panel casts on the category list, drawn as a strip left of the panel.
class ShadowStrip final : public View {
public:
    // The strip takes no touches, so taps on the category rows under it still reach the list.
    ShadowStrip() { setUserInteractionEnabled(false); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        View::paintEvent(event);
        QPainter painter(this);
        // The gradient runs from the strip's right edge to its left: alpha int(255 * 0.5) = 127
        // against the panel, fading to 0 six points to the left.
        QLinearGradient gradient(paintedBounds().width(), 0, 0, 0);
        gradient.setColorAt(0, QColor(0, 0, 0, int(255 * ChannelAllView::kShadowOpacity)));
        gradient.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(paintedBounds(), gradient);
    }
};

} // namespace

ChannelAllView::ChannelAllView(const QRectF& frame)
    : View(frame)
{
    setName(QStringLiteral("ChannelAllView"));
    m_categoryTableView = new TableView();
    m_categoryTableView->setName(QStringLiteral("categoryTableView"));
    m_categoryTableView->setBackgroundColor(Qt::transparent);
    m_shadowView = new View();
    m_shadowView->setName(QStringLiteral("shadowView"));
    m_shadowView->setBackgroundColor(QColor(255, 255, 255, 15));
    m_shadowStrip = new ShadowStrip();
    m_channelTableView = new TableView();
    m_channelTableView->setName(QStringLiteral("channelTableView"));
    m_channelTableView->setBackgroundColor(Qt::transparent);
    addSubview(m_categoryTableView);
    addSubview(m_shadowStrip);
    addSubview(m_shadowView);
    m_shadowView->addSubview(m_channelTableView);
}

qreal ChannelAllView::categoryWidth(qreal screenWidth)
{
    // At 375 points wide the list is 105 points; at 320 it is 89.6, rounded to 90.
    return std::round(screenWidth * kCategoryRatio);
}

void ChannelAllView::layoutSubviews()
{
    const QRectF all = bounds();
    const qreal left = categoryWidth(all.width());
    m_categoryTableView->setFrame(QRectF(0, 0, left, all.height()));
    m_shadowView->setFrame(QRectF(left, 0, all.width() - left, all.height()));
    // The strip spans from six points left of the panel to its edge, and its height is capped at
    // kShadowPathHeight.
    m_shadowStrip->setFrame(QRectF(left - kShadowOffsetX * 2, 0, kShadowOffsetX * 2, std::min(all.height(), kShadowPathHeight)));
    m_channelTableView->setFrame(m_shadowView->bounds());
}
