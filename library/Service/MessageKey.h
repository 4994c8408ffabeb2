#pragma once

#include <QString>

// The keys of the message table ("Setting.plist") that the library reports; the application
// shows a key's text from that table. Every key is written here once, one to a line as
// `inline const QString name = QStringLiteral("key");`: scripts/check-resources reads this file
// to make sure the table has a text for each.
namespace Zovo::MessageKey {

// Refusals and failures shared by the hiding of files and of folders.
inline const QString passwordEmpty = QStringLiteral("password empty");
inline const QString pathNotUtf8 = QStringLiteral("path not utf8");
inline const QString alreadyListed = QStringLiteral("The file is in the list. You don't need to add the file again.");
inline const QString supportFolderRefused = QStringLiteral("file in support folder");
inline const QString insertFail = QStringLiteral("inser db fail");
inline const QString removeOriginFail = QStringLiteral("delete origan file fail");
// The file changed, or was moved or deleted, after it was copied: the hide was undone.
inline const QString originChanged = QStringLiteral("origin changed while hiding");
// A file with other names (hard links) is never hidden: its contents would stay readable there.
inline const QString hardLinked = QStringLiteral("file has other names");
inline const QString restoreUnwritable = QStringLiteral("origin folder unwritable");

// Hiding and restoring a single file.
inline const QString slotFail = QStringLiteral("create hide file dictonary fail");
inline const QString newSlotFail = QStringLiteral("create hide dictonary fail");
inline const QString originUnreadable = QStringLiteral("get origan path fail(can't decrypt path)");
inline const QString originTaken = QStringLiteral("origan path had file");
inline const QString copyUnreadable = QStringLiteral("get encrypt path fail");
inline const QString updateFail = QStringLiteral("update item of encrypt file fail.(had recovery)");
inline const QString removeCopyFail = QStringLiteral("remove encrypt file fail");
inline const QString linkRefused = QStringLiteral("symbolic link");

// Hiding and restoring a folder tree.
inline const QString noFile = QStringLiteral("no file in folder");
inline const QString libraryFolderRefused = QStringLiteral("folder in support folder");
inline const QString rootNameFail = QStringLiteral("encrypt root path fail");
inline const QString rootFolderFail = QStringLiteral("create encrypt root folder fail");
inline const QString hideInterrupted = QStringLiteral("encrypt folder progress interrupt");
inline const QString removeFolderFail = QStringLiteral("remove empty folder fail");
inline const QString changeFail = QStringLiteral("some file had recovery but folder recovery fail,please check it");
inline const QString removeFileFail = QStringLiteral("remove origan file fail");
inline const QString rootPathFail = QStringLiteral("remove origan path fail");
// What a folder hide left where it was (TreeReport): the heads, then why each item stayed.
inline const QString treeHiddenInPart = QStringLiteral("folder hidden in part");
inline const QString treeNotHidden = QStringLiteral("folder not hidden");
inline const QString stayedChanged = QStringLiteral("stayed: changed while hiding");
inline const QString stayedLinked = QStringLiteral("stayed: other names");
inline const QString stayedUnreadable = QStringLiteral("stayed: unreadable");
inline const QString stayedTooDeep = QStringLiteral("stayed: path too long");

// Copying one file's content in either direction.
inline const QString hadTarget = QStringLiteral("had gobalURL");
inline const QString noSourceSize = QStringLiteral("can't get origin file size");
inline const QString copyFail = QStringLiteral("copy fail");
inline const QString targetSizeFail = QStringLiteral("get gobalsize fail");
inline const QString decryptFail = QStringLiteral("decrypt file fail");
inline const QString folderChanged = QStringLiteral("origin folder changed");
inline const QString originFolderGone = QStringLiteral("origin folder gone");
inline const QString sourceChanged = QStringLiteral("origin changed while copied");
inline const QString writeEncryptedFail = QStringLiteral("write encrypt gobal file fail");
inline const QString writeDecryptedFail = QStringLiteral("write decrypt gobal file fail");

// Taking a label's items off the list. A failure names the step (...Step) before that step's
// own message; a step's name is a prefix, not a key.
inline const QString recoveryFail = QStringLiteral("some file recovery error(some file had recovery)");
inline const QString shownStep = QStringLiteral("removeNoHideItem: ");
inline const QString hiddenStep = QStringLiteral("removeHideItem: ");

// The passcode store.
inline const QString writeFileFail = QStringLiteral("write file fail");
inline const QString createFileFail = QStringLiteral("create file fail");
inline const QString storeDecryptFail = QStringLiteral("decrypt fail");

// Why the item table can't be used (HideTable::stateMessage).
inline const QString listUnopened = QStringLiteral("list open fail");
inline const QString listUnreadable = QStringLiteral("list read fail");
inline const QString listMissing = QStringLiteral("list missing");

// The label list; these are reported as the table's text, not as the key.
inline const QString listWriteFail = QStringLiteral("Write to File Fail");
inline const QString listCopyFail = QStringLiteral("Copy File Fail");
inline const QString listEncryptFail = QStringLiteral("Encrypt Field Fail");
inline const QString listCreateFail = QStringLiteral("Create File Fail");

} // namespace Zovo::MessageKey
