#pragma once

#include "kit/BaseViewController.h"
#include "platform/ui/CapturePreviewView.h"
#include "platform/ui/CaptureSession.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <memory>

class CaptureInput;
class QRCodeScanDelegate;
class SerialQueue;

// The QR scanner ("扫一扫"), a scene of the remote home's storyboard: the camera's picture fills
// scanView, and the first QR code it reads goes to the delegate (the remote home) on the serial
// queue "QRScanQueue", after which the camera stops. The camera runs only while the screen is
// on screen. Without a camera the delegate gets the error, or the screen shows it and stays.
// Reads and stores nothing itself.
class QRViewController final : public BaseViewController {
    Q_OBJECT
    // Set by the opener's segue hand-over; held weakly, read as a QRCodeScanDelegate.
    Q_PROPERTY(QObject* scanDelegate READ scanDelegate WRITE setScanDelegate)

public:
    static constexpr auto kStoryboard = "WIFIStoryboard";
    static constexpr auto kSceneIdentifier = "QRViewController";
    static constexpr auto kQueueLabel = "QRScanQueue";
    static constexpr auto kBackImage = "icon_back";

    explicit QRViewController(QObject* parent = nullptr);
    ~QRViewController() override;

    [[nodiscard]] QObject* scanDelegate() const { return m_delegate; }
    void setScanDelegate(QObject* delegate) { m_delegate = delegate; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }
    [[nodiscard]] bool prefersStatusBarHidden() const override { return false; }
    [[nodiscard]] bool shouldAutorotate() const override { return true; }

    // Algorithms.
    [[nodiscard]] CaptureSession& captureSession();
    void setupUI();
    void setupQR();
    void stopReading();
    void back();
    void scanQRCancel();
    // A detection, on the scan queue.
    void didOutputCodes(const QList<MachineReadableCode>& codes);

    [[nodiscard]] const std::shared_ptr<SerialQueue>& scanQueue() const { return m_queue; }
    [[nodiscard]] View* scanView() const { return m_scanView; }
    [[nodiscard]] CapturePreviewView* videoPreviewLayer() const { return m_preview; }
    [[nodiscard]] Label* tipLabel() const { return m_tipLabel; }

private:
    void buildScanArea();
    void makeCaptureSession(std::unique_ptr<CaptureInput> input);
    [[nodiscard]] QRCodeScanDelegate* delegate() const;

    QPointer<QObject> m_delegate;
    std::shared_ptr<SerialQueue> m_queue;
    CaptureSession* m_captureSession = nullptr;
    QPointer<View> m_scanView;
    QPointer<CapturePreviewView> m_preview;
    QPointer<ImageView> m_frameView;
    QPointer<Label> m_tipLabel;
};
