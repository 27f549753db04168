/*
 * Checks the IR code generator, the remote-code catalog and the client header checks against
 * expectations written in the test itself. Generated codes are comma-separated strings: a leading
 * field, then the carrier frequency in Hz, then alternating mark and space lengths counted in
 * carrier cycles. fieldsOf splits a code into integers, and each decode function reads the
 * address, command and toggle back out to compare with what was passed to the generator. The
 * catalog tests walk every generated codeset from kFirstCodeset up to kFirstCodeset +
 * generatedCount() and check the fields and key names of each record. The client check tests build
 * StandInRequest objects directly, so no server runs.
 */
#include "platform/core/Configuration.h"
#include "server/ClientChecks.h"
#include "server/CodeLibraryCatalog.h"
#include "server/IrCodeGenerator.h"
#include "server/StandInRequest.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Any field that is not a number reads as 0 through toInt, so a malformed code fails in the
// decoders' length checks rather than here.
QList<int> fieldsOf(const QString& code)
{
    QList<int> fields;
    for (const QString& f : code.split(QLatin1Char(',')))
        fields << f.toInt();
    return fields;
}

// Receivers written from the protocols' published timings, independent of the generator:
// each reads back (address, command, toggle) from an IR code string, or -1s when it cannot.
struct Decoded {
    // -1 marks a value the decoder could not read; a failed decode returns all three at -1, so the
    // tests' EXPECT_EQ comparisons fail instead of passing on zeros.
    int address = -1;
    int command = -1;
    int toggle = -1;
};

// Accepts exactly 69 fields on a 38000 Hz carrier with a 342/171 leader. Bits arrive least
// significant first: address, inverted address, command, inverted command. Example: address 0x04
// sets only bit 2, so the third mark/space pair is 21,64, and 64 > 42 reads as 1.
Decoded decodeNec(const QList<int>& f)
{
    // 1,carrier, leader mark, leader space, 32 x (mark, space), stop mark.
    if (f.size() != 2 + 2 + 64 + 1 || f[1] != 38000 || f[2] != 342 || f[3] != 171)
        return {};
    quint32 bits = 0;
    for (int i = 0; i < 32; ++i) {
        // Every mark must be exactly 21 cycles; only the space carries the bit, with anything
        // above 42 read as the long space of a 1.
        if (f[4 + 2 * i] != 21)
            return {};
        if (f[5 + 2 * i] > 42)
            bits |= 1u << i;
    }
    // a is bits 0 to 7, na bits 8 to 15, c bits 16 to 23 and nc bits 24 to 31.
    const int a = int(bits & 0xFF), na = int((bits >> 8) & 0xFF), c = int((bits >> 16) & 0xFF), nc = int(bits >> 24);
    // Each value byte must be followed by its bitwise complement, e.g. 0x04 ^ 0xFB == 0xFF; a
    // frame that fails this is rejected as a whole.
    if ((a ^ na) != 0xFF || (c ^ nc) != 0xFF)
        return {};
    // NEC frames carry no toggle, so 0 is reported.
    return {a, c, 0};
}

// Rebuilds the sequence of half bits from the mark and space durations, then reads it in
// Manchester pairs where a bit is 1 when its second half is a mark.
Decoded decodeRc5(const QList<int>& f)
{
    if (f.size() < 3 || f[1] != 36000)
        return {};
    // Half bits of 32 cycles; the frame's first half (a space) is implied.
    QList<bool> halves{false};
    // Durations alternate starting with a mark at f[2], which follows the implied leading space
    // half.
    bool mark = true;
    for (int i = 2; i < f.size(); ++i, mark = !mark) {
        // Rounds each duration to the nearest count of 32-cycle half bits: 30 gives (30+16)/32 = 1
        // and 63 gives 2. A count other than 1 or 2, or a duration more than 2 cycles off 32 times
        // that count, rejects the code.
        const int n = (f[i] + 16) / 32;
        if (n < 1 || n > 2 || std::abs(f[i] - 32 * n) > 2)
            return {};
        for (int k = 0; k < n; ++k)
            halves << mark;
    }
    // The fields end on a mark, so when the last bit is 0 its closing space half is absent and is
    // added here.
    if (halves.size() % 2 == 1)
        halves << false; // the trailing space
    // 14 bits of two halves each.
    if (halves.size() != 28)
        return {};
    int word = 0;
    for (int i = 0; i < 28; i += 2) {
        // Two equal halves are not a valid Manchester bit.
        if (halves[i] == halves[i + 1])
            return {};
        // Bits are shifted in most significant first, so the first start bit ends up as bit 13.
        word = (word << 1) | (halves[i + 1] ? 1 : 0);
    }
    // Bit 12 stands for the inverted seventh command bit: when it is 0 the command gains 0x40.
    // Command 69 (64 + 5) therefore has bit 12 clear and 5 in the low six bits.
    const int command = (word & 0x3F) | ((word >> 12) & 1 ? 0 : 0x40);
    // Bits 6 to 10 are the address and bit 11 is the toggle.
    return {(word >> 6) & 0x1F, command, (word >> 11) & 1};
}

// Reads a run of repeated 12-bit frames, counts them into *frames and returns the address and
// command of the frames. Every frame must match the first one.
Decoded decodeSirc(const QList<int>& f, int* frames)
{
    if (f.size() < 3 || f[1] != 40000)
        return {};
    Decoded first;
    *frames = 0;
    int i = 2;
    while (i < f.size()) {
        // Each frame opens with a 96-cycle header mark.
        if (f[i] != 96)
            return {};
        int word = 0;
        for (int b = 0; b < 12; ++b) {
            // QList::value yields 0 past the end, so a truncated frame fails the space check
            // instead of reading out of range.
            const int space = f.value(i + 1 + 2 * b), markLen = f.value(i + 2 + 2 * b);
            if (space != 24 || (markLen != 24 && markLen != 48))
                return {};
            // Bits arrive least significant first, and a 48-cycle mark is a 1.
            word |= (markLen == 48 ? 1 : 0) << b;
        }
        // The low 7 bits are the command and the upper 5 the address; sirc(1, 21) gives word 21 |
        // 1 << 7 = 149.
        const Decoded d{word >> 7, word & 0x7F, 0};
        if (*frames > 0 && (d.address != first.address || d.command != first.command))
            return {};
        first = d;
        ++*frames;
        // A header plus 12 space/mark pairs is 25 fields, which leaves i on the gap when another
        // frame follows.
        i += 25;
        if (i < f.size()) {
            // The gap brings the next frame 45 ms (1800 cycles) after this one's start.
            int length = 0;
            // Sums the 25 frame fields and the gap at f[i], 26 values in all, so the gap must pad
            // the frame out to exactly 1800 cycles.
            for (int k = i - 25; k <= i; ++k)
                length += f[k];
            if (length != 1800)
                return {};
            // Steps past the gap to the next header. The last frame has no gap, so the loop ends
            // when the fields run out.
            ++i;
        }
    }
    return first;
}

} // namespace

TEST(IrCodeGeneratorTest, NecFrameDecodesToItsAddressAndCommand)
{
    const QString code = IrCodeGenerator::nec(0x04, 0x08);
    // The prefix holds the carrier, the 342/171 leader and address bits 0 to 2 of 0x04 (0, 0, 1),
    // fixing the encoding independently of the decoder.
    EXPECT_TRUE(code.startsWith(QStringLiteral("1,38000,342,171,21,21,21,21,21,64,")));
    const Decoded d = decodeNec(fieldsOf(code));
    EXPECT_EQ(d.address, 0x04);
    EXPECT_EQ(d.command, 0x08);
}

TEST(IrCodeGeneratorTest, Rc5FrameDecodesWithItsToggleBit)
{
    // Both toggle states, with commands at 0, a middle value, the top of six bits, and one that
    // needs the seventh bit through bit 12.
    for (bool toggle : {false, true}) {
        for (int command : {0, 12, 63, 64 + 5}) {
            const Decoded d = decodeRc5(fieldsOf(IrCodeGenerator::rc5(5, quint8(command), toggle)));
            // Streaming the command names the failing case in the message.
            EXPECT_EQ(d.address, 5) << command;
            EXPECT_EQ(d.command, command);
            EXPECT_EQ(d.toggle, toggle ? 1 : 0);
        }
    }
}

TEST(IrCodeGeneratorTest, SircSendsThreeFramesEvery45Milliseconds)
{
    int frames = 0;
    const Decoded d = decodeSirc(fieldsOf(IrCodeGenerator::sirc(1, 21)), &frames);
    // One key press yields three identical frames, each starting 1800 cycles after the previous.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(d.address, 1);
    EXPECT_EQ(d.command, 21);
}

class CodeLibraryCatalogTest : public corvex::test::AppTest {
protected:
    // Each test gets a freshly built catalog from the fixture.
    CodeLibraryCatalog catalog{QStringLiteral("QWERTYUIOPASDFGHJKLXCVBNM"), QStringLiteral("http://127.0.0.1:8787")};
};

TEST_F(CodeLibraryCatalogTest, EveryTypeHasBrandsAndEveryBrandHasCandidates)
{
    const QJsonArray types = catalog.deviceTypes();
    // 15 types in all; the set checked at the end must hold the 14 named ones.
    ASSERT_EQ(types.size(), 15);
    QSet<int> tids;
    for (const auto& t : types) {
        const int tid = t[QStringLiteral("tid")].toInt();
        // The one unnamed type is listed without brands.
        if (t[QStringLiteral("name")].toString().isEmpty()) {
            EXPECT_TRUE(catalog.brands(tid).isEmpty());
            continue;
        }
        tids.insert(tid);
        const QJsonArray brands = catalog.brands(tid);
        // Each named type needs at least two brands, at least one of them flagged common.
        EXPECT_GE(brands.size(), 2) << tid;
        bool anyCommon = false;
        for (const auto& b : brands) {
            anyCommon = anyCommon || b[QStringLiteral("common")].toInt() == 1;
            // remotes takes the brand id first, then the type id.
            const QJsonArray remotes = catalog.remotes(b[QStringLiteral("bid")].toInt(), tid);
            if (b[QStringLiteral("name")].toString() == QStringLiteral("熊猫")) {
                // This brand is listed without any remote, so the candidate count checks below are
                // skipped for it.
                EXPECT_TRUE(remotes.isEmpty()); // listed, but no remote yet
                continue;
            }
            // A brand of the remotes the app ships has the one the app ships.
            const bool shipped = !remotes.isEmpty()
                && remotes.first()[QStringLiteral("codeset")].toInteger() >= CodeLibraryCatalog::kFirstCodeset + catalog.generatedCount();
            // Codesets from kFirstCodeset + generatedCount() upward are the shipped ones. For
            // types 1 and 2, a brand whose first remote is not shipped needs at least three
            // candidates; every other brand needs at least one.
            EXPECT_GE(remotes.size(), (tid == 1 || tid == 2) && !shipped ? 3 : 1) << tid;
            for (const auto& r : remotes)
                EXPECT_EQ(r[QStringLiteral("name")].toString(), b[QStringLiteral("name")].toString());
        }
        EXPECT_TRUE(anyCommon) << tid;
    }
    EXPECT_EQ(tids, (QSet<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15}));
    // Type 9 has no brands.
    EXPECT_TRUE(catalog.brands(9).isEmpty());
}

TEST_F(CodeLibraryCatalogTest, RecordsCarryEveryFieldAndCodesArePlainOrScrambled)
{
    int scrambled = 0;
    int plain = 0;
    // Walks only the generated range; the shipped codesets above it are not checked here.
    for (qint64 codeset = CodeLibraryCatalog::kFirstCodeset; codeset < CodeLibraryCatalog::kFirstCodeset + catalog.generatedCount();
         ++codeset) {
        const auto record = catalog.remoteByCodeset(codeset);
        ASSERT_TRUE(record.has_value());
        for (const char* key : {"rid", "rmodel", "name", "be_rc_type", "be_rmodel", "rdesc", "v", "codeset", "shared_link"})
            EXPECT_TRUE(record->contains(QLatin1String(key))) << key;
        // Looking a record up by its rid must lead back to the same codeset, so rid and codeset
        // name the same record.
        EXPECT_EQ(catalog.remote((*record)[QStringLiteral("rid")].toString())->value(QStringLiteral("codeset")).toInteger(), codeset);
        const QJsonObject keys = (*record)[QStringLiteral("rc_command")].toObject();
        // Air conditioners are switched off by "off" and on by the key of a mode.
        ASSERT_TRUE(keys.contains(QStringLiteral("power")) || keys.contains(QStringLiteral("shutter"))
                    || keys.contains(QStringLiteral("off")));
        for (const auto& entry : keys) {
            const QString src = entry[QStringLiteral("src")].toString();
            ASSERT_FALSE(src.isEmpty());
            // A plain code is a comma-separated field list; anything else counts as scrambled and
            // is only checked to be non-empty.
            if (src.contains(QLatin1Char(','))) {
                ++plain;
                const QList<int> f = fieldsOf(src);
                // The carrier must be one of the three the decoders above know: 38000 for NEC,
                // 36000 for RC5, 40000 for SIRC.
                EXPECT_TRUE(f[1] == 38000 || f[1] == 36000 || f[1] == 40000);
            } else {
                ++scrambled;
            }
            // QJsonValue reports every JSON number as a double, so this checks only that order is
            // numeric.
            EXPECT_TRUE(entry[QStringLiteral("order")].isDouble());
        }
    }
    // The generated range must mix both forms of code.
    EXPECT_GT(plain, 0);
    EXPECT_GT(scrambled, 0);
}

TEST_F(CodeLibraryCatalogTest, AirConditionerKeySetsUseThePanelsStateKeys)
{
    int conditioners = 0;
    int coolingOnly = 0;
    for (qint64 codeset = CodeLibraryCatalog::kFirstCodeset; codeset < CodeLibraryCatalog::kFirstCodeset + catalog.generatedCount();
         ++codeset) {
        const auto record = catalog.remoteByCodeset(codeset);
        ASSERT_TRUE(record.has_value());
        const QJsonValue typeValue = (*record)[QStringLiteral("be_rc_type")];
        // be_rc_type may come as a JSON string or a number; both are read as an int, and 7 selects
        // air conditioners here.
        if ((typeValue.isString() ? typeValue.toString().toInt() : typeValue.toInt()) != 7)
            continue;
        ++conditioners;
        const QJsonObject keys = (*record)[QStringLiteral("rc_command")].toObject();
        // The test sends the two lowest-ordered keys: cooling at 26, then off.
        EXPECT_EQ(keys[QStringLiteral("ar26")][QStringLiteral("order")].toInt(), 1) << codeset;
        EXPECT_EQ(keys[QStringLiteral("off")][QStringLiteral("order")].toInt(), 2) << codeset;
        // Every cooling setpoint from 16 to 30 has its own key.
        for (int t = 16; t <= 30; ++t)
            EXPECT_TRUE(keys.contains(QStringLiteral("ar%1").arg(t))) << t << " in " << codeset;
        EXPECT_FALSE(keys.contains(QStringLiteral("power")));
        // A set without aa is the cooling-only kind and must lack the other mode keys too. A set
        // with aa must have the dry, wind and heating keys down to ah16 and up to ah30.
        if (!keys.contains(QStringLiteral("aa"))) {
            ++coolingOnly;
            for (const char* key : {"ad", "aw", "ah26"})
                EXPECT_FALSE(keys.contains(QLatin1String(key))) << key << " in " << codeset;
            continue;
        }
        for (const char* key : {"ad", "aw", "ah16", "ah26", "ah30"})
            EXPECT_TRUE(keys.contains(QLatin1String(key))) << key << " in " << codeset;
    }
    // Exactly one generated conditioner is cooling-only, and at least one has all modes.
    EXPECT_GT(conditioners, coolingOnly);
    EXPECT_EQ(coolingOnly, 1);
}

TEST_F(CodeLibraryCatalogTest, TvAndBoxKeySetsUseThePanelsKeyNames)
{
    int tvs = 0;
    int tvsWithExtras = 0;
    int tvsWithAlternateOne = 0;
    for (qint64 codeset = CodeLibraryCatalog::kFirstCodeset; codeset < CodeLibraryCatalog::kFirstCodeset + catalog.generatedCount();
         ++codeset) {
        const auto record = catalog.remoteByCodeset(codeset);
        ASSERT_TRUE(record.has_value());
        const QJsonValue typeValue = (*record)[QStringLiteral("be_rc_type")];
        const int type = typeValue.isString() ? typeValue.toString().toInt() : typeValue.toInt();
        const QJsonObject keys = (*record)[QStringLiteral("rc_command")].toObject();
        // Types 1, 4 and 11 all need the power, playback, navigation and symbol keys.
        if (type == 1 || type == 4 || type == 11) {
            for (const char* key : {"boot", "play", "pause", "previous", "next", "exit", "*", "#"})
                EXPECT_TRUE(keys.contains(QLatin1String(key))) << key << " in " << codeset;
        }
        // Only type 2 records are counted as TVs.
        if (type != 2)
            continue;
        ++tvs;
        EXPECT_TRUE(keys.contains(QStringLiteral("boot")));
        // TVs switch power with boot and have no home key.
        EXPECT_FALSE(keys.contains(QStringLiteral("home")));
        if (keys.contains(QStringLiteral("exit"))) {
            ++tvsWithExtras;
            EXPECT_TRUE(keys.contains(QStringLiteral("info")));
            EXPECT_TRUE(keys.contains(QStringLiteral("-/--")));
        }
        // 1_r is an alternate key for digit one that at least one TV set must carry.
        tvsWithAlternateOne += keys.contains(QStringLiteral("1_r")) ? 1 : 0;
    }
    // Some TV candidates have the extra keys, not all.
    EXPECT_GT(tvsWithExtras, 0);
    EXPECT_LT(tvsWithExtras, tvs);
    EXPECT_GT(tvsWithAlternateOne, 0);
}

TEST_F(CodeLibraryCatalogTest, ModulesFollowTheEnterIdsType)
{
    // The enter id names type 1 after _rc@, which yields five modules led by pg_ctrl, each echoing
    // the app id passed in.
    const auto box = catalog.modules(QStringLiteral("5"), QStringLiteral("_rc@1@九州@51001"));
    ASSERT_TRUE(box.has_value());
    ASSERT_EQ(box->size(), 5);
    EXPECT_EQ((*box)[0][QStringLiteral("mod_name")].toString(), QStringLiteral("pg_ctrl"));
    EXPECT_EQ((*box)[0][QStringLiteral("app_id")].toString(), QStringLiteral("5"));
    // Type 6 is understood but has no modules: an empty list rather than nullopt.
    EXPECT_EQ(catalog.modules(QStringLiteral("5"), QStringLiteral("_rc@6@美的@1"))->size(), 0);
    // An id that cannot be read as an enter id gives nullopt.
    EXPECT_FALSE(catalog.modules(QStringLiteral("5"), QStringLiteral("nonsense")).has_value());
}

class ClientChecksTest : public corvex::test::AppTest {
protected:
    // Builds a bare request with the given agent and cookie and a Basic credential. The first
    // check in MissingOrWrongCredentialIsChallenged shows that checkCredential accepts this
    // credential.
    static StandInRequest request(const QByteArray& agent, const QByteArray& cookie)
    {
        StandInRequest r;
        r.headers.insert("user-agent", agent);
        r.headers.insert("cookie", cookie);
        r.headers.insert("authorization", "Basic " + QByteArray("pelvor:5809685").toBase64());
        return r;
    }
};

TEST_F(ClientChecksTest, CheckValueComesFromTheConstantAndTheCookiesTimeStamp)
{
    // The expected value is the first five hex digits of the MD5 of "rq" followed by the cookie's
    // time stamp, computed here independently of ClientChecks.
    const QString check = QString::fromLatin1(QCryptographicHash::hash("rq1500000000000", QCryptographicHash::Md5).toHex().left(5));
    EXPECT_EQ(ClientChecks::expectedCheckValue(QStringLiteral("1500000000000")), check);
    // The check value travels as the fourth semicolon-separated field of the agent.
    const QByteArray agent = "iPhone CX;zh-Hans-CN;1.0;" + check.toLatin1() + ";";
    // nullopt means the request passes.
    EXPECT_FALSE(ClientChecks::checkUserAgent(request(agent, "imei=ABC;model=iPhone 6;time=1500000000000;app=x")).has_value());

    // One millisecond off in the cookie's time changes the expected check value, so the request is
    // refused with 403.
    const auto wrongTime = ClientChecks::checkUserAgent(request(agent, "imei=ABC;model=iPhone 6;time=1500000000001;app=x"));
    ASSERT_TRUE(wrongTime.has_value());
    EXPECT_EQ(wrongTime->status, 403);
    // An agent that is not in the app's form is refused even with a consistent cookie.
    EXPECT_EQ(ClientChecks::checkUserAgent(request("Mozilla/5.0", "imei=A;time=1500000000000"))->status, 403);
    // Without a cookie there is no time stamp to check against.
    EXPECT_EQ(ClientChecks::checkUserAgent(request(agent, ""))->status, 403);
}

TEST_F(ClientChecksTest, MissingOrWrongCredentialIsChallenged)
{
    StandInRequest r = request("", "");
    EXPECT_FALSE(ClientChecks::checkCredential(r).has_value());
    r.headers.insert("authorization", "Basic " + QByteArray("pelvor:wrong").toBase64());
    const auto challenge = ClientChecks::checkCredential(r);
    ASSERT_TRUE(challenge.has_value());
    EXPECT_EQ(challenge->status, 401);
    r.headers.remove("authorization");
    // With no Authorization header at all, the challenge carries WWW-Authenticate as its first
    // header.
    EXPECT_EQ(ClientChecks::checkCredential(r)->headers.value(0).first, QByteArray("WWW-Authenticate"));
}
