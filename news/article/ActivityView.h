#pragma once

#include "platform/ui/View.h"

#include <QFont>
#include <QString>

#include <functional>

class ImageView;

// The activity card under a news article: a coloured tag and a title line, and by type either
// a large picture above them (1) or a grey text beside a small thumbnail (2); other types show
// the tag and the title only. A type-1 card fetches its picture on its first drawing, takes the
// picture's proportions when it arrives and calls the handler (also when it could not be had).
class ActivityView final : public View {
    Q_OBJECT

public:
    enum Type : quint64 { PictureCard = 1, TextCard = 2 };

    explicit ActivityView(const QRectF& frame = QRectF());

    void setTagName(const QString& tagName) { m_tagName = tagName; update(); }
    void setTitle(const QString& title) { m_title = title; update(); }
    void setContent(const QString& content) { m_content = content; update(); }
    void setImageUrl(const QString& imageUrl) { m_imageUrl = imageUrl; }
    void setType(quint64 type) { m_type = type; update(); }
    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }
    [[nodiscard]] quint64 type() const { return m_type; }
    [[nodiscard]] ImageView* pictureView() const { return m_pictureView; }
    [[nodiscard]] bool isPictureArrived() const { return m_pictureArrived; }

    // Where the tag and the title are drawn now (the drawing uses the same rectangles).
    [[nodiscard]] QRectF tagRect() const;
    [[nodiscard]] QRectF titleRect() const;
    // The tag text's width in the tag font, cut at the tail where it is too long, plus 6.
    [[nodiscard]] qreal sizeWithTagName() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] qreal tagTop() const;
    void startPicture();
    void pictureArrived(const QPixmap& picture);

    QString m_tagName;
    QString m_title;
    QString m_content;
    QString m_imageUrl;
    quint64 m_type = 0;
    std::function<void()> m_handler;
    ImageView* m_pictureView = nullptr;
    QFont m_tagFont;
    bool m_pictureArrived = false;
    bool m_pictureRequested = false;
};
