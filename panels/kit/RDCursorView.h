#pragma once

#include "kit/CXFadeButton.h"
#include "panels/kit/NibBackedView.h"
#include "panels/kit/RDRoundButton153.h"
#include "panels/kit/RDRoundButton72.h"

#include <QPointer>

// The direction pad: up, down, left and right around a large OK key, each with its own picture.
// Content and outlets come from the nib "RDCursorView"; the panel decorates and binds the keys.
class RDCursorView final : public NibBackedView {
    Q_OBJECT

public:
    explicit RDCursorView(const QRectF& frame = QRectF());

    [[nodiscard]] RDRoundButton72* upButton() const { return m_upButton; }
    [[nodiscard]] RDRoundButton72* leftButton() const { return m_leftButton; }
    [[nodiscard]] RDRoundButton72* rightButton() const { return m_rightButton; }
    [[nodiscard]] CXFadeButton* downButton() const { return m_downButton; }
    [[nodiscard]] RDRoundButton153* okButton() const { return m_okButton; }

    static void registerNib();

private:
    static QList<QObject*> buildNib(QObject* owner);

    QPointer<RDRoundButton72> m_upButton;
    QPointer<RDRoundButton72> m_leftButton;
    QPointer<RDRoundButton72> m_rightButton;
    QPointer<CXFadeButton> m_downButton;
    QPointer<RDRoundButton153> m_okButton;
};
