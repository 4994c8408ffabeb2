#pragma once

#include "Platform/UserDefaults.h"

#include <QTemporaryDir>

// Points user defaults at an empty file in a temporary folder for the life of a test, so no
// test reads or changes the real user's defaults; then goes back to the native store.
class ScratchDefaults {
public:
    ScratchDefaults() { Zovo::UserDefaults::useFile(m_path); }
    ~ScratchDefaults() { Zovo::UserDefaults::useFile(QString()); }
    ScratchDefaults(const ScratchDefaults&) = delete;
    ScratchDefaults& operator=(const ScratchDefaults&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    // The defaults file; it exists once something has been written.
    QString path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    const QString m_path = m_dir.filePath(QStringLiteral("defaults.ini"));
};
