#include "guide/detail/DetailRightSideViewController.h"

#include "helpers/ProviderModel.h"
#include "kit/ScreenMetrics.h"
#include "engine/RDeviceLocalControl.h"
#include "engine/screens/CXHudView.h"
#include "engine/screens/CorvexSDK.h"
#include "guide/models/OperatorChannelTable.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StringTable.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace {

constexpr qreal kNarrowPanel = 93;
constexpr qreal kWidePanel = 121;
constexpr qreal kKeySide = 56;       // a key in the narrow panel's one column
constexpr qreal kWideKeySide = 64;   // a key when two columns fit
constexpr qreal kColumnGap = 24;     // the least room around the keys of a row
constexpr qreal kNarrowEdge = 8;
constexpr qreal kGlyphShare = 0.6;   // of the key's side
constexpr qreal kKeySpacing = 22;
constexpr qreal kTitleFontSize = 11;
const QColor kPanelColor(46, 52, 61);

constexpr auto kBackImage = "icon_rdBack";
constexpr auto kVolumeUpImage = "btn_test_volup";
constexpr auto kVolumeDownImage = "btn_test_voldown";
constexpr auto kMuteImage = "icon_rdMute";
// Drawn light like the other keys' glyphs: the blue switch picture of the lists vanished here.
constexpr auto kProgramImage = "icon_rdChannel";
constexpr auto kBackTitle = "返回";
constexpr auto kVolumeUpTitle = "音量+";
constexpr auto kVolumeDownTitle = "音量-";
constexpr auto kMuteTitle = "静音";
constexpr auto kProgramTitle = "换台";
// The switch's word on the panel: the channel number it sent.
constexpr auto kProgramFeedback = "换台 %1";
constexpr qreal kFeedbackHeight = 18;
constexpr qreal kFeedbackGap = 1;
constexpr qreal kFeedbackFontSize = 11;
const QColor kFeedbackColor(31, 175, 239);

// Two columns when two keys fit with room around them, else one.
constexpr int columnsFor(qreal panelWidth)
{
    return panelWidth >= 2 * kWideKeySide + 3 * kColumnGap ? 2 : 1;
}

// A glyph at `points` points, kept sharp at the screen's scale.
QPixmap glyph(const char* name, qreal points)
{
    const QImage picture = imageNamed(QString::fromLatin1(name));
    if (picture.isNull())
        return {};
    const qreal scale = picture.devicePixelRatio();
    const int pixels = qRound(points * scale);
    QImage sized = picture.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    sized.setDevicePixelRatio(scale);
    return QPixmap::fromImage(sized);
}

} // namespace

qreal DetailRightSideViewController::panelWidth(qreal w)
{
    // Linear between the two sizes the drawer was laid out for.
    return kNarrowPanel + (w - ScreenMetrics::kNarrowDesignWidth) * (kWidePanel - kNarrowPanel) / (ScreenMetrics::kWideDesignWidth - ScreenMetrics::kNarrowDesignWidth);
}

DetailRightSideViewController::DetailRightSideViewController(QObject* parent)
    : ViewController(parent)
{
    setObjectName(QString::fromLatin1(kNibName));
}

Button* DetailRightSideViewController::makeKey(const QString& name, const char* image, const char* title,
                                               void (DetailRightSideViewController::*action)())
{
    auto* key = new Button(QRectF(0, 0, kKeySide, kKeySide));
    key->setName(name);
    key->setProperty(kGlyphProperty, QString::fromLatin1(image));
    key->setBorderWidth(1);
    key->setBorderColor(QColor(255, 255, 255, 120));
    key->addTarget(ControlEvent::TouchUpInside, [this, action](Control*) { (this->*action)(); });
    view()->addSubview(key);
    auto* label = new Label();
    label->setName(name + QStringLiteral("Title"));
    label->setFont(systemFont(kTitleFontSize));
    label->setTextColor(Qt::white);
    label->setTextAlignment(Qt::AlignHCenter);
    label->setText(localizedString(QString::fromUtf8(title)));
    view()->addSubview(label);
    m_titles.append(label);
    return key;
}

void DetailRightSideViewController::loadView()
{
    // The screen's own root view: the drawer gives it the width it shows, which the keys follow.
    ViewController::loadView();
    const QSizeF screen = AppInfo::instance().screenSize();
    View* root = view();
    root->setFrame(QRectF(0, 0, panelWidth(screen.width()), screen.height()));
    root->setName(QString::fromLatin1(kNibName));
    root->setBackgroundColor(kPanelColor);
    m_back = makeKey(QStringLiteral("rdBack"), kBackImage, kBackTitle, &DetailRightSideViewController::rdBackClick);
    m_volumeUp = makeKey(QStringLiteral("remoteVolUp"), kVolumeUpImage, kVolumeUpTitle,
                         &DetailRightSideViewController::remoteVolUpClick);
    m_volumeDown = makeKey(QStringLiteral("remoteVolDown"), kVolumeDownImage, kVolumeDownTitle,
                           &DetailRightSideViewController::remoteVolDownClick);
    m_mute = makeKey(QStringLiteral("rdSound"), kMuteImage, kMuteTitle, &DetailRightSideViewController::rdSoundClick);
    m_program = makeKey(QStringLiteral("remoteProgram"), kProgramImage, kProgramTitle,
                        &DetailRightSideViewController::remoteProgramClick);
    viewDidLayoutSubviews();
}

void DetailRightSideViewController::viewDidLayoutSubviews()
{
    // The keys in the middle of the width the panel shows, each with its name below: one column
    // in a narrow panel; in a wide one back and mute, the two volume keys, then the switch.
    if (!isViewLoaded() || !m_program)
        return;
    const QRectF area = view()->bounds();
    const int columns = columnsFor(area.width());
    const qreal side = columns == 2 ? kWideKeySide : std::min(kKeySide, std::max<qreal>(0, area.width() - 2 * kNarrowEdge));
    const QList<QList<Button*>> rows = columns == 2
        ? QList<QList<Button*>>{{m_back, m_mute}, {m_volumeDown, m_volumeUp}, {m_program}}
        : QList<QList<Button*>>{{m_back}, {m_volumeUp}, {m_volumeDown}, {m_mute}, {m_program}};
    const QList<Button*> order{m_back, m_volumeUp, m_volumeDown, m_mute, m_program};
    const qreal titleHeight = kTitleFontSize + 5;
    const qreal step = side + titleHeight + kKeySpacing;
    const qreal total = rows.size() * step - kKeySpacing;
    const qreal cell = area.width() / columns;
    qreal y = std::max<qreal>(0, (area.height() - total) / 2);
    for (const QList<Button*>& row : rows) {
        const qreal gap = (area.width() - row.size() * side) / (row.size() + 1);
        for (qsizetype i = 0; i < row.size(); ++i) {
            Button* key = row.at(i);
            if (!key)
                continue;
            const qreal x = gap + i * (side + gap);
            if (key->frame().width() != side || key->currentImage().isNull()) {
                key->setImage(glyph(key->property(kGlyphProperty).toString().toLatin1().constData(), side * kGlyphShare));
                key->setCornerRadius(side / 2);
            }
            key->setFrame(QRectF(x, y, side, side));
            const qsizetype index = order.indexOf(key);
            if (index >= 0 && index < m_titles.size() && m_titles.at(index))
                m_titles.at(index)->setFrame(QRectF(x + side / 2 - cell / 2, y + side + 2, cell, titleHeight));
        }
        y += step;
    }
    placeProgramFeedback();
}

void DetailRightSideViewController::rdBackClick()
{
    CorvexSDK::sendSinleRemoteCMD(QString::fromLatin1(kBackKey));
}

void DetailRightSideViewController::remoteVolUpClick()
{
    CorvexSDK::sendSinleRemoteCMD(QString::fromLatin1(kVolumeUpKey));
}

void DetailRightSideViewController::remoteVolDownClick()
{
    CorvexSDK::sendSinleRemoteCMD(QString::fromLatin1(kVolumeDownKey));
}

void DetailRightSideViewController::rdSoundClick()
{
    CorvexSDK::sendSinleRemoteCMD(QString::fromLatin1(kMuteKey));
}

void DetailRightSideViewController::remoteProgramClick()
{
    const OperatorChannelTable::Switch now = OperatorChannelTable::switchFor(
        m_channelId, m_channelName, quint64(std::max<qint64>(0, m_remoteId)), ProviderModel::fromJsonText(m_openerOperator));
    if (now.kind == OperatorChannelTable::Switch::Kind::NotCarried) {
        CXHudView::showErrorMessage(now.notCarriedText);
        return;
    }
    // Whatever the number, 0 included: the channel the detail was opened for. Sent codes show
    // nothing of their own, so the panel says what went; without a remote the engine says so
    // over the whole window.
    const bool hasRemote = RDeviceLocalControl::sharedManager().device() != nullptr;
    CorvexSDK::changeChannel(unsigned(now.number));
    if (hasRemote)
        showProgramFeedback(localizedString(QString::fromUtf8(kProgramFeedback)).arg(now.number));
}

void DetailRightSideViewController::showProgramFeedback(const QString& text)
{
    if (!m_feedback) {
        m_feedback = new Label();
        m_feedback->setName(QStringLiteral("programFeedback"));
        m_feedback->setFont(systemFont(kFeedbackFontSize));
        m_feedback->setTextColor(Qt::white);
        m_feedback->setTextAlignment(Qt::AlignCenter);
        m_feedback->setBackgroundColor(kFeedbackColor);
        m_feedback->setCornerRadius(kFeedbackHeight / 2);
        m_feedback->setUserInteractionEnabled(false);
        view()->addSubview(m_feedback);
    }
    m_feedback->setText(text);
    placeProgramFeedback();
    m_feedback->setHidden(false);
    m_feedback->raise();
    Scheduler::instance().cancel(m_feedbackTask);
    QPointer<Label> feedback = m_feedback;
    m_feedbackTask = Scheduler::instance().after(kFeedbackDuration, [feedback] {
        if (feedback)
            feedback->setHidden(true);
    });
}

// In the gap between the switch and the key name above it, across the panel.
void DetailRightSideViewController::placeProgramFeedback()
{
    if (!m_feedback || !m_program)
        return;
    const QRectF key = m_program->frame();
    const qreal width = std::max<qreal>(0, view()->bounds().width() - 2 * kNarrowEdge);
    m_feedback->setFrame(QRectF(kNarrowEdge, key.top() - kFeedbackGap - kFeedbackHeight, width, kFeedbackHeight));
}
