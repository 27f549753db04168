#pragma once

#include <QObject>

class QWidget;

namespace corvex::test {

// Counts the paint events a widget receives: what the window actually painted of it. It may
// outlive the widget.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* watched);

    [[nodiscard]] int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_paints = 0;
};

} // namespace corvex::test
