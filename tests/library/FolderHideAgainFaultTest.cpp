/*
 * Sweeps disk faults through hiding a once restored tree again.
 */
#include "FolderFaultSweep.h"

TEST(FolderHideAgainFaultTest, EveryFailedDiskCallFinishesOnceAndLosesNothing)
{
    FolderFaultSweep::sweep(FolderFaultSweep::Operation::HideAgain);
}
