#include "panels/kit/RDAddSubButton.h"

#include "kit/CXFadeButton.h"
#include "kit/ScreenMetrics.h"
#include "panels/kit/KeyButtonLook.h"
#include "panels/kit/KitPlacement.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NibRegistry.h"

#include <QColor>
#include <QPainter>

namespace {

const QString kNibName = QStringLiteral("RDAddSubButton");
constexpr qreal kRockerWidth = 62;
constexpr qreal kRockerHeight = 150;
// The plus and minus keys each take this share of the height; the caption's box lies between them.
constexpr qreal kKeyShare = 0.36;
constexpr qreal kSignFontSize = 28;
constexpr qreal kCaptionFontSize = 13;
constexpr qreal kFaceAlpha = 0.12;
constexpr qreal kRimAlpha = 0.9;
constexpr qreal kRimWidth = 1.5;
constexpr qreal kPressedSignAlpha = 0.5;

CXFadeButton* makeSignKey(View* content, const QString& sign, const QString& name)
{
    auto* key = new CXFadeButton();
    key->setName(name);
    // Font and colours before the sign: its label is then made and laid out once, as it stays.
    key->setTitleFont(systemFont(kSignFontSize));
    QColor pressed(Qt::white);
    pressed.setAlphaF(kPressedSignAlpha);
    key->setTitleColor(pressed, ControlState::Highlighted);
    key->setTitle(sign);
    Layout::constrain(key, LayoutAttribute::Left, content, LayoutAttribute::Left, 1, 0);
    Layout::constrain(key, LayoutAttribute::Right, content, LayoutAttribute::Right, 1, 0);
    Layout::constrain(key, LayoutAttribute::Height, content, LayoutAttribute::Height, kKeyShare, 0);
    return key;
}

} // namespace

QList<QObject*> RDAddSubButton::buildNib(QObject* owner)
{
    const qreal k = ScreenMetrics::scale(keyScreenWidth(), ScreenMetrics::kPanelDesignWidth);
    View* content = contentFor(owner, QSizeF(kRockerWidth * k, kRockerHeight * k));
    // The rocker's face (the pale pill with its rim) is its own look, under the keys and the
    // caption: a view of its own would only repeat the rocker's frame.
    QColor faceColour(Qt::white);
    faceColour.setAlphaF(kFaceAlpha);
    QColor rim(Qt::white);
    rim.setAlphaF(kRimAlpha);
    content->setBackgroundColor(faceColour);
    content->setBorderColor(rim);
    content->setBorderWidth(kRimWidth);
    content->setCornerRadius(kRockerWidth * k / 2);

    // Each key gets its rules before it joins the content, which then lays out once per key.

    CXFadeButton* add = makeSignKey(content, QStringLiteral("+"), QStringLiteral("addButton"));
    kit::pinTop(add, content, 0);
    content->addSubview(add);
    CXFadeButton* sub = makeSignKey(content, QStringLiteral("\u2212"), QStringLiteral("subButton"));
    kit::pinBottom(sub, content, 0);
    content->addSubview(sub);

    if (auto* rocker = qobject_cast<RDAddSubButton*>(owner)) {
        rocker->m_addButton = add;
        rocker->m_subButton = sub;
        rocker->setTitleFont(systemFont(kCaptionFontSize));
        rocker->setTitle(QStringLiteral("音量"));
    }
    return {content};
}

RDAddSubButton::RDAddSubButton(const QRectF& frame)
    : NibBackedView(frame)
{
    xibSetup();
}

void RDAddSubButton::xibSetup()
{
    setupFromNib(kNibName, Attachment::Autoresizing);
}

void RDAddSubButton::registerNib()
{
    NibRegistry::instance().registerNib(kNibName, NibRegistry::OwnedBuilder(&RDAddSubButton::buildNib));
}

void RDAddSubButton::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    setAccessibleName(title);
    update(titleRect().toAlignedRect());
}

void RDAddSubButton::setTitleFont(const QFont& font)
{
    m_titleFont = font;
    update(titleRect().toAlignedRect());
}

QRectF RDAddSubButton::titleRect() const
{
    const qreal h = frame().height();
    return QRectF(0, h * kKeyShare, frame().width(), h * (1 - 2 * kKeyShare));
}

void RDAddSubButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.save();
    paintBackground(painter);
    painter.restore();
    if (m_title.isEmpty())
        return;
    // As a one-line label of the caption's frame draws it: centred, cut with "…" when too wide.
    const QRectF box = titleRect();
    Label::TextStyle style;
    style.font = m_titleFont;
    style.alignment = Qt::AlignHCenter;
    drawAsSubview(painter, box, [&](QPainter& p) { Label::drawText(p, box.size(), m_title, style, m_titleColor); });
}

qreal RDAddSubButton::rockerWidth(qreal w)
{
    return ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth) * kRockerWidth;
}

qreal RDAddSubButton::rockerHeight(qreal w)
{
    return ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth) * kRockerHeight;
}
