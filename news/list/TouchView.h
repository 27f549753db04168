#pragma once

#include "data/records/NewsCategory.h"
#include "platform/ui/Control.h"

#include <QColor>
#include <QPointF>

#include <memory>
#include <optional>

class Label;
class OrderCells;

// The geometry of the subscription editor's two grids, as plain functions of counts and
// positions, so the rules of dragging and dropping can be checked without a screen. All
// positions are in the editor's view; a cell is dragged by a point that lies `start` into it.
namespace OrderGrid {

enum class Section { Subscribed, More };

constexpr qreal kCellWidth = 54;
constexpr qreal kCellHeight = 40;
constexpr int kColumns = 5;
constexpr qreal kLeft = 25;
constexpr qreal kTop = 60;

// The grid's measures across: drawn for 320 points (a margin of 25 and five columns of 54), and
// spread in proportion over a wider or narrower editor, so the grid fills the width it has.
// Without one the functions below take the 320-point grid.
struct Columns {
    qreal left = kLeft;
    qreal cellWidth = kCellWidth;
    [[nodiscard]] qreal right() const { return left + kColumns * cellWidth; }
    [[nodiscard]] static Columns forWidth(qreal width);
    friend bool operator==(const Columns&, const Columns&) = default;
};

// The row offset of the more section: the subscribed rows plus one (1 for none).
[[nodiscard]] int array2StartY(qsizetype subscribedCount);
[[nodiscard]] QPointF subscribedSlot(qsizetype k, const Columns& columns = {});
[[nodiscard]] QPointF moreSlot(qsizetype k, int s, const Columns& columns = {});
[[nodiscard]] qreal moreTitleY(int s);
// The top edge of the more section's first row.
[[nodiscard]] qreal moreTop(int s);

// The centre of a cell held at `start` (in the cell) whose finger is at `touch`.
[[nodiscard]] QPointF cellCentre(const QPointF& touch, const QPointF& start, const Columns& columns = {});
// Whether a centre lies over the occupied slots of a section of `count` cells.
[[nodiscard]] bool inSubscribedArea(qsizetype count, const QPointF& centre, const Columns& columns = {});
[[nodiscard]] bool inMoreArea(qsizetype count, int s, const QPointF& centre, const Columns& columns = {});
// The slot under a centre (integer parts, divisions truncating toward zero).
[[nodiscard]] int subscribedIndexAt(const QPointF& centre, const Columns& columns = {});
[[nodiscard]] int moreIndexAt(const QPointF& centre, int s, const Columns& columns = {});

// Where a dragged cell goes while the finger moves, from either section: a section and an index
// in it (none: the end). Nothing when it stays: over a fixed slot (nothing is put before the
// fixed cells), or exactly on the more section's top line.
struct Move {
    Section section = Section::Subscribed;
    std::optional<int> index;
    friend bool operator==(const Move&, const Move&) = default;
};
[[nodiscard]] std::optional<Move> moveFor(const QPointF& centre, qsizetype subscribedCount,
                                          qsizetype moreCount, qsizetype fixedCount, const Columns& columns = {});

// What a release after a drag does: every cell goes to the slot of its place in its list, or the
// dragged cell first goes back to the place it had when the touch began.
enum class Release { LayOut, PutBack };
[[nodiscard]] Release releaseFor(const QPointF& touch, const QPointF& start, qsizetype subscribedCount,
                                 qsizetype moreCount, const Columns& columns = {});

} // namespace OrderGrid

// One cell of the subscription editor: a category's name in a bordered box. It is dragged to
// another place in its section or into the other one, or tapped to move to the end of the
// other section; a fixed cell stays where it is. Mouse press, move and release stand in for
// the touch. The cells of one editor share its lists (OrderCells). A cell is a plain box, not a
// picture view: it never shows a picture of its own. It is a control, so the keyboard reaches
// it and presses it as a tap.
class TouchView final : public Control {
    Q_OBJECT

public:
    static constexpr qreal kLabelInset = 2;
    static constexpr qreal kLabelHeight = 36;
    // Dark enough to read on the fixed categories' grey (99 on it was 4 : 1).
    static inline const QColor kTextColor{80, 80, 80};
    static inline const QColor kBorderColor{192, 192, 192};
    static inline const QColor kFixedBackground{210, 210, 210};
    static inline const QColor kReleasedBackground{239, 239, 239};

    enum class Fixing { Movable, Fixed };

    TouchView(const NewsCategory& category, Fixing fixing, std::shared_ptr<OrderCells> cells);

    [[nodiscard]] Label* label() const { return m_label; }
    [[nodiscard]] const NewsCategory& touchViewModel() const { return m_category; }
    [[nodiscard]] bool isFixed() const { return m_fixing == Fixing::Fixed; }
    [[nodiscard]] OrderGrid::Section section() const { return m_section; }
    void setSection(OrderGrid::Section section) { m_section = section; }

    void layoutSubviews() override;
    // A movable cell follows the finger from its first move: a pan of the page around the
    // editor never takes its touch.
    [[nodiscard]] bool followsTouchItself() const override { return !isFixed(); }

protected:
    void touchesBegan(const QPointF& point) override;
    void touchesMoved(const QPointF& point) override;
    void touchesEnded(const QPointF& point) override;
    void touchesCancelled() override;

private:
    [[nodiscard]] QPointF inEditor(const QPointF& point) const;

    NewsCategory m_category;
    Fixing m_fixing;
    std::shared_ptr<OrderCells> m_cells;
    Label* m_label = nullptr;
    OrderGrid::Section m_section = OrderGrid::Section::Subscribed;
    QPointF m_start;
    // Where the cell was when the touch began, for a release that puts it back.
    OrderGrid::Section m_startSection = OrderGrid::Section::Subscribed;
    qsizetype m_startIndex = 0;
    bool m_moved = false;
};
