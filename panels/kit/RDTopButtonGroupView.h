#pragma once

#include "panels/kit/NibBackedView.h"
#include "platform/ui/Button.h"

#include <QPointer>

// The top row of a panel: three plain keys (power, input and a third), decorated by the panel.
// Content and outlets come from the nib "RDTopButtonGroupView"; the panel decorates and binds the keys.
class RDTopButtonGroupView final : public NibBackedView {
    Q_OBJECT

public:
    explicit RDTopButtonGroupView(const QRectF& frame = QRectF());

    [[nodiscard]] Button* leftButton() const { return m_leftButton; }
    [[nodiscard]] Button* middleButton() const { return m_middleButton; }
    [[nodiscard]] Button* rightButton() const { return m_rightButton; }

    static void registerNib();

private:
    static QList<QObject*> buildNib(QObject* owner);

    QPointer<Button> m_leftButton;
    QPointer<Button> m_middleButton;
    QPointer<Button> m_rightButton;
};
