#include "news/NewsInstall.h"

#include "account/ShareHelper.h"
#include "engine/screens/CorvexSDK.h"
#include "guide/detail/DetailPageRegistry.h"
#include "news/article/NewsShareRegistry.h"
#include "news/interact/InteractionShowViewController.h"
#include "news/interact/InteractivePGMViewController.h"
#include "news/interact/ProgramInteractionView.h"
#include "news/interact/ShakeViewController.h"
#include "news/list/NewsListTableViewCell.h"
#include "news/list/NewsListViewController.h"
#include "news/weibo/ProgramWeiboListAdapter.h"
#include "news/weibo/SendWeiBoViewController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/SceneRegistry.h"

#include <QJsonArray>
#include <QList>
#include <QObject>

#include <algorithm>

void installNews()
{
    NibRegistry::instance().registerNib(QString::fromLatin1(NewsListTableViewCell::kNibName),
                                        [] { return QList<QObject*>{new NewsListTableViewCell()}; });
    // Articles and galleries share through the app's share sheet.
    NewsShareRegistry::instance().registerSharer([](const NewsShareRegistry::Share& share, ViewController* from) {
        ShareHelper::instance().sharedWithTitle(share.title, share.text, share.webUrl, share.image.toImage(), from);
    });
    // The quiz page view, for its hosts and for the programme detail's page view.
    SceneRegistry::instance().registerViewNib(QString::fromLatin1(ProgramInteractionView::kNibName),
                                              [] { return new ProgramInteractionView(); });
    DetailPageRegistry::instance().registerQuizView(
        [] { return SceneRegistry::instance().viewFromNib(QString::fromLatin1(ProgramInteractionView::kNibName)); });
    // The quiz module of a remote's tab container, and the quiz screens made by name.
    CorvexSDK::registerModulePage(QString::fromLatin1(InteractivePGMViewController::kModuleName),
                                  [](const CorvexSDK::DevicePtr&) { return new InteractivePGMViewController; });
    SceneRegistry::instance().registerNib(QString::fromLatin1(InteractivePGMViewController::kNibName),
                                          [] { return new InteractivePGMViewController; });
    SceneRegistry::instance().registerNib(QString::fromLatin1(InteractionShowViewController::kNibName),
                                          [] { return new InteractionShowViewController; });
    // The programme detail's Weibo page and the review composer over its live page.
    DetailPageRegistry::instance().registerWeiboList([] { return std::make_unique<ProgramWeiboListAdapter>(); });
    DetailPageRegistry::instance().registerReviewComposer([](const DetailPageRegistry::ReviewRequest& request) -> ViewController* {
        auto* composer = new SendWeiBoViewController(request.pgmName, request.pgmType, request.pid, request.lid);
        composer->setRootViewController(request.root);
        composer->didFinishedSendWeibosComplete(request.done);
        return composer;
    });
    // The programme detail's "资讯" page: the programme's news by category.
    DetailPageRegistry::instance().registerNewsPage([](const QJsonArray& categories, qint64 pid, const QString& programName) {
        auto* page = new NewsListViewController(categories, quint64(pid));
        // Before the view loads: the page's top bar shows it.
        page->setTitle(programName);
        return page;
    });
    // The programme detail's "互动" page: the default quiz of the programme's section.
    DetailPageRegistry::instance().registerQuizPage([](qint64 sectionId) -> ViewController* {
        auto* quiz = new InteractionShowViewController;
        quiz->setSectionId(quint64(std::max<qint64>(0, sectionId)));
        quiz->setKey(QString::fromUtf8(DetailPageRegistry::kQuizKey));
        return quiz;
    });
    // The shake screen the guide's pages and the quiz module open by name.
    SceneRegistry::instance().registerNib(QString::fromLatin1(ShakeViewController::kNibName),
                                          [] { return new ShakeViewController; });
}
