/*
 * Builds the self-timer selector and keeps its value as the label's text. buildNib, registered
 * under the nib name, makes a translucent indicator with a centred number between a minus and a
 * plus key. When the owner is an RDTimerButton, it fills the owner's outlets and wires the two
 * keys to subTime and addTime. The constructor loads that nib and then rounds the indicator,
 * skipping this when no indicator outlet is set. Each step reads the label, writes the new number
 * back, and stores it only when the sender carries the matching key's tag.
 */
#include "panels/kit/RDTimerButton.h"

#include "kit/ScreenMetrics.h"
#include "panels/kit/KeyButtonLook.h"
#include "panels/kit/KitPlacement.h"
#include "panels/kit/RDRoundButton150.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"

#include <QColor>

namespace {

const QString kNibName = QStringLiteral("RDTimerButton");
// These are design sizes in panel units; buildNib multiplies each one by the screen factor k.
constexpr qreal kContentWidth = 260;
constexpr qreal kContentHeight = 80;
constexpr qreal kIndicatorWidth = 80;
constexpr qreal kIndicatorHeight = 50;
constexpr qreal kValueFontSize = 26;
constexpr auto kMinusImage = "btn_timer_minus";
constexpr auto kPlusImage = "btn_timer_plus";
// White at 15% opacity, so the indicator is a faint face behind the white number.
constexpr qreal kIndicatorAlpha = 0.15;
const QString kInitialText = QStringLiteral("10");

// The sign is a picture: a glyph of the title font is too thin to read in a key this large.
RDRoundButton150* makeStepKey(View* content, const QString& name, const char* sign, int tag)
{
    auto* key = kit::addNamed<RDRoundButton150>(content, name);
    key->setImage(ImageView::imageNamed(QString::fromLatin1(sign)));
    key->setTag(tag);
    // Only vertical centring is set here; the caller pins each key to the left or right edge.
    kit::centreY(key);
    return key;
}

} // namespace

RDTimerButton::RDTimerButton(const QRectF& frame)
    : NibBackedView(frame)
{
    setupFromNib(kNibName, Attachment::Autoresizing);
    timeIndicatorSetup();
}

void RDTimerButton::registerNib()
{
    NibRegistry::instance().registerNib(kNibName, NibRegistry::OwnedBuilder(&RDTimerButton::buildNib));
}

QList<QObject*> RDTimerButton::buildNib(QObject* owner)
{
    // k scales every design size to this screen and is recomputed each time the nib is built.
    const qreal k = ScreenMetrics::scale(keyScreenWidth(), ScreenMetrics::kPanelDesignWidth);
    View* content = contentFor(owner, QSizeF(kContentWidth * k, kContentHeight * k));

    auto* indicator = kit::addNamed<View>(content, QStringLiteral("timeIndicator"));
    QColor face(Qt::white);
    face.setAlphaF(kIndicatorAlpha);
    indicator->setBackgroundColor(face);
    indicator->setUserInteractionEnabled(false);
    kit::size(indicator, kIndicatorWidth * k, kIndicatorHeight * k);
    kit::centreX(indicator);
    kit::centreY(indicator);

    auto* label = kit::addNamed<Label>(content, QStringLiteral("timeLabel"));
    label->setText(kInitialText);
    label->setTextColor(Qt::white);
    label->setFont(systemFont(kValueFontSize));
    label->setTextAlignment(Qt::AlignCenter);
    kit::size(label, kIndicatorWidth * k, kIndicatorHeight * k);
    kit::centreX(label);
    kit::centreY(label);

    auto* minus = makeStepKey(content, QStringLiteral("leftButton"), kMinusImage, kMinusTag);
    kit::pinLeft(minus, 0);
    auto* plus = makeStepKey(content, QStringLiteral("rightButton"), kPlusImage, kPlusTag);
    kit::pinRight(plus, 0);

    // Outlets and actions are bound only when the owner is an RDTimerButton; any other owner gets
    // the content unwired. Both lambdas capture the owner as a raw pointer.
    if (auto* selector = qobject_cast<RDTimerButton*>(owner)) {
        selector->m_timeIndicator = indicator;
        selector->m_timeLabel = label;
        selector->m_leftButton = minus;
        selector->m_rightButton = plus;
        minus->addTarget(ControlEvent::TouchUpInside, [selector](Control* sender) { selector->subTime(sender); });
        plus->addTarget(ControlEvent::TouchUpInside, [selector](Control* sender) { selector->addTime(sender); });
    }
    return {content};
}

void RDTimerButton::timeIndicatorSetup()
{
    // Without the indicator outlet there is nothing to round.
    if (!m_timeIndicator)
        return;
    m_timeIndicator->setCornerRadius(kIndicatorCornerRadius);
    // Clipping is what makes the corner radius cut the white face.
    m_timeIndicator->setClipsToBounds(true);
}

int RDTimerButton::currentTime() const
{
    // toInt yields 0 for text that is not a number.
    return m_timeLabel ? m_timeLabel->text().trimmed().toInt() : 0;
}

void RDTimerButton::subTime(const View* sender)
{
    // The comparison is strict, so at 0 a minus press changes nothing, while 1 becomes 0. Text
    // that is not a number reads as 0, so minus also does nothing then.
    if (currentTime() > kMinTimeInterval)
        step(-1, sender, kMinusTag);
}

void RDTimerButton::addTime(const View* sender)
{
    // At 20 a plus press changes nothing; 19 becomes 20.
    if (currentTime() < kMaxTimeInterval)
        step(+1, sender, kPlusTag);
}

void RDTimerButton::step(int delta, const View* sender, int storingTag)
{
    if (!m_timeLabel)
        return;
    // The label text is the value: "10" with delta -1 becomes "9".
    m_timeLabel->setText(QString::number(currentTime() + delta));
    // A null sender, or one whose tag is not the matching key's (1401 for plus, 1400 for minus),
    // changes only the display.
    if (!sender || sender->tag() != storingTag)
        return;
    // Written through at once: the value survives the app being killed right after the press.
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // currentTime rereads the text just written, so the stored number is the new value.
    defaults.setInteger(currentTime(), QString::fromLatin1(kIntervalKey));
    defaults.synchronize();
}
