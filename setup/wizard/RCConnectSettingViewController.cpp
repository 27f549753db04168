/*
 * Builds the accessory guide in code: a backdrop, and a scroll view under the navigation bar
 * holding one page with the headline, the picture, the introduction text and the shop and next
 * buttons. viewDidLoad sets the page height once, from the screen height, through
 * heightRuleForScreen. viewDidLayoutSubviews then places the upper areas from the page top and
 * both buttons from its bottom. The connect and disconnect callbacks swap the headline and text
 * between the introduction and the connected notice, and update the title view; a connect also
 * moves on through nextAction.
 */
#include "setup/wizard/RCConnectSettingViewController.h"

#include "kit/ScreenMetrics.h"
#include "engine/screens/CorvexSDK.h"
#include "panels/home/RCTitleView.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/StringTable.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StyledTextLabel.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kPictureImage = "img_connect_accessory";
constexpr auto kShopTitle = "购买岚拓控键";
constexpr auto kNextTitle = "下一步";

// The height rule of the page.
constexpr qreal kSmallScreenLimit = 481;
constexpr qreal kSmallPageHeight = 568;
constexpr qreal kBarAndStatus = 60;

// The page's areas, from its top.
constexpr qreal kSide = 20;
constexpr qreal kHeadlineTop = 24;
constexpr qreal kHeadlineHeight = 30;
constexpr qreal kHeadlineFont = 18;
constexpr qreal kPictureTop = 66;
constexpr qreal kPictureHeight = 150;
constexpr qreal kGap = 16;
constexpr qreal kButtonHeight = 44;
constexpr qreal kButtonGap = 12;
constexpr qreal kBottomGap = 20;
constexpr qreal kDetailFont = 14;

} // namespace

// Screens under 481 points keep the 568-point page of the small design, and the scroll view is
// shortened by the difference: h = 480 gives {88, 568}. Taller screens get no gap and a page 60
// points shorter than the screen: h = 667 gives {0, 607}.
RCConnectSettingViewController::HeightRule RCConnectSettingViewController::heightRuleForScreen(qreal h)
{
    if (h < kSmallScreenLimit)
        return {kSmallPageHeight - h, kSmallPageHeight};
    return {0, h - kBarAndStatus};
}

std::optional<StyledText> RCConnectSettingViewController::introduction()
{
    const QString path = AppInfo::instance().pathForResource(QString::fromLatin1(kIntroResource), QStringLiteral("rtf"));
    // An empty path means the RTF resource was not found; with a found file, the reader's result
    // is passed on as it is.
    if (path.isEmpty())
        return std::nullopt;
    return RtfReader::readFile(path);
}

// Opened from the home, the guide keeps the bar the home set up.
RCConnectSettingViewController::RCConnectSettingViewController(QObject* parent)
    : WizardStep(QString::fromLatin1(kHelpPage), StepBar::OpenersLook, parent)
{
}

RCConnectSettingViewController::~RCConnectSettingViewController() = default;

// ---- Building

void RCConnectSettingViewController::loadView()
{
    BaseViewController::loadView();
    // The view runs under the top bar, so viewDidLayoutSubviews moves the scroll view down by the
    // bar's bottom itself.
    setExtendsUnderTopBar(true);
    view()->setName(QString::fromLatin1(kNibName));
    m_background = ScreenMetrics::addBackdrop(view());
    m_scrollView = new ScrollView();
    m_scrollView->setName(QStringLiteral("scrollView"));
    view()->addSubview(m_scrollView);
    m_page = new View();
    m_page->setName(QStringLiteral("pageView"));
    m_scrollView->addSubview(m_page);
    buildPage();
    buildButtons();
}

void RCConnectSettingViewController::buildPage()
{
    m_titleText = new Label();
    m_titleText->setName(QStringLiteral("titleText"));
    m_titleText->setText(localizedString(kDisconnectedTitle));
    m_titleText->setTextColor(Qt::white);
    m_titleText->setFont(boldSystemFont(kHeadlineFont));
    m_titleText->setTextAlignment(Qt::AlignCenter);
    m_page->addSubview(m_titleText);

    m_picture = new ImageView();
    m_picture->setName(QStringLiteral("pictureView"));
    m_picture->setContentMode(ContentMode::ScaleAspectFit);
    m_picture->setImage(QPixmap::fromImage(imageNamed(QString::fromLatin1(kPictureImage))));
    m_page->addSubview(m_picture);

    m_detailText = new StyledTextLabel();
    m_detailText->setName(QStringLiteral("detailText"));
    m_detailText->setNumberOfLines(0);
    m_detailText->setTextColor(Qt::white);
    m_detailText->setFont(systemFont(kDetailFont));
    m_detailText->setTextAlignment(Qt::AlignCenter);
    m_page->addSubview(m_detailText);
}

void RCConnectSettingViewController::buildButtons()
{
    m_shopButton = WizardStepConventions::footButton(FootButton::Shop, localizedString(kShopTitle), kButtonHeight);
    m_shopButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { shopAction(); });
    m_page->addSubview(m_shopButton);

    m_nextButton = WizardStepConventions::footButton(FootButton::Next, localizedString(kNextTitle), kButtonHeight);
    m_nextButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { nextAction(); });
    m_page->addSubview(m_nextButton);
}

void RCConnectSettingViewController::viewDidLayoutSubviews()
{
    BaseViewController::viewDidLayoutSubviews();
    // Laid out once while the view is being made, before the areas exist.
    if (!m_nextButton)
        return;
    const QRectF area = view()->bounds();
    if (!m_scrollView || !m_page)
        return;
    NavigationController* navigation = navigationController();
    // With a hidden bar or no navigation controller, the scroll view starts at the top of the
    // view.
    const qreal top = navigation && !navigation->isNavigationBarHidden() ? navigation->navigationBar()->frame().bottom() : 0;
    // The scroll view starts under the bar; the page is as high as the height rule says.
    m_scrollView->setFrame(QRectF(0, top, area.width(), std::max<qreal>(0, area.height() - top - m_scrollViewBottom)));
    // The page's inner width, which the text is measured at and all areas share.
    const qreal w = area.width() - 2 * kSide;
    const qreal detailTop = kPictureTop + kPictureHeight + kGap;
    // The page is as high as the rule says, or higher where the text needs more room at a
    // narrow width (it scrolls): the text is never cut.
    const qreal buttonsBelow = kButtonGap + kButtonHeight + kButtonGap + kButtonHeight + kBottomGap;
    // Rounding up keeps a fractional height from cutting the last line.
    const qreal textHeight = std::ceil(m_detailText->textSize(w).height());
    const qreal pageHeight = std::max(m_viewHeight, detailTop + textHeight + buttonsBelow);
    m_page->setFrame(QRectF(0, 0, area.width(), pageHeight));
    m_scrollView->setContentSize(QSizeF(area.width(), pageHeight));
    // The buttons hang from the page bottom. On a 607-point page, next starts at 543 and shop at
    // 487, leaving the text 487 − 12 − 232 = 243 points.
    const qreal nextTop = pageHeight - kBottomGap - kButtonHeight;
    const qreal shopTop = nextTop - kButtonGap - kButtonHeight;
    m_titleText->setFrame(QRectF(kSide, kHeadlineTop, w, kHeadlineHeight));
    m_picture->setFrame(QRectF(kSide, kPictureTop, w, kPictureHeight));
    // Clamped at zero so a page too short for its buttons gives the text no negative height.
    m_detailText->setFrame(QRectF(kSide, detailTop, w, std::max<qreal>(0, shopTop - kButtonGap - detailTop)));
    m_shopButton->setFrame(QRectF(kSide, shopTop, w, kButtonHeight));
    m_nextButton->setFrame(QRectF(kSide, nextTop, w, kButtonHeight));
}

void RCConnectSettingViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Back arrow, help button and the title view with the app's dot; no title of its own.
    conventions().install(QString());
    showIntroduction();
    updateTitleViewStatus(CorvexSDK::isConnected());
    // Uses the whole screen's height, not the view's, so rotating does not change the rule after
    // this.
    const HeightRule rule = heightRuleForScreen(AppInfo::instance().screenSize().height());
    m_scrollViewBottom = rule.scrollViewBottom;
    m_viewHeight = rule.viewHeight;
    // Makes the next layout pass use the heights just stored.
    view()->setNeedsLayout();
}

void RCConnectSettingViewController::showIntroduction()
{
    // Also called on disconnect; before the label exists there is nothing to fill.
    if (!m_detailText)
        return;
    if (const std::optional<StyledText> text = introduction())
        m_detailText->setStyledText(*text);
    else
        m_detailText->clearStyledText();
    if (isViewLoaded())
        view()->setNeedsLayout();
}

// ---- Actions

void RCConnectSettingViewController::nextAction()
{
    // Both the next button and a connect lead here; the SDK gets this screen's navigation
    // controller, which may be null.
    CorvexSDK::showDeviceTypeIn(navigationController());
}

void RCConnectSettingViewController::backAction()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void RCConnectSettingViewController::shopAction()
{
    // Stripping the trailing slash keeps the join with kShopPath, which starts with "/", from
    // giving "//s.html".
    const QString base = Configuration::instance().serverBaseUrl().toString(QUrl::StripTrailingSlash);
    conventions().pushBrowser(base + QString::fromLatin1(kShopPath));
}

void RCConnectSettingViewController::deviceDidConnect()
{
    if (m_titleText)
        m_titleText->setText(localizedString(kConnectedTitle));
    if (m_detailText) {
        // Drops the styled introduction before the plain notice is set in its place.
        m_detailText->clearStyledText();
        m_detailText->setText(localizedString(kConnectedDetail));
        view()->setNeedsLayout();
    }
    updateTitleViewStatus(true);
    // Moves on with no tap once the accessory is plugged in.
    nextAction();
}

void RCConnectSettingViewController::deviceDidDisConnect()
{
    if (m_titleText)
        m_titleText->setText(localizedString(kDisconnectedTitle));
    showIntroduction();
    updateTitleViewStatus(false);
}

// Only forwards the state to the connection guide's updateConnectState.
void RCConnectSettingViewController::updateTitleViewStatus(bool connected)
{
    updateConnectState(connected);
}
