#pragma once

#include <QScrollArea>

// A scroll area for content that scrolls under an InvisibleScroller; it adds nothing of its own.
// Thread-safety: main thread only.
class InvisibleScrollerScrollView : public QScrollArea {
    Q_OBJECT

public:
    using QScrollArea::QScrollArea;
};
