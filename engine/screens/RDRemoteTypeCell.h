#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPointer>

// One accessory kind in the accessory chooser's grid: its picture above its name. The chooser
// fills both.
class RDRemoteTypeCell final : public CollectionViewCell {
    Q_OBJECT

public:
    static constexpr auto kIdentifier = "RDRemoteTypeCell";

    explicit RDRemoteTypeCell(const QRectF& frame = QRectF());

    [[nodiscard]] ImageView* iconView() const { return m_iconView; }
    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }

    void layoutSubviews() override;

private:
    QPointer<ImageView> m_iconView;
    QPointer<Label> m_titleLabel;
};
