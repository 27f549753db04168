#pragma once

#include "news/weibo/CameraViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QImage>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <functional>

class RequestAnswer;

// The review composer, laid over the live programme detail: the programme's topic ("#name#")
// to write after, at most 140 characters, an optional photo from the camera or the library, and
// the Sina Weibo switch. Sending posts the review to the content server ("send_comment", photo
// as JPEG 0.5) and, when Sina Weibo is authorised and switched on, shares it there directly
// (photo as JPEG 0.7, at most once in 2 minutes). "评论成功!" shows when the server accepted the
// review or the Sina post went out, and then the done block runs, once; when nothing succeeded
// the composer stays open for another try. Reads the session and the Sina authorisation;
// stores nothing.
class SendWeiBoViewController final : public ViewController, public TextViewDelegate, public CameraViewControllerDelegate {
    Q_OBJECT

public:
    static constexpr auto kNibName = "SendWeiBoViewController";
    static constexpr int kMaxLength = 140;
    static constexpr qreal kThumbnailHeight = 45;
    static constexpr qreal kThumbnailSideGap = 60; // the thumbnail is at most the screen's width less this
    static constexpr double kShareGapMinutes = 2.0;
    static constexpr auto kSendEvent = "Program_detail_weibo_send";
    static constexpr auto kSuccess = "评论成功!";
    static constexpr auto kServerFailed = "微博发布失败";
    static constexpr auto kSinaFailed = "新浪微博发布失败!";
    static constexpr auto kTooSoon = "请不要在2分钟之内连续分享！";
    static constexpr auto kSending = "正在发表评论...";

    // Progress of one of the two sends.
    enum class SendState { None = -1, Pending = 0, Succeeded = 1, Failed = 2 };

    SendWeiBoViewController(const QString& pgmName, quint64 pgmType, quint64 pid, quint64 lid, QObject* parent = nullptr);
    ~SendWeiBoViewController() override;

    // "#…#" of the name's words but the last, joined (the whole name when it is one word).
    [[nodiscard]] static QString openingTopic(const QString& pgmName);
    // "还可以输入%lu字" for a text of this length (UTF-16 units); 0 once the text is too long.
    [[nodiscard]] static QString counterText(qsizetype length);
    // The thumbnail of a photo of this size: 45 high, narrowed to the screen's width − 60.
    [[nodiscard]] static QSizeF thumbnailSize(const QSizeF& photo, qreal screenWidth);

    void setRootViewController(ViewController* controller) { m_rootViewController = controller; }
    [[nodiscard]] ViewController* rootViewController() const { return m_rootViewController; }
    void didFinishedSendWeibosComplete(std::function<void()> block) { m_completeBlock = std::move(block); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    [[nodiscard]] bool prefersStatusBarHidden() const override { return true; }
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;
    [[nodiscard]] bool shouldAutorotate() const override { return true; }

    // Actions.
    void shareWeibo();
    void cancelSendWeibo();
    void selectedSina();
    void selectedPhotosFromCamera();
    void selectedPhotosFromLocal();

    // Text and photo.
    bool textViewShouldChangeText(TextView* textView, qsizetype start, qsizetype removed, const QString& replacement) override;
    void textViewDidChange(TextView* textView) override;
    void imagePickerControllerDidFinishPickingImage(CameraViewController* picker, const QImage& image) override;
    void imagePickerControllerDidCancel(CameraViewController* picker) override;

    // The result step over the two sends.
    void showMessageWithShareWeibo();

    [[nodiscard]] QString pgmName() const { return m_pgmName; }
    [[nodiscard]] quint64 pgmType() const { return m_pgmType; }
    [[nodiscard]] quint64 pid() const { return m_pid; }
    [[nodiscard]] quint64 lid() const { return m_lid; }
    [[nodiscard]] const QImage& sendImage() const { return m_sendImage; }
    [[nodiscard]] SendState serverState() const { return m_serverState; }
    [[nodiscard]] SendState sinaState() const { return m_sinaState; }
    [[nodiscard]] qint32 sharedInterval() const { return m_sharedInterval; }

    [[nodiscard]] View* contentView() const { return m_contentView; }
    [[nodiscard]] TextView* reviewTextView() const { return m_reviewTextView; }
    [[nodiscard]] ImageView* thumbnailView() const { return m_thumbnailView; }
    [[nodiscard]] Label* lblReviewCount() const { return m_lblReviewCount; }
    [[nodiscard]] Button* btnShareSina() const { return m_btnShareSina; }
    [[nodiscard]] Button* sendButton() const { return m_sendButton; }
    [[nodiscard]] Button* cancelButton() const { return m_cancelButton; }
    [[nodiscard]] Button* cameraButton() const { return m_cameraButton; }
    [[nodiscard]] Button* photoButton() const { return m_photoButton; }
    [[nodiscard]] qreal thumbnailWidth() const { return m_thumbnailWidth; }
    [[nodiscard]] qreal thumbnailHeight() const { return m_thumbnailHeight; }

private:
    void buildHeader();
    void buildEditor();
    void buildTools();
    void updateCounter();
    void serverAnswered(const RequestAnswer& answer);
    void shareToSina(const QString& text);
    void presentPicker(ImagePickerSourceType source, ViewController* presenter);
    void dismissPicker(CameraViewController* picker);
    void showMessageForSendShare(const QString& message);
    void runCompleteBlock();
    [[nodiscard]] static bool isSinaAuthorized();

    QString m_pgmName;
    quint64 m_pgmType = 0;
    quint64 m_pid = 0;
    quint64 m_lid = 0;
    QImage m_sendImage;
    QPointer<ViewController> m_rootViewController;
    std::function<void()> m_completeBlock;
    bool m_completed = false;
    SendState m_serverState = SendState::None;
    SendState m_sinaState = SendState::None;
    qint32 m_sharedInterval = 0;
    qreal m_thumbnailWidth = 0;
    qreal m_thumbnailHeight = 0;

    QPointer<View> m_dimView;
    QPointer<View> m_contentView;
    QPointer<Label> m_titleLabel;
    QPointer<View> m_headerLine;
    QPointer<Button> m_cancelButton;
    QPointer<Button> m_sendButton;
    QPointer<TextView> m_reviewTextView;
    QPointer<ImageView> m_thumbnailView;
    QPointer<Label> m_lblReviewCount;
    QPointer<Button> m_btnShareSina;
    QPointer<Button> m_cameraButton;
    QPointer<Button> m_photoButton;
};
