/*
 * Builds the agreement screen in code and drives its single fetch. viewDidLoad styles the bar and
 * back arrow, then requestUserAgreement shows the shared HUD and asks RequestHelper for the
 * agreement. In the callback it either hides the HUD and stops, or starts the page-loading sign
 * and hands the HTML to the web view. The QPointer guard and m_left, which the appearance
 * callbacks set, keep a late answer from acting on a destroyed or hidden screen. The web view
 * delegate callbacks end the page-loading sign and report every load failure except a
 * cancellation.
 */
#include "account/UserAgreementViewController.h"

#include "kit/HudView.h"
#include "kit/ImageUtils.h"
#include "kit/ScreenMetrics.h"
#include "data/RequestHelper.h"
#include "platform/core/AppInfo.h"
#include "platform/core/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenTypes.h"
#include "platform/web/WebView.h"

namespace {

constexpr auto kBackPicture = "btn_back_arrow";
constexpr qreal kTitleFontSize = 19;
constexpr auto kLoadingText = "Loading";

} // namespace

UserAgreementViewController::UserAgreementViewController(QObject* parent)
    : BaseViewController(parent)
{
}

// Clears the web view's delegate so no callback reaches this object after destruction; the
// QPointer reads null if the view is already gone.
UserAgreementViewController::~UserAgreementViewController()
{
    if (m_webView)
        m_webView->setDelegate(nullptr);
}

void UserAgreementViewController::loadView()
{
    const QSizeF screen = AppInfo::instance().screenSize();
    auto* root = new View(QRectF(QPointF(0, 0), screen));
    root->setName(QString::fromLatin1(kLayoutName));
    root->setBackgroundColor(Qt::white);
    setView(root);
    // The white top bar spans the status and navigation bars; viewDidLoad may recolour it.
    m_topBarImageView = new ImageView(QRectF(0, 0, screen.width(), ScreenMetrics::kTopBarHeight));
    m_topBarImageView->setName(QStringLiteral("topBarImageView"));
    m_topBarImageView->setBackgroundColor(Qt::white);
    root->addSubview(m_topBarImageView);
    // The title sits in the navigation band below the status bar and is handed to the base class,
    // so viewDidLoad reaches it again through baseTitleLabel().
    auto* title = new Label(QRectF(0, ScreenMetrics::kStatusBarHeight, screen.width(), ScreenMetrics::kNavigationBarHeight));
    title->setName(QStringLiteral("titleLabel"));
    QFont font = title->font();
    font.setPixelSize(int(kTitleFontSize));
    title->setFont(font);
    title->setTextAlignment(Qt::AlignCenter);
    root->addSubview(title);
    setBaseTitleLabel(title);
    const qreal side = ScreenMetrics::barButtonSide();
    m_backButton = new Button(QRectF(0, ScreenMetrics::kStatusBarHeight, side, side));
    m_backButton->setName(QStringLiteral("backButton"));
    m_backButton->setImage(ImageView::imageNamed(QString::fromLatin1(kBackPicture)));
    m_backButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { back(); });
    root->addSubview(m_backButton);
    // The web view fills the rest of the screen: its height is the screen height minus
    // kTopBarHeight.
    m_webView = new WebView(QRectF(0, ScreenMetrics::kTopBarHeight, screen.width(), screen.height() - ScreenMetrics::kTopBarHeight));
    m_webView->setName(QStringLiteral("webView"));
    m_webView->setDelegate(this);
    root->addSubview(m_webView);
}

void UserAgreementViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    needLineView();
    setTitle(localizedString(QStringLiteral("用户注册协议")));
    baseTitleLabel()->setText(title());
    // A default QColor is invalid, so the bar keeps the white from loadView unless m_topBarColor
    // holds a colour.
    if (m_topBarColor.isValid())
        m_topBarImageView->setBackgroundColor(m_topBarColor);
    // The back arrow is tinted black for the light bar; the original device pixel ratio is set on
    // the copy so it draws at the same size.
    const QPixmap back = m_backButton->imageForState(unsigned(ControlState::Normal));
    if (!back.isNull()) {
        QPixmap tinted = QPixmap::fromImage(imageWithTint(back.toImage(), Qt::black));
        tinted.setDevicePixelRatio(back.devicePixelRatio());
        m_backButton->setImage(tinted);
    }
    requestUserAgreement();
}

unsigned UserAgreementViewController::supportedInterfaceOrientations() const
{
    // Portrait only, upright or upside down.
    return InterfaceOrientationMask::Portrait | InterfaceOrientationMask::PortraitUpsideDown;
}

void UserAgreementViewController::back()
{
    // Does nothing when the screen is not inside a navigation controller.
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void UserAgreementViewController::requestUserAgreement()
{
    HudView::sharedHud().showLoadingView(QString::fromLatin1(kLoadingText), view());
    QPointer<UserAgreementViewController> self(this);
    RequestHelper::shareRequestHelper().requestUserAgreement([self](const RequestAnswer& answer) {
        if (!self)
            return;
        QString html;
        // html stays null when the answer is not a dictionary, has no string "content", or the web
        // view is gone.
        if (answer.isDictionary() && self->m_webView) {
            const QJsonValue content = answer.dictionary().value(QStringLiteral("content"));
            if (content.isString())
                html = content.toString();
        }
        // Both a missing page and a screen already left end here with the HUD hidden and nothing
        // loaded.
        if (html.isNull() || self->m_left) {
            HudView::sharedHud().hideLoadingViewInView(self->view());
            return;
        }
        // Shown before the load is asked for: an engine may end it within the call.
        self->m_pageLoading.show(QString::fromLatin1(kLoadingText), nullptr);
        self->m_webView->loadHTMLString(html, QUrl());
    });
}

void UserAgreementViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Cleared on each appearance so an answer that arrives after the user comes back is shown.
    m_left = false;
}

void UserAgreementViewController::viewDidDisappear(bool animated)
{
    BaseViewController::viewDidDisappear(animated);
    // Set before the stop so an answer still in flight is dropped; the stopped load may then
    // report a cancellation, which webViewDidFailLoad keeps silent.
    m_left = true;
    if (m_webView)
        m_webView->stopLoading();
    m_pageLoading.hide();
}

void UserAgreementViewController::webViewDidFinishLoad(WebView*)
{
    m_pageLoading.hide();
}

void UserAgreementViewController::webViewDidFailLoad(WebView*, const WebError& error)
{
    m_pageLoading.hide();
    // A cancellation, such as the stop in viewDidDisappear, shows nothing; any other error shows
    // its localised description.
    if (error.code != WebError::kCancelled)
        HudView::showMessage(error.localizedDescription);
}
