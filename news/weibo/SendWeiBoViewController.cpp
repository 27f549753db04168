/*
 * Composes a review of a programme over a dimmed screen: a white panel holds cancel and send
 * buttons, an editor prefilled with a topic, an optional photo thumbnail and a tool row with
 * camera, photo library, a Sina Weibo check box and a characters-left counter.
 * viewDidLayoutSubviews places every area from fixed constants, pushing the tool row down by the
 * thumbnail when one is shown. Sending always posts the text and picked image to the server and,
 * when Sina Weibo is authorized and checked and enough minutes have passed since the last share,
 * shares there too. The two outcomes live in m_serverState and m_sinaState; each answer calls
 * showMessageWithShareWeibo, which alerts failures and, once neither is Pending, hides the loading
 * view and on any success runs the completion block, at most once.
 */
#include "news/weibo/SendWeiBoViewController.h"

#include "kit/AlertViewCompatibility.h"
#include "kit/HudView.h"
#include "data/RequestAnswer.h"
#include "data/RequestHelper.h"
#include "data/records/JsonLenient.h"
#include "account/ShareHelper.h"
#include "platform/core/Analytics.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Configuration.h"
#include "platform/core/Scheduler.h"
#include "platform/core/StringTable.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenTypes.h"
#include "platform/ui/SharingClient.h"
#include "platform/ui/SideDrawerController.h"
#include "platform/ui/View.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace {

// These are keys for localizedString, not shown text; the counter format's %1 receives the number
// of characters left.
constexpr auto kTitle = "写点评";
constexpr auto kCancel = "取消";
constexpr auto kSend = "发送";
constexpr auto kSina = "同步到新浪微博";
constexpr auto kCounterFormat = "还可以输入%1字";
constexpr auto kAlertTitle = "提示";
constexpr auto kAlertButton = "确定";
constexpr auto kNoCamera = "当前设备不支持拍照";
constexpr auto kSinaTextFormat = "%1 (分享自%2)";
constexpr auto kSinaAccount = "@岚拓电视";
constexpr auto kSinaTitle = "岚拓电视节目微博分享";
constexpr auto kSinaDescription = "岚拓电视微博分享";
constexpr auto kCameraImage = "btn_review_camera";
constexpr auto kPhotoImage = "btn_review_photo";
constexpr auto kCheckImage = "btn_sina_check";
constexpr auto kCheckedImage = "btn_sina_check_selected";
// JPEG quality handed to SharingClient::jpegData when a photo is re-encoded for Sina Weibo.
constexpr qreal kSinaJpegQuality = 0.7;
// Turns the seconds between two shares into minutes for the comparison with kShareGapMinutes.
constexpr qint64 kSecondsPerMinute = 60;

const QColor kDim(0, 0, 0, 128);
const QColor kLine(221, 221, 221);
const QColor kSendColor(31, 175, 239);
const QColor kTextGrey(120, 120, 120);
const QColor kTitleColor(51, 51, 51);

// The composer's panel, from its top.
constexpr qreal kSide = 10;
constexpr qreal kHeaderHeight = 50;
constexpr qreal kHeaderButtonWidth = 56;
constexpr qreal kTextTop = 56;
constexpr qreal kTextHeight = 120;
constexpr qreal kThumbnailTop = 182;
constexpr qreal kToolHeight = 30;
constexpr qreal kToolGap = 8;
constexpr qreal kSinaWidth = 132;
constexpr qreal kCounterWidth = 120;
constexpr qreal kPanelBottomGap = 10;
constexpr qreal kTitleFont = 17;
constexpr qreal kButtonFont = 16;
constexpr qreal kTextFont = 15;
constexpr qreal kSmallFont = 13;

QPixmap named(const char* name)
{
    // Loads an image asset by its Latin-1 name and converts it to a pixmap for the buttons.
    return QPixmap::fromImage(imageNamed(QString::fromLatin1(name)));
}

// Whole seconds since 1 January 2001 (UTC), the system reference date.
qint32 secondsSinceReferenceDate()
{
    // The reference is built once, in UTC; secsTo gives the signed difference to the scheduler's
    // clock, cut to 32 bits, so one hour after the reference yields 3600.
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return qint32(reference.secsTo(Scheduler::instance().currentDateTime()));
}

// The server accepted the review: a dictionary that reports no error code.
bool accepted(const RequestAnswer& answer)
{
    // Any answer that is not a dictionary counts as rejected.
    if (!answer.isDictionary())
        return false;
    const QJsonObject dictionary = answer.dictionary();
    // An answer with "code": 0 is accepted and one with "code": 5 is rejected; the code is read
    // leniently, so numeric strings are handled by JsonLenient.
    return !dictionary.contains(QLatin1String("code")) || JsonLenient::int64Value(dictionary.value(QLatin1String("code"))) == 0;
}

} // namespace

// Only stores the programme's data; no view exists until loadView runs.
SendWeiBoViewController::SendWeiBoViewController(const QString& pgmName, quint64 pgmType, quint64 pid, quint64 lid, QObject* parent)
    : ViewController(parent)
    , m_pgmName(pgmName)
    , m_pgmType(pgmType)
    , m_pid(pid)
    , m_lid(lid)
{
}

SendWeiBoViewController::~SendWeiBoViewController()
{
    // Unhooks the editor's delegate so it keeps no pointer to this controller after destruction.
    if (m_reviewTextView)
        m_reviewTextView->setDelegate(nullptr);
}

QString SendWeiBoViewController::openingTopic(const QString& pgmName)
{
    // Splits on single spaces; the last word is dropped and the rest joined with no spaces, so "新闻
    // 联播 第5期" becomes "#新闻联播#", while a name with no space is wrapped whole.
    const QStringList words = pgmName.split(QLatin1Char(' '));
    if (words.size() < 2)
        return QStringLiteral("#%1#").arg(pgmName);
    return QStringLiteral("#%1#").arg(words.mid(0, words.size() - 1).join(QString()));
}

QString SendWeiBoViewController::counterText(qsizetype length)
{
    // Clamped at zero, so a text longer than kMaxLength shows 0 rather than a negative count.
    return localizedString(kCounterFormat).arg(std::max<qsizetype>(0, kMaxLength - length));
}

QSizeF SendWeiBoViewController::thumbnailSize(const QSizeF& photo, qreal screenWidth)
{
    // An empty photo size gives an empty thumbnail size, avoiding a division by zero height.
    if (photo.isEmpty())
        return {};
    // If kThumbnailHeight were 80 and the widest allowed 300, a 4000×1000 photo (ratio 4) would
    // first get 320×80, then be clamped to 300×75, keeping the ratio.
    const qreal ratio = photo.width() / photo.height();
    qreal width = ratio * kThumbnailHeight;
    qreal height = kThumbnailHeight;
    const qreal widest = screenWidth - kThumbnailSideGap;
    if (width > widest) {
        width = widest;
        height = width / ratio;
    }
    return {width, height};
}

unsigned SendWeiBoViewController::supportedInterfaceOrientations() const
{
    // The composer turns only between the two portrait orientations.
    return InterfaceOrientationMask::Portrait | InterfaceOrientationMask::PortraitUpsideDown;
}

bool SendWeiBoViewController::isSinaAuthorized()
{
    // Asked afresh at each decision, so an authorization granted while the composer is open
    // counts.
    return SharingClient::instance().hasAuthorized(SocialPlatform::SinaWeibo);
}

// ---- Building: the nib "SendWeiBoViewController"

void SendWeiBoViewController::loadView()
{
    ViewController::loadView();
    view()->setName(QString::fromLatin1(kNibName));
    // Added before the panel, so the panel is drawn above the dimmed backdrop.
    m_dimView = new View();
    m_dimView->setName(QStringLiteral("dimView"));
    m_dimView->setBackgroundColor(kDim);
    view()->addSubview(m_dimView);
    m_contentView = new View();
    m_contentView->setName(QStringLiteral("contentView"));
    m_contentView->setBackgroundColor(Qt::white);
    view()->addSubview(m_contentView);
    // All three builders add to m_contentView, so the panel must exist before they run.
    buildHeader();
    buildEditor();
    buildTools();
    // The root got the screen's size before the areas existed, and the live page lays the
    // composer over itself at that same size: no resize would ever place them (a cancel button
    // of no size), so they are placed now.
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
}

void SendWeiBoViewController::buildHeader()
{
    m_cancelButton = new Button();
    m_cancelButton->setName(QStringLiteral("cancelButton"));
    m_cancelButton->setTitle(localizedString(kCancel));
    m_cancelButton->setTitleColor(kTextGrey);
    m_cancelButton->titleLabel()->setFont(systemFont(kButtonFont));
    // Cancelling closes the composer through runCompleteBlock without sending anything.
    m_cancelButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { cancelSendWeibo(); });
    m_contentView->addSubview(m_cancelButton);

    m_titleLabel = new Label();
    m_titleLabel->setName(QStringLiteral("titleLabel"));
    m_titleLabel->setText(localizedString(kTitle));
    m_titleLabel->setTextColor(kTitleColor);
    m_titleLabel->setFont(boldSystemFont(kTitleFont));
    m_titleLabel->setTextAlignment(Qt::AlignCenter);
    m_contentView->addSubview(m_titleLabel);

    m_sendButton = new Button();
    m_sendButton->setName(QStringLiteral("sendButton"));
    m_sendButton->setTitle(localizedString(kSend));
    m_sendButton->setTitleColor(kSendColor);
    m_sendButton->titleLabel()->setFont(boldSystemFont(kButtonFont));
    m_sendButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { shareWeibo(); });
    m_contentView->addSubview(m_sendButton);

    // A half-point separator under the header, framed in viewDidLayoutSubviews.
    m_headerLine = new View();
    m_headerLine->setName(QStringLiteral("headerLine"));
    m_headerLine->setBackgroundColor(kLine);
    m_contentView->addSubview(m_headerLine);
}

void SendWeiBoViewController::buildEditor()
{
    m_reviewTextView = new TextView();
    m_reviewTextView->setName(QStringLiteral("reviewTextView"));
    m_reviewTextView->setFont(systemFont(kTextFont));
    m_reviewTextView->setTextColor(kTitleColor);
    m_contentView->addSubview(m_reviewTextView);

    m_thumbnailView = new ImageView();
    m_thumbnailView->setName(QStringLiteral("thumbnailView"));
    // Fills the frame that thumbnailSize computed and crops any overflow; it stays hidden until a
    // photo is picked, and layout reads that hidden flag.
    m_thumbnailView->setContentMode(ContentMode::ScaleAspectFill);
    m_thumbnailView->setClipsToBounds(true);
    m_thumbnailView->setHidden(true);
    m_contentView->addSubview(m_thumbnailView);
}

void SendWeiBoViewController::buildTools()
{
    m_cameraButton = new Button();
    m_cameraButton->setName(QStringLiteral("cameraButton"));
    m_cameraButton->setImage(named(kCameraImage));
    m_cameraButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { selectedPhotosFromCamera(); });
    m_contentView->addSubview(m_cameraButton);

    m_photoButton = new Button();
    m_photoButton->setName(QStringLiteral("photoButton"));
    m_photoButton->setImage(named(kPhotoImage));
    m_photoButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { selectedPhotosFromLocal(); });
    m_contentView->addSubview(m_photoButton);

    m_btnShareSina = new Button();
    m_btnShareSina->setName(QStringLiteral("btnShareSina"));
    m_btnShareSina->setImage(named(kCheckImage));
    // The selected state is the flag shareWeibo reads to decide whether to share to Sina Weibo.
    m_btnShareSina->setImage(named(kCheckedImage), ControlState::Selected);
    m_btnShareSina->setTitle(localizedString(kSina));
    m_btnShareSina->setTitleColor(kTextGrey);
    m_btnShareSina->titleLabel()->setFont(systemFont(kSmallFont));
    m_btnShareSina->addTarget(ControlEvent::TouchUpInside, [this](Control*) { selectedSina(); });
    m_contentView->addSubview(m_btnShareSina);

    // Its text comes only from updateCounter.
    m_lblReviewCount = new Label();
    m_lblReviewCount->setName(QStringLiteral("lblReviewCount"));
    m_lblReviewCount->setTextColor(kTextGrey);
    m_lblReviewCount->setFont(systemFont(kSmallFont));
    m_lblReviewCount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_contentView->addSubview(m_lblReviewCount);
}

void SendWeiBoViewController::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    // Laid out once while the view is being made, before the areas exist.
    if (!m_lblReviewCount)
        return;
    const QRectF area = view()->bounds();
    m_dimView->setFrame(area);
    // With w = 375 the cancel button spans 0–56, the send button 319–375 and the title the 263
    // points between them.
    const qreal w = area.width();
    m_cancelButton->setFrame(QRectF(0, 0, kHeaderButtonWidth, kHeaderHeight));
    m_sendButton->setFrame(QRectF(w - kHeaderButtonWidth, 0, kHeaderButtonWidth, kHeaderHeight));
    m_titleLabel->setFrame(QRectF(kHeaderButtonWidth, 0, w - 2 * kHeaderButtonWidth, kHeaderHeight));
    m_headerLine->setFrame(QRectF(0, kHeaderHeight, w, 0.5));
    m_reviewTextView->setFrame(QRectF(kSide, kTextTop, w - 2 * kSide, kTextHeight));
    qreal toolsTop = kThumbnailTop;
    if (!m_thumbnailView->isHidden()) {
        m_thumbnailView->setFrame(QRectF(kSide, kThumbnailTop, m_thumbnailWidth, m_thumbnailHeight));
        // With a 75-high thumbnail the tools move from 182 to 182 + 75 + 8 = 265, and the panel
        // becomes 265 + 30 + 10 = 305 high.
        toolsTop += m_thumbnailHeight + kToolGap;
    }
    m_cameraButton->setFrame(QRectF(kSide, toolsTop, kToolHeight, kToolHeight));
    m_photoButton->setFrame(QRectF(kSide + kToolHeight + kToolGap, toolsTop, kToolHeight, kToolHeight));
    m_btnShareSina->setFrame(QRectF(kSide + 2 * (kToolHeight + kToolGap), toolsTop, kSinaWidth, kToolHeight));
    m_lblReviewCount->setFrame(QRectF(w - kSide - kCounterWidth, toolsTop, kCounterWidth, kToolHeight));
    // The panel ends under the tool row, leaving the dimmed view visible below it.
    m_contentView->setFrame(QRectF(0, 0, w, toolsTop + kToolHeight + kPanelBottomGap));
}

// ---- Opening

void SendWeiBoViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_serverState = SendState::Pending;
    // The editor opens with the programme's topic, and the counter is then updated to count it.
    m_reviewTextView->setText(openingTopic(m_pgmName));
    m_reviewTextView->setDelegate(this);
    m_reviewTextView->becomeFirstResponder();
    updateCounter();
    const bool authorized = isSinaAuthorized();
    m_btnShareSina->setSelected(authorized);
    // None counts as settled in showMessageWithShareWeibo, so an unauthorized account never holds
    // up the report.
    m_sinaState = authorized ? SendState::Pending : SendState::None;
}

void SendWeiBoViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The composer hides the status bar; the root is asked to refresh its status-bar appearance.
    Application::shared().setStatusBarHidden(true);
    if (m_rootViewController)
        m_rootViewController->setNeedsStatusBarAppearanceUpdate();
    m_reviewTextView->becomeFirstResponder();
}

// ---- Text

bool SendWeiBoViewController::textViewShouldChangeText(TextView* textView, qsizetype, qsizetype removed, const QString& replacement)
{
    // Replacing 2 of 10 characters with 5 gives 13; an edit past kMaxLength is refused whole, not
    // cut to fit.
    const qsizetype length = textView->text().size() - removed + replacement.size();
    // The text as it was is what the view reports here, so the check holds for pastes too.
    return length <= kMaxLength;
}

void SendWeiBoViewController::textViewDidChange(TextView*)
{
    updateCounter();
}

void SendWeiBoViewController::updateCounter()
{
    // Guarded because it can be called while either view is absent.
    if (m_lblReviewCount && m_reviewTextView)
        m_lblReviewCount->setText(counterText(m_reviewTextView->text().size()));
}

// ---- Sina Weibo

void SendWeiBoViewController::selectedSina()
{
    // While unauthorized and unchecked, a tap starts authorization instead of toggling; the box is
    // checked only if authorization succeeds, and a non-empty error description is shown.
    if (!isSinaAuthorized() && !m_btnShareSina->isSelected()) {
        QPointer<SendWeiBoViewController> self(this);
        ShareHelper::instance().auth(SocialPlatform::SinaWeibo, [self](bool ok, const SocialUser&, const SocialError& error) {
            // The callback may arrive after the composer is gone; the QPointer then reads null and
            // nothing happens.
            if (!self)
                return;
            self->m_btnShareSina->setSelected(ok);
            if (!ok && !error.description.isEmpty())
                HudView::showMessage(error.description);
        });
        return;
    }
    // Any other tap just flips the box, including unchecking it while unauthorized.
    m_btnShareSina->setSelected(!m_btnShareSina->isSelected());
}

// ---- Photo

void SendWeiBoViewController::selectedPhotosFromCamera()
{
    if (!ImagePicker::instance().isSourceTypeAvailable(ImagePickerSourceType::Camera)) {
        HudView::showMessage(localizedString(kNoCamera));
        return;
    }
    // Presented from the root view controller when one is set, otherwise from the composer itself.
    presentPicker(ImagePickerSourceType::Camera, m_rootViewController ? m_rootViewController.data() : this);
}

void SendWeiBoViewController::selectedPhotosFromLocal()
{
    ViewController* presenter = m_rootViewController ? m_rootViewController.data() : this;
    // The photo library is presented from the side drawer when the presenter sits in one.
    if (SideDrawerController* drawer = presenter->sideDrawerController())
        presenter = drawer;
    presentPicker(ImagePickerSourceType::PhotoLibrary, presenter);
}

void SendWeiBoViewController::presentPicker(ImagePickerSourceType source, ViewController* presenter)
{
    auto* picker = new CameraViewController(source);
    // Camera controls are shown only for the camera source; the composer is the delegate, so
    // picking and cancelling come back here.
    picker->setShowsCameraControls(source == ImagePickerSourceType::Camera);
    picker->setDelegate(this);
    QPointer<ViewController> root(m_rootViewController);
    // After presentation the status bar style is reset; the root is held by QPointer because it
    // may be gone by then.
    presenter->presentViewController(picker, true, [root] {
        Application::shared().setStatusBarStyle(StatusBarStyle::Default);
        if (root)
            root->setNeedsStatusBarAppearanceUpdate();
    });
}

void SendWeiBoViewController::dismissPicker(CameraViewController* picker)
{
    // Dismissed by whichever controller presented it; nothing happens if there is none.
    if (ViewController* presenter = picker->presentingViewController())
        presenter->dismissViewController(true);
}

void SendWeiBoViewController::imagePickerControllerDidFinishPickingImage(CameraViewController* picker, const QImage& image)
{
    // A second pick replaces the first image; marking layout as needed moves the tool row under
    // the new thumbnail.
    m_sendImage = image;
    m_thumbnailView->setImage(QPixmap::fromImage(image));
    const QSizeF size = thumbnailSize(image.size(), AppInfo::instance().screenSize().width());
    m_thumbnailWidth = size.width();
    m_thumbnailHeight = size.height();
    m_thumbnailView->setHidden(false);
    view()->setNeedsLayout();
    dismissPicker(picker);
    Application::shared().setStatusBarStyle(StatusBarStyle::Default);
    if (m_rootViewController)
        m_rootViewController->setNeedsStatusBarAppearanceUpdate();
}

void SendWeiBoViewController::imagePickerControllerDidCancel(CameraViewController* picker)
{
    // Cancelling the picker hides the status bar again before dismissing it.
    Application::shared().setStatusBarHidden(true);
    dismissPicker(picker);
}

// ---- Sending

void SendWeiBoViewController::cancelSendWeibo()
{
    // Closing this way is subject to the same run-once guard as a successful send.
    runCompleteBlock();
}

void SendWeiBoViewController::shareWeibo()
{
    Analytics::instance().event(QString::fromLatin1(kSendEvent));
    // Dismisses the keyboard before the loading view covers the composer.
    m_reviewTextView->resignFirstResponder();
    const QString text = m_reviewTextView->text();

    // This loading view is hidden only in showMessageWithShareWeibo, once neither state is
    // Pending.
    HudView::sharedHud().showLoadingView(localizedString(kSending), view());
    // A new send waits for its own answer, whatever the last one left behind.
    m_serverState = SendState::Pending;
    QPointer<SendWeiBoViewController> self(this);
    // The server request goes out every time, with the picked image if any, before the Sina Weibo
    // checks below.
    RequestHelper::shareRequestHelper().requestSendReviewToServerWithImage(m_sendImage, text, m_pid, [self](const RequestAnswer& answer) {
        if (self)
            self->serverAnswered(answer);
    });

    if (isSinaAuthorized() && m_btnShareSina->isSelected()) {
        const qint32 now = secondsSinceReferenceDate();
        // m_sharedInterval holds the seconds of the last share, below 1 meaning none; a last share
        // at 1000 and now 1090 gives 1.5 minutes, refused if below kShareGapMinutes.
        if (m_sharedInterval >= 1 && double(now - m_sharedInterval) / kSecondsPerMinute < kShareGapMinutes) {
            HudView::showWaring(localizedString(kTooSoon));
            return;
        }
        // The time is recorded before sharing, so the gap counts from the attempt, not its
        // success.
        m_sharedInterval = now;
        shareToSina(text);
        return;
    }
    // Nothing goes to Sina Weibo, so nothing there can count as a success.
    m_sinaState = SendState::None;
    showMessageWithShareWeibo();
}

void SendWeiBoViewController::serverAnswered(const RequestAnswer& answer)
{
    // One answer settles the server side, then the combined report runs.
    m_serverState = accepted(answer) ? SendState::Succeeded : SendState::Failed;
    showMessageWithShareWeibo();
}

void SendWeiBoViewController::shareToSina(const QString& text)
{
    ShareContent content;
    // The post's text is followed by the account, through the localized format.
    content.text = localizedString(kSinaTextFormat).arg(text, localizedString(kSinaAccount));
    if (!m_sendImage.isNull())
        content.image = QImage::fromData(SharingClient::jpegData(m_sendImage, kSinaJpegQuality), "JPG");
    content.title = localizedString(kSinaTitle);
    content.description = localizedString(kSinaDescription);
    content.url = Configuration::instance().webSiteBaseUrl().toString();
    // Pending keeps the loading view up until the share callback reports.
    m_sinaState = SendState::Pending;
    QPointer<SendWeiBoViewController> self(this);
    SharingClient::instance().shareDirectly({SocialPlatform::SinaWeibo}, content,
                                            [self](SocialPlatform platform, ShareState state, const SocialError&) {
                                                // Reports for other platforms are ignored.
                                                if (!self || platform != SocialPlatform::SinaWeibo)
                                                    return;
                                                // Success and Fail or Cancel settle the Sina side;
                                                // any other state leaves it Pending, so the report
                                                // below still waits.
                                                if (state == ShareState::Success)
                                                    self->m_sinaState = SendState::Succeeded;
                                                else if (state == ShareState::Fail || state == ShareState::Cancel)
                                                    self->m_sinaState = SendState::Failed;
                                                self->showMessageWithShareWeibo();
                                            });
}

void SendWeiBoViewController::showMessageWithShareWeibo()
{
    // A failure is alerted once and reset to None, so a later report neither repeats it nor holds
    // up settling; a Sina failure is alerted only in a call with no server failure.
    if (m_serverState == SendState::Failed) {
        showMessageForSendShare(localizedString(kServerFailed));
        m_serverState = SendState::None;
    } else if (m_sinaState == SendState::Failed) {
        showMessageForSendShare(localizedString(kSinaFailed));
        m_sinaState = SendState::None;
    }
    // Pending is the only unsettled state, so a report arriving while the other side is still
    // Pending returns here.
    const auto settled = [](SendState state) { return state == SendState::None || state == SendState::Succeeded || state == SendState::Failed; };
    if (!settled(m_serverState) || !settled(m_sinaState))
        return;
    HudView::sharedHud().hideLoadingViewInView(view());
    // Server success with a Sina failure yields the Sina failure alert, then the success alert and
    // closing.
    if (m_serverState == SendState::Succeeded || m_sinaState == SendState::Succeeded) {
        showMessageForSendShare(localizedString(kSuccess));
        runCompleteBlock();
    }
}

void SendWeiBoViewController::showMessageForSendShare(const QString& message)
{
    // A single-button alert with no cancel title and no action.
    AlertViewCompatibility::instance().showSimpleAlertInViewController(this, localizedString(kAlertTitle), message, localizedString(kAlertButton),
                                                                       QString(), {});
}

void SendWeiBoViewController::runCompleteBlock()
{
    // The detail removes the composer in this block: it runs once, whatever reports come later.
    if (m_completed || !m_completeBlock)
        return;
    m_completed = true;
    // The block is copied and run from the copy rather than from the member.
    const std::function<void()> block = m_completeBlock;
    block();
}
