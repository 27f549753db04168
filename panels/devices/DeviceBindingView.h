#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class Button;
class Label;
class RemoteDevice;
class TableViewCell;

// The overlay that lists the user's TV remotes so that one of them can be bound into a box
// remote: a title, one row per TV remote with a round mark (one marked at a time) and "确定",
// or an explanation when there is no TV remote. A row is marked by a tap on its mark or anywhere
// else on it. Reads the TV remotes once, when made; confirming
// hands the marked remote's local id (null when none is marked) to the finished block.
class DeviceBindingView final : public View, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT

public:
    using FinishedBlock = std::function<void(const QString& localDeviceId)>;

    static constexpr auto kTitle = "绑定电视机遥控器";
    static constexpr auto kConfirmTitle = "确定";
    static constexpr auto kNoTvText = "你尚未创建任何的电视机遥控器，创建电视机遥控器后，可以通过绑定操作，在这里就可以直接开关电视机的电源。";
    static constexpr auto kMarkImage = "icon_round_gray.png";
    static constexpr auto kMarkedImage = "btn_check.png";

    explicit DeviceBindingView(const QRectF& frame);

    void didFinishedBindingBlock(FinishedBlock block) { m_finishedBindingBlock = std::move(block); }
    void selectedTV(Button* mark);
    void saveBinding(Button* confirm);
    [[nodiscard]] TableViewCell* createCell(int row);

    [[nodiscard]] QString bindingDeviceId() const { return m_bindingDeviceId; }
    [[nodiscard]] const QList<std::shared_ptr<RemoteDevice>>& devices() const { return m_marrDevice; }
    [[nodiscard]] QList<Button*> selectedButtons() const;
    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] TableView* tableView() const { return m_tableView; }
    [[nodiscard]] Button* confirmButton() const { return m_confirmButton; }
    [[nodiscard]] Label* emptyLabel() const { return m_emptyLabel; }

    // TableViewDataSource.
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    // TableViewDelegate: a tap anywhere on a row (Space or Enter on it) marks its TV as its round
    // mark does.
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

private:
    void buildList();
    void buildEmptyText();

    FinishedBlock m_finishedBindingBlock;
    QList<std::shared_ptr<RemoteDevice>> m_marrDevice;
    QList<QPointer<TableViewCell>> m_marrCells;
    QList<QPointer<Button>> m_marrSelectedButtons;
    QString m_bindingDeviceId;
    QPointer<Label> m_titleLabel;
    QPointer<TableView> m_tableView;
    QPointer<Button> m_confirmButton;
    QPointer<Label> m_emptyLabel;
};
