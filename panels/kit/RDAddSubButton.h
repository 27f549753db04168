#pragma once

#include "app/kit/CXFadeButton.h"
#include "panels/kit/NibBackedView.h"
#include "platform/ui/Label.h"

#include <QPointer>

// The rocker: a plus key and a minus key with a caption between them (channel, volume, focus,
// brightness, temperature). Passive: the panel decides what the two keys do and sets the
// caption. Its content comes from the nib "RDAddSubButton" and follows its size.
class RDAddSubButton final : public NibBackedView {
    Q_OBJECT

public:
    explicit RDAddSubButton(const QRectF& frame = QRectF());

    [[nodiscard]] CXFadeButton* addButton() const { return m_addButton; }
    [[nodiscard]] CXFadeButton* subButton() const { return m_subButton; }
    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }

    // The rocker's nib: the content with the two keys and the caption, outlets filled on the owner.
    static void registerNib();
    // The rocker's size in points at screen width w (what the groups give it).
    [[nodiscard]] static qreal rockerWidth(qreal w);
    [[nodiscard]] static qreal rockerHeight(qreal w);

private:
    void xibSetup();
    static QList<QObject*> buildNib(QObject* owner);

    QPointer<CXFadeButton> m_addButton;
    QPointer<CXFadeButton> m_subButton;
    QPointer<Label> m_titleLabel;
};
