#pragma once

#include "platform/ui/View.h"

// The common base of the live detail page's page view and poster view: a view with the
// programme kind it shows.
class BaseDetailSubView : public View {
    Q_OBJECT

public:
    explicit BaseDetailSubView(const QRectF& frame = QRectF())
        : View(frame)
    {
    }

    [[nodiscard]] qint64 pgm_type() const { return m_pgmType; }

private:
    qint64 m_pgmType = 0;
};
