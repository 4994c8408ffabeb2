/*
 * Sweeps disk faults through the first hiding of a tree.
 */
#include "FolderFaultSweep.h"

TEST(FolderHideFaultTest, EveryFailedDiskCallFinishesOnceAndLosesNothing)
{
    FolderFaultSweep::sweep(FolderFaultSweep::Operation::Hide);
}
