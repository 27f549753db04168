#pragma once

#include "guide/detail/BaseDetailSubView.h"
#include "guide/detail/LivePosterData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <functional>

// The live page's poster area when the programme has no stream: a landscape poster across the
// width, a portrait poster at the right with the programme's name beside it, or the name alone
// (no poster, or a picture that could not be loaded). After each layout it reports the
// width-to-height ratio the page should give the area. Loads pictures through ImageUrlLoader;
// a load answered after a newer poster was asked for is dropped.
class LivePosterView final : public BaseDetailSubView {
    Q_OBJECT

public:
    using RatioBlock = std::function<void(qreal ratio)>;

    // The area's ratio without a poster and beside a portrait poster.
    static constexpr qreal kNoPosterRatio = 2.397;
    static constexpr qreal kPortraitInset = 16;
    static constexpr qreal kPortraitTop = 8;
    static constexpr auto kNameFont = "Heiti SC";
    static constexpr qreal kNameFontSize = 18;

    explicit LivePosterView(const QRectF& frame = QRectF());

    void showPosterWithInfos(const LivePosterData& data, RatioBlock finishedLoading);

    // The portrait poster's frame for a picture of this size on a screen this wide.
    [[nodiscard]] static QRectF portraitPosterFrame(qreal screenWidth, const QSizeF& image);
    // The landscape poster's frame: the screen's width at the picture's ratio.
    [[nodiscard]] static QRectF landscapePosterFrame(qreal screenWidth, const QSizeF& image);

    [[nodiscard]] Button* imgvPoster() const { return m_poster; }
    [[nodiscard]] Label* lblPgmName() const { return m_name; }

private:
    void showPosterWithNoPoster();
    void showPosterWithHPoster();
    void showPosterWithVPoster();
    void reloadPosterWhenSuccessForImages(const QImage& image);
    void loadPoster(std::function<void(const QImage&)> done);
    void report(qreal ratio);

    QPointer<Label> m_name;
    QPointer<Button> m_poster;
    LivePosterData m_data;
    RatioBlock m_block;
    int m_generation = 0;
};
