#pragma once

#include "panels/kit/NibBackedView.h"
#include "panels/kit/RDAddSubButton.h"
#include "panels/kit/RDRoundButton72.h"

#include <QPointer>

// A volume rocker between two small keys.
// Content and outlets come from the nib "RDVolGroupView"; the panel decorates and binds the keys.
class RDVolGroupView final : public NibBackedView {
    Q_OBJECT

public:
    explicit RDVolGroupView(const QRectF& frame = QRectF());

    [[nodiscard]] RDAddSubButton* volAddSubButton() const { return m_volAddSubButton; }
    [[nodiscard]] RDRoundButton72* leftButton() const { return m_leftButton; }
    [[nodiscard]] RDRoundButton72* rightButton() const { return m_rightButton; }

    static void registerNib();

private:
    static QList<QObject*> buildNib(QObject* owner);

    QPointer<RDAddSubButton> m_volAddSubButton;
    QPointer<RDRoundButton72> m_leftButton;
    QPointer<RDRoundButton72> m_rightButton;
};
