/*
 * Builds and runs the about screen. loadView lays out every view in code, top to bottom, from a
 * running y offset and keeps the labels and buttons in guarded pointers. viewDidLoad then fills
 * them in, picks the logo by platform version and lets the quiet edition swap the notice, contact
 * button and back action. The contact button opens an action sheet, whose choice is routed through
 * actionSheetClickedButtonAtIndex to a phone call, a feedback mail or a copy of the service
 * address.
 */
#include "shell/AboutViewController.h"

#include "helpers/AppConfigure.h"
#include "helpers/Utils.h"
#include "kit/HudView.h"
#include "kit/ScreenMetrics.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MailComposer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/UrlOpener.h"

#include <QFile>
#include <QSysInfo>
#include <QTextDocument>

namespace {

constexpr auto kMenuPicture = "icon_back_white";
constexpr auto kBackArrow = "btn_back_arrow";
constexpr auto kAboutResource = "AboutInfo";
constexpr auto kMailBodyStart = "\n\n\n\nDebug Info:\n-------\n";
constexpr auto kQuietNotice = "本版本由合作方发行，专供合作方用户使用。\n如需帮助，请联系您的服务提供商。";
constexpr qreal kLogoSize = 60;
constexpr qreal kLogoTop = 96;
constexpr qreal kLogoRadius = 6;
constexpr qreal kSide = 24;
constexpr qreal kContactHeight = 44;

QString serviceMail()
{
    return Configuration::instance().string(QString::fromLatin1(Configuration::kServiceMail));
}

// The text of the app's "AboutInfo" resource (HTML), or "" when it cannot be read.
QString aboutText()
{
    // The HTML is loaded into a QTextDocument only to turn it into plain text, so the label shows
    // no markup; the file's bytes are read as UTF-8.
    QFile file(AppInfo::instance().pathForResource(QString::fromLatin1(kAboutResource), QStringLiteral("html")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    return document.toPlainText();
}

} // namespace

AboutViewController::AboutViewController(QObject* parent)
    : BaseViewController(parent)
{
}

void AboutViewController::loadView()
{
    const QSizeF screen = AppInfo::instance().screenSize();
    const qreal width = screen.width();
    auto* root = new View(QRectF(QPointF(0, 0), screen));
    root->setName(QString::fromLatin1(kLayoutName));
    root->setBackgroundColor(QColor(40, 44, 60));
    auto* background = new ImageView(root->bounds());
    background->setImage(ImageView::imageNamed(QString::fromLatin1(ScreenMetrics::kBackdropImage)));
    background->setContentMode(ContentMode::ScaleAspectFill);
    root->addSubview(background);
    auto* topBar = new View(QRectF(0, 0, width, ScreenMetrics::kTopBarHeight));
    topBar->setBackgroundColor(QColor(255, 255, 255, 25));
    root->addSubview(topBar);
    auto* title = new Label(QRectF(0, ScreenMetrics::kStatusBarHeight, width, ScreenMetrics::kNavigationBarHeight));
    title->setText(localizedString("关于我们"));
    title->setTextColor(Qt::white);
    title->setTextAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setPixelSize(19);
    title->setFont(titleFont);
    root->addSubview(title);
    const qreal side = ScreenMetrics::barButtonSide();
    m_backButton = new Button(QRectF(0, ScreenMetrics::kStatusBarHeight, side, side));
    m_backButton->setName(QStringLiteral("backButton"));
    m_backButton->setImage(ImageView::imageNamed(QString::fromLatin1(kMenuPicture)));
    m_backButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { back(); });
    root->addSubview(m_backButton);

    // Centred horizontally: on a width of 375 the logo's x is (375 - 60) / 2 = 157.5.
    m_appLogoView = new ImageView(QRectF((width - kLogoSize) / 2, kLogoTop, kLogoSize, kLogoSize));
    m_appLogoView->setName(QStringLiteral("appLogoView"));
    root->addSubview(m_appLogoView);
    // Each label made below sits at the current y and pushes y down by its own height, so the
    // order of these calls is the order on screen.
    qreal y = m_appLogoView->frame().bottom() + 12;
    const auto label = [&](const QString& name, qreal height, int pixelSize) {
        auto* l = new Label(QRectF(kSide, y, width - 2 * kSide, height));
        l->setName(name);
        l->setTextColor(Qt::white);
        l->setTextAlignment(Qt::AlignCenter);
        QFont font = l->font();
        font.setPixelSize(pixelSize);
        l->setFont(font);
        root->addSubview(l);
        y += height;
        return l;
    };
    // With the logo at 96 and 60 high, y starts at 168 and reaches 236 after these three labels,
    // then 252 after the gap of 16.
    m_nameLabel = label(QStringLiteral("nameLabel"), 28, 18);
    m_versionLabel = label(QStringLiteral("versionLabel"), 20, 13);
    m_buildNumber = label(QStringLiteral("buildNumber"), 20, 13);
    y += 16;
    // The info label takes all the room left above the contact button. On a 667-high screen that
    // is 667 - 252 - 44 - 48 = 323, ending at 575, which leaves 16 above the button's top at 591.
    const qreal infoHeight = screen.height() - y - kContactHeight - 48;
    m_infoLabel = label(QStringLiteral("infoLabel"), infoHeight, 14);
    m_infoLabel->setNumberOfLines(0);
    m_infoLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_contactUsButton = new Button(QRectF(kSide, screen.height() - kContactHeight - 32, width - 2 * kSide, kContactHeight));
    m_contactUsButton->setName(QStringLiteral("contactUsButton"));
    m_contactUsButton->setTitle(localizedString("联系我们"));
    // A dark title on the orange: white on it was 2.3 : 1.
    const QColor ink = SystemColors::titleOnBrightFill();
    m_contactUsButton->setTitleColor(ink);
    // The disabled title keeps the same ink at alpha 90 of 255, which is how the quiet edition's
    // disabled button looks.
    m_contactUsButton->setTitleColor(QColor(ink.red(), ink.green(), ink.blue(), 90), ControlState::Disabled);
    m_contactUsButton->setBackgroundColor(QColor(240, 150, 38));
    // Half the height rounds both ends into a pill shape.
    m_contactUsButton->setCornerRadius(kContactHeight / 2);
    m_contactUsButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { contactUs(); });
    root->addSubview(m_contactUsButton);
    setView(root);
}

void AboutViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_nameLabel->setText(Utils::appName());
    // Only platform version 1 gets the rounded, clipped icon; every other version shows the plain
    // icon as is.
    if (AppConfigure::platformVersion() == 1) {
        m_appLogoView->setImage(ImageView::imageNamed(QStringLiteral("AppIcon60x60")));
        m_appLogoView->setCornerRadius(kLogoRadius);
        m_appLogoView->setClipsToBounds(true);
    } else {
        m_appLogoView->setImage(ImageView::imageNamed(QStringLiteral("Icon")));
    }
    m_infoLabel->setText(aboutText());
    // This runs after the about text is set, so in the quiet edition the notice replaces it and
    // the contact sheet can no longer be opened.
    if (AppConfigure::appid() == QLatin1String(kQuietEdition)) {
        m_infoLabel->setText(localizedString(kQuietNotice));
        m_contactUsButton->setEnabled(false);
        m_backButton->setImage(ImageView::imageNamed(QString::fromLatin1(kBackArrow)));
        m_backButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { pop(); });
    }
    // The text starts under the build number, however long it is.
    QRectF info = m_infoLabel->frame();
    // The height only ever shrinks to fit the text. In a 323-high frame, text fitting in 120 gives
    // 120, and text needing 500 stays at 323.
    info.setHeight(qMin(info.height(), m_infoLabel->sizeThatFits(QSizeF(info.width(), info.height())).height()));
    m_infoLabel->setFrame(info);
    m_versionLabel->setText(QStringLiteral("Version %1").arg(Utils::appVersion()));
    m_buildNumber->setText(QStringLiteral("Build %1").arg(Utils::appBuildVersion()));
}

unsigned AboutViewController::supportedInterfaceOrientations() const
{
    // Platform version 1 also allows upside-down portrait; others allow portrait only.
    if (AppConfigure::platformVersion() == 1)
        return InterfaceOrientationMask::Portrait | InterfaceOrientationMask::PortraitUpsideDown;
    return InterfaceOrientationMask::Portrait;
}

void AboutViewController::back()
{
    // Does nothing when the screen is not inside a side drawer.
    if (SideDrawerController* drawer = sideDrawerController())
        drawer->toggleLeft(true);
}

void AboutViewController::close()
{
    // Does nothing when the screen was not presented.
    if (ViewController* presenting = presentingViewController())
        presenting->dismissViewController(true);
}

void AboutViewController::pop()
{
    // Does nothing outside a navigation stack.
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void AboutViewController::contactUs()
{
    auto* sheet = new ActionSheet(QString(), nullptr, localizedString("取消"), QString(),
                                  {localizedString("联系客服"), localizedString("写邮件"), localizedString("复制邮箱")});
    sheet->setName(QStringLiteral("contactSheet"));
    // The sheet can report a tap after this controller is gone, so the callback holds a guarded
    // pointer and checks it first. A tap on cancel is dropped before any routing.
    QPointer<AboutViewController> self(this);
    sheet->setOnClick([self](ActionSheet* s, int index) {
        if (self && index != s->cancelButtonIndex())
            self->actionSheetClickedButtonAtIndex(index);
    });
    sheet->showInView(view());
    // A sheet that did not get shown is deleted on a later turn of the event loop.
    if (!sheet->isShowing())
        sheet->deleteLater();
}

QString AboutViewController::feedbackSubject()
{
    // Example: the name "Remote", version 1.2 and build 34 give "Remotev1.2(34)" followed by the
    // feedback suffix.
    return Utils::appName() + QStringLiteral("v%1(%2) - 意见反馈").arg(Utils::appVersion(), Utils::appBuildVersion());
}

QString AboutViewController::feedbackBody()
{
    // The leading blank lines leave room for the user's own text above the debug header, which is
    // followed by the hardware description, a space and the OS version.
    return QString::fromLatin1(kMailBodyStart) + Utils::hardwareSimpleDescription() + QLatin1Char(' ')
           + QSysInfo::productVersion();
}

void AboutViewController::actionSheetClickedButtonAtIndex(int index)
{
    // The ContactButton values 0 to 2 follow the order of the three titles given to the sheet in
    // contactUs; any other index does nothing.
    switch (index) {
    case CallService:
        UrlOpener::instance().openURL(
            QUrl(QStringLiteral("tel://") + Configuration::instance().string(QString::fromLatin1(Configuration::kServicePhone))));
        break;
    case WriteMail: {
        MailComposer& composer = MailComposer::instance();
        // With no mail account configured, only the warning is shown and no composer opens.
        if (!composer.canSendMail()) {
            HudView::showWaring(localizedString("邮件尚未配置！"));
            return;
        }
        composer.compose(feedbackSubject(), feedbackBody(), {serviceMail()}, MailComposer::BodyFormat::PlainText, [&composer](MailComposer::Result result) {
            // A failure while mail is still unconfigured gets the configuration warning, and any
            // other failure asks the user to retry. Results other than sent or failed show
            // nothing.
            if (result == MailComposer::Result::Sent)
                HudView::showMessage(localizedString("邮件发送成功，谢谢您的反馈！"));
            else if (result == MailComposer::Result::Failed && !composer.canSendMail())
                HudView::showWaring(localizedString("邮件尚未配置！"));
            else if (result == MailComposer::Result::Failed)
                HudView::showMessage(localizedString("邮件发送失败，请重试！"));
        });
        break;
    }
    case CopyMail:
        Pasteboard::setString(serviceMail());
        // This message is shown in this screen's view, while the mail results use the default
        // placement.
        HudView::showMessage(localizedString("已复制到粘贴板"), view());
        break;
    default: break;
    }
}
