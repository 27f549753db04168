/*
 * Implements the shared chrome of the add-remote flow's steps: install puts the back item, help
 * button and title view on the step's navigation item, and the appearance hooks style the bar and
 * observe the accessory notifications. The step is held through a QPointer, so the methods that
 * reach it check it first. didAppear records the navigation controller the step is in, and
 * hasLeftStack falls back on it once the step's own navigationController() is null. Browser pushes
 * go through pushBrowser, which accepts only http(s) addresses with a host.
 */
#include "setup/wizard/WizardStepConventions.h"

#include "engine/screens/BrowserRegistry.h"
#include "engine/screens/CorvexSDK.h"
#include "panels/home/RCTitleView.h"
#include "platform/core/Configuration.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/ViewController.h"

#include <QPainter>
#include <QUrl>

namespace {

// Applied to the bar as its overlay in willAppear.
const QColor kBarOverlay(255, 255, 255, 26); // white at 10 %
const QColor kHelpBorder(255, 255, 255, 84); // white at 33 %
constexpr auto kHelpTitle = "帮助";
constexpr qreal kHelpWidth = 44;
constexpr qreal kHelpHeight = 26;
constexpr qreal kHelpFont = 13;
const QColor kShopBorder(255, 255, 255, 84); // white at 33 %
const QColor kNextColor(31, 175, 239);
constexpr qreal kFootButtonFont = 16;

// The picture drawn in one colour, as a bar draws a template image in its tint.
QPixmap tinted(const QPixmap& image, const QColor& color)
{
    // A null picture is returned as it is, with nothing painted.
    if (image.isNull())
        return image;
    QPixmap result(image.size());
    // Keeping the ratio keeps the picture's size in points the same as the original.
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawPixmap(0, 0, image);
    // SourceIn keeps the alpha of the pixels just drawn and replaces their colour, so the shape
    // stays and only its colour changes.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), color);
    return result;
}

} // namespace

WizardStepConventions::WizardStepConventions(ViewController* step, QString helpPage)
    : QObject(step)
    , m_step(step)
    , m_helpPage(std::move(helpPage))
{
}

QString WizardStepConventions::helpPageUrl(const QString& page)
{
    // A trailing slash on the base is removed so the path's leading slash is not doubled; page
    // "10300" gives the base followed by /help/all/ios/1002/10300.html.
    const QString base = Configuration::instance().serverBaseUrl().toString(QUrl::StripTrailingSlash);
    return base + QString::fromLatin1(kHelpPathFormat).arg(page);
}

bool WizardStepConventions::isWebAddress(const QString& text)
{
    // Surrounding spaces are ignored, and the scheme is compared in lower case, so HTTPS is
    // accepted.
    const QUrl url(text.trimmed());
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool WizardStepConventions::pushBrowser(const QString& url) const
{
    if (!m_step || !isWebAddress(url))
        return false;
    // The trimmed address is pushed; the result is true only when the registry returned a browser
    // screen.
    return BrowserRegistry::push(m_step->navigationController(), url.trimmed()) != nullptr;
}

Button* WizardStepConventions::footButton(FootButton kind, const QString& title, qreal height)
{
    auto* button = new Button();
    const bool shop = kind == FootButton::Shop;
    button->setName(shop ? QStringLiteral("shopButton") : QStringLiteral("nextButton"));
    button->setTitle(title);
    // The next button's title uses the system colour for text on a bright fill, over its blue
    // background.
    button->setTitleColor(shop ? QColor(Qt::white) : SystemColors::titleOnBrightFill());
    button->titleLabel()->setFont(systemFont(kFootButtonFont));
    if (shop) {
        button->setBorderColor(kShopBorder);
        button->setBorderWidth(1);
    } else {
        button->setBackgroundColor(kNextColor);
    }
    // Half the height rounds the ends fully: a height of 44 gives a radius of 22.
    button->setCornerRadius(height / 2);
    return button;
}

void WizardStepConventions::install(const QString& title)
{
    if (!m_step)
        return;
    NavigationItem* item = m_step->navigationItem();
    // The back arrow image is tinted white here, as well as given a white tint on its item.
    const QPixmap back = tinted(ImageView::imageNamed(QString::fromLatin1(kBackImage)), Qt::white);
    // The back item holds only a guarded pointer, so a tap after the step is gone does nothing.
    QPointer<ViewController> step(m_step);
    auto* backItem = new BarButtonItem(back, [step] {
        if (step && step->navigationController())
            step->navigationController()->popViewController(true);
    });
    backItem->setTintColor(Qt::white);
    item->setLeftBarButtonItem(backItem);

    {
        // Every step shows the button; a step without a page ignores the tap.
        auto* help = new Button(QRectF(0, 0, kHelpWidth, kHelpHeight));
        help->setName(QStringLiteral("helpButton"));
        help->setTitle(localizedString(QString::fromUtf8(kHelpTitle)));
        help->setTitleColor(Qt::white);
        help->titleLabel()->setFont(systemFont(kHelpFont));
        help->setBorderColor(kHelpBorder);
        help->setBorderWidth(1);
        help->setCornerRadius(kHelpHeight / 2);
        // The conventions object is a QObject child of the step, so this capture lives as long as
        // the step does.
        help->addTarget(ControlEvent::TouchUpInside, [this](Control*) { helpAction(); });
        m_helpButton = help;
        item->setRightBarButtonItem(new BarButtonItem(help));
    }

    // When the title view cannot be loaded, the plain navigation title is set instead.
    m_titleView = NibRegistry::instance().loadFirst<RCTitleView>(QString::fromLatin1(RCTitleView::kNibName));
    if (m_titleView) {
        if (Label* label = m_titleView->titleLabel())
            label->setText(title);
        item->setTitleView(m_titleView);
        m_titleView->setNeedsLayout();
    } else {
        item->setTitle(title);
    }
}

void WizardStepConventions::willAppear() const
{
    NavigationController* navigation = m_step ? m_step->navigationController() : nullptr;
    if (!navigation)
        return;
    NavigationBar* bar = navigation->navigationBar();
    // The flow look is put on each time, because the bar is shared with the screens around the
    // step.
    bar->setTintColor(Qt::white);
    bar->setTitleColor(Qt::white);
    bar->setOverlayColor(kBarOverlay);
    bar->setShadowHidden(true);
    // The bar is shown without animation, so it is in place before the step appears.
    navigation->setNavigationBarHidden(false, false);
}

void WizardStepConventions::didAppear()
{
    // Remembered so that hasLeftStack can still find the stack after the step has been popped.
    if (m_step)
        m_navigation = m_step->navigationController();
    // The dot starts from the current connection state, since notifications sent while the step
    // was hidden were not observed.
    updateConnectState(CorvexSDK::isConnected());
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const QString connect = QString::fromLatin1(kConnectNotification);
    const QString disconnect = QString::fromLatin1(kDisconnectNotification);
    // Existing observers are removed first, so repeated appearances never register the same
    // handler twice.
    center.removeObserver(this, connect);
    center.removeObserver(this, disconnect);
    // The dot is set before the step's own action, so a step that moves on still leaves it
    // current.
    center.addObserver(this, connect, [this](const Notification&) {
        updateConnectState(true);
        if (m_onConnect)
            m_onConnect();
    });
    center.addObserver(this, disconnect, [this](const Notification&) {
        updateConnectState(false);
        if (m_onDisconnect)
            m_onDisconnect();
    });
}

void WizardStepConventions::didDisappear()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.removeObserver(this, QString::fromLatin1(kConnectNotification));
    center.removeObserver(this, QString::fromLatin1(kDisconnectNotification));
}

bool WizardStepConventions::hasLeftStack() const
{
    // A step that no longer exists counts as having left.
    if (!m_step)
        return true;
    NavigationController* navigation = m_step->navigationController();
    // A popped step may no longer report its navigation controller, so the one recorded in
    // didAppear is used.
    if (!navigation)
        navigation = m_navigation;
    // Covered by a pushed screen, the step is still in the list and this is false; popped, it is
    // gone and this is true.
    return !navigation || !navigation->viewControllers().contains(m_step.data());
}

void WizardStepConventions::updateConnectState(bool connected) const
{
    // Without a loaded title view there is no dot, and the call does nothing.
    if (m_titleView)
        m_titleView->setStatusOn(connected);
}

void WizardStepConventions::helpAction() const
{
    // A step created with an empty help page ignores the tap.
    if (!m_helpPage.isEmpty())
        pushBrowser(helpPageUrl(m_helpPage));
}

