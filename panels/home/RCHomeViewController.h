#pragma once

#include "kit/BaseViewController.h"
#include "panels/home/QRCodeScanDelegate.h"
#include "panels/home/RemoteImport.h"
#include "platform/store/FetchedResultsController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>

class CXRequestHelper;
class RCDeviceCollectionViewCell;
class RCTitleView;
class RemoteDevice;
class TapGestureRecognizer;

// The home for remotes: one cell per stored remote (type icon, brand, own name, quick power key)
// followed by the add cell, in a grid kept live by a query on the engine's store. From here the
// user opens a remote, starts the add-remote flow, switches fans, air conditioners and lights on
// and off (the on flag is the "ARPowerKey" of the remote's panel state in the user defaults,
// shown again whenever it changes, also when a panel changed it),
// deletes remotes in the edit mode (long press; a tap elsewhere ends it), opens the shop page of
// the advert button ("ShopKey" in the user defaults) and the QR scanner. A QR code the scanner
// reads imports the remotes it names: the home asks the IR code library for them on a client of
// its own and stores them; the live query lists them. The title view's dot shows whether the IR
// accessory is connected while the screen is visible. Keys go to the engine through the facade.
// The grid follows the rules of RCHomeGrid; the import is a RemoteImport.
class RCHomeViewController final : public BaseViewController,
                             public CollectionViewDataSource,
                             public CollectionViewDelegate,
                             public FetchedResultsControllerDelegate,
                             public QRCodeScanDelegate {
    Q_OBJECT

public:
    using DevicePtr = std::shared_ptr<RemoteDevice>;

    static constexpr auto kStoryboard = "WIFIStoryboard";
    static constexpr auto kSceneIdentifier = "RCHomeNavigation";
    static constexpr auto kScannerSegue = "QRViewController";
    static constexpr auto kShopKey = "ShopKey";
    static constexpr auto kPowerKey = "ARPowerKey";
    static constexpr auto kPanelStatePrefix = "LocalDeviceIdKey";

    explicit RCHomeViewController(QObject* parent = nullptr);
    ~RCHomeViewController() override;

    // The scene: this screen as the root of a navigation stack.
    [[nodiscard]] static NavigationController* makeNavigation();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }
    [[nodiscard]] bool prefersStatusBarHidden() const override { return false; }
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;
    [[nodiscard]] bool shouldAutorotate() const override { return true; }

    // Grid.
    int numberOfItems(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItem(CollectionView* collectionView, const IndexPath& indexPath) override;
    CollectionViewCell* addingRCCellForIndexPath(CollectionView* collectionView, const IndexPath& indexPath);
    std::optional<QSizeF> sizeForItem(CollectionView* collectionView, const IndexPath& indexPath) override;
    std::optional<EdgeInsets> insetForSection(CollectionView* collectionView, int section) override;
    void didSelectItem(CollectionView* collectionView, const IndexPath& indexPath) override;
    [[nodiscard]] bool hasRCDevices() const { return !m_rcArray.isEmpty(); }
    [[nodiscard]] bool isLastRow(const IndexPath& indexPath) const { return indexPath.item() == m_rcArray.size(); }
    [[nodiscard]] bool isRCCell(const IndexPath& indexPath) const { return hasRCDevices() && !isLastRow(indexPath); }

    // The live list.
    [[nodiscard]] FetchedResultsController& fetchedResultsController();
    void loadRemoteControllerList();
    void controllerDidChangeContent(FetchedResultsController* controller) override;
    [[nodiscard]] const QList<DevicePtr>& rcArray() const { return m_rcArray; }

    // Quick power key.
    void sendPowerValueWithDevice(const DevicePtr& device, RCDeviceCollectionViewCell* cell);
    [[nodiscard]] static bool loadPowerWithLocalDeviceId(const QString& localDeviceId);
    static bool savePowerWithLocalDeviceId(const QString& localDeviceId);

    // Edit mode and deleting.
    void setEditing(bool editing, bool animated) override;
    void handleLongPress(GestureRecognizer* recognizer);
    void cancelLongPress(GestureRecognizer* recognizer);
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer* recognizer, View* touched) override;
    void showDeleteConfirmation(const DevicePtr& device);
    void deleteRDeive(const DevicePtr& device);

    // Connection dot.
    void deviceDidConnect();
    void deviceDidDisConnect();
    void updateConnectState(bool connected);

    // Advert and scanner.
    void setupAdView();
    void adAction();
    void showWebviewWithURLString(const QString& url);
    void openScanner();
    void prepareForSegue(const QString& identifier, ViewController* destination);

    // Scene actions.
    void openSetting();
    void backAction();
    void showRCConnectionSetting();
    // The guide's handler: back to the root of the stack.
    void enterRemoteControl();

    // QR import: the scanner's text (on its queue), checked and turned into new remotes.
    [[nodiscard]] bool implementsScanDidSuccess() const override { return true; }
    void scanDidSuccess(const QString& text) override;
    void parseScanResult(const QString& text);
    void requestDevicesWithCodesets(const QStringList& codesets, const QStringList& names);
    // The client of the IR code library of the import, made on first use (not the shared one).
    [[nodiscard]] CXRequestHelper& requestHelper();

    [[nodiscard]] CollectionView* collectionView() const { return m_collectionView; }
    [[nodiscard]] RCTitleView* titleView() const { return m_titleView; }
    [[nodiscard]] Button* adButton() const { return m_adButton; }
    [[nodiscard]] TapGestureRecognizer* tapGesture() const { return m_tapGesture; }

private:
    void buildBackground();
    void buildGrid();
    void buildAdButton();
    void buildBarItems();
    void layoutViews();
    void fillCell(RCDeviceCollectionViewCell* cell, const DevicePtr& device);
    // The quick power key shows the stored on flag (fans, air conditioners and lights only).
    static void showPowerState(RCDeviceCollectionViewCell* cell, const DevicePtr& device);
    void reloadPowerStates();
    // Brings the first of the remotes a QR import made into view once the grid lists them.
    void showImported(const QList<DevicePtr>& imported);

    QPointer<CollectionView> m_collectionView;
    QPointer<ImageView> m_background;
    QPointer<Button> m_adButton;
    RCTitleView* m_titleView = nullptr;
    TapGestureRecognizer* m_tapGesture = nullptr;
    std::unique_ptr<FetchedResultsController> m_fetchedResultsController;
    QList<DevicePtr> m_rcArray;
    RemoteImport m_import;
};
