#pragma once

#include "guide/detail/ParagraphTextView.h"
#include "guide/models/PgmInfos.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>

#include <functional>

class Button;
class ProgramInfosViewTableViewCell;

// The information page of a programme detail: a table whose last row holds the programme's
// introductions ("节目介绍:", "剧集介绍:", "栏目介绍:", or "暂无数据"), and whose rows above list
// up to numberOfCells later broadcasts of the programme (3 when the detail was opened from the
// hot sections, else none), each with a reservation toggle. Works on the open detail as the
// sharing service publishes it (channel, programme, flag). Asks the content server for the
// broadcasts ("pgm_details"), stores and cancels reservations through DetailsSetting; times are
// printed and compared in Beijing time.
class ProgramInfosView final : public View, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT

public:
    static constexpr int kHotSectionsCells = 3;
    static constexpr qreal kBroadcastRowHeight = 44;
    static constexpr auto kFontName = "Helvetica Neue";
    static constexpr qreal kFontSize = 16;
    static constexpr qreal kLineHeight = 24;
    static constexpr auto kPlaceholderImage = "logo.png";

    // The fitted height of an introduction laid out in the given width (the text view's own
    // measurement unless a test hands one in).
    using TextMeasure = std::function<qreal(const QString& text, qreal width)>;

    explicit ProgramInfosView(const QRectF& frame = QRectF());
    ~ProgramInfosView() override;

    void requestDetailDatas();
    // Marks the broadcast rows' reserve toggles as the store says.
    void showStoredReservations();
    void reloadPgmInfosViewWithInfos(const PgmInfos& infos);
    void setSuperController(ViewController* controller) { m_superController = controller; }
    [[nodiscard]] ViewController* superController() const { return m_superController; }
    // The toggle of a broadcast row.
    void orderLiveProgram(Button* sender);

    void setTextMeasure(TextMeasure measure) { m_measure = std::move(measure); }

    // Every tag in angle brackets becomes one line break; text without "<" stays as it is.
    [[nodiscard]] static QString filterHTML(const QString& html);
    // The entries starting strictly after `base`, in answer order, at most `limit` of them.
    // Without a base time (absent or malformed) every entry counts as later.
    [[nodiscard]] static QList<QJsonObject> laterBroadcasts(const QJsonArray& entries, const QDateTime& base, int limit);
    // "MM.dd HH:mm  " and the week-day name, in Beijing time.
    [[nodiscard]] static QString startText(const QDateTime& start);
    // An entry's start ("start_datetime", seconds since 1970, number or numeric text).
    [[nodiscard]] static QDateTime startOf(const QJsonObject& entry);

    [[nodiscard]] int numberOfCells() const { return m_numberOfCells; }
    [[nodiscard]] const QList<QJsonObject>& channelArray() const { return m_channelArray; }
    [[nodiscard]] const PgmInfos& pgmInfos() const { return m_pgmInfos; }
    [[nodiscard]] TableView* tableView() const { return m_tableView; }
    [[nodiscard]] ScrollView* pgmScrollView() const { return m_pgmScrollView; }
    // H: the height of the information row.
    [[nodiscard]] qreal informationHeight() const { return m_informationHeight; }
    [[nodiscard]] Label* mDetailsTitle() const { return m_mDetailsTitle; }
    [[nodiscard]] Label* lmDetailsTitle() const { return m_lmDetailsTitle; }
    [[nodiscard]] ParagraphTextView* mDetails() const { return m_mDetails; }
    // The broadcast row's cell at that index while it is on screen.
    [[nodiscard]] ProgramInfosViewTableViewCell* broadcastCell(int row) const;

private:
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    std::optional<qreal> heightForRow(TableView* tableView, const IndexPath& indexPath) override;

    void buildInformationView();
    void handleAnswer(const QJsonValue& answer, bool failed);
    void configureBroadcastCell(ProgramInfosViewTableViewCell* cell, int row);
    // Lays out one introduction below y; answers the new y.
    qreal placeText(Label* title, ParagraphTextView* text, const QString& body, qreal y, qreal width);
    [[nodiscard]] qreal fittedHeight(const QString& text, qreal width) const;
    void showAlert(const QString& message);

    int m_numberOfCells = 0;
    PgmInfos m_pgmInfos;
    QList<QJsonObject> m_channelArray;
    QPointer<ViewController> m_superController;
    QPointer<TableView> m_tableView;
    QPointer<ScrollView> m_pgmScrollView;
    QPointer<Label> m_mDetailsTitle;
    QPointer<Label> m_epDetailsTitle;
    QPointer<Label> m_lmDetailsTitle;
    QPointer<ParagraphTextView> m_mDetails;
    QPointer<ParagraphTextView> m_epDetails;
    QPointer<ParagraphTextView> m_lmDetails;
    qreal m_informationHeight = 0;
    TextMeasure m_measure;
};
