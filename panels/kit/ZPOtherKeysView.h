#pragma once

#include "platform/ui/View.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Control;
class LayoutConstraint;
class RDRoundCornerButton;

// The extra keys grid: a list of keys as rounded-corner keys, at most three to a row (the second
// form takes another cap), later rows under the first row's columns. It reports the height it
// needs and constrains its own height to it; the host places it and gives it its width. Titles
// are the given names in a Chinese interface (the key name where a name is empty), else the key
// names. The panel fills a grid once.
class ZPOtherKeysView final : public View {
    Q_OBJECT

public:
    using KeyDidClick = std::function<void(const QString& key)>;

    explicit ZPOtherKeysView(const QRectF& frame = QRectF());

    // Lays the keys out, wires each to keyDidClick and returns the needed height.
    double updateKeysWith(const QStringList& keys, const QStringList& names);
    // The same layout with at most `column` columns (at least 1); the keys, in key order, get no
    // action: the caller binds them.
    QList<RDRoundCornerButton*> updateKeysWith(const QStringList& keys, const QStringList& names, int column);

    // A key of the first form was tapped: the block gets its key name; without a block nothing happens.
    void keyDidClick(Control* button);
    [[nodiscard]] KeyDidClick keyDidClickBlock() const { return m_keyDidClick; }
    void setKeyDidClick(KeyDidClick block) { m_keyDidClick = std::move(block); }

    [[nodiscard]] QStringList keysArray() const { return m_keysArray; }
    [[nodiscard]] double viewHeight() const { return m_viewHeight; }
    // The grid's own height rule, once made (named "viewHeight").
    [[nodiscard]] LayoutConstraint* heightConstraint() const;

    // The height of one key at screen width w.
    [[nodiscard]] static qreal keyHeight(qreal w);

    void updateConstraints() override;

private:
    enum class Wiring { KeyDidClick, None };

    QList<RDRoundCornerButton*> layoutKeys(const QStringList& keys, const QStringList& names, int columnCap,
                                           Wiring wiring);

    QStringList m_keysArray;
    double m_viewHeight = 0;
    KeyDidClick m_keyDidClick;
};
