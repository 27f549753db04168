/*
 * Turns the constraint rules stored on views into plain frames. Each builder hands a new rule to
 * the view's ViewLayout through add, then calls ruleChanged, which lays out the view's superview
 * with resolveAll, or applies only the view's own size when it has no superview or is not among
 * that superview's subviews. resolveAll keeps one Slot per subview in subview order and builds
 * each frame in four steps: own sizes, autoresizing (only on a size change), row spreading, then
 * placement rules. It writes back only the frames that changed.
 */
#include "platform/ui/Layout.h"

#include "platform/ui/View.h"

#include <QRectF>
#include <QVarLengthArray>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// With no second item, the reference reads as 0, so the value is the constant alone.
constexpr qreal kNoMultiplier = 0;
// The attribute equals the referenced attribute, moved by the constant.
constexpr qreal kSameValue = 1;

// Right and Bottom are the far edges (origin plus size), in the coordinates of the rect passed in.
qreal attributeOf(const QRectF& rect, LayoutAttribute attribute)
{
    switch (attribute) {
    case LayoutAttribute::Left:
        return rect.left();
    case LayoutAttribute::Right:
        return rect.right();
    case LayoutAttribute::Top:
        return rect.top();
    case LayoutAttribute::Bottom:
        return rect.bottom();
    case LayoutAttribute::Width:
        return rect.width();
    case LayoutAttribute::Height:
        return rect.height();
    }
    return 0;
}

using Rules = std::vector<std::unique_ptr<LayoutConstraint>>;

// Own sizes: constants first, then the sides derived from the other side (height = width × k).
QRectF withOwnSize(const ViewLayout* data, QRectF rect)
{
    // A view without layout data keeps its rect unchanged.
    if (!data)
        return rect;
    const Rules& rules = data->held();
    for (const auto& rule : rules) {
        // The first pass takes only the constant sizes, which need no second item.
        if (!rule->isOwnSize() || rule->toItem())
            continue;
        // An own-size rule is always Width or Height, so any other attribute here means Height.
        if (rule->attribute() == LayoutAttribute::Width)
            rect.setWidth(rule->constant());
        else
            rect.setHeight(rule->constant());
    }
    // The second pass reads sizes the first pass set, so rule order does not matter between the
    // two kinds. For example, width 40 and height from width 0.5 give height 20.
    for (const auto& rule : rules) {
        if (!rule->isOwnSize() || !rule->toItem())
            continue;
        // The value reads the rect as updated so far, so a ratio rule that reads another ratio
        // rule's result depends on their order.
        const qreal value = attributeOf(rect, rule->toAttribute()) * rule->multiplier() + rule->constant();
        if (rule->attribute() == LayoutAttribute::Width)
            rect.setWidth(value);
        else
            rect.setHeight(value);
    }
    return rect;
}

// True for any edge rule, or any size rule that reads another view. Such a subview is positioned
// by placed and is left out of autoresizing.
bool hasPlacement(const ViewLayout* data)
{
    if (!data)
        return false;
    const Rules& rules = data->held();
    return std::any_of(rules.begin(), rules.end(), [](const auto& rule) { return !rule->isOwnSize(); });
}

// One subview while its container is laid out: the frame being worked out, kept in the order
// of the subviews (a container has a few dozen at most, so a sibling is found by a short scan).
struct Slot {
    // The subview this slot lays out.
    View* view;
    // May be null for a subview that carries no rules.
    const ViewLayout* data;
    // Set from hasPlacement; placed subviews skip autoresizing and go through placed.
    bool placed;
    // Starts as the subview's frame with its own size applied, then each step updates it.
    QRectF rect;
};
using Frames = QVarLengthArray<Slot, 32>;

// Returns nullptr for a view that is not a subview of this container. Callers then skip the rule
// or the row entry that named it.
Slot* slotOf(Frames& frames, const View* view)
{
    for (Slot& slot : frames) {
        if (slot.view == view)
            return &slot;
    }
    return nullptr;
}

// One axis of the autoresizing rule: the change is shared by the flexible parts (leading margin,
// size, trailing margin) in proportion to their present lengths, or equally when they are all 0.
void autoresizeAxis(qreal& origin, qreal& length, qreal oldContainer, qreal newContainer, bool flexLead,
                    bool flexSize, bool flexTrail)
{
    // For example, an old width of 100 and a new width of 160 give a delta of 60.
    const qreal delta = newContainer - oldContainer;
    // Nothing moves when the size is unchanged or no part is flexible.
    if (delta == 0 || !(flexLead || flexSize || flexTrail))
        return;
    const qreal lead = origin;
    const qreal size = length;
    // The space after the view inside the old container.
    const qreal trail = oldContainer - origin - length;
    const qreal total = (flexLead ? lead : 0) + (flexSize ? size : 0) + (flexTrail ? trail : 0);
    const int count = int(flexLead) + int(flexSize) + int(flexTrail);
    auto share = [&](bool flexible, qreal part) {
        if (!flexible)
            return qreal(0);
        // With origin 10, length 30, a flexible lead and size, and a delta of 60: the total is 40,
        // so the origin gains 15 (becomes 25) and the length gains 45 (becomes 75). When every
        // flexible part is 0, each one takes delta / count.
        return total > 0 ? delta * part / total : delta / count;
    };
    // The trailing margin's share needs no update: it is what remains of the new container after
    // origin and length.
    origin += share(flexLead, lead);
    length += share(flexSize, size);
}

QRectF autoresized(QRectF rect, unsigned mask, const QSizeF& oldSize, const QSizeF& newSize)
{
    using namespace AutoresizingMask;
    // The horizontal axis uses the left, width and right flags; the vertical axis uses top, height
    // and bottom.
    qreal x = rect.x(), w = rect.width(), y = rect.y(), h = rect.height();
    autoresizeAxis(x, w, oldSize.width(), newSize.width(), mask & FlexibleLeftMargin, mask & FlexibleWidth,
                   mask & FlexibleRightMargin);
    autoresizeAxis(y, h, oldSize.height(), newSize.height(), mask & FlexibleTopMargin, mask & FlexibleHeight,
                   mask & FlexibleBottomMargin);
    return QRectF(x, y, w, h);
}

void spread(const LayoutRow& row, qreal containerWidth, Frames& frames)
{
    QVarLengthArray<Slot*, 8> views;
    qreal widths = 0;
    for (const auto& view : row.views) {
        // Entries whose view is gone (null QPointer) or is not a subview of this container are
        // skipped and count toward no width.
        if (Slot* slot = view ? slotOf(frames, view.data()) : nullptr) {
            views.append(slot);
            widths += slot->rect.width();
        }
    }
    // A row with no usable view changes nothing.
    if (views.isEmpty())
        return;
    const auto n = qreal(views.size());
    qreal x = 0;
    qreal gap = 0;
    if (row.ends == LayoutRow::Ends::EqualSpaces) {
        // For example, a width of 300 and two views of width 60 give 3 gaps of 60, so the views
        // sit at x 60 and 180.
        gap = (containerWidth - widths) / (n + 1);
        x = gap;
    } else {
        const qreal free = containerWidth - row.leadingInset - row.trailingInset - widths;
        // The gap is negative when the views are wider than the space between the insets.
        gap = views.size() > 1 ? free / (n - 1) : 0;
        // A single view is centred between the insets. For example, width 300, insets of 20 and a
        // view of 60 give free = 200 and x = 120.
        x = row.leadingInset + (views.size() > 1 ? 0 : free / 2);
    }
    for (Slot* slot : views) {
        QRectF& rect = slot->rect;
        // Only the horizontal position changes; y and the width stay as they were.
        rect.moveLeft(x);
        x += rect.width() + gap;
    }
}

// The placement rules of one subview (one that has some), one axis after the other; the own
// height may follow the width that the horizontal rules gave.
QRectF placed(const Slot& slot, View* container, Frames& frames)
{
    QRectF rect = slot.rect;
    // Rules that name the superview read it at origin 0, in its bounds and not in its frame.
    const QRectF containerBounds(QPointF(0, 0), container->frame().size());
    // One value per LayoutAttribute. A later rule for the same attribute overwrites an earlier
    // one.
    std::optional<qreal> values[6];
    for (const auto& rule : slot.data->held()) {
        if (rule->isOwnSize())
            continue;
        // An edge rule with no second item takes its constant as the edge's position.
        qreal reference = 0;
        if (View* other = rule->toItem()) {
            // A sibling is read from its slot as worked out so far. A sibling that comes later in
            // subview order has not been placed yet.
            if (other == container)
                reference = attributeOf(containerBounds, rule->toAttribute());
            else if (const Slot* sibling = slotOf(frames, other))
                reference = attributeOf(sibling->rect, rule->toAttribute());
            else
                continue;
        }
        values[int(rule->attribute())] = reference * rule->multiplier() + rule->constant();
    }
    auto axis = [&rect](std::optional<qreal> lead, std::optional<qreal> trail, std::optional<qreal> size, bool horizontal) {
        qreal origin = horizontal ? rect.x() : rect.y();
        qreal length = horizontal ? rect.width() : rect.height();
        if (size)
            length = *size;
        // Two edges win over a size rule. For example, Left 10 and Right 110 give width 100.
        if (lead && trail) {
            origin = *lead;
            length = *trail - *lead;
        } else if (lead) {
            origin = *lead;
        } else if (trail) {
            // A trailing edge alone keeps the length and moves the origin back by it.
            origin = *trail - length;
        }
        if (horizontal)
            rect = QRectF(origin, rect.y(), length, rect.height());
        else
            rect = QRectF(rect.x(), origin, rect.width(), length);
    };
    axis(values[int(LayoutAttribute::Left)], values[int(LayoutAttribute::Right)], values[int(LayoutAttribute::Width)],
         true);
    // Running the own-size rules between the two axes lets a height taken from the width follow
    // the width the horizontal rules gave.
    rect = withOwnSize(slot.data, rect);
    axis(values[int(LayoutAttribute::Top)], values[int(LayoutAttribute::Bottom)], values[int(LayoutAttribute::Height)],
         false);
    return rect;
}

// Stores the rule in the item's layout data, which owns it, without laying anything out. The
// returned pointer comes from that layout data.
LayoutConstraint* add(View* item, LayoutAttribute attribute, View* toItem, LayoutAttribute toAttribute,
                      qreal multiplier, qreal constant)
{
    auto rule = std::make_unique<LayoutConstraint>(item, attribute, toItem, toAttribute, multiplier, constant);
    return item->layoutData().add(std::move(rule));
}

LayoutConstraint* store(View* item, LayoutAttribute attribute, View* toItem, LayoutAttribute toAttribute,
                        qreal multiplier, qreal constant)
{
    LayoutConstraint* added = add(item, attribute, toItem, toAttribute, multiplier, constant);
    Layout::ruleChanged(item);
    return added;
}

// Lays out the container's subviews; true when `subject` is one of them (its own size then
// taken with the rest).
bool resolveAll(View* container, const QSizeF& oldSize, const View* subject)
{
    // The container's frame already has its new size; oldSize is what autoresizing measures the
    // change from.
    const QSizeF newSize = container->frame().size();
    const ViewLayout* own = container->layoutDataIfAny();
    const bool spreads = own && !own->rows().isEmpty();
    Frames frames;
    // A container with rows counts as ruled even when none of its subviews has rules.
    bool ruled = spreads;
    bool found = false;
    // Slots follow forEachSubview's order, which is also the order in which placement rules run.
    container->forEachSubview([&frames, &ruled, &found, subject](View* view) {
        const ViewLayout* data = view->layoutDataIfAny();
        ruled = ruled || data;
        found = found || view == subject;
        frames.append(Slot{view, data, hasPlacement(data), QRectF()});
    });
    // Most containers (a key's title and picture, plain groups) carry no rule at all: nothing
    // to resolve, and this runs at every change of size of every view.
    if (!ruled)
        return found;
    // Every slot starts from its view's current frame, so a subview without rules keeps its frame.
    for (Slot& slot : frames)
        slot.rect = withOwnSize(slot.data, slot.view->frame());
    // Autoresizing applies only to subviews that have a mask and no placement rules.
    if (oldSize != newSize) {
        for (Slot& slot : frames) {
            if (slot.data && slot.data->autoresizingMask() != AutoresizingMask::None && !slot.placed)
                slot.rect = autoresized(slot.rect, slot.data->autoresizingMask(), oldSize, newSize);
        }
    }
    if (spreads) {
        for (const LayoutRow& row : own->rows())
            spread(row, newSize.width(), frames);
    }
    for (Slot& slot : frames) {
        if (slot.placed)
            slot.rect = placed(slot, container, frames);
    }
    // Setting only changed frames avoids resizing a view, and laying out its contents again, when
    // its frame stays the same.
    for (const Slot& slot : frames) {
        if (slot.rect != slot.view->frame())
            slot.view->setFrame(slot.rect);
    }
    // found is reported whether or not anything was ruled, so ruleChanged can skip applyOwnSize
    // for a subview.
    return found;
}

} // namespace

LayoutConstraint* Layout::constrain(View* item, LayoutAttribute attribute, View* toItem, LayoutAttribute toAttribute,
                                    qreal multiplier, qreal constant)
{
    return store(item, attribute, toItem, toAttribute, multiplier, constant);
}

LayoutConstraint* Layout::width(View* view, qreal constant)
{
    // No second item and a zero multiplier make this a constant own-size rule.
    return store(view, LayoutAttribute::Width, nullptr, LayoutAttribute::Width, kNoMultiplier, constant);
}

LayoutConstraint* Layout::height(View* view, qreal constant)
{
    return store(view, LayoutAttribute::Height, nullptr, LayoutAttribute::Height, kNoMultiplier, constant);
}

LayoutConstraint* Layout::heightFromWidth(View* view, qreal ratio)
{
    // Naming the view itself as the second item makes isOwnSize true, so withOwnSize's second pass
    // handles the rule.
    return store(view, LayoutAttribute::Height, view, LayoutAttribute::Width, ratio, 0);
}

QList<LayoutConstraint*> Layout::pinEdges(View* view)
{
    return pinEdges(view, view->superview());
}

QList<LayoutConstraint*> Layout::pinEdges(View* view, View* container)
{
    // Uses add rather than store so that adding the rules does not lay anything out.
    QList<LayoutConstraint*> rules;
    for (LayoutAttribute edge :
         {LayoutAttribute::Top, LayoutAttribute::Left, LayoutAttribute::Right, LayoutAttribute::Bottom})
        rules.append(add(view, edge, container, edge, kSameValue, 0));
    // The four edges laid out as one change: the view gets its frame once, not an edge at a time.
    ruleChanged(view);
    return rules;
}

LayoutConstraint* Layout::top(View* view, qreal constant)
{
    // The rule names the superview the view has at the time of the call.
    return store(view, LayoutAttribute::Top, view->superview(), LayoutAttribute::Top, kSameValue, constant);
}

LayoutConstraint* Layout::alignLeft(View* view, View* other, qreal constant)
{
    // If other is not a sibling in the same container, placed ignores the rule.
    return store(view, LayoutAttribute::Left, other, LayoutAttribute::Left, kSameValue, constant);
}

void Layout::spreadRow(View* container, const QList<View*>& views)
{
    // The default ends are EqualSpaces with zero insets.
    LayoutRow row;
    for (View* view : views)
        row.views.append(view);
    container->layoutData().addRow(row);
    // Resolving at the current size spreads the new row without any autoresizing.
    resolve(container);
}

void Layout::spreadRow(View* container, const QList<View*>& views, qreal leadingInset, qreal trailingInset)
{
    LayoutRow row;
    for (View* view : views)
        row.views.append(view);
    row.ends = LayoutRow::Ends::FixedInsets;
    row.leadingInset = leadingInset;
    row.trailingInset = trailingInset;
    container->layoutData().addRow(row);
    resolve(container);
}

void Layout::setAutoresizingMask(View* view, unsigned mask)
{
    // Nothing is laid out here; the mask takes effect at the next resolve whose old size differs.
    view->layoutData().setAutoresizingMask(mask);
}

void Layout::resolve(View* container)
{
    // Passing the current size as the old size means autoresizing does not run.
    resolve(container, container->frame().size());
}

void Layout::resolve(View* container, const QSizeF& oldSize)
{
    // No view is the subject here, so the result about membership is unused.
    if (container)
        resolveAll(container, oldSize, nullptr);
}

void Layout::applyOwnSize(View* view)
{
    // A view without layout data keeps its frame.
    const QRectF rect = withOwnSize(view->layoutDataIfAny(), view->frame());
    if (rect != view->frame())
        view->setFrame(rect);
}

void Layout::ruleChanged(View* view)
{
    // A view placed in its container takes its own size in the container's pass: one new
    // frame rather than two (its own size, then its place), each resizing it and laying its
    // contents out again.
    View* container = view->superview();
    // When the view is one of the container's subviews, the container's pass has already applied
    // its own size with the rest.
    if (container && resolveAll(container, container->frame().size(), view))
        return;
    // Reached when the view has no superview, or is not among its superview's subviews.
    applyOwnSize(view);
}
