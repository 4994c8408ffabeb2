/*
 * Moves one library between a live tree and its saved copy. Dropping the table comes before files
 * are copied or removed, and after save() the table stays null until reset() reopens it.
 */
#include "SnapshotLibrary.h"

#include "Model/HideTable.h"
#include "Platform/FileSystem.h"
#include "Service/HideService.h"

#include "TestFiles.h"

#include <QDir>
#include <QUrl>

SnapshotLibrary::SnapshotLibrary()
{
    QDir().mkpath(support);
    open();
}

void SnapshotLibrary::save()
{
    table.reset(); // closes the database
    TestFiles::copyTree(work, snapshot);
}

void SnapshotLibrary::reset()
{
    table.reset();
    (void)Zovo::FileSystem::removeTree(work);
    // Needs the old tree gone first, because copyTree() leaves files that already exist untouched.
    TestFiles::copyTree(snapshot, work);
    open();
}

void SnapshotLibrary::open()
{
    table = std::make_shared<Zovo::HideTable>(QUrl::fromLocalFile(support), library);
    Zovo::HideService::setHidePath(QUrl::fromLocalFile(library));
}
