#pragma once

#include "helpers/ProviderModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class CoreLocationManager;
class RequestAnswer;

// The operator finder: locates the phone's city ("正在定位", touches pass), asks the content
// server for the city's TV operators and offers them in the sheet "所在地电视运营商选择"; the
// operator the user picks goes to the caller's completion and out as "kProviderDidSelectNotifiKey".
// Without a city the user may take the server's default operators ("定位" / "使用默认"). A
// cancelled sheet, a city without operators ("此地区暂无运营商！" and
// "kProviderSelectFaildNotifiKey") and every failure end the fetch without an answer. Made and
// kept by each screen that needs an operator.
class ProviderManager final : public QObject {
    Q_OBJECT

public:
    // The operator picked; the error is always empty (failures never answer).
    using Completion = std::function<void(const ProviderModel& provider, const std::optional<QString>& error)>;

    static constexpr auto kDidSelectNotification = "kProviderDidSelectNotifiKey";
    static constexpr auto kSelectFailedNotification = "kProviderSelectFaildNotifiKey";
    static constexpr auto kLocating = "正在定位";
    static constexpr auto kLocateFailedTitle = "定位";
    static constexpr auto kLocateFailedMessage = "定位失败，请选择操作";
    static constexpr auto kUseDefault = "使用默认";
    static constexpr auto kSheetTitle = "所在地电视运营商选择";
    static constexpr auto kCancel = "取消";
    static constexpr auto kNoOperators = "此地区暂无运营商！";

    explicit ProviderManager(QObject* parent = nullptr);
    ~ProviderManager() override;

    // Starts a new search; the completion is kept and called at most once for it, on a pick.
    void fetchProviderWithCompletion(Completion completion);

    // Made on first use and kept.
    [[nodiscard]] CoreLocationManager* coreLocationManager();
    // The operators of the last answer, in the server's order (the complete ones).
    [[nodiscard]] const QList<ProviderModel>& dataArr() const { return m_dataArr; }

    // Shows the operator sheet over the key window; a pick runs `picked` with the operator,
    // "取消" nothing. Shared with the all-cities chooser, which offers the same sheet.
    static void showProviderSheet(const QStringList& names, std::function<void(int index)> picked);
    // The warning and notification of a city without operators.
    static void reportNoOperators();

private:
    void locationAnswered(quint64 fetch, const QString& city);
    void requestProviders(quint64 fetch, const QString& city);
    void providersAnswered(quint64 fetch, const RequestAnswer& answer);
    void pick(quint64 fetch, const ProviderModel& provider);

    QPointer<CoreLocationManager> m_coreLocationManager;
    QList<ProviderModel> m_dataArr;
    Completion m_completion;
    quint64 m_fetch = 0; // the search the answers that arrive must belong to
};
