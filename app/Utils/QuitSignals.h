#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a quit request on the UI thread, so the application ends when no
// operation runs (AppDelegate::quitWhenIdle) instead of mid-operation. The handler only
// writes the signal's number into a socket pair (nothing else is safe inside a handler); the
// event loop reads it and emits quitRequested().
// At most one object exists at a time; its destruction restores the previous handlers. Where
// the platform has no such signals it never emits.
// Thread-safety: construct, use and destroy on the UI thread.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Whether the handlers are in place.
    bool isWatching() const { return m_notifier != nullptr; }

signals:
    void quitRequested(int signalNumber);

private:
    struct Handlers; // the handlers in place before ours

    void readSignals();

    int m_fds[2] = {-1, -1};
    std::unique_ptr<Handlers> m_previous;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
