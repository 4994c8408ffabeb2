#pragma once

#include <QPushButton>

// The application's clickable button: the pointing hand while the pointer is over it. It carries a
// state (on 1, off 0, mixed -1) like every button of the platform; a button made checkable by a
// subclass takes the next state on each click (on turns off, off and mixed turn on), so a click
// never makes mixed; checking or unchecking it otherwise (a screen reader's toggle) is a click.
// Thread-safety: main thread only.
class HideBtn : public QPushButton {
    Q_OBJECT

public:
    explicit HideBtn(QWidget* parent = nullptr);
    explicit HideBtn(const QString& text, QWidget* parent = nullptr);

    int state() const { return m_state; }
    // Any value is kept; checked follows "state is on".
    void setState(int state);

protected:
    // Runs after every setState, also for an unchanged value.
    virtual void stateDidChange() {}
    void nextCheckState() override;

private:
    int m_state = 0;
};
