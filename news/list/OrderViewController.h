#pragma once

#include "data/records/NewsCategory.h"
#include "news/list/TouchView.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>

#include <memory>

class Button;
class Label;
class OrderCells;

// The news subscription editor laid over a programme's news list: "我的订阅" with the
// programme's categories and "更多频道" with the hidden ones, as grids of cells that are dragged
// or tapped between the two; the fixed categories stay in front. The arrangement lives only in
// the editor's cell lists: nothing stores it and nothing reads it back. The corner button closes
// the editor. Alt+Up and Alt+Down move the cell with the keyboard's focus one place within its
// section. The grids and titles are laid out for the editor's width (titleX,
// OrderGrid::Columns::forWidth).
class OrderViewController final : public ViewController {
    Q_OBJECT

public:
    static constexpr qreal kButtonWidth = 56;
    static constexpr qreal kButtonHeight = 44;
    static constexpr auto kBackImage = "order_back.png";
    static constexpr auto kBackSelectedImage = "order_back_select.png";
    static constexpr double kCloseDuration = 0.5;

    OrderViewController(const QList<NewsCategory>& categories, const QList<NewsCategory>& hiddenCategories,
                        QObject* parent = nullptr);
    ~OrderViewController() override;

    // The fixed categories; they count only when set before the view loads.
    void setDisableCates(const QList<NewsCategory>& categories);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

    // The left edge of both titles, centred over an editor of that width.
    [[nodiscard]] static qreal titleX(qreal width);

    // Slides the editor up and takes it out of the screen that holds it.
    void close();

    [[nodiscard]] const QList<NewsCategory>& disableCates() const { return m_disableCates; }
    [[nodiscard]] int array2StartY() const;
    [[nodiscard]] QList<TouchView*> subscribedCells() const;
    [[nodiscard]] QList<TouchView*> moreCells() const;
    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] Label* titleLabel2() const { return m_titleLabel2; }
    [[nodiscard]] Button* backButton() const { return m_backButton; }

private:
    void buildTitles();
    void buildCells();
    [[nodiscard]] TouchView::Fixing fixingOf(const NewsCategory& category) const;
    // Moves a cell `by` places within its section, as a drag there would: never before the fixed
    // cells nor past either end.
    void shift(TouchView* cell, int by);
    void layOutForWidth();

    QList<NewsCategory> m_categories;
    QList<NewsCategory> m_hiddenCategories;
    QList<NewsCategory> m_disableCates;
    std::shared_ptr<OrderCells> m_cells;
    QPointer<Label> m_titleLabel;
    QPointer<Label> m_titleLabel2;
    QPointer<Button> m_backButton;
    bool m_closing = false;
    qreal m_laidOutWidth = 0;
};
