/*
 * Sweeps disk faults through restoring a hidden folder tree.
 */
#include "FolderFaultSweep.h"

TEST(FolderRestoreFaultTest, EveryFailedDiskCallFinishesOnceAndLosesNothing)
{
    FolderFaultSweep::sweep(FolderFaultSweep::Operation::Restore);
}
