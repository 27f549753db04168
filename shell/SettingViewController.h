#pragma once

#include "kit/BaseViewController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <QPointer>
#include <QStringList>

class Switch;
class TableViewCell;

// The drawer's menu on the left of the home: eight rows of 50 points (home, login or profile,
// the key vibration switch, feedback, help, recommending the app, the mall, about). A row puts
// its screen in the drawer's centre and closes the drawer; "recommend" opens the share sheet
// over the open drawer. Reads the session, stores "IsVibrateEnbable".
// Layout "SettingViewController".
class SettingViewController final : public BaseViewController, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kLayoutName = "SettingViewController";
    static constexpr auto kVibrateKey = "IsVibrateEnbable";
    static constexpr qreal kRowHeight = 50;
    static constexpr int kRowCount = 8;
    enum Row { Home = 0, User, Vibrate, Feedback, Help, Recommend, Mall, About };
    // Paths of the maker's web pages the menu opens.
    static constexpr auto kHelpPath = "/help/all/ios/1002/10100.html";
    static constexpr auto kFeedbackPath = "/help/all/ios/1002/feedback.html";
    static constexpr auto kMallPath = "/mobile.php?mod=mall&code=mallindex";
    static constexpr auto kDownloadPath = "/dcorvex";

    explicit SettingViewController(QObject* parent = nullptr);

    static void registerNib();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;

    void showHome();
    void showUserInfo();
    void showLogin();
    void showFeedback();
    void showHelp();
    void showMall();
    void showAbout();
    void shareToWeiBo();
    void sharedInViewController(ViewController* controller);
    void sharedWithTitle(const QString& title, const QString& text, const QString& webUrl);
    void toogleRemoteControlVibrate(Switch* switcher);
    [[nodiscard]] ViewController* webViewWithURLStrng(const QString& url);
    // The address of a page of the maker's web site.
    [[nodiscard]] static QString webSitePage(const QString& pathAndQuery);

    [[nodiscard]] TableView* tableView() const { return m_tableView; }
    [[nodiscard]] QStringList titleArr() const { return m_titleArr; }
    [[nodiscard]] ViewController* homeViewController() const { return m_homeViewController; }

private:
    static QList<QObject*> buildNib(QObject* owner);
    void rebuildTitles();
    void setCenter(ViewController* controller);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    QStringList m_titleArr;
    QPointer<TableView> m_tableView;
    QPointer<ImageView> m_topBarView;
    QPointer<Label> m_titleLabel;
    QPointer<ViewController> m_homeViewController;
};
