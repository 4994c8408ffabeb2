<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en_US">
<context>
    <name>English</name>
    <message>
        <source>Tolvex</source>
        <translation>Tolvex</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Tolvex is still working. Please wait.</source>
        <translation>Tolvex todavía está trabajando. Espere, por favor.</translation>
    </message>
    <message>
        <source>Operation failed</source>
        <translation>La operación ha fallado</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Unlock Tolvex</source>
        <translation>Desbloquear Tolvex</translation>
    </message>
    <message>
        <source>Tolvex Password</source>
        <translation>Contraseña de Tolvex</translation>
    </message>
    <message>
        <source>Please enter your password.</source>
        <translation>Introduzca su contraseña.</translation>
    </message>
    <message>
        <source>Enter your password to unlock Tolvex.</source>
        <translation>Introduzca su contraseña para desbloquear Tolvex.</translation>
    </message>
    <message>
        <source>Enter the password again.</source>
        <translation>Vuelva a introducir la contraseña.</translation>
    </message>
    <message>
        <source>Set up a password for Tolvex.</source>
        <translation>Configure una contraseña para Tolvex.</translation>
    </message>
    <message>
        <source>Password hint</source>
        <translation>Pista de contraseña</translation>
    </message>
    <message>
        <source>The password hint is too long. Use at most 20 characters.</source>
        <translation>La pista de contraseña es demasiado larga. Use 20 caracteres como máximo.</translation>
    </message>
    <message>
        <source>The passwords do not match. Please enter them again.</source>
        <translation>Las contraseñas no coinciden. Vuelva a introducirlas.</translation>
    </message>
    <message>
        <source>Create Library</source>
        <translation>Crear biblioteca</translation>
    </message>
    <message>
        <source>The library could not be created. Please try again.</source>
        <translation>No se ha podido crear la biblioteca. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>Without your password, hidden files cannot be restored. A password kept in the keyring can be read by anyone who uses your account.</source>
        <translation>Sin su contraseña no es posible restaurar los archivos ocultos. Cualquier persona que use su cuenta puede leer una contraseña guardada en el llavero.</translation>
    </message>
    <message>
        <source>Keep the Tolvex password in your keyring</source>
        <translation>Guardar la contraseña de Tolvex en el llavero</translation>
    </message>
    <message>
        <source>Current password</source>
        <translation>Contraseña actual</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Nueva contraseña</translation>
    </message>
    <message>
        <source>Confirm new password</source>
        <translation>Confirmar nueva contraseña</translation>
    </message>
    <message>
        <source>Maximum 20 characters</source>
        <translation>Máximo 20 caracteres</translation>
    </message>
    <message>
        <source>The current password is incorrect.</source>
        <translation>La contraseña actual no es correcta.</translation>
    </message>
    <message>
        <source>The new passwords do not match.</source>
        <translation>Las contraseñas nuevas no coinciden.</translation>
    </message>
    <message>
        <source>The new password must be different from the current one.</source>
        <translation>La nueva contraseña debe ser distinta de la actual.</translation>
    </message>
    <message>
        <source>Your password has been changed.</source>
        <translation>Se ha cambiado la contraseña.</translation>
    </message>
    <message>
        <source>The password could not be changed.</source>
        <translation>No se ha podido cambiar la contraseña.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Change Password…</source>
        <translation>Cambiar contraseña…</translation>
    </message>
    <message>
        <source>Keyring Settings…</source>
        <translation>Ajustes del llavero…</translation>
    </message>
    <message>
        <source>Open Tolvex</source>
        <translation>Abrir Tolvex</translation>
    </message>
    <message>
        <source>Show Panel</source>
        <translation>Mostrar panel</translation>
    </message>
    <message>
        <source>Quit Tolvex</source>
        <translation>Salir de Tolvex</translation>
    </message>
    <message>
        <source>The library database could not be read.</source>
        <translation>No se ha podido leer la base de datos de la biblioteca.</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Todos los archivos</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>Documentos</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>Multimedia</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Otros</translation>
    </message>
    <message>
        <source>Add Label</source>
        <translation>Añadir etiqueta</translation>
    </message>
    <message>
        <source>Rename Label</source>
        <translation>Cambiar nombre de la etiqueta</translation>
    </message>
    <message>
        <source>Delete Label</source>
        <translation>Eliminar etiqueta</translation>
    </message>
    <message>
        <source>New Label</source>
        <translation>Nueva etiqueta</translation>
    </message>
    <message>
        <source>Delete this label? Its hidden items are restored to their original locations, and all its items are removed from the list.</source>
        <translation>¿Eliminar esta etiqueta? Sus elementos ocultos se restaurarán en su ubicación original y todos sus elementos se quitarán de la lista.</translation>
    </message>
    <message>
        <source>The label could not be changed.</source>
        <translation>No se ha podido cambiar la etiqueta.</translation>
    </message>
    <message>
        <source>The label could not be added.</source>
        <translation>No se ha podido añadir la etiqueta.</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Ordenar por</translation>
    </message>
    <message>
        <source>Date Added</source>
        <translation>Fecha de adición</translation>
    </message>
    <message>
        <source>Original Location</source>
        <translation>Ubicación original</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Visibility</source>
        <translation>Visibilidad</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>Ascendente</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Descendente</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Deseleccionar todo</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Acciones</translation>
    </message>
    <message>
        <source>Hide All</source>
        <translation>Ocultar todo</translation>
    </message>
    <message>
        <source>Hide Selected</source>
        <translation>Ocultar selección</translation>
    </message>
    <message>
        <source>Unhide Selected</source>
        <translation>Restaurar selección</translation>
    </message>
    <message>
        <source>Remove Selected from List</source>
        <translation>Quitar selección de la lista</translation>
    </message>
    <message>
        <source>Unhide the selected items before removing them from the list.</source>
        <translation>Restaure los elementos seleccionados antes de quitarlos de la lista.</translation>
    </message>
    <message>
        <source>The item could not be shown in the file manager. It may have been moved or deleted.</source>
        <translation>No se ha podido mostrar el elemento en el gestor de archivos. Puede que se haya movido o eliminado.</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Modificado</translation>
    </message>
    <message>
        <source>Last accessed</source>
        <translation>Último acceso</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Etiqueta del archivo</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Drag files or folders here</source>
        <translation>Arrastre aquí archivos o carpetas</translation>
    </message>
    <message>
        <source>or click Add to choose them</source>
        <translation>o haga clic en Añadir para elegirlos</translation>
    </message>
    <message>
        <source>Add file or folder</source>
        <translation>Añadir archivo o carpeta</translation>
    </message>
    <message>
        <source>This item does not belong in this category. Add it under All Files or under its matching category.</source>
        <translation>Este elemento no corresponde a esta categoría. Añádalo en Todos los archivos o en la categoría que le corresponda.</translation>
    </message>
    <message>
        <source>The item could not be hidden or restored. An item with the same name may already exist at its original location.</source>
        <translation>No se ha podido ocultar ni restaurar el elemento. Es posible que ya exista un elemento con el mismo nombre en su ubicación original.</translation>
    </message>
    <message>
        <source>This item is already in the list. There is no need to add it again.</source>
        <translation>Este elemento ya está en la lista. No es necesario volver a añadirlo.</translation>
    </message>
    <message>
        <source>The item could not be recorded in the library database. It was left where it was.</source>
        <translation>No se ha podido registrar el elemento en la base de datos de la biblioteca. Se ha dejado donde estaba.</translation>
    </message>
    <message>
        <source>The item was hidden, but the original could not be deleted. Check that you are allowed to delete it, then delete it yourself.</source>
        <translation>El elemento se ha ocultado, pero no se ha podido eliminar el original. Compruebe que tiene permiso para eliminarlo y elimínelo usted mismo.</translation>
    </message>
    <message>
        <source>The file changed, or was moved or deleted, while it was being hidden, so it was not hidden and was left as it is. Try again once nothing writes to it.</source>
        <translation>El archivo cambió, o se movió o eliminó, mientras se ocultaba, así que no se ha ocultado y se ha dejado tal como está. Vuelva a intentarlo cuando nada esté escribiendo en él.</translation>
    </message>
    <message>
        <source>This file has other names (hard links) elsewhere. Hiding it would leave its contents readable under those names, so it was left where it is.</source>
        <translation>Este archivo tiene otros nombres (enlaces físicos) en otro lugar. Ocultarlo dejaría su contenido legible con esos nombres, así que se ha dejado donde está.</translation>
    </message>
    <message>
        <source>A storage folder could not be created in the library. Check that there is enough free disk space.</source>
        <translation>No se ha podido crear una carpeta de almacenamiento en la biblioteca. Compruebe que hay suficiente espacio libre en el disco.</translation>
    </message>
    <message>
        <source>The folder name could not be stored; it may be too long. Rename the folder, then try again. Nothing was hidden.</source>
        <translation>No se ha podido guardar el nombre de la carpeta; puede que sea demasiado largo. Cambie el nombre de la carpeta e inténtelo de nuevo. No se ha ocultado nada.</translation>
    </message>
    <message>
        <source>Not every file in the folder could be hidden, so the folder was left where it was.</source>
        <translation>No se han podido ocultar todos los archivos de la carpeta, así que la carpeta se ha dejado donde estaba.</translation>
    </message>
    <message>
        <source>The folder holds no file that can be hidden.</source>
        <translation>La carpeta no contiene ningún archivo que se pueda ocultar.</translation>
    </message>
    <message>
        <source>This file belongs to Tolvex itself and can&apos;t be hidden.</source>
        <translation>Este archivo pertenece al propio Tolvex y no se puede ocultar.</translation>
    </message>
    <message>
        <source>The folder&apos;s files were hidden, but the empty folder could not be removed. You can delete it yourself.</source>
        <translation>Los archivos de la carpeta se han ocultado, pero no se ha podido eliminar la carpeta vacía. Puede eliminarla usted mismo.</translation>
    </message>
    <message>
        <source>The files were copied, but one file could not be removed afterwards. Check that you are allowed to delete it.</source>
        <translation>Los archivos se han copiado, pero después no se ha podido eliminar uno de ellos. Compruebe que tiene permiso para eliminarlo.</translation>
    </message>
    <message>
        <source>The folder&apos;s files were hidden, but the folder itself could not be removed from its original location.</source>
        <translation>Los archivos de la carpeta se han ocultado, pero la carpeta en sí no se ha podido eliminar de su ubicación original.</translation>
    </message>
    <message>
        <source>The folder was hidden except for what is listed below, which stays where it is, together with the folders that hold it.</source>
        <translation>La carpeta se ha ocultado, salvo lo que se indica abajo, que se queda donde está junto con las carpetas que lo contienen.</translation>
    </message>
    <message>
        <source>Nothing in the folder could be hidden. It stays where it is, with what is listed below.</source>
        <translation>No se ha podido ocultar nada de la carpeta. Se queda donde está, con lo que se indica abajo.</translation>
    </message>
    <message>
        <source>Changed, moved or deleted while the folder was being hidden. Try again once nothing writes to them:</source>
        <translation>Cambiaron, o se movieron o eliminaron, mientras se ocultaba la carpeta. Vuelva a intentarlo cuando nada esté escribiendo en ellos:</translation>
    </message>
    <message>
        <source>Files with other names (hard links) elsewhere; hiding them would leave their contents readable there:</source>
        <translation>Archivos con otros nombres (enlaces físicos) en otro lugar; ocultarlos dejaría su contenido legible allí:</translation>
    </message>
    <message>
        <source>Could not be read (you may not be allowed to read them):</source>
        <translation>No se han podido leer (puede que no tenga permiso para leerlos):</translation>
    </message>
    <message>
        <source>Lie too deep: their paths are longer than the system allows:</source>
        <translation>Están demasiado anidados: sus rutas son más largas de lo que permite el sistema:</translation>
    </message>
    <message>
        <source>Not every file in the folder could be processed; some may already be back in place. Please check the folder at its original location.</source>
        <translation>No se han podido procesar todos los archivos de la carpeta; puede que algunos ya estén en su sitio. Revise la carpeta en su ubicación original.</translation>
    </message>
    <message>
        <source>Some items could not be restored; others were already restored to their original locations.</source>
        <translation>No se han podido restaurar algunos elementos; los demás ya se han restaurado en su ubicación original.</translation>
    </message>
    <message>
        <source>A folder on the way to the original location now leads somewhere else (a link may have been put in its place), so the file was not restored there. Put the folder back, then try again.</source>
        <translation>Una carpeta en el camino a la ubicación original ahora lleva a otro sitio (puede que se haya puesto un enlace en su lugar), así que el archivo no se restauró allí. Vuelva a poner la carpeta e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>An item with the same name already exists at the original location. Move or rename it, then try again.</source>
        <translation>Ya existe un elemento con el mismo nombre en la ubicación original. Muévalo o cámbiele el nombre e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>The location of the stored copy could not be read. The item may have been hidden with a different password.</source>
        <translation>No se ha podido leer la ubicación de la copia guardada. Puede que el elemento se ocultara con otra contraseña.</translation>
    </message>
    <message>
        <source>The original location of this item could not be read. The item may have been hidden with a different password.</source>
        <translation>No se ha podido leer la ubicación original de este elemento. Puede que se ocultara con otra contraseña.</translation>
    </message>
    <message>
        <source>The file was restored, but the library database could not be updated.</source>
        <translation>El archivo se ha restaurado, pero no se ha podido actualizar la base de datos de la biblioteca.</translation>
    </message>
    <message>
        <source>The file was restored, but its encrypted copy could not be removed from the library.</source>
        <translation>El archivo se ha restaurado, pero no se ha podido eliminar su copia cifrada de la biblioteca.</translation>
    </message>
    <message>
        <source>An item with the same name already exists at the destination. Move or rename it, then try again.</source>
        <translation>Ya existe un elemento con el mismo nombre en el destino. Muévalo o cámbiele el nombre e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>The file could not be read. It may have been moved or deleted.</source>
        <translation>No se ha podido leer el archivo. Puede que se haya movido o eliminado.</translation>
    </message>
    <message>
        <source>The file could not be copied. Check that there is enough free disk space and that you are allowed to read the file.</source>
        <translation>No se ha podido copiar el archivo. Compruebe que hay suficiente espacio libre en el disco y que tiene permiso para leer el archivo.</translation>
    </message>
    <message>
        <source>The copy could not be completed. Please try again.</source>
        <translation>No se ha podido completar la copia. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>The copied file could not be read back. Please try again.</source>
        <translation>No se ha podido volver a leer el archivo copiado. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>The file could not be decrypted. The password may not match, or the stored copy may be damaged.</source>
        <translation>No se ha podido descifrar el archivo. Puede que la contraseña no coincida o que la copia guardada esté dañada.</translation>
    </message>
    <message>
        <source>A temporary copy could not be removed. Please try again.</source>
        <translation>No se ha podido eliminar una copia temporal. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>The encrypted copy could not be written. Check that there is enough free disk space.</source>
        <translation>No se ha podido escribir la copia cifrada. Compruebe que hay suficiente espacio libre en el disco.</translation>
    </message>
    <message>
        <source>The restored file could not be written. Check that there is enough free disk space and that you are allowed to write to the original location.</source>
        <translation>No se ha podido escribir el archivo restaurado. Compruebe que hay suficiente espacio libre en el disco y que tiene permiso para escribir en la ubicación original.</translation>
    </message>
    <message>
        <source>The library is locked. Unlock it with your password, then try again.</source>
        <translation>La biblioteca está bloqueada. Desbloquéela con su contraseña y vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>The item&apos;s name contains characters that cannot be stored. Rename it, then try again.</source>
        <translation>El nombre del elemento contiene caracteres que no se pueden guardar. Cámbiele el nombre y vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>Some items of the label could not be removed from the list.</source>
        <translation>No se han podido quitar de la lista algunos elementos de la etiqueta.</translation>
    </message>
    <message>
        <source>Some items of the label could not be restored. They remain hidden under the label.</source>
        <translation>No se han podido restaurar algunos elementos de la etiqueta. Siguen ocultos en la etiqueta.</translation>
    </message>
    <message>
        <source>The items could not be removed from the list.</source>
        <translation>No se han podido quitar los elementos de la lista.</translation>
    </message>
    <message>
        <source>The password file could not be saved. Check that there is enough free disk space.</source>
        <translation>No se ha podido guardar el archivo de contraseña. Compruebe que hay suficiente espacio libre en el disco.</translation>
    </message>
    <message>
        <source>The password file could not be created.</source>
        <translation>No se ha podido crear el archivo de contraseña.</translation>
    </message>
    <message>
        <source>The password file could not be read. It may be damaged.</source>
        <translation>No se ha podido leer el archivo de contraseña. Puede estar dañado.</translation>
    </message>
    <message>
        <source>The label list could not be created from its template.</source>
        <translation>No se ha podido crear la lista de etiquetas a partir de su plantilla.</translation>
    </message>
    <message>
        <source>The label name could not be encrypted.</source>
        <translation>No se ha podido cifrar el nombre de la etiqueta.</translation>
    </message>
    <message>
        <source>The label list could not be created.</source>
        <translation>No se ha podido crear la lista de etiquetas.</translation>
    </message>
    <message>
        <source>The label list could not be saved.</source>
        <translation>No se ha podido guardar la lista de etiquetas.</translation>
    </message>
    <message>
        <source>No keyring is available. Start your desktop&apos;s keyring service, then try again.</source>
        <translation>No hay ningún llavero disponible. Inicie el servicio de llavero de su escritorio y vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>The keyring is locked. Unlock it, then try again.</source>
        <translation>El llavero está bloqueado. Desbloquéelo y vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>Access to the keyring was refused.</source>
        <translation>Se denegó el acceso al llavero.</translation>
    </message>
    <message>
        <source>The keyring did not answer. Check that it is running and unlocked, then try again.</source>
        <translation>El llavero no respondió. Compruebe que esté en ejecución y desbloqueado, y vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>The keyring reported an error. Please try again.</source>
        <translation>El llavero notificó un error. Vuelva a intentarlo.</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Mostrar contraseña</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Ocultar contraseña</translation>
    </message>
    <message>
        <source>%1 of %2 items could not be completed.</source>
        <translation>No se pudieron completar %1 de %2 elementos.</translation>
    </message>
    <message>
        <source>%1 (%2 of %3)</source>
        <translation>%1 (%2 de %3)</translation>
    </message>
    <message>
        <source>The item could not be read. It may have been moved or deleted.</source>
        <translation>No se pudo leer el elemento. Es posible que se haya movido o eliminado.</translation>
    </message>
    <message>
        <source>A label with this name already exists. Choose another name.</source>
        <translation>Ya existe una etiqueta con este nombre. Elija otro nombre.</translation>
    </message>
    <message>
        <source>Enter a name for the label.</source>
        <translation>Escriba un nombre para la etiqueta.</translation>
    </message>
    <message>
        <source>This name is reserved. Choose another name.</source>
        <translation>Este nombre está reservado. Elija otro nombre.</translation>
    </message>
    <message>
        <source>The list of categories and labels could not be read. Lock Tolvex and unlock it again.</source>
        <translation>No se pudo leer la lista de categorías y etiquetas. Bloquee Tolvex y vuelva a desbloquearlo.</translation>
    </message>
    <message>
        <source>The library database (db.sqlite3 in the data folder) can&apos;t be opened for changes. The file or the folder may be read-only or belong to another user.</source>
        <translation>La base de datos de la biblioteca (db.sqlite3 en la carpeta de datos) no se puede abrir para hacer cambios. Puede que el archivo o la carpeta sean de solo lectura o pertenezcan a otro usuario.</translation>
    </message>
    <message>
        <source>The library database (db.sqlite3 in the data folder) can&apos;t be read. The file may be damaged, or the folder may be read-only.</source>
        <translation>La base de datos de la biblioteca (db.sqlite3 en la carpeta de datos) no se puede leer. Puede que el archivo esté dañado o que la carpeta sea de solo lectura.</translation>
    </message>
    <message>
        <source>The library database (db.sqlite3 in the data folder) is empty or was replaced, while the library folder (.Zovo) still holds hidden files.</source>
        <translation>La base de datos de la biblioteca (db.sqlite3 en la carpeta de datos) está vacía o se ha reemplazado, mientras que la carpeta de la biblioteca (.Zovo) todavía contiene archivos ocultos.</translation>
    </message>
    <message>
        <source>Nothing was changed. Until the database can be used, Tolvex shows no items and hides, restores or removes nothing.</source>
        <translation>No se ha cambiado nada. Mientras no se pueda usar la base de datos, Tolvex no muestra ningún elemento y no oculta, restaura ni elimina nada.</translation>
    </message>
    <message>
        <source>Data folder: %1</source>
        <translation>Carpeta de datos: %1</translation>
    </message>
    <message>
        <source>To fix this, make the data folder and its files writable, or put back your backup of the data folder. Then quit Tolvex and start it again.</source>
        <translation>Para solucionarlo, permita la escritura en la carpeta de datos y sus archivos, o vuelva a poner su copia de seguridad de la carpeta de datos. Después salga de Tolvex y vuelva a iniciarlo.</translation>
    </message>
    <message>
        <source>Tolvex will quit as soon as the files being moved are in place.</source>
        <translation>Tolvex se cerrará en cuanto los archivos que se están moviendo estén en su sitio.</translation>
    </message>
    <message>
        <source>Some items of this label could not be restored or taken off the list, so the label was kept.</source>
        <translation>Algunos elementos de esta etiqueta no se pudieron restaurar ni quitar de la lista, por lo que se ha conservado la etiqueta.</translation>
    </message>
    <message>
        <source>Your password is correct, but the key to your hidden files could not be opened. The password file may be damaged.</source>
        <translation>La contraseña es correcta, pero no se pudo abrir la clave de sus archivos ocultos. Es posible que el archivo de contraseñas esté dañado.</translation>
    </message>
    <message>
        <source>The password file is damaged and no good copy of it was found, so Tolvex can&apos;t be unlocked. Your hidden files have not been changed.</source>
        <translation>El archivo de contraseñas está dañado y no se encontró ninguna copia en buen estado, así que Tolvex no se puede desbloquear. Sus archivos ocultos no se han modificado.</translation>
    </message>
    <message>
        <source>Lock Tolvex</source>
        <translation>Bloquear Tolvex</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Borrar búsqueda</translation>
    </message>
    <message>
        <source>Categories and labels</source>
        <translation>Categorías y etiquetas</translation>
    </message>
    <message>
        <source>Your password was changed, but the new password hint could not be saved.</source>
        <translation>Se ha cambiado la contraseña, pero no se pudo guardar la nueva pista de contraseña.</translation>
    </message>
    <message>
        <source>Your new password could not be kept in the keyring, so the old copy there was removed.</source>
        <translation>No se pudo guardar la nueva contraseña en el llavero, así que se eliminó la copia antigua que había allí.</translation>
    </message>
    <message>
        <source>Your new password could not be kept in the keyring, and the old copy there could not be removed either. To remove it, open Keyring Settings and click Close.</source>
        <translation>No se pudo guardar la nueva contraseña en el llavero, ni tampoco eliminar la copia antigua que hay allí. Para eliminarla, abra Ajustes del llavero y haga clic en Cerrar.</translation>
    </message>
    <message>
        <source>Preparing the preview…</source>
        <translation>Preparando la vista previa…</translation>
    </message>
    <message>
        <source>This item can&apos;t be previewed.</source>
        <translation>No se puede previsualizar este elemento.</translation>
    </message>
    <message>
        <source>This file is too large to preview (%1). Files up to %2 are previewed.</source>
        <translation>Este archivo es demasiado grande para previsualizarlo (%1). Se previsualizan archivos de hasta %2.</translation>
    </message>
    <message>
        <source>File information</source>
        <translation>Información del archivo</translation>
    </message>
    <message>
        <source>The item was not hidden: Tolvex could not write a file into its folder, so it could never put the item back there. Check that you are allowed to write to the folder; some drives, such as phones and some network shares, can&apos;t take a file back.</source>
        <translation>El elemento no se ocultó: Tolvex no pudo escribir un archivo en su carpeta, así que nunca podría devolverlo allí. Compruebe que tiene permiso para escribir en la carpeta; algunas unidades, como los teléfonos y algunos recursos compartidos de red, no admiten que se devuelva un archivo.</translation>
    </message>
    <message>
        <source>This is a symbolic link, not a file or folder, so it was not hidden. To hide what it points to, add that file or folder itself.</source>
        <translation>Esto es un enlace simbólico, no un archivo ni una carpeta, así que no se ocultó. Para ocultar aquello a lo que apunta, añada ese archivo o esa carpeta.</translation>
    </message>
    <message>
        <source>This is Tolvex&apos;s own library folder (or a folder that holds nothing else), and it can&apos;t be hidden. Nothing was changed.</source>
        <translation>Esta es la carpeta de la biblioteca del propio Tolvex (o una carpeta que no contiene nada más) y no se puede ocultar. No se ha cambiado nada.</translation>
    </message>
    <message>
        <source>The folder this file was hidden from no longer exists, so the file was not restored and stays hidden. Create the folder again, then try again.</source>
        <translation>La carpeta de la que se ocultó este archivo ya no existe, así que el archivo no se restauró y sigue oculto. Vuelva a crear la carpeta e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>The file changed while it was being copied, so it was not hidden and was left as it is. Try again once nothing is writing to it.</source>
        <translation>El archivo cambió mientras se copiaba, así que no se ocultó y se dejó como estaba. Inténtelo de nuevo cuando nada esté escribiendo en él.</translation>
    </message>
</context>
</TS>
