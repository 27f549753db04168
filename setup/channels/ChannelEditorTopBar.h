#pragma once

#include "platform/ui/View.h"

#include <functional>

class Button;
class SegmentedControl;

// The channel table editor's own bar, in place of the stack's: the left key (a back arrow when
// the editor is pushed on a stack, the drawer's menu when it is the drawer's centre), the
// three-segment title that chooses the page, and on the right "编辑", which becomes "完成" while
// the user reorders page 0. It only reports the taps; the editor decides what they do.
class ChannelEditorTopBar final : public View {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> back;
        std::function<void()> pageChosen;
        std::function<void()> editTapped;
    };
    enum class BackKey { Menu, Arrow };
    enum class EditKey { Edit, Done };

    static constexpr qreal kSegmentWidthRatio = 0.56;
    static constexpr qreal kSegmentHeight = 29;
    static constexpr qreal kItemWidth = 56;

    explicit ChannelEditorTopBar(Actions actions);

    void setBackKey(BackKey key);
    // Shows one of the right keys; "完成" is made the first time it is asked for.
    void showEditKey(EditKey key);

    [[nodiscard]] Button* backItem() const { return m_backItem; }
    [[nodiscard]] SegmentedControl* segmentControl() const { return m_segmentControl; }
    [[nodiscard]] Button* editItem() const { return m_editItem; }
    [[nodiscard]] Button* doneItem() const { return m_doneItem; }

    void layoutSubviews() override;

private:
    Actions m_actions;
    Button* m_backItem = nullptr;
    SegmentedControl* m_segmentControl = nullptr;
    Button* m_editItem = nullptr;
    Button* m_doneItem = nullptr;
};
