/*
 * Hosts ChannelEPGViewController as a child under its own title bar and acts as its delegate. The
 * screen is set up either through the full constructor or through setupWithChannelEpg before its
 * view loads. viewDidLoad then embeds the child and starts its first request. Row taps come back
 * through showPgmDetailForEpg, and the back button goes through cancelSelectedChannelEPG so that
 * the cancel block runs.
 */
#include "guide/schedule/ChannelEPGForIphoneViewController.h"

#include "guide/models/ProgrammeDetailRegistry.h"
#include "guide/reservations/ShareSheet.h"
#include "platform/core/AppInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

ChannelEPGForIphoneViewController::ChannelEPGForIphoneViewController(QObject* parent) : BaseViewController(parent) { }

ChannelEPGForIphoneViewController::ChannelEPGForIphoneViewController(const ChannelEPG& epg, const ChannelModel& channel,
                                                                     std::shared_ptr<LiveProgram> program, int type,
                                                                     QObject* parent)
    : BaseViewController(parent)
{
    setupWithChannelEpg(epg, channel, std::move(program), type);
}

void ChannelEPGForIphoneViewController::setupWithChannelEpg(const ChannelEPG& epg, const ChannelModel& channel,
                                                            std::shared_ptr<LiveProgram> program, int type)
{
    m_epg.cid = epg.cid;
    // An empty day becomes a non-null empty string; the child later fills it with today's date.
    m_epg.pdate = epg.pdate.isEmpty() ? QString(QLatin1String("")) : epg.pdate;
    m_epg.epg_id = epg.epg_id;
    m_epg.title = epg.title;
    m_channel = channel;
    // A null programme is replaced by a fresh one, so the child always has a record to fill when
    // reserving.
    m_program = program ? std::move(program) : std::make_shared<LiveProgram>();
    m_type = type;
}

void ChannelEPGForIphoneViewController::loadView()
{
    auto* root = new View(QRectF(QPointF(0, 0), AppInfo::instance().screenSize()));
    root->setName(QString::fromLatin1(kSceneName));
    setView(root);
}

void ChannelEPGForIphoneViewController::viewDidLoad()
{
    setIOS6Render(false);
    BaseViewController::viewDidLoad();
    setTitle(m_epg.title);
    needTopView();
    needLineView();
    view()->setBackgroundColor(Qt::white);
    if (Button* back = baseBackButton()) {
        // The base's back action is removed so a back tap goes through cancelSelectedChannelEPG
        // and runs the cancel block. The guarded pointer turns a tap that arrives after
        // destruction into nothing.
        back->removeAllTargets(ControlEvent::TouchUpInside);
        QPointer<ChannelEPGForIphoneViewController> self(this);
        back->addTarget(ControlEvent::TouchUpInside, [self](Control*) {
            if (self)
                self->cancelSelectedChannelEPG();
        });
    }

    // Child containment in order: add as a child, add its view, then notify. The frame is set
    // before the schedule is requested, so the child's view already has its final size when the
    // answer arrives.
    m_child = new ChannelEPGViewController(m_epg, m_channel, m_program, m_type, this);
    m_child->setDelegate(this);
    addChildViewController(m_child);
    m_child->view()->setTag(kChildTag);
    view()->addSubview(m_child->view());
    m_child->didMoveToParentViewController(this);
    viewDidLayoutSubviews();
    m_child->requestChannelEPGList();
}

void ChannelEPGForIphoneViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    // Back from a detail opened from a row, whose reservation may have changed there.
    if (m_child)
        m_child->showStoredReservations();
}

void ChannelEPGForIphoneViewController::viewDidLayoutSubviews()
{
    if (!m_child || !isViewLoaded())
        return;
    const QSizeF screen = AppInfo::instance().screenSize();
    // The child fills the screen below the title bar; with no top view it starts at 0.
    const qreal top = baseTopView() ? baseTopView()->frame().bottom() : 0;
    m_child->view()->setFrame(QRectF(0, top, screen.width(), screen.height() - top));
}

void ChannelEPGForIphoneViewController::cancelSelectedChannelEPG()
{
    // A pushed screen is popped and a presented one is dismissed; the cancel block runs after
    // either.
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
    else
        dismissViewController(true);
    if (m_didCancelBlock)
        m_didCancelBlock();
}

void ChannelEPGForIphoneViewController::configureChannelEPG(const ProgramEPG& row)
{
    m_channel.epgId = quint64(row.epg_id);
    m_channel.pid = quint64(row.pid);
    m_channel.curPGMTime = row.time;
}

void ChannelEPGForIphoneViewController::showPgmDetailForEpg(const ProgramEPG& row)
{
    // If this screen was presented, it is dismissed before the row is handled.
    if (presentingViewController())
        dismissViewController(true);
    if (m_didSelectedBlock) {
        m_didSelectedBlock(row);
        return;
    }
    // With no navigation stack in the share slot there is nowhere to push the detail, so the tap
    // does nothing.
    if (!ShareSheet::instance().navigationController())
        return;
    // The channel takes the row's epg id, programme id and time before it is copied into the
    // request, so the detail opens on that showing with its tabs hidden.
    configureChannelEPG(row);
    ProgrammeDetailRegistry::Request request;
    request.channel = m_channel;
    request.epg = ProgrammeDetailRegistry::Tab::Hidden;
    request.channelTab = ProgrammeDetailRegistry::Tab::Hidden;
    ProgrammeDetailRegistry::instance().pushDetailViewController(this, request, true);
}
