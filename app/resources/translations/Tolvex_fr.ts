<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en_US">
<context>
    <name>English</name>
    <message>
        <source>Tolvex</source>
        <translation>Tolvex</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Tolvex is still working. Please wait.</source>
        <translation>Tolvex est encore en cours de traitement. Veuillez patienter.</translation>
    </message>
    <message>
        <source>Operation failed</source>
        <translation>L&apos;opération a échoué</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Unlock Tolvex</source>
        <translation>Déverrouiller Tolvex</translation>
    </message>
    <message>
        <source>Tolvex Password</source>
        <translation>Mot de passe Tolvex</translation>
    </message>
    <message>
        <source>Please enter your password.</source>
        <translation>Veuillez saisir votre mot de passe.</translation>
    </message>
    <message>
        <source>Enter your password to unlock Tolvex.</source>
        <translation>Saisissez votre mot de passe pour déverrouiller Tolvex.</translation>
    </message>
    <message>
        <source>Enter the password again.</source>
        <translation>Saisissez à nouveau le mot de passe.</translation>
    </message>
    <message>
        <source>Set up a password for Tolvex.</source>
        <translation>Définissez un mot de passe pour Tolvex.</translation>
    </message>
    <message>
        <source>Password hint</source>
        <translation>Indice du mot de passe</translation>
    </message>
    <message>
        <source>The password hint is too long. Use at most 20 characters.</source>
        <translation>L&apos;indice du mot de passe est trop long. Utilisez 20 caractères au maximum.</translation>
    </message>
    <message>
        <source>The passwords do not match. Please enter them again.</source>
        <translation>Les mots de passe ne correspondent pas. Saisissez-les à nouveau.</translation>
    </message>
    <message>
        <source>Create Library</source>
        <translation>Créer la bibliothèque</translation>
    </message>
    <message>
        <source>The library could not be created. Please try again.</source>
        <translation>Impossible de créer la bibliothèque. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>Without your password, hidden files cannot be restored. A password kept in the keyring can be read by anyone who uses your account.</source>
        <translation>Sans votre mot de passe, les fichiers masqués ne peuvent pas être restaurés. Un mot de passe conservé dans le trousseau peut être lu par toute personne utilisant votre compte.</translation>
    </message>
    <message>
        <source>Keep the Tolvex password in your keyring</source>
        <translation>Conserver le mot de passe Tolvex dans le trousseau</translation>
    </message>
    <message>
        <source>Current password</source>
        <translation>Mot de passe actuel</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Nouveau mot de passe</translation>
    </message>
    <message>
        <source>Confirm new password</source>
        <translation>Confirmer le nouveau mot de passe</translation>
    </message>
    <message>
        <source>Maximum 20 characters</source>
        <translation>20 caractères maximum</translation>
    </message>
    <message>
        <source>The current password is incorrect.</source>
        <translation>Le mot de passe actuel est incorrect.</translation>
    </message>
    <message>
        <source>The new passwords do not match.</source>
        <translation>Les nouveaux mots de passe ne correspondent pas.</translation>
    </message>
    <message>
        <source>The new password must be different from the current one.</source>
        <translation>Le nouveau mot de passe doit être différent de l&apos;actuel.</translation>
    </message>
    <message>
        <source>Your password has been changed.</source>
        <translation>Votre mot de passe a été modifié.</translation>
    </message>
    <message>
        <source>The password could not be changed.</source>
        <translation>Impossible de modifier le mot de passe.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Change Password…</source>
        <translation>Modifier le mot de passe…</translation>
    </message>
    <message>
        <source>Keyring Settings…</source>
        <translation>Réglages du trousseau…</translation>
    </message>
    <message>
        <source>Open Tolvex</source>
        <translation>Ouvrir Tolvex</translation>
    </message>
    <message>
        <source>Show Panel</source>
        <translation>Afficher le panneau</translation>
    </message>
    <message>
        <source>Quit Tolvex</source>
        <translation>Quitter Tolvex</translation>
    </message>
    <message>
        <source>The library database could not be read.</source>
        <translation>Impossible de lire la base de données de la bibliothèque.</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Tous les fichiers</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Médias</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Autres</translation>
    </message>
    <message>
        <source>Add Label</source>
        <translation>Ajouter une étiquette</translation>
    </message>
    <message>
        <source>Rename Label</source>
        <translation>Renommer l&apos;étiquette</translation>
    </message>
    <message>
        <source>Delete Label</source>
        <translation>Supprimer l&apos;étiquette</translation>
    </message>
    <message>
        <source>New Label</source>
        <translation>Nouvelle étiquette</translation>
    </message>
    <message>
        <source>Delete this label? Its hidden items are restored to their original locations, and all its items are removed from the list.</source>
        <translation>Supprimer cette étiquette ? Ses éléments masqués seront restaurés à leur emplacement d&apos;origine et tous ses éléments seront retirés de la liste.</translation>
    </message>
    <message>
        <source>The label could not be changed.</source>
        <translation>Impossible de modifier l&apos;étiquette.</translation>
    </message>
    <message>
        <source>The label could not be added.</source>
        <translation>Impossible d&apos;ajouter l&apos;étiquette.</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Trier par</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>Date d&apos;ajout</translation>
    </message>
    <message>
        <source>Original Location</source>
        <translation>Emplacement d&apos;origine</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Visibility</source>
        <translation>Visibilité</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>Croissant</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Décroissant</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Tout désélectionner</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Hide All</source>
        <translation>Tout masquer</translation>
    </message>
    <message>
        <source>Hide Selected</source>
        <translation>Masquer la sélection</translation>
    </message>
    <message>
        <source>Unhide Selected</source>
        <translation>Restaurer la sélection</translation>
    </message>
    <message>
        <source>Remove Selected from List</source>
        <translation>Retirer la sélection de la liste</translation>
    </message>
    <message>
        <source>Unhide the selected items before removing them from the list.</source>
        <translation>Restaurez les éléments sélectionnés avant de les retirer de la liste.</translation>
    </message>
    <message>
        <source>The item could not be shown in the file manager. It may have been moved or deleted.</source>
        <translation>Impossible d&apos;afficher l&apos;élément dans le gestionnaire de fichiers. Il a peut-être été déplacé ou supprimé.</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Modifié le</translation>
    </message>
    <message>
        <source>Last accessed</source>
        <translation>Dernier accès</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Drag files or folders here</source>
        <translation>Faites glisser des fichiers ou des dossiers ici</translation>
    </message>
    <message>
        <source>or click Add to choose them</source>
        <translation>ou cliquez sur Ajouter pour les choisir</translation>
    </message>
    <message>
        <source>Add file or folder</source>
        <translation>Ajouter un fichier ou un dossier</translation>
    </message>
    <message>
        <source>This item does not belong in this category. Add it under All Files or under its matching category.</source>
        <translation>Cet élément n&apos;appartient pas à cette catégorie. Ajoutez-le dans Tous les fichiers ou dans la catégorie correspondante.</translation>
    </message>
    <message>
        <source>The item could not be hidden or restored. An item with the same name may already exist at its original location.</source>
        <translation>Impossible de masquer ou de restaurer l&apos;élément. Un élément portant le même nom existe peut-être déjà à son emplacement d&apos;origine.</translation>
    </message>
    <message>
        <source>This item is already in the list. There is no need to add it again.</source>
        <translation>Cet élément figure déjà dans la liste. Inutile de l&apos;ajouter à nouveau.</translation>
    </message>
    <message>
        <source>The item could not be recorded in the library database. It was left where it was.</source>
        <translation>Impossible d&apos;enregistrer l&apos;élément dans la base de données de la bibliothèque. Il est resté à son emplacement.</translation>
    </message>
    <message>
        <source>The item was hidden, but the original could not be deleted. Check that you are allowed to delete it, then delete it yourself.</source>
        <translation>L&apos;élément a été masqué, mais l&apos;original n&apos;a pas pu être supprimé. Vérifiez que vous avez le droit de le supprimer, puis supprimez-le vous-même.</translation>
    </message>
    <message>
        <source>The file changed, or was moved or deleted, while it was being hidden, so it was not hidden and was left as it is. Try again once nothing writes to it.</source>
        <translation>Le fichier a été modifié, déplacé ou supprimé pendant qu&apos;il était masqué : il n&apos;a donc pas été masqué et a été laissé tel quel. Réessayez quand plus rien n&apos;y écrit.</translation>
    </message>
    <message>
        <source>This file has other names (hard links) elsewhere. Hiding it would leave its contents readable under those names, so it was left where it is.</source>
        <translation>Ce fichier porte d&apos;autres noms (liens physiques) ailleurs. Le masquer laisserait son contenu lisible sous ces noms : il a donc été laissé à sa place.</translation>
    </message>
    <message>
        <source>A storage folder could not be created in the library. Check that there is enough free disk space.</source>
        <translation>Impossible de créer un dossier de stockage dans la bibliothèque. Vérifiez qu&apos;il reste assez d&apos;espace disque.</translation>
    </message>
    <message>
        <source>The folder name could not be stored; it may be too long. Rename the folder, then try again. Nothing was hidden.</source>
        <translation>Le nom du dossier n&apos;a pas pu être enregistré ; il est peut-être trop long. Renommez le dossier, puis réessayez. Rien n&apos;a été masqué.</translation>
    </message>
    <message>
        <source>Not every file in the folder could be hidden, so the folder was left where it was.</source>
        <translation>Certains fichiers du dossier n&apos;ont pas pu être masqués ; le dossier est donc resté à son emplacement.</translation>
    </message>
    <message>
        <source>The folder holds no file that can be hidden.</source>
        <translation>Le dossier ne contient aucun fichier pouvant être masqué.</translation>
    </message>
    <message>
        <source>This file belongs to Tolvex itself and can&apos;t be hidden.</source>
        <translation>Ce fichier appartient à Tolvex lui-même et ne peut pas être masqué.</translation>
    </message>
    <message>
        <source>The folder&apos;s files were hidden, but the empty folder could not be removed. You can delete it yourself.</source>
        <translation>Les fichiers du dossier ont été masqués, mais le dossier vide n&apos;a pas pu être supprimé. Vous pouvez le supprimer vous-même.</translation>
    </message>
    <message>
        <source>The files were copied, but one file could not be removed afterwards. Check that you are allowed to delete it.</source>
        <translation>Les fichiers ont été copiés, mais l&apos;un d&apos;eux n&apos;a pas pu être supprimé ensuite. Vérifiez que vous avez le droit de le supprimer.</translation>
    </message>
    <message>
        <source>The folder&apos;s files were hidden, but the folder itself could not be removed from its original location.</source>
        <translation>Les fichiers du dossier ont été masqués, mais le dossier lui-même n&apos;a pas pu être supprimé de son emplacement d&apos;origine.</translation>
    </message>
    <message>
        <source>The folder was hidden except for what is listed below, which stays where it is, together with the folders that hold it.</source>
        <translation>Le dossier a été masqué, sauf ce qui est indiqué ci-dessous, qui reste à sa place avec les dossiers qui le contiennent.</translation>
    </message>
    <message>
        <source>Nothing in the folder could be hidden. It stays where it is, with what is listed below.</source>
        <translation>Rien dans le dossier n&apos;a pu être masqué. Il reste à sa place, avec ce qui est indiqué ci-dessous.</translation>
    </message>
    <message>
        <source>Changed, moved or deleted while the folder was being hidden. Try again once nothing writes to them:</source>
        <translation>Modifiés, déplacés ou supprimés pendant que le dossier était masqué. Réessayez quand plus rien n&apos;y écrit :</translation>
    </message>
    <message>
        <source>Files with other names (hard links) elsewhere; hiding them would leave their contents readable there:</source>
        <translation>Fichiers portant d&apos;autres noms (liens physiques) ailleurs ; les masquer laisserait leur contenu lisible là-bas :</translation>
    </message>
    <message>
        <source>Could not be read (you may not be allowed to read them):</source>
        <translation>N&apos;ont pas pu être lus (vous n&apos;avez peut-être pas le droit de les lire) :</translation>
    </message>
    <message>
        <source>Lie too deep: their paths are longer than the system allows:</source>
        <translation>Sont trop profonds : leurs chemins sont plus longs que ce que le système permet :</translation>
    </message>
    <message>
        <source>Not every file in the folder could be processed; some may already be back in place. Please check the folder at its original location.</source>
        <translation>Certains fichiers du dossier n&apos;ont pas pu être traités ; d&apos;autres sont peut-être déjà revenus à leur place. Vérifiez le dossier à son emplacement d&apos;origine.</translation>
    </message>
    <message>
        <source>Some items could not be restored; others were already restored to their original locations.</source>
        <translation>Certains éléments n&apos;ont pas pu être restaurés ; les autres ont déjà été restaurés à leur emplacement d&apos;origine.</translation>
    </message>
    <message>
        <source>A folder on the way to the original location now leads somewhere else (a link may have been put in its place), so the file was not restored there. Put the folder back, then try again.</source>
        <translation>Un dossier sur le chemin de l&apos;emplacement d&apos;origine mène désormais ailleurs (un lien a peut-être été mis à sa place) : le fichier n&apos;y a donc pas été restauré. Remettez le dossier en place, puis réessayez.</translation>
    </message>
    <message>
        <source>An item with the same name already exists at the original location. Move or rename it, then try again.</source>
        <translation>Un élément portant le même nom existe déjà à l&apos;emplacement d&apos;origine. Déplacez-le ou renommez-le, puis réessayez.</translation>
    </message>
    <message>
        <source>The location of the stored copy could not be read. The item may have been hidden with a different password.</source>
        <translation>Impossible de lire l&apos;emplacement de la copie conservée. L&apos;élément a peut-être été masqué avec un autre mot de passe.</translation>
    </message>
    <message>
        <source>The original location of this item could not be read. The item may have been hidden with a different password.</source>
        <translation>Impossible de lire l&apos;emplacement d&apos;origine de cet élément. Il a peut-être été masqué avec un autre mot de passe.</translation>
    </message>
    <message>
        <source>The file was restored, but the library database could not be updated.</source>
        <translation>Le fichier a été restauré, mais la base de données de la bibliothèque n&apos;a pas pu être mise à jour.</translation>
    </message>
    <message>
        <source>The file was restored, but its encrypted copy could not be removed from the library.</source>
        <translation>Le fichier a été restauré, mais sa copie chiffrée n&apos;a pas pu être supprimée de la bibliothèque.</translation>
    </message>
    <message>
        <source>An item with the same name already exists at the destination. Move or rename it, then try again.</source>
        <translation>Un élément portant le même nom existe déjà à la destination. Déplacez-le ou renommez-le, puis réessayez.</translation>
    </message>
    <message>
        <source>The file could not be read. It may have been moved or deleted.</source>
        <translation>Impossible de lire le fichier. Il a peut-être été déplacé ou supprimé.</translation>
    </message>
    <message>
        <source>The file could not be copied. Check that there is enough free disk space and that you are allowed to read the file.</source>
        <translation>Impossible de copier le fichier. Vérifiez qu&apos;il reste assez d&apos;espace disque et que vous avez le droit de lire le fichier.</translation>
    </message>
    <message>
        <source>The copy could not be completed. Please try again.</source>
        <translation>La copie n&apos;a pas pu être terminée. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>The copied file could not be read back. Please try again.</source>
        <translation>Impossible de relire le fichier copié. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>The file could not be decrypted. The password may not match, or the stored copy may be damaged.</source>
        <translation>Impossible de déchiffrer le fichier. Le mot de passe ne correspond peut-être pas, ou la copie conservée est endommagée.</translation>
    </message>
    <message>
        <source>A temporary copy could not be removed. Please try again.</source>
        <translation>Impossible de supprimer une copie temporaire. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>The encrypted copy could not be written. Check that there is enough free disk space.</source>
        <translation>Impossible d&apos;écrire la copie chiffrée. Vérifiez qu&apos;il reste assez d&apos;espace disque.</translation>
    </message>
    <message>
        <source>The restored file could not be written. Check that there is enough free disk space and that you are allowed to write to the original location.</source>
        <translation>Impossible d&apos;écrire le fichier restauré. Vérifiez qu&apos;il reste assez d&apos;espace disque et que vous avez le droit d&apos;écrire à l&apos;emplacement d&apos;origine.</translation>
    </message>
    <message>
        <source>The library is locked. Unlock it with your password, then try again.</source>
        <translation>La bibliothèque est verrouillée. Déverrouillez-la avec votre mot de passe, puis réessayez.</translation>
    </message>
    <message>
        <source>The item&apos;s name contains characters that cannot be stored. Rename it, then try again.</source>
        <translation>Le nom de l&apos;élément contient des caractères qui ne peuvent pas être enregistrés. Renommez-le, puis réessayez.</translation>
    </message>
    <message>
        <source>Some items of the label could not be removed from the list.</source>
        <translation>Certains éléments de l&apos;étiquette n&apos;ont pas pu être retirés de la liste.</translation>
    </message>
    <message>
        <source>Some items of the label could not be restored. They remain hidden under the label.</source>
        <translation>Certains éléments de l&apos;étiquette n&apos;ont pas pu être restaurés. Ils restent masqués sous l&apos;étiquette.</translation>
    </message>
    <message>
        <source>The items could not be removed from the list.</source>
        <translation>Impossible de retirer les éléments de la liste.</translation>
    </message>
    <message>
        <source>The password file could not be saved. Check that there is enough free disk space.</source>
        <translation>Impossible d&apos;enregistrer le fichier du mot de passe. Vérifiez qu&apos;il reste assez d&apos;espace disque.</translation>
    </message>
    <message>
        <source>The password file could not be created.</source>
        <translation>Impossible de créer le fichier du mot de passe.</translation>
    </message>
    <message>
        <source>The password file could not be read. It may be damaged.</source>
        <translation>Impossible de lire le fichier du mot de passe. Il est peut-être endommagé.</translation>
    </message>
    <message>
        <source>The label list could not be created from its template.</source>
        <translation>Impossible de créer la liste des étiquettes à partir de son modèle.</translation>
    </message>
    <message>
        <source>The label name could not be encrypted.</source>
        <translation>Impossible de chiffrer le nom de l&apos;étiquette.</translation>
    </message>
    <message>
        <source>The label list could not be created.</source>
        <translation>Impossible de créer la liste des étiquettes.</translation>
    </message>
    <message>
        <source>The label list could not be saved.</source>
        <translation>Impossible d&apos;enregistrer la liste des étiquettes.</translation>
    </message>
    <message>
        <source>No keyring is available. Start your desktop&apos;s keyring service, then try again.</source>
        <translation>Aucun trousseau n&apos;est disponible. Démarrez le service de trousseau de votre bureau, puis réessayez.</translation>
    </message>
    <message>
        <source>The keyring is locked. Unlock it, then try again.</source>
        <translation>Le trousseau est verrouillé. Déverrouillez-le, puis réessayez.</translation>
    </message>
    <message>
        <source>Access to the keyring was refused.</source>
        <translation>L&apos;accès au trousseau a été refusé.</translation>
    </message>
    <message>
        <source>The keyring did not answer. Check that it is running and unlocked, then try again.</source>
        <translation>Le trousseau n&apos;a pas répondu. Vérifiez qu&apos;il est lancé et déverrouillé, puis réessayez.</translation>
    </message>
    <message>
        <source>The keyring reported an error. Please try again.</source>
        <translation>Le trousseau a signalé une erreur. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Afficher le mot de passe</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Masquer le mot de passe</translation>
    </message>
    <message>
        <source>%1 of %2 items could not be completed.</source>
        <translation>%1 éléments sur %2 n&apos;ont pas pu être traités.</translation>
    </message>
    <message>
        <source>%1 (%2 of %3)</source>
        <translation>%1 (%2 sur %3)</translation>
    </message>
    <message>
        <source>The item could not be read. It may have been moved or deleted.</source>
        <translation>Impossible de lire l&apos;élément. Il a peut-être été déplacé ou supprimé.</translation>
    </message>
    <message>
        <source>A label with this name already exists. Choose another name.</source>
        <translation>Une étiquette porte déjà ce nom. Choisissez-en un autre.</translation>
    </message>
    <message>
        <source>Enter a name for the label.</source>
        <translation>Saisissez un nom pour l&apos;étiquette.</translation>
    </message>
    <message>
        <source>This name is reserved. Choose another name.</source>
        <translation>Ce nom est réservé. Choisissez-en un autre.</translation>
    </message>
    <message>
        <source>The list of categories and labels could not be read. Lock Tolvex and unlock it again.</source>
        <translation>Impossible de lire la liste des catégories et des étiquettes. Verrouillez Tolvex, puis déverrouillez-le à nouveau.</translation>
    </message>
    <message>
        <source>The library database (db.sqlite3 in the data folder) can&apos;t be opened for changes. The file or the folder may be read-only or belong to another user.</source>
        <translation>La base de données de la bibliothèque (db.sqlite3 dans le dossier de données) ne peut pas être ouverte en écriture. Le fichier ou le dossier est peut-être en lecture seule ou appartient à un autre utilisateur.</translation>
    </message>
    <message>
        <source>The library database (db.sqlite3 in the data folder) can&apos;t be read. The file may be damaged, or the folder may be read-only.</source>
        <translation>La base de données de la bibliothèque (db.sqlite3 dans le dossier de données) ne peut pas être lue. Le fichier est peut-être endommagé, ou le dossier en lecture seule.</translation>
    </message>
    <message>
        <source>The library database (db.sqlite3 in the data folder) is empty or was replaced, while the library folder (.Zovo) still holds hidden files.</source>
        <translation>La base de données de la bibliothèque (db.sqlite3 dans le dossier de données) est vide ou a été remplacée, alors que le dossier de la bibliothèque (.Zovo) contient encore des fichiers masqués.</translation>
    </message>
    <message>
        <source>Nothing was changed. Until the database can be used, Tolvex shows no items and hides, restores or removes nothing.</source>
        <translation>Rien n’a été modifié. Tant que la base de données ne peut pas être utilisée, Tolvex n’affiche aucun élément et ne masque, ne restaure ni ne supprime rien.</translation>
    </message>
    <message>
        <source>Data folder: %1</source>
        <translation>Dossier de données : %1</translation>
    </message>
    <message>
        <source>To fix this, make the data folder and its files writable, or put back your backup of the data folder. Then quit Tolvex and start it again.</source>
        <translation>Pour résoudre le problème, rendez le dossier de données et ses fichiers accessibles en écriture, ou remettez en place votre sauvegarde du dossier de données. Quittez ensuite Tolvex et redémarrez-le.</translation>
    </message>
    <message>
        <source>Tolvex will quit as soon as the files being moved are in place.</source>
        <translation>Tolvex quittera dès que les fichiers en cours de déplacement seront en place.</translation>
    </message>
    <message>
        <source>Some items of this label could not be restored or taken off the list, so the label was kept.</source>
        <translation>Certains éléments de cette étiquette n&apos;ont pas pu être restaurés ou retirés de la liste ; l&apos;étiquette a donc été conservée.</translation>
    </message>
    <message>
        <source>Your password is correct, but the key to your hidden files could not be opened. The password file may be damaged.</source>
        <translation>Le mot de passe est correct, mais la clé de vos fichiers masqués n’a pas pu être ouverte. Le fichier de mots de passe est peut-être endommagé.</translation>
    </message>
    <message>
        <source>The password file is damaged and no good copy of it was found, so Tolvex can&apos;t be unlocked. Your hidden files have not been changed.</source>
        <translation>Le fichier de mots de passe est endommagé et aucune copie intacte n’a été trouvée : Tolvex ne peut donc pas être déverrouillé. Vos fichiers masqués n’ont pas été modifiés.</translation>
    </message>
    <message>
        <source>Lock Tolvex</source>
        <translation>Verrouiller Tolvex</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Effacer la recherche</translation>
    </message>
    <message>
        <source>Categories and labels</source>
        <translation>Catégories et étiquettes</translation>
    </message>
    <message>
        <source>Your password was changed, but the new password hint could not be saved.</source>
        <translation>Votre mot de passe a été modifié, mais le nouvel indice du mot de passe n’a pas pu être enregistré.</translation>
    </message>
    <message>
        <source>Your new password could not be kept in the keyring, so the old copy there was removed.</source>
        <translation>Le nouveau mot de passe n’a pas pu être conservé dans le trousseau ; l’ancienne copie qui s’y trouvait a donc été supprimée.</translation>
    </message>
    <message>
        <source>Your new password could not be kept in the keyring, and the old copy there could not be removed either. To remove it, open Keyring Settings and click Close.</source>
        <translation>Le nouveau mot de passe n’a pas pu être conservé dans le trousseau, et l’ancienne copie qui s’y trouve n’a pas pu être supprimée non plus. Pour la supprimer, ouvrez Réglages du trousseau et cliquez sur Fermer.</translation>
    </message>
    <message>
        <source>Preparing the preview…</source>
        <translation>Préparation de l’aperçu…</translation>
    </message>
    <message>
        <source>This item can&apos;t be previewed.</source>
        <translation>Impossible d’afficher l’aperçu de cet élément.</translation>
    </message>
    <message>
        <source>This file is too large to preview (%1). Files up to %2 are previewed.</source>
        <translation>Ce fichier est trop volumineux pour être prévisualisé (%1). L’aperçu est disponible jusqu’à %2.</translation>
    </message>
    <message>
        <source>File information</source>
        <translation>Informations sur le fichier</translation>
    </message>
    <message>
        <source>The item was not hidden: Tolvex could not write a file into its folder, so it could never put the item back there. Check that you are allowed to write to the folder; some drives, such as phones and some network shares, can&apos;t take a file back.</source>
        <translation>L&apos;élément n&apos;a pas été masqué : Tolvex n&apos;a pas pu écrire de fichier dans son dossier et ne pourrait donc jamais l&apos;y remettre. Vérifiez que vous avez le droit d&apos;écrire dans ce dossier ; certains supports, comme les téléphones et certains partages réseau, ne permettent pas d&apos;y remettre un fichier.</translation>
    </message>
    <message>
        <source>This is a symbolic link, not a file or folder, so it was not hidden. To hide what it points to, add that file or folder itself.</source>
        <translation>Ceci est un lien symbolique, et non un fichier ou un dossier : il n&apos;a donc pas été masqué. Pour masquer ce vers quoi il pointe, ajoutez ce fichier ou ce dossier lui-même.</translation>
    </message>
    <message>
        <source>This is Tolvex&apos;s own library folder (or a folder that holds nothing else), and it can&apos;t be hidden. Nothing was changed.</source>
        <translation>Ce dossier est la bibliothèque de Tolvex lui-même (ou un dossier qui ne contient rien d&apos;autre) et ne peut pas être masqué. Rien n&apos;a été modifié.</translation>
    </message>
    <message>
        <source>The folder this file was hidden from no longer exists, so the file was not restored and stays hidden. Create the folder again, then try again.</source>
        <translation>Le dossier d&apos;où ce fichier a été masqué n&apos;existe plus : le fichier n&apos;a donc pas été restauré et reste masqué. Recréez le dossier, puis réessayez.</translation>
    </message>
    <message>
        <source>The file changed while it was being copied, so it was not hidden and was left as it is. Try again once nothing is writing to it.</source>
        <translation>Le fichier a changé pendant sa copie : il n&apos;a donc pas été masqué et a été laissé tel quel. Réessayez quand plus rien n&apos;y écrit.</translation>
    </message>
</context>
</TS>
