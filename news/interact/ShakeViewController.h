#pragma once

#include "kit/BaseViewController.h"
#include "kit/NavigationBarHider.h"
#include "data/db/Interact.h"
#include "platform/ui/MotionResponder.h"
#include "platform/ui/TableView.h"

#include <QJsonArray>
#include <QList>
#include <QPointer>

class Button;
class ImageView;
class Label;
class RequestAnswer;
class TableView;
class View;

// The shake screen: a shake parts and closes the two halves of a picture (with a sound unless
// muted), then opens the quiz of one current interaction of the content server, the one opened
// least recently, as a pushed quiz screen titled "摇一摇". The list is asked for again only when
// the last request lies more than 60 s away (either way); within that the stored rows are used.
// Below, the interactions opened so far, newest first. In TV mode a shake instead listens (a
// recorded clip stands in for the microphone) to recognise the programme on the TV: what is on
// the channel the user opened last (schedule or detail) is taken as heard and named;
// without one, or when nothing could be heard, the screen says "没有识别出节目" and offers
// "再试一次" beside the next shake.
class ShakeViewController final : public BaseViewController,
                                  public MotionResponder,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kNibName = "ShakeViewController";
    static constexpr auto kMinTimeKey = "shakeMinTime";
    static constexpr auto kSound = "weixin.wav";
    static constexpr auto kQuizTitle = "摇一摇";
    static constexpr auto kNoInteraction = "暂无活动！";
    static constexpr auto kRecognising = "正在识别听到的电视节目...";
    static constexpr auto kHeardFormat = "听到的是：%1《%2》";
    static constexpr auto kHeardChannelFormat = "听到的是：%1";
    static constexpr auto kNotRecognised = "没有识别出节目";
    static constexpr auto kTryAgain = "再试一次";
    static constexpr double kHalfDuration = 0.6;
    static constexpr double kRequestInterval = 60.0;

    enum class ShakeType : qint64 { Interactions = 0, TV = 1 };

    explicit ShakeViewController(QObject* parent = nullptr);
    ~ShakeViewController() override;

    // Mode, sound, more and back buttons.
    void selectedShakeInteractions();
    void selectedShakeTV();
    void shakeSoundControl();
    void moreAction();
    void back();

    void motionBegan(MotionSubtype motion) override;
    void motionEnded(MotionSubtype motion) override;

    [[nodiscard]] bool isRecording() const { return m_isRecording; }
    [[nodiscard]] bool isShaking() const { return m_isShaking; }
    [[nodiscard]] bool isSpeakerOn() const { return m_isSpeakerOn; }
    [[nodiscard]] ShakeType selectedType() const { return m_selectedType; }
    [[nodiscard]] QList<InteractPtr> history() const { return m_marrInteracts; }
    [[nodiscard]] TableView* tableView() const { return m_tableView; }
    [[nodiscard]] Label* stateLabel() const { return m_lblState; }
    [[nodiscard]] Button* interactionButton() const { return m_btnInteraction; }
    [[nodiscard]] Button* tvButton() const { return m_btnTV; }
    // Shown when a TV listening recognised nothing; listens again.
    [[nodiscard]] Button* tryAgainButton() const { return m_btnTryAgain; }
    [[nodiscard]] Button* soundButton() const { return m_btnSound; }
    [[nodiscard]] Button* moreButton() const { return m_btnMore; }
    [[nodiscard]] Button* backButton() const { return m_btnBack; }
    [[nodiscard]] View* aboveView() const;
    [[nodiscard]] View* underView() const;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    [[nodiscard]] StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::LightContent; }

private:
    void buildBar(View* root);
    void reloadHistory();
    void animate();
    void openHalves();
    void closeHalves();
    void afterClosing();
    void listenToTv();
    void tryListeningAgain();
    void showHeard(bool listened);
    // "听到的是：…" for the programme taken as heard; empty when there is none.
    [[nodiscard]] static QString heardProgrammeText();
    void requestInteractList();
    void configerInteractListDatas(const QJsonArray& items);
    void chooseInteraction();
    void showInteractionView(const QString& url);
    void hideOverlay();

    // Which half-animation runs: its completion may be reported more than once (once per
    // moving view), and only the first report moves the shake on.
    enum class HalvesPhase { Idle, Opening, Closing };
    HalvesPhase m_phase = HalvesPhase::Idle;
    bool m_isRecording = false;
    bool m_isShaking = false;
    bool m_isSpeakerOn = true;
    ShakeType m_selectedType = ShakeType::Interactions;
    QList<InteractPtr> m_marrInteracts;

    QPointer<View> m_shakeArea;
    QPointer<View> m_resultBgView;
    QPointer<ImageView> m_aboveView;
    QPointer<ImageView> m_underView;
    QPointer<TableView> m_tableView;
    QPointer<Label> m_lblState;
    QPointer<Button> m_btnInteraction;
    QPointer<Button> m_btnTV;
    QPointer<Button> m_btnTryAgain;
    QPointer<Button> m_btnSound;
    QPointer<Button> m_btnMore;
    QPointer<Button> m_btnBack;
    NavigationBarHider m_barHider;
};
