/*
 * Tests two helpers. cx_loadFromNibNoOwner<T>() builds the layout registered under T's class name
 * in NibRegistry and returns the first built object that is a T, or nullptr when there is none.
 * cx_colorWithHexString() reads six hex digits, with an optional 0x or 0X, into a colour and gives
 * grey for text of another form. The nib fixture keeps a Scoped registry for each test.
 */
#include "kit/CXViewUtils.h"
#include "platform/core/Scoped.h"
#include "platform/ui/NibRegistry.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QPushButton>

namespace {

class NibLoading : public corvex::test::AppTest {
protected:
    corvex::Scoped<NibRegistry> nibs;
};

TEST_F(NibLoading, FindsTheFirstObjectOfTheClassOrNothing)
{
    // Nothing is registered yet, so the lookup answers nullptr.
    EXPECT_EQ(cx_loadFromNibNoOwner<QLabel>(), nullptr); // no such layout
    NibRegistry::instance().registerNib(QStringLiteral("QLabel"), [] {
        return QList<QObject*>{new QPushButton, new QLabel(QStringLiteral("first")), new QLabel(QStringLiteral("second"))};
    });
    // The layout builds a button and then two labels; the first label comes back with no parent,
    // so the caller owns it through the unique_ptr.
    std::unique_ptr<QLabel> label(cx_loadFromNibNoOwner<QLabel>());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("first"));
    EXPECT_EQ(label->parent(), nullptr);

    NibRegistry::instance().registerNib(QStringLiteral("QLabel"), [] { return QList<QObject*>{new QPushButton}; });
    // A layout holding no QLabel answers nullptr even though it built an object.
    EXPECT_EQ(cx_loadFromNibNoOwner<QLabel>(), nullptr);

    // A subclass of the wanted class counts.
    NibRegistry::instance().registerNib(QStringLiteral("QAbstractButton"), [] { return QList<QObject*>{new QPushButton}; });
    // A QPushButton built under the name "QAbstractButton" is returned, since it is a subclass of
    // that type.
    std::unique_ptr<QAbstractButton> button(cx_loadFromNibNoOwner<QAbstractButton>());
    EXPECT_TRUE(button);
}

struct HexCase {
    const char* name;
    const char* text;
    QColor colour;
};

class SixDigitColour : public ::testing::TestWithParam<HexCase> {};

TEST_P(SixDigitColour, ReadsDigitsOrGivesGrey)
{
    const QColor got = cx_colorWithHexString(QString::fromLatin1(GetParam().text));
    // Comparing rgba() makes the alpha count as well as the three channels.
    EXPECT_EQ(got.rgba(), GetParam().colour.rgba()) << got.name().toStdString();
}

// Grey is the answer for text of the wrong length or with a leading '#'.
const QColor kGrey = QColor::fromRgbF(0.5f, 0.5f, 0.5f);

// Surrounding white space is trimmed before the six digits are counted, and a pair that is not hex
// ("GG") reads as 0 instead of failing the whole text.
INSTANTIATE_TEST_SUITE_P(
    Texts, SixDigitColour,
    ::testing::Values(HexCase{"upper_0X", "0X00FF00", QColor(0, 255, 0)}, HexCase{"lower_0x", "0x00ff00", QColor(0, 255, 0)},
                      HexCase{"plain", "dcdcdc", QColor(220, 220, 220)},
                      HexCase{"white_space", " \t1a2B3c\n", QColor(0x1a, 0x2b, 0x3c)},
                      HexCase{"five_digits", "00FF0", kGrey}, HexCase{"seven_digits", "00FF000", kGrey},
                      HexCase{"number_sign", "#ff0000", kGrey}, HexCase{"empty", "", kGrey},
                      HexCase{"bad_pair_counts_zero", "GG8000", QColor(0, 0x80, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
