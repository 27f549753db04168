#pragma once

#include "platform/ui/View.h"

#include <QPointer>

class QEvent;

// The separator line under a screen's top bar: one point high across its parent, kept a given
// distance below the top of the window. A screen with a bar of its own starts at the window's top
// and has the line inside its view; a screen shown under a navigation bar starts below that bar,
// and the line then sits at its view's top, right under the bar, instead of a bar's height further
// down across the page.
class TopBarLine final : public View {
    Q_OBJECT

public:
    TopBarLine(View* parent, qreal belowWindowTop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    // The parent as the object it watches: its events still reach the filter while the parent
    // is taken down, when it is no longer a View (a QPointer<View> would cast it to one).
    QPointer<QObject> m_parent;
    qreal m_belowWindowTop = 0;
};
