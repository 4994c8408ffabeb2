/*
 * Collects output by two routes: a message handler appends Qt messages to a static list, while
 * standard output and error are redirected into one temporary file. lines() ends the capture
 * before it reads both, and the destructor ends it if lines() was never called. The list is shared
 * by all instances, so a second Console made meanwhile would empty the first one's messages.
 */
#pragma once

#include "TestFiles.h"

#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QtGlobal>

#include <cstdio>
#include <mutex>
#include <unistd.h>

// Everything printed while it lives: Qt messages, and raw writes to standard output and error.
class Console {
public:
    Console()
    {
        // Text buffered earlier would otherwise be flushed into the capture file later on.
        std::fflush(stdout);
        std::fflush(stderr);
        m_file.open();
        m_savedOut = ::dup(STDOUT_FILENO);
        m_savedErr = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDOUT_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
        {
            std::lock_guard lock(s_mutex);
            s_messages.clear();
        }
        // Engine threads print too.
        m_previousHandler = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            std::lock_guard lock(s_mutex);
            s_messages.append(text);
        });
    }
    ~Console() { restore(); }
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Every line printed so far, Qt messages first.
    QStringList lines()
    {
        // Also flushes buffered output into the file. Anything printed after this call is no
        // longer captured.
        restore();
        QStringList all;
        {
            std::lock_guard lock(s_mutex);
            all = s_messages;
        }
        const QString raw = QString::fromUtf8(TestFiles::readFile(m_file.fileName()));
        for (const QString& line : raw.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            all.append(line);
        return all;
    }

private:
    void restore()
    {
        // A negative descriptor marks the capture as already ended, so the destructor does nothing
        // after lines().
        if (m_savedOut < 0)
            return;
        qInstallMessageHandler(m_previousHandler);
        // Has to come before the descriptors are put back, or captured text still in the buffers
        // would go to the real output.
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(m_savedOut, STDOUT_FILENO);
        ::dup2(m_savedErr, STDERR_FILENO);
        ::close(m_savedOut);
        ::close(m_savedErr);
        m_savedOut = m_savedErr = -1;
    }

    static inline std::mutex s_mutex;
    static inline QStringList s_messages;
    QTemporaryFile m_file;
    int m_savedOut = -1;
    int m_savedErr = -1;
    QtMessageHandler m_previousHandler = nullptr;
};
