#include "panels/kit/RDAddSubButton.h"

#include "app/kit/CXFadeButton.h"
#include "app/kit/ScreenMetrics.h"
#include "panels/kit/KeyButtonLook.h"
#include "panels/kit/KitPlacement.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NibRegistry.h"

#include <QColor>

namespace {

const QString kNibName = QStringLiteral("RDAddSubButton");
constexpr qreal kRockerWidth = 62;
constexpr qreal kRockerHeight = 150;
// The plus and minus keys each take this share of the height; the caption sits between them.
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
    auto* content = new View(QRectF(0, 0, kRockerWidth * k, kRockerHeight * k));
    content->setName(QStringLiteral("view"));
    // The rocker's face (the pale pill with its rim) is the content's own look, under the keys
    // and the caption: a view of its own would only repeat the content's frame.
    QColor faceColour(Qt::white);
    faceColour.setAlphaF(kFaceAlpha);
    QColor rim(Qt::white);
    rim.setAlphaF(kRimAlpha);
    content->setBackgroundColor(faceColour);
    content->setBorderColor(rim);
    content->setBorderWidth(kRimWidth);
    content->setCornerRadius(kRockerWidth * k / 2);

    // Each view gets its rules before it joins the content, which then lays out once per view.

    CXFadeButton* add = makeSignKey(content, QStringLiteral("+"), QStringLiteral("addButton"));
    kit::pinTop(add, content, 0);
    content->addSubview(add);
    CXFadeButton* sub = makeSignKey(content, QStringLiteral("\u2212"), QStringLiteral("subButton"));
    kit::pinBottom(sub, content, 0);
    content->addSubview(sub);

    auto* caption = new Label();
    caption->setName(QStringLiteral("titleLabel"));
    caption->setFont(systemFont(kCaptionFontSize));
    caption->setTextColor(Qt::white);
    caption->setTextAlignment(Qt::AlignHCenter);
    caption->setText(QStringLiteral("音量"));
    Layout::constrain(caption, LayoutAttribute::Left, content, LayoutAttribute::Left, 1, 0);
    Layout::constrain(caption, LayoutAttribute::Right, content, LayoutAttribute::Right, 1, 0);
    Layout::constrain(caption, LayoutAttribute::Top, content, LayoutAttribute::Height, kKeyShare, 0);
    Layout::constrain(caption, LayoutAttribute::Height, content, LayoutAttribute::Height, 1 - 2 * kKeyShare, 0);
    content->addSubview(caption);

    if (auto* rocker = qobject_cast<RDAddSubButton*>(owner)) {
        rocker->m_addButton = add;
        rocker->m_subButton = sub;
        rocker->m_titleLabel = caption;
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

qreal RDAddSubButton::rockerWidth(qreal w)
{
    return ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth) * kRockerWidth;
}

qreal RDAddSubButton::rockerHeight(qreal w)
{
    return ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth) * kRockerHeight;
}
