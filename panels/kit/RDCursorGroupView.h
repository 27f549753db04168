#pragma once

#include "panels/kit/NibBackedView.h"
#include "panels/kit/RDCursorView.h"
#include "panels/kit/RDRoundButton72.h"

#include <QPointer>

// The direction pad with four corner keys; it sizes itself W x W × 209 / 375.
// Content and outlets come from the nib "RDCursorGroupView"; the panel decorates and binds the keys.
class RDCursorGroupView final : public NibBackedView {
    Q_OBJECT

public:
    explicit RDCursorGroupView(const QRectF& frame = QRectF());

    [[nodiscard]] RDCursorView* cursorView() const { return m_cursorView; }
    [[nodiscard]] RDRoundButton72* leftTopButton() const { return m_leftTopButton; }
    [[nodiscard]] RDRoundButton72* leftBottomButton() const { return m_leftBottomButton; }
    [[nodiscard]] RDRoundButton72* rightTopButton() const { return m_rightTopButton; }
    [[nodiscard]] RDRoundButton72* rightBottomButton() const { return m_rightBottomButton; }

    static void registerNib();

private:
    static QList<QObject*> buildNib(QObject* owner);

    QPointer<RDCursorView> m_cursorView;
    QPointer<RDRoundButton72> m_leftTopButton;
    QPointer<RDRoundButton72> m_leftBottomButton;
    QPointer<RDRoundButton72> m_rightTopButton;
    QPointer<RDRoundButton72> m_rightBottomButton;
};
