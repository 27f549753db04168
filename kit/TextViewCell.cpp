/*
 * Builds a form row with a title label above a multi-line text view, both inset 15 points from
 * each side of the content view. The title is 30 points high at y 4, and the text view takes the
 * height left below it.
 */
#include "kit/TextViewCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

namespace {

constexpr qreal kInset = 15;
constexpr qreal kTitleHeight = 30;

} // namespace

TextViewCell::TextViewCell(Style style, const QString& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    m_titleLabel = new Label();
    m_titleLabel->setFont(systemFont(15));
    m_textView = new TextView();
    contentView()->addSubview(m_titleLabel);
    contentView()->addSubview(m_textView);
    layoutSubviews();
}

void TextViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // Returns early when called before the constructor has made the subviews.
    if (!m_titleLabel)
        return;
    const QRectF all = contentView()->bounds();
    m_titleLabel->setFrame(QRectF(kInset, 4, all.width() - 2 * kInset, kTitleHeight));
    // A 100-high content view gives the text view y 34 and height 62. The height never goes below
    // 0 on a very short cell.
    m_textView->setFrame(QRectF(kInset, kTitleHeight + 4, all.width() - 2 * kInset,
                                std::max<qreal>(0, all.height() - kTitleHeight - 8)));
}
