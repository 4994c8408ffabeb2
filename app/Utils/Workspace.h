#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Shows a file or folder to the user in the desktop's file manager: selected in its folder through
// org.freedesktop.FileManager1.ShowItems, or, where no file manager answers that, by opening the
// folder that holds it. Thread-safety: main thread only.
class Workspace : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(bool shown)>;
    using FolderOpener = std::function<bool(const QUrl& folder)>;

    // Calls done exactly once, on the main thread: false when nothing stands at the path (the
    // file manager would "show" a missing item without complaint) or neither way worked.
    static void selectFile(const QString& path, Done done);

    // Tests point the call at a private bus and replace how a folder is opened; std::nullopt
    // and an empty opener return to the session bus and the desktop's own opener.
    static void useBus(std::optional<QDBusConnection> bus);
    static void setFolderOpener(FolderOpener opener);

private:
    explicit Workspace(QObject* parent);
    static Workspace* instance();

    void openFolderOf(const QString& path, const Done& done) const;

    std::optional<QDBusConnection> m_bus;
    FolderOpener m_opener;
};
