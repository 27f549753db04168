/*
 * Builds one row of the operator list: a clear cell with white 14-point text, a second name label
 * to the right of the text label, and a select button whose normal and highlighted images mark the
 * chosen row. The constructor makes the subviews and layoutSubviews places them from the cell's
 * bounds.
 */
#include "setup/operator/OperatorSelectedCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr qreal kFontSize = 14;
// Two indentation levels of 10 points. Only half of it, 10, is added to the side inset to give the
// text's left edge.
constexpr qreal kIndentation = 2 * 10; // indentation level 2
constexpr qreal kSideInset = 20;
constexpr qreal kButtonSize = 22;

} // namespace

OperatorSelectedCell::OperatorSelectedCell()
    : TableViewCell(Style::Default, QString::fromLatin1(kIdentifier))
{
    setName(QString::fromLatin1(kIdentifier));
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    contentView()->setBackgroundColor(Qt::transparent);
    textLabel()->setTextColor(Qt::white);
    textLabel()->setFont(systemFont(kFontSize));

    m_nameLabel = new Label();
    m_nameLabel->setName(QStringLiteral("nameLabel"));
    m_nameLabel->setTextColor(Qt::white);
    m_nameLabel->setFont(systemFont(kFontSize));
    contentView()->addSubview(m_nameLabel);

    m_selectButton = new Button(QRectF(0, 0, kButtonSize, kButtonSize));
    m_selectButton->setName(QStringLiteral("selectButton"));
    m_selectButton->setImage(ImageView::imageNamed(QString::fromLatin1(kSelectImage)));
    m_selectButton->setImage(ImageView::imageNamed(QString::fromLatin1(kSelectHighlightedImage)), ControlState::Highlighted);
    m_selectButton->setAdjustsImageWhenHighlighted(false);
    // The button only shows whether the row is chosen. With interaction off, a tap on it goes to
    // the row and so to the table's selection.
    m_selectButton->setUserInteractionEnabled(false);
    contentView()->addSubview(m_selectButton);
}

void OperatorSelectedCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    if (!m_selectButton || !m_nameLabel)
        return; // still being made
    const QRectF all = bounds();
    // Example for a 320 by 48 cell: the button's left is 320 - 20 - 22 = 278, and its top is (48 -
    // 22) / 2 = 13.
    const qreal buttonLeft = all.width() - kSideInset - kButtonSize;
    m_selectButton->setFrame(QRectF(buttonLeft, (all.height() - kButtonSize) / 2, kButtonSize, kButtonSize));
    const qreal textLeft = kSideInset + kIndentation / 2;
    // Example: the text starts at 20 + 10 = 30 and gets 278 - 30 - 8 = 240 points, ending 8 points
    // before the button. The clamp keeps a very narrow cell at zero width, never negative.
    const qreal textWidth = std::max<qreal>(0, buttonLeft - textLeft - 8);
    // The text label takes 60 % of the width, 144 of 240, and the name label takes the other 96
    // points, from 174.
    textLabel()->setFrame(QRectF(textLeft, 0, textWidth * 0.6, all.height()));
    m_nameLabel->setFrame(QRectF(textLeft + textWidth * 0.6, 0, textWidth * 0.4, all.height()));
}
