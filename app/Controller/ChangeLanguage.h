#pragma once

// A screen that rebuilds its texts and looks in the current language when the language changes.
// Thread-safety: called on the main thread.
class ChangeLanguage {
public:
    virtual ~ChangeLanguage() = default;
    virtual void resetView() = 0;

protected:
    ChangeLanguage() = default;
    ChangeLanguage(const ChangeLanguage&) = default;
    ChangeLanguage& operator=(const ChangeLanguage&) = default;
};
