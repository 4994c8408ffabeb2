/*
 * Points XDG_DATA_HOME into a temporary home and checks on the real file system how the support
 * folder is created, narrowed to its owner and cleared of scratch files. The tests share one
 * temporary home, but init deletes the data folder in it before each of them, so none depends on
 * what another left. The scratch test also follows the generation number, by which work begun
 * before a removal can tell that its scratch folder is gone.
 */
#include "OffscreenTest.h"

#include "Utils/EngineBridge.h"
#include "Utils/SupportFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Opening does not create folders, so this fails if the parent is missing. The file closes on
// return, so the byte is on disk when the caller looks.
bool writeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
// QFile::permissions also reports what the calling user may do, as separate User bits. Masking
// with these two sets drops them, so the comparisons see only owner, group and others.
constexpr QFile::Permissions kGroupAndOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
    | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

} // namespace

class SupportFolderTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_home.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
        // A missing folder is fine here, as before the first test. Links inside are deleted
        // without being followed.
        QDir(m_home.filePath(QStringLiteral("data"))).removeRecursively();
    }

    void isTheBundleFolderInTheDataLocation()
    {
        QCOMPARE(SupportFolder::path(), m_home.filePath(QStringLiteral("data/" ZOVO_BUNDLE_ID)));
        QCOMPARE(SupportFolder::scratchPath(), SupportFolder::path() + QStringLiteral("/.tmp"));
    }

    void createdForTheUserAlone()
    {
        QVERIFY(SupportFolder::create());
        QCOMPARE(QFile::permissions(SupportFolder::path()) & (kOwnerOnly | kGroupAndOthers), kOwnerOnly);

        // A folder someone opened up is narrowed again.
        QVERIFY(QFile::setPermissions(SupportFolder::path(), kOwnerOnly | kGroupAndOthers));
        QVERIFY(SupportFolder::create());
        QCOMPARE(QFile::permissions(SupportFolder::path()) & (kOwnerOnly | kGroupAndOthers), kOwnerOnly);
    }

    void notAFolderIsRefused()
    {
        // Makes only the parent, so that a plain file can take the place where the support folder
        // belongs.
        QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral("data"))));
        QVERIFY(writeFile(SupportFolder::path()));
        QVERIFY(!SupportFolder::create());
    }

    void scratchIsRemovedWithEverythingInIt()
    {
        QVERIFY(SupportFolder::create());
        QVERIFY(QDir().mkpath(SupportFolder::scratchPath() + QStringLiteral("/inner")));
        QVERIFY(writeFile(SupportFolder::scratchPath() + QStringLiteral("/.tmp.pdf")));
        QVERIFY(writeFile(SupportFolder::scratchPath() + QStringLiteral("/inner/left")));

        // Also what an earlier run moved aside and had no time to delete.
        QVERIFY(QDir().mkpath(SupportFolder::scratchPath() + QStringLiteral("-removed-1-7")));
        QVERIFY(writeFile(SupportFolder::scratchPath() + QStringLiteral("-removed-1-7/.tmp.txt")));

        // Read before the removal, so that it stands for work begun with the old scratch folder.
        const quint64 before = SupportFolder::scratchGeneration();
        SupportFolder::removeScratch();
        // The path must be free as soon as removeScratch returns; the full listing below is
        // checked only after waitForDone.
        QVERIFY(!QFileInfo::exists(SupportFolder::scratchPath()));
        QCOMPARE(SupportFolder::scratchGeneration(), before + 1);
        EngineBridge::waitForDone();
        QVERIFY(QFileInfo(SupportFolder::path()).isDir());
        // The leftovers begin with a dot, so without QDir::Hidden the list would be empty even if
        // they were still there.
        QCOMPARE(QDir(SupportFolder::path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        SupportFolder::removeScratch(); // nothing there: nothing happens
        // The number from before the removal is no longer current, while one read now is.
        SupportFolder::withScratch(before, [](bool current) { QVERIFY(!current); });
        SupportFolder::withScratch(SupportFolder::scratchGeneration(), [](bool current) { QVERIFY(current); });
    }

    // The scratch folder replaced by a link to the user's own files: only the link goes.
    void linkInPlaceOfTheScratchIsNotFollowed()
    {
        QVERIFY(SupportFolder::create());
        const QString documents = m_home.filePath(QStringLiteral("Documents"));
        QVERIFY(QDir().mkpath(documents));
        QVERIFY(writeFile(documents + QStringLiteral("/report.txt")));
        QVERIFY(QFile::link(documents, SupportFolder::scratchPath()));

        SupportFolder::removeScratch();
        // Asks about the link itself; exists() would follow it and say nothing about a link whose
        // target is gone.
        QVERIFY(!QFileInfo(SupportFolder::scratchPath()).isSymLink());
        QVERIFY(QFileInfo::exists(documents + QStringLiteral("/report.txt")));
    }

private:
    QTemporaryDir m_home;
};

QTEST_MAIN(SupportFolderTest)
#include "SupportFolderTest.moc"
