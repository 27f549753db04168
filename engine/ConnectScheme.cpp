/*
 * Keeps the code library's accessory kinds as ConnectScheme rows in the engine's store.
 * loadDefaultSchemes() reads the bundled JSON and hands it to saveWithBigDictionary(), which
 * upserts each "result" element through modelWithDict() in one change scope and then saves. After
 * a successful save, the picture addresses found in the file are queued into the image cache.
 * modelWithDict() finds a row by schemeID through modelWithSchemeID() or inserts one, then copies
 * the element's fields. fetchSchemeList() reads the rows back, filtered by drive and sorted by
 * order.
 */
#include "engine/ConnectScheme.h"

#include "engine/CXDBManager.h"
#include "platform/core/AppInfo.h"
#include "platform/image/ImageCache.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {



QString defaultListPath()
{
    return AppInfo::instance().pathForResource(QStringLiteral("default_connect_list"), QStringLiteral("json"));
}

} // namespace

EntityDescriptionPtr ConnectScheme::entityDescription()
{
    // Built on the first call and shared by every later one.
    static const auto entity = EntityDescription::make<ConnectScheme>(
        QStringLiteral("ConnectScheme"), 1,
        {
            {QStringLiteral("desc"), AttributeType::String},
            {QStringLiteral("drive"), AttributeType::Integer},
            {QStringLiteral("helpDesc"), AttributeType::String},
            {QStringLiteral("helpDescImg"), AttributeType::String},
            {QStringLiteral("name"), AttributeType::String},
            {QStringLiteral("picURL"), AttributeType::String},
            {QStringLiteral("schemeID"), AttributeType::Integer},
            {QStringLiteral("itemURL"), AttributeType::String},
            {QStringLiteral("study"), AttributeType::Integer},
            {QStringLiteral("order"), AttributeType::Integer},
            {QStringLiteral("version"), AttributeType::Integer},
            {QStringLiteral("shopURL"), AttributeType::String}
        },
        {{QStringLiteral("schemeID")}});
    return entity;
}

bool ConnectScheme::loadDefaultSchemes()
{
    const QString path = defaultListPath();
    QFile file(path);
    // The short-circuit skips open() for an empty path, which counts as a missing file.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject() || !saveWithBigDictionary(document.object()))
        return false;
    // The addresses are searched in the raw file text, so a picture address anywhere in the file
    // is cached, not only those in the stored fields.
    for (const QString& url : allImageUrlsIn(QString::fromUtf8(data)))
        cacheImageWithUrl(QUrl(url));
    return true;
}

QList<std::shared_ptr<ConnectScheme>> ConnectScheme::fetchSchemeList()
{
    return CXDBManager::context().fetch<ConnectScheme>(Predicate::in(QStringLiteral("drive"), {1, 2}),
                                                {{QStringLiteral("order"), true}});
}

bool ConnectScheme::saveWithBigDictionary(const QJsonValue& list)
{
    if (!list.isObject())
        return false;
    // The scope covers every upsert and the save, and lasts until the function returns.
    const ChangeScope operation(CXDBManager::context());
    const QJsonObject top = list.toObject();
    const QJsonArray elements = top.value(QLatin1String("result")).toArray();
    // The index is stored as order and counts skipped elements too: if element 0 has no id, the
    // next element still gets order 1.
    for (int i = 0; i < elements.size(); ++i) {
        const auto row = modelWithDict(elements.at(i), i);
        // Non-object and id-less elements are skipped without failing the save.
        if (!row)
            continue;
        // The list-level "shop_url" and "version" are written onto every row. The element's own
        // "shop_url" goes to itemURL instead.
        row->setValue(QStringLiteral("shopURL"), ManagedObject::attributeValue(top.value(QLatin1String("shop_url"))));
        row->setValue(QStringLiteral("version"), ManagedObject::attributeValue(top.value(QLatin1String("version"))));
    }
    return CXDBManager::context().save();
}

std::shared_ptr<ConnectScheme> ConnectScheme::modelWithSchemeID(const QVariant& schemeId)
{
    // An invalid or null id returns null without a fetch.
    if (!schemeId.isValid() || schemeId.isNull())
        return nullptr;
    // Limited to one row, so only the first match is used.
    const auto rows = CXDBManager::context().fetch<ConnectScheme>(Predicate::equal(QStringLiteral("schemeID"), schemeId), {}, 1);
    return rows.isEmpty() ? nullptr : rows.first();
}

std::shared_ptr<ConnectScheme> ConnectScheme::modelWithDict(const QJsonValue& element, int order)
{
    if (!element.isObject())
        return nullptr;
    const QJsonObject dict = element.toObject();
    // Rows are merged by id: one without an id would come back as a new row on every refresh.
    const QVariant id = EntityDescription::coerce(AttributeType::Integer, ManagedObject::attributeValue(dict.value(QLatin1String("id"))));
    if (!id.isValid())
        return nullptr;
    auto row = modelWithSchemeID(id);
    // Only a new row gets the id set; a found row already has it.
    if (!row) {
        row = CXDBManager::context().insert<ConnectScheme>();
        if (!row)
            return nullptr;
        row->setSchemeID(id);
    }
    // A missing or non-object "help" gives an empty object, so the two help attributes are set
    // from absent values.
    const QJsonObject help = dict.value(QLatin1String("help")).toObject();
    // Order is rewritten on every merge, so a row keeps its position in the last list that named
    // it.
    row->setOrder(order);
    row->setValue(QStringLiteral("name"), ManagedObject::attributeValue(dict.value(QLatin1String("name"))));
    row->setValue(QStringLiteral("picURL"), ManagedObject::attributeValue(dict.value(QLatin1String("pic_url"))));
    row->setValue(QStringLiteral("drive"), ManagedObject::attributeValue(dict.value(QLatin1String("drive"))));
    row->setValue(QStringLiteral("study"), ManagedObject::attributeValue(dict.value(QLatin1String("study"))));
    row->setValue(QStringLiteral("itemURL"), ManagedObject::attributeValue(dict.value(QLatin1String("shop_url"))));
    row->setValue(QStringLiteral("desc"), ManagedObject::attributeValue(dict.value(QLatin1String("desc"))));
    row->setValue(QStringLiteral("helpDesc"), ManagedObject::attributeValue(help.value(QLatin1String("desc"))));
    row->setValue(QStringLiteral("helpDescImg"), ManagedObject::attributeValue(help.value(QLatin1String("desc_img"))));
    return row;
}

QStringList ConnectScheme::allImageUrlsIn(const QString& text)
{
    // "A-z" (not "A-Z") is kept as the pattern has always been: it also admits the marks between "Z" and "a".
    static const QRegularExpression pattern(QStringLiteral("[a-zA-z]+://[^\\s]*\\.(?:jpe?g|png|bmp)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList urls;
    auto it = pattern.globalMatch(text);
    while (it.hasNext())
        urls << it.next().captured(0);
    return urls;
}

void ConnectScheme::cacheImageWithUrl(const QUrl& url)
{
    // An empty URL, or one that prints as empty, is ignored.
    if (url.isEmpty() || url.toString().isEmpty())
        return;
    ImageCache& cache = ImageCache::sharedImageCache();
    // A picture already on disk is not downloaded again.
    if (cache.diskImageExists(url))
        return;
    // No completion is passed; the download only fills the cache.
    cache.loadImage(url, ImageCache::Priority::Low, {});
}
