#pragma once

#include "View/HideBtn.h"

// The item page's hide button; a HideBtn by its own name, so the page's layout can tell it.
// Thread-safety: main thread only.
class ConvertBtn : public HideBtn {
    Q_OBJECT

public:
    using HideBtn::HideBtn;
};
