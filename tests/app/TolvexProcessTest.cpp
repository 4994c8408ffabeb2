/*
 * Starts the built program as separate processes in a temporary home and checks how they share one
 * library: a later start hands over to the running one, takes over after a killed one, or refuses.
 * launch() gives each process its environment and keeps it, waitForOpens() gathers its debug log
 * and counts window openings, and snapshot() shows whether files changed. Tests wait for the first
 * process to open before starting another, since otherwise either could become the first. Each
 * test gets a new home, and cleanup kills what is still running.
 */
#include "OffscreenTest.h"

#include <QDir>
#include <QDirIterator>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The real program, started as a user would start it, in a home of its own. It tells which
// window it opens on its debug log.
class TolvexProcessTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Replacing the pointer deletes the previous test's home, which is possible because
        // cleanup has already ended the processes using it.
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("run")));
        // The XDG rules want the runtime folder open to its owner alone, while mkpath leaves the
        // mode to the umask.
        QVERIFY(QFile::setPermissions(m_home->filePath(QStringLiteral("run")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void cleanup()
    {
        // Runs after a failed test too, where an early return may have left processes alive.
        // Waiting after the kill makes sure none still writes to the home when it is deleted; for
        // a process that has already ended both calls do nothing.
        for (const auto& process : std::as_const(m_started)) {
            process->kill();
            process->waitForFinished();
        }
        m_started.clear();
    }

    // A second start shows the first one's window, then leaves; the first ends cleanly on SIGTERM.
    void secondLaunchReopensTheFirstAndExits()
    {
        QProcess* first = launch();
        QVERIFY(waitForOpens(*first, 1));

        QProcess* second = launch();
        QVERIFY(second->waitForFinished(TestBudget::step()));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(!second->readAllStandardError().contains("open firstSet"));
        // The count covers the whole life of the process: one opening for its own start and one
        // for the second launch.
        QVERIFY(waitForOpens(*first, 2));

        first->terminate();
        QVERIFY(first->waitForFinished(TestBudget::step()));
        // A process that dies from an unhandled SIGTERM is reported as CrashExit, so NormalExit
        // shows that the program caught the signal and quit by itself.
        QCOMPARE(first->exitStatus(), QProcess::NormalExit);
        QCOMPARE(first->exitCode(), 0);
    }

    void socketOfAKilledInstanceDoesNotStopTheNext()
    {
        QProcess* killed = launch();
        QVERIFY(waitForOpens(*killed, 1));
        // SIGKILL cannot be caught, so the process has no chance to remove its socket.
        killed->kill();
        QVERIFY(killed->waitForFinished(TestBudget::step()));
        // QDir::System is the filter that lists sockets. This makes sure that a stale one is
        // really in the way of the next start.
        QVERIFY(!QDir(m_home->filePath(QStringLiteral("run"))).entryList(QDir::System).isEmpty());

        QProcess* next = launch();
        QVERIFY(waitForOpens(*next, 1));
        QCOMPARE(next->state(), QProcess::Running);

        // Shows that the survivor has fully taken over: a further start reaches it, exits with 0
        // and makes it open a second time.
        QProcess* later = launch();
        QVERIFY(later->waitForFinished(TestBudget::step()));
        QCOMPARE(later->exitCode(), 0);
        QVERIFY(waitForOpens(*next, 2));
    }

    // Whoever listens where the one listened, without holding the library, is not the one: the
    // next start goes ahead and asks it nothing.
    void aListenerInTheSocketsPlaceDoesNotStopTheStart()
    {
        QProcess* killed = launch();
        QVERIFY(waitForOpens(*killed, 1));
        const QStringList sockets = QDir(m_home->filePath(QStringLiteral("run"))).entryList(QDir::System);
        // The name is learned from the folder while the process runs; exactly one entry means that
        // front() below is the right one.
        QCOMPARE(sockets.size(), 1);
        killed->kill();
        QVERIFY(killed->waitForFinished(15000));

        const QString name = m_home->filePath(QStringLiteral("run/") + sockets.front());
        // The killed process left its socket file behind, and listen() would fail on a name that
        // is still taken.
        QLocalServer::removeServer(name);
        QLocalServer planted;
        QVERIFY(planted.listen(name));
        QProcess* next = launch();
        QVERIFY(waitForOpens(*next, 1));
        // waitForOpens keeps this process's event loop turning, so a connection from the new start
        // would have been accepted and would be pending here.
        QVERIFY(!planted.hasPendingConnections());
    }

    // Files of the names Tolvex removes as its leftovers, put there as links to the user's own
    // files: a start and a quit remove the links and leave what they point to.
    void leftoverNamesThatAreLinksAreRemovedAsLinks()
    {
        const QString support = m_home->filePath(QStringLiteral("data/" ZOVO_BUNDLE_ID));
        const QString documents = m_home->filePath(QStringLiteral("Documents"));
        const QString notes = m_home->filePath(QStringLiteral("notes.txt"));
        QVERIFY(QDir().mkpath(support));
        QVERIFY(QDir().mkpath(documents + QStringLiteral("/sub")));
        QVERIFY(writeFile(documents + QStringLiteral("/taxes.txt"), "precious"));
        QVERIFY(writeFile(documents + QStringLiteral("/sub/inner.txt"), "inner"));
        QVERIFY(writeFile(notes, "notes"));
        // Covers the scratch folder's own name and two moved-aside names, with links to a folder
        // as well as to a plain file, because the two may be removed in different ways.
        const QList<std::pair<QString, QString>> links = {
            {QStringLiteral(".tmp"), documents},
            {QStringLiteral(".tmp-removed-1-1"), documents},
            {QStringLiteral(".tmp-removed-1-2"), notes},
        };
        for (const auto& [name, target] : links)
            QVERIFY(QFile::link(target, support + u'/' + name));
        const Snapshot before = snapshot(m_home->filePath(QStringLiteral("Documents")));

        QProcess* process = launch();
        QVERIFY(waitForOpens(*process, 1));
        process->terminate();
        // The checks below must wait for the exit, since removal may happen at the start or at the
        // quit.
        QVERIFY(process->waitForFinished(15000));
        QCOMPARE(process->exitCode(), 0);

        // Only a link counts as a failure; a real folder of that name may be there.
        for (const auto& [name, target] : links)
            QVERIFY2(!QFileInfo(support + u'/' + name).isSymLink(), qPrintable(name));
        QCOMPARE(snapshot(documents), before);
        QCOMPARE(readFile(notes), QByteArray("notes"));
    }

    // The library's lock lives in the data folder: a second process reaching it by another path,
    // or from another runtime folder, finds it taken and refuses, changing nothing; the first
    // goes on.
    void secondProcessOnTheSameLibraryRefuses_data()
    {
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("reached");
        // With the same runtime folder the second process finds the first one's socket, hands over
        // and exits with 0. With "run2" it finds no socket there, meets the lock in the data
        // folder and exits with 1.
        QTest::newRow("through a link") << QStringLiteral("link") << QStringLiteral("run") << true;
        QTest::newRow("another runtime folder") << QStringLiteral("data") << QStringLiteral("run2") << false;
    }

    void secondProcessOnTheSameLibraryRefuses()
    {
        QFETCH(QString, dataHome);
        QFETCH(QString, runtime);
        QFETCH(bool, reached);
        QVERIFY(QDir().mkpath(m_home->filePath(QStringLiteral("data"))));
        QVERIFY(QFile::link(m_home->filePath(QStringLiteral("data")), m_home->filePath(QStringLiteral("link"))));
        QVERIFY(QDir().mkpath(m_home->filePath(QStringLiteral("run2"))));
        QVERIFY(QFile::setPermissions(m_home->filePath(QStringLiteral("run2")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        QProcess* first = launch();
        QVERIFY(waitForOpens(*first, 1));
        // Taken once the first process has opened its window, so that the files of its own start
        // are not mistaken for changes by the second.
        const Snapshot before = snapshot(m_home->filePath(QStringLiteral("data")));

        QProcess* second = launch({{QStringLiteral("XDG_DATA_HOME"), m_home->filePath(dataHome)},
                                   {QStringLiteral("XDG_RUNTIME_DIR"), m_home->filePath(runtime)}});
        QVERIFY(second->waitForFinished(15000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        const QByteArray said = second->readAllStandardError();
        QVERIFY2(!said.contains("open firstSet"), said.constData());
        if (reached) {
            QCOMPARE(second->exitCode(), 0);
            QVERIFY(waitForOpens(*first, 2));
        } else {
            QCOMPARE(second->exitCode(), 1);
            QVERIFY2(said.contains("Tolvex is already open for this library"), said.constData());
        }
        // Modification times are part of the snapshot, so even rewriting a file with the same
        // bytes would show.
        QCOMPARE(snapshot(m_home->filePath(QStringLiteral("data"))), before);

        // The first still answers, and still holds the library.
        QProcess* later = launch();
        QVERIFY(later->waitForFinished(15000));
        QCOMPARE(later->exitCode(), 0);
        // One opening for its own start, one for this last launch, and one more if the second
        // process got through: 3 or 2.
        QVERIFY(waitForOpens(*first, reached ? 3 : 2));
        first->terminate();
        QVERIFY(first->waitForFinished(15000));
        QCOMPARE(first->exitCode(), 0);
    }

private:
    // Every entry below a folder, links not followed: its kind, size and modification time.
    using Snapshot = QMap<QString, QString>;
    static Snapshot snapshot(const QString& root)
    {
        Snapshot entries;
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            // Paths are relative to the root. Links are tested first, because isDir() is also true
            // for a link to a folder. A five-byte file sub/inner.txt is stored under that path as
            // "f 5" and its time in milliseconds.
            entries.insert(QDir(root).relativeFilePath(info.filePath()),
                           QStringLiteral("%1 %2 %3")
                               .arg(info.isSymLink() ? u'l' : info.isDir() ? u'd' : u'f')
                               .arg(info.size())
                               .arg(info.lastModified().toMSecsSinceEpoch()));
        }
        return entries;
    }

    // A short write counts as failure, so a test never goes on with half a file.
    static bool writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Starts the program and returns without waiting; a program that fails to start shows up later
    // as a wait that runs out. The pointer belongs to m_started and is valid until cleanup.
    QProcess* launch(const QHash<QString, QString>& overrides = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home->path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home->filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home->filePath(QStringLiteral("run")));
        // Applied after the defaults, so they win over them, but before the platform and logging
        // settings, which every process needs and no override can change.
        for (auto it = overrides.begin(); it != overrides.end(); ++it)
            environment.insert(it.key(), it.value());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Turns on the debug category whose lines waitForOpens counts.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tolvex.app.debug=true"));
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(TOLVEX_BINARY), QStringList());
        // cleanup leaves the logs in place, and a new process may get the address of a deleted
        // one. Clearing keeps old openings from being counted for it.
        m_log[process.get()].clear();
        m_started.push_back(std::move(process));
        return m_started.back().get();
    }

    // Until the process has asked for the first set-up `count` times (it has no store).
    bool waitForOpens(QProcess& process, int count)
    {
        QByteArray& log = m_log[&process];
        return QTest::qWaitFor(
            [&] {
                // Reading drains the pipe, so the pieces are collected. Searching the whole log
                // also finds a line that arrived in two parts and keeps earlier openings in the
                // count.
                log += process.readAllStandardError();
                return log.count("open firstSet") >= count;
            },
            TestBudget::step());
    }

    // Declared first and so destroyed last, after the processes that live in it.
    std::unique_ptr<QTemporaryDir> m_home;
    std::vector<std::unique_ptr<QProcess>> m_started;
    QHash<QProcess*, QByteArray> m_log;
};

QTEST_MAIN(TolvexProcessTest)
#include "TolvexProcessTest.moc"
