#pragma once

#include "platform/core/Seam.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <mutex>

// What the phone would tell the app about itself and the device: bundle identity, the app's
// folders, the resources, languages, the vendor identifier, the device model and the screen.
// Every value can be set, so tests and the run script describe the phone they want.
class AppInfo final {
public:
    // The installed instance (the defaults until something is set).
    [[nodiscard]] static AppInfo& instance();
    [[nodiscard]] static corvex::Seam<AppInfo>& seam();

    AppInfo();

    [[nodiscard]] QString bundleIdentifier() const;
    void setBundleIdentifier(const QString& value);
    [[nodiscard]] QString shortVersion() const; // "CFBundleShortVersionString"
    void setShortVersion(const QString& value);
    [[nodiscard]] QString buildVersion() const; // "CFBundleVersion"
    void setBuildVersion(const QString& value);
    [[nodiscard]] QString displayName() const; // "CFBundleDisplayName"
    void setDisplayName(const QString& value);

    // All the app's files live under the data root: Documents, Library/Caches, Library/Preferences, tmp.
    [[nodiscard]] QString dataRoot() const;
    void setDataRoot(const QString& path);
    [[nodiscard]] QString documentsPath() const;
    [[nodiscard]] QString cachesPath() const;
    [[nodiscard]] QString preferencesPath() const;
    [[nodiscard]] QString tempPath() const;

    // The folder of the app's bundled resources, and a file in it ("" when missing).
    [[nodiscard]] QString resourcesPath() const;
    void setResourcesPath(const QString& path);
    [[nodiscard]] QString pathForResource(const QString& name, const QString& type = QString()) const;

    // Language tags, most preferred first ("zh-Hans-CN", "en-US").
    [[nodiscard]] QStringList preferredLanguages() const;
    void setPreferredLanguages(const QStringList& languages);

    // A UUID made once per data root and kept.
    [[nodiscard]] QString identifierForVendor() const;

    [[nodiscard]] QString machineIdentifier() const; // "iPhone8,1"
    void setMachineIdentifier(const QString& value);
    [[nodiscard]] QString model() const; // generic model name, "iPhone"
    void setModel(const QString& value);
    [[nodiscard]] QString systemVersion() const; // "9.3"
    void setSystemVersion(const QString& value);

    // The screen in points (375 x 667 unless set).
    [[nodiscard]] QSizeF screenSize() const;
    void setScreenSize(const QSizeF& size);
    // Pixels per point of the main screen (2 unless set).
    [[nodiscard]] double screenScale() const;
    void setScreenScale(const double& scale);

private:
    void reset();


    mutable std::recursive_mutex m_mutex;
    QString m_bundleIdentifier;
    QString m_shortVersion;
    QString m_buildVersion;
    QString m_displayName;
    QString m_dataRoot;
    QString m_resourcesPath;
    QStringList m_languages;
    QString m_machine;
    QString m_model;
    QString m_systemVersion;
    QSizeF m_screen;
    double m_screenScale = 2.0;
};
