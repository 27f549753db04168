#pragma once

#include "engine/AccessoryChooser.h"
#include "engine/AccessoryChooserFactory.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class ConnectScheme;

// The overlay on which the user says which IR accessory is in the headphone jack. In pick mode
// (something is plugged in) a tap on a kind connects it; in help mode (a key was sent without
// an accessory) a tap shows how to plug that kind in, with a link to buy it and a button that
// closes the overlay. The kinds are the stored accessory kinds, refreshed from the code library
// each time the overlay appears. It lies over the root screen, under screens presented later.
// When no kind is known after a refresh (nothing stored and the request failed, or an empty
// list), it says so instead of six empty cells and offers a way to close and to retry, so the
// user is never held by an overlay with nothing to tap.
class SoundOutputDevices final : public ViewController,
                                 public AccessoryChooser,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kDidConnectNotification = "NotificationDeviceDidConnect";
    static constexpr int kCellCount = 6;
    static constexpr int kColumns = 3;
    static constexpr float kFskVolume = 0.875f;
    static constexpr float kDirectVolume = 1.0f;

    SoundOutputDevices();
    ~SoundOutputDevices() override;

    // A factory of this screen, for the connection manager's accessory chooser.
    [[nodiscard]] static std::shared_ptr<AccessoryChooserFactory> factory();
    // What picking a kind does, here or on another screen that lists the kinds: the output
    // volume of the kind's drive, its connection made current, and the news that it connected.
    static void connectAccessory(int drive);

    // AccessoryChooser.
    void setMode(ChooserMode mode) override;
    [[nodiscard]] ChooserMode mode() const override { return m_mode; }
    [[nodiscard]] bool isShown() const override;
    void present() override;
    void removeView() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }

    void reset();
    void updateConnectSchemeList();
    void buyButtonAction();
    // Asks for the list again after a refresh left no kind to choose.
    void retryButtonAction();
    void showWebviewWithURLString(const QString& urlString);

    // Grid.
    int numberOfItems(CollectionView* collectionView, int section) override;
    CollectionViewCell* cellForItem(CollectionView* collectionView, const IndexPath& indexPath) override;
    std::optional<QSizeF> sizeForItem(CollectionView* collectionView, const IndexPath& indexPath) override;
    bool shouldSelectItem(CollectionView* collectionView, const IndexPath& indexPath) override;
    void didSelectItem(CollectionView* collectionView, const IndexPath& indexPath) override;

    // What tests and the run script read.
    [[nodiscard]] const QList<std::shared_ptr<ConnectScheme>>& rcSystemList() const { return m_rcSystemList; }
    [[nodiscard]] QString shopURL() const { return m_shopURL; }
    [[nodiscard]] CollectionView* collectionView() const { return m_collectionView; }
    [[nodiscard]] Label* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] Label* helpLabel() const { return m_helpLabel; }
    [[nodiscard]] ImageView* helpImage() const { return m_helpImage; }
    [[nodiscard]] ScrollView* movableView() const { return m_movableView; }
    [[nodiscard]] Button* buyButton() const { return m_buyButton; }
    [[nodiscard]] Button* closeButton() const { return m_closeButton; }
    [[nodiscard]] View* smallView() const { return m_smallView; }
    [[nodiscard]] Label* noticeLabel() const { return m_noticeLabel; }
    [[nodiscard]] Button* retryButton() const { return m_retryButton; }

private:
    // Why the last refresh left no kind to choose.
    enum class ListProblem { None, RequestFailed, NoKinds };

    void pick(const ConnectScheme& scheme);
    void showHelp(const ConnectScheme& scheme);
    void detach();
    void buildNotice(View* panel);
    // Shows the notice (with the close button) while a refresh left no kind; else the grid.
    void applyListNotice();
    [[nodiscard]] bool showsNotice() const;

    QList<std::shared_ptr<ConnectScheme>> m_rcSystemList;
    QList<int> m_supportedDrivers;
    QString m_shopURL;
    ChooserMode m_mode = ChooserMode::Help;
    bool m_shown = false;
    ListProblem m_listProblem = ListProblem::None;

    QPointer<View> m_smallView;
    QPointer<CollectionView> m_collectionView;
    QPointer<Label> m_titleLabel;
    QPointer<ImageView> m_helpImage;
    QPointer<Label> m_helpLabel;
    QPointer<ScrollView> m_movableView;
    QPointer<Button> m_buyButton;
    QPointer<Button> m_closeButton;
    QPointer<Label> m_noticeLabel;
    QPointer<Button> m_retryButton;
};
