#pragma once

#include "Service/HideService.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace Zovo {
class DetailInfo;
class HideTable;
class HideTableRowInfo;
}

// Records the finish and progress calls of one engine operation, from whatever thread they come.
// The callbacks share the log's state, so they may outlive the log.
class FinishLog {
public:
    struct Call {
        bool ok = false;
        QString message;
        std::thread::id thread;
    };

    FinishLog();

    Zovo::HideService::Finish finish() const;
    Zovo::HideService::Progress progress() const;

    // Waits (with a generous limit) until finish has been called at least `count` times.
    bool waitFor(int count = 1, std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;
    int count() const;
    Call first() const; // waits for it
    std::vector<float> progressValues() const;
    // Whether a progress call came after the first finish call.
    bool progressAfterFinish() const;
    // Waits for the first finish and then until a late second one would have come (transfers
    // tick every 0.1 s), counted from the first; then counts.
    int countAfterSettling() const;

    static constexpr std::chrono::milliseconds settleTime{400};

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// The outcome of an engine operation run to its finish.
struct Outcome {
    bool ok = false;
    QString message;
    bool operator==(const Outcome&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Outcome& outcome);

namespace EngineCalls {

// Each starts the operation and waits for its (first) finish call.
Outcome hide(const std::shared_ptr<Zovo::HideTable>& table, const QString& path, const QString& password,
             const QString& label = QStringLiteral("Documents"), FinishLog* log = nullptr);
Outcome toggle(const std::shared_ptr<Zovo::HideTable>& table, const std::shared_ptr<Zovo::HideTableRowInfo>& row,
               const QString& password, FinishLog* log = nullptr);

Outcome hideFolder(const std::shared_ptr<Zovo::HideTable>& table, const QString& path, const QString& password,
                   const QString& label = QStringLiteral("Documents"), FinishLog* log = nullptr);
Outcome toggleFolder(const std::shared_ptr<Zovo::HideTable>& table, const std::shared_ptr<Zovo::DetailInfo>& entry,
                     const QString& password, FinishLog* log = nullptr);
// The listed folder entry whose tree was hidden from `root`, freshly built; null when none is.
std::shared_ptr<Zovo::DetailInfo> folderEntry(const std::shared_ptr<Zovo::HideTable>& table, const QString& root,
                                             const QString& password);

// The rows stored for a path (found by its digest under the data password set in HideService),
// listed or, with listedOnly, listed ones only.
std::vector<std::shared_ptr<Zovo::HideTableRowInfo>> rowsOf(const std::shared_ptr<Zovo::HideTable>& table,
                                                            const QString& path, bool listedOnly = false);
// The one row rowsOf finds; null when there is none or more than one.
std::shared_ptr<Zovo::HideTableRowInfo> rowOf(const std::shared_ptr<Zovo::HideTable>& table, const QString& path,
                                              bool listedOnly = false);

// Every listed row, as new objects from the database.
std::vector<std::shared_ptr<Zovo::HideTableRowInfo>> listedRows(const std::shared_ptr<Zovo::HideTable>& table);

// Files below root (temporary ones included) holding, at any offset, a 32-byte piece of any of
// `plains`, pieces taken every 4 KiB, so a plain copy or any 4 KiB or more of one is found. Each
// file below root is read once.
QStringList filesHoldingAny(const QString& root, const std::vector<QByteArray>& plains);
// The same for one plain text.
QStringList filesHolding(const QString& root, const QByteArray& plain);

} // namespace EngineCalls
