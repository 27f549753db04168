#include "news/NewsInstall.h"

#include <QList>
#include <QObject>

#include "data/ShareHelper.h"
#include "news/article/NewsShareSlot.h"
#include "news/list/NewsListTableViewCell.h"
#include "platform/ui/NibRegistry.h"

void installNews()
{
    NibRegistry::instance().registerNib(QString::fromLatin1(NewsListTableViewCell::kNibName),
                                        [] { return QList<QObject*>{new NewsListTableViewCell()}; });
    // Articles and galleries share through the app's share sheet.
    NewsShareSlot::setSharer([](const NewsShareSlot::Share& share, ViewController* from) {
        ShareHelper::instance().sharedWithTitle(share.title, share.text, share.webUrl, share.image.toImage(), from);
    });
}
