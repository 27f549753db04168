/*
 * Places a title label and a text field side by side across the content view, both in a 15-point
 * system font. The layout runs once from the constructor and again on every layoutSubviews.
 */
#include "kit/TextFieldCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace {

constexpr qreal kInset = 15;
constexpr qreal kTitleWidth = 80;

} // namespace

TextFieldCell::TextFieldCell(Style style, const QString& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    m_titleLabel = new Label();
    m_titleLabel->setFont(systemFont(15));
    m_inputField = new TextField();
    m_inputField->setFont(systemFont(15));
    contentView()->addSubview(m_titleLabel);
    contentView()->addSubview(m_inputField);
    // Called directly so both views have frames before the first layout pass.
    layoutSubviews();
}

void TextFieldCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // Skips the layout until the subviews exist.
    if (!m_titleLabel)
        return;
    const QRectF all = contentView()->bounds();
    m_titleLabel->setFrame(QRectF(kInset, 0, kTitleWidth, all.height()));
    // The field takes the rest of the row: at width 320 it starts at x 95 and is 320 − 80 − 30 =
    // 210 wide, clamped at 0 on narrow rows.
    m_inputField->setFrame(QRectF(kInset + kTitleWidth, 0, std::max<qreal>(0, all.width() - kTitleWidth - 2 * kInset),
                                  all.height()));
}
