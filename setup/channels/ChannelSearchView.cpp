/*
 * Builds the search page's four subviews once and places them on each layout. The round button is
 * pinned to the top right, and the field's picture fills the space to its left. The text field
 * sits inside that picture past a left inset that depends on the width. The table fills everything
 * below kListTop.
 */
#include "setup/channels/ChannelSearchView.h"

#include "platform/core/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace {

constexpr auto kFieldBackground = "bg_search_field";
constexpr qreal kTop = 12;
constexpr qreal kSide = 12;
constexpr qreal kButtonWidth = 64;
constexpr qreal kButtonHeight = 32;
constexpr qreal kGap = 10;
constexpr qreal kListTop = 56;

} // namespace

ChannelSearchView::ChannelSearchView(const QRectF& frame)
    : View(frame)
{
    setName(QStringLiteral("ChannelSearchView"));
    m_fieldBackground = new ImageView(ImageView::imageNamed(QString::fromLatin1(kFieldBackground)));
    m_fieldBackground->setName(QStringLiteral("searchFieldBackground"));
    m_fieldBackground->setContentMode(ContentMode::ScaleToFill);
    m_searchField = new TextField();
    m_searchField->setName(QStringLiteral("searchField"));
    m_searchField->setTextColor(Qt::white);
    m_searchField->setFont(systemFont(14));
    m_searchField->setPlaceholder(localizedString(QStringLiteral("输入频道名称")));
    m_searchButton = new Button();
    m_searchButton->setName(QStringLiteral("searchButton"));
    m_searchButton->setTitle(localizedString(QStringLiteral("搜索")));
    m_searchButton->setTitleColor(Qt::white);
    m_searchButton->titleLabel()->setFont(systemFont(14));
    m_searchButton->setBorderWidth(1);
    m_searchButton->setBorderColor(QColor(255, 255, 255, 77));
    m_searchTableView = new TableView();
    m_searchTableView->setName(QStringLiteral("searchTableView"));
    m_searchTableView->setBackgroundColor(Qt::transparent);
    addSubview(m_fieldBackground);
    addSubview(m_searchField);
    addSubview(m_searchButton);
    addSubview(m_searchTableView);
}

qreal ChannelSearchView::leftInset(qreal screenWidth)
{
    // The edges of each range: 414 gives 38, 375 gives 32, and exactly 320 gives 28.
    if (screenWidth >= 414)
        return 38;
    if (screenWidth > 320)
        return 32;
    return 28;
}

void ChannelSearchView::layoutSubviews()
{
    const QRectF all = bounds();
    m_searchButton->setFrame(QRectF(all.width() - kSide - kButtonWidth, kTop, kButtonWidth, kButtonHeight));
    // A corner radius of half the height makes the button's ends fully round.
    m_searchButton->setCornerRadius(kButtonHeight / 2);
    // The field takes its picture's height and is centred on the button's centre line.
    const QSizeF picture = ImageView::pointSize(m_fieldBackground->image());
    // An image with no size falls back to the button's height, so the field never collapses to
    // zero height.
    const qreal fieldHeight = picture.isEmpty() ? kButtonHeight : picture.height();
    // For a view 375 wide, the button starts at 375-12-64 = 299 and the field is 299-10-12 = 277
    // wide. With inset 32 the text field starts at 44 and is 277-32-10 = 235 wide.
    const qreal fieldWidth = m_searchButton->frame().left() - kGap - kSide;
    const QRectF field(kSide, m_searchButton->frame().center().y() - fieldHeight / 2, fieldWidth, fieldHeight);
    m_fieldBackground->setFrame(field);
    const qreal inset = leftInset(all.width());
    m_searchField->setFrame(field.adjusted(inset, 0, -kGap, 0));
    // max keeps the list at zero height when the view is shorter than kListTop rather than giving
    // it a negative height.
    m_searchTableView->setFrame(QRectF(0, kListTop, all.width(), std::max<qreal>(0, all.height() - kListTop)));
}
