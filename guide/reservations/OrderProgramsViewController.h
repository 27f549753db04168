#pragma once

#include "kit/BaseViewController.h"
#include "data/db/OrderedLivPgm.h"
#include "guide/reservations/LocalNotification.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <QList>
#include <QPointer>

#include <optional>

class Button;
class PGMItemView;

// The reserved programmes ("预约节目"): every stored reservation as a programme tile, three to
// a row, read again from the app database each time the screen appears. A tile opens the
// programme's detail; in edit mode each tile carries a delete button that deletes the stored
// reservation and then cancels its reminders. A delete the store refuses keeps the tile and
// says so. Opened by the set-top-box settings under the nib name "OrderProgramsViewController".
class OrderProgramsViewController final : public BaseViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kNibName = "OrderProgramsViewController";
    static constexpr auto kTitle = "预约节目";
    static constexpr auto kEmptyMessage = "您还没有预约节目！";
    static constexpr auto kDeleteFailed = "删除失败，请稍后再试";
    static constexpr auto kCellIdentifier = "livePmg_cell";
    static constexpr int kTileTagBase = 10000;
    static constexpr int kDeleteTagOffset = 10000;
    static constexpr int kTilesPerRow = 3;
    static constexpr qreal kTileTop = 8;
    static constexpr qreal kMessageTop = 40;

    // Tile i of a row on a screen S wide, keeping the nib's proportions.
    [[nodiscard]] static QRectF tileFrame(qreal screenWidth, int index);
    // The row height for a screen S and a table W wide: a 99-point tile's 52/33 on 320 points.
    [[nodiscard]] static qreal rowHeight(qreal screenWidth, qreal tableWidth);
    // "2016-05-12 20:00:00" → "05-12 20:00播".
    [[nodiscard]] static QString tileTime(const QString& broadcastTime);
    [[nodiscard]] static int numberOfTabLine(int count, int rowCount);

    explicit OrderProgramsViewController(QObject* parent = nullptr);
    ~OrderProgramsViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void setEditing(bool editing, bool animated) override;
    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }

    void removeFavoritePgm(Button* sender);
    void showLivePgmDetial(Button* sender);
    void editCurrentTab(bool hidden);
    void updateEditingVisible();

    // TableViewDataSource / TableViewDelegate
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRow(TableView* tableView, const IndexPath& indexPath) override;

    // What tests read.
    [[nodiscard]] TableView* mainTabView() const { return m_mainTabView; }
    [[nodiscard]] Label* messageLabel() const { return m_messageLabel; }
    [[nodiscard]] QList<OrderedLivPgmPtr> orderPgms() const { return m_marrOrderPgms; }
    [[nodiscard]] PGMItemView* tileAt(int index) const;

private:
    void searchOrderedPgmsFromDatabase();
    PGMItemView* loadOrderTabCellItemView(int tag);
    void updateOrderPgmItemViewCell(TableViewCell* cell, const IndexPath& indexPath);
    void configOrderPmgItemView(PGMItemView* tile, const OrderedLivPgm& program);
    // The reminders cancelled; nothing (none cancelled) when a cancel could not be kept.
    std::optional<QList<LocalNotification>> removeOrderPgmFromLocalNotificatonForPid(qint64 pid, qint64 cid);
    void showMessageOnTableView(const QString& message);
    void removeMessageView();
    [[nodiscard]] qreal screenWidth() const;

    QList<OrderedLivPgmPtr> m_marrOrderPgms;
    QPointer<TableView> m_mainTabView;
    QPointer<Label> m_messageLabel;
    QPointer<BarButtonItem> m_editItem;
    // The bar's look before this screen darkened it, given back when it leaves.
    std::optional<QColor> m_savedTitleColor;
    std::optional<QColor> m_savedTintColor;
};
