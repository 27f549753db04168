#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <QString>

// The remote side panel in the right side of the programme detail's drawer: five keys acting on
// the TV through the current remote (back, volume up, volume down, mute, and switching to the
// detail's channel). The switch keys the number the current operator's stored table holds for
// the channel at the moment of the tap (OperatorChannelTable), else the number the opener handed
// over, 0 included; a channel the operator does not carry is not switched to, the switch says so
// over the window. Without a current remote the engine says "请选择遥控器" and nothing is sent.
// A switch that sent its codes says so on the panel itself, just above its key ("换台 12"), for a
// few seconds. Registered as the nib "DetailRightSideViewController".
class DetailRightSideViewController final : public ViewController {
    Q_OBJECT
    // The adapter hands the channel over by these names: the number the opener knew, the
    // channel's id and name, and the opener's operator (its JSON text; empty for none).
    Q_PROPERTY(qint64 remoteId READ remoteId WRITE setRemoteId)
    Q_PROPERTY(quint64 channelId READ channelId WRITE setChannelId)
    Q_PROPERTY(QString channelName READ channelName WRITE setChannelName)
    Q_PROPERTY(QString openerOperator READ openerOperator WRITE setOpenerOperator)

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
    void setChannelId(quint64 cid) { m_channelId = cid; }
    [[nodiscard]] quint64 channelId() const { return m_channelId; }
    void setChannelName(const QString& name) { m_channelName = name; }
    [[nodiscard]] QString channelName() const { return m_channelName; }
    void setOpenerOperator(const QString& json) { m_openerOperator = json; }
    [[nodiscard]] QString openerOperator() const { return m_openerOperator; }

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
    quint64 m_channelId = 0;
    QString m_channelName;
    QString m_openerOperator;
    QPointer<Button> m_back;
    QPointer<Button> m_volumeUp;
    QPointer<Button> m_volumeDown;
    QPointer<Button> m_mute;
    QPointer<Button> m_program;
    QList<QPointer<Label>> m_titles; // each key's name, in key order
    QPointer<Label> m_feedback;
    quint64 m_feedbackTask = 0;
};
