#include "View/FileChooser.h"

#include "Utils/SettingInfo.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>

FileChooser::FileChooser(QWidget* parent, bool canChooseFiles, bool canChooseFolders)
    : QFileDialog(parent), m_files(canChooseFiles), m_folders(canChooseFolders)
{
    // The platform's own dialog can't take files and folders in one selection.
    setOption(QFileDialog::DontUseNativeDialog);
    setDirectory(QDir::homePath());
    setWindowTitle(SettingInfo::valueOf(QStringLiteral("Add file or folder")));
    if (m_files) {
        setFileMode(QFileDialog::ExistingFiles);
    } else {
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly);
    }
    connect(this, &QFileDialog::urlsSelected, this, [this](const QList<QUrl>& urls) { m_chosen = urls; });
    // The folder-only mode allows one folder by default; the lists allow as many as wanted.
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>())
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void FileChooser::accept()
{
    const QStringList selected = selectedFiles();
    QList<QUrl> chosen;
    bool takesSelection = !selected.isEmpty();
    for (const QString& path : selected) {
        const QFileInfo info(path);
        const bool fits = info.exists() && (info.isDir() ? m_folders : m_files);
        if (!fits) {
            takesSelection = false;
            break;
        }
        chosen.append(QUrl::fromLocalFile(info.absoluteFilePath()));
    }
    if (!takesSelection || !m_folders) {
        // The dialog's own behaviour: a typed name is looked up, a folder is opened; what it
        // accepts arrives through urlsSelected.
        QFileDialog::accept();
        return;
    }
    m_chosen = chosen;
    QDialog::accept();
}
