/*
 * Gives the library window its size limits and content screen when it loads, and turns a close
 * request away while BusyCount reports work.
 */
#include "Controller/RootWindowViewController.h"

#include "AppDelegate.h"
#include "Controller/RootViewController.h"
#include "Utils/BusyCount.h"

namespace {

constexpr int kMinimumWidth = 760;
constexpr int kMinimumHeight = 480;

} // namespace

RootViewController* RootWindowViewController::contentController() const
{
    // Unchecked cast: it holds because windowDidLoad sets a RootViewController as the screen; a
    // different screen type there would make this undefined behaviour.
    return static_cast<RootViewController*>(contentViewController());
}

void RootWindowViewController::windowDidLoad()
{
    QWidget* frame = loadedWindow();
    frame->setMinimumSize(kMinimumWidth, kMinimumHeight);
    frame->resize(kWidth, kHeight);
    setScreen(new RootViewController, QStringLiteral("Tolvex"));
}

bool RootWindowViewController::windowShouldClose()
{
    if (!BusyCount::isBusy())
        return true;
    BusyCount::refuse();
    AppDelegate::alertWorkingLater();
    return false;
}
