#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPointer>

#include <functional>

class LongPressGestureRecognizer;

// One remote in the home's grid: its type icon, brand and own name, a delete button shown in
// the edit mode and the quick power key, whose selected state shows "on". The two buttons run
// the blocks the screen sets; the long press starts the screen's edit mode.
class RCDeviceCollectionViewCell final : public CollectionViewCell {
    Q_OBJECT

public:
    static constexpr auto kReuseIdentifier = "CellIdentifier";
    using Block = std::function<void(RCDeviceCollectionViewCell* cell)>;

    explicit RCDeviceCollectionViewCell(const QRectF& frame = QRectF());

    [[nodiscard]] ImageView* deviceTypeIcon() const { return m_deviceTypeIcon; }
    [[nodiscard]] Label* nameLabel() const { return m_nameLabel; }
    [[nodiscard]] Label* displayNameLabel() const { return m_displayNameLabel; }
    [[nodiscard]] Button* deleteButton() const { return m_deleteButton; }
    [[nodiscard]] Button* powerButton() const { return m_powerButton; }
    // Made on first use and attached to the cell at once.
    [[nodiscard]] LongPressGestureRecognizer* longPressGest();

    // The power key's selected state, with its glow showing it.
    void setPowerOn(bool on);
    [[nodiscard]] bool isPowerOn() const;

    void setDeleteBlock(Block block) { m_deleteBlock = std::move(block); }
    void setPowerBlock(Block block) { m_powerBlock = std::move(block); }
    void deleteButtonDidClick();
    void powerButtonDidclick();

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    QPointer<ImageView> m_deviceTypeIcon;
    QPointer<Label> m_nameLabel;
    QPointer<Label> m_displayNameLabel;
    QPointer<Button> m_deleteButton;
    QPointer<Button> m_powerButton;
    LongPressGestureRecognizer* m_longPress = nullptr;
    Block m_deleteBlock;
    Block m_powerBlock;
};
