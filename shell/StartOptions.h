#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What a start of the app was asked on its command line, read before anything else runs.
struct StartOptions {
    // Read in order, each laid over the ones before it: a later file's keys win.
    QStringList configFiles;
    std::optional<QString> snapshotPath;
    std::optional<QString> describePath;
    std::optional<QString> dataRoot;
    bool sampleData = false;
    std::optional<QString> pushFile;
    std::optional<QString> qrPicture;
    std::optional<QString> qrText;
    QString openedUrl;
};

// A command line read: the options to run with, or an answer (the help, the version, a mistake)
// to print before the start ends with exitStatus.
struct StartRequest {
    StartOptions options;
    std::optional<int> exitStatus;
    QString answer; // for the standard output when exitStatus is 0, else for the standard error
};

// Reads the arguments (the program's name first). The help names the default data folder and
// the built-in server address, which the app uses unless told otherwise.
[[nodiscard]] StartRequest readStartOptions(const QStringList& arguments);

// Loads the configuration files in order into the installed configuration, each file's keys over
// the ones before; returns what could not be read, one message a file.
[[nodiscard]] QStringList loadConfigurations(const QStringList& files);
