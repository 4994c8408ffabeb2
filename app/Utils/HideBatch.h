#pragma once

#include "Service/HideService.h"
#include "Utils/BusyCount.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVector>

#include <functional>
#include <memory>

namespace Zovo {
class CategoryInfo;
class DetailInfo;
class HideTable;
} // namespace Zovo

// Runs a batch of engine operations (hide, restore, hide again, take off the list) for the
// screens: every batch of the app goes through here, so each one counts as busy, keeps the UI
// thread free, shows its progress and ends with one report.
//
// Contract:
// - start() raises the busy count on the UI thread before anything is dispatched; the count is
//   lowered when the last item has finished, just before the report.
// - Items are started one after another on one worker thread, never on the UI thread (the
//   engine copies a file on the calling thread before its call returns).
// - Each item is started with the data password as it is at that moment. The engine is never
//   called with an empty one: from the first item that would be, no item starts, every item
//   left counts as failed with "password empty", and the report says `locked`.
// - Every item's finish is taken exactly once, from any thread, in any order; a second finish
//   of the same item is ignored. Progress after an item's finish is ignored.
// - done(report) runs once, on the UI thread, when every item has finished, even when the
//   receiver given to start() is gone by then (the report is then dropped, the count still
//   lowered). An empty batch reports in a later turn of the event loop.
// - An item on no table, or on one that can't be used (ListProblem), fails as it starts, with
//   "get table fail" or the table's own message, and nothing is done for it.
// - The batch object deletes itself after its report.
//
// Thread-safety: start(), the accessors and the signals belong to the UI thread. The callbacks
// handed to an item may be called on any thread; they only post to the UI thread.
class HideBatch : public QObject {
    Q_OBJECT

public:
    using Progress = Zovo::HideService::Progress;
    using Finish = Zovo::HideService::Finish;
    // Starts one engine operation with a non-empty data password; must lead to exactly one
    // call of finish, on any thread, before or after it returns. Runs on the worker.
    using Start = std::function<void(const QString& password, const Progress& progress, const Finish& finish)>;

    struct Item {
        QString name; // shown while the item runs
        Start start;
    };

    struct Failure {
        int index = 0;
        QString name;
        QString message; // the engine's message: a key of the string table
    };

    struct Report {
        int total = 0;
        int succeeded = 0;
        // In the order they finished: the items that failed, and the folders hidden only in part
        // (counted as succeeded too; their message names what stayed).
        QList<Failure> failures;
        bool locked = false;     // the data password was gone before every item had started

        bool ok() const { return failures.isEmpty(); }
    };
    using Done = std::function<void(const Report& report)>;

    // Starts the batch; done runs while receiver exists. The returned batch lives until its
    // report; watch it for progress.
    static HideBatch* start(QObject* receiver, QList<Item> items, Done done);

    // The alert text for a report with failures: the reason alone for a batch of one,
    // otherwise how many failed and each reason (looked up) with the names it concerns.
    static QString failureText(const Report& report);

    // Items for the usual operations. hideItem hides a file or a folder under a category or
    // label, checking it fits the category first ("kind error") and failing an item whose
    // kind can't be read ("cannot read item").
    static Item hideItem(const std::shared_ptr<Zovo::HideTable>& table, const QUrl& url, const QString& labelName);
    // One hideItem per URL into the category (or the category or label of that name), leaving out
    // those inside a folder of the list (they go with it); none without a category.
    static QList<Item> hideItems(const std::shared_ptr<Zovo::HideTable>& table, const QList<QUrl>& urls,
                                 const std::shared_ptr<Zovo::CategoryInfo>& category);
    static QList<Item> hideItems(const std::shared_ptr<Zovo::HideTable>& table, const QList<QUrl>& urls,
                                 const QString& labelName);
    // Restores a hidden entry (file or folder) or hides it again.
    static Item changeStatusItem(const std::shared_ptr<Zovo::HideTable>& table,
                                 const std::shared_ptr<Zovo::DetailInfo>& entry, const QString& name);
    // Takes every item filed under a label off the list, restoring the hidden ones first.
    static Item deleteLabelFilesItem(const std::shared_ptr<Zovo::HideTable>& table, const QString& label);
    // The text of a failure message: the engine's step prefix taken off, looked up; a folder's
    // report of what stayed as its head and each reason with the paths it concerns.
    static QString reasonText(const QString& message);

    int total() const { return m_total; }
    int finishedCount() const { return m_finishedCount; }
    // The name of the item started last; empty before the first starts.
    QString currentName() const { return m_currentName; }
    // 0…1 over the whole batch: finished items count whole, running ones by their progress.
    double fraction() const;
    bool isFinished() const { return m_reported; }

signals:
    // The name, the count or the fraction changed.
    void progressChanged();
    // After the report, whether or not the receiver still existed.
    void finished();

private:
    HideBatch(QList<Item> items, QObject* receiver, Done done);

    void run();
    void itemStarted(int index);
    void itemProgress(int index, float fraction);
    void itemFinished(int index, bool ok, const QString& message, bool locked);
    void report();

    const int m_total;
    // The worker reads the items; the batch keeps them for the names.
    std::shared_ptr<const QList<Item>> m_items;
    QPointer<QObject> m_receiver;
    Done m_done;
    BusyCount::Token m_token;

    QVector<bool> m_finished;
    QVector<float> m_partial;
    double m_partialSum = 0;
    int m_finishedCount = 0;
    QString m_currentName;
    Report m_report;
    bool m_reported = false;
};

Q_DECLARE_METATYPE(HideBatch::Report)
