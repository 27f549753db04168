// The channel editor on a real desktop: a set-top box's operator chosen, then in 遥控设置 →
// 频道管理 a channel liked, one hidden, two numbers set (with taps and with the wheel on the
// number picker) and a row dragged by its handle at once; a restart keeps the order and the
// numbers, and one-tap switching in the live list then sends the new numbers' digits and OK.
// The editor reached through the operator sheet takes a handle's drag as soon as its rows show.
#include "tests/desktop/DesktopRoads.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <csignal>

namespace roads {

namespace {

const QString kBox = QStringLiteral("客厅机顶盒");
const QString kOperator = QStringLiteral("华数电视");
const QString kLiveTab = QStringLiteral("频道遥控");
const QString kMoreTab = QStringLiteral("更多");
const QString kRemoteSettings = QStringLiteral("遥控设置");
const QString kChannelManager = QStringLiteral("频道管理");
const QString kLiked = QStringLiteral("CCTV-5 体育");
const QString kHidden = QStringLiteral("杭州明珠");
const QString kTapped = QStringLiteral("CCTV-2 财经");
const QString kWheeled = QStringLiteral("CCTV-3 综艺");
const QString kDragged = QStringLiteral("CCTV-1 综合");
const QString kFirstLocal = QStringLiteral("杭州综合");
const QString kConfirm = QStringLiteral("确定");
// Unused numbers, one the other's digits reversed: the digits sent show the order as well.
const QString kTappedNumber = QStringLiteral("14");
const QString kWheeledNumber = QStringLiteral("41");
constexpr int kWheelToTop = 12;
// Channel states in the store.
constexpr int kLikedState = 1;
constexpr int kHiddenState = 2;

struct StoredChannel {
    int order = 0;
    QString number;
    int state = 0;
};

// The operator's channels in the store by name (read only).
QHash<QString, StoredChannel> storedChannels(const QString& dataRoot)
{
    QHash<QString, StoredChannel> channels;
    const QString connection = QStringLiteral("desktop-channels-%1").arg(quintptr(&channels));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QDir(dataRoot).filePath(QStringLiteral("Documents/CorVexTV 3.sqlite")));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT name, orderId, controlId, status FROM Channel"), db);
            while (query.next())
                channels.insert(query.value(0).toString(), StoredChannel{query.value(1).toInt(), query.value(2).toString(), query.value(3).toInt()});
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return channels;
}

// The editor's channel names from the top down.
QStringList editorOrder(const DesktopApp& app)
{
    QList<ShownView> names;
    for (const ShownView& view : app.views()) {
        if (view.name == QLatin1String("nameLabel"))
            names << view;
    }
    std::sort(names.begin(), names.end(), [](const ShownView& a, const ShownView& b) { return a.place.top() < b.place.top(); });
    QStringList order;
    for (const ShownView& view : names)
        order << view.text;
    return order;
}

} // namespace

class ChannelEditorRoad : public DesktopRoads {
protected:
    static constexpr int kEditorRow = 50;
    static constexpr int kLiveRow = 90;


    // Opens the channel's number picker from its row.
    void openPicker(const DesktopApp& app, const QString& channel)
    {
        const auto number = inRow(app, channel, QStringLiteral("numButton"), kEditorRow);
        ASSERT_TRUE(number) << "no number button on the row of " << channel.toStdString();
        ASSERT_TRUE(app.tap(*number));
        ASSERT_TRUE(app.waitForName(QStringLiteral("pickerTitle"))) << "no number picker";
        ASSERT_TRUE(app.waitFor([](const ShownView& view) { return view.text == QLatin1String("4"); })) << "the picker's digits do not show";
    }

    void confirmPicker(const DesktopApp& app)
    {
        const auto confirm = app.waitFor([](const ShownView& view) { return view.className == QLatin1String("Button") && view.text == kConfirm; });
        ASSERT_TRUE(confirm);
        ASSERT_TRUE(app.tap(*confirm));
        ASSERT_TRUE(app.waitUntilGone(hasName(QStringLiteral("pickerTitle")))) << "确定 leaves the picker up";
    }

    // From the box's panel: 更多 → 遥控设置 → 频道管理.
    static void tapTheChannelManager(const DesktopApp& app)
    {
        const auto settings = tapUntil(app, hasText(kMoreTab), hasText(kRemoteSettings));
        ASSERT_TRUE(settings) << "the 更多 tab does not open";
        ASSERT_TRUE(app.tap(*settings));
        const auto manager = app.waitForText(kChannelManager);
        ASSERT_TRUE(manager);
        ASSERT_TRUE(app.tap(*manager));
    }

    // From the box's panel to the channel editor.
    void openTheEditor(const DesktopApp& app)
    {
        ASSERT_NO_FATAL_FAILURE(tapTheChannelManager(app));
        ASSERT_TRUE(app.waitFor(hasName(QStringLiteral("editItem")))) << "no channel editor";
        ASSERT_TRUE(app.waitForText(kDragged));
    }

    // 编辑 tapped once, then a row's handle pressed and moved two rows down without a rest: the
    // row follows; 完成 ends the editing.
    void dragByItsHandleAtOnce(const DesktopApp& app, const QStringList& orderBefore, const QString& picture)
    {
        const auto edit = app.waitForName(QStringLiteral("editItem"));
        ASSERT_TRUE(edit);
        ASSERT_TRUE(app.tap(*edit));
        ASSERT_TRUE(app.waitForName(QStringLiteral("doneItem"))) << "编辑 does not start editing";
        const auto handle = inRow(app, kDragged, QStringLiteral("reorderControl"), kEditorRow);
        ASSERT_TRUE(handle) << "no handle on the row of " << kDragged.toStdString();
        const QPoint from = handle->place.center();
        ASSERT_TRUE(app.swipe(from, from + QPoint(0, 2 * kEditorRow + kEditorRow / 4)));
        QStringList expectedOrder = orderBefore;
        expectedOrder.move(expectedOrder.indexOf(kDragged), expectedOrder.indexOf(kDragged) + 2);
        EXPECT_TRUE(app.waitFor([&](const ShownView&) { return editorOrder(app).mid(0, 4) == expectedOrder.mid(0, 4); }, 5000))
            << "the dragged row did not move: " << editorOrder(app).join(QLatin1Char(' ')).toStdString();
        lookAt(picture);
        const auto done = app.waitForName(QStringLiteral("doneItem"));
        ASSERT_TRUE(done);
        ASSERT_TRUE(app.tap(*done));
        ASSERT_TRUE(app.waitForName(QStringLiteral("editItem")));
    }

    // The numbers of the editor's rows, by channel.
    static QHash<QString, QString> editorNumbers(const DesktopApp& app)
    {
        QHash<QString, QString> numbers;
        for (const QString& channel : editorOrder(app)) {
            if (const auto number = inRow(app, channel, QStringLiteral("numButton"), kEditorRow))
                numbers.insert(channel, number->text);
        }
        return numbers;
    }

    // Taps the channel's one-tap switch in the live list: the codes it sent.
    static QStringList switchTo(const DesktopApp& app, const QString& dataRoot, const QString& channel, int digits)
    {
        const auto button = inRow(app, channel, QStringLiteral("rcButton"), kLiveRow);
        if (!button)
            return {};
        const QStringList before = sentSounds(dataRoot);
        if (!app.tap(*button))
            return {};
        return waitForCodesToSettle(app, dataRoot, before, digits + 1);
    }
};

TEST_F(ChannelEditorRoad, LikesHidesNumbersAndOrderSurviveARestartAndSwitchingSendsTheNewDigits)
{
    const QString root = laterStartDataRoot(QStringLiteral("channels"));
    ASSERT_FALSE(root.isEmpty());
    DesktopApp* app = &startApp(root, QStringLiteral("channels"));
    ASSERT_NO_FATAL_FAILURE(settleTheHome(*app));
    const auto box = app->waitForText(kBox);
    ASSERT_TRUE(box);
    ASSERT_TRUE(app->tap(*box));

    // The box's OK key, twice (a key's image may alternate): what a switch ends with.
    QList<QByteArray> okImages;
    const auto ok = app->waitForName(QStringLiteral("okButton"));
    ASSERT_TRUE(ok) << "no OK key on the box's panel";
    for (int press = 0; press < 2; ++press) {
        const QStringList before = sentSounds(root);
        ASSERT_TRUE(app->tap(*ok));
        const QStringList codes = waitForCodes(*app, root, before, 1);
        ASSERT_EQ(codes.size(), 1) << "the OK key sent " << codes.size() << " codes";
        okImages << contentOf(codes.first());
    }

    // The live list asks for the operator first.
    const auto provider = tapUntil(*app, hasText(kLiveTab), hasText(kOperator));
    ASSERT_TRUE(provider) << "no operator to choose";
    ASSERT_TRUE(app->tap(*provider));
    ASSERT_TRUE(app->waitForText(kFirstLocal)) << "no channels of " << kOperator.toStdString();

    ASSERT_NO_FATAL_FAILURE(openTheEditor(*app));
    const QStringList orderBefore = editorOrder(*app);
    ASSERT_GE(orderBefore.indexOf(kDragged), 0);

    // Like one channel, hide another.
    const auto like = inRow(*app, kLiked, QStringLiteral("likeButton"), kEditorRow);
    ASSERT_TRUE(like);
    ASSERT_TRUE(app->tap(*like));
    const auto hide = inRow(*app, kHidden, QStringLiteral("hidenButton"), kEditorRow);
    ASSERT_TRUE(hide);
    ASSERT_TRUE(app->tap(*hide));

    // A number set with taps on the picker's digits.
    ASSERT_NO_FATAL_FAILURE(openPicker(*app, kTapped));
    for (int column = 0; column < kPickerColumns; ++column) {
        const QString digit = QStringLiteral("0%1").arg(kTappedNumber).right(kPickerColumns).mid(column, 1);
        const QList<ShownView> digits = pickerColumn(*app, column);
        const auto it = std::find_if(digits.cbegin(), digits.cend(), hasText(digit));
        ASSERT_NE(it, digits.cend()) << "no " << digit.toStdString() << " in the picker's column " << column;
        ASSERT_TRUE(app->tap(*it));
        QThread::msleep(300);
    }
    lookAt(QStringLiteral("channels-picker-tapped"));
    ASSERT_NO_FATAL_FAILURE(confirmPicker(*app));
    EXPECT_TRUE(app->waitFor([&](const ShownView&) {
        const auto number = inRow(*app, kTapped, QStringLiteral("numButton"), kEditorRow);
        return number && number->text == kTappedNumber;
    })) << "the tapped number does not show on the row";

    // A number set with the wheel: each column turned to its top, then down to the digit; the
    // picker stores what it shows.
    ASSERT_NO_FATAL_FAILURE(openPicker(*app, kWheeled));
    for (int column = 0; column < kPickerColumns; ++column) {
        const int digit = QStringLiteral("0%1").arg(kWheeledNumber).right(kPickerColumns).mid(column, 1).toInt();
        const QList<ShownView> digits = pickerColumn(*app, column);
        ASSERT_FALSE(digits.isEmpty());
        const QPoint over = digits.first().place.center();
        ASSERT_TRUE(app->wheel(over, -kWheelToTop));
        ASSERT_TRUE(app->wheel(over, digit));
        QThread::msleep(500);
    }
    lookAt(QStringLiteral("channels-picker-wheeled"));
    ASSERT_NO_FATAL_FAILURE(confirmPicker(*app));
    const bool wheeled = bool(app->waitFor([&](const ShownView&) {
        const auto number = inRow(*app, kWheeled, QStringLiteral("numButton"), kEditorRow);
        return number && number->text == kWheeledNumber;
    }, 3000));
    EXPECT_TRUE(wheeled) << "the wheel's number does not show on the row: "
                         << inRow(*app, kWheeled, QStringLiteral("numButton"), kEditorRow).value_or(ShownView{}).text.toStdString();

    // In 编辑, a row's handle drags it at once.
    ASSERT_NO_FATAL_FAILURE(dragByItsHandleAtOnce(*app, orderBefore, QStringLiteral("channels-dragged")));
    const QStringList orderAfter = editorOrder(*app);
    const QHash<QString, QString> numbersAfter = editorNumbers(*app);
    EXPECT_EQ(numbersAfter.value(kTapped), kTappedNumber);

    // What the store keeps.
    const QHash<QString, StoredChannel> stored = storedChannels(root);
    EXPECT_TRUE(stored.value(kLiked).state & kLikedState) << "the like is not stored";
    EXPECT_TRUE(stored.value(kHidden).state & kHiddenState) << "the hidden channel is not stored as hidden";
    EXPECT_EQ(stored.value(kTapped).number, kTappedNumber);

    // A restart keeps the order and the numbers.
    app = &restart(*app, root, QStringLiteral("channels-restart"));
    ASSERT_NO_FATAL_FAILURE(settleTheHome(*app));
    const auto boxAgain = app->waitForText(kBox);
    ASSERT_TRUE(boxAgain);
    ASSERT_TRUE(app->tap(*boxAgain));
    ASSERT_NO_FATAL_FAILURE(openTheEditor(*app));
    ASSERT_TRUE(app->waitFor([&](const ShownView&) { return editorOrder(*app) == orderAfter; }, 5000))
        << "after a restart: " << editorOrder(*app).join(QLatin1Char(' ')).toStdString() << "\nbefore: "
        << orderAfter.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(editorNumbers(*app), numbersAfter);
    lookAt(QStringLiteral("channels-after-restart"));

    // The live list: the liked channel under 喜欢, the hidden one nowhere in its category, and a
    // tap on a channel's switch sends its new number's digits and OK.
    const auto back = app->waitForName(QStringLiteral("backItem"));
    ASSERT_TRUE(back);
    ASSERT_TRUE(app->tap(*back));
    ASSERT_TRUE(tapUntil(*app, hasText(kLiveTab), hasText(kFirstLocal))) << "no live list";
    EXPECT_FALSE(app->showsText(kHidden)) << "the hidden channel shows in the live list";
    EXPECT_TRUE(tapUntil(*app, hasName(QStringLiteral("category-1")), hasNameAndText(QStringLiteral("titleLabel"), kLiked)))
        << "the liked channel is not under 喜欢";
    ASSERT_TRUE(tapUntil(*app, hasName(QStringLiteral("category1")), hasNameAndText(QStringLiteral("titleLabel"), kTapped)))
        << "no " << kTapped.toStdString() << " under 央视";
    lookAt(QStringLiteral("channels-live-list"));

    const QStringList tapped = switchTo(*app, root, kTapped, kTappedNumber.size());
    ASSERT_EQ(tapped.size(), kTappedNumber.size() + 1) << "a switch to " << kTappedNumber.toStdString() << " sent " << tapped.size() << " codes";
    EXPECT_TRUE(okImages.contains(contentOf(tapped.last()))) << "the switch does not end with OK";
    EXPECT_NE(contentOf(tapped.at(0)), contentOf(tapped.at(1))) << "the two digits sent the same code";
    if (wheeled) {
        const QStringList reversed = switchTo(*app, root, kWheeled, kWheeledNumber.size());
        ASSERT_EQ(reversed.size(), kWheeledNumber.size() + 1);
        EXPECT_EQ(contentOf(reversed.at(0)), contentOf(tapped.at(1))) << "the digits are not the number's";
        EXPECT_EQ(contentOf(reversed.at(1)), contentOf(tapped.at(0))) << "the digits are not the number's";
        EXPECT_TRUE(okImages.contains(contentOf(reversed.last())));
    }
    app->sendSignal(SIGTERM);
    EXPECT_EQ(app->waitForExit(kExitMs), 0);
}

// A box without an operator: 遥控设置 → 频道管理 asks for the operator in the sheet, the pick opens
// the editor, which downloads the operator's table; as soon as its rows show, 编辑 and a row's
// handle take the first touch (the message that the table came in does not hold them up).
TEST_F(ChannelEditorRoad, ReachedThroughTheOperatorSheetItsHandlesDragAtOnce)
{
    const QString root = laterStartDataRoot(QStringLiteral("channels-sheet"));
    ASSERT_FALSE(root.isEmpty());
    DesktopApp& app = startApp(root, QStringLiteral("channels-sheet"));
    ASSERT_NO_FATAL_FAILURE(settleTheHome(app));
    const auto box = app.waitForText(kBox);
    ASSERT_TRUE(box);
    ASSERT_TRUE(app.tap(*box));
    ASSERT_NO_FATAL_FAILURE(tapTheChannelManager(app));
    const auto provider = app.waitForText(kOperator);
    ASSERT_TRUE(provider) << "no operator sheet for a box without an operator";
    lookAt(QStringLiteral("channels-sheet-operators"));
    ASSERT_TRUE(app.tap(*provider));
    ASSERT_TRUE(app.waitFor(hasName(QStringLiteral("editItem")))) << "no channel editor after the pick";
    ASSERT_TRUE(app.waitForText(kDragged)) << "the operator's table does not show";
    const QStringList orderBefore = editorOrder(app);
    ASSERT_GE(orderBefore.indexOf(kDragged), 0);
    ASSERT_LE(orderBefore.indexOf(kDragged) + 2, orderBefore.size() - 1);

    ASSERT_NO_FATAL_FAILURE(dragByItsHandleAtOnce(app, orderBefore, QStringLiteral("channels-sheet-dragged")));
    app.sendSignal(SIGTERM);
    EXPECT_EQ(app.waitForExit(kExitMs), 0);
}

} // namespace roads
