/*
 * Stacks three pages over the full bounds: the programme information view, the Weibo list
 * controller's view and the quiz view. showPage switches between the first two by visibility and
 * always hides the quiz view. m_mdictSubviews maps page keys to views so that layout and
 * visibility checks can reach each page, and the Weibo page is entered only when its controller
 * supplies a view. The constructor builds the pages from the frame it is given, through
 * awakeFromNib.
 */
#include "guide/detail/DetailItemView.h"

#include "guide/detail/DetailPageRegistry.h"
#include "guide/detail/ProgramInfosView.h"
#include "guide/detail/ProgramWeiboList.h"
#include "guide/models/PgmInfos.h"
#include "platform/core/Analytics.h"
#include "platform/ui/ViewController.h"

DetailItemView::DetailItemView(const QRectF& frame)
    : BaseDetailSubView(frame)
{
    setName(QStringLiteral("itemView"));
    awakeFromNib();
}

// The Weibo list's page is a subview here; the list goes first and takes its page with it.
DetailItemView::~DetailItemView()
{
    m_pgmWeiboController.reset();
}

void DetailItemView::awakeFromNib()
{
    setBackgroundColor(Qt::white);
    const QRectF full = bounds();

    m_pgmInfosView = new ProgramInfosView(full);
    m_pgmInfosView->setName(QString::fromLatin1(kInfosKey));
    addSubview(m_pgmInfosView);

    m_pgmWeiboController = DetailPageRegistry::instance().makeWeiboList();
    // The Weibo page is added and keyed only if the controller supplies a view, so later lookups
    // of its key must allow for none.
    if (View* weibos = m_pgmWeiboController->view()) {
        weibos->setFrame(full);
        addSubview(weibos);
        m_mdictSubviews.insert(QString::fromLatin1(kWeibosKey), weibos);
    }

    m_pgmInteractionView = DetailPageRegistry::instance().makeQuizView();
    m_pgmInteractionView->setBackgroundColor(Qt::black);
    m_pgmInteractionView->setFrame(full);
    addSubview(m_pgmInteractionView);

    m_mdictSubviews.insert(QString::fromLatin1(kInfosKey), m_pgmInfosView.data());
    m_mdictSubviews.insert(QString::fromLatin1(kQuizsKey), m_pgmInteractionView.data());
}

void DetailItemView::layoutSubviews()
{
    const QRectF full = bounds();
    // Pages deleted since they were added are skipped.
    for (const QPointer<View>& page : std::as_const(m_mdictSubviews)) {
        if (page)
            page->setFrame(full);
    }
}

quint64 DetailItemView::weiboProgrammeId(const LiveProgram& program)
{
    // The episode id wins when it is nonzero; with ep_id 0 and pid 42 the result is 42.
    return program.ep_id != 0 ? program.ep_id : program.pid;
}

void DetailItemView::showPage(Page page)
{
    m_pgmInfosView->setHidden(page != Page::Infos);
    if (View* weibos = m_mdictSubviews.value(QString::fromLatin1(kWeibosKey)))
        weibos->setHidden(page != Page::Weibos);
    // The quiz view stays hidden whichever page is chosen.
    if (m_pgmInteractionView)
        m_pgmInteractionView->setHidden(true);
}

void DetailItemView::apearPgmInfosView()
{
    showPage(Page::Infos);
}

void DetailItemView::reloadProgramInfosWithInfos(const LiveProgram& program)
{
    apearPgmInfosView();
    // The view is told to request details first, then is given the controller and the infos copied
    // from the programme.
    m_pgmInfosView->requestDetailDatas();
    PgmInfos infos;
    infos.m_details = program.m_details;
    infos.lm_details = program.lm_details;
    infos.ep_details = program.ep_details;
    m_pgmInfosView->setSuperController(m_delegate);
    m_pgmInfosView->reloadPgmInfosViewWithInfos(infos);
}

void DetailItemView::appearPgmWeibosViewWithPgmInfos(const LiveProgram& program)
{
    Analytics::instance().event(QString::fromLatin1(kWeiboListEvent));
    showPage(Page::Weibos);
    m_pgmWeiboController->setPid(weiboProgrammeId(program));
    m_pgmWeiboController->setMarrWeiboLists(program.marrWeibos);
    const auto posts = m_pgmWeiboController->marrWeiboLists();
    // A list with more than one post reloads from it; one post, none or no list at all triggers a
    // refresh instead.
    if (posts && posts->size() > 1)
        m_pgmWeiboController->reloadPgmWeiboLists();
    else
        m_pgmWeiboController->refreshingTabView();
}

void DetailItemView::refreshWeiboTabDatas()
{
    m_pgmWeiboController->refreshingTabView();
}

void DetailItemView::removePgmWeiboInfos()
{
    m_pgmWeiboController->removeWeibosInfos();
}

int DetailItemView::displayItemView() const
{
    // Infos is checked first and is also the answer when neither page is visible.
    if (m_pgmInfosView && !m_pgmInfosView->isHidden())
        return int(Page::Infos);
    const View* weibos = m_mdictSubviews.value(QString::fromLatin1(kWeibosKey));
    if (weibos && !weibos->isHidden())
        return int(Page::Weibos);
    return int(Page::Infos);
}
