#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QVariantList>

class Switch;
struct Notification;

// Lists the social accounts the sharing client can authorise, one row per platform with a
// switch: on authorises and fetches the nickname (shown and cached), off withdraws. The list is
// cached as an XML property list "authListCache.plist" in the app's temporary folder (an array
// of dictionaries with "type" and "username"). Nothing in the app opens it yet.
class SocialAccountListViewController final : public ViewController, private TableViewDataSource,
                                              private TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kCacheFile = "authListCache.plist";
    static constexpr auto kCellIdentifier = "targetCell";
    static constexpr int kSwitchTagBase = 100;
    // The maker's Sina Weibo account that an authorisation asks to follow.
    static constexpr auto kFollowAccount = "岚拓电视";

    explicit SocialAccountListViewController(QObject* parent = nullptr);

    [[nodiscard]] static QString cachePath();

    void loadView() override;
    void viewDidLoad() override;
    void setTitle(const QString& title) override;

    void authSwitchChangeHandler(Switch* switcher);
    void userInfoUpdateHandler(const Notification& notification);
    void leftButtonClickHandler();
    void moreButtonClickHanlder() {}

    [[nodiscard]] TableView* tableView() const { return m_tableView; }
    [[nodiscard]] Button* backButton() const { return m_backButton; }
    [[nodiscard]] Label* titleLable() const { return m_titleLable; }
    [[nodiscard]] QVariantList accounts() const { return m_accounts; }

private:
    void buildAccountList();
    void writeCache() const;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;

    QVariantList m_accounts;
    QPointer<TableView> m_tableView;
    QPointer<Button> m_backButton;
    QPointer<Label> m_titleLable;
};
