// The remotes the app ships (seeded on the first run, and the samples of `make run`): the code
// library serves each of them with the same codes, and every key's code, turned into the
// accessory's sound by the engine, is read by an IR decoder the project does not write
// (sigrok's protocol decoders) as the address and command the remote intends.
#include "engine/DataConvert.h"
#include "platform/core/AppInfo.h"
#include "tests/engine/CodeLibraryClientFixture.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QJsonArray shippedRemotes()
{
    QJsonArray all;
    for (const char* resource : {"default_devices_list", "sample_devices_list"}) {
        QFile file(AppInfo::instance().pathForResource(QString::fromLatin1(resource), QStringLiteral("json")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        for (const QJsonValue& record : QJsonDocument::fromJson(file.readAll()).array())
            all.append(record);
    }
    return all;
}

int typeOf(const QJsonObject& record)
{
    const QJsonValue type = record.value(QLatin1String("be_rc_type"));
    return type.isString() ? type.toString().toInt() : type.toInt();
}

// The keys as served, less the order the library gives every key (the shipped files have none):
// the codes must be the shipped ones.
QJsonValue codesOf(const QJsonValue& served)
{
    QJsonObject commands = served.toObject();
    for (auto it = commands.begin(); it != commands.end(); ++it) {
        QJsonObject entry = it.value().toObject();
        EXPECT_TRUE(entry.contains(QLatin1String("order"))) << it.key().toStdString() << " has no order";
        entry.remove(QStringLiteral("order"));
        it.value() = entry;
    }
    return commands;
}

// ---- The library serves them

TEST_F(CodeLibraryClientTest, ShippedRemotesAreInTheLibraryUnderTheirBrandWithTheSameCodes)
{
    const QJsonArray remotes = shippedRemotes();
    ASSERT_EQ(remotes.size(), 8);
    CXRequestHelper client;
    QStringList codesets;
    for (const QJsonValue& value : remotes) {
        const QJsonObject shipped = value.toObject();
        const QString brand = shipped.value(QLatin1String("name")).toString();
        codesets << QString::number(shipped.value(QLatin1String("codeset")).toInteger());
        SCOPED_TRACE(brand.toStdString());

        Outcome brands;
        client.requestDeviceTypeWithRcType(typeOf(shipped), recorder(brands));
        ASSERT_TRUE(finished(brands));
        int bid = 0;
        for (const QJsonValue& entry : brands.answer[QStringLiteral("result")].toArray()) {
            if (entry[QStringLiteral("name")].toString() == brand)
                bid = entry[QStringLiteral("bid")].toInt();
        }
        ASSERT_NE(bid, 0) << "the brand is not listed for its device type";

        Outcome models;
        client.requestDeviceModelWithBrandID(bid, typeOf(shipped), recorder(models));
        ASSERT_TRUE(finished(models));
        QJsonObject served;
        for (const QJsonValue& record : models.answer[QStringLiteral("result")].toArray()) {
            if (record[QStringLiteral("rid")] == shipped.value(QLatin1String("rid")))
                served = record.toObject();
        }
        EXPECT_EQ(codesOf(served.value(QLatin1String("rc_command"))), shipped.value(QLatin1String("rc_command")));
    }

    // A QR import asks by code set.
    Outcome byCodeset;
    client.requestDeviceWithCodesets(codesets.join(QLatin1Char(',')), recorder(byCodeset));
    ASSERT_TRUE(finished(byCodeset));
    const QJsonArray records = byCodeset.answer.toArray();
    ASSERT_EQ(records.size(), remotes.size());
    for (int i = 0; i < records.size(); ++i)
        EXPECT_EQ(codesOf(records[i][QStringLiteral("rc_command")]), remotes[i][QStringLiteral("rc_command")]) << i;
}

// ---- An independent decoder reads every key

struct Frame {
    int address = -1;
    int command = -1;
    int toggle = 0;
    friend bool operator==(const Frame&, const Frame&) = default;
};

constexpr int kSampleRate = 44100;
constexpr int kIdleFrames = kSampleRate / 10; // 100 ms of nothing between two codes

// The IR receiver's output for the engine's direct-drive sound: low while the 19 kHz tone
// sounds, high in silence. A frame counts as tone when it or a neighbour carries it, since the
// sine passes through zero (every mark starts at phase 0).
QByteArray receiverTrace(const QByteArray& wav)
{
    constexpr int kHeader = 44;
    constexpr int kThreshold = 40;
    const int frames = int((wav.size() - kHeader) / 2);
    QList<bool> loud(frames);
    for (int i = 0; i < frames; ++i)
        loud[i] = std::abs(int(quint8(wav[kHeader + 2 * i])) - 128) > kThreshold;
    QByteArray trace(frames, '\1');
    for (int i = 0; i < frames; ++i) {
        if ((i > 0 && loud[i - 1]) || loud[i] || (i + 1 < frames && loud[i + 1]))
            trace[i] = '\0';
    }
    return trace;
}

// The frames sigrok-cli reads in a trace of one-byte samples (bit 0 the IR line).
QList<Frame> decode(const QByteArray& trace, const QString& decoder, const QString& workDir)
{
    const QString path = workDir + QStringLiteral("/trace.bin");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(trace) != trace.size())
        return {};
    file.close();
    const QString id = decoder.section(QLatin1Char(':'), 0, 0);
    QProcess sigrok;
    sigrok.start(QStringLiteral("sigrok-cli"),
                 {QStringLiteral("-I"), QStringLiteral("binary:numchannels=1:samplerate=%1").arg(kSampleRate), QStringLiteral("-i"), path,
                  QStringLiteral("-P"), decoder, QStringLiteral("-A"), id + QStringLiteral("=fields")});
    if (!sigrok.waitForFinished(30000) || sigrok.exitCode() != 0)
        return {};
    // NEC: "Address: 0x04" ... "Command: 0x10"; RC-5: "Togglebit: 1", "Address: 8 (...)", "Command: 12 (...)".
    static const QRegularExpression field(QStringLiteral(R"((Togglebit|Address|Command): (0x[0-9A-F]+|[0-9]+))"));
    QList<Frame> frames;
    Frame current;
    for (const QString& line : QString::fromUtf8(sigrok.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const auto match = field.match(line);
        if (!match.hasMatch())
            continue;
        const QString value = match.captured(2);
        const int number = value.startsWith(QLatin1String("0x")) ? value.mid(2).toInt(nullptr, 16) : value.toInt();
        if (match.captured(1) == QLatin1String("Togglebit"))
            current.toggle = number;
        else if (match.captured(1) == QLatin1String("Address"))
            current.address = number;
        else {
            current.command = number;
            frames << current;
            current = Frame();
        }
    }
    return frames;
}

// The decoder for a code's protocol, told by its carrier: NEC at 38 kHz, RC-5 (with the
// seventh command bit of its extended form) at 36 kHz.
QString decoderFor(const QString& code)
{
    const QString carrier = code.section(QLatin1Char(','), 1, 1);
    if (carrier == QLatin1String("38000"))
        return QStringLiteral("ir_nec");
    if (carrier == QLatin1String("36000"))
        return QStringLiteral("ir_rc5:protocol=extended");
    return {};
}

class ShippedRemoteCodesTest : public corvex::test::AppTest {};

TEST_F(ShippedRemoteCodesTest, EveryKeyDecodesToItsRemotesOwnAddressAndADistinctCommand)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sigrok-cli")).isEmpty())
        FAIL() << "sigrok-cli is missing: scripts/install-deps installs it";
    const QTemporaryDir work;
    const QJsonArray remotes = shippedRemotes();
    ASSERT_EQ(remotes.size(), 8);
    QHash<QString, QString> ownerOfAddress; // "<decoder> <address>" -> remote
    for (const QJsonValue& value : remotes) {
        const QJsonObject remote = value.toObject();
        const QString name = remote.value(QLatin1String("name")).toString();
        SCOPED_TRACE(name.toStdString());
        const QJsonObject keys = remote.value(QLatin1String("rc_command")).toObject();
        ASSERT_FALSE(keys.isEmpty());

        // One trace per remote: its keys one after the other, as the engine sounds them.
        QString decoder;
        QByteArray trace(kIdleFrames, '\1');
        QList<Frame> intended;
        QStringList keyNames;
        for (auto it = keys.begin(); it != keys.end(); ++it) {
            const QString code = it.value()[QStringLiteral("src")].toString();
            ASSERT_TRUE(code.contains(QLatin1Char(','))) << it.key().toStdString() << " is not a plain code";
            const QString keyDecoder = decoderFor(code);
            ASSERT_FALSE(keyDecoder.isEmpty()) << it.key().toStdString() << ": no known protocol";
            if (decoder.isEmpty())
                decoder = keyDecoder;
            ASSERT_EQ(keyDecoder, decoder) << it.key().toStdString() << ": one remote speaks one protocol";
            const QByteArray wav = DataConvert::dataConversion(code);
            ASSERT_FALSE(wav.isEmpty()) << it.key().toStdString();
            trace += receiverTrace(wav) + QByteArray(kIdleFrames, '\1');
            // The key's short code names its address and command ("AACC", hexadecimal); an
            // alternate ("_r") of an RC-5 key is the same command with the toggle bit set.
            const QString shortCode = it.value()[QStringLiteral("short")].toString();
            Frame frame{shortCode.left(2).toInt(nullptr, 16), shortCode.mid(2).toInt(nullptr, 16), 0};
            if (decoder.startsWith(QLatin1String("ir_rc5")) && it.key().endsWith(QLatin1String("_r")))
                frame.toggle = 1;
            intended << frame;
            keyNames << it.key();
        }

        const QList<Frame> decoded = decode(trace, decoder, work.path());
        ASSERT_EQ(decoded.size(), intended.size()) << "the decoder did not read every key";
        QSet<QString> distinct;
        for (int i = 0; i < decoded.size(); ++i) {
            EXPECT_EQ(decoded[i].address, intended[i].address) << keyNames[i].toStdString();
            EXPECT_EQ(decoded[i].command, intended[i].command) << keyNames[i].toStdString();
            EXPECT_EQ(decoded[i].toggle, intended[i].toggle) << keyNames[i].toStdString();
            EXPECT_EQ(decoded[i].address, decoded.first().address) << keyNames[i].toStdString() << ": one remote, one address";
            distinct.insert(QStringLiteral("%1/%2").arg(decoded[i].command).arg(decoded[i].toggle));
        }
        EXPECT_EQ(distinct.size(), decoded.size()) << "two keys send the same code";

        const QString address = decoder.section(QLatin1Char(':'), 0, 0) + QLatin1Char(' ') + QString::number(decoded.first().address);
        EXPECT_FALSE(ownerOfAddress.contains(address))
            << "shares its address with " << ownerOfAddress.value(address).toStdString();
        ownerOfAddress.insert(address, name);
    }
}

} // namespace
