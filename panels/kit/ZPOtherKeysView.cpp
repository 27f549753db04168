/*
 * Lays out a grid of rounded-corner keys from a list of key names and reports the height it needs.
 * Both updateKeysWith forms go through layoutKeys, which pins each row's top, puts later keys
 * under the first row's columns and sums the height. updateConstraints then writes that height
 * into a rule named viewHeight, creating it on first use. Taps on keys of the first form reach
 * keyDidClick, which maps the key's tag back to its stored key name.
 */
#include "panels/kit/ZPOtherKeysView.h"

#include "helpers/AppConfigure.h"
#include "kit/ScreenMetrics.h"
#include "panels/kit/KeyButtonLook.h"
#include "panels/kit/RDRoundCornerButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"

#include <algorithm>

namespace {

constexpr int kDefaultColumns = 3;
constexpr qreal kRowGap = 20;
constexpr qreal kMinimumTitleScale = 0.1;
constexpr qreal kTitleSideInset = 8;
const QString kHeightRuleName = QStringLiteral("viewHeight");

} // namespace

ZPOtherKeysView::ZPOtherKeysView(const QRectF& frame)
    : View(frame)
{
}

qreal ZPOtherKeysView::keyHeight(qreal w)
{
    // One key is 79 design units times 89/168; at a factor of 1 that is about 41.85.
    return ScreenMetrics::scale(w, ScreenMetrics::kPanelDesignWidth) * 79 * 89 / 168;
}

double ZPOtherKeysView::updateKeysWith(const QStringList& keys, const QStringList& names)
{
    layoutKeys(keys, names, kDefaultColumns, Wiring::KeyDidClick);
    return m_viewHeight;
}

QList<RDRoundCornerButton*> ZPOtherKeysView::updateKeysWith(const QStringList& keys, const QStringList& names,
                                                            int column)
{
    // A cap below one would leave no column to put a key in.
    return layoutKeys(keys, names, std::max(1, column), Wiring::None);
}

QList<RDRoundCornerButton*> ZPOtherKeysView::layoutKeys(const QStringList& keys, const QStringList& names,
                                                        int columnCap, Wiring wiring)
{
    // Given names are used only in a Chinese interface; otherwise every title is the key name.
    const bool useNames = AppConfigure::isChinese();
    m_keysArray = keys;
    const int n = int(keys.size());
    // Columns never exceed the key count: 2 keys with a cap of 3 make a single row of 2 columns.
    const int columns = std::min(n, columnCap);
    const qreal h = keyHeight(keyScreenWidth());
    // This is ceiling division: 7 keys in 3 columns make 3 rows. No keys make 0 rows and a height
    // of 0.
    const int rows = columns > 0 ? (n + columns - 1) / columns : 0;
    qreal top = 0;
    int completedRows = 0;
    QList<RDRoundCornerButton*> placed;
    for (int i = 0; i < n; ++i) {
        auto* key = new RDRoundCornerButton();
        // names.value returns an empty string past its end, so a shorter names list falls back to
        // the key names.
        const QString name = useNames ? names.value(i) : QString();
        key->setTitle(name.isEmpty() ? keys.at(i) : name);
        key->setTitleAdjustsFontSizeToFitWidth(true, kMinimumTitleScale);
        key->setTitleLineBreakMode(Label::LineBreakMode::Clipping);
        key->setTitleEdgeInsets(EdgeInsets{0, kTitleSideInset, 0, kTitleSideInset});
        if (wiring == Wiring::KeyDidClick)
            key->addTarget(ControlEvent::TouchUpInside, [this](Control* sender) { keyDidClick(sender); });
        // The tag is the key's index into m_keysArray, which keyDidClick reads back.
        key->setTag(i);
        // The key's rules before it joins the grid, which then lays out once for it.
        Layout::constrain(key, LayoutAttribute::Top, this, LayoutAttribute::Top, 1, top);
        // From the second row on, key i sits under first-row key i % columns: with 3 columns, key
        // 4 aligns with key 1.
        if (i >= columns)
            Layout::alignLeft(key, placed.at(i % columns));
        addSubview(key);
        placed.append(key);
        // The first row is spread once it is complete; later rows follow it through alignLeft.
        if (i == columns - 1)
            Layout::spreadRow(this, QList<View*>(placed.begin(), placed.end()));
        // Each full row adds a key height plus the 20-unit gap. With 7 keys in 3 columns, keys 2
        // and 5 bring top to 2h+40, and key 6 closes the partial last row with h, giving 3h+40.
        // With 6 keys the trailing gap stays, giving 2h+40.
        if (placed.size() % columns == 0) {
            top += h + kRowGap;
            ++completedRows;
        } else if (i == n - 1 && completedRows == rows - 1) {
            top += h;
        }
    }
    m_viewHeight = top;
    // Constraints are updated at once, so the height rule holds the new height when the caller
    // returns.
    setNeedsUpdateConstraints();
    updateConstraintsIfNeeded();
    return placed;
}

void ZPOtherKeysView::keyDidClick(Control* button)
{
    // Without a block or a sender, the tap is dropped.
    if (!m_keyDidClick || !button)
        return;
    const int index = button->tag();
    // Tags outside the current key list are ignored.
    if (index >= 0 && index < m_keysArray.size())
        m_keyDidClick(m_keysArray.at(index));
}

LayoutConstraint* ZPOtherKeysView::heightConstraint() const
{
    return constraintNamed(kHeightRuleName);
}

void ZPOtherKeysView::updateConstraints()
{
    // The named rule is reused, so repeated layouts change one rule instead of adding another.
    if (LayoutConstraint* rule = heightConstraint()) {
        rule->setConstant(m_viewHeight);
    } else {
        Layout::height(this, m_viewHeight)->setIdentifier(kHeightRuleName);
    }
    View::updateConstraints();
}
