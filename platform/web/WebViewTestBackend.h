#pragma once

#include "platform/web/WebViewBackend.h"
#include "platform/web/WebViewBackendFactory.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>

class QWidget;

// A web view engine for screen tests: it records what the screen loads and runs, and the test
// decides how each load ends. Loads ask the client first, like the real engine; a stop during a
// load fails it with kCancelled, and so does a new load or a reload (which also drops a back
// navigation that has not landed yet). Script results arrive on the next turn of the scheduler.
class WebViewTestBackend final : public WebViewBackend {
    Q_OBJECT

public:
    // A request load's headers hold its own fields followed by the header rule's.
    struct Load {
        enum class Kind { Request, HTML, Reload };
        Kind kind = Kind::Request;
        QUrl url;
        QList<QPair<QByteArray, QByteArray>> headers;
        QString html;
    };

    explicit WebViewTestBackend(QObject* parent = nullptr);
    ~WebViewTestBackend() override;

    // Every backend alive, oldest first (deleted ones drop out).
    [[nodiscard]] static QList<WebViewTestBackend*> instances();
    // A factory of test backends, to install with corvex::Scoped.
    [[nodiscard]] static std::shared_ptr<WebViewBackendFactory> factory();

    [[nodiscard]] QWidget* widget() override;
    void loadRequest(const WebLoadRequest& request) override;
    void loadHTMLString(const QString& html, const QUrl& baseURL) override;
    void evaluateJavaScript(const QString& script, ScriptCallback callback) override;
    [[nodiscard]] QString title() const override { return m_title; }
    [[nodiscard]] QUrl url() const override { return m_url; }
    [[nodiscard]] bool isLoading() const override { return m_loading; }
    [[nodiscard]] bool canGoBack() const override { return m_history.size() > 1; }
    [[nodiscard]] bool canGoForward() const override { return false; }
    void goBack() override;
    void goForward() override {}
    void reload() override;
    void stopLoading() override;

    // What the screen asked for.
    [[nodiscard]] const QList<Load>& loads() const { return m_loads; }
    [[nodiscard]] const QStringList& scripts() const { return m_scripts; }
    [[nodiscard]] int stopCount() const { return m_stops; }

    // The page's side: a navigation the page starts (true when the client allowed it; an
    // allowed main-frame navigation starts a load; a command link is decided but never loaded,
    // and a new window of another scheme than http(s) is refused unasked), and the end of the
    // load under way.
    bool simulateNavigation(const WebNavigationAction& action);
    void finishLoad(const QString& title = QString());
    // Without a description the failure carries the real engine's text for the code.
    void failLoad(int code, const QString& description = QString());
    // The answer of a script (by its exact text); "document.title" answers the title unless set.
    void setScriptResult(const QString& script, const QVariant& result);

private:
    void startLoad(const QUrl& url);

    QPointer<QWidget> m_widget;
    QList<Load> m_loads;
    QStringList m_scripts;
    QHash<QString, QVariant> m_scriptResults;
    QList<QUrl> m_history;
    QString m_title;
    QUrl m_url;
    bool m_loading = false;
    // A back navigation under way: it lands with the next finished load.
    bool m_backPending = false;
    int m_stops = 0;
};
