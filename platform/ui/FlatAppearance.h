#pragma once

#include "platform/core/Seam.h"

#include <QColor>
#include <QFont>
#include <QString>

// The flat look's shared settings (main and second colour, the font of its controls). The app
// sets them once at start; controls that follow the flat look read them here.
class FlatAppearance final {
public:
    [[nodiscard]] static FlatAppearance& instance();
    [[nodiscard]] static corvex::Seam<FlatAppearance>& seam();

    void setMainColor(const QColor& color) { m_mainColor = color; }
    void setSecondColor(const QColor& color) { m_secondColor = color; }
    // A font asked for by a phone font name; any name maps to the app's own font family.
    void setFont(const QString& requestedName, double pointSize);

    [[nodiscard]] QColor mainColor() const { return m_mainColor; }
    [[nodiscard]] QString requestedFontName() const { return m_requestedFontName; }
    [[nodiscard]] QFont font() const { return m_font; }

private:
    QColor m_mainColor;
    QColor m_secondColor;
    QString m_requestedFontName;
    QFont m_font;
};
