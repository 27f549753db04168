#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/RtfReader.h"

#include <optional>

// A label that shows styled text (runs with their own weight, size and colour, paragraphs with
// their own alignment), centred vertically like a plain label. text() answers the plain text, so
// finding the label by its words works as for any label. Setting plain text drops the styles.
class StyledTextLabel : public Label {
    Q_OBJECT

public:
    explicit StyledTextLabel(const QRectF& frame = QRectF());

    void setStyledText(const StyledText& text);
    [[nodiscard]] const std::optional<StyledText>& styledText() const { return m_styled; }
    void clearStyledText();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<StyledText> m_styled;
};
