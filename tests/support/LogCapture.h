#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace corvex::test {

// Every message logged while it lives, with its kind and the category it went to; the handler
// it replaced is back when it ends. One at a time: Qt has one message handler.
class LogCapture final {
public:
    struct Message {
        QtMsgType type;
        QString category;
        QString text;
    };

    LogCapture()
    {
        s_messages.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const QList<Message>& messages() const { return s_messages; }

    // Every message's text, a line each.
    [[nodiscard]] QString all() const
    {
        QStringList lines;
        for (const Message& message : std::as_const(s_messages))
            lines.append(message.text);
        return lines.join(QLatin1Char('\n'));
    }

    // The categories of the messages that contain `text`, in order.
    [[nodiscard]] QStringList categoriesOf(const QString& text) const
    {
        QStringList categories;
        for (const Message& message : std::as_const(s_messages))
            if (message.text.contains(text))
                categories.append(message.category);
        return categories;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        s_messages.append({type, QString::fromLatin1(context.category ? context.category : ""), text});
    }

    static inline QList<Message> s_messages;
    QtMessageHandler m_previous = nullptr;
};

} // namespace corvex::test
