<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en_US">
<context>
    <name>English</name>
    <message>
        <source>Tolvex</source>
        <translation>Tolvex</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>好</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Tolvex is still working. Please wait.</source>
        <translation>Tolvex 仍在處理中，請稍候。</translation>
    </message>
    <message>
        <source>Operation failed</source>
        <translation>操作失敗</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>Unlock Tolvex</source>
        <translation>解鎖 Tolvex</translation>
    </message>
    <message>
        <source>Tolvex Password</source>
        <translation>Tolvex 密碼</translation>
    </message>
    <message>
        <source>Please enter your password.</source>
        <translation>請輸入密碼。</translation>
    </message>
    <message>
        <source>Enter your password to unlock Tolvex.</source>
        <translation>輸入密碼以解鎖 Tolvex。</translation>
    </message>
    <message>
        <source>Enter the password again.</source>
        <translation>請再次輸入密碼。</translation>
    </message>
    <message>
        <source>Set up a password for Tolvex.</source>
        <translation>為 Tolvex 設定密碼。</translation>
    </message>
    <message>
        <source>Password hint</source>
        <translation>密碼提示</translation>
    </message>
    <message>
        <source>The password hint is too long. Use at most 20 characters.</source>
        <translation>密碼提示過長，最多 20 個字元。</translation>
    </message>
    <message>
        <source>The passwords do not match. Please enter them again.</source>
        <translation>兩次輸入的密碼不一致，請重新輸入。</translation>
    </message>
    <message>
        <source>Create Library</source>
        <translation>建立檔案庫</translation>
    </message>
    <message>
        <source>The library could not be created. Please try again.</source>
        <translation>無法建立檔案庫，請再試一次。</translation>
    </message>
    <message>
        <source>Without your password, hidden files cannot be restored. A password kept in the keyring can be read by anyone who uses your account.</source>
        <translation>沒有密碼就無法還原已隱藏的檔案。存放在金鑰圈中的密碼，任何使用您帳號的人都能讀取。</translation>
    </message>
    <message>
        <source>Keep the Tolvex password in your keyring</source>
        <translation>將 Tolvex 密碼存放在金鑰圈中</translation>
    </message>
    <message>
        <source>Current password</source>
        <translation>目前的密碼</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>新密碼</translation>
    </message>
    <message>
        <source>Confirm new password</source>
        <translation>確認新密碼</translation>
    </message>
    <message>
        <source>Maximum 20 characters</source>
        <translation>最多 20 個字元</translation>
    </message>
    <message>
        <source>The current password is incorrect.</source>
        <translation>目前的密碼不正確。</translation>
    </message>
    <message>
        <source>The new passwords do not match.</source>
        <translation>兩次輸入的新密碼不一致。</translation>
    </message>
    <message>
        <source>The new password must be different from the current one.</source>
        <translation>新密碼不能與目前的密碼相同。</translation>
    </message>
    <message>
        <source>Your password has been changed.</source>
        <translation>密碼已變更。</translation>
    </message>
    <message>
        <source>The password could not be changed.</source>
        <translation>無法變更密碼。</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>語言</translation>
    </message>
    <message>
        <source>Change Password…</source>
        <translation>變更密碼…</translation>
    </message>
    <message>
        <source>Keyring Settings…</source>
        <translation>金鑰圈設定…</translation>
    </message>
    <message>
        <source>Open Tolvex</source>
        <translation>開啟 Tolvex</translation>
    </message>
    <message>
        <source>Show Panel</source>
        <translation>顯示面板</translation>
    </message>
    <message>
        <source>Quit Tolvex</source>
        <translation>結束 Tolvex</translation>
    </message>
    <message>
        <source>The library database could not be read.</source>
        <translation>無法讀取檔案庫的資料庫。</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>所有檔案</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>媒體</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>Add Label</source>
        <translation>新增標籤</translation>
    </message>
    <message>
        <source>Rename Label</source>
        <translation>重新命名標籤</translation>
    </message>
    <message>
        <source>Delete Label</source>
        <translation>刪除標籤</translation>
    </message>
    <message>
        <source>New Label</source>
        <translation>新標籤</translation>
    </message>
    <message>
        <source>Delete this label? Its hidden items are restored to their original locations, and all its items are removed from the list.</source>
        <translation>要刪除此標籤嗎？其中已隱藏的項目會還原到原來的位置，所有項目也會從清單中移除。</translation>
    </message>
    <message>
        <source>The label could not be changed.</source>
        <translation>無法變更標籤。</translation>
    </message>
    <message>
        <source>The label could not be added.</source>
        <translation>無法新增標籤。</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>排序方式</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>加入日期</translation>
    </message>
    <message>
        <source>Original Location</source>
        <translation>原始位置</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Visibility</source>
        <translation>顯示狀態</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>遞增</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>遞減</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>取消全選</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隱藏</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>動作</translation>
    </message>
    <message>
        <source>Hide All</source>
        <translation>全部隱藏</translation>
    </message>
    <message>
        <source>Hide Selected</source>
        <translation>隱藏所選項目</translation>
    </message>
    <message>
        <source>Unhide Selected</source>
        <translation>還原所選項目</translation>
    </message>
    <message>
        <source>Remove Selected from List</source>
        <translation>從清單中移除所選項目</translation>
    </message>
    <message>
        <source>Unhide the selected items before removing them from the list.</source>
        <translation>請先還原所選項目，再將其從清單中移除。</translation>
    </message>
    <message>
        <source>The item could not be shown in the file manager. It may have been moved or deleted.</source>
        <translation>無法在檔案管理員中顯示此項目，項目可能已被移動或刪除。</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>修改日期</translation>
    </message>
    <message>
        <source>Last accessed</source>
        <translation>上次存取</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>標記</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Drag files or folders here</source>
        <translation>將檔案或資料夾拖到這裡</translation>
    </message>
    <message>
        <source>or click Add to choose them</source>
        <translation>或按一下「新增」來選擇</translation>
    </message>
    <message>
        <source>Add file or folder</source>
        <translation>新增檔案或資料夾</translation>
    </message>
    <message>
        <source>This item does not belong in this category. Add it under All Files or under its matching category.</source>
        <translation>此項目不屬於這個類別。請在「所有檔案」或相符的類別中新增。</translation>
    </message>
    <message>
        <source>The item could not be hidden or restored. An item with the same name may already exist at its original location.</source>
        <translation>無法隱藏或還原此項目。原始位置可能已有同名項目。</translation>
    </message>
    <message>
        <source>This item is already in the list. There is no need to add it again.</source>
        <translation>此項目已在清單中，無須再次新增。</translation>
    </message>
    <message>
        <source>The item could not be recorded in the library database. It was left where it was.</source>
        <translation>無法將此項目記錄到檔案庫的資料庫中，項目仍留在原處。</translation>
    </message>
    <message>
        <source>The item was hidden, but the original could not be deleted. Check that you are allowed to delete it, then delete it yourself.</source>
        <translation>項目已隱藏，但無法刪除原始檔案。請確認您有刪除權限，然後自行刪除。</translation>
    </message>
    <message>
        <source>The file changed, or was moved or deleted, while it was being hidden, so it was not hidden and was left as it is. Try again once nothing writes to it.</source>
        <translation>檔案在隱藏期間被變更、移動或刪除，因此未被隱藏，並保持原樣。請在沒有程式寫入它時再試一次。</translation>
    </message>
    <message>
        <source>This file has other names (hard links) elsewhere. Hiding it would leave its contents readable under those names, so it was left where it is.</source>
        <translation>此檔案在其他位置還有其他名稱（硬連結）。隱藏它會讓內容仍可透過那些名稱讀取，因此已保留在原處。</translation>
    </message>
    <message>
        <source>A storage folder could not be created in the library. Check that there is enough free disk space.</source>
        <translation>無法在檔案庫中建立存放資料夾。請確認磁碟有足夠的可用空間。</translation>
    </message>
    <message>
        <source>The folder name could not be stored; it may be too long. Rename the folder, then try again. Nothing was hidden.</source>
        <translation>無法儲存資料夾名稱，名稱可能太長。請重新命名資料夾後再試一次。沒有任何項目被隱藏。</translation>
    </message>
    <message>
        <source>Not every file in the folder could be hidden, so the folder was left where it was.</source>
        <translation>資料夾中有部分檔案無法隱藏，因此資料夾仍留在原處。</translation>
    </message>
    <message>
        <source>The folder holds no file that can be hidden.</source>
        <translation>此資料夾中沒有可隱藏的檔案。</translation>
    </message>
    <message>
        <source>This file belongs to Tolvex itself and can&apos;t be hidden.</source>
        <translation>此檔案屬於 Tolvex 本身，無法隱藏。</translation>
    </message>
    <message>
        <source>The folder&apos;s files were hidden, but the empty folder could not be removed. You can delete it yourself.</source>
        <translation>資料夾中的檔案已隱藏，但無法移除空的資料夾，您可以自行刪除。</translation>
    </message>
    <message>
        <source>The files were copied, but one file could not be removed afterwards. Check that you are allowed to delete it.</source>
        <translation>檔案已複製，但之後有一個檔案無法移除。請確認您有刪除權限。</translation>
    </message>
    <message>
        <source>The folder&apos;s files were hidden, but the folder itself could not be removed from its original location.</source>
        <translation>資料夾中的檔案已隱藏，但無法從原始位置移除資料夾本身。</translation>
    </message>
    <message>
        <source>The folder was hidden except for what is listed below, which stays where it is, together with the folders that hold it.</source>
        <translation>資料夾已隱藏，但以下項目除外：它們連同所在的資料夾保留在原處。</translation>
    </message>
    <message>
        <source>Nothing in the folder could be hidden. It stays where it is, with what is listed below.</source>
        <translation>資料夾中沒有任何項目能被隱藏。資料夾連同以下項目保留在原處。</translation>
    </message>
    <message>
        <source>Changed, moved or deleted while the folder was being hidden. Try again once nothing writes to them:</source>
        <translation>在隱藏資料夾期間被變更、移動或刪除。請在沒有程式寫入時再試一次：</translation>
    </message>
    <message>
        <source>Files with other names (hard links) elsewhere; hiding them would leave their contents readable there:</source>
        <translation>在其他位置還有其他名稱（硬連結）的檔案；隱藏它們會讓內容仍可在那裡讀取：</translation>
    </message>
    <message>
        <source>Could not be read (you may not be allowed to read them):</source>
        <translation>無法讀取（您可能沒有讀取權限）：</translation>
    </message>
    <message>
        <source>Lie too deep: their paths are longer than the system allows:</source>
        <translation>位置太深：路徑長度超過系統允許的上限：</translation>
    </message>
    <message>
        <source>Not every file in the folder could be processed; some may already be back in place. Please check the folder at its original location.</source>
        <translation>資料夾中有部分檔案無法處理，部分檔案可能已還原。請檢查原始位置的資料夾。</translation>
    </message>
    <message>
        <source>Some items could not be restored; others were already restored to their original locations.</source>
        <translation>部分項目無法還原，其他項目已還原到原始位置。</translation>
    </message>
    <message>
        <source>A folder on the way to the original location now leads somewhere else (a link may have been put in its place), so the file was not restored there. Put the folder back, then try again.</source>
        <translation>通往原始位置的某個資料夾現在指向別處（可能有連結被放在它的位置），因此檔案未還原到該處。請將資料夾放回原處後再試一次。</translation>
    </message>
    <message>
        <source>An item with the same name already exists at the original location. Move or rename it, then try again.</source>
        <translation>原始位置已有同名項目。請將其移動或重新命名後再試一次。</translation>
    </message>
    <message>
        <source>The location of the stored copy could not be read. The item may have been hidden with a different password.</source>
        <translation>無法讀取存放副本的位置，此項目可能是以其他密碼隱藏的。</translation>
    </message>
    <message>
        <source>The original location of this item could not be read. The item may have been hidden with a different password.</source>
        <translation>無法讀取此項目的原始位置，此項目可能是以其他密碼隱藏的。</translation>
    </message>
    <message>
        <source>The file was restored, but the library database could not be updated.</source>
        <translation>檔案已還原，但無法更新檔案庫的資料庫。</translation>
    </message>
    <message>
        <source>The file was restored, but its encrypted copy could not be removed from the library.</source>
        <translation>檔案已還原，但無法從檔案庫中移除其加密副本。</translation>
    </message>
    <message>
        <source>An item with the same name already exists at the destination. Move or rename it, then try again.</source>
        <translation>目的地已有同名項目。請將其移動或重新命名後再試一次。</translation>
    </message>
    <message>
        <source>The file could not be read. It may have been moved or deleted.</source>
        <translation>無法讀取檔案，檔案可能已被移動或刪除。</translation>
    </message>
    <message>
        <source>The file could not be copied. Check that there is enough free disk space and that you are allowed to read the file.</source>
        <translation>無法複製檔案。請確認磁碟有足夠的可用空間，且您有讀取該檔案的權限。</translation>
    </message>
    <message>
        <source>The copy could not be completed. Please try again.</source>
        <translation>無法完成複製，請再試一次。</translation>
    </message>
    <message>
        <source>The copied file could not be read back. Please try again.</source>
        <translation>無法讀取已複製的檔案，請再試一次。</translation>
    </message>
    <message>
        <source>The file could not be decrypted. The password may not match, or the stored copy may be damaged.</source>
        <translation>無法解密檔案。密碼可能不符，或存放的副本已損毀。</translation>
    </message>
    <message>
        <source>A temporary copy could not be removed. Please try again.</source>
        <translation>無法移除暫存副本，請再試一次。</translation>
    </message>
    <message>
        <source>The encrypted copy could not be written. Check that there is enough free disk space.</source>
        <translation>無法寫入加密副本。請確認磁碟有足夠的可用空間。</translation>
    </message>
    <message>
        <source>The restored file could not be written. Check that there is enough free disk space and that you are allowed to write to the original location.</source>
        <translation>無法寫入還原的檔案。請確認磁碟有足夠的可用空間，且您有寫入原始位置的權限。</translation>
    </message>
    <message>
        <source>The library is locked. Unlock it with your password, then try again.</source>
        <translation>資料庫已鎖定。請以密碼解鎖後再試一次。</translation>
    </message>
    <message>
        <source>The item&apos;s name contains characters that cannot be stored. Rename it, then try again.</source>
        <translation>項目名稱含有無法儲存的字元。請重新命名後再試一次。</translation>
    </message>
    <message>
        <source>Some items of the label could not be removed from the list.</source>
        <translation>標籤中的部分項目無法從清單中移除。</translation>
    </message>
    <message>
        <source>Some items of the label could not be restored. They remain hidden under the label.</source>
        <translation>標籤中的部分項目無法還原，這些項目仍隱藏在此標籤下。</translation>
    </message>
    <message>
        <source>The items could not be removed from the list.</source>
        <translation>無法從清單中移除這些項目。</translation>
    </message>
    <message>
        <source>The password file could not be saved. Check that there is enough free disk space.</source>
        <translation>無法儲存密碼檔案。請確認磁碟有足夠的可用空間。</translation>
    </message>
    <message>
        <source>The password file could not be created.</source>
        <translation>無法建立密碼檔案。</translation>
    </message>
    <message>
        <source>The password file could not be read. It may be damaged.</source>
        <translation>無法讀取密碼檔案，檔案可能已損毀。</translation>
    </message>
    <message>
        <source>The label list could not be created from its template.</source>
        <translation>無法從範本建立標籤清單。</translation>
    </message>
    <message>
        <source>The label name could not be encrypted.</source>
        <translation>無法加密標籤名稱。</translation>
    </message>
    <message>
        <source>The label list could not be created.</source>
        <translation>無法建立標籤清單。</translation>
    </message>
    <message>
        <source>The label list could not be saved.</source>
        <translation>無法儲存標籤清單。</translation>
    </message>
    <message>
        <source>No keyring is available. Start your desktop&apos;s keyring service, then try again.</source>
        <translation>沒有可用的金鑰圈。請啟動桌面的金鑰圈服務，然後再試一次。</translation>
    </message>
    <message>
        <source>The keyring is locked. Unlock it, then try again.</source>
        <translation>金鑰圈已鎖定。請先解鎖，然後再試一次。</translation>
    </message>
    <message>
        <source>Access to the keyring was refused.</source>
        <translation>存取金鑰圈遭到拒絕。</translation>
    </message>
    <message>
        <source>The keyring did not answer. Check that it is running and unlocked, then try again.</source>
        <translation>金鑰圈沒有回應。請確認它正在執行且已解鎖，然後再試一次。</translation>
    </message>
    <message>
        <source>The keyring reported an error. Please try again.</source>
        <translation>金鑰圈回報錯誤。請再試一次。</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>顯示</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>顯示密碼</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>隱藏密碼</translation>
    </message>
    <message>
        <source>%1 of %2 items could not be completed.</source>
        <translation>%2 個項目中有 %1 個無法完成。</translation>
    </message>
    <message>
        <source>%1 (%2 of %3)</source>
        <translation>%1（%2/%3）</translation>
    </message>
    <message>
        <source>The item could not be read. It may have been moved or deleted.</source>
        <translation>無法讀取此項目。它可能已被移動或刪除。</translation>
    </message>
    <message>
        <source>A label with this name already exists. Choose another name.</source>
        <translation>已有同名的標籤。請選擇其他名稱。</translation>
    </message>
    <message>
        <source>Enter a name for the label.</source>
        <translation>請輸入標籤名稱。</translation>
    </message>
    <message>
        <source>This name is reserved. Choose another name.</source>
        <translation>此名稱已保留。請選擇其他名稱。</translation>
    </message>
    <message>
        <source>The list of categories and labels could not be read. Lock Tolvex and unlock it again.</source>
        <translation>無法讀取類別與標籤清單。請鎖定 Tolvex 後再重新解鎖。</translation>
    </message>
    <message>
        <source>The library database (db.sqlite3 in the data folder) can&apos;t be opened for changes. The file or the folder may be read-only or belong to another user.</source>
        <translation>無法開啟檔案庫的資料庫（Tolvex 資料夾中的 db.sqlite3）以進行變更。該檔案或資料夾可能是唯讀的，或屬於其他使用者。</translation>
    </message>
    <message>
        <source>The library database (db.sqlite3 in the data folder) can&apos;t be read. The file may be damaged, or the folder may be read-only.</source>
        <translation>無法讀取檔案庫的資料庫（Tolvex 資料夾中的 db.sqlite3）。該檔案可能已損毀，或資料夾是唯讀的。</translation>
    </message>
    <message>
        <source>The library database (db.sqlite3 in the data folder) is empty or was replaced, while the library folder (.Zovo) still holds hidden files.</source>
        <translation>檔案庫的資料庫（Tolvex 資料夾中的 db.sqlite3）是空的或已被取代，但檔案庫資料夾（.Zovo）中仍有已隱藏的檔案。</translation>
    </message>
    <message>
        <source>Nothing was changed. Until the database can be used, Tolvex shows no items and hides, restores or removes nothing.</source>
        <translation>沒有任何變更。在資料庫可以使用之前，Tolvex 不會顯示任何項目，也不會隱藏、還原或移除任何項目。</translation>
    </message>
    <message>
        <source>Data folder: %1</source>
        <translation>Tolvex 資料夾：%1</translation>
    </message>
    <message>
        <source>To fix this, make the data folder and its files writable, or put back your backup of the data folder. Then quit Tolvex and start it again.</source>
        <translation>若要解決此問題，請讓 Tolvex 資料夾及其中的檔案可以寫入，或放回 Tolvex 資料夾的備份。然後結束 Tolvex 並重新啟動。</translation>
    </message>
    <message>
        <source>Tolvex will quit as soon as the files being moved are in place.</source>
        <translation>正在移動的檔案一就定位，Tolvex 就會結束。</translation>
    </message>
    <message>
        <source>Some items of this label could not be restored or taken off the list, so the label was kept.</source>
        <translation>此標籤的部分項目無法還原或從清單中移除，因此保留了此標籤。</translation>
    </message>
    <message>
        <source>Your password is correct, but the key to your hidden files could not be opened. The password file may be damaged.</source>
        <translation>密碼正確，但無法開啟已隱藏檔案的金鑰。密碼檔案可能已損毀。</translation>
    </message>
    <message>
        <source>The password file is damaged and no good copy of it was found, so Tolvex can&apos;t be unlocked. Your hidden files have not been changed.</source>
        <translation>密碼檔案已損毀，且找不到完好的副本，因此無法解鎖 Tolvex。已隱藏的檔案並未變更。</translation>
    </message>
    <message>
        <source>Lock Tolvex</source>
        <translation>鎖定 Tolvex</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>清除搜尋</translation>
    </message>
    <message>
        <source>Categories and labels</source>
        <translation>類別與標籤</translation>
    </message>
    <message>
        <source>Your password was changed, but the new password hint could not be saved.</source>
        <translation>密碼已變更，但無法儲存新的密碼提示。</translation>
    </message>
    <message>
        <source>Your new password could not be kept in the keyring, so the old copy there was removed.</source>
        <translation>無法將新密碼保存在金鑰圈中，因此已移除其中的舊副本。</translation>
    </message>
    <message>
        <source>Your new password could not be kept in the keyring, and the old copy there could not be removed either. To remove it, open Keyring Settings and click Close.</source>
        <translation>無法將新密碼保存在金鑰圈中，也無法移除其中的舊副本。若要移除，請開啟「金鑰圈設定」並按一下「關閉」。</translation>
    </message>
    <message>
        <source>Preparing the preview…</source>
        <translation>正在準備預覽…</translation>
    </message>
    <message>
        <source>This item can&apos;t be previewed.</source>
        <translation>無法預覽此項目。</translation>
    </message>
    <message>
        <source>This file is too large to preview (%1). Files up to %2 are previewed.</source>
        <translation>此檔案太大，無法預覽（%1）。可預覽的檔案上限為 %2。</translation>
    </message>
    <message>
        <source>File information</source>
        <translation>檔案資訊</translation>
    </message>
    <message>
        <source>The item was not hidden: Tolvex could not write a file into its folder, so it could never put the item back there. Check that you are allowed to write to the folder; some drives, such as phones and some network shares, can&apos;t take a file back.</source>
        <translation>項目未隱藏：Tolvex 無法在其資料夾中寫入檔案，因此永遠無法將它放回該處。請確認您有權寫入該資料夾；某些磁碟（例如手機和部分網路共用資料夾）無法放回檔案。</translation>
    </message>
    <message>
        <source>This is a symbolic link, not a file or folder, so it was not hidden. To hide what it points to, add that file or folder itself.</source>
        <translation>這是符號連結，不是檔案或資料夾，因此未隱藏。若要隱藏它所指向的項目，請直接加入該檔案或資料夾。</translation>
    </message>
    <message>
        <source>This is Tolvex&apos;s own library folder (or a folder that holds nothing else), and it can&apos;t be hidden. Nothing was changed.</source>
        <translation>這是 Tolvex 自己的資料庫資料夾（或除此之外沒有其他內容的資料夾），無法隱藏。未做任何變更。</translation>
    </message>
    <message>
        <source>The folder this file was hidden from no longer exists, so the file was not restored and stays hidden. Create the folder again, then try again.</source>
        <translation>隱藏此檔案時所在的資料夾已不存在，因此檔案未還原，仍保持隱藏。請重新建立該資料夾，然後再試一次。</translation>
    </message>
    <message>
        <source>The file changed while it was being copied, so it was not hidden and was left as it is. Try again once nothing is writing to it.</source>
        <translation>檔案在複製期間發生變更，因此未隱藏，並保持原樣。請在沒有程式寫入該檔案時再試一次。</translation>
    </message>
</context>
</TS>
