#pragma once

#include "kit/BaseViewController.h"
#include "engine/CXRequestHelper.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "setup/wizard/WizardStep.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class ConnectScheme;

// The first step of adding a remote while the IR accessory is not connected ("选择遥控配件"):
// the accessory kinds the engine keeps as a grid of six squares (picture and name), the
// description and buy link of the highlighted kind, a help page, a shop page and the next
// button. It shows the stored kinds at once and replaces them with the code library's list
// when that list has a newer version (no message either way). While something is in the
// headphone jack, a tap on a kind connects that kind, as the accessory chooser's does. It moves
// on to the device type step when the accessory gets connected or the user taps next. Leaving
// the stack cancels its own request; being covered cancels nothing.
class RDRemoteTypesController final : public WizardStep<BaseViewController>,
                                      public CollectionViewDataSource,
                                      public CollectionViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kNibName = "RDRemoteTypesController";
    static constexpr auto kTitle = "选择遥控配件";
    static constexpr auto kHelpPage = "10300";
    static constexpr int kItemCount = 6;

    explicit RDRemoteTypesController(QObject* parent = nullptr);
    ~RDRemoteTypesController() override;

    // The side of a grid square on a screen W points wide: (W + 1) / 3.
    [[nodiscard]] static qreal cellSide(qreal screenWidth);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // Actions.
    void helpButtonClick();
    void shopAction();
    void nextButtonClick();
    void deviceDidConnect() override;

    // Refresh from the code library.
    void requestRemoteControlSystemList();
    void handleSystemList(const QJsonValue& answer);

    // Grid.
    int numberOfItems(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItem(CollectionView* collectionView, const IndexPath& indexPath) override;
    std::optional<QSizeF> sizeForItem(CollectionView* collectionView, const IndexPath& indexPath) override;
    std::optional<qreal> minimumLineSpacing(CollectionView* collectionView, int section) override;
    std::optional<qreal> minimumInteritemSpacing(CollectionView* collectionView, int section) override;
    bool shouldSelectItem(CollectionView* collectionView, const IndexPath& indexPath) override;
    void didSelectItem(CollectionView* collectionView, const IndexPath& indexPath) override;
    void highlightCellAtIndexPath(int item);
    void cancelHilightAtIndexPath(int item);

    [[nodiscard]] const QList<std::shared_ptr<ConnectScheme>>& rcSystemList() const { return m_rcSystemList; }
    [[nodiscard]] CollectionView* collectionView() const { return m_collectionView; }
    [[nodiscard]] Label* descLabel() const { return m_descLabel; }
    [[nodiscard]] QString shopURL() const { return m_shopURL; }
    [[nodiscard]] Button* shopButton() const { return m_shopButton; }
    [[nodiscard]] Button* nextButton() const { return m_nextButton; }
    // How many times the grid was reloaded after the view was set up.
    [[nodiscard]] int reloadCount() const { return m_reloads; }

private:
    void buildGrid();
    void buildDescription();
    void buildButtons();
    void layoutViews();

    QList<std::shared_ptr<ConnectScheme>> m_rcSystemList;
    QString m_shopURL;
    CXRequestHelper::Handle m_request;
    QPointer<ImageView> m_background;
    QPointer<CollectionView> m_collectionView;
    QPointer<Label> m_descLabel;
    QPointer<Button> m_shopButton;
    QPointer<Button> m_nextButton;
    int m_reloads = 0;
};
