#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The full-screen viewer of one Weibo picture: black, the picture across the screen's width
// (centred when shorter than the screen, scrolling when taller); a tap, Escape or the mouse's back
// button closes it.
class MediaImagesViewController final : public ViewController {
    Q_OBJECT

public:
    static constexpr auto kPlaceholder = "bg_pgm_default.png";
    static constexpr double kCloseDuration = 0.5;

    explicit MediaImagesViewController(QObject* parent = nullptr);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    [[nodiscard]] bool prefersStatusBarHidden() const override { return m_statusBarHidden; }
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;

    // Shows the picture of this address (the placeholder until it arrives).
    void setImagesUrl(const QString& url);
    void back();
    // The picture's frame on a screen of this size: full width, centred vertically when shorter.
    [[nodiscard]] static QRectF imageViewFrameWithImage(const QSizeF& imageSize, const QSizeF& screen);

    [[nodiscard]] ScrollView* mainScrollView() const { return m_scrollView; }
    [[nodiscard]] ImageView* imageView() const { return m_imageView; }

private:
    QPointer<ScrollView> m_scrollView;
    QPointer<ImageView> m_imageView;
    QList<QPixmap> m_images;
    bool m_statusBarHidden = true;
    bool m_closing = false;
};
