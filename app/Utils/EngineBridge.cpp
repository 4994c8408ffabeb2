#include "Utils/EngineBridge.h"

QThreadPool& EngineBridge::pool()
{
    // Our own pool rather than the global one, so waitForDone() waits for our work only.
    static QThreadPool workers;
    return workers;
}

void EngineBridge::waitForDone()
{
    pool().waitForDone();
}
