// A whole session against a support folder of its own: set a passcode, unlock, hide files and
// folder trees whose names and contents carry a marker under a label whose title carries it too,
// list them, change the passcode, restore half, lock. Then nothing stored in the support folder
// (database and its journal files, label list, passcode store, library folder, any temporary name
// met on the way) shows the marker, a passcode, the hint or the data password in plain text or in
// a path name, nor the MD5 digest of any hidden path, which anyone could compute from a guess; the
// library folder is private; and nothing printed on the way shows a secret.

#include "Model/HideTable.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/FaultInjection.h"
#include "Platform/FileSystem.h"
#include "Platform/UserDefaults.h"
#include "Service/CategoryService.h"
#include "Service/HideService.h"
#include "Service/PasscodeService.h"

#include <QCryptographicHash>

#include "Console.h"
#include "EngineCalls.h"
#include "PasscodeStoreFixture.h"
#include "TestFiles.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <vector>

using namespace Zovo;
using Call = FaultInjection::Call;

namespace {

QString randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char& c : raw)
        c = char(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(raw.toHex());
}

// The encodings a text could be stored in by mistake.
std::vector<QByteArray> encodings(const QString& text)
{
    return {text.toUtf8(), QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2),
            text.toUtf8().toBase64()};
}

struct Secret {
    const char* what;
    QString text;
    std::vector<QByteArray> forms = encodings(text);
};

// The MD5 digest of a path's UTF-8 text in the forms it could be stored in: raw, Base64, hex.
Secret md5Of(const QString& path)
{
    const QByteArray raw = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Md5);
    return {"the MD5 of a hidden path", QString::fromLatin1(raw.toBase64()),
            {raw, raw.toBase64(), raw.toHex(), raw.toHex().toUpper()}};
}

// Every problem found under `root`: a path name or file holding a secret, or a file that is not
// a regular file or folder.
QStringList findLeaks(const QString& root, const std::vector<Secret>& secrets)
{
    QStringList leaks;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size());
        for (const Secret& secret : secrets) {
            if (relative.contains(secret.text, Qt::CaseInsensitive))
                leaks << QStringLiteral("%1 in the name %2").arg(QString::fromLatin1(secret.what), relative);
        }
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
            leaks << QStringLiteral("%1 is neither a file nor a folder").arg(relative);
            continue;
        }
        if (!S_ISREG(st.st_mode))
            continue;
        const QByteArray bytes = TestFiles::readFile(path);
        for (const Secret& secret : secrets) {
            for (const QByteArray& form : secret.forms) {
                if (bytes.contains(form)) {
                    leaks << QStringLiteral("%1 in the bytes of %2").arg(secret.what, relative);
                    break;
                }
            }
        }
    }
    return leaks;
}

// Library folder 0700; every file in it 0600 and every folder in it private too.
QStringList wrongModes(const QString& library)
{
    QStringList wrong;
    const auto check = [&](const QString& path, mode_t expected, bool exact) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
            wrong << path + ": missing";
            return;
        }
        const mode_t mode = st.st_mode & 07777;
        if (exact ? mode != expected : (mode & 077) != 0)
            wrong << QStringLiteral("%1: %2")
                         .arg(path == library ? QStringLiteral("the library folder") : path.mid(library.size()))
                         .arg(mode, 4, 8, QLatin1Char('0'));
    };
    check(library, 0700, true);
    QDirIterator it(library, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const bool folder = QFileInfo(path).isDir() && !QFileInfo(path).isSymLink();
        check(path, 0600, !folder);
    }
    return wrong;
}

// The passcode store's fixture, with the label list beside the store and a user's folder.
class SecurityTest : public PasscodeStoreFixture {
protected:
    void SetUp() override
    {
        PasscodeStoreFixture::SetUp();
        if (HasFatalFailure())
            return;
        QDir().mkpath(user);
        HideService::setHideLabelPath(QUrl::fromLocalFile(support + "/HideKind.plist"));
    }
    void TearDown() override
    {
        while (PasscodeService::passNumber() > 0)
            PasscodeService::closeStatus();
        HideService::setHideLabelPath(QUrl());
        PasscodeStoreFixture::TearDown();
    }

    // A file whose name and contents carry the marker; `size` bytes, several stream chunks when large.
    QByteArray writeMarked(const QString& path, qsizetype size)
    {
        QByteArray bytes = TestFiles::randomBytes(size, quint32(size));
        const QByteArray mark = " " + marker.toUtf8() + " ";
        for (qsizetype at = 0; at + mark.size() <= bytes.size(); at += 4093)
            bytes.replace(at, mark.size(), mark);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(TestFiles::writeFile(path, bytes));
        return bytes;
    }

    // The data password that an unlock with this passcode gives, or "" when it fails.
    QString unlock(const QString& passcode)
    {
        if (!PasscodeService::checkPasscode(passcode))
            return QString();
        const std::optional<QString> kept = PasscodeService::getOPassword(passcode);
        if (!kept)
            return QString();
        const QString password = kept->isEmpty() ? passcode : *kept;
        HideService::setPassword(password);
        PasscodeService::openStatus();
        return password;
    }

    const QString& support = m_support;
    const QString library = libraryPath();
    const QString user = m_dir.filePath(QStringLiteral("home"));
    const QString defaults = m_defaults.path();

    const QString marker = randomHex(8);
    const QString passcode = QStringLiteral("pass-") + randomHex(6);
    const QString newPasscode = QStringLiteral("next-") + randomHex(6);
    const QString wrongPasscode = QStringLiteral("typo-") + randomHex(6);
    const QString hint = QStringLiteral("hint-") + randomHex(6);
    const QString label = QStringLiteral("Clinic ") + marker;

    // The session, with everything it prints captured. Its files: two on their own and two trees,
    // with the marker in their names and contents, and one that a full disk keeps from hiding.
    void runSession()
    {
        originals[note] = writeMarked(note, 2'600'000);
        originals[photo] = writeMarked(photo, 30'000);
        for (const QString& root : {treeA, treeB}) {
            for (const QString& name : {"/" + marker + ".md", "/sub " + marker + "/deep-" + marker + ".txt",
                                        "/sub " + marker + "/more/plain.txt"})
                originals[root + name] = writeMarked(root + name, 1'200'000 + name.size());
        }
        originals[refused] = writeMarked(refused, 10'000);

        ASSERT_TRUE(PasscodeService::createHideInfo(passcode, hint).ok);
        EXPECT_TRUE(unlock(wrongPasscode).isEmpty());
        dataPassword = unlock(passcode);
        ASSERT_EQ(dataPassword, passcode);
        table = std::make_shared<HideTable>(QUrl::fromLocalFile(support), library);
        ASSERT_TRUE(HideService::createLabelPlist(dataPassword).ok);
        ASSERT_TRUE(HideService::addLabel(label, dataPassword).ok);

        for (const QString& file : {note, photo})
            ASSERT_EQ(EngineCalls::hide(table, file, dataPassword, file == note ? label : "Documents"),
                      (Outcome{true, ""}));
        for (const QString& root : {treeA, treeB})
            ASSERT_EQ(EngineCalls::hideFolder(table, root, dataPassword, root == treeA ? label : "Documents"),
                      (Outcome{true, ""}));
        // Failures print too: an item already listed, and a disk that fills up while hiding.
        EXPECT_FALSE(HideService::checkFile(table, QUrl::fromLocalFile(note), dataPassword));
        FaultInjection::failCall(Call::Write, 1, ENOSPC);
        EXPECT_FALSE(EngineCalls::hide(table, refused, dataPassword).ok);

        // The item page: every title and origin path decrypted; the sidebar's categories.
        int decrypted = 0;
        for (const auto& entry : table->getDatailInfo(QStringLiteral("All Files"), dataPassword, true)) {
            for (const auto& item : entry->isFolder ? entry->children : QList{entry}) {
                decrypted += HideService::decryptString(item->hideInfo->title(), dataPassword).has_value();
                decrypted += HideService::decryptString(item->encryptOrigianPath, dataPassword).has_value();
            }
        }
        EXPECT_EQ(decrypted, 2 * (2 + 2 * 3));
        EXPECT_EQ(table->getDatailInfo(label, dataPassword).size(), 2);
        const auto categories = CategoryService::getCatgory(*table, dataPassword);
        ASSERT_EQ(categories.size(), 6);
        EXPECT_EQ(categories[4]->labelInfo->title, label);
        EXPECT_FALSE(categories[4]->detailInfos.isEmpty());

        // A passcode change: the data password stays and comes back with the new passcode.
        ASSERT_TRUE(PasscodeService::updatePasscode(newPasscode, passcode).ok);
        PasscodeService::closeStatus();
        ASSERT_EQ(HideService::password(), QString());
        EXPECT_TRUE(unlock(passcode).isEmpty());
        ASSERT_EQ(unlock(newPasscode), dataPassword);

        // Half of it back: one file and one tree.
        const auto rows = EngineCalls::listedRows(table);
        const auto noteRow = std::find_if(rows.begin(), rows.end(), [&](const auto& row) {
            return HideService::decryptString(row->originPath(), dataPassword) == note;
        });
        ASSERT_NE(noteRow, rows.end());
        ASSERT_EQ(EngineCalls::toggle(table, *noteRow, dataPassword), (Outcome{true, ""}));
        ASSERT_EQ(EngineCalls::toggleFolder(table, EngineCalls::folderEntry(table, treeB, dataPassword), dataPassword),
                  (Outcome{true, ""}));

        PasscodeService::closeStatus(); // the lock
        EXPECT_EQ(HideService::password(), QString());
    }

    const QString note = user + "/note " + marker + ".txt";
    const QString photo = user + "/" + marker + ".jpg";
    const QString treeA = user + "/tree " + marker + " A";
    const QString treeB = user + "/tree B-" + marker;
    const QString refused = user + "/full disk " + marker;
    std::map<QString, QByteArray> originals;
    std::shared_ptr<HideTable> table;
    QString dataPassword;
};

TEST_F(SecurityTest, NothingStoredOrPrintedGivesASecretAway)
{
    QStringList printed;
    std::vector<FaultInjection::Record> calls;
    {
        Console console;
        FaultInjection::startRecording();
        runSession();
        calls = FaultInjection::records();
        FaultInjection::reset();
        printed = console.lines();
    }
    if (HasFailure()) {
        // What the test framework said about the session was captured with the rest.
        for (const QString& line : printed)
            std::fprintf(stderr, "%s\n", qPrintable(line));
        if (HasFatalFailure())
            return;
    }

    // What happened to the files: the restored ones are back, the others hidden.
    for (const auto& [path, bytes] : originals) {
        const bool back = path == note || path.startsWith(treeB + "/") || path == refused;
        EXPECT_EQ(FileSystem::exists(path), back) << path.toStdString();
        if (back) {
            EXPECT_TRUE(TestFiles::readFile(path) == bytes) << path.toStdString();
        }
    }

    std::vector<Secret> stored = {{"the marker", marker},
                                  {"the passcode", passcode},
                                  {"the new passcode", newPasscode},
                                  {"a mistyped passcode", wrongPasscode},
                                  {"the hint", hint}};
    for (const QString& path : {treeA, treeB})
        stored.push_back(md5Of(path));
    for (const auto& [path, bytes] : originals)
        stored.push_back(md5Of(path));
    // Every path the file layer touched under the support folder, temporary names included.
    for (const FaultInjection::Record& call : calls) {
        const QString path = QFile::decodeName(call.path);
        if (path.startsWith(support)) {
            EXPECT_FALSE(path.contains(marker, Qt::CaseInsensitive)) << path.toStdString();
        }
    }
    // With the database still open (its journal files present), then closed.
    EXPECT_TRUE(QFileInfo::exists(support + "/db.sqlite3-wal"));
    EXPECT_EQ(findLeaks(support, stored).join("\n").toStdString(), "");
    table.reset();
    EXPECT_EQ(findLeaks(support, stored).join("\n").toStdString(), "");
    EXPECT_EQ(wrongModes(library).join("\n").toStdString(), "");
    EXPECT_FALSE(TestFiles::listFiles(library).isEmpty());

    // The user defaults keep the hint by design, and nothing else of the above.
    EXPECT_TRUE(TestFiles::readFile(defaults).contains(hint.toUtf8()));
    for (const Secret& secret : stored) {
        if (secret.text != hint) {
            EXPECT_FALSE(TestFiles::readFile(defaults).contains(secret.text.toUtf8())) << secret.what;
        }
    }

    // Nothing printed shows a passcode, the hint or the data password.
    const std::vector<Secret> spoken = {{"the passcode", passcode},
                                        {"the new passcode", newPasscode},
                                        {"a mistyped passcode", wrongPasscode},
                                        {"the hint", hint},
                                        {"the data password", dataPassword}};
    for (const QString& line : printed) {
        for (const Secret& secret : spoken)
            EXPECT_FALSE(line.contains(secret.text)) << secret.what << " printed: " << line.toStdString();
    }
}

} // namespace
