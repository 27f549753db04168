#pragma once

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

    QPointer<View> m_view;
};
