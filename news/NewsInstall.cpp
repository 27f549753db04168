#include "news/NewsInstall.h"

#include <QList>
#include <QObject>

#include "news/list/NewsListTableViewCell.h"
#include "platform/ui/NibRegistry.h"

void installNews()
{
    NibRegistry::instance().registerNib(QString::fromLatin1(NewsListTableViewCell::kNibName),
                                        [] { return QList<QObject*>{new NewsListTableViewCell()}; });
}
