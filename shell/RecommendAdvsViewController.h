#pragma once

#include "helpers/HomePicture.h"
#include "platform/core/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The splash: the launch image that matches the screen with the "powered by" footer, then the
// server's current advert for two seconds. It tells whoever started it through the finished
// block: false when the advert is ready (or the server has none), true when the splash is over
// and the way home is free. A tap on the advert opens its link in the in-app browser; leaving
// the browser ends the splash. Reads the advert list of the content server, stores the first
// entry under "RecommendAdvsKey" and in the "HomePicture" archive, and pre-loads its picture
// into the image cache. The app keeps one per process, as the root of a navigation container
// with a hidden bar.
class RecommendAdvsViewController final : public ViewController {
    Q_OBJECT
public:
    using FinishedBlock = std::function<void(bool finished)>;

    explicit RecommendAdvsViewController(QObject* parent = nullptr);
    ~RecommendAdvsViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;
    [[nodiscard]] bool shouldAutorotate() const override { return true; }

    // Keeps the block and fetches the advert list.
    void requestSplash(FinishedBlock finishedBlock);
    // Shows the advert (or the launch image) and ends the splash after it.
    void reloadADImage();
    // Drops the finished block: later timers and answers reach nobody.
    void cancelShowAD();
    // Ends the display: tells the block "over" unless a page lies over the splash.
    void removeSplashView();
    // Lets go of the launch picture and the advert once another screen replaced the splash;
    // showing the splash again fills them anew.
    void releasePictures();
    // The launch image for the screen's height, decoded at the screen's size in device pixels
    // (once for the splash and the advert's placeholder, and kept decoded in the caches folder
    // for the next start); null for heights without one.
    [[nodiscard]] QPixmap defaultImage();
    // Where the launch image is kept decoded between starts.
    [[nodiscard]] static QString decodedPicturesPath();

    // The current advert, read from the archive when none is held.
    [[nodiscard]] std::optional<HomePicture> picture();

    // Outlets the tests read.
    [[nodiscard]] ImageView* advImageView();
    [[nodiscard]] Button* footerButton() const { return m_footer; }
    [[nodiscard]] bool isAdTimerRunning() const;

private:
    void answerArrived(bool ok, const QJsonValue& answer);
    void showPower();
    void loadDefaultView();
    void saveHomePicture();
    void downloadImage(const QUrl& url);
    // `served`: the size in points of the picture as served, which places the advert; the
    // image's own size when empty.
    void showAd(const QPixmap& image, QSizeF served = {});
    // The advert's size in device pixels for a picture of `picture` pixels.
    [[nodiscard]] QSize advertPixels(const QSize& picture);
    // The advert of `url` as kept decoded at its shown size by an earlier start, and the size
    // of the picture as served; null when none.
    [[nodiscard]] QPixmap keptAdvert(const QUrl& url, QSize* served);
    // Keeps the advert scaled to its shown size for the next start, once the window has painted.
    void keepAdvert(const QImage& scaled);
    void adAction();
    void showWebviewWithURLString(const QString& url);
    void callFinished(bool finished);
    void stopAdTimer();
    [[nodiscard]] qreal devicePixelRatio();

    FinishedBlock m_finishedBlock;
    std::optional<HomePicture> m_picture;
    QPointer<ImageView> m_advImageView;
    QPointer<ImageView> m_splashLayer;
    QPixmap m_defaultImage;
    QPointer<Button> m_footer;
    Scheduler::TaskId m_adShowTimer = 0;
};
