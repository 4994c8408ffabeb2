<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en_US">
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
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Tolvex is still working. Please wait.</source>
        <translation>Tolvex は処理中です。しばらくお待ちください。</translation>
    </message>
    <message>
        <source>Operation failed</source>
        <translation>操作に失敗しました</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>検索</translation>
    </message>
    <message>
        <source>Unlock Tolvex</source>
        <translation>Tolvex のロック解除</translation>
    </message>
    <message>
        <source>Tolvex Password</source>
        <translation>Tolvex のパスワード</translation>
    </message>
    <message>
        <source>Please enter your password.</source>
        <translation>パスワードを入力してください。</translation>
    </message>
    <message>
        <source>Enter your password to unlock Tolvex.</source>
        <translation>Tolvex のロックを解除するには、パスワードを入力してください。</translation>
    </message>
    <message>
        <source>Enter the password again.</source>
        <translation>もう一度パスワードを入力してください。</translation>
    </message>
    <message>
        <source>Set up a password for Tolvex.</source>
        <translation>Tolvex のパスワードを設定してください。</translation>
    </message>
    <message>
        <source>Password hint</source>
        <translation>パスワードのヒント</translation>
    </message>
    <message>
        <source>The password hint is too long. Use at most 20 characters.</source>
        <translation>パスワードのヒントが長すぎます。20 文字以内にしてください。</translation>
    </message>
    <message>
        <source>The passwords do not match. Please enter them again.</source>
        <translation>パスワードが一致しません。もう一度入力してください。</translation>
    </message>
    <message>
        <source>Create Library</source>
        <translation>ライブラリを作成</translation>
    </message>
    <message>
        <source>The library could not be created. Please try again.</source>
        <translation>ライブラリを作成できませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>Without your password, hidden files cannot be restored. A password kept in the keyring can be read by anyone who uses your account.</source>
        <translation>パスワードがないと、隠したファイルを復元できません。キーリングに保存したパスワードは、あなたのアカウントを使う人なら誰でも読み取れます。</translation>
    </message>
    <message>
        <source>Keep the Tolvex password in your keyring</source>
        <translation>Tolvex のパスワードをキーリングに保存する</translation>
    </message>
    <message>
        <source>Current password</source>
        <translation>現在のパスワード</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>新しいパスワード</translation>
    </message>
    <message>
        <source>Confirm new password</source>
        <translation>新しいパスワード（確認）</translation>
    </message>
    <message>
        <source>Maximum 20 characters</source>
        <translation>20 文字以内</translation>
    </message>
    <message>
        <source>The current password is incorrect.</source>
        <translation>現在のパスワードが正しくありません。</translation>
    </message>
    <message>
        <source>The new passwords do not match.</source>
        <translation>新しいパスワードが一致しません。</translation>
    </message>
    <message>
        <source>The new password must be different from the current one.</source>
        <translation>新しいパスワードは現在のパスワードと異なるものにしてください。</translation>
    </message>
    <message>
        <source>Your password has been changed.</source>
        <translation>パスワードを変更しました。</translation>
    </message>
    <message>
        <source>The password could not be changed.</source>
        <translation>パスワードを変更できませんでした。</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Change Password…</source>
        <translation>パスワードを変更…</translation>
    </message>
    <message>
        <source>Keyring Settings…</source>
        <translation>キーリングの設定…</translation>
    </message>
    <message>
        <source>Open Tolvex</source>
        <translation>Tolvex を開く</translation>
    </message>
    <message>
        <source>Show Panel</source>
        <translation>パネルを表示</translation>
    </message>
    <message>
        <source>Quit Tolvex</source>
        <translation>Tolvex を終了</translation>
    </message>
    <message>
        <source>The library database could not be read.</source>
        <translation>ライブラリのデータベースを読み込めませんでした。</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>すべてのファイル</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>書類</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>メディア</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>Add Label</source>
        <translation>ラベルを追加</translation>
    </message>
    <message>
        <source>Rename Label</source>
        <translation>ラベル名を変更</translation>
    </message>
    <message>
        <source>Delete Label</source>
        <translation>ラベルを削除</translation>
    </message>
    <message>
        <source>New Label</source>
        <translation>新しいラベル</translation>
    </message>
    <message>
        <source>Delete this label? Its hidden items are restored to their original locations, and all its items are removed from the list.</source>
        <translation>このラベルを削除しますか？ラベル内の隠した項目は元の場所に復元され、すべての項目がリストから削除されます。</translation>
    </message>
    <message>
        <source>The label could not be changed.</source>
        <translation>ラベルを変更できませんでした。</translation>
    </message>
    <message>
        <source>The label could not be added.</source>
        <translation>ラベルを追加できませんでした。</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>並べ替え</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>追加日</translation>
    </message>
    <message>
        <source>Original Location</source>
        <translation>元の場所</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Visibility</source>
        <translation>表示状態</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>昇順</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>降順</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべて選択</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>すべて選択解除</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隠す</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Hide All</source>
        <translation>すべて隠す</translation>
    </message>
    <message>
        <source>Hide Selected</source>
        <translation>選択項目を隠す</translation>
    </message>
    <message>
        <source>Unhide Selected</source>
        <translation>選択項目を元に戻す</translation>
    </message>
    <message>
        <source>Remove Selected from List</source>
        <translation>選択項目をリストから削除</translation>
    </message>
    <message>
        <source>Unhide the selected items before removing them from the list.</source>
        <translation>リストから削除する前に、選択した項目を元に戻してください。</translation>
    </message>
    <message>
        <source>The item could not be shown in the file manager. It may have been moved or deleted.</source>
        <translation>ファイルマネージャーで項目を表示できませんでした。移動または削除された可能性があります。</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>変更日時</translation>
    </message>
    <message>
        <source>Last accessed</source>
        <translation>最終アクセス日時</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>タグ</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Drag files or folders here</source>
        <translation>ここにファイルやフォルダをドラッグ</translation>
    </message>
    <message>
        <source>or click Add to choose them</source>
        <translation>または「追加」をクリックして選択</translation>
    </message>
    <message>
        <source>Add file or folder</source>
        <translation>ファイルまたはフォルダを追加</translation>
    </message>
    <message>
        <source>This item does not belong in this category. Add it under All Files or under its matching category.</source>
        <translation>この項目はこのカテゴリに追加できません。「すべてのファイル」または該当するカテゴリに追加してください。</translation>
    </message>
    <message>
        <source>The item could not be hidden or restored. An item with the same name may already exist at its original location.</source>
        <translation>項目を隠す、または元に戻すことができませんでした。元の場所に同じ名前の項目が既にある可能性があります。</translation>
    </message>
    <message>
        <source>This item is already in the list. There is no need to add it again.</source>
        <translation>この項目は既にリストにあります。もう一度追加する必要はありません。</translation>
    </message>
    <message>
        <source>The item could not be recorded in the library database. It was left where it was.</source>
        <translation>項目をライブラリのデータベースに記録できませんでした。項目は元の場所に残っています。</translation>
    </message>
    <message>
        <source>The item was hidden, but the original could not be deleted. Check that you are allowed to delete it, then delete it yourself.</source>
        <translation>項目は隠されましたが、元のファイルを削除できませんでした。削除する権限があるか確認し、手動で削除してください。</translation>
    </message>
    <message>
        <source>The file changed, or was moved or deleted, while it was being hidden, so it was not hidden and was left as it is. Try again once nothing writes to it.</source>
        <translation>隠している間にファイルが変更、移動、または削除されたため、ファイルは隠されず、そのままにしてあります。何も書き込んでいないときにもう一度お試しください。</translation>
    </message>
    <message>
        <source>This file has other names (hard links) elsewhere. Hiding it would leave its contents readable under those names, so it was left where it is.</source>
        <translation>このファイルには別の場所に別名（ハードリンク）があります。隠してもその名前で内容が読めてしまうため、元の場所に残しました。</translation>
    </message>
    <message>
        <source>A storage folder could not be created in the library. Check that there is enough free disk space.</source>
        <translation>ライブラリに保存用フォルダを作成できませんでした。ディスクの空き容量を確認してください。</translation>
    </message>
    <message>
        <source>The folder name could not be stored; it may be too long. Rename the folder, then try again. Nothing was hidden.</source>
        <translation>フォルダ名を保存できませんでした。名前が長すぎる可能性があります。フォルダ名を変更してから、もう一度お試しください。何も隠されていません。</translation>
    </message>
    <message>
        <source>Not every file in the folder could be hidden, so the folder was left where it was.</source>
        <translation>フォルダ内の一部のファイルを隠せなかったため、フォルダは元の場所に残されています。</translation>
    </message>
    <message>
        <source>The folder holds no file that can be hidden.</source>
        <translation>このフォルダには隠せるファイルがありません。</translation>
    </message>
    <message>
        <source>This file belongs to Tolvex itself and can&apos;t be hidden.</source>
        <translation>このファイルは Tolvex 自身のものなので、隠すことはできません。</translation>
    </message>
    <message>
        <source>The folder&apos;s files were hidden, but the empty folder could not be removed. You can delete it yourself.</source>
        <translation>フォルダ内のファイルは隠されましたが、空になったフォルダを削除できませんでした。手動で削除してください。</translation>
    </message>
    <message>
        <source>The files were copied, but one file could not be removed afterwards. Check that you are allowed to delete it.</source>
        <translation>ファイルはコピーされましたが、その後ファイルを 1 つ削除できませんでした。削除する権限があるか確認してください。</translation>
    </message>
    <message>
        <source>The folder&apos;s files were hidden, but the folder itself could not be removed from its original location.</source>
        <translation>フォルダ内のファイルは隠されましたが、元の場所からフォルダ自体を削除できませんでした。</translation>
    </message>
    <message>
        <source>The folder was hidden except for what is listed below, which stays where it is, together with the folders that hold it.</source>
        <translation>フォルダは隠されましたが、以下の項目は、それを含むフォルダとともに元の場所に残っています。</translation>
    </message>
    <message>
        <source>Nothing in the folder could be hidden. It stays where it is, with what is listed below.</source>
        <translation>フォルダ内のものは何も隠せませんでした。フォルダは以下の項目とともに元の場所に残っています。</translation>
    </message>
    <message>
        <source>Changed, moved or deleted while the folder was being hidden. Try again once nothing writes to them:</source>
        <translation>フォルダを隠している間に変更、移動、または削除されました。何も書き込んでいないときにもう一度お試しください：</translation>
    </message>
    <message>
        <source>Files with other names (hard links) elsewhere; hiding them would leave their contents readable there:</source>
        <translation>別の場所に別名（ハードリンク）があるファイル。隠してもそこで内容が読めてしまいます：</translation>
    </message>
    <message>
        <source>Could not be read (you may not be allowed to read them):</source>
        <translation>読み取れませんでした（読み取り権限がない可能性があります）：</translation>
    </message>
    <message>
        <source>Lie too deep: their paths are longer than the system allows:</source>
        <translation>階層が深すぎます。パスがシステムの上限を超えています：</translation>
    </message>
    <message>
        <source>Not every file in the folder could be processed; some may already be back in place. Please check the folder at its original location.</source>
        <translation>フォルダ内の一部のファイルを処理できませんでした。既に元に戻ったファイルがある可能性があります。元の場所のフォルダを確認してください。</translation>
    </message>
    <message>
        <source>Some items could not be restored; others were already restored to their original locations.</source>
        <translation>一部の項目を復元できませんでした。その他の項目は既に元の場所に復元されています。</translation>
    </message>
    <message>
        <source>A folder on the way to the original location now leads somewhere else (a link may have been put in its place), so the file was not restored there. Put the folder back, then try again.</source>
        <translation>元の場所へのパスにあるフォルダが別の場所を指すようになっています（代わりにリンクが置かれた可能性があります）。そのためファイルはそこに復元されませんでした。フォルダを元に戻してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>An item with the same name already exists at the original location. Move or rename it, then try again.</source>
        <translation>元の場所に同じ名前の項目が既にあります。その項目を移動するか名前を変更してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>The location of the stored copy could not be read. The item may have been hidden with a different password.</source>
        <translation>保存されたコピーの場所を読み取れませんでした。別のパスワードで隠された項目の可能性があります。</translation>
    </message>
    <message>
        <source>The original location of this item could not be read. The item may have been hidden with a different password.</source>
        <translation>この項目の元の場所を読み取れませんでした。別のパスワードで隠された項目の可能性があります。</translation>
    </message>
    <message>
        <source>The file was restored, but the library database could not be updated.</source>
        <translation>ファイルは復元されましたが、ライブラリのデータベースを更新できませんでした。</translation>
    </message>
    <message>
        <source>The file was restored, but its encrypted copy could not be removed from the library.</source>
        <translation>ファイルは復元されましたが、暗号化されたコピーをライブラリから削除できませんでした。</translation>
    </message>
    <message>
        <source>An item with the same name already exists at the destination. Move or rename it, then try again.</source>
        <translation>移動先に同じ名前の項目が既にあります。その項目を移動するか名前を変更してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>The file could not be read. It may have been moved or deleted.</source>
        <translation>ファイルを読み取れませんでした。移動または削除された可能性があります。</translation>
    </message>
    <message>
        <source>The file could not be copied. Check that there is enough free disk space and that you are allowed to read the file.</source>
        <translation>ファイルをコピーできませんでした。ディスクの空き容量と、ファイルを読み取る権限があるかを確認してください。</translation>
    </message>
    <message>
        <source>The copy could not be completed. Please try again.</source>
        <translation>コピーを完了できませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>The copied file could not be read back. Please try again.</source>
        <translation>コピーしたファイルを読み込めませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>The file could not be decrypted. The password may not match, or the stored copy may be damaged.</source>
        <translation>ファイルを復号できませんでした。パスワードが一致しないか、保存されたコピーが破損している可能性があります。</translation>
    </message>
    <message>
        <source>A temporary copy could not be removed. Please try again.</source>
        <translation>一時コピーを削除できませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>The encrypted copy could not be written. Check that there is enough free disk space.</source>
        <translation>暗号化したコピーを書き込めませんでした。ディスクの空き容量を確認してください。</translation>
    </message>
    <message>
        <source>The restored file could not be written. Check that there is enough free disk space and that you are allowed to write to the original location.</source>
        <translation>復元したファイルを書き込めませんでした。ディスクの空き容量と、元の場所に書き込む権限があるかを確認してください。</translation>
    </message>
    <message>
        <source>The library is locked. Unlock it with your password, then try again.</source>
        <translation>ライブラリはロックされています。パスワードでロックを解除してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>The item&apos;s name contains characters that cannot be stored. Rename it, then try again.</source>
        <translation>項目の名前に保存できない文字が含まれています。名前を変更してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Some items of the label could not be removed from the list.</source>
        <translation>ラベルの一部の項目をリストから削除できませんでした。</translation>
    </message>
    <message>
        <source>Some items of the label could not be restored. They remain hidden under the label.</source>
        <translation>ラベルの一部の項目を復元できませんでした。それらは隠されたままラベルに残ります。</translation>
    </message>
    <message>
        <source>The items could not be removed from the list.</source>
        <translation>項目をリストから削除できませんでした。</translation>
    </message>
    <message>
        <source>The password file could not be saved. Check that there is enough free disk space.</source>
        <translation>パスワードファイルを保存できませんでした。ディスクの空き容量を確認してください。</translation>
    </message>
    <message>
        <source>The password file could not be created.</source>
        <translation>パスワードファイルを作成できませんでした。</translation>
    </message>
    <message>
        <source>The password file could not be read. It may be damaged.</source>
        <translation>パスワードファイルを読み込めませんでした。破損している可能性があります。</translation>
    </message>
    <message>
        <source>The label list could not be created from its template.</source>
        <translation>テンプレートからラベル一覧を作成できませんでした。</translation>
    </message>
    <message>
        <source>The label name could not be encrypted.</source>
        <translation>ラベル名を暗号化できませんでした。</translation>
    </message>
    <message>
        <source>The label list could not be created.</source>
        <translation>ラベル一覧を作成できませんでした。</translation>
    </message>
    <message>
        <source>The label list could not be saved.</source>
        <translation>ラベル一覧を保存できませんでした。</translation>
    </message>
    <message>
        <source>No keyring is available. Start your desktop&apos;s keyring service, then try again.</source>
        <translation>使用できるキーリングがありません。デスクトップのキーリングサービスを起動してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>The keyring is locked. Unlock it, then try again.</source>
        <translation>キーリングがロックされています。ロックを解除してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>Access to the keyring was refused.</source>
        <translation>キーリングへのアクセスが拒否されました。</translation>
    </message>
    <message>
        <source>The keyring did not answer. Check that it is running and unlocked, then try again.</source>
        <translation>キーリングが応答しませんでした。起動していてロックが解除されていることを確認してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>The keyring reported an error. Please try again.</source>
        <translation>キーリングでエラーが発生しました。もう一度お試しください。</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>表示する</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>パスワードを表示</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>パスワードを隠す</translation>
    </message>
    <message>
        <source>%1 of %2 items could not be completed.</source>
        <translation>%2 件中 %1 件の項目を処理できませんでした。</translation>
    </message>
    <message>
        <source>%1 (%2 of %3)</source>
        <translation>%1（%3 件中 %2 件）</translation>
    </message>
    <message>
        <source>The item could not be read. It may have been moved or deleted.</source>
        <translation>項目を読み取れませんでした。移動または削除された可能性があります。</translation>
    </message>
    <message>
        <source>A label with this name already exists. Choose another name.</source>
        <translation>同じ名前のラベルがすでにあります。別の名前を選んでください。</translation>
    </message>
    <message>
        <source>Enter a name for the label.</source>
        <translation>ラベルの名前を入力してください。</translation>
    </message>
    <message>
        <source>This name is reserved. Choose another name.</source>
        <translation>この名前は予約されています。別の名前を選んでください。</translation>
    </message>
    <message>
        <source>The list of categories and labels could not be read. Lock Tolvex and unlock it again.</source>
        <translation>カテゴリとラベルの一覧を読み取れませんでした。Tolvex をロックしてから、もう一度ロックを解除してください。</translation>
    </message>
    <message>
        <source>The library database (db.sqlite3 in the data folder) can&apos;t be opened for changes. The file or the folder may be read-only or belong to another user.</source>
        <translation>ライブラリのデータベース（データフォルダ内の db.sqlite3）を変更用に開けません。ファイルまたはフォルダが読み取り専用になっているか、別のユーザーの所有になっている可能性があります。</translation>
    </message>
    <message>
        <source>The library database (db.sqlite3 in the data folder) can&apos;t be read. The file may be damaged, or the folder may be read-only.</source>
        <translation>ライブラリのデータベース（データフォルダ内の db.sqlite3）を読み取れません。ファイルが破損しているか、フォルダが読み取り専用になっている可能性があります。</translation>
    </message>
    <message>
        <source>The library database (db.sqlite3 in the data folder) is empty or was replaced, while the library folder (.Zovo) still holds hidden files.</source>
        <translation>ライブラリのデータベース（データフォルダ内の db.sqlite3）が空になっているか置き換えられていますが、ライブラリフォルダ（.Zovo）には隠したファイルが残っています。</translation>
    </message>
    <message>
        <source>Nothing was changed. Until the database can be used, Tolvex shows no items and hides, restores or removes nothing.</source>
        <translation>何も変更されていません。データベースを使えるようになるまで、Tolvex は項目を表示せず、隠す・元に戻す・削除する操作も行いません。</translation>
    </message>
    <message>
        <source>Data folder: %1</source>
        <translation>データフォルダ: %1</translation>
    </message>
    <message>
        <source>To fix this, make the data folder and its files writable, or put back your backup of the data folder. Then quit Tolvex and start it again.</source>
        <translation>解決するには、データフォルダとその中のファイルを書き込み可能にするか、データフォルダのバックアップを元に戻してください。その後、Tolvex を終了してもう一度起動してください。</translation>
    </message>
    <message>
        <source>Tolvex will quit as soon as the files being moved are in place.</source>
        <translation>移動中のファイルが所定の場所に収まりしだい、Tolvex を終了します。</translation>
    </message>
    <message>
        <source>Some items of this label could not be restored or taken off the list, so the label was kept.</source>
        <translation>このラベルの一部の項目を復元できなかったか、リストから削除できなかったため、ラベルは残されました。</translation>
    </message>
    <message>
        <source>Your password is correct, but the key to your hidden files could not be opened. The password file may be damaged.</source>
        <translation>パスワードは正しいですが、隠したファイルの鍵を開けませんでした。パスワードファイルが破損している可能性があります。</translation>
    </message>
    <message>
        <source>The password file is damaged and no good copy of it was found, so Tolvex can&apos;t be unlocked. Your hidden files have not been changed.</source>
        <translation>パスワードファイルが破損しており、正常なコピーも見つからないため、Tolvex のロックを解除できません。隠したファイルは変更されていません。</translation>
    </message>
    <message>
        <source>Lock Tolvex</source>
        <translation>Tolvex をロック</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>検索をクリア</translation>
    </message>
    <message>
        <source>Categories and labels</source>
        <translation>カテゴリとラベル</translation>
    </message>
    <message>
        <source>Your password was changed, but the new password hint could not be saved.</source>
        <translation>パスワードは変更しましたが、新しいパスワードのヒントを保存できませんでした。</translation>
    </message>
    <message>
        <source>Your new password could not be kept in the keyring, so the old copy there was removed.</source>
        <translation>新しいパスワードをキーリングに保存できなかったため、キーリングにあった古いコピーを削除しました。</translation>
    </message>
    <message>
        <source>Your new password could not be kept in the keyring, and the old copy there could not be removed either. To remove it, open Keyring Settings and click Close.</source>
        <translation>新しいパスワードをキーリングに保存できず、キーリングにある古いコピーも削除できませんでした。削除するには、「キーリングの設定」を開いて「閉じる」をクリックしてください。</translation>
    </message>
    <message>
        <source>Preparing the preview…</source>
        <translation>プレビューを準備しています…</translation>
    </message>
    <message>
        <source>This item can&apos;t be previewed.</source>
        <translation>この項目はプレビューできません。</translation>
    </message>
    <message>
        <source>This file is too large to preview (%1). Files up to %2 are previewed.</source>
        <translation>このファイルは大きすぎるためプレビューできません（%1）。プレビューできるのは %2 までのファイルです。</translation>
    </message>
    <message>
        <source>File information</source>
        <translation>ファイル情報</translation>
    </message>
    <message>
        <source>The item was not hidden: Tolvex could not write a file into its folder, so it could never put the item back there. Check that you are allowed to write to the folder; some drives, such as phones and some network shares, can&apos;t take a file back.</source>
        <translation>項目は隠されませんでした。Tolvex がそのフォルダにファイルを書き込めず、項目を元に戻せなくなるためです。フォルダへの書き込みが許可されているか確認してください。スマートフォンや一部のネットワーク共有など、ファイルを書き戻せないドライブもあります。</translation>
    </message>
    <message>
        <source>This is a symbolic link, not a file or folder, so it was not hidden. To hide what it points to, add that file or folder itself.</source>
        <translation>これはシンボリックリンクで、ファイルやフォルダではないため、隠されませんでした。リンク先を隠すには、そのファイルまたはフォルダ自体を追加してください。</translation>
    </message>
    <message>
        <source>This is Tolvex&apos;s own library folder (or a folder that holds nothing else), and it can&apos;t be hidden. Nothing was changed.</source>
        <translation>これは Tolvex 自身のライブラリフォルダ（またはそれ以外に何も入っていないフォルダ）なので、隠すことはできません。何も変更されていません。</translation>
    </message>
    <message>
        <source>The folder this file was hidden from no longer exists, so the file was not restored and stays hidden. Create the folder again, then try again.</source>
        <translation>このファイルを隠した元のフォルダがもう存在しないため、ファイルは復元されず、隠されたままです。フォルダを作り直してから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>The file changed while it was being copied, so it was not hidden and was left as it is. Try again once nothing is writing to it.</source>
        <translation>コピー中にファイルが変更されたため、隠されず、そのままにされました。ファイルへの書き込みが終わってから、もう一度お試しください。</translation>
    </message>
</context>
</TS>
