#pragma once

#include "panels/kit/NibBackedView.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDSquareButton176.h"

#include <QPointer>

// A brightness rocker between two square keys (on and off).
// Content and outlets come from the nib "RDLightGroupView"; the panel decorates and binds the keys.
class RDLightGroupView final : public NibBackedView {
    Q_OBJECT

public:
    explicit RDLightGroupView(const QRectF& frame = QRectF());

    [[nodiscard]] RDAddSubButton* lightAddSubButton() const { return m_lightAddSubButton; }
    [[nodiscard]] RDSquareButton176* leftButton() const { return m_leftButton; }
    [[nodiscard]] RDSquareButton176* rightButton() const { return m_rightButton; }

    static void registerNib();

private:
    static QList<QObject*> buildNib(QObject* owner);

    QPointer<RDAddSubButton> m_lightAddSubButton;
    QPointer<RDSquareButton176> m_leftButton;
    QPointer<RDSquareButton176> m_rightButton;
};
