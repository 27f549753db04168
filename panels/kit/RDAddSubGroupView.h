#pragma once

#include "panels/kit/NibBackedView.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDRoundButton72.h"

#include <QPointer>

// Two rockers (channel and volume, or focus and volume) with two small keys between them.
// Content and outlets come from the nib "RDAddSubGroupView"; the panel decorates and binds the keys.
class RDAddSubGroupView final : public NibBackedView {
    Q_OBJECT

public:
    explicit RDAddSubGroupView(const QRectF& frame = QRectF());

    [[nodiscard]] RDAddSubButton* leftAddSubButton() const { return m_leftAddSubButton; }
    [[nodiscard]] RDAddSubButton* rightAddSubButton() const { return m_rightAddSubButton; }
    [[nodiscard]] RDRoundButton72* middleTopButton() const { return m_middleTopButton; }
    [[nodiscard]] RDRoundButton72* middleBottomButton() const { return m_middleBottomButton; }

    static void registerNib();

private:
    static QList<QObject*> buildNib(QObject* owner);

    QPointer<RDAddSubButton> m_leftAddSubButton;
    QPointer<RDAddSubButton> m_rightAddSubButton;
    QPointer<RDRoundButton72> m_middleTopButton;
    QPointer<RDRoundButton72> m_middleBottomButton;
};
