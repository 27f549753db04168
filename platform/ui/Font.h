#pragma once

#include <QFont>
#include <QString>

// Fonts sized in points of the phone's screen (one point is one pixel of the window).
[[nodiscard]] QFont systemFont(qreal size);
[[nodiscard]] QFont boldSystemFont(qreal size);
// A named face ("Heiti SC"); faces this machine lacks fall back to the system face.
[[nodiscard]] QFont fontWithName(const QString& family, qreal size);
