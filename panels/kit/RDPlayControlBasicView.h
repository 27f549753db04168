#pragma once

#include "panels/kit/NibBackedView.h"
#include "panels/kit/RDLongRoundButton120.h"
#include "panels/kit/RDRoundButton104.h"

#include <QPointer>

// Previous, play/pause and next in one row.
// Content and outlets come from the nib "RDPlayControlBasicView"; the panel decorates and binds the keys.
class RDPlayControlBasicView final : public NibBackedView {
    Q_OBJECT

public:
    explicit RDPlayControlBasicView(const QRectF& frame = QRectF());

    [[nodiscard]] RDRoundButton104* previousButton() const { return m_previousButton; }
    [[nodiscard]] RDLongRoundButton120* playPauseButton() const { return m_playPauseButton; }
    [[nodiscard]] RDRoundButton104* nextButton() const { return m_nextButton; }

    static void registerNib();

private:
    static QList<QObject*> buildNib(QObject* owner);

    QPointer<RDRoundButton104> m_previousButton;
    QPointer<RDLongRoundButton120> m_playPauseButton;
    QPointer<RDRoundButton104> m_nextButton;
};
