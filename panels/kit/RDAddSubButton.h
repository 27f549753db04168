#pragma once

#include "kit/CXFadeButton.h"
#include "panels/kit/NibBackedView.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRectF>
#include <QString>

class QPaintEvent;

// The rocker: a plus key and a minus key with a caption between them (channel, volume, focus,
// brightness, temperature). Passive: the panel decides what the two keys do and sets the
// caption. Its keys come from the nib "RDAddSubButton" and follow its size.
//
// The caption takes no touch, so the rocker draws it itself, on the pixels a one-line label in
// the caption's box would give (centred, cut with "…" when too wide), rather than holding a label
// that only draws. A screen reader hears the caption as the rocker's accessible name.
class RDAddSubButton final : public NibBackedView {
    Q_OBJECT

public:
    explicit RDAddSubButton(const QRectF& frame = QRectF());

    [[nodiscard]] CXFadeButton* addButton() const { return m_addButton; }
    [[nodiscard]] CXFadeButton* subButton() const { return m_subButton; }

    // The caption ("频道", "音量", "温度" ...) and the font it is drawn in.
    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString& title);
    [[nodiscard]] QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont& font);
    [[nodiscard]] QColor titleColor() const { return m_titleColor; }
    // The caption's box, in the rocker's coordinates: across the whole width, between the keys.
    [[nodiscard]] QRectF titleRect() const;

    // The rocker's nib: the two keys, the face and the caption, outlets filled on the owner.
    static void registerNib();
    // The rocker's size in points at screen width w (what the groups give it).
    [[nodiscard]] static qreal rockerWidth(qreal w);
    [[nodiscard]] static qreal rockerHeight(qreal w);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void xibSetup();
    static QList<QObject*> buildNib(QObject* owner);

    QPointer<CXFadeButton> m_addButton;
    QPointer<CXFadeButton> m_subButton;
    QString m_title;
    QFont m_titleFont;
    QColor m_titleColor = Qt::white;
    // The font's line spacing: one line's height, as a label centres its line on it.
};
