#pragma once

#include "kit/BaseViewController.h"
#include "guide/schedule/ChannelEPGViewController.h"

#include <QPointer>

#include <functional>
#include <memory>

// The channel schedule screen: its own title bar with the channel's name and a back button over
// the schedule of ChannelEPGViewController. A tapped row goes to the selection block when the
// opener gave one (the detail's schedule tab), else it opens that programme's detail on the
// navigation stack the live list left in the share slot. Registered as the scene
// "ChannelEPGForIphoneViewController"; the opener then calls setupWithChannelEpg.
class ChannelEPGForIphoneViewController final : public BaseViewController, public ChannelEPGViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kSceneName = "ChannelEPGForIphoneViewController";
    static constexpr int kChildTag = 8500;
    using SelectionBlock = std::function<void(const ProgramEPG& row)>;
    using CancelBlock = std::function<void()>;

    explicit ChannelEPGForIphoneViewController(QObject* parent = nullptr);
    ChannelEPGForIphoneViewController(const ChannelEPG& epg, const ChannelModel& channel,
                                      std::shared_ptr<LiveProgram> program, int type, QObject* parent = nullptr);

    // What a controller made by the scene registry is opened for; before its view loads.
    void setupWithChannelEpg(const ChannelEPG& epg, const ChannelModel& channel, std::shared_ptr<LiveProgram> program,
                             int type);

    void didSelectedEPG(SelectionBlock block) { m_didSelectedBlock = std::move(block); }
    void didCancelSelectedEPG(CancelBlock block) { m_didCancelBlock = std::move(block); }
    void cancelSelectedChannelEPG();
    void showPgmDetailForEpg(const ProgramEPG& row) override;
    // The channel takes the row's programme.
    void configureChannelEPG(const ProgramEPG& row);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    [[nodiscard]] ChannelEPGViewController* epgController() const { return m_child; }
    [[nodiscard]] const ChannelModel& channel() const { return m_channel; }
    [[nodiscard]] const ChannelEPG& channelEpg() const { return m_epg; }

private:
    ChannelEPG m_epg;
    ChannelModel m_channel;
    std::shared_ptr<LiveProgram> m_program;
    int m_type = 0;
    SelectionBlock m_didSelectedBlock;
    CancelBlock m_didCancelBlock;
    QPointer<ChannelEPGViewController> m_child;
};
