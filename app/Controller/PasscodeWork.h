#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;

// The slow part of a passcode screen's confirm (a key derivation, the keyring). While it runs
// the busy cursor shows, the confirm button is disabled and further confirms are ignored, so a
// second Return can't start a second check or create the store twice.
// Invariant: begin() and end() pair up; end() without a running confirm does nothing, and a
// confirm still running when the object goes is ended then.
// Thread-safety: main thread only.
class PasscodeWork : public QObject {
    Q_OBJECT

public:
    PasscodeWork(QAbstractButton* confirm, QObject* parent);
    ~PasscodeWork() override;

    bool isRunning() const { return m_running; }
    // False, changing nothing, while a confirm runs already.
    [[nodiscard]] bool begin();
    void end();

private:
    QPointer<QAbstractButton> m_confirm;
    bool m_running = false;
};
