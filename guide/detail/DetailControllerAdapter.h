#pragma once

#include "helpers/ProviderModel.h"
#include "guide/models/ChannelModel.h"

#include <QPointer>

#include <optional>

class SideDrawerController;
class ViewController;

// The one way every list opens a programme detail: a side drawer with the detail's tab
// container in the centre and the remote side panel on the right, pushed onto the opener's
// navigation stack with the opener's bottom bar hidden. The opener sets the flags and the
// operator first; the adapter itself is let go after the push.
class DetailControllerAdapter {
public:
    static constexpr auto kSidePanelNib = "DetailRightSideViewController";
    // The side panel learns the channel through these properties: the number the opener knew,
    // the channel's id and name and the opener's operator (JSON text), from which it finds the
    // number of the current operator when its switch is tapped.
    static constexpr auto kRemoteIdProperty = "remoteId";
    static constexpr auto kChannelIdProperty = "channelId";
    static constexpr auto kChannelNameProperty = "channelName";
    static constexpr auto kOperatorProperty = "openerOperator";

    // The visible strip of the detail while the side panel is open: 227 points on a screen
    // 320 wide, 293 on one 414 wide, the drawer's own default elsewhere.
    [[nodiscard]] static std::optional<qreal> rightSizeForScreenWidth(qreal screenWidth);

    // The opener is, or stands in for, a schedule: no schedule button, no live video.
    bool isNeedEPG = false;
    // Handed on to the sharing helper, where the programme information reads it.
    bool isNeedChannel = false;
    // The operator of the opener: whose stored channel rows the live detail page's favourite
    // button uses, and whose numbers a switch keys when the current remote has no operator.
    std::optional<ProviderModel> provider;

    // Pushes the detail of the channel's programme from the opener; the drawer that was pushed,
    // or null when the opener has no navigation stack.
    SideDrawerController* pushDetailViewController(ViewController* from, const ChannelModel& channel, bool animated);
};
