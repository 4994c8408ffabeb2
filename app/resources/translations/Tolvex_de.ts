<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>English</name>
    <message>
        <source>Tolvex</source>
        <translation>Tolvex</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Tolvex is still working. Please wait.</source>
        <translation>Tolvex arbeitet noch. Bitte warten.</translation>
    </message>
    <message>
        <source>Operation failed</source>
        <translation>Vorgang fehlgeschlagen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Erfolgreich</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Unlock Tolvex</source>
        <translation>Tolvex entsperren</translation>
    </message>
    <message>
        <source>Tolvex Password</source>
        <translation>Tolvex-Passwort</translation>
    </message>
    <message>
        <source>Please enter your password.</source>
        <translation>Bitte geben Sie Ihr Passwort ein.</translation>
    </message>
    <message>
        <source>Enter your password to unlock Tolvex.</source>
        <translation>Geben Sie Ihr Passwort ein, um Tolvex zu entsperren.</translation>
    </message>
    <message>
        <source>Enter the password again.</source>
        <translation>Geben Sie das Passwort erneut ein.</translation>
    </message>
    <message>
        <source>Set up a password for Tolvex.</source>
        <translation>Legen Sie ein Passwort für Tolvex fest.</translation>
    </message>
    <message>
        <source>Password hint</source>
        <translation>Passworthinweis</translation>
    </message>
    <message>
        <source>The password hint is too long. Use at most 20 characters.</source>
        <translation>Der Passworthinweis ist zu lang. Verwenden Sie höchstens 20 Zeichen.</translation>
    </message>
    <message>
        <source>The passwords do not match. Please enter them again.</source>
        <translation>Die Passwörter stimmen nicht überein. Bitte geben Sie sie erneut ein.</translation>
    </message>
    <message>
        <source>Create Library</source>
        <translation>Bibliothek erstellen</translation>
    </message>
    <message>
        <source>The library could not be created. Please try again.</source>
        <translation>Die Bibliothek konnte nicht erstellt werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Without your password, hidden files cannot be restored. A password kept in the keyring can be read by anyone who uses your account.</source>
        <translation>Ohne Ihr Passwort lassen sich verborgene Dateien nicht wiederherstellen. Ein im Schlüsselbund gespeichertes Passwort kann jeder lesen, der Ihr Benutzerkonto verwendet.</translation>
    </message>
    <message>
        <source>Keep the Tolvex password in your keyring</source>
        <translation>Tolvex-Passwort im Schlüsselbund speichern</translation>
    </message>
    <message>
        <source>Current password</source>
        <translation>Aktuelles Passwort</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Neues Passwort</translation>
    </message>
    <message>
        <source>Confirm new password</source>
        <translation>Neues Passwort bestätigen</translation>
    </message>
    <message>
        <source>Maximum 20 characters</source>
        <translation>Höchstens 20 Zeichen</translation>
    </message>
    <message>
        <source>The current password is incorrect.</source>
        <translation>Das aktuelle Passwort ist falsch.</translation>
    </message>
    <message>
        <source>The new passwords do not match.</source>
        <translation>Die neuen Passwörter stimmen nicht überein.</translation>
    </message>
    <message>
        <source>The new password must be different from the current one.</source>
        <translation>Das neue Passwort muss sich vom aktuellen unterscheiden.</translation>
    </message>
    <message>
        <source>Your password has been changed.</source>
        <translation>Ihr Passwort wurde geändert.</translation>
    </message>
    <message>
        <source>The password could not be changed.</source>
        <translation>Das Passwort konnte nicht geändert werden.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Change Password…</source>
        <translation>Passwort ändern …</translation>
    </message>
    <message>
        <source>Keyring Settings…</source>
        <translation>Schlüsselbund-Einstellungen …</translation>
    </message>
    <message>
        <source>Open Tolvex</source>
        <translation>Tolvex öffnen</translation>
    </message>
    <message>
        <source>Show Panel</source>
        <translation>Bereich anzeigen</translation>
    </message>
    <message>
        <source>Quit Tolvex</source>
        <translation>Tolvex beenden</translation>
    </message>
    <message>
        <source>The library database could not be read.</source>
        <translation>Die Datenbank der Bibliothek konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>Dokumente</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Medien</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Sonstige</translation>
    </message>
    <message>
        <source>Add Label</source>
        <translation>Label hinzufügen</translation>
    </message>
    <message>
        <source>Rename Label</source>
        <translation>Label umbenennen</translation>
    </message>
    <message>
        <source>Delete Label</source>
        <translation>Label löschen</translation>
    </message>
    <message>
        <source>New Label</source>
        <translation>Neues Label</translation>
    </message>
    <message>
        <source>Delete this label? Its hidden items are restored to their original locations, and all its items are removed from the list.</source>
        <translation>Dieses Label löschen? Seine verborgenen Objekte werden an ihrem ursprünglichen Ort wiederhergestellt, und alle seine Objekte werden aus der Liste entfernt.</translation>
    </message>
    <message>
        <source>The label could not be changed.</source>
        <translation>Das Label konnte nicht geändert werden.</translation>
    </message>
    <message>
        <source>The label could not be added.</source>
        <translation>Das Label konnte nicht hinzugefügt werden.</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Sortieren nach</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>Hinzugefügt am</translation>
    </message>
    <message>
        <source>Original Location</source>
        <translation>Ursprünglicher Ort</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Visibility</source>
        <translation>Sichtbarkeit</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>Aufsteigend</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Absteigend</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Verbergen</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Aktionen</translation>
    </message>
    <message>
        <source>Hide All</source>
        <translation>Alle verbergen</translation>
    </message>
    <message>
        <source>Hide Selected</source>
        <translation>Auswahl verbergen</translation>
    </message>
    <message>
        <source>Unhide Selected</source>
        <translation>Auswahl wiederherstellen</translation>
    </message>
    <message>
        <source>Remove Selected from List</source>
        <translation>Auswahl aus der Liste entfernen</translation>
    </message>
    <message>
        <source>Unhide the selected items before removing them from the list.</source>
        <translation>Stellen Sie die ausgewählten Objekte wieder her, bevor Sie sie aus der Liste entfernen.</translation>
    </message>
    <message>
        <source>The item could not be shown in the file manager. It may have been moved or deleted.</source>
        <translation>Das Objekt konnte nicht im Dateimanager angezeigt werden. Möglicherweise wurde es verschoben oder gelöscht.</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Last accessed</source>
        <translation>Letzter Zugriff</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Drag files or folders here</source>
        <translation>Dateien oder Ordner hierher ziehen</translation>
    </message>
    <message>
        <source>or click Add to choose them</source>
        <translation>oder auf „Hinzufügen“ klicken, um sie auszuwählen</translation>
    </message>
    <message>
        <source>Add file or folder</source>
        <translation>Datei oder Ordner hinzufügen</translation>
    </message>
    <message>
        <source>This item does not belong in this category. Add it under All Files or under its matching category.</source>
        <translation>Dieses Objekt passt nicht in diese Kategorie. Fügen Sie es unter „Alle Dateien“ oder in der passenden Kategorie hinzu.</translation>
    </message>
    <message>
        <source>The item could not be hidden or restored. An item with the same name may already exist at its original location.</source>
        <translation>Das Objekt konnte nicht verborgen oder wiederhergestellt werden. Möglicherweise befindet sich am ursprünglichen Ort bereits ein Objekt mit demselben Namen.</translation>
    </message>
    <message>
        <source>This item is already in the list. There is no need to add it again.</source>
        <translation>Dieses Objekt ist bereits in der Liste. Sie müssen es nicht erneut hinzufügen.</translation>
    </message>
    <message>
        <source>The item could not be recorded in the library database. It was left where it was.</source>
        <translation>Das Objekt konnte nicht in der Datenbank der Bibliothek erfasst werden. Es ist an seinem Ort geblieben.</translation>
    </message>
    <message>
        <source>The item was hidden, but the original could not be deleted. Check that you are allowed to delete it, then delete it yourself.</source>
        <translation>Das Objekt wurde verborgen, aber das Original konnte nicht gelöscht werden. Prüfen Sie, ob Sie es löschen dürfen, und löschen Sie es dann selbst.</translation>
    </message>
    <message>
        <source>The file changed, or was moved or deleted, while it was being hidden, so it was not hidden and was left as it is. Try again once nothing writes to it.</source>
        <translation>Die Datei wurde während des Verbergens geändert, verschoben oder gelöscht. Sie wurde daher nicht verborgen und so gelassen, wie sie ist. Versuchen Sie es erneut, sobald nichts mehr in sie schreibt.</translation>
    </message>
    <message>
        <source>This file has other names (hard links) elsewhere. Hiding it would leave its contents readable under those names, so it was left where it is.</source>
        <translation>Diese Datei hat an anderer Stelle weitere Namen (harte Links). Beim Verbergen bliebe ihr Inhalt unter diesen Namen lesbar, daher wurde sie an ihrem Ort gelassen.</translation>
    </message>
    <message>
        <source>A storage folder could not be created in the library. Check that there is enough free disk space.</source>
        <translation>In der Bibliothek konnte kein Speicherordner angelegt werden. Prüfen Sie, ob genügend Speicherplatz frei ist.</translation>
    </message>
    <message>
        <source>The folder name could not be stored; it may be too long. Rename the folder, then try again. Nothing was hidden.</source>
        <translation>Der Ordnername konnte nicht gespeichert werden; er ist möglicherweise zu lang. Benennen Sie den Ordner um und versuchen Sie es erneut. Es wurde nichts verborgen.</translation>
    </message>
    <message>
        <source>Not every file in the folder could be hidden, so the folder was left where it was.</source>
        <translation>Nicht alle Dateien des Ordners konnten verborgen werden, daher ist der Ordner an seinem Ort geblieben.</translation>
    </message>
    <message>
        <source>The folder holds no file that can be hidden.</source>
        <translation>Der Ordner enthält keine Datei, die verborgen werden kann.</translation>
    </message>
    <message>
        <source>This file belongs to Tolvex itself and can&apos;t be hidden.</source>
        <translation>Diese Datei gehört zu Tolvex selbst und kann nicht verborgen werden.</translation>
    </message>
    <message>
        <source>The folder&apos;s files were hidden, but the empty folder could not be removed. You can delete it yourself.</source>
        <translation>Die Dateien des Ordners wurden verborgen, aber der leere Ordner konnte nicht entfernt werden. Sie können ihn selbst löschen.</translation>
    </message>
    <message>
        <source>The files were copied, but one file could not be removed afterwards. Check that you are allowed to delete it.</source>
        <translation>Die Dateien wurden kopiert, aber eine Datei konnte danach nicht entfernt werden. Prüfen Sie, ob Sie sie löschen dürfen.</translation>
    </message>
    <message>
        <source>The folder&apos;s files were hidden, but the folder itself could not be removed from its original location.</source>
        <translation>Die Dateien des Ordners wurden verborgen, aber der Ordner selbst konnte nicht von seinem ursprünglichen Ort entfernt werden.</translation>
    </message>
    <message>
        <source>The folder was hidden except for what is listed below, which stays where it is, together with the folders that hold it.</source>
        <translation>Der Ordner wurde verborgen, bis auf das unten Genannte: Es bleibt an seinem Ort, zusammen mit den Ordnern, die es enthalten.</translation>
    </message>
    <message>
        <source>Nothing in the folder could be hidden. It stays where it is, with what is listed below.</source>
        <translation>Nichts in dem Ordner konnte verborgen werden. Er bleibt an seinem Ort, mit dem unten Genannten.</translation>
    </message>
    <message>
        <source>Changed, moved or deleted while the folder was being hidden. Try again once nothing writes to them:</source>
        <translation>Während des Verbergens geändert, verschoben oder gelöscht. Versuchen Sie es erneut, sobald nichts mehr in sie schreibt:</translation>
    </message>
    <message>
        <source>Files with other names (hard links) elsewhere; hiding them would leave their contents readable there:</source>
        <translation>Dateien mit weiteren Namen (harten Links) an anderer Stelle; beim Verbergen bliebe ihr Inhalt dort lesbar:</translation>
    </message>
    <message>
        <source>Could not be read (you may not be allowed to read them):</source>
        <translation>Konnten nicht gelesen werden (möglicherweise fehlt Ihnen die Leseberechtigung):</translation>
    </message>
    <message>
        <source>Lie too deep: their paths are longer than the system allows:</source>
        <translation>Liegen zu tief: Ihre Pfade sind länger, als das System erlaubt:</translation>
    </message>
    <message>
        <source>Not every file in the folder could be processed; some may already be back in place. Please check the folder at its original location.</source>
        <translation>Nicht alle Dateien des Ordners konnten verarbeitet werden; einige sind möglicherweise schon wieder an ihrem Platz. Bitte prüfen Sie den Ordner an seinem ursprünglichen Ort.</translation>
    </message>
    <message>
        <source>Some items could not be restored; others were already restored to their original locations.</source>
        <translation>Einige Objekte konnten nicht wiederhergestellt werden; die übrigen wurden bereits an ihrem ursprünglichen Ort wiederhergestellt.</translation>
    </message>
    <message>
        <source>A folder on the way to the original location now leads somewhere else (a link may have been put in its place), so the file was not restored there. Put the folder back, then try again.</source>
        <translation>Ein Ordner auf dem Weg zum ursprünglichen Ort führt jetzt woandershin (vielleicht wurde an seine Stelle eine Verknüpfung gesetzt), daher wurde die Datei dort nicht wiederhergestellt. Stellen Sie den Ordner wieder her und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>An item with the same name already exists at the original location. Move or rename it, then try again.</source>
        <translation>Am ursprünglichen Ort gibt es bereits ein Objekt mit demselben Namen. Verschieben oder benennen Sie es um und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The location of the stored copy could not be read. The item may have been hidden with a different password.</source>
        <translation>Der Speicherort der gespeicherten Kopie konnte nicht gelesen werden. Möglicherweise wurde das Objekt mit einem anderen Passwort verborgen.</translation>
    </message>
    <message>
        <source>The original location of this item could not be read. The item may have been hidden with a different password.</source>
        <translation>Der ursprüngliche Ort dieses Objekts konnte nicht gelesen werden. Möglicherweise wurde es mit einem anderen Passwort verborgen.</translation>
    </message>
    <message>
        <source>The file was restored, but the library database could not be updated.</source>
        <translation>Die Datei wurde wiederhergestellt, aber die Datenbank der Bibliothek konnte nicht aktualisiert werden.</translation>
    </message>
    <message>
        <source>The file was restored, but its encrypted copy could not be removed from the library.</source>
        <translation>Die Datei wurde wiederhergestellt, aber ihre verschlüsselte Kopie konnte nicht aus der Bibliothek entfernt werden.</translation>
    </message>
    <message>
        <source>An item with the same name already exists at the destination. Move or rename it, then try again.</source>
        <translation>Am Zielort gibt es bereits ein Objekt mit demselben Namen. Verschieben oder benennen Sie es um und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The file could not be read. It may have been moved or deleted.</source>
        <translation>Die Datei konnte nicht gelesen werden. Möglicherweise wurde sie verschoben oder gelöscht.</translation>
    </message>
    <message>
        <source>The file could not be copied. Check that there is enough free disk space and that you are allowed to read the file.</source>
        <translation>Die Datei konnte nicht kopiert werden. Prüfen Sie, ob genügend Speicherplatz frei ist und ob Sie die Datei lesen dürfen.</translation>
    </message>
    <message>
        <source>The copy could not be completed. Please try again.</source>
        <translation>Die Kopie konnte nicht abgeschlossen werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The copied file could not be read back. Please try again.</source>
        <translation>Die kopierte Datei konnte nicht gelesen werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The file could not be decrypted. The password may not match, or the stored copy may be damaged.</source>
        <translation>Die Datei konnte nicht entschlüsselt werden. Möglicherweise passt das Passwort nicht oder die gespeicherte Kopie ist beschädigt.</translation>
    </message>
    <message>
        <source>A temporary copy could not be removed. Please try again.</source>
        <translation>Eine temporäre Kopie konnte nicht entfernt werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The encrypted copy could not be written. Check that there is enough free disk space.</source>
        <translation>Die verschlüsselte Kopie konnte nicht geschrieben werden. Prüfen Sie, ob genügend Speicherplatz frei ist.</translation>
    </message>
    <message>
        <source>The restored file could not be written. Check that there is enough free disk space and that you are allowed to write to the original location.</source>
        <translation>Die wiederhergestellte Datei konnte nicht geschrieben werden. Prüfen Sie, ob genügend Speicherplatz frei ist und ob Sie am ursprünglichen Ort schreiben dürfen.</translation>
    </message>
    <message>
        <source>The library is locked. Unlock it with your password, then try again.</source>
        <translation>Die Bibliothek ist gesperrt. Entsperren Sie sie mit Ihrem Passwort und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The item&apos;s name contains characters that cannot be stored. Rename it, then try again.</source>
        <translation>Der Name des Objekts enthält Zeichen, die nicht gespeichert werden können. Benennen Sie es um und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>Some items of the label could not be removed from the list.</source>
        <translation>Einige Objekte des Labels konnten nicht aus der Liste entfernt werden.</translation>
    </message>
    <message>
        <source>Some items of the label could not be restored. They remain hidden under the label.</source>
        <translation>Einige Objekte des Labels konnten nicht wiederhergestellt werden. Sie bleiben unter dem Label verborgen.</translation>
    </message>
    <message>
        <source>The items could not be removed from the list.</source>
        <translation>Die Objekte konnten nicht aus der Liste entfernt werden.</translation>
    </message>
    <message>
        <source>The password file could not be saved. Check that there is enough free disk space.</source>
        <translation>Die Passwortdatei konnte nicht gespeichert werden. Prüfen Sie, ob genügend Speicherplatz frei ist.</translation>
    </message>
    <message>
        <source>The password file could not be created.</source>
        <translation>Die Passwortdatei konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>The password file could not be read. It may be damaged.</source>
        <translation>Die Passwortdatei konnte nicht gelesen werden. Sie ist möglicherweise beschädigt.</translation>
    </message>
    <message>
        <source>The label list could not be created from its template.</source>
        <translation>Die Label-Liste konnte nicht aus ihrer Vorlage erstellt werden.</translation>
    </message>
    <message>
        <source>The label name could not be encrypted.</source>
        <translation>Der Labelname konnte nicht verschlüsselt werden.</translation>
    </message>
    <message>
        <source>The label list could not be created.</source>
        <translation>Die Label-Liste konnte nicht erstellt werden.</translation>
    </message>
    <message>
        <source>The label list could not be saved.</source>
        <translation>Die Label-Liste konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>No keyring is available. Start your desktop&apos;s keyring service, then try again.</source>
        <translation>Es ist kein Schlüsselbund verfügbar. Starten Sie den Schlüsselbunddienst Ihrer Arbeitsumgebung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The keyring is locked. Unlock it, then try again.</source>
        <translation>Der Schlüsselbund ist gesperrt. Entsperren Sie ihn und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Access to the keyring was refused.</source>
        <translation>Der Zugriff auf den Schlüsselbund wurde verweigert.</translation>
    </message>
    <message>
        <source>The keyring did not answer. Check that it is running and unlocked, then try again.</source>
        <translation>Der Schlüsselbund hat nicht geantwortet. Prüfen Sie, ob er läuft und entsperrt ist, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The keyring reported an error. Please try again.</source>
        <translation>Der Schlüsselbund hat einen Fehler gemeldet. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Einblenden</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Passwort anzeigen</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Passwort verbergen</translation>
    </message>
    <message>
        <source>%1 of %2 items could not be completed.</source>
        <translation>%1 von %2 Objekten konnten nicht verarbeitet werden.</translation>
    </message>
    <message>
        <source>%1 (%2 of %3)</source>
        <translation>%1 (%2 von %3)</translation>
    </message>
    <message>
        <source>The item could not be read. It may have been moved or deleted.</source>
        <translation>Das Objekt konnte nicht gelesen werden. Es wurde möglicherweise verschoben oder gelöscht.</translation>
    </message>
    <message>
        <source>A label with this name already exists. Choose another name.</source>
        <translation>Es gibt bereits ein Label mit diesem Namen. Wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>Enter a name for the label.</source>
        <translation>Geben Sie einen Namen für das Label ein.</translation>
    </message>
    <message>
        <source>This name is reserved. Choose another name.</source>
        <translation>Dieser Name ist reserviert. Wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>The list of categories and labels could not be read. Lock Tolvex and unlock it again.</source>
        <translation>Die Liste der Kategorien und Labels konnte nicht gelesen werden. Sperren Sie Tolvex und entsperren Sie es erneut.</translation>
    </message>
    <message>
        <source>The library database (db.sqlite3 in the data folder) can&apos;t be opened for changes. The file or the folder may be read-only or belong to another user.</source>
        <translation>Die Datenbank der Bibliothek (db.sqlite3 im Datenordner) kann nicht zum Ändern geöffnet werden. Die Datei oder der Ordner ist möglicherweise schreibgeschützt oder gehört einem anderen Benutzer.</translation>
    </message>
    <message>
        <source>The library database (db.sqlite3 in the data folder) can&apos;t be read. The file may be damaged, or the folder may be read-only.</source>
        <translation>Die Datenbank der Bibliothek (db.sqlite3 im Datenordner) kann nicht gelesen werden. Die Datei ist möglicherweise beschädigt, oder der Ordner ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>The library database (db.sqlite3 in the data folder) is empty or was replaced, while the library folder (.Zovo) still holds hidden files.</source>
        <translation>Die Datenbank der Bibliothek (db.sqlite3 im Datenordner) ist leer oder wurde ersetzt, während der Bibliotheksordner (.Zovo) noch verborgene Dateien enthält.</translation>
    </message>
    <message>
        <source>Nothing was changed. Until the database can be used, Tolvex shows no items and hides, restores or removes nothing.</source>
        <translation>Es wurde nichts geändert. Solange die Datenbank nicht verwendet werden kann, zeigt Tolvex keine Objekte an, verbirgt nichts, stellt nichts wieder her und entfernt nichts.</translation>
    </message>
    <message>
        <source>Data folder: %1</source>
        <translation>Datenordner: %1</translation>
    </message>
    <message>
        <source>To fix this, make the data folder and its files writable, or put back your backup of the data folder. Then quit Tolvex and start it again.</source>
        <translation>Um das zu beheben, machen Sie den Datenordner und seine Dateien beschreibbar, oder legen Sie Ihre Sicherung des Datenordners zurück. Beenden Sie Tolvex dann und starten Sie es neu.</translation>
    </message>
    <message>
        <source>Tolvex will quit as soon as the files being moved are in place.</source>
        <translation>Tolvex wird beendet, sobald die Dateien, die gerade verschoben werden, an ihrem Platz sind.</translation>
    </message>
    <message>
        <source>Some items of this label could not be restored or taken off the list, so the label was kept.</source>
        <translation>Einige Objekte dieses Labels konnten nicht wiederhergestellt oder aus der Liste entfernt werden, daher wurde das Label behalten.</translation>
    </message>
    <message>
        <source>Your password is correct, but the key to your hidden files could not be opened. The password file may be damaged.</source>
        <translation>Das Passwort ist richtig, aber der Schlüssel zu Ihren verborgenen Dateien ließ sich nicht öffnen. Die Passwortdatei ist möglicherweise beschädigt.</translation>
    </message>
    <message>
        <source>The password file is damaged and no good copy of it was found, so Tolvex can&apos;t be unlocked. Your hidden files have not been changed.</source>
        <translation>Die Passwortdatei ist beschädigt, und es wurde keine intakte Kopie davon gefunden. Tolvex kann daher nicht entsperrt werden. Ihre verborgenen Dateien wurden nicht verändert.</translation>
    </message>
    <message>
        <source>Lock Tolvex</source>
        <translation>Tolvex sperren</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Suche löschen</translation>
    </message>
    <message>
        <source>Categories and labels</source>
        <translation>Kategorien und Labels</translation>
    </message>
    <message>
        <source>Your password was changed, but the new password hint could not be saved.</source>
        <translation>Ihr Passwort wurde geändert, aber der neue Passworthinweis konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Your new password could not be kept in the keyring, so the old copy there was removed.</source>
        <translation>Das neue Passwort konnte nicht im Schlüsselbund gespeichert werden. Die alte Kopie dort wurde daher entfernt.</translation>
    </message>
    <message>
        <source>Your new password could not be kept in the keyring, and the old copy there could not be removed either. To remove it, open Keyring Settings and click Close.</source>
        <translation>Das neue Passwort konnte nicht im Schlüsselbund gespeichert werden, und die alte Kopie dort ließ sich auch nicht entfernen. Um sie zu entfernen, öffnen Sie die Schlüsselbund-Einstellungen und klicken Sie auf „Schließen“.</translation>
    </message>
    <message>
        <source>Preparing the preview…</source>
        <translation>Vorschau wird vorbereitet …</translation>
    </message>
    <message>
        <source>This item can&apos;t be previewed.</source>
        <translation>Für dieses Objekt ist keine Vorschau möglich.</translation>
    </message>
    <message>
        <source>This file is too large to preview (%1). Files up to %2 are previewed.</source>
        <translation>Diese Datei ist zu groß für eine Vorschau (%1). Eine Vorschau gibt es für Dateien bis %2.</translation>
    </message>
    <message>
        <source>File information</source>
        <translation>Dateiinformationen</translation>
    </message>
    <message>
        <source>The item was not hidden: Tolvex could not write a file into its folder, so it could never put the item back there. Check that you are allowed to write to the folder; some drives, such as phones and some network shares, can&apos;t take a file back.</source>
        <translation>Das Objekt wurde nicht verborgen: Tolvex konnte keine Datei in seinen Ordner schreiben und könnte es daher nie dorthin zurücklegen. Prüfen Sie, ob Sie in den Ordner schreiben dürfen; manche Laufwerke, etwa Telefone und manche Netzwerkfreigaben, nehmen keine Datei zurück.</translation>
    </message>
    <message>
        <source>This is a symbolic link, not a file or folder, so it was not hidden. To hide what it points to, add that file or folder itself.</source>
        <translation>Dies ist ein symbolischer Link, keine Datei und kein Ordner, daher wurde er nicht verborgen. Um zu verbergen, worauf er verweist, fügen Sie diese Datei oder diesen Ordner selbst hinzu.</translation>
    </message>
    <message>
        <source>This is Tolvex&apos;s own library folder (or a folder that holds nothing else), and it can&apos;t be hidden. Nothing was changed.</source>
        <translation>Dies ist der Bibliotheksordner von Tolvex selbst (oder ein Ordner, der nichts anderes enthält) und kann nicht verborgen werden. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>The folder this file was hidden from no longer exists, so the file was not restored and stays hidden. Create the folder again, then try again.</source>
        <translation>Der Ordner, aus dem diese Datei verborgen wurde, existiert nicht mehr, daher wurde die Datei nicht wiederhergestellt und bleibt verborgen. Legen Sie den Ordner neu an und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The file changed while it was being copied, so it was not hidden and was left as it is. Try again once nothing is writing to it.</source>
        <translation>Die Datei hat sich geändert, während sie kopiert wurde, daher wurde sie nicht verborgen und blieb unverändert. Versuchen Sie es erneut, wenn nichts mehr in sie schreibt.</translation>
    </message>
</context>
</TS>
