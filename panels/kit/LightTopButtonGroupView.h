#pragma once

#include "panels/kit/NibBackedView.h"
#include "panels/kit/RDRoundButton153.h"

#include <QPointer>

// The light panel's top row: mode, 4 h, 8 h and multicolour.
// Content and outlets come from the nib "LightTopButtonGroupView"; the panel decorates and binds the keys.
class LightTopButtonGroupView final : public NibBackedView {
    Q_OBJECT

public:
    explicit LightTopButtonGroupView(const QRectF& frame = QRectF());

    [[nodiscard]] RDRoundButton153* modeButton() const { return m_modeButton; }
    [[nodiscard]] RDRoundButton153* time4hButton() const { return m_time4hButton; }
    [[nodiscard]] RDRoundButton153* time8hButton() const { return m_time8hButton; }
    [[nodiscard]] RDRoundButton153* multiColorButton() const { return m_multiColorButton; }

    static void registerNib();

private:
    static QList<QObject*> buildNib(QObject* owner);

    QPointer<RDRoundButton153> m_modeButton;
    QPointer<RDRoundButton153> m_time4hButton;
    QPointer<RDRoundButton153> m_time8hButton;
    QPointer<RDRoundButton153> m_multiColorButton;
};
