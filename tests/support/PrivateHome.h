#pragma once

#include "PrivateBus.h"
#include "ScratchDefaults.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

// What a test of whole screens runs in: a temporary folder as the data home (the app's data
// folder is made below dataHome()), user defaults in a scratch file, and a session bus of its own
// on which no desktop service answers. start() points the process at them; call it in
// initTestCase, before anything reads the data location or the bus.
// Thread-safety: one thread (the test's).
class PrivateHome {
public:
    // False when a part could not be made.
    bool start()
    {
        if (!m_dir.isValid() || !m_defaults.isValid() || !m_bus.isValid())
            return false;
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
        return true;
    }

    QString dataHome() const { return m_dir.filePath(QStringLiteral("data")); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    ScratchDefaults m_defaults;
    PrivateBus m_bus;
};
