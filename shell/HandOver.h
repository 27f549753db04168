#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

class AppDelegate;

// What a later start hands the running app, as one JSON line: a URL opened with the app, a push
// payload, and what the QR scanner is to read, a text or a picture (by its absolute path). The
// running app acts on each as a first start given it would: the URL is opened, the push
// delivered, and the scanner reads the text or picture on the home, which imports its remotes.
class HandOver final {
public:
    struct Content {
        QString url;
        QJsonObject push;
        std::optional<QString> qrText;
        std::optional<QString> qrPicture;
    };

    // The line to hand over; empty when there is nothing to hand over.
    [[nodiscard]] static QByteArray message(const Content& content);
    // What a received line asks for; nothing when it is no JSON object.
    [[nodiscard]] static std::optional<Content> read(const QByteArray& received);
    // Whether the running app can take the line now: one that carries a QR code or a link to read
    // needs room among the scans waiting; anything else is always taken.
    [[nodiscard]] static bool admits(const QByteArray& received, const AppDelegate& delegate);
    // What a later start tells its user once the running app took its line (`message`, empty when
    // it had nothing to hand over and only brought the app to the front), with the options it
    // was given that the running app does not take (`kept`): a line each, only what happened.
    [[nodiscard]] static QStringList toldAfterHandOver(const QByteArray& message, const QStringList& kept);
    // Acts on a received line in the running app; what it cannot take is logged.
    static void deliver(const QByteArray& received, AppDelegate& delegate);
};
