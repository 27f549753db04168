#pragma once

#include "panels/kit/NibBackedView.h"
#include "panels/kit/RDPlayControlBasicView.h"
#include "panels/kit/RDRoundButton104.h"

#include <QPointer>

// The basic play row above a row of previous, backward, forward and next.
// Content and outlets come from the nib "RDPlayControlGroupView"; the panel decorates and binds the keys.
class RDPlayControlGroupView final : public NibBackedView {
    Q_OBJECT

public:
    explicit RDPlayControlGroupView(const QRectF& frame = QRectF());

    [[nodiscard]] RDPlayControlBasicView* rdPlayControlBasicView() const { return m_rdPlayControlBasicView; }
    [[nodiscard]] RDRoundButton104* previousButton() const { return m_previousButton; }
    [[nodiscard]] RDRoundButton104* backwardButton() const { return m_backwardButton; }
    [[nodiscard]] RDRoundButton104* forwardButton() const { return m_forwardButton; }
    [[nodiscard]] RDRoundButton104* nextButton() const { return m_nextButton; }

    static void registerNib();

private:
    static QList<QObject*> buildNib(QObject* owner);

    QPointer<RDPlayControlBasicView> m_rdPlayControlBasicView;
    QPointer<RDRoundButton104> m_previousButton;
    QPointer<RDRoundButton104> m_backwardButton;
    QPointer<RDRoundButton104> m_forwardButton;
    QPointer<RDRoundButton104> m_nextButton;
};
