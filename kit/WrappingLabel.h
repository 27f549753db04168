#pragma once

#include "platform/ui/Label.h"

// A multi-line label that always wraps at its own width: when its width changes, its preferred
// maximum layout width follows and it asks for a layout update.
class WrappingLabel final : public Label {
    Q_OBJECT

public:
    explicit WrappingLabel(const QRectF& frame = QRectF());

protected:
    void resizeEvent(QResizeEvent* event) override;
};
