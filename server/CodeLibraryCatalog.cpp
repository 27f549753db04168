/*
 * Builds, once at construction, an in-memory library of infrared remote records: generated ones
 * for every listed type and brand pairing, followed by those read from the app's shipped remote
 * resources. Generation follows the fixed tables in order and numbers each record with a running
 * serial, from which its codeset, rid, protocol choice, scrambling and field quirks all follow, so
 * the same tables always give the same records. Two hashes map rid and codeset to a position in
 * m_remotes, and the lookup methods answer through them. The listing methods answer from the fixed
 * tables, with m_linkBase prefixing every link and m_alphabet passed to the scrambler.
 */
#include "server/CodeLibraryCatalog.h"

#include "platform/core/AppInfo.h"
#include "server/IrCodeGenerator.h"
#include "server/StandInScrambler.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

// tid is the type number clients send back; both names are listed by deviceTypes.
struct DeviceType {
    int tid;
    const char* name;
    const char* enName;
};

// A key's alternate code is stored under the key's name with this suffix, ordered after every
// key of its remote by this much.
constexpr auto kAlternateSuffix = "_r";
// Key lists stay under 100 entries (the air conditioner's 34 is the longest), so for example an
// RC-5 key at order 3 has its alternate at 103, after every plain key.
constexpr int kAlternateOrderOffset = 100;

// The device types the library offers, in the order it lists them.
const DeviceType kDeviceTypes[] = {
    {1, "机顶盒", "Set-top box"},     {2, "电视机", "TV"},           {3, "DVD", "DVD player"},
    {4, "IPTV机顶盒", "IPTV box"},    {5, "投影仪", "Projector"},    {6, "风扇", "Fan"},
    {7, "空调", "Air conditioner"},   {8, "智能灯泡", "Smart light"}, {10, "互联网机顶盒", "Internet box"},
    {11, "卫星机顶盒", "Satellite box"}, {12, "扫地机", "Robot sweeper"}, {13, "音响", "Audio"},
    {14, "照相机", "Camera"},         {15, "空气净化器", "Air purifier"},
    // The library also lists a type it has not named yet; clients must cope with it.
    {16, "", ""},
};

struct Brand {
    int bid;
    const char* name;
};

// Ids 1 to 32 get generated remotes; from kFirstShippedBrand on, only the shipped records supply
// remotes.
const Brand kBrands[] = {
    {1, "海信"},  {2, "创维"},  {3, "长虹"},  {4, "康佳"},   {5, "TCL"},   {6, "索尼"},   {7, "飞利浦"},
    {8, "夏普"},  {9, "三星"},  {10, "华为"}, {11, "中兴"},  {12, "九州"}, {13, "同洲"},  {14, "天柏"},
    {15, "小米"}, {16, "乐视"}, {17, "格力"}, {18, "美的"},  {19, "海尔"}, {20, "奥克斯"}, {21, "艾美特"},
    {22, "先锋"}, {23, "爱普生"}, {24, "明基"}, {25, "雅马哈"}, {26, "佳能"}, {27, "尼康"}, {28, "科沃斯"},
    {29, "亚都"}, {30, "步步高"}, {31, "杰科"}, {32, "熊猫"},
    // The brands of the remotes the app ships (first run and `make run`), whose records the
    // library serves as they are in the app's resources.
    {33, "华视"}, {34, "东岳"}, {35, "天明"}, {36, "美风"}, {37, "明亮"}, {38, "光影"}, {39, "声悦"},
};

// The app's resources whose remotes the library holds too, with the same codes.
const char* const kShippedRemoteResources[] = {"default_devices_list", "sample_devices_list"};
// build skips these brands, so the records read from the shipped resources are the only remotes
// they have.
constexpr int kFirstShippedBrand = 33;

// Brands the library lists but holds no remote for yet.
constexpr int kBrandWithoutRemotes = 32;

// common is reported by brands() as 1 or 0.
struct TypeBrand {
    int bid;
    bool common;
};

// The order of each list is both the order brands() reports and the order in which build assigns
// serials; type 16 and any unlisted type get no brands and therefore no remotes.
QList<TypeBrand> brandsOfType(int type)
{
    switch (type) {
    case 1: return {{12, true}, {13, true}, {10, true}, {11, true}, {14, false}, {2, false}, {1, false}, {3, false}, {34, false}};
    case 2: return {{1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {6, false}, {7, false}, {8, false}, {9, false},
                    {15, false}, {19, false}, {32, false}, {33, false}};
    case 3: return {{30, true}, {31, true}, {22, false}, {6, false}, {7, false}};
    case 4: return {{10, true}, {11, true}, {2, false}};
    case 5: return {{23, true}, {24, true}, {6, false}, {38, false}};
    case 6: return {{18, true}, {21, true}, {17, false}, {36, false}};
    case 7: return {{17, true}, {18, true}, {19, true}, {20, false}, {35, false}};
    case 8: return {{15, true}, {7, false}, {37, false}};
    case 10: return {{15, true}, {16, true}, {10, false}};
    case 11: return {{12, true}, {13, false}, {14, false}};
    case 12: return {{28, true}, {15, false}};
    case 13: return {{25, true}, {6, false}, {22, false}, {39, false}};
    case 14: return {{26, true}, {27, true}, {6, false}};
    case 15: return {{29, true}, {7, false}, {15, false}};
    default: return {};
    }
}

// A linear search of kBrands; an unknown id yields a null QString.
QString brandName(int bid)
{
    for (const auto& b : kBrands) {
        if (b.bid == bid)
            return QString::fromUtf8(b.name);
    }
    return {};
}

// Returns 0 for a name not in kBrands, which addShippedRemotes takes as a reason to skip the
// record.
int brandId(const QString& name)
{
    for (const auto& b : kBrands) {
        if (name == QString::fromUtf8(b.name))
            return b.bid;
    }
    return 0;
}

// name becomes the key under rc_command and label its "kn" text.
struct Key {
    const char* name;
    const char* label;
};

const QList<Key> kNavigation = {{"menu", "菜单"}, {"back", "返回"}, {"ok", "确定"}, {"up", "上"},
                                {"down", "下"},   {"left", "左"},   {"right", "右"}};
const QList<Key> kDigits = {{"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"},
                            {"5", "5"}, {"6", "6"}, {"7", "7"}, {"8", "8"}, {"9", "9"}};
const QList<Key> kVolume = {{"mute", "静音"}, {"vol+", "音量+"}, {"vol-", "音量-"}};
const QList<Key> kChannel = {{"ch+", "频道+"}, {"ch-", "频道-"}};

// The TV panel's keys outside its main list, which only some TV remotes have.
const QList<Key> kTvExtras = {{"exit", "退出"}, {"info", "信息"}, {"-/--", "-/--"}};

constexpr int kCoolingOnlyBrand = 20;
constexpr int kMinTemperature = 16;
constexpr int kMaxTemperature = 30;
constexpr int kTestTemperature = 26;

// Names and labels of the air conditioner's temperature keys live as long as the process, as
// the catalog's other key texts do.
const char* keep(const QByteArray& text)
{
    // Each text is stored once and never changed, and the list holds only QByteArray handles to
    // the bytes, so a pointer handed out stays valid as the list grows; since keysOfType runs once
    // per generated remote, the duplicate check keeps the list at one entry per temperature key.
    static QList<QByteArray> texts;
    for (const QByteArray& kept : std::as_const(texts)) {
        if (kept == text)
            return kept.constData();
    }
    texts << text;
    return texts.last().constData();
}

// For example ("ar", 17) gives "ar17", and stateKeyLabel with the same temperature appends the
// degree suffix to the label.
const char* stateKeyName(const char* mode, int temperature)
{
    return keep(QByteArray(mode) + QByteArray::number(temperature));
}

const char* stateKeyLabel(const char* mode, int temperature)
{
    return keep(QByteArray(mode) + QByteArray::number(temperature) + QByteArray("度"));
}

// The keys of a remote of each type; the first is the one the add-remote wizard tests first.
QList<Key> keysOfType(int type)
{
    QList<Key> keys{{"power", "电源"}};
    switch (type) {
    case 1:
    case 4:
    case 10:
    case 11:
        keys << kVolume << kChannel << kNavigation << kDigits << Key{"boot", "首页"} << Key{"guide", "导视"}
             << Key{"play", "播放"} << Key{"pause", "暂停"} << Key{"previous", "上一个"} << Key{"next", "下一个"}
             << Key{"exit", "退出"} << Key{"*", "*"} << Key{"#", "#"};
        break;
    case 2:
        keys << Key{"signal", "信号源"} << kVolume << kChannel << kNavigation << kDigits << Key{"boot", "主页"};
        break;
    case 3:
        keys << Key{"switch", "出仓"} << Key{"play", "播放"} << Key{"pause", "暂停"} << Key{"stop", "停止"}
             << Key{"previous", "上一曲"} << Key{"next", "下一曲"} << Key{"rew", "快退"} << Key{"ff", "快进"} << kVolume
             << kNavigation << Key{"boot", "主页"};
        break;
    case 5:
        keys << Key{"poweroff", "关机"} << Key{"signal", "信号源"} << Key{"focus+", "焦距+"} << Key{"focus-", "焦距-"}
             << kVolume << Key{"lightness", "亮度"} << Key{"boot", "主页"} << kNavigation;
        break;
    case 6:
        keys << Key{"poweroff", "关机"} << Key{"fanspeed", "风速"} << Key{"oscillation", "摇头"} << Key{"mode", "风类"}
             << Key{"timer", "定时"};
        break;
    case 7:
        // An air conditioner is tested with a state code and "off": "ar26" comes first.
        // The rest are the panel's state keys: the three modes without a temperature, then
        // cooling and heating from 16 to 30.
        keys = {{"ar26", "制冷26度"}, {"off", "关机"}, {"aa", "自动"}, {"ad", "抽湿"}, {"aw", "送风"}};
        // This adds ar16 to ar30 without ar26, then ah16 to ah30: 14 plus 15 keys after the five
        // fixed ones, 34 in all.
        for (const auto& [mode, label] : {std::pair{"ar", "制冷"}, std::pair{"ah", "制热"}}) {
            for (int t = kMinTemperature; t <= kMaxTemperature; ++t) {
                // ar26 is already first in the list, and a second entry would reuse its name.
                if (QLatin1String(mode) == QLatin1String("ar") && t == kTestTemperature)
                    continue;
                keys << Key{stateKeyName(mode, t), stateKeyLabel(label, t)};
            }
        }
        break;
    case 8:
        keys << Key{"poweroff", "关灯"} << Key{"lightness+", "亮度+"} << Key{"lightness-", "亮度-"} << Key{"mode", "模式"}
             << Key{"4h", "4小时"} << Key{"8h", "8小时"} << Key{"multicolor", "多彩"} << Key{"c_ff0000", "红色"}
             << Key{"c_00ff00", "绿色"} << Key{"c_0000ff", "蓝色"} << Key{"c_ffffff", "白色"} << Key{"c_c9933e", "金色"};
        break;
    case 12:
        keys << Key{"pause", "暂停"} << Key{"charge", "回充"} << Key{"up", "前进"} << Key{"down", "后退"}
             << Key{"left", "左转"} << Key{"right", "右转"} << Key{"edge", "沿边"};
        break;
    case 13:
        keys << kVolume << Key{"play", "播放"} << Key{"pause", "暂停"} << Key{"stop", "停止"}
             << Key{"previous", "上一曲"} << Key{"next", "下一曲"} << Key{"avinput", "输入"} << Key{"switch", "出仓"}
             << kNavigation;
        break;
    case 14:
        // The camera's single key keeps the name "power" but carries a shutter label.
        keys = {{"power", "快门"}};
        break;
    case 15:
        keys << Key{"timer", "定时"} << Key{"fanspeed", "风速"} << Key{"sleep", "睡眠"} << Key{"sterilize", "杀菌"}
             << Key{"anion", "负离子"};
        break;
    default:
        break;
    }
    return keys;
}

// A shipped remote's keys in the library's order of its type (alternates after the keys), as
// the generated remotes have them: the shipped files carry no order, and the add-remote wizard
// tests the lowest-ordered key first (by name alone that was "0", "aa" or "fanspeed", keys
// without a test).
QJsonObject withKeyOrder(QJsonObject record, int type)
{
    const QList<Key> known = keysOfType(type);
    const QString alternate = QString::fromLatin1(kAlternateSuffix);
    QJsonObject commands = record.value(QLatin1String("rc_command")).toObject();
    for (auto it = commands.begin(); it != commands.end(); ++it) {
        QJsonObject entry = it.value().toObject();
        if (entry.contains(QLatin1String("order")))
            continue;
        // chopped removes the two-character suffix so an alternate is placed like its key.
        const QString name = it.key().endsWith(alternate) ? it.key().chopped(alternate.size()) : it.key();
        const auto place = std::find_if(known.begin(), known.end(), [&](const Key& k) { return name == QLatin1String(k.name); });
        int order = int(place - known.begin()) + 1; // past the known keys when it is not one of them
        if (it.key().endsWith(alternate))
            order += kAlternateOrderOffset;
        entry.insert(QStringLiteral("order"), order);
        it.value() = entry;
    }
    record.insert(QStringLiteral("rc_command"), commands);
    return record;
}

enum class Protocol { Nec, Rc5, Sirc };

// For other brands the choice rotates with brand plus candidate: brand 1 candidate 0 gives 1 mod
// 3, RC-5, and brand 2 candidate 1 gives 0, NEC.
Protocol protocolFor(int bid, int candidate)
{
    if (bid == 6)
        return Protocol::Sirc; // this brand keeps its own protocol on every appliance
    if (bid == 7)
        return Protocol::Rc5;
    switch ((bid + candidate) % 3) {
    case 0: return Protocol::Nec;
    case 1: return Protocol::Rc5;
    default: return Protocol::Sirc;
    }
}

QString modelPrefix(int type)
{
    switch (type) {
    case 1: case 4: case 10: case 11: return QStringLiteral("STB");
    case 2: return QStringLiteral("LED");
    case 3: return QStringLiteral("DVD");
    case 5: return QStringLiteral("PJ");
    case 7: return QStringLiteral("KFR");
    default: return QStringLiteral("M");
    }
}

bool isSetTopBox(int type)
{
    return type == 1 || type == 4 || type == 10 || type == 11;
}

// Set-top boxes of type 1 and TVs get three candidate remotes per brand; every other pairing gets
// one.
int candidatesOf(int type)
{
    return type == 1 || type == 2 ? 3 : 1;
}

// Only the low byte counts, padded to two upper-case digits: 10 gives "0A" and 300 gives "2C".
QString hexByte(int value)
{
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

CodeLibraryCatalog::CodeLibraryCatalog(const QString& alphabet, const QString& linkBase)
    : m_alphabet(alphabet)
    , m_linkBase(linkBase)
{
    build();
}

// serial runs across all types and brands in table order, so inserting or reordering a table entry
// shifts the codeset, rid and quirks of every later record.
void CodeLibraryCatalog::build()
{
    int serial = 0;
    for (const auto& type : kDeviceTypes) {
        for (const auto& tb : brandsOfType(type.tid)) {
            if (tb.bid == kBrandWithoutRemotes || tb.bid >= kFirstShippedBrand)
                continue;
            // serial advances with candidate, so each generated record gets its own serial and
            // codeset even when a brand is skipped before it.
            for (int candidate = 0; candidate < candidatesOf(type.tid); ++candidate, ++serial) {
                // Every second TV candidate also has the TV panel's extra keys.
                const bool tvExtras = type.tid == 2 && candidate % 2 == 1;
                QList<Key> keys = keysOfType(type.tid);
                // The air conditioners of one brand know cooling only: their panel skips the
                // other modes.
                if (type.tid == 7 && tb.bid == kCoolingOnlyBrand)
                    keys.removeIf([](const Key& k) { return QByteArray(k.name).startsWith("a") && !QByteArray(k.name).startsWith("ar"); });
                if (tvExtras)
                    keys << kTvExtras;
                const qint64 codeset = kFirstCodeset + serial;
                const Protocol protocol = protocolFor(tb.bid, candidate);
                // Every third record (serials 1, 4, 7 and so on) stores scrambled codes.
                const bool scrambled = serial % 3 == 1;
                // NEC takes an 8-bit address and RC-5 and SIRC a 5-bit one; for example, NEC on
                // brand 2, candidate 1, type 2 gives 14 + 31 + 2 = 47, shown as "2F".
                const int address = protocol == Protocol::Nec ? (tb.bid * 7 + candidate * 31 + type.tid) & 0xFF
                                                              : (tb.bid + candidate * 3 + type.tid) % 32;
                QJsonObject commands;
                const auto store = [&](const QString& name, const QString& label, const QString& plain,
                                       const QString& shortCode, int order) {
                    // With an unusable alphabet configured, the code stays plain rather than empty.
                    const QString stored = scrambled ? StandInScrambler::scramble(plain, m_alphabet) : QString();
                    const QString src = stored.isEmpty() ? plain : stored;
                    commands.insert(name, QJsonObject{{QStringLiteral("src"), src},
                                                      {QStringLiteral("kn"), label},
                                                      {QStringLiteral("short"), shortCode},
                                                      {QStringLiteral("order"), order}});
                };
                // One TV of this brand answers first to its home key, which has no test entry.
                const bool homeFirst = type.tid == 2 && tb.bid == 15 && candidate == 0;
                for (int j = 0; j < keys.size(); ++j) {
                    const QString name = QString::fromUtf8(keys[j].name);
                    const QString label = QString::fromUtf8(keys[j].label);
                    // Order 0 puts the home key ahead of power at order 1 for just that one
                    // remote.
                    const int order = homeFirst && name == QLatin1String("boot") ? 0 : j + 1;
                    switch (protocol) {
                    case Protocol::Nec: {
                        // For key index 0 on brand 2, candidate 1, this is 0 + 2 + 5 = 7, so the
                        // short code is "2F07".
                        const int command = (j * 11 + tb.bid + candidate * 5) & 0xFF;
                        store(name, label, IrCodeGenerator::nec(quint8(address), quint8(command)),
                              hexByte(address) + hexByte(command), order);
                        break;
                    }
                    case Protocol::Rc5: {
                        // RC-5 flips a toggle bit on every new press: the "_r" entry holds the
                        // other half of the pair.
                        const int command = (j * 5 + candidate) % 64;
                        const QString shortCode = hexByte(address) + hexByte(command);
                        store(name, label, IrCodeGenerator::rc5(quint8(address), quint8(command), false), shortCode, order);
                        store(name + QLatin1String(kAlternateSuffix), label,
                              IrCodeGenerator::rc5(quint8(address), quint8(command), true), shortCode,
                              kAlternateOrderOffset + order);
                        break;
                    }
                    case Protocol::Sirc: {
                        const int command = (j * 3 + candidate) % 128;
                        store(name, label, IrCodeGenerator::sirc(quint8(address), quint8(command)),
                              hexByte(address) + hexByte(command), order);
                        break;
                    }
                    }
                }
                // These candidates also carry an alternate code of "1" (the RC-5 ones have an
                // alternate of every key already).
                if (tvExtras && protocol != Protocol::Rc5) {
                    const int command = 0x70 + candidate;
                    const QString code = protocol == Protocol::Nec ? IrCodeGenerator::nec(quint8(address), quint8(command))
                                                                   : IrCodeGenerator::sirc(quint8(address), quint8(command));
                    store(QStringLiteral("1") + QLatin1String(kAlternateSuffix), QStringLiteral("1"), code,
                          hexByte(address) + hexByte(command), kAlternateOrderOffset + int(keys.size()) + 1);
                }

                // Each codeset is distinct, so rids do not repeat among generated records.
                const QString rid = QString::number(50000 + codeset);
                const QString brand = brandName(tb.bid);
                // The library lost the model name of one TV of this brand.
                const bool modelLost = type.tid == 2 && tb.bid == 1 && candidate == 2;
                const QString model = modelLost ? QString()
                                                : QStringLiteral("%1-%2%3").arg(modelPrefix(type.tid)).arg(tb.bid, 2, 10, QLatin1Char('0')).arg(candidate + 1);
                QJsonObject record{
                    {QStringLiteral("rid"), rid},
                    {QStringLiteral("rmodel"), model},
                    {QStringLiteral("name"), brand},
                    {QStringLiteral("be_rmodel"), QStringLiteral("RC-%1").arg(codeset)},
                    {QStringLiteral("v"), 1 + serial % 3},
                    {QStringLiteral("codeset"), codeset},
                    {QStringLiteral("shared_link"), QStringLiteral("%1/irs/%2/%3").arg(m_linkBase).arg(codeset).arg(model)},
                    {QStringLiteral("rc_command"), commands},
                };
                // The library is not uniform: some records carry the type as text and some
                // have no description (null).
                if (serial % 5 == 4)
                    record.insert(QStringLiteral("be_rc_type"), QString::number(type.tid));
                else
                    record.insert(QStringLiteral("be_rc_type"), type.tid);
                // Serials 3, 7, 11 and so on get a null rdesc; when both apply, as at serial 19, a
                // record has both quirks.
                if (serial % 4 == 3)
                    record.insert(QStringLiteral("rdesc"), QJsonValue::Null);
                else
                    record.insert(QStringLiteral("rdesc"), QStringLiteral("%1 %2 %3").arg(brand, QString::fromUtf8(type.name), model));

                // The position is taken before the append, so both indexes point at the record
                // about to be added.
                m_byRid.insert(rid, int(m_remotes.size()));
                m_byCodeset.insert(codeset, int(m_remotes.size()));
                m_remotes.append(Remote{type.tid, tb.bid, record});
            }
        }
    }
    // m_generated counts only the generated records; the shipped ones follow them in m_remotes.
    m_generated = int(m_remotes.size());
    addShippedRemotes();
}

// A resource that cannot be opened is skipped, and text that does not parse as a JSON array
// contributes nothing.
void CodeLibraryCatalog::addShippedRemotes()
{
    for (const char* resource : kShippedRemoteResources) {
        QFile file(AppInfo::instance().pathForResource(QString::fromLatin1(resource), QStringLiteral("json")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array()) {
            QJsonObject record = value.toObject();
            const QJsonValue typeValue = record.value(QLatin1String("be_rc_type"));
            // be_rc_type is accepted as a number or as numeric text.
            const int type = typeValue.isString() ? typeValue.toString().toInt() : typeValue.toInt();
            const int bid = brandId(record.value(QLatin1String("name")).toString());
            const qint64 codeset = record.value(QLatin1String("codeset")).toInteger();
            // Codesets already present win, so no shipped record replaces a generated one and the
            // first of two shipped duplicates is kept.
            if (bid == 0 || m_byCodeset.contains(codeset))
                continue;
            record = withKeyOrder(record, type);
            m_byRid.insert(record.value(QLatin1String("rid")).toString(), int(m_remotes.size()));
            m_byCodeset.insert(codeset, int(m_remotes.size()));
            m_remotes.append(Remote{type, bid, record});
        }
    }
}

QJsonArray CodeLibraryCatalog::deviceTypes() const
{
    QJsonArray types;
    for (const auto& t : kDeviceTypes) {
        types.append(QJsonObject{{QStringLiteral("tid"), t.tid},
                                 {QStringLiteral("name"), QString::fromUtf8(t.name)},
                                 {QStringLiteral("en_name"), QString::fromUtf8(t.enName)}});
    }
    return types;
}

QJsonArray CodeLibraryCatalog::brands(int type) const
{
    QJsonArray list;
    for (const auto& tb : brandsOfType(type)) {
        list.append(QJsonObject{{QStringLiteral("bid"), tb.bid},
                                {QStringLiteral("name"), brandName(tb.bid)},
                                {QStringLiteral("common"), tb.common ? 1 : 0}});
    }
    return list;
}

// A linear scan in insertion order, so generated remotes come before shipped ones; an unknown pair
// gives an empty array.
QJsonArray CodeLibraryCatalog::remotes(int bid, int type) const
{
    QJsonArray list;
    for (const auto& r : m_remotes) {
        if (r.bid == bid && r.type == type)
            list.append(r.record);
    }
    return list;
}

std::optional<QJsonObject> CodeLibraryCatalog::remote(const QString& rid) const
{
    const auto it = m_byRid.find(rid);
    if (it == m_byRid.end())
        return std::nullopt;
    return m_remotes[*it].record;
}

std::optional<QJsonObject> CodeLibraryCatalog::remoteByCodeset(qint64 codeset) const
{
    const auto it = m_byCodeset.find(codeset);
    if (it == m_byCodeset.end())
        return std::nullopt;
    return m_remotes[*it].record;
}

// For "_rc@2@a@b" the type is 2 and the TV tips module is returned; a set-top box type gets five
// modules and any other valid type an empty array, while an enterId of the wrong shape or with
// non-numeric type text gives nullopt.
std::optional<QJsonArray> CodeLibraryCatalog::modules(const QString& appId, const QString& enterId) const
{
    const QStringList parts = enterId.split(QLatin1Char('@'));
    bool ok = false;
    // When the shape does not match, toInt is never called and ok stays false.
    const int type = parts.size() == 4 && parts[0] == QLatin1String("_rc") ? parts[1].toInt(&ok) : 0;
    if (!ok)
        return std::nullopt;

    const auto module = [&](int id, const QString& name, int modType, int order) {
        // The library hands the order as text; readers take it as an integer.
        return QJsonObject{{QStringLiteral("mod_id"), id},
                           {QStringLiteral("mod_name"), name},
                           {QStringLiteral("mod_type"), modType},
                           {QStringLiteral("mod_order"), QString::number(order)},
                           {QStringLiteral("mod_link"), QString()},
                           {QStringLiteral("mod_content"), QString()},
                           {QStringLiteral("mod_pic"), QStringLiteral("%1/static/mod/%2.png").arg(m_linkBase).arg(id)},
                           {QStringLiteral("app_id"), appId},
                           {QStringLiteral("enter_id"), enterId}};
    };
    QJsonArray list;
    if (isSetTopBox(type)) {
        list.append(module(101, QStringLiteral("pg_ctrl"), 1, 1));
        list.append(module(102, QStringLiteral("ch_ctrl"), 1, 2));
        list.append(module(103, QStringLiteral("hot_lanmu"), 1, 3));
        list.append(module(104, QStringLiteral("interact"), 1, 4));
        QJsonObject help = module(105, QStringLiteral("使用帮助"), 2, 5);
        // Only the help module gets a link; the others keep the empty mod_link set in the lambda.
        help.insert(QStringLiteral("mod_link"), m_linkBase + QStringLiteral("/help/all/ios/1002/10800.html"));
        list.append(help);
    } else if (type == 2) {
        QJsonObject tips = module(201, QStringLiteral("小贴士"), 3, 1);
        tips.insert(QStringLiteral("mod_content"),
                    QStringLiteral("<h3>使用小贴士</h3><p>请将岚拓控键插入耳机孔，并把音量调到最大。</p>"));
        list.append(tips);
    }
    return list;
}

// The three accessories and version 3 are fixed; only the links depend on m_linkBase.
QJsonObject CodeLibraryCatalog::accessories() const
{
    // The maker's mall lists every accessory; each accessory's own link opens its shop page.
    const QString shop = m_linkBase + QStringLiteral("/mobile.php?mod=mall&code=mallindex");
    const auto element = [&](int id, const QString& name, int drive, int study, const QString& desc) {
        return QJsonObject{
            {QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("pic_url"), QStringLiteral("%1/static/connect/%2.svg").arg(m_linkBase).arg(id)},
            {QStringLiteral("drive"), drive},
            {QStringLiteral("study"), study},
            {QStringLiteral("shop_url"), QStringLiteral("%1/s.html?item=%2").arg(m_linkBase).arg(id)},
            {QStringLiteral("desc"), desc},
            {QStringLiteral("help"), QJsonObject{{QStringLiteral("desc"), QStringLiteral("插入耳机孔后，将手机音量调到最大。")},
                                                 {QStringLiteral("desc_img"), QStringLiteral("%1/static/connect/help_%2.jpg").arg(m_linkBase).arg(id)}}},
        };
    };
    QJsonArray result;
    result.append(element(1, QStringLiteral("岚拓控键"), 1, 0, QStringLiteral("直驱型，适用于大多数手机")));
    result.append(element(2, QStringLiteral("岚拓控键 FSK"), 2, 0, QStringLiteral("调频型，抗干扰更强")));
    result.append(element(3, QStringLiteral("岚拓学习型控键"), 2, 1, QStringLiteral("调频型，可学习原装遥控器")));
    return QJsonObject{{QStringLiteral("result"), result}, {QStringLiteral("shop_url"), shop}, {QStringLiteral("version"), 3}};
}
