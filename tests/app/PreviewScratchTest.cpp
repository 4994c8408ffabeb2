/*
 * Decrypts one sealed file into the scratch folder under varying conditions and checks the status,
 * the path and what is left on disk. Each decryption is given the scratch generation it was
 * started for; removing the scratch folder moves that count on, which cancels a decryption holding
 * the old one. The sealed file is made once in initTestCase and shared by the tests, while cleanup
 * removes the scratch folder so that the next test starts without one.
 */
#include "OffscreenTest.h"
#include "TestFiles.h"

#include "Utils/EngineBridge.h"
#include "Utils/PreviewScratch.h"
#include "Utils/SupportFolder.h"

#include "Platform/Cipher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Status = PreviewScratch::Status;

namespace {

const QString kPassword = QStringLiteral("scratch test");

QStringList scratchFiles()
{
    // Hidden is needed because the copy's name starts with a dot, and System so that broken links
    // are listed too. A missing folder gives an empty list as well, which is why one test also
    // asks whether the folder exists.
    return QDir(SupportFolder::scratchPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// The decrypted copy a preview shows, on its own: what it is called, what it never overwrites or
// follows, and that any removal of the scratch folder ends a decryption under way.
class PreviewScratchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Set before the first call to SupportFolder, so that its folders end up in the temporary
        // one.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
        QVERIFY(SupportFolder::create());
        // 5,242,880 bytes: enough to be decrypted in more than one chunk, which the cancelling
        // test needs, and more than the small limit in refusals.
        m_plain = TestFiles::randomBytes(5 << 20);
        QVERIFY(TestFiles::writeFile(m_home.filePath(QStringLiteral("plain")), m_plain));
        QVERIFY(Zovo::Cipher::encryptFile(m_home.filePath(QStringLiteral("plain")), sealed(), kPassword).ok());
    }

    void cleanup()
    {
        SupportFolder::removeScratch();
        EngineBridge::waitForDone();
    }

    void namedForTheItemsExtension_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("name");
        QTest::newRow("extension") << QStringLiteral("/home/a/report.pdf") << QStringLiteral(".tmp.pdf");
        // Only the part after the last dot counts, so "tar" is dropped.
        QTest::newRow("last one") << QStringLiteral("/home/a/backup.tar.gz") << QStringLiteral(".tmp.gz");
        QTest::newRow("none") << QStringLiteral("/home/a/README") << QStringLiteral(".tmp.");
        // The dot belongs to the folder, so the name counts as having no extension and the result
        // ends in a bare dot.
        QTest::newRow("dot in a folder") << QStringLiteral("/home/a.b/README") << QStringLiteral(".tmp.");
        // The leading dot counts as the last one, which makes the whole name the extension.
        QTest::newRow("hidden file") << QStringLiteral("/home/a/.profile") << QStringLiteral(".tmp.profile");
    }

    void namedForTheItemsExtension()
    {
        QFETCH(QString, origin);
        // QTEST compares the result with the "name" column of the current row.
        QTEST(PreviewScratch::fileName(origin), "name");
    }

    void decryptsIntoTheOneCopy()
    {
        QList<qint64> progress;
        // The origin is never opened: it only lends its extension, so a path that doesn't exist
        // will do.
        const PreviewScratch::Outcome outcome
            = PreviewScratch::decrypt(SupportFolder::scratchGeneration(), sealed(), QStringLiteral("/x/movie.bin"),
                                      kPassword, qint64(1) << 30, [&](qint64 done, qint64) { progress << done; });
        QCOMPARE(outcome.status, Status::Ready);
        QCOMPARE(outcome.path, SupportFolder::scratchPath() + QStringLiteral("/.tmp.bin"));
        QCOMPARE(TestFiles::readFile(outcome.path), m_plain);
        // Progress is counted in plain bytes, while the size in the outcome, checked below, is
        // that of the sealed file.
        QCOMPARE(progress.last(), m_plain.size());
        QCOMPARE(outcome.size, QFileInfo(sealed()).size());
    }

    // A removal from any thread (a newer click, a lock, quitting) stops the decryption at its next
    // chunk and leaves nothing; and a decryption for a count already passed makes nothing.
    void aRemovalEndsTheDecryptionUnderWay()
    {
        qint64 reached = 0;
        const PreviewScratch::Outcome outcome = PreviewScratch::decrypt(
            SupportFolder::scratchGeneration(), sealed(), QStringLiteral("/x/movie.bin"), kPassword, qint64(1) << 30,
            [&](qint64 done, qint64) {
                // Removes the folder from within the first progress report, so the decryption is
                // certain to be under way at that moment.
                if (reached == 0)
                    SupportFolder::removeScratch();
                reached = done;
            });
        QCOMPARE(outcome.status, Status::Cancelled);
        // Had the decryption run to its end, the last report would have been the full 5,242,880
        // bytes.
        QVERIFY(reached < m_plain.size());
        QVERIFY(scratchFiles().isEmpty());

        // Keeps the current count and then lets a removal pass it, as when a decryption starts
        // only after it has been given up. It must not even create the folder.
        const quint64 passed = SupportFolder::scratchGeneration();
        SupportFolder::removeScratch();
        QCOMPARE(PreviewScratch::decrypt(passed, sealed(), QStringLiteral("/x/movie.bin"), kPassword, qint64(1) << 30).status,
                 Status::Cancelled);
        QVERIFY(!QFileInfo::exists(SupportFolder::scratchPath()));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("status");
        QTest::newRow("wrong password") << QStringLiteral("password") << int(Status::Failed);
        // The limit in this row is 1,048,576 bytes, about a fifth of the file.
        QTest::newRow("over the limit") << QStringLiteral("limit") << int(Status::TooLarge);
        QTest::newRow("a file already there") << QStringLiteral("existing") << int(Status::Failed);
        QTest::newRow("a link in place of the folder") << QStringLiteral("link") << int(Status::Failed);
    }

    void refusals()
    {
        QFETCH(QString, setup);
        QFETCH(int, status);
        const QString elsewhere = m_home.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        if (setup == QStringLiteral("existing")) {
            QVERIFY(QDir().mkpath(SupportFolder::scratchPath()));
            // This is the very name that movie.bin leads to, so the decryption meets a file in its
            // way.
            QVERIFY(TestFiles::writeFile(SupportFolder::scratchPath() + QStringLiteral("/.tmp.bin"), "kept"));
        } else if (setup == QStringLiteral("link")) {
            // Works only because the cleanup of the test before has removed the scratch folder,
            // since a link can't replace an existing one.
            QVERIFY(QFile::link(elsewhere, SupportFolder::scratchPath()));
        }
        const PreviewScratch::Outcome outcome = PreviewScratch::decrypt(
            SupportFolder::scratchGeneration(), sealed(), QStringLiteral("/x/movie.bin"),
            setup == QStringLiteral("password") ? QStringLiteral("wrong") : kPassword,
            setup == QStringLiteral("limit") ? qint64(1) << 20 : qint64(1) << 30);
        QCOMPARE(int(outcome.status), status);
        QVERIFY(outcome.path.isEmpty());
        // The file that was there must keep its content; in the other rows nothing may remain, not
        // even a part of a copy.
        if (setup == QStringLiteral("existing"))
            QCOMPARE(TestFiles::readFile(SupportFolder::scratchPath() + QStringLiteral("/.tmp.bin")), QByteArray("kept"));
        else
            QVERIFY(scratchFiles().isEmpty());
        // Had the link been followed, the decrypted copy would have ended up in this folder.
        QVERIFY(QDir(elsewhere).isEmpty());
    }

private:
    QString sealed() const { return m_home.filePath(QStringLiteral("sealed")); }

    // Holds the sealed file as well as the data folder and is deleted with the test object.
    QTemporaryDir m_home;
    QByteArray m_plain;
};

QTEST_MAIN(PreviewScratchTest)
#include "PreviewScratchTest.moc"
