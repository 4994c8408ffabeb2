#pragma once

#include <QFileDialog>
#include <QList>
#include <QUrl>

// The dialog that picks files and folders to hide, several at once. Where both may be chosen,
// accepting takes the selection as it stands, folders included, instead of opening a selected
// folder (a double click still opens it). It starts in the user's home folder. Thread-safety: main
// thread only.
class FileChooser : public QFileDialog {
    Q_OBJECT

public:
    FileChooser(QWidget* parent, bool canChooseFiles, bool canChooseFolders);

    bool canChooseFiles() const { return m_files; }
    bool canChooseFolders() const { return m_folders; }
    // What was chosen, in the order of the selection; empty until accepted.
    QList<QUrl> chosenUrls() const { return m_chosen; }

    void accept() override;

private:
    bool m_files;
    bool m_folders;
    QList<QUrl> m_chosen;
};
