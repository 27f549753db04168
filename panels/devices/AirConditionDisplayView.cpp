#include "panels/devices/AirConditionDisplayView.h"

#include "app/kit/ScreenMetrics.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/StaticTextLine.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kHeight = 190;
constexpr qreal kInset = 20;
constexpr qreal kCorner = 12;
constexpr qreal kFaceAlpha = 0.12;
// The wind column starts this far from the face's right edge.
constexpr qreal kWindColumn = 84;
constexpr auto kUnitText = "℃";
// The wind state is not driven by any key: it always reads "automatic".
constexpr auto kWindAuto = "自动";
constexpr auto kWindLevelPicture = "ACModeFan";
constexpr auto kWindDirectionPicture = "ACWindDirection";
constexpr auto kWindLevelMeaning = "风量";
constexpr auto kWindDirectionMeaning = "风向";

// Where a view of this frame would land: its origin on whole pixels, as views are placed.
QPoint pixelOrigin(const QRectF& box)
{
    return QPoint(int(std::lround(box.x())), int(std::lround(box.y())));
}

// A line of text as a one-line label in `box` draws it: centred down the box on the font's line
// spacing, cut with "…" when too wide, clipped to the box.
void drawLine(QPainter& painter, const AirConditionDisplayView::Item& item)
{
    if (item.text.isEmpty())
        return;
    const QRectF area(QPointF(0, 0), item.box.size());
    // The shaped line is kept for every later opening; the text is measured again only to cut it.
    StaticTextLine line = StaticTextLine::of(item.text, item.font);
    if (line.advance() > area.width())
        line = StaticTextLine::of(QFontMetricsF(item.font).elidedText(item.text, Qt::ElideRight, area.width()), item.font);
    painter.save();
    painter.translate(pixelOrigin(item.box));
    painter.setPen(Qt::white);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF pixels(0, 0, qreal(std::lround(area.width())), qreal(std::lround(area.height())));
    painter.setClipRect(area & pixels);
    line.draw(painter, QRectF(0, (area.height() - item.lineHeight) / 2, area.width(), item.lineHeight), item.alignment);
    painter.restore();
}

void drawPicture(QPainter& painter, const AirConditionDisplayView::Item& item)
{
    painter.save();
    painter.translate(pixelOrigin(item.box));
    ImageView::drawImage(painter, QRectF(QPointF(0, 0), item.box.size()), item.image, ContentMode::ScaleAspectFit);
    painter.restore();
}

} // namespace

AirConditionDisplayView::AirConditionDisplayView(const QRectF& frame)
    : View(frame)
{
    setBackgroundColor(QColor::fromRgbF(1, 1, 1, kFaceAlpha));
    const auto text = [](const char* name, Qt::Alignment alignment, const QString& shown = QString()) {
        Item item;
        item.name = QString::fromLatin1(name);
        item.alignment = alignment;
        item.text = shown;
        return item;
    };
    const auto picture = [](const char* name, const char* imageName = nullptr) {
        Item item;
        item.kind = Item::Kind::Picture;
        item.name = QString::fromLatin1(name);
        if (imageName) {
            item.imageName = QString::fromLatin1(imageName);
            item.image = ImageView::imageNamed(item.imageName);
        }
        return item;
    };
    const QString automatic = QString::fromUtf8(kWindAuto);
    // In the order of Index.
    m_items = {picture("modeImage"),
               text("mode", Qt::AlignHCenter),
               text("temperature", Qt::AlignHCenter),
               text("unit", Qt::AlignLeft, QString::fromUtf8(kUnitText)),
               picture("windLevelImage", kWindLevelPicture),
               text("windLevel", Qt::AlignLeft, automatic),
               picture("windDirectionImage", kWindDirectionPicture),
               text("windDirection", Qt::AlignLeft, automatic)};
    setAccessibleDescription(QString::fromUtf8(kWindLevelMeaning) + QLatin1Char(' ') + automatic + QStringLiteral("，")
                             + QString::fromUtf8(kWindDirectionMeaning) + QLatin1Char(' ') + automatic);
    updateAccessibleText();
}

qreal AirConditionDisplayView::rowHeight(qreal rowWidth)
{
    return kHeight * ScreenMetrics::scale(rowWidth, ScreenMetrics::kPanelDesignWidth);
}

void AirConditionDisplayView::placeInRow(qreal rowWidth)
{
    const qreal k = ScreenMetrics::scale(rowWidth, ScreenMetrics::kPanelDesignWidth);
    setFrame(QRectF(kInset * k, frame().y(), rowWidth - 2 * kInset * k, kHeight * k));
    setCornerRadius(kCorner * k);
    const qreal right = frame().width() - kWindColumn * k;
    const auto place = [this](Index index, const QRectF& box, qreal pointSize) {
        Item& item = m_items[index];
        item.box = box;
        if (pointSize > 0) {
            item.font = systemFont(pointSize);
            item.lineHeight = QFontMetricsF(item.font).lineSpacing();
        }
    };
    place(kModeImage, QRectF(20 * k, 40 * k, 44 * k, 44 * k), 0);
    place(kMode, QRectF(8 * k, 92 * k, 68 * k, 24 * k), 15 * k);
    place(kTemperature, QRectF(84 * k, 30 * k, 130 * k, 100 * k), 60 * k);
    place(kUnit, QRectF(208 * k, 44 * k, 28 * k, 24 * k), 16 * k);
    place(kWindLevelImage, QRectF(right, 42 * k, 20 * k, 20 * k), 0);
    place(kWindLevel, QRectF(right + 24 * k, 40 * k, 56 * k, 24 * k), 13 * k);
    place(kWindDirectionImage, QRectF(right, 96 * k, 20 * k, 20 * k), 0);
    place(kWindDirection, QRectF(right + 24 * k, 94 * k, 56 * k, 24 * k), 13 * k);
    update();
}

void AirConditionDisplayView::setMode(const QString& name, const QString& imageName)
{
    Item& image = m_items[kModeImage];
    if (m_items.at(kMode).text == name && image.imageName == imageName)
        return;
    m_items[kMode].text = name;
    if (image.imageName != imageName) {
        image.imageName = imageName;
        image.image = ImageView::imageNamed(imageName);
    }
    updateAccessibleText();
    update();
}

void AirConditionDisplayView::setTemperatureText(const QString& text)
{
    if (m_items.at(kTemperature).text == text)
        return;
    m_items[kTemperature].text = text;
    updateAccessibleText();
    update();
}

void AirConditionDisplayView::updateAccessibleText()
{
    setAccessibleName(modeName() + QLatin1Char(' ') + temperatureText() + m_items.at(kUnit).text);
}

void AirConditionDisplayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.save();
    paintBackground(painter);
    painter.restore();
    for (const Item& item : std::as_const(m_items)) {
        if (item.kind == Item::Kind::Picture)
            drawPicture(painter, item);
        else
            drawLine(painter, item);
    }
}
