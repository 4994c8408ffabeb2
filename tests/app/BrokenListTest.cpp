#include "AsPlainUser.h"
#include "EngineCalls.h"
#include "OffscreenTest.h"
#include "PasscodeScreenTesting.h"
#include "PrivateHome.h"
#include "TestFiles.h"

#include "AppDelegate.h"
#include "Controller/PasswordAuthenticationViewController.h"
#include "Controller/PasswordAuthenticationWindowController.h"
#include "Controller/RootAddViewController.h"
#include "Controller/RootTabViewController.h"
#include "Controller/RootViewController.h"
#include "Controller/RootWatchViewController.h"
#include "Controller/RootWindowViewController.h"
#include "Controller/StatusView/StatusPopover.h"
#include "Controller/StatusView/StatusViewController.h"
#include "DataSource/DetailCategoryDD.h"
#include "Utils/BusyCount.h"
#include "Utils/EngineBridge.h"
#include "Utils/HideBatch.h"
#include "Utils/ListProblem.h"
#include "Utils/SettingInfo.h"
#include "Utils/SupportFolder.h"
#include "Utils/SwitchLanguageUtil.h"
#include "Utils/UIUtil.h"
#include "View/DestinationView.h"
#include "View/HideBtn.h"

#include "Model/CategoryInfo.h"
#include "Model/HideTable.h"
#include "Platform/FolderLock.h"
#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>

using Zovo::HideService;
using Zovo::HideTable;
using Zovo::PasscodeService;
using namespace PasscodeScreenTesting;

namespace {

// The broken state a child process works in; the library's table is made once per process.
const char* const kStateVariable = "TOLVEX_BROKEN_LIST";
const QString kPasscode = QStringLiteral("broken list passcode");

struct Broken {
    const char* name;
    HideTable::State state;
};

// Each way a library's list stops being usable, and the state its table then has.
const Broken kBroken[] = {
    {"read-only data folder", HideTable::State::WithoutConnection},
    {"database unreadable", HideTable::State::WithoutConnection},
    {"database not a database", HideTable::State::Disabled},
    {"database emptied beside copies", HideTable::State::ListMissing},
};

void setTreePermissions(const QString& root, QFile::Permissions folders, QFile::Permissions files)
{
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    QStringList entries;
    while (it.hasNext())
        entries << it.next();
    for (const QString& entry : std::as_const(entries))
        QFile::setPermissions(entry, QFileInfo(entry).isDir() ? folders : files);
    QFile::setPermissions(root, folders);
}

} // namespace

// One broken state, in a process whose permission bits bind it as they bind a user's (see main):
// a real library with a hidden file and a label of the user's is broken, then unlocked through
// the unlock screen. The library window and the tray panel must say what is wrong, every hide,
// removal and label change must be refused with that text, and nothing below the data folder or
// the user's folder may change.
class BrokenListInOneState : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.start());
        SwitchLanguageUtil::setUserLanguage(QStringLiteral("en"));
        UIUtil::setAlertRunner([this](QMessageBox& alert) { m_alerts << alert.informativeText(); });
        AppDelegate::Openers openers;
        openers.unlock = [] { PasswordAuthenticationWindowController::openWindow(); };
        openers.library = [] { RootWindowViewController::openWindow(); };
        m_delegate = std::make_unique<AppDelegate>(openers, [] { return true; });
        m_delegate->initService();
    }

    void cleanupTestCase()
    {
        UIUtil::setAlertRunner({});
        m_delegate.reset();
        // The temporary folders go as the user's own again.
        setTreePermissions(SupportFolder::path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner,
                           QFile::ReadOwner | QFile::WriteOwner);
    }

    void showsTheProblemRefusesEveryChangeAndWritesNothing()
    {
        const QString name = qEnvironmentVariable(kStateVariable);
        const Broken* broken = std::find_if(std::begin(kBroken), std::end(kBroken),
                                            [&](const Broken& b) { return name == QLatin1String(b.name); });
        QVERIFY2(broken != std::end(kBroken), qPrintable(name));
        makeLibrary();
        breakLibrary(*broken);
        // Taken at start, as the application's start does: the lock file is the process's, not a write.
        const Zovo::FolderLock::Outcome lock = Zovo::FolderLock::acquire(SupportFolder::path());
        const QStringList dataBefore = TestFiles::treeState(SupportFolder::path());
        const QStringList userBefore = TestFiles::treeState(user());

        QVERIFY(unlock());
        const std::shared_ptr<HideTable> table = SupportFolder::table();
        QCOMPARE(table->state(), broken->state);
        QVERIFY(table->tableData().isEmpty());
        const QString problem = ListProblem::text(table->stateMessage());
        QVERIFY(problem.contains(SettingInfo::valueOf(table->stateMessage())));
        QVERIFY(problem.contains(SupportFolder::path()));

        // The window: the problem over the pages, not an empty library.
        RootViewController* root = RootWindowViewController::window()->contentController();
        QTRY_COMPARE(root->listProblem(), problem);
        QTRY_VERIFY(!root->isProgressShown());
        QCOMPARE(root->tabViewController()->notice(), problem);

        // Every change is refused with it, before any work starts; the pages too, as they would be
        // had they shown "All Files" before the table stopped working.
        const QList<QUrl> toHide = {QUrl::fromLocalFile(user(QStringLiteral("new.txt")))};
        const auto allFiles = root->cateDD()->categoryAt(labelRow(root, QStringLiteral("All Files")));
        QVERIFY(allFiles);
        auto* items = qobject_cast<RootWatchViewController*>(root->tabViewController()->itemPage());
        QVERIFY(items);
        root->addPage()->setHideTable(table);
        root->addPage()->setCurrentCateogry(allFiles);
        items->setHideTable(table);
        items->setCurrentCateogry(allFiles);
        root->addPage()->handleURL(toHide);
        items->handleURL(toHide);
        root->addItemAction(-1);
        const int trips = labelRow(root, QStringLiteral("Trips"));
        QVERIFY(trips >= 0);
        root->changeTitleAction(trips, QStringLiteral("Travel"));
        root->deleteKind(trips);
        QCOMPARE(BusyCount::count(), 0);
        QCOMPARE(m_alerts, QStringList(5, problem));

        // The tray panel: the same, in place of its list, drop area and add button.
        {
            StatusPopover popover([] { return qint64(0); }, true);
            StatusViewController* panel = popover.contentViewController();
            QSignalSpy loaded(panel, &StatusViewController::listLoaded);
            popover.showAt(QRect());
            QVERIFY(!panel->isLoginViewShown());
            QVERIFY(loaded.wait());
            QVERIFY(panel->listProblemLabel()->isVisible());
            QCOMPARE(panel->listProblemLabel()->text(), problem);
            QVERIFY(!panel->destinationView()->isVisible());
            QVERIFY(!panel->addBtn()->isVisible());
            panel->handleURL(toHide);
            QCOMPARE(BusyCount::count(), 0);
            QCOMPARE(m_alerts.size(), 6);
            QCOMPARE(m_alerts.back(), problem);
            popover.hide();
        }

        // An item started on such a table fails with its message and does nothing.
        std::optional<HideBatch::Report> report;
        HideBatch::start(this, {HideBatch::hideItem(table, toHide.front(), QStringLiteral("All Files"))},
                         [&report](const HideBatch::Report& done) { report = done; });
        QTRY_VERIFY(report.has_value());
        QCOMPARE(report->failures.size(), 1);
        QCOMPARE(report->failures.front().message, table->stateMessage());

        RootWindowViewController::window()->closeWindow();
        EngineBridge::waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(TestFiles::treeState(SupportFolder::path()), dataBefore);
        QCOMPARE(TestFiles::treeState(user()), userBefore);
        QCOMPARE(TestFiles::readFile(user(QStringLiteral("new.txt"))), QByteArray("not hidden"));
    }

private:
    QString user(const QString& name = QString()) const
    {
        const QString root = m_home.filePath(QStringLiteral("user"));
        return name.isEmpty() ? root : root + QLatin1Char('/') + name;
    }

    QString library() const
    {
        return HideService::handleURLToString(QUrl::fromLocalFile(SupportFolder::path() + QStringLiteral("/.Zovo")));
    }

    QString database() const { return SupportFolder::path() + QStringLiteral("/db.sqlite3"); }

    // A library as a user has it: a passcode, the label list with a label of the user's, one
    // hidden file; and a file beside it to hide next.
    void makeLibrary()
    {
        QVERIFY(QDir().mkpath(user()));
        QVERIFY(TestFiles::writeFile(user(QStringLiteral("hidden.txt")), "hidden"));
        QVERIFY(TestFiles::writeFile(user(QStringLiteral("new.txt")), "not hidden"));
        QVERIFY(PasscodeService::createHideInfo(kPasscode, QString()).ok);
        HideService::setPassword(kPasscode);
        QVERIFY(HideService::createLabelPlist(kPasscode).ok);
        QVERIFY(HideService::addLabel(QStringLiteral("Trips"), kPasscode).ok);
        {
            auto table = std::make_shared<HideTable>(QUrl::fromLocalFile(SupportFolder::path()), library());
            QCOMPARE(EngineCalls::hide(table, user(QStringLiteral("hidden.txt")), kPasscode).ok, true);
            // Its connection closes with the table, which the hide's timer lets go a moment later,
            // on its own thread: closed once the journal files are gone.
            table.reset();
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return !QFileInfo::exists(database() + QStringLiteral("-wal"))
                        && !QFileInfo::exists(database() + QStringLiteral("-shm"));
                },
                10000));
        }
        HideService::setPassword(QString());
        QVERIFY(!QFileInfo::exists(user(QStringLiteral("hidden.txt"))));
    }

    void breakLibrary(const Broken& broken)
    {
        const QString name = QLatin1String(broken.name);
        if (name == QLatin1String("read-only data folder")) {
            setTreePermissions(SupportFolder::path(), QFile::ReadOwner | QFile::ExeOwner, QFile::ReadOwner);
        } else if (name == QLatin1String("database unreadable")) {
            QVERIFY(QFile::setPermissions(database(), {}));
        } else if (name == QLatin1String("database not a database")) {
            QVERIFY(TestFiles::writeFile(database(), TestFiles::randomBytes(8192)));
        } else {
            QVERIFY(TestFiles::writeFile(database(), QByteArray()));
            QVERIFY(!TestFiles::listFiles(library()).isEmpty());
        }
    }

    bool unlock()
    {
        PasswordAuthenticationWindowController::openWindow();
        PasswordAuthenticationViewController* screen = PasswordAuthenticationWindowController::window()->contentController();
        QLineEdit* field = nullptr;
        for (const QString& name : {QStringLiteral("enterTextField1"), QStringLiteral("enterSecureTextField1")}) {
            auto* found = screen->findChild<QLineEdit*>(name);
            if (found && !found->isHidden())
                field = found;
        }
        if (!field)
            return false;
        type(field, kPasscode);
        screen->confirmAction();
        return QTest::qWaitFor([] { return shows(RootWindowViewController::window()); }, 15000) && m_alerts.isEmpty();
    }

    static int labelRow(RootViewController* root, const QString& title)
    {
        for (int row = 0; row < root->cateDD()->rowCount(); ++row) {
            const auto category = root->cateDD()->categoryAt(row);
            if (category && category->labelInfo && category->labelInfo->title == title)
                return row;
        }
        return -1;
    }

    PrivateHome m_home;
    std::unique_ptr<AppDelegate> m_delegate;
    QStringList m_alerts;
};

// Runs every broken state in a child process of its own.
class BrokenListTest : public QObject {
    Q_OBJECT

private slots:
    void eachBrokenStateIsShownAndWritesNothing_data()
    {
        QTest::addColumn<QString>("state");
        for (const Broken& broken : kBroken)
            QTest::newRow(broken.name) << QString::fromLatin1(broken.name);
    }

    void eachBrokenStateIsShownAndWritesNothing()
    {
        QFETCH(QString, state);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kStateVariable), state);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(300000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
    }
};

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsSet(kStateVariable)) {
        // Before any thread starts, so that every thread of the process inherits it.
        const AsPlainUser plain;
        QApplication app(argc, argv);
        BrokenListInOneState test;
        return QTest::qExec(&test, argc, argv);
    }
    QApplication app(argc, argv);
    BrokenListTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "BrokenListTest.moc"
