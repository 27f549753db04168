#pragma once

#include "platform/ui/View.h"

#include <QPixmap>
#include <QString>

#include <functional>

// The advert card under a news article: a white card with a thin border showing the advert
// picture, with a small "推广" badge in its top-left corner. Its first drawing fetches the
// picture; once it has arrived the card takes the picture's proportions (its width kept) and
// calls the handler so the article can re-lay its page. A picture that cannot be had leaves
// the card as made and is not asked for again.
class AdView final : public View {
    Q_OBJECT

public:
    static constexpr auto kBadgeText = "推广";

    explicit AdView(const QRectF& frame = QRectF());

    [[nodiscard]] QString imageUrl() const { return m_imageUrl; }
    void setImageUrl(const QString& imageUrl) { m_imageUrl = imageUrl; }
    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }
    [[nodiscard]] bool isLoad() const { return m_isLoad; }
    [[nodiscard]] static QRectF badgeRect();

    // Fetches the picture (once).
    void setupImageView();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void pictureArrived(const QImage& image);

    QString m_imageUrl;
    std::function<void()> m_handler;
    QPixmap m_picture;
    bool m_isLoad = false;
    bool m_requested = false;
};
