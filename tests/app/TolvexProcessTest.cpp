#include "OffscreenTest.h"

#include <QDir>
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
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("run")));
        QVERIFY(QFile::setPermissions(m_home->filePath(QStringLiteral("run")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void cleanup()
    {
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
        QVERIFY(waitForOpens(*first, 2));

        first->terminate();
        QVERIFY(first->waitForFinished(TestBudget::step()));
        QCOMPARE(first->exitStatus(), QProcess::NormalExit);
        QCOMPARE(first->exitCode(), 0);
    }

    void socketOfAKilledInstanceDoesNotStopTheNext()
    {
        QProcess* killed = launch();
        QVERIFY(waitForOpens(*killed, 1));
        killed->kill();
        QVERIFY(killed->waitForFinished(TestBudget::step()));
        QVERIFY(!QDir(m_home->filePath(QStringLiteral("run"))).entryList(QDir::System).isEmpty());

        QProcess* next = launch();
        QVERIFY(waitForOpens(*next, 1));
        QCOMPARE(next->state(), QProcess::Running);

        QProcess* later = launch();
        QVERIFY(later->waitForFinished(TestBudget::step()));
        QCOMPARE(later->exitCode(), 0);
        QVERIFY(waitForOpens(*next, 2));
    }

private:
    QProcess* launch()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home->path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home->filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home->filePath(QStringLiteral("run")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tolvex.app.debug=true"));
        process->setProcessEnvironment(environment);
        process->start(QStringLiteral(TOLVEX_BINARY), QStringList());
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
                log += process.readAllStandardError();
                return log.count("open firstSet") >= count;
            },
            TestBudget::step());
    }

    std::unique_ptr<QTemporaryDir> m_home;
    std::vector<std::unique_ptr<QProcess>> m_started;
    QHash<QProcess*, QByteArray> m_log;
};

QTEST_MAIN(TolvexProcessTest)
#include "TolvexProcessTest.moc"
