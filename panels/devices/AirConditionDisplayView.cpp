/*
 * Draws the air conditioner's display as one view made of eight items kept in the order of Index.
 * The constructor builds the items, placeInRow gives each a box and font scaled to the row width,
 * and paintEvent paints the background and then every item in list order. setMode and
 * setTemperatureText change only their own items, skip the repaint when nothing changed, and
 * refresh the accessible name. The wind texts and the accessible description are fixed once at
 * construction. Until placeInRow runs, every item has an empty box.
 */
#include "panels/devices/AirConditionDisplayView.h"

#include "kit/ScreenMetrics.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPainter>

namespace {

// Design units: placeInRow multiplies this and every offset below by the factor
// ScreenMetrics::scale gives for the row width.
constexpr qreal kHeight = 190;
constexpr qreal kInset = 20;
constexpr qreal kCorner = 12;
// Opacity of the white fill of the face, so the panel behind shows through.
constexpr qreal kFaceAlpha = 0.12;
// The wind column starts this far from the face's right edge.
constexpr qreal kWindColumn = 84;
// The unit item keeps this text for life, and updateAccessibleText appends it straight after the
// temperature with no space between.
constexpr auto kUnitText = "℃";
// The wind state is not driven by any key: it always reads "automatic".
constexpr auto kWindAuto = "自动";
constexpr auto kWindLevelPicture = "ACModeFan";
constexpr auto kWindDirectionPicture = "ACWindDirection";
constexpr auto kWindLevelMeaning = "风量";
constexpr auto kWindDirectionMeaning = "风向";

// A line of text as a one-line label in `box` draws it: centred down the box, cut with "…"
// when too wide, clipped to the box.
void drawLine(QPainter& painter, const AirConditionDisplayView::Item& item)
{
    // An empty text draws nothing, so a mode or temperature set to empty simply vanishes from the
    // face.
    if (item.text.isEmpty())
        return;
    Label::TextStyle style;
    style.font = item.font;
    style.alignment = item.alignment;
    // The label is laid out in the box's own coordinates, so its origin is the box's top-left
    // corner, and it is always drawn in white.
    View::drawAsSubview(painter, item.box,
                        [&](QPainter& p) { Label::drawText(p, item.box.size(), item.text, style, Qt::white); });
}

void drawPicture(QPainter& painter, const AirConditionDisplayView::Item& item)
{
    // The mode picture has no image name until setMode gives one, so its pixmap stays null until
    // then; the wind pictures load theirs in the constructor.
    View::drawAsSubview(painter, item.box, [&](QPainter& p) {
        ImageView::drawImage(p, QRectF(QPointF(0, 0), item.box.size()), item.image, ContentMode::ScaleAspectFit);
    });
}

} // namespace

AirConditionDisplayView::AirConditionDisplayView(const QRectF& frame)
    : View(frame)
{
    setBackgroundColor(QColor::fromRgbF(1, 1, 1, kFaceAlpha));
    // `shown` defaults to empty, so mode and temperature start blank until the controller sets
    // them.
    const auto text = [](const char* name, Qt::Alignment alignment, const QString& shown = QString()) {
        Item item;
        item.name = QString::fromLatin1(name);
        item.alignment = alignment;
        item.text = shown;
        return item;
    };
    // A picture loads its pixmap here only when it is given a name. The mode picture is given none
    // and gets its pixmap in setMode.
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
    // One string serves both wind texts and the accessible description, so the drawn text and the
    // spoken text match.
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
    // Set once here. No setter touches the wind items, so this description never changes.
    setAccessibleDescription(QString::fromUtf8(kWindLevelMeaning) + QLatin1Char(' ') + automatic + QStringLiteral("，")
                             + QString::fromUtf8(kWindDirectionMeaning) + QLatin1Char(' ') + automatic);
    // Mode and temperature are still empty, so the first name is a space followed by the unit
    // text.
    updateAccessibleText();
}

qreal AirConditionDisplayView::rowHeight(qreal rowWidth)
{
    // Must match the height placeInRow gives the frame, so the row the stack reserves and the face
    // agree; a factor of 1.5 gives 285.
    return kHeight * ScreenMetrics::scale(rowWidth, ScreenMetrics::kPanelDesignWidth);
}

void AirConditionDisplayView::placeInRow(qreal rowWidth)
{
    const qreal k = ScreenMetrics::scale(rowWidth, ScreenMetrics::kPanelDesignWidth);
    // Keeps the y the frame already has and insets 20 design units on both sides. With a 1080 row
    // and k = 2, the frame is 1000 wide and 380 high.
    setFrame(QRectF(kInset * k, frame().y(), rowWidth - 2 * kInset * k, kHeight * k));
    setCornerRadius(kCorner * k);
    // The wind column is measured from the right edge, so it follows the width of the face. At k =
    // 1 with a 400-wide face it starts at 316.
    const qreal right = frame().width() - kWindColumn * k;
    const auto place = [this](Index index, const QRectF& box, qreal pointSize) {
        Item& item = m_items[index];
        item.box = box;
        // Pictures pass 0 and keep their default font.
        if (pointSize > 0)
            item.font = systemFont(pointSize);
    };
    // The temperature box runs from x = 84 to 214 and overlaps the unit box, which starts at 208.
    // The unit comes later in the list, so it is painted on top.
    place(kModeImage, QRectF(20 * k, 40 * k, 44 * k, 44 * k), 0);
    place(kMode, QRectF(8 * k, 92 * k, 68 * k, 24 * k), 15 * k);
    place(kTemperature, QRectF(84 * k, 30 * k, 130 * k, 100 * k), 60 * k);
    place(kUnit, QRectF(208 * k, 44 * k, 28 * k, 24 * k), 16 * k);
    place(kWindLevelImage, QRectF(right, 42 * k, 20 * k, 20 * k), 0);
    place(kWindLevel, QRectF(right + 24 * k, 40 * k, 56 * k, 24 * k), 13 * k);
    place(kWindDirectionImage, QRectF(right, 96 * k, 20 * k, 20 * k), 0);
    place(kWindDirection, QRectF(right + 24 * k, 94 * k, 56 * k, 24 * k), 13 * k);
    // Repaints even when the frame is unchanged, because boxes and fonts have been reset.
    update();
}

void AirConditionDisplayView::setMode(const QString& name, const QString& imageName)
{
    Item& image = m_items[kModeImage];
    // Returns early only when both the name and the image name match. The pixmap is reloaded only
    // when the image name itself differs.
    if (m_items.at(kMode).text == name && image.imageName == imageName)
        return;
    m_items[kMode].text = name;
    if (image.imageName != imageName) {
        image.imageName = imageName;
        image.image = ImageView::imageNamed(imageName);
    }
    // Refreshed before the repaint, so a screen reader hears the new mode.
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
    // A mode name M and a temperature "26" give "M 26" followed by the unit.
    setAccessibleName(modeName() + QLatin1Char(' ') + temperatureText() + m_items.at(kUnit).text);
}

void AirConditionDisplayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // save and restore keep whatever state paintBackground sets on the painter from carrying over
    // to the items.
    painter.save();
    paintBackground(painter);
    painter.restore();
    // Later items paint over earlier ones where their boxes overlap.
    for (const Item& item : std::as_const(m_items)) {
        if (item.kind == Item::Kind::Picture)
            drawPicture(painter, item);
        else
            drawLine(painter, item);
    }
}
