#pragma once

#include "View/DestinationView.h"

#include <functional>

// The item page's drop area: as DestinationView, and a double click (or, from the keyboard, Return
// or Space while no chooser opens on a click) runs mouseDownAction. Thread-safety: main thread
// only.
class NewDestinationView : public DestinationView {
    Q_OBJECT

public:
    using DestinationView::DestinationView;

    std::function<void()> mouseDownAction;

    void activate() override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
