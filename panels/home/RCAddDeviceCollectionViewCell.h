#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/StyledTextLabel.h"

#include <QPointer>

// The last item of the home's grid, which starts the add-remote flow. Its label shows the app's
// RTF resource "AddDevice" whenever the label is set. The border and corners are the home's.
class RCAddDeviceCollectionViewCell final : public CollectionViewCell {
    Q_OBJECT

public:
    static constexpr auto kReuseIdentifier = "AddingRCCellIdentifier";
    static constexpr auto kContentResource = "AddDevice";

    explicit RCAddDeviceCollectionViewCell(const QRectF& frame = QRectF());

    [[nodiscard]] StyledTextLabel* contentLabel() const { return m_contentLabel; }
    // Keeps the label and gives it the resource's text (left as it is when the resource is
    // missing or unreadable).
    void setContentLabel(StyledTextLabel* label);

    void layoutSubviews() override;

private:
    QPointer<StyledTextLabel> m_contentLabel;
};
