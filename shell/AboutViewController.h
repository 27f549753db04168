#pragma once

#include "kit/BaseViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPointer>

class ActionSheet;

// The about screen: the app's name, logo, version and build, a formatted text about the app,
// and the contact sheet (call the service, write a feedback mail with the app and system
// versions, copy the service mail address). The "hyjt" edition shows its own notice and offers
// no contact. Reads the edition configuration and the service contacts; stores nothing.
// Layout "RCAboutViewController".
class AboutViewController final : public BaseViewController {
    Q_OBJECT

public:
    static constexpr auto kLayoutName = "RCAboutViewController";
    static constexpr auto kQuietEdition = "hyjt";
    enum ContactButton { CallService = 0, WriteMail = 1, CopyMail = 2 };

    explicit AboutViewController(QObject* parent = nullptr);

    void loadView() override;
    void viewDidLoad() override;
    [[nodiscard]] bool shouldAutorotate() const override { return false; }
    [[nodiscard]] unsigned supportedInterfaceOrientations() const override;
    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }

    void back();
    void close();
    void pop();
    void contactUs();
    void actionSheetClickedButtonAtIndex(int index);

    // The feedback mail's subject and body.
    [[nodiscard]] static QString feedbackSubject();
    [[nodiscard]] static QString feedbackBody();

    [[nodiscard]] Label* nameLabel() const { return m_nameLabel; }
    [[nodiscard]] Label* versionLabel() const { return m_versionLabel; }
    [[nodiscard]] Label* buildNumber() const { return m_buildNumber; }
    [[nodiscard]] Label* infoLabel() const { return m_infoLabel; }
    [[nodiscard]] ImageView* appLogoView() const { return m_appLogoView; }
    [[nodiscard]] Button* contactUsButton() const { return m_contactUsButton; }
    [[nodiscard]] Button* backButton() const { return m_backButton; }

private:
    QPointer<Label> m_nameLabel;
    QPointer<ImageView> m_appLogoView;
    QPointer<Label> m_versionLabel;
    QPointer<Label> m_buildNumber;
    QPointer<Label> m_infoLabel;
    QPointer<Button> m_contactUsButton;
    QPointer<Button> m_backButton;
};
