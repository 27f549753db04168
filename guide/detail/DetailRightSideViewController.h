#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <QString>

// The remote side panel in the right side of the programme detail's drawer: five keys acting on
// the TV through the current remote (back, volume up, volume down, mute, and switching to the
// detail's channel by its control number, 0 included; a channel the remote's operator does not
// carry is not switched to, the switch says so over the window). Without a current remote the engine says
// "请选择遥控器" and nothing is sent. A switch that sent its codes says so on the panel itself,
// just above its key ("换台 12"), for a few seconds. Registered as the nib
// "DetailRightSideViewController".
class DetailRightSideViewController final : public ViewController {
    Q_OBJECT
    // The adapter hands the channel's control number over by this name.
    Q_PROPERTY(qint64 remoteId READ remoteId WRITE setRemoteId)
    // And, when the remote's operator does not carry the channel, what the switch says instead
    // of sending a number that is not the operator's.
    Q_PROPERTY(QString notCarriedText READ notCarriedText WRITE setNotCarriedText)

public:
    static constexpr auto kNibName = "DetailRightSideViewController";
    // The keys sent; the volume keys of a set-top box are its right and left keys.
    static constexpr auto kBackKey = "back";
    static constexpr auto kVolumeUpKey = "right";
    static constexpr auto kVolumeDownKey = "left";
    static constexpr auto kMuteKey = "mute";

    explicit DetailRightSideViewController(QObject* parent = nullptr);

    void setRemoteId(qint64 remoteId) { m_remoteId = remoteId; }
    [[nodiscard]] qint64 remoteId() const { return m_remoteId; }
    void setNotCarriedText(const QString& text) { m_notCarriedText = text; }
    [[nodiscard]] QString notCarriedText() const { return m_notCarriedText; }

    // The nib's actions.
    void rdBackClick();
    void remoteVolUpClick();
    void remoteVolDownClick();
    void rdSoundClick();
    void remoteProgramClick();

    // The panel's width on a screen w points wide (93 at 320, 121 at 414).
    [[nodiscard]] static qreal panelWidth(qreal w);

    [[nodiscard]] Button* backButton() const { return m_back; }
    [[nodiscard]] Button* volumeUpButton() const { return m_volumeUp; }
    [[nodiscard]] Button* volumeDownButton() const { return m_volumeDown; }
    [[nodiscard]] Button* muteButton() const { return m_mute; }
    [[nodiscard]] Button* programButton() const { return m_program; }
    // How long the switch's word ("programFeedback") stays above its key.
    static constexpr double kFeedbackDuration = 2.0;

    void loadView() override;
    void viewDidLayoutSubviews() override;
    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::Default; }

private:
    static constexpr auto kGlyphProperty = "glyph";
    Button* makeKey(const QString& name, const char* image, const char* title, void (DetailRightSideViewController::*action)());
    void showProgramFeedback(const QString& text);
    void placeProgramFeedback();

    qint64 m_remoteId = 0;
    QString m_notCarriedText;
    QPointer<Button> m_back;
    QPointer<Button> m_volumeUp;
    QPointer<Button> m_volumeDown;
    QPointer<Button> m_mute;
    QPointer<Button> m_program;
    QList<QPointer<Label>> m_titles; // each key's name, in key order
    QPointer<Label> m_feedback;
    quint64 m_feedbackTask = 0;
};
