/*
 * Builds the subscription editor's view: two title labels, then one TouchView per category, all
 * entered into an OrderCells shared with the cells. viewDidLoad runs buildTitles, then buildCells,
 * then layOutForWidth, and layOutForWidth does nothing until both labels exist. Later layout
 * passes lay the grid out again only when the view's width has changed. Movable cells get keyboard
 * actions that call shift, which moves a cell within its own section and animates the rest.
 * viewDidAppear adds a corner back button whose tap runs close, which slides the view up and
 * detaches the controller.
 */
#include "news/list/OrderViewController.h"

#include "news/list/OrderCells.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyCommands.h"
#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"

namespace {

const QColor kTitleColor(187, 1, 1);
// The platform's plain grey.
constexpr auto kTitle = "我的订阅";
constexpr auto kMoreTitle = "更多频道";
constexpr qreal kTitleY = 25;
constexpr qreal kTitleWidth = 100;
constexpr qreal kTitleHeight = 40;
constexpr qreal kTitleFontSize = 23;
constexpr qreal kMoreTitleHeight = 20;
constexpr qreal kMoreTitleFontSize = 16;

// Two categories match only when both their id and their name are equal.
bool sameCategory(const NewsCategory& a, const NewsCategory& b)
{
    return a.cid == b.cid && a.cname == b.cname;
}

} // namespace

using OrderGrid::Section;

OrderViewController::OrderViewController(const QList<NewsCategory>& categories,
                                         const QList<NewsCategory>& hiddenCategories, QObject* parent)
    : ViewController(parent)
    , m_categories(categories)
    , m_hiddenCategories(hiddenCategories)
    , m_cells(std::make_shared<OrderCells>())
{
}

OrderViewController::~OrderViewController() = default;

void OrderViewController::setDisableCates(const QList<NewsCategory>& categories)
{
    m_disableCates = categories;
}

// The screen's own root view, which tells the editor when its width changes; clear, the opener
// gives it its ground.
void OrderViewController::loadView()
{
    ViewController::loadView();
    view()->setName(QStringLiteral("orderView"));
    view()->setBackgroundColor(Qt::transparent);
}

void OrderViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    buildTitles();
    buildCells();
    layOutForWidth();
}

void OrderViewController::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    layOutForWidth();
}

qreal OrderViewController::titleX(qreal width)
{
    // For a width of 375 the titles start at 137.5.
    return (width - kTitleWidth) / 2;
}

// The grid spreads over the editor's width and the titles stay in its middle; a width already
// laid out is left alone, so a cell under the finger keeps its place.
void OrderViewController::layOutForWidth()
{
    if (!m_titleLabel || !m_titleLabel2)
        return; // still being built
    const qreal width = view()->bounds().width();
    // A zero width before the first layout, or a width already handled, leaves every frame as it
    // is.
    if (width <= 0 || width == m_laidOutWidth)
        return;
    m_laidOutWidth = width;
    const qreal x = titleX(width);
    m_titleLabel->setFrame(QRectF(x, kTitleY, kTitleWidth, kTitleHeight));
    // The second title keeps its current height position, which OrderCells sets from the
    // subscribed count.
    m_titleLabel2->setFrame(QRectF(x, m_titleLabel2->frame().y(), kTitleWidth, kMoreTitleHeight));
    // The columns are set before place, which reads them for every slot.
    m_cells->setColumns(OrderGrid::Columns::forWidth(width));
    m_cells->place();
}

void OrderViewController::buildTitles()
{
    m_titleLabel = new Label(QRectF(titleX(view()->bounds().width()), kTitleY, kTitleWidth, kTitleHeight));
    m_titleLabel->setName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(systemFont(kTitleFontSize));
    m_titleLabel->setTextAlignment(Qt::AlignCenter);
    m_titleLabel->setTextColor(kTitleColor);
    m_titleLabel->setText(QString::fromUtf8(kTitle));
    view()->addSubview(m_titleLabel);

    // The second title starts under a grid of all the given categories; from then on OrderCells
    // moves it as cells change sections.
    const int s = OrderGrid::array2StartY(m_categories.size());
    m_titleLabel2 = new Label(QRectF(m_titleLabel->frame().x(), OrderGrid::moreTitleY(s), kTitleWidth, kMoreTitleHeight));
    m_titleLabel2->setName(QStringLiteral("titleLabel2"));
    m_titleLabel2->setFont(systemFont(kMoreTitleFontSize));
    m_titleLabel2->setTextAlignment(Qt::AlignCenter);
    m_titleLabel2->setTextColor(SystemColors::secondaryText());
    m_titleLabel2->setText(QString::fromUtf8(kMoreTitle));
    view()->addSubview(m_titleLabel2);
    m_cells->setMoreTitle(m_titleLabel2);
}

// Only the programme's own categories can be fixed: a hidden category is never one of them.
TouchView::Fixing OrderViewController::fixingOf(const NewsCategory& category) const
{
    // A linear scan over the fixed categories, matched by id and name.
    for (const NewsCategory& fixed : m_disableCates) {
        if (sameCategory(fixed, category))
            return TouchView::Fixing::Fixed;
    }
    return TouchView::Fixing::Movable;
}

void OrderViewController::buildCells()
{
    const auto add = [this](const NewsCategory& category, TouchView::Fixing fixing, Section section) {
        // Each cell shares the OrderCells list object, so it can read and change the arrangement
        // itself.
        auto* cell = new TouchView(category, fixing, m_cells);
        cell->setName(QStringLiteral("cell%1").arg(category.cid));
        // Fixed cells get no keyboard actions, so they can't be moved by keys.
        if (fixing == TouchView::Fixing::Movable) {
            QPointer<OrderViewController> self(this);
            // The actions hold the controller weakly and do nothing once it is gone.
            KeyCommands::setAction(cell, KeyCommands::Command::MoveEarlier, [self, cell] {
                if (self)
                    self->shift(cell, -1);
            });
            KeyCommands::setAction(cell, KeyCommands::Command::MoveLater, [self, cell] {
                if (self)
                    self->shift(cell, 1);
            });
        }
        m_cells->append(cell, section);
        view()->addSubview(cell);
    };
    // Cells are appended in the order given, so each grid starts in the categories' own order;
    // hidden categories are always movable.
    for (const NewsCategory& category : std::as_const(m_categories))
        add(category, fixingOf(category), Section::Subscribed);
    for (const NewsCategory& category : std::as_const(m_hiddenCategories))
        add(category, TouchView::Fixing::Movable, Section::More);
    m_cells->place();
}

void OrderViewController::shift(TouchView* cell, int by)
{
    const Section section = cell->section();
    const qsizetype to = m_cells->indexOf(cell) + by;
    // In the subscribed section the fixed cells occupy the first places: with two fixed cells, a
    // move to index 1 is refused.
    const qsizetype first = section == Section::Subscribed ? m_cells->fixedCount() : 0;
    // A step past either end is refused as well, so the cell stays put and nothing animates.
    if (to < first || to >= m_cells->list(section).size())
        return;
    m_cells->move(cell, section, to);
    m_cells->layOut();
}

void OrderViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    const QRectF bounds = view()->bounds();
    // The button is created on the first appearance only, but it is moved to the bottom-right
    // corner of the current bounds on every appearance.
    if (!m_backButton) {
        m_backButton = new Button(QRectF());
        m_backButton->setName(QStringLiteral("backButton"));
        m_backButton->setImage(ImageView::imageNamed(QString::fromLatin1(kBackImage)));
        m_backButton->setImage(ImageView::imageNamed(QString::fromLatin1(kBackSelectedImage)), ControlState::Highlighted);
        m_backButton->addTarget(ControlEvent::TouchUpInside, [this](Control*) { close(); });
        view()->addSubview(m_backButton);
    }
    m_backButton->setFrame(
        QRectF(bounds.width() - kButtonWidth, bounds.height() - kButtonHeight, kButtonWidth, kButtonHeight));
}

void OrderViewController::close()
{
    // Repeated taps while the slide runs are ignored.
    if (m_closing)
        return;
    m_closing = true;
    const QRectF frame = view()->frame();
    QPointer<OrderViewController> self(this);
    // The view slides up by its own height before it is taken out.
    View::animate(kCloseDuration, [this, frame] { view()->setFrame(frame.translated(0, -frame.height())); },
                  [self](bool) {
                      // The completion checks the guarded pointer because the controller may be
                      // gone by the time the slide ends.
                      if (!self)
                          return;
                      self->view()->removeFromSuperview();
                      self->removeFromParentViewController();
                      ViewController::releaseLater(self);
                  });
}

int OrderViewController::array2StartY() const
{
    return m_cells->array2StartY();
}

QList<TouchView*> OrderViewController::subscribedCells() const
{
    // A copy of the current list, in grid order.
    return m_cells->list(Section::Subscribed);
}

QList<TouchView*> OrderViewController::moreCells() const
{
    return m_cells->list(Section::More);
}
