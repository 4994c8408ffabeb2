/*
 * Drives the label list through HideService and then reads the file itself, so that results are
 * checked against what is on disk and not only against what a call reports. The list is an XML
 * property list that maps numeric keys to an encrypted title and a canModify flag. Creating fills
 * it from a template in the application's resources, adding creates it when it is missing, and
 * reading needs the password set beforehand with setPassword(). Failures are injected into the
 * write, sync and rename calls, and afterwards the earlier bytes, or no file at all, must be
 * there.
 */
#include "Platform/FaultInjection.h"
#include "Platform/PropertyList.h"
#include "Platform/SettingInfo.h"
#include "Service/HideService.h"

#include "LabelListFixture.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <limits>

using namespace Zovo;
using Call = FaultInjection::Call;

namespace {

const QStringList kBuiltIns{"All Files", "Documents", "Media", "Other"};

class LabelListTest : public LabelListFixture {
protected:
    QByteArray bytes() const { return TestFiles::readFile(listPath()); }
    // A missing or unreadable list gives an empty map, so callers that care about the difference
    // compare bytes() instead.
    QVariantMap list() const
    {
        const std::optional<QVariant> root = PropertyList::fromData(bytes());
        return root ? root->toMap() : QVariantMap();
    }
    // The fatal assertion needs a void function, and it leaves only this helper: the calling test
    // carries on after a failure.
    void writeList(const QVariantMap& map) const
    {
        ASSERT_TRUE(TestFiles::writeFile(listPath(), *PropertyList::toData(map, PropertyList::Format::Xml)));
    }
    // The marker keeps a title that can't be decrypted apart from an empty one, which decrypts to
    // an empty string.
    QString titleOf(const QString& key) const
    {
        return HideService::decryptString(list().value(key).toMap().value("title").toString(), password)
            .value_or("<undecryptable>");
    }
    // The encrypted title is dereferenced unchecked, so the name must be one that can be
    // encrypted.
    static QVariantMap entry(const QString& name, bool canModify)
    {
        return {{"title", *HideService::encryptString(name, password)}, {"canModify", canModify}};
    }
    // Built-ins "0"-"3", then user labels "4"-"6".
    void makeSevenLabels()
    {
        // No list is needed beforehand: the first add creates it with its four built-ins, so
        // "Four" gets key "4".
        for (const QString name : {"Four", "Five", "Six"})
            ASSERT_TRUE(HideService::addLabel(name, password).ok);
        // QMap sorts its keys as text. That matches the numeric order only while they have one
        // digit: "10" would come before "2".
        ASSERT_EQ(list().keys(), QStringList({"0", "1", "2", "3", "4", "5", "6"}));
    }
    // Every file in the folder, temporary ones included: a write leaves none behind.
    QStringList filesLeft() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(LabelListTest, FreshListHoldsTheBuiltInCategories)
{
    EXPECT_FALSE(HideService::checkIsLabel());
    const Result created = HideService::createLabelPlist(password);
    EXPECT_TRUE(created.ok);
    EXPECT_EQ(created.message, QString());
    EXPECT_TRUE(HideService::checkIsLabel());
    EXPECT_TRUE(bytes().startsWith("<?xml"));

    const QVariantMap map = list();
    ASSERT_EQ(map.keys(), QStringList({"0", "1", "2", "3"}));
    for (int i = 0; i < 4; ++i) {
        const QVariantMap fields = map.value(QString::number(i)).toMap();
        EXPECT_EQ(fields.size(), 2);
        // toBool() is false for a missing value too, so the type has to be checked as well.
        EXPECT_EQ(fields.value("canModify").typeId(), QMetaType::Bool);
        EXPECT_FALSE(fields.value("canModify").toBool());
        EXPECT_EQ(titleOf(QString::number(i)), kBuiltIns[i]);
    }

    const QList<std::shared_ptr<LabelInfo>> labels = HideService::getLabel();
    ASSERT_EQ(labels.size(), 4);
    // The labels are matched by id, so their order in the list doesn't matter. The range is
    // asserted first because the id then indexes kBuiltIns.
    for (const auto& label : labels) {
        ASSERT_GE(label->id, 0);
        ASSERT_LT(label->id, 4);
        EXPECT_EQ(label->title, kBuiltIns[label->id]);
        EXPECT_FALSE(label->canModify);
    }
    EXPECT_EQ(filesLeft(), QStringList({"HideKind.plist"}));
}

TEST_F(LabelListTest, CreateNeverReplacesAList)
{
    ASSERT_TRUE(HideService::createLabelPlist(password).ok);
    ASSERT_TRUE(HideService::addLabel("Mine", password).ok);
    // Encrypting a name again gives other text, so equal bytes later show that the list was not
    // rebuilt, even with the same names.
    const QByteArray before = bytes();

    const Result again = HideService::createLabelPlist(password);
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.message, SettingInfo::valueOf("Copy File Fail"));
    // An unknown message key gives an empty text, and two empty texts would satisfy the comparison
    // above.
    EXPECT_FALSE(again.message.isEmpty());
    EXPECT_EQ(bytes(), before);
}

// A list is published whole or not at all: after a failure there is no list, so the next
// attempt starts afresh instead of finding a list without its categories.
TEST_F(LabelListTest, FailedCreationLeavesNoList)
{
    QTemporaryDir noTemplate;
    QTemporaryDir arrayTemplate;
    ASSERT_TRUE(TestFiles::writeFile(QDir(arrayTemplate.path()).filePath("HideKind.plist"),
                                     "<plist><array/></plist>"));
    const struct {
        const char* what;
        QString bundleRoot; // empty: the application's resources
        QString password;
        // Call::Any stands for "inject nothing" in this table; the failure then comes from the
        // template or the password.
        Call failing;
        // A key into the message table, not the message itself.
        const char* messageKey;
    } cases[] = {
        {"no template", noTemplate.path(), password, Call::Any, "Copy File Fail"},
        {"template not a dictionary", arrayTemplate.path(), password, Call::Any, ""},
        {"empty password", {}, "", Call::Any, "Encrypt Field Fail"},
        {"disk full", {}, password, Call::Write, "Create File Fail"},
        {"sync fails", {}, password, Call::Sync, "Create File Fail"},
        {"rename fails", {}, password, Call::Rename, "Create File Fail"},
    };
    for (const auto& c : cases) {
        // The optional limits a changed root to one pass of the loop: it is destroyed before the
        // next case starts.
        std::optional<BundleRoot> root;
        if (!c.bundleRoot.isEmpty())
            root.emplace(c.bundleRoot);
        // Looked up only after the root has changed, because the message table is read from that
        // folder too. Under noTemplate there is no Setting.plist, so the text expected for "Copy
        // File Fail" is empty there.
        const QString expected = SettingInfo::valueOf(QString::fromLatin1(c.messageKey));
        // The first call of the given kind fails, with a full disk for writes and an I/O error for
        // the other two.
        if (c.failing != Call::Any)
            FaultInjection::failCall(c.failing, 1, c.failing == Call::Write ? ENOSPC : EIO);
        const Result created = HideService::createLabelPlist(c.password);
        // Reset before the checks, so that a fault which was never reached can't hit them or the
        // next case.
        FaultInjection::reset();
        EXPECT_FALSE(created.ok) << c.what;
        EXPECT_EQ(created.message, expected) << c.what;
        EXPECT_FALSE(HideService::checkIsLabel()) << c.what;
        EXPECT_TRUE(filesLeft().isEmpty()) << c.what << ": " << filesLeft().join(", ").toStdString();
    }
    // No cleaning up comes before this: the failed attempts must not stand in the way of a good
    // one.
    EXPECT_TRUE(HideService::createLabelPlist(password).ok);
    EXPECT_EQ(HideService::getLabel().size(), 4);
}

TEST_F(LabelListTest, AddCreatesTheListFirst)
{
    const Result added = HideService::addLabel("Title", password);
    EXPECT_TRUE(added.ok);
    EXPECT_EQ(added.message, QString());
    ASSERT_EQ(list().keys(), QStringList({"0", "1", "2", "3", "4"}));
    EXPECT_EQ(titleOf("4"), QStringLiteral("Title"));
    EXPECT_TRUE(list().value("4").toMap().value("canModify").toBool());
    EXPECT_EQ(titleOf("0"), QStringLiteral("All Files"));

    // Names are not checked: duplicates and the empty name are stored like any other.
    EXPECT_TRUE(HideService::addLabel("Title", password).ok);
    EXPECT_TRUE(HideService::addLabel("", password).ok);
    EXPECT_EQ(titleOf("5"), QStringLiteral("Title"));
    EXPECT_EQ(titleOf("6"), QString());
}

TEST_F(LabelListTest, AddFailuresLeaveTheListAsItWas)
{
    // With no list yet, adding has to create one first. The empty password makes that fail, and no
    // half-made list may remain.
    const Result noList = HideService::addLabel("Title", "");
    EXPECT_FALSE(noList.ok);
    EXPECT_EQ(noList.message, SettingInfo::valueOf("Encrypt Field Fail"));
    EXPECT_FALSE(HideService::checkIsLabel());

    ASSERT_TRUE(HideService::createLabelPlist(password).ok);
    const QByteArray before = bytes();
    // A lone high surrogate is not valid UTF-16 text, so this name can't be encrypted although the
    // password is good. The list exists by now and has to stay byte for byte the same.
    const Result noName = HideService::addLabel(QString(1, QChar(0xd800)), password);
    EXPECT_FALSE(noName.ok);
    EXPECT_EQ(noName.message, SettingInfo::valueOf("Encrypt Field Fail"));
    EXPECT_EQ(bytes(), before);

    // A file that can't be parsed is not taken for a missing list: replacing it with a new one
    // would destroy whatever it holds. This refusal carries no message.
    ASSERT_TRUE(TestFiles::writeFile(listPath(), "not a property list"));
    EXPECT_EQ(HideService::addLabel("Title", password).message, QString());
    EXPECT_FALSE(HideService::addLabel("Title", password).ok);
    EXPECT_EQ(bytes(), QByteArray("not a property list"));
}

TEST_F(LabelListTest, NewKeysSkipKeysInUse)
{
    // Either deletion leaves six entries. Without "5", the key "6" is still taken, so the new
    // label gets "7" and the gap stays open. Without "6", that key is free and is used again.
    const struct {
        qsizetype deleted;
        const char* nextKey;
    } cases[] = {{5, "7"}, {6, "6"}};
    for (const auto& c : cases) {
        // Each case starts without a file, since makeSevenLabels() expects exactly the keys "0" to
        // "6" afterwards.
        QFile::remove(listPath());
        makeSevenLabels();
        ASSERT_TRUE(HideService::deleteLabel(category(c.deleted)).ok);
        ASSERT_TRUE(HideService::addLabel("New", password).ok);
        EXPECT_EQ(titleOf(c.nextKey), QStringLiteral("New")) << "after deleting " << c.deleted;
        EXPECT_EQ(list().size(), 7);
        // The label that already had key "6" must not have been overwritten by the new one.
        if (c.deleted == 5) {
            EXPECT_EQ(titleOf("6"), QStringLiteral("Six"));
        }
    }
}

TEST_F(LabelListTest, RenameAndDelete)
{
    makeSevenLabels();

    const Result renamed = HideService::updateLabel(category(5), "Trips", password);
    EXPECT_TRUE(renamed.ok);
    EXPECT_EQ(renamed.message, QString());
    EXPECT_EQ(titleOf("5"), QStringLiteral("Trips"));
    // Renaming replaces the title only; the flag stays as it was.
    EXPECT_TRUE(list().value("5").toMap().value("canModify").toBool());

    // Renaming to the same name still writes a fresh title.
    const QString oldTitle = list().value("5").toMap().value("title").toString();
    EXPECT_TRUE(HideService::updateLabel(category(5), "Trips", password).ok);
    EXPECT_EQ(titleOf("5"), QStringLiteral("Trips"));
    // The same name encrypts to different text each time, which is why titles are compared only
    // after decryption.
    EXPECT_NE(list().value("5").toMap().value("title").toString(), oldTitle);

    const Result deleted = HideService::deleteLabel(category(4));
    EXPECT_TRUE(deleted.ok);
    EXPECT_EQ(deleted.message, QString());
    // Deleting doesn't renumber: the labels behind the gap keep their keys.
    EXPECT_EQ(list().keys(), QStringList({"0", "1", "2", "3", "5", "6"}));

    // A key that is gone, a built-in category, a row without label, a name that can't be encrypted.
    const QByteArray before = bytes();
    // The calls run in order while the array is filled, so one comparison of the bytes covers them
    // all. These refusals have no message, not even the one for the empty password, whereas
    // addLabel() reports a failed encryption.
    const Result refusals[] = {
        HideService::deleteLabel(category(4)),
        HideService::updateLabel(category(4), "Back", password),
        HideService::updateLabel(category(0, false), "Everything", password),
        HideService::deleteLabel(category(0, false)),
        HideService::updateLabel(category(1, false), "Docs", password),
        HideService::deleteLabel(CategoryInfo({}, "Folder", nullptr)),
        HideService::updateLabel(category(5), "", ""),
    };
    for (const Result& result : refusals) {
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, QString());
    }
    EXPECT_EQ(bytes(), before);
}

TEST_F(LabelListTest, FailedWritesLeaveTheOldList)
{
    makeSevenLabels();
    const QByteArray before = bytes();
    // Checked for being non-empty, as a missing text would make the comparisons below pass against
    // an empty message.
    const QString message = SettingInfo::valueOf("Write to File Fail");
    ASSERT_FALSE(message.isEmpty());
    for (const Call call : {Call::Write, Call::Sync, Call::Rename}) {
        // The comma operator arms a new fault right before each call, and a braced list is
        // evaluated from left to right. Each of the three calls thus meets its own failure.
        const Result attempts[] = {
            (FaultInjection::failCall(call, 1, EIO), HideService::addLabel("More", password)),
            (FaultInjection::failCall(call, 1, EIO), HideService::updateLabel(category(4), "Renamed", password)),
            (FaultInjection::failCall(call, 1, EIO), HideService::deleteLabel(category(4))),
        };
        FaultInjection::reset();
        for (const Result& result : attempts) {
            EXPECT_FALSE(result.ok) << FaultInjection::name(call);
            EXPECT_EQ(result.message, message) << FaultInjection::name(call);
        }
        // One comparison after all three attempts is enough, since each of them should have left
        // the list alone.
        EXPECT_EQ(bytes(), before) << FaultInjection::name(call);
        EXPECT_EQ(filesLeft(), QStringList({"HideKind.plist"}));
    }
}

TEST_F(LabelListTest, GetLabelIsAllOrNothing)
{
    makeSevenLabels();
    EXPECT_EQ(HideService::getLabel().size(), 7);

    // getLabel() takes no password and uses the one set here. With a wrong or empty one no title
    // can be decrypted, and the result is an empty list, not labels with blank titles.
    HideService::setPassword("wrong password");
    EXPECT_TRUE(HideService::getLabel().isEmpty());
    HideService::setPassword("");
    EXPECT_TRUE(HideService::getLabel().isEmpty());
    // The right password has to be back before the damaged lists are read, or they would fail for
    // this reason instead of their own.
    HideService::setPassword(password);

    // Every variant below starts from a good entry "5" and spoils one thing, so a refusal can be
    // traced to that thing.
    const QVariantMap good = list();
    QVariantMap noFlag = good.value("5").toMap();
    noFlag.remove("canModify");
    QVariantMap textFlag = good.value("5").toMap();
    textFlag.insert("canModify", "true");
    QVariantMap dataTitle = good.value("5").toMap();
    // The characters stay the same, but a QByteArray is written as data and not as a string.
    dataTitle.insert("title", good.value("5").toMap().value("title").toString().toLatin1());
    QVariantMap otherPassword = good.value("5").toMap();
    // The name is right and the text is properly encrypted, only under a password that getLabel()
    // doesn't use.
    otherPassword.insert("title", *HideService::encryptString("Five", "another password"));
    const struct {
        const char* what;
        QVariant entry;
    } damaged[] = {
        {"canModify removed", noFlag},
        {"canModify not a Boolean", textFlag},
        {"title not text", dataTitle},
        {"title under another password", otherPassword},
        {"entry not a dictionary", QStringLiteral("Five")},
    };
    for (const auto& d : damaged) {
        // A new copy of the good list each time: six entries stay valid, yet the one damaged entry
        // must empty the whole result.
        QVariantMap map = good;
        map.insert("5", d.entry);
        writeList(map);
        EXPECT_TRUE(HideService::getLabel().isEmpty()) << d.what;
    }

    QFile::remove(listPath());
    EXPECT_TRUE(HideService::getLabel().isEmpty());
    ASSERT_TRUE(TestFiles::writeFile(listPath(), "<plist><array/></plist>"));
    EXPECT_TRUE(HideService::getLabel().isEmpty());
}

TEST_F(LabelListTest, KeysWrittenByHand)
{
    // A key made of digits alone gives its number, leading zeros included, so "007" becomes 7. A
    // sign, a space, a point or an empty key gives -1. The limit is the range of a 64-bit
    // qsizetype: 9223372036854775807 still fits, and one more gives -1 instead of wrapping round.
    const struct {
        const char* key;
        qsizetype id;
    } cases[] = {
        {"12", 12},
        {"007", 7},
        {"abc", -1},
        {"-3", -1},
        {"+5", -1},
        {" 8", -1},
        {"1.5", -1},
        {"", -1},
        {"99999999999999999999999", -1},
        {"9223372036854775807", std::numeric_limits<qsizetype>::max()},
        {"9223372036854775808", -1},
    };
    // Each entry has its own key as title. The ids can't tell the entries apart afterwards,
    // because several of them are -1.
    QVariantMap map;
    for (const auto& c : cases)
        map.insert(QString::fromLatin1(c.key), entry(QString::fromLatin1(c.key), true));
    writeList(map);

    const QList<std::shared_ptr<LabelInfo>> labels = HideService::getLabel();
    // A key that is no number costs an entry its id, not its place in the result.
    ASSERT_EQ(labels.size(), qsizetype(std::size(cases)));
    for (const auto& c : cases) {
        const auto found = std::find_if(labels.begin(), labels.end(),
                                        [&](const auto& label) { return label->title == QLatin1String(c.key); });
        ASSERT_NE(found, labels.end()) << c.key;
        EXPECT_EQ((*found)->id, c.id) << c.key;
    }
}

} // namespace
