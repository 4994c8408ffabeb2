#pragma once

#include <QPointer>
#include <QWidget>

class HideBatch;
class QLabel;
class QProgressBar;
class QTimer;

// The visible progress of a batch: the name of the item being worked on, how many of how many
// have finished, and a bar over the whole batch. It shows while the batch it follows runs and
// hides when that batch has reported. It redraws at most every kRefreshMs, so a batch of
// thousands of small files doesn't spend its time redrawing. Thread-safety: main thread only.
class BatchProgressView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSteps = 1000;
    static constexpr int kRefreshMs = 50;

    explicit BatchProgressView(QWidget* parent = nullptr);

    // Follows the batch from now on, in place of any other.
    void follow(HideBatch* batch);
    HideBatch* batch() const { return m_batch; }

    QString text() const;
    int value() const;

private:
    void refresh();
    void refreshSoon();

    QPointer<HideBatch> m_batch;
    QTimer* m_refresh;
    QLabel* m_label;
    QProgressBar* m_bar;
};
