#include "guide/detail/DetailRightSideViewController.h"

#include "engine/screens/CorvexSDK.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace {

constexpr qreal kNarrowScreen = 320;
constexpr qreal kNarrowPanel = 93;
constexpr qreal kWideScreen = 414;
constexpr qreal kWidePanel = 121;
constexpr qreal kKeySide = 56;
constexpr qreal kKeySpacing = 22;
constexpr qreal kTitleFontSize = 11;
const QColor kPanelColor(46, 52, 61);

constexpr auto kBackImage = "icon_rdBack";
constexpr auto kVolumeUpImage = "btn_test_volup";
constexpr auto kVolumeDownImage = "btn_test_voldown";
constexpr auto kMuteImage = "icon_rdMute";
constexpr auto kProgramImage = "btn_rcAction";
constexpr auto kBackTitle = "返回";
constexpr auto kVolumeUpTitle = "音量+";
constexpr auto kVolumeDownTitle = "音量-";
constexpr auto kMuteTitle = "静音";
constexpr auto kProgramTitle = "换台";

} // namespace

qreal DetailRightSideViewController::panelWidth(qreal w)
{
    // Linear between the two sizes the drawer was laid out for.
    return kNarrowPanel + (w - kNarrowScreen) * (kWidePanel - kNarrowPanel) / (kWideScreen - kNarrowScreen);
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
    const QPixmap picture = QPixmap::fromImage(imageNamed(QString::fromLatin1(image)));
    key->setImage(picture.scaled(int(kKeySide * 0.6), int(kKeySide * 0.6), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    key->setCornerRadius(kKeySide / 2);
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
    const QSizeF screen = AppInfo::instance().screenSize();
    auto* root = new View(QRectF(0, 0, panelWidth(screen.width()), screen.height()));
    root->setName(QString::fromLatin1(kNibName));
    root->setBackgroundColor(kPanelColor);
    setView(root);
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
    // The keys in one column, centred in the panel's width and height, each with its name below.
    const QList<Button*> keys{m_back, m_volumeUp, m_volumeDown, m_mute, m_program};
    const QRectF area = view()->bounds();
    const qreal titleHeight = kTitleFontSize + 5;
    const qreal step = kKeySide + titleHeight + kKeySpacing;
    const qreal total = keys.size() * step - kKeySpacing;
    qreal y = std::max<qreal>(0, (area.height() - total) / 2);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (!keys.at(i))
            continue;
        keys.at(i)->setFrame(QRectF((area.width() - kKeySide) / 2, y, kKeySide, kKeySide));
        if (i < m_titles.size() && m_titles.at(i))
            m_titles.at(i)->setFrame(QRectF(0, y + kKeySide + 2, area.width(), titleHeight));
        y += step;
    }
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
    // Whatever the number, 0 included: the channel the detail was opened for.
    CorvexSDK::changeChannel(unsigned(m_remoteId));
}
