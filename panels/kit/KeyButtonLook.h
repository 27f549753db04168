#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <optional>

class CXFadeButton;

// The look of one member of the key button family: background pictures per control state (set
// in the order listed), the disabled title colour, the title font and the size rules. Sizes are
// points, computed once from the screen width when the key is made.
struct KeyButtonLook {
    enum class DisabledTitle { Unchanged, WhiteFaded };
    enum class HeightRule { None, EqualsWidth, Fixed };

    QList<QPair<unsigned, QString>> backgrounds;
    DisabledTitle disabledTitle = DisabledTitle::Unchanged;
    std::optional<qreal> fontSize;
    std::optional<qreal> width;
    HeightRule heightRule = HeightRule::None;
    qreal height = 0;
};

// Applies the look to a key: backgrounds, disabled title colour, font, then the width rule and
// the height rule as constraints on the key itself.
void applyKeyButtonLook(CXFadeButton* button, const KeyButtonLook& look);

// The width of the main screen in points, read when a key or group is made.
[[nodiscard]] qreal keyScreenWidth();
