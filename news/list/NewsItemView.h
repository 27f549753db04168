#pragma once

#include "data/records/ImageModel.h"
#include "platform/ui/View.h"

#include <QList>
#include <QString>

class ImageView;
class QPainter;

// One row of a news table, drawn in one pass: a thumbnail with a title wrapped beside it, or,
// for a picture group, a title line over a row of pictures; a red type badge and a double
// separator. Only the thumbnail and the pictures are image views.
class NewsItemView final : public View {
    Q_OBJECT

public:
    // The width rules of a row on a screen W wide, as shares of the narrow screen: a picture of a
    // picture group, the title, the summary and the badge.
    [[nodiscard]] static qreal pictureWidth(qreal screenWidth);
    [[nodiscard]] static qreal titleWidth(qreal screenWidth);
    [[nodiscard]] static qreal contentWidth(qreal screenWidth);
    [[nodiscard]] static qreal badgeWidth(qreal screenWidth);

    explicit NewsItemView(const QRectF& frame = QRectF());

    [[nodiscard]] ImageView* thumbView() const { return m_thumbView; }
    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString& title);
    [[nodiscard]] QString content() const { return m_content; }
    void setContent(const QString& content);
    // The badge text ("专题", "视频" ...); empty: no badge.
    [[nodiscard]] QString newsType() const { return m_newsType; }
    void setNewsType(const QString& newsType);
    [[nodiscard]] QList<ImageModel> images() const { return m_images; }
    void setImages(const QList<ImageModel>& images);
    // The picture views of a picture-group row, left to right.
    [[nodiscard]] QList<ImageView*> pictureViews() const { return m_pictureViews; }
    // Where the badge is filled for the current width.
    [[nodiscard]] QRectF badgeRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildPictures();
    void drawTitle(QPainter& painter) const;
    void drawBadge(QPainter& painter) const;
    void drawSeparator(QPainter& painter) const;

    ImageView* m_thumbView = nullptr;
    QString m_title;
    QString m_content;
    QString m_newsType;
    QList<ImageModel> m_images;
    QList<ImageView*> m_pictureViews;
};
