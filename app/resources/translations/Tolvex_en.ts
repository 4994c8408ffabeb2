<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>English</name>
    <message>
        <source>Tolvex</source>
        <translation>Tolvex</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Tolvex is still working. Please wait.</source>
        <translation>Tolvex is still working. Please wait.</translation>
    </message>
    <message>
        <source>Operation failed</source>
        <translation>Operation failed</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Unlock Tolvex</source>
        <translation>Unlock Tolvex</translation>
    </message>
    <message>
        <source>Tolvex Password</source>
        <translation>Tolvex Password</translation>
    </message>
    <message>
        <source>Please enter your password.</source>
        <translation>Please enter your password.</translation>
    </message>
    <message>
        <source>Enter your password to unlock Tolvex.</source>
        <translation>Enter your password to unlock Tolvex.</translation>
    </message>
    <message>
        <source>Enter the password again.</source>
        <translation>Enter the password again.</translation>
    </message>
    <message>
        <source>Set up a password for Tolvex.</source>
        <translation>Set up a password for Tolvex.</translation>
    </message>
    <message>
        <source>Password hint</source>
        <translation>Password hint</translation>
    </message>
    <message>
        <source>The password hint is too long. Use at most 20 characters.</source>
        <translation>The password hint is too long. Use at most 20 characters.</translation>
    </message>
    <message>
        <source>The passwords do not match. Please enter them again.</source>
        <translation>The passwords do not match. Please enter them again.</translation>
    </message>
    <message>
        <source>Create Library</source>
        <translation>Create Library</translation>
    </message>
    <message>
        <source>The library could not be created. Please try again.</source>
        <translation>The library could not be created. Please try again.</translation>
    </message>
    <message>
        <source>Without your password, hidden files cannot be restored. A password kept in the keyring can be read by anyone who uses your account.</source>
        <translation>Without your password, hidden files cannot be restored. A password kept in the keyring can be read by anyone who uses your account.</translation>
    </message>
    <message>
        <source>Keep the Tolvex password in your keyring</source>
        <translation>Keep the Tolvex password in your keyring</translation>
    </message>
    <message>
        <source>Current password</source>
        <translation>Current password</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>New password</translation>
    </message>
    <message>
        <source>Confirm new password</source>
        <translation>Confirm new password</translation>
    </message>
    <message>
        <source>Maximum 20 characters</source>
        <translation>Maximum 20 characters</translation>
    </message>
    <message>
        <source>The current password is incorrect.</source>
        <translation>The current password is incorrect.</translation>
    </message>
    <message>
        <source>The new passwords do not match.</source>
        <translation>The new passwords do not match.</translation>
    </message>
    <message>
        <source>The new password must be different from the current one.</source>
        <translation>The new password must be different from the current one.</translation>
    </message>
    <message>
        <source>Your password has been changed.</source>
        <translation>Your password has been changed.</translation>
    </message>
    <message>
        <source>The password could not be changed.</source>
        <translation>The password could not be changed.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Change Password…</source>
        <translation>Change Password…</translation>
    </message>
    <message>
        <source>Keyring Settings…</source>
        <translation>Keyring Settings…</translation>
    </message>
    <message>
        <source>Open Tolvex</source>
        <translation>Open Tolvex</translation>
    </message>
    <message>
        <source>Show Panel</source>
        <translation>Show Panel</translation>
    </message>
    <message>
        <source>Quit Tolvex</source>
        <translation>Quit Tolvex</translation>
    </message>
    <message>
        <source>The library database could not be read.</source>
        <translation>The library database could not be read.</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>All Files</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Add Label</source>
        <translation>Add Label</translation>
    </message>
    <message>
        <source>Rename Label</source>
        <translation>Rename Label</translation>
    </message>
    <message>
        <source>Delete Label</source>
        <translation>Delete Label</translation>
    </message>
    <message>
        <source>New Label</source>
        <translation>New Label</translation>
    </message>
    <message>
        <source>Delete this label? Its hidden items are restored to their original locations, and all its items are removed from the list.</source>
        <translation>Delete this label? Its hidden items are restored to their original locations, and all its items are removed from the list.</translation>
    </message>
    <message>
        <source>The label could not be changed.</source>
        <translation>The label could not be changed.</translation>
    </message>
    <message>
        <source>The label could not be added.</source>
        <translation>The label could not be added.</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Sort by</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>Date Added</translation>
    </message>
    <message>
        <source>Original Location</source>
        <translation>Original Location</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Visibility</source>
        <translation>Visibility</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>Ascending</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Descending</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Deselect All</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Hide All</source>
        <translation>Hide All</translation>
    </message>
    <message>
        <source>Hide Selected</source>
        <translation>Hide Selected</translation>
    </message>
    <message>
        <source>Unhide Selected</source>
        <translation>Unhide Selected</translation>
    </message>
    <message>
        <source>Remove Selected from List</source>
        <translation>Remove Selected from List</translation>
    </message>
    <message>
        <source>Unhide the selected items before removing them from the list.</source>
        <translation>Unhide the selected items before removing them from the list.</translation>
    </message>
    <message>
        <source>The item could not be shown in the file manager. It may have been moved or deleted.</source>
        <translation>The item could not be shown in the file manager. It may have been moved or deleted.</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>Last accessed</source>
        <translation>Last accessed</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Drag files or folders here</source>
        <translation>Drag files or folders here</translation>
    </message>
    <message>
        <source>or click Add to choose them</source>
        <translation>or click Add to choose them</translation>
    </message>
    <message>
        <source>Add file or folder</source>
        <translation>Add file or folder</translation>
    </message>
    <message>
        <source>This item does not belong in this category. Add it under All Files or under its matching category.</source>
        <translation>This item does not belong in this category. Add it under All Files or under its matching category.</translation>
    </message>
    <message>
        <source>The item could not be hidden or restored. An item with the same name may already exist at its original location.</source>
        <translation>The item could not be hidden or restored. An item with the same name may already exist at its original location.</translation>
    </message>
    <message>
        <source>This item is already in the list. There is no need to add it again.</source>
        <translation>This item is already in the list. There is no need to add it again.</translation>
    </message>
    <message>
        <source>The item could not be recorded in the library database. It was left where it was.</source>
        <translation>The item could not be recorded in the library database. It was left where it was.</translation>
    </message>
    <message>
        <source>The item was hidden, but the original could not be deleted. Check that you are allowed to delete it, then delete it yourself.</source>
        <translation>The item was hidden, but the original could not be deleted. Check that you are allowed to delete it, then delete it yourself.</translation>
    </message>
    <message>
        <source>The file changed, or was moved or deleted, while it was being hidden, so it was not hidden and was left as it is. Try again once nothing writes to it.</source>
        <translation>The file changed, or was moved or deleted, while it was being hidden, so it was not hidden and was left as it is. Try again once nothing writes to it.</translation>
    </message>
    <message>
        <source>This file has other names (hard links) elsewhere. Hiding it would leave its contents readable under those names, so it was left where it is.</source>
        <translation>This file has other names (hard links) elsewhere. Hiding it would leave its contents readable under those names, so it was left where it is.</translation>
    </message>
    <message>
        <source>A storage folder could not be created in the library. Check that there is enough free disk space.</source>
        <translation>A storage folder could not be created in the library. Check that there is enough free disk space.</translation>
    </message>
    <message>
        <source>The folder name could not be stored; it may be too long. Rename the folder, then try again. Nothing was hidden.</source>
        <translation>The folder name could not be stored; it may be too long. Rename the folder, then try again. Nothing was hidden.</translation>
    </message>
    <message>
        <source>Not every file in the folder could be hidden, so the folder was left where it was.</source>
        <translation>Not every file in the folder could be hidden, so the folder was left where it was.</translation>
    </message>
    <message>
        <source>The folder holds no file that can be hidden.</source>
        <translation>The folder holds no file that can be hidden.</translation>
    </message>
    <message>
        <source>This file belongs to Tolvex itself and can&apos;t be hidden.</source>
        <translation>This file belongs to Tolvex itself and can&apos;t be hidden.</translation>
    </message>
    <message>
        <source>The folder&apos;s files were hidden, but the empty folder could not be removed. You can delete it yourself.</source>
        <translation>The folder&apos;s files were hidden, but the empty folder could not be removed. You can delete it yourself.</translation>
    </message>
    <message>
        <source>The files were copied, but one file could not be removed afterwards. Check that you are allowed to delete it.</source>
        <translation>The files were copied, but one file could not be removed afterwards. Check that you are allowed to delete it.</translation>
    </message>
    <message>
        <source>The folder&apos;s files were hidden, but the folder itself could not be removed from its original location.</source>
        <translation>The folder&apos;s files were hidden, but the folder itself could not be removed from its original location.</translation>
    </message>
    <message>
        <source>The folder was hidden except for what is listed below, which stays where it is, together with the folders that hold it.</source>
        <translation>The folder was hidden except for what is listed below, which stays where it is, together with the folders that hold it.</translation>
    </message>
    <message>
        <source>Nothing in the folder could be hidden. It stays where it is, with what is listed below.</source>
        <translation>Nothing in the folder could be hidden. It stays where it is, with what is listed below.</translation>
    </message>
    <message>
        <source>Changed, moved or deleted while the folder was being hidden. Try again once nothing writes to them:</source>
        <translation>Changed, moved or deleted while the folder was being hidden. Try again once nothing writes to them:</translation>
    </message>
    <message>
        <source>Files with other names (hard links) elsewhere; hiding them would leave their contents readable there:</source>
        <translation>Files with other names (hard links) elsewhere; hiding them would leave their contents readable there:</translation>
    </message>
    <message>
        <source>Could not be read (you may not be allowed to read them):</source>
        <translation>Could not be read (you may not be allowed to read them):</translation>
    </message>
    <message>
        <source>Lie too deep: their paths are longer than the system allows:</source>
        <translation>Lie too deep: their paths are longer than the system allows:</translation>
    </message>
    <message>
        <source>Not every file in the folder could be processed; some may already be back in place. Please check the folder at its original location.</source>
        <translation>Not every file in the folder could be processed; some may already be back in place. Please check the folder at its original location.</translation>
    </message>
    <message>
        <source>Some items could not be restored; others were already restored to their original locations.</source>
        <translation>Some items could not be restored; others were already restored to their original locations.</translation>
    </message>
    <message>
        <source>A folder on the way to the original location now leads somewhere else (a link may have been put in its place), so the file was not restored there. Put the folder back, then try again.</source>
        <translation>A folder on the way to the original location now leads somewhere else (a link may have been put in its place), so the file was not restored there. Put the folder back, then try again.</translation>
    </message>
    <message>
        <source>An item with the same name already exists at the original location. Move or rename it, then try again.</source>
        <translation>An item with the same name already exists at the original location. Move or rename it, then try again.</translation>
    </message>
    <message>
        <source>The location of the stored copy could not be read. The item may have been hidden with a different password.</source>
        <translation>The location of the stored copy could not be read. The item may have been hidden with a different password.</translation>
    </message>
    <message>
        <source>The original location of this item could not be read. The item may have been hidden with a different password.</source>
        <translation>The original location of this item could not be read. The item may have been hidden with a different password.</translation>
    </message>
    <message>
        <source>The file was restored, but the library database could not be updated.</source>
        <translation>The file was restored, but the library database could not be updated.</translation>
    </message>
    <message>
        <source>The file was restored, but its encrypted copy could not be removed from the library.</source>
        <translation>The file was restored, but its encrypted copy could not be removed from the library.</translation>
    </message>
    <message>
        <source>An item with the same name already exists at the destination. Move or rename it, then try again.</source>
        <translation>An item with the same name already exists at the destination. Move or rename it, then try again.</translation>
    </message>
    <message>
        <source>The file could not be read. It may have been moved or deleted.</source>
        <translation>The file could not be read. It may have been moved or deleted.</translation>
    </message>
    <message>
        <source>The file could not be copied. Check that there is enough free disk space and that you are allowed to read the file.</source>
        <translation>The file could not be copied. Check that there is enough free disk space and that you are allowed to read the file.</translation>
    </message>
    <message>
        <source>The copy could not be completed. Please try again.</source>
        <translation>The copy could not be completed. Please try again.</translation>
    </message>
    <message>
        <source>The copied file could not be read back. Please try again.</source>
        <translation>The copied file could not be read back. Please try again.</translation>
    </message>
    <message>
        <source>The file could not be decrypted. The password may not match, or the stored copy may be damaged.</source>
        <translation>The file could not be decrypted. The password may not match, or the stored copy may be damaged.</translation>
    </message>
    <message>
        <source>A temporary copy could not be removed. Please try again.</source>
        <translation>A temporary copy could not be removed. Please try again.</translation>
    </message>
    <message>
        <source>The encrypted copy could not be written. Check that there is enough free disk space.</source>
        <translation>The encrypted copy could not be written. Check that there is enough free disk space.</translation>
    </message>
    <message>
        <source>The restored file could not be written. Check that there is enough free disk space and that you are allowed to write to the original location.</source>
        <translation>The restored file could not be written. Check that there is enough free disk space and that you are allowed to write to the original location.</translation>
    </message>
    <message>
        <source>The library is locked. Unlock it with your password, then try again.</source>
        <translation>The library is locked. Unlock it with your password, then try again.</translation>
    </message>
    <message>
        <source>The item&apos;s name contains characters that cannot be stored. Rename it, then try again.</source>
        <translation>The item&apos;s name contains characters that cannot be stored. Rename it, then try again.</translation>
    </message>
    <message>
        <source>Some items of the label could not be removed from the list.</source>
        <translation>Some items of the label could not be removed from the list.</translation>
    </message>
    <message>
        <source>Some items of the label could not be restored. They remain hidden under the label.</source>
        <translation>Some items of the label could not be restored. They remain hidden under the label.</translation>
    </message>
    <message>
        <source>The items could not be removed from the list.</source>
        <translation>The items could not be removed from the list.</translation>
    </message>
    <message>
        <source>The password file could not be saved. Check that there is enough free disk space.</source>
        <translation>The password file could not be saved. Check that there is enough free disk space.</translation>
    </message>
    <message>
        <source>The password file could not be created.</source>
        <translation>The password file could not be created.</translation>
    </message>
    <message>
        <source>The password file could not be read. It may be damaged.</source>
        <translation>The password file could not be read. It may be damaged.</translation>
    </message>
    <message>
        <source>The label list could not be created from its template.</source>
        <translation>The label list could not be created from its template.</translation>
    </message>
    <message>
        <source>The label name could not be encrypted.</source>
        <translation>The label name could not be encrypted.</translation>
    </message>
    <message>
        <source>The label list could not be created.</source>
        <translation>The label list could not be created.</translation>
    </message>
    <message>
        <source>The label list could not be saved.</source>
        <translation>The label list could not be saved.</translation>
    </message>
    <message>
        <source>No keyring is available. Start your desktop&apos;s keyring service, then try again.</source>
        <translation>No keyring is available. Start your desktop&apos;s keyring service, then try again.</translation>
    </message>
    <message>
        <source>The keyring is locked. Unlock it, then try again.</source>
        <translation>The keyring is locked. Unlock it, then try again.</translation>
    </message>
    <message>
        <source>Access to the keyring was refused.</source>
        <translation>Access to the keyring was refused.</translation>
    </message>
    <message>
        <source>The keyring did not answer. Check that it is running and unlocked, then try again.</source>
        <translation>The keyring did not answer. Check that it is running and unlocked, then try again.</translation>
    </message>
    <message>
        <source>The keyring reported an error. Please try again.</source>
        <translation>The keyring reported an error. Please try again.</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Hide password</translation>
    </message>
    <message>
        <source>%1 of %2 items could not be completed.</source>
        <translation>%1 of %2 items could not be completed.</translation>
    </message>
    <message>
        <source>%1 (%2 of %3)</source>
        <translation>%1 (%2 of %3)</translation>
    </message>
    <message>
        <source>The item could not be read. It may have been moved or deleted.</source>
        <translation>The item could not be read. It may have been moved or deleted.</translation>
    </message>
    <message>
        <source>A label with this name already exists. Choose another name.</source>
        <translation>A label with this name already exists. Choose another name.</translation>
    </message>
    <message>
        <source>Enter a name for the label.</source>
        <translation>Enter a name for the label.</translation>
    </message>
    <message>
        <source>This name is reserved. Choose another name.</source>
        <translation>This name is reserved. Choose another name.</translation>
    </message>
    <message>
        <source>The list of categories and labels could not be read. Lock Tolvex and unlock it again.</source>
        <translation>The list of categories and labels could not be read. Lock Tolvex and unlock it again.</translation>
    </message>
    <message>
        <source>The library database (db.sqlite3 in the data folder) can&apos;t be opened for changes. The file or the folder may be read-only or belong to another user.</source>
        <translation>The library database (db.sqlite3 in the data folder) can&apos;t be opened for changes. The file or the folder may be read-only or belong to another user.</translation>
    </message>
    <message>
        <source>The library database (db.sqlite3 in the data folder) can&apos;t be read. The file may be damaged, or the folder may be read-only.</source>
        <translation>The library database (db.sqlite3 in the data folder) can&apos;t be read. The file may be damaged, or the folder may be read-only.</translation>
    </message>
    <message>
        <source>The library database (db.sqlite3 in the data folder) is empty or was replaced, while the library folder (.Zovo) still holds hidden files.</source>
        <translation>The library database (db.sqlite3 in the data folder) is empty or was replaced, while the library folder (.Zovo) still holds hidden files.</translation>
    </message>
    <message>
        <source>Nothing was changed. Until the database can be used, Tolvex shows no items and hides, restores or removes nothing.</source>
        <translation>Nothing was changed. Until the database can be used, Tolvex shows no items and hides, restores or removes nothing.</translation>
    </message>
    <message>
        <source>Data folder: %1</source>
        <translation>Data folder: %1</translation>
    </message>
    <message>
        <source>To fix this, make the data folder and its files writable, or put back your backup of the data folder. Then quit Tolvex and start it again.</source>
        <translation>To fix this, make the data folder and its files writable, or put back your backup of the data folder. Then quit Tolvex and start it again.</translation>
    </message>
    <message>
        <source>Tolvex will quit as soon as the files being moved are in place.</source>
        <translation>Tolvex will quit as soon as the files being moved are in place.</translation>
    </message>
    <message>
        <source>Some items of this label could not be restored or taken off the list, so the label was kept.</source>
        <translation>Some items of this label could not be restored or taken off the list, so the label was kept.</translation>
    </message>
    <message>
        <source>Your password is correct, but the key to your hidden files could not be opened. The password file may be damaged.</source>
        <translation>Your password is correct, but the key to your hidden files could not be opened. The password file may be damaged.</translation>
    </message>
    <message>
        <source>The password file is damaged and no good copy of it was found, so Tolvex can&apos;t be unlocked. Your hidden files have not been changed.</source>
        <translation>The password file is damaged and no good copy of it was found, so Tolvex can&apos;t be unlocked. Your hidden files have not been changed.</translation>
    </message>
    <message>
        <source>Lock Tolvex</source>
        <translation>Lock Tolvex</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Clear search</translation>
    </message>
    <message>
        <source>Categories and labels</source>
        <translation>Categories and labels</translation>
    </message>
    <message>
        <source>Your password was changed, but the new password hint could not be saved.</source>
        <translation>Your password was changed, but the new password hint could not be saved.</translation>
    </message>
    <message>
        <source>Your new password could not be kept in the keyring, so the old copy there was removed.</source>
        <translation>Your new password could not be kept in the keyring, so the old copy there was removed.</translation>
    </message>
    <message>
        <source>Your new password could not be kept in the keyring, and the old copy there could not be removed either. To remove it, open Keyring Settings and click Close.</source>
        <translation>Your new password could not be kept in the keyring, and the old copy there could not be removed either. To remove it, open Keyring Settings and click Close.</translation>
    </message>
    <message>
        <source>Preparing the preview…</source>
        <translation>Preparing the preview…</translation>
    </message>
    <message>
        <source>This item can&apos;t be previewed.</source>
        <translation>This item can&apos;t be previewed.</translation>
    </message>
    <message>
        <source>This file is too large to preview (%1). Files up to %2 are previewed.</source>
        <translation>This file is too large to preview (%1). Files up to %2 are previewed.</translation>
    </message>
    <message>
        <source>File information</source>
        <translation>File information</translation>
    </message>
    <message>
        <source>The item was not hidden: Tolvex could not write a file into its folder, so it could never put the item back there. Check that you are allowed to write to the folder; some drives, such as phones and some network shares, can&apos;t take a file back.</source>
        <translation>The item was not hidden: Tolvex could not write a file into its folder, so it could never put the item back there. Check that you are allowed to write to the folder; some drives, such as phones and some network shares, can&apos;t take a file back.</translation>
    </message>
    <message>
        <source>This is a symbolic link, not a file or folder, so it was not hidden. To hide what it points to, add that file or folder itself.</source>
        <translation>This is a symbolic link, not a file or folder, so it was not hidden. To hide what it points to, add that file or folder itself.</translation>
    </message>
    <message>
        <source>This is Tolvex&apos;s own library folder (or a folder that holds nothing else), and it can&apos;t be hidden. Nothing was changed.</source>
        <translation>This is Tolvex&apos;s own library folder (or a folder that holds nothing else), and it can&apos;t be hidden. Nothing was changed.</translation>
    </message>
    <message>
        <source>The folder this file was hidden from no longer exists, so the file was not restored and stays hidden. Create the folder again, then try again.</source>
        <translation>The folder this file was hidden from no longer exists, so the file was not restored and stays hidden. Create the folder again, then try again.</translation>
    </message>
    <message>
        <source>The file changed while it was being copied, so it was not hidden and was left as it is. Try again once nothing is writing to it.</source>
        <translation>The file changed while it was being copied, so it was not hidden and was left as it is. Try again once nothing is writing to it.</translation>
    </message>
</context>
</TS>
