#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class View;

// The ring drawn around the view that has the keyboard's focus. It lies inside that view as a
// child of its own, so it moves, scrolls, clips and hides with it; it takes no touches and is no
// subview (layouts, hit tests and the screen lint never see it).
class FocusRing final : public QWidget {
    Q_OBJECT

public:
    // Lays the ring around `view` (null: takes it away).
    void surround(View* view);
    [[nodiscard]] View* surrounded() const { return m_view; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    [[nodiscard]] bool covered() const;
    // The band's colour for the view's own look: amber, or blue where the view's edge is of an
    // amber or orange of its own (a button drawn in orange) and amber would hardly show.
    void chooseBand();

    QPointer<View> m_view;
    // The surrounded view's address, only ever compared: the events of a view being destroyed
    // still pass the filter after it stopped being a view.
    const QObject* m_viewAddress = nullptr;
    QColor m_band;
};
