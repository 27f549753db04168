#pragma once

#include "platform/ui/View.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <Qt>

// The air conditioner's display: a pale rounded face with the mode's picture and name on the
// left, the temperature large in the middle with its unit, and the wind's level and direction
// (fixed texts, never driven) with their pictures on the right. None of it takes a touch, so
// the display draws it all itself, on the very pixels a label or a picture view in the same
// box would give, rather than making eight views that only draw. A screen reader hears what is
// shown through the display's accessible name (mode and temperature) and description (wind).
class AirConditionDisplayView final : public View {
    Q_OBJECT

public:
    // One thing drawn: a line of text in its font, or a picture fitted into its box.
    struct Item {
        enum class Kind { Text, Picture };
        Kind kind = Kind::Text;
        QString name;    // what it shows ("mode", "temperature", "unit", "windLevel" ...)
        QRectF box;      // in the display's coordinates
        QString text;    // a line of text, or empty for a picture
        QFont font;
        Qt::Alignment alignment = Qt::AlignLeft;
        QString imageName; // a picture by name, or empty for text
        QPixmap image;
    };

    explicit AirConditionDisplayView(const QRectF& frame = QRectF());

    // The height of the display's row in a panel `rowWidth` wide (the screen's width).
    [[nodiscard]] static qreal rowHeight(qreal rowWidth);
    // Takes the display's place in its row of the panel, `rowWidth` wide and rowHeight high at
    // the display's top: inset from both sides, the items laid out at the panel's scale.
    void placeInRow(qreal rowWidth);

    void setMode(const QString& name, const QString& imageName);
    void setTemperatureText(const QString& text);

    [[nodiscard]] QString modeName() const { return m_items.at(kMode).text; }
    [[nodiscard]] QString modeImageName() const { return m_items.at(kModeImage).imageName; }
    [[nodiscard]] QString temperatureText() const { return m_items.at(kTemperature).text; }
    [[nodiscard]] QString windLevel() const { return m_items.at(kWindLevel).text; }
    // Everything drawn, in drawing order (as the views it stands for were stacked).
    [[nodiscard]] const QList<Item>& items() const { return m_items; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum Index { kModeImage, kMode, kTemperature, kUnit, kWindLevelImage, kWindLevel, kWindDirectionImage, kWindDirection };
    void updateAccessibleText();

    QList<Item> m_items;
};
