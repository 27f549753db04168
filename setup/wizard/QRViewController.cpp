/*
 * Builds a dark scan page whose scan area, laid out below the navigation bar, holds the camera
 * preview behind a centred square frame and a tip line. The capture session is made lazily, by
 * setupQR on each appearance or by captureSession(). setupQR first asks the device for an input
 * and, when none comes, passes the error to the delegate's cancel hook or shows it as a hud
 * message, then returns. Detections arrive through didOutputCodes on the serial queue; the first
 * QR code stops the session and goes to the delegate's success hook. Disappearing stops the
 * session, and the back item ends in scanQRCancel, which tells the delegate or pops the screen.
 */
#include "setup/wizard/QRViewController.h"

#include "engine/screens/CXHudView.h"
#include "panels/home/QRCodeScanDelegate.h"
#include "platform/core/AppInfo.h"
#include "platform/core/Scheduler.h"
#include "platform/core/SerialQueue.h"
#include "platform/core/StringTable.h"
#include "platform/image/ImageNamed.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CaptureDevice.h"
#include "platform/ui/CaptureInput.h"
#include "platform/ui/CapturePreviewView.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include <QPainter>

#include <algorithm>

namespace {

const QColor kBarOverlay(255, 255, 255, 26); // white at 10 %
const QColor kBackgroundColor(20, 24, 30);
const QColor kTipColor(255, 255, 255, 204);
constexpr auto kTitle = "扫一扫";
constexpr auto kTip = "将二维码放入框内，即可自动扫描";
constexpr auto kFrameImage = "qr_scan_frame";
constexpr qreal kFrameWidthRatio = 0.65; // of the screen's width
constexpr qreal kTipGap = 20;
constexpr qreal kTipHeight = 20;
constexpr qreal kTipFont = 14;

// The square frame's side from the screen width; a 375-wide screen gives 375 × 0.65 = 243.75.
constexpr qreal frameSide(qreal w) { return w * kFrameWidthRatio; }

// The bar draws a plain picture in its tint, here white.
QPixmap tinted(const QImage& image, const QColor& color)
{
    // A missing picture gives an empty pixmap rather than a filled square.
    if (image.isNull())
        return {};
    QPixmap result = QPixmap::fromImage(image);
    QPainter painter(&result);
    // SourceIn keeps the picture's alpha and replaces its colours with the fill, so only the drawn
    // shape takes the tint.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), color);
    return result;
}

} // namespace

// The queue lives as long as the controller and is handed to the session's code output, which
// delivers detections on it.
QRViewController::QRViewController(QObject* parent)
    : BaseViewController(parent)
    , m_queue(std::make_shared<SerialQueue>(QString::fromLatin1(kQueueLabel)))
{
}

QRViewController::~QRViewController()
{
    // A session still running when the controller goes is stopped here.
    if (m_captureSession)
        m_captureSession->stopRunning();
}

QRCodeScanDelegate* QRViewController::delegate() const
{
    // The delegate is held weakly as a QObject; a deleted delegate, or one that is no
    // QRCodeScanDelegate, gives null, and every caller then skips it.
    return dynamic_cast<QRCodeScanDelegate*>(m_delegate.data());
}

// ---- Building

void QRViewController::loadView()
{
    BaseViewController::loadView();
    // The page's dark ground lies behind the see-through bars; the camera's picture starts under
    // them (behind them it greyed the status and title, and the scan frame sat off the middle of
    // what shows).
    setExtendsUnderTopBar(true);
    view()->setName(QString::fromLatin1(kSceneIdentifier));
    view()->setBackgroundColor(kBackgroundColor);
    buildScanArea();
}

void QRViewController::buildScanArea()
{
    m_scanView = new View();
    m_scanView->setName(QStringLiteral("scanView"));
    m_scanView->setClipsToBounds(true);
    view()->addSubview(m_scanView);

    m_frameView = new ImageView();
    m_frameView->setName(QStringLiteral("scanFrame"));
    m_frameView->setContentMode(ContentMode::ScaleToFill);
    m_frameView->setImage(QPixmap::fromImage(imageNamed(QString::fromLatin1(kFrameImage))));
    m_scanView->addSubview(m_frameView);

    m_tipLabel = new Label();
    m_tipLabel->setName(QStringLiteral("tipLabel"));
    m_tipLabel->setText(localizedString(kTip));
    m_tipLabel->setTextColor(kTipColor);
    m_tipLabel->setFont(systemFont(kTipFont));
    m_tipLabel->setTextAlignment(Qt::AlignCenter);
    m_scanView->addSubview(m_tipLabel);
}

void QRViewController::viewDidLayoutSubviews()
{
    BaseViewController::viewDidLayoutSubviews();
    // Laid out once while the view is being made, before the areas exist.
    if (!m_tipLabel)
        return;
    NavigationController* navigation = navigationController();
    const qreal top = navigation && !navigation->isNavigationBarHidden() ? navigation->navigationBar()->frame().bottom() : 0;
    const QRectF bounds = view()->bounds();
    // The area is the view below the bar, never negative; a 667-high view under a bar ending at 64
    // gives a 603-high area.
    const QRectF area(0, 0, bounds.width(), std::max<qreal>(0, bounds.height() - top));
    // Preview width and frame side follow the screen's width, not the view's.
    const qreal w = AppInfo::instance().screenSize().width();
    if (m_scanView)
        m_scanView->setFrame(area.translated(0, top));
    if (m_preview)
        m_preview->setFrame(QRectF(0, 0, w, area.height()));
    const qreal side = frameSide(w);
    // The frame is centred in the area; with a 375 by 603 area and side 243.75 its origin is
    // (65.625, 179.625).
    const QRectF frame((area.width() - side) / 2, (area.height() - side) / 2, side, side);
    if (m_frameView)
        m_frameView->setFrame(frame);
    if (m_tipLabel)
        m_tipLabel->setFrame(QRectF(0, frame.bottom() + kTipGap, area.width(), kTipHeight));
}

void QRViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(localizedString(kTitle));
    if (NavigationController* navigation = navigationController()) {
        NavigationBar* bar = navigation->navigationBar();
        bar->setTintColor(Qt::white);
        bar->setTitleColor(Qt::white);
        bar->setOverlayColor(kBarOverlay);
        bar->setShadowHidden(true);
    }
    QPointer<QRViewController> self(this);
    // The back action holds the controller weakly, so a press after it is gone does nothing.
    auto* backItem = new BarButtonItem(tinted(imageNamed(QString::fromLatin1(kBackImage)), Qt::white), [self] {
        if (self)
            self->back();
    });
    backItem->setTintColor(Qt::white);
    navigationItem()->setLeftBarButtonItem(backItem);
}

void QRViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    setupQR();
}

void QRViewController::viewDidDisappear(bool animated)
{
    BaseViewController::viewDidDisappear(animated);
    stopReading();
}

// ---- Capture

CaptureSession& QRViewController::captureSession()
{
    // setupQR made sure before that the device gives an input; a failure here leaves the
    // session without one, and it never runs.
    if (!m_captureSession)
        makeCaptureSession(CaptureDevice::instance().makeInput(nullptr));
    return *m_captureSession;
}

void QRViewController::makeCaptureSession(std::unique_ptr<CaptureInput> input)
{
    // The output callback also holds the controller weakly and runs on m_queue, not on the thread
    // that built the session.
    m_captureSession = new CaptureSession(this);
    m_captureSession->setInput(std::move(input));
    QPointer<QRViewController> self(this);
    m_captureSession->setCodesOutput(
        [self](const QList<MachineReadableCode>& codes) {
            if (self)
                self->didOutputCodes(codes);
        },
        m_queue);
}

void QRViewController::setupUI()
{
    // The preview is made once, and only after buildScanArea has made the scan view.
    if (m_preview || !m_scanView)
        return;
    m_preview = new CapturePreviewView(&captureSession());
    m_preview->setName(QStringLiteral("videoPreviewLayer"));
    // Index 0 puts the preview under the frame and tip, which are drawn on top of it.
    m_scanView->insertSubview(m_preview, 0);
    const qreal w = AppInfo::instance().screenSize().width();
    m_preview->setFrame(QRectF(0, 0, w, m_scanView->bounds().height()));
}

void QRViewController::setupQR()
{
    // The session is made on the first appearance only; later appearances reuse it.
    if (!m_captureSession) {
        QString error;
        std::unique_ptr<CaptureInput> input = CaptureDevice::instance().makeInput(&error);
        if (!input) {
            // The scanner stays: the user leaves it with the back button.
            QRCodeScanDelegate* scanDelegate = delegate();
            if (scanDelegate && scanDelegate->implementsScanDidCancel())
                scanDelegate->scanDidCancel(error);
            else
                CXHudView::showErrorMessage(error);
            return;
        }
        makeCaptureSession(std::move(input));
    }
    // An already running session is not started again.
    if (m_captureSession->isRunning())
        return;
    // The preview is attached before the session starts.
    setupUI();
    m_captureSession->startRunning();
}

void QRViewController::stopReading()
{
    if (m_captureSession)
        m_captureSession->stopRunning();
}

void QRViewController::didOutputCodes(const QList<MachineReadableCode>& codes)
{
    if (codes.isEmpty())
        return;
    const MachineReadableCode& first = codes.first();
    QRCodeScanDelegate* scanDelegate = delegate();
    // Only the first code counts; a first code of another kind, or a delegate without the success
    // hook, is ignored and the camera keeps running.
    if (first.kind != MachineReadableCode::Kind::QRCode || !scanDelegate || !scanDelegate->implementsScanDidSuccess())
        return;
    // The camera stops before the delegate gets the text.
    if (m_captureSession)
        m_captureSession->stopRunning();
    scanDelegate->scanDidSuccess(first.text);
}

void QRViewController::back()
{
    scanQRCancel();
}

void QRViewController::scanQRCancel()
{
    QRCodeScanDelegate* scanDelegate = delegate();
    if (scanDelegate && scanDelegate->implementsScanDidCancel()) {
        // No error text here, unlike a missing camera in setupQR, which passes its error to the
        // same hook.
        scanDelegate->scanDidCancel(std::nullopt);
        return;
    }
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
