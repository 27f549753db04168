#pragma once

#include <QPointer>
#include <QWidget>

// Holds a widget that draws into a texture (a web page, an OpenGL view) and lets it into the
// window only once this host is shown, from the event loop, between two events.
//
// The first texture content of a shown window makes Qt replace that window's native window and
// its QWindow. Done while the window is still delivering an event (a page opened by a tap), the
// delivery goes on in a window that no longer exists and the app crashes. Until it joins, the
// content stands alone and hidden, where a page loads and runs its scripts all the same.
class TextureHost final : public QWidget {
    Q_OBJECT

public:
    // Takes the content (a widget without parent).
    explicit TextureHost(QWidget* content, QWidget* parent = nullptr);
    ~TextureHost() override;

    [[nodiscard]] QWidget* content() const { return m_content; }
    // True once the content is inside this host.
    [[nodiscard]] bool hasJoined() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void join();
    void joinNow();

    QPointer<QWidget> m_content;
};
