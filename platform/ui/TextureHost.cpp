/*
 * Keeps the content widget out of the window until the host is shown, then reparents it into the
 * host from a queued call. When WindowCover says the window's native window would be replaced, the
 * window is covered first. Once joined, the content follows the host's size and receives its
 * focus; until then the host deletes it itself.
 */
#include "platform/ui/TextureHost.h"

#include "platform/ui/WindowCover.h"

#include <QMetaObject>

TextureHost::TextureHost(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
{
}

TextureHost::~TextureHost()
{
    // A joined content is a child widget and is deleted with the host by QWidget; one never joined
    // is deleted here.
    if (m_content && !hasJoined())
        delete m_content;
}

bool TextureHost::hasJoined() const
{
    return m_content && m_content->parentWidget() == this;
}

void TextureHost::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Queued so the join runs from the event loop, outside the delivery of the show event.
    if (m_content && !hasJoined())
        QMetaObject::invokeMethod(this, [this] { join(); }, Qt::QueuedConnection);
}

void TextureHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (hasJoined())
        m_content->setGeometry(rect());
}

void TextureHost::join()
{
    if (!m_content || hasJoined() || !isVisible())
        return;
    // The window's native window is about to be replaced: the screen keeps its picture meanwhile.
    if (WindowCover::wouldBeReplaced(window())) {
        QPointer<TextureHost> guard(this);
        WindowCover::coverWhile(window(), [guard] {
            if (guard)
                guard->joinNow();
        });
        return;
    }
    joinNow();
}

void TextureHost::joinNow()
{
    // Checked again because the cover may run this later, when the host is hidden, gone from view
    // or already joined.
    if (!m_content || hasJoined() || !isVisible())
        return;
    m_content->setParent(this);
    m_content->setGeometry(rect());
    setFocusProxy(m_content);
    m_content->show();
}
