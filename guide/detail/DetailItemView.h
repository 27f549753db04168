#pragma once

#include "guide/detail/BaseDetailSubView.h"
#include "guide/models/LiveProgram.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <memory>

class ProgramInfosView;
class ProgramWeiboList;
class ViewController;

// The page view of the live detail page: the programme's information page and its Weibo list in
// the same frame, one shown at a time, with the quiz page view laid over both until the first
// switch of pages hides it. The live detail page fills it and asks which page shows (to choose
// what to share). Logs "Program_detail_weiboList" when the Weibo page opens.
class DetailItemView final : public BaseDetailSubView {
    Q_OBJECT

public:
    static constexpr auto kInfosKey = "PgmInfos";
    static constexpr auto kWeibosKey = "PgmWeibos";
    static constexpr auto kQuizsKey = "PgmQuizs";
    static constexpr auto kWeiboListEvent = "Program_detail_weiboList";

    enum class Page { Infos = 0, Weibos = 1 };

    explicit DetailItemView(const QRectF& frame = QRectF());
    ~DetailItemView() override;

    // Shows the information page and fills it from the record.
    void reloadProgramInfosWithInfos(const LiveProgram& program);
    // Shows the Weibo page for the record's programme with the posts it came with.
    void appearPgmWeibosViewWithPgmInfos(const LiveProgram& program);
    // Reloads the Weibo list from the server (after a review was sent).
    void refreshWeiboTabDatas();
    // Empties the Weibo list (when the detail closes).
    void removePgmWeiboInfos();
    // 1 when the Weibo page shows, 0 otherwise.
    [[nodiscard]] int displayItemView() const;
    // Shows the information page without filling it.
    void apearPgmInfosView();

    void setDelegate(ViewController* delegate) { m_delegate = delegate; }
    [[nodiscard]] ViewController* delegate() const { return m_delegate; }
    [[nodiscard]] ProgramWeiboList* pgmWeiboController() const { return m_pgmWeiboController.get(); }
    [[nodiscard]] ProgramInfosView* pgmInfosView() const { return m_pgmInfosView; }
    [[nodiscard]] View* pgmInteractionView() const { return m_pgmInteractionView; }
    [[nodiscard]] const QHash<QString, QPointer<View>>& mdictSubviews() const { return m_mdictSubviews; }

    // The programme id the Weibo list is given: the episode's when there is one, else the programme's.
    [[nodiscard]] static quint64 weiboProgrammeId(const LiveProgram& program);

    void layoutSubviews() override;

private:
    void awakeFromNib();
    void showPage(Page page);

    QPointer<ProgramInfosView> m_pgmInfosView;
    std::unique_ptr<ProgramWeiboList> m_pgmWeiboController;
    QPointer<View> m_pgmInteractionView;
    QHash<QString, QPointer<View>> m_mdictSubviews;
    QPointer<ViewController> m_delegate;
};
