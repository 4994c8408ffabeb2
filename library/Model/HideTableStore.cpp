#include "Model/HideTableStore.h"

#include "DB/RowQuery.h"
#include "Model/HideTableRowInfo.h"
#include "Platform/Cipher.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <exception>
#include <utility>

namespace Zovo {

namespace {

const QString& emptyMessage = Result::noDatabaseError;
const QString noFullSyncsMessage = QStringLiteral("cannot switch to full syncs");
const QString notReadyMessage = QStringLiteral("what the rows point to is not durable");

QString describe(const SQLite::Exception& error, const QString& statement)
{
    const int code = error.getErrorCode() & 0xff;
    if (code == SQLITE_CONSTRAINT)
        return QStringLiteral("%1, %2, %3").arg(QString::fromUtf8(error.what()), QString::number(code), statement);
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(error.what()), QString::number(code));
}

// A kept statement is reset as soon as its run ends, however it ends, so that it holds no lock
// and an enclosing transaction can roll back or commit.
class ResetOnExit {
public:
    explicit ResetOnExit(SQLite::Statement& statement) : m_statement(statement) {}
    ~ResetOnExit() { m_statement.tryReset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    SQLite::Statement& m_statement;
};

} // namespace

HideTableStore::HideTableStore(DB::Connection db, QString table, std::shared_ptr<const HideTableRow> columns)
    : m_db(std::move(db)),
      m_table(std::move(table)),
      m_columns(std::move(columns)),
      m_insertText(m_columns->insertStatement(m_table)),
      m_updateText(m_columns->updateStatement(m_table))
{
}

HideTableStore::~HideTableStore() = default;

std::optional<bool> HideTableStore::isTableMissing()
{
    try {
        SQLite::Statement exists(*m_db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
        exists.bind(1, m_table.toStdString());
        return exists.executeStep() && exists.getColumn(0).getInt() == 0;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool HideTableStore::createTable()
{
    try {
        // Once a file is in WAL mode it stays so: this changes only a new one.
        m_db->tryExec("PRAGMA journal_mode=WAL");
        m_db->exec(m_columns->createStatement(m_table).toStdString());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<HideTableStore::Rows> HideTableStore::query(const QString& sql, const QVariantList& values)
{
    RowQuery query(m_db->getHandle(), sql.toUtf8(), HideTableRow::columnCount, values);
    if (!query.isValid())
        return std::nullopt;
    Rows rows;
    for (;;) {
        switch (query.step()) {
        case RowQuery::Step::Row:
            rows << m_columns->read(query.statement());
            break;
        case RowQuery::Step::Done:
            return rows;
        case RowQuery::Step::Failed:
            return std::nullopt;
        }
    }
}

std::optional<HideTableStore::Rows> HideTableStore::allRows()
{
    return query(m_columns->selectStatement(m_table), {});
}

SQLite::Statement& HideTableStore::prepared(Write kind)
{
    std::unique_ptr<SQLite::Statement>& kept = kind == Write::Insert ? m_insert : m_update;
    if (!kept)
        kept = std::make_unique<SQLite::Statement>(*m_db,
                                                   (kind == Write::Insert ? m_insertText : m_updateText).toStdString());
    return *kept;
}

Result HideTableStore::write(Write kind, const Rows& rows, Commit commit, QList<bool>& changed,
                             const std::function<bool()>& readyToCommit)
{
    const bool deferred = commit == Commit::Deferred;
    // A write that can't be relaxed is simply synced; one that must be synced never runs relaxed.
    if (!setSynchronous(!deferred) && !deferred)
        return {false, noFullSyncsMessage};
    changed.clear();
    try {
        SQLite::Statement& statement = prepared(kind);
        // A single row commits on its own; more share one transaction, rolled back unless all
        // were written.
        std::optional<SQLite::Transaction> transaction;
        if (rows.size() > 1 || readyToCommit)
            transaction.emplace(*m_db);
        for (const auto& row : rows) {
            const ResetOnExit reset(statement);
            if (kind == Write::Insert)
                m_columns->bindInsert(statement, *row);
            else
                m_columns->bindUpdate(statement, *row);
            changed << (statement.exec() > 0);
        }
        if (readyToCommit && !readyToCommit()) {
            transaction.reset(); // rolled back: a crash now leaves no trace of these rows
            (void)setSynchronous(true);
            changed.clear();
            return {false, notReadyMessage};
        }
        if (transaction)
            transaction->commit();
    } catch (const SQLite::Exception& error) {
        (void)setSynchronous(true);
        changed.clear();
        return {false, describe(error, kind == Write::Insert ? m_insertText : m_updateText)};
    } catch (const std::exception& error) {
        (void)setSynchronous(true);
        changed.clear();
        return {false, QString::fromUtf8(error.what())};
    }
    // Back to synced commits at once: every other write relies on them. Should that fail,
    // m_relaxed stays set and the next synced write or flush() tries again, or fails.
    (void)setSynchronous(true);
    return {true, emptyMessage};
}

Result HideTableStore::relabel(const QString& from, const QString& to)
{
    if (!setSynchronous(true))
        return {false, noFullSyncsMessage};
    const Expression<QString>& label = m_columns->label;
    const QString statement =
        QStringLiteral("UPDATE %1 SET %2 = :to WHERE %2 = :from").arg(Column::quoted(m_table), label.quotedName());
    try {
        SQLite::Statement update(*m_db, statement.toStdString());
        update.bind(":to", to.toStdString());
        update.bind(":from", from.toStdString());
        update.exec();
    } catch (const SQLite::Exception& error) {
        return {false, describe(error, statement)};
    } catch (const std::exception& error) {
        return {false, QString::fromUtf8(error.what())};
    }
    return {true, emptyMessage};
}

LibrarySalt::Stored HideTableStore::readSalt()
{
    return LibrarySalt::read(*m_db, Cipher::keySaltSize);
}

bool HideTableStore::addVerifier(const QByteArray& verifier)
{
    return setSynchronous(true) && LibrarySalt::addVerifier(*m_db, verifier);
}

bool HideTableStore::convert(const Rows& rows, const KeyedDigests::Conversion& conversion)
{
    if (!setSynchronous(true))
        return false;
    const HideTableRow& c = *m_columns;
    const QString statement = QStringLiteral("UPDATE %1 SET %2 = %3, %4 = %5, %6 = %7 WHERE %8 = %9")
                                  .arg(Column::quoted(m_table), c.label.quotedName(), c.label.parameter(),
                                       c.MD5.quotedName(), c.MD5.parameter(), c.folderMD5.quotedName(),
                                       c.folderMD5.parameter(), c.id.quotedName(), c.id.parameter());
    try {
        SQLite::Transaction transaction(*m_db, SQLite::TransactionBehavior::IMMEDIATE);
        if (!LibrarySalt::create(*m_db, conversion.salt.salt, conversion.salt.verifier))
            return false;
        SQLite::Statement update(*m_db, statement.toStdString());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            c.id.bind(update, rows.at(i)->id());
            c.label.bind(update, conversion.labels.at(i));
            c.MD5.bind(update, conversion.paths.at(i));
            c.folderMD5.bind(update, conversion.folders.at(i));
            update.exec();
            update.reset();
        }
        transaction.commit();
    } catch (const std::exception&) {
        return false;
    }
    // What the rows held before must not linger in free space or in the log (best effort: the
    // conversion stands either way).
    m_db->tryExec("VACUUM");
    sqlite3_wal_checkpoint_v2(m_db->getHandle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return true;
}

Result HideTableStore::flush()
{
    if (!setSynchronous(true))
        return {false, noFullSyncsMessage};
    if (!m_wal.value_or(false))
        return {true, emptyMessage}; // every commit was synced already
    // A full checkpoint syncs the log, copies it into the database file and syncs that; it
    // completes here, as this connection is the only one writing and waits for nobody.
    int logFrames = 0;
    int copiedFrames = 0;
    const int rc = sqlite3_wal_checkpoint_v2(m_db->getHandle(), nullptr, SQLITE_CHECKPOINT_FULL, &logFrames,
                                             &copiedFrames);
    if (rc != SQLITE_OK || copiedFrames != logFrames)
        return {false, QString::fromUtf8(sqlite3_errstr(rc))};
    return {true, emptyMessage};
}

bool HideTableStore::setSynchronous(bool full)
{
    if (!m_wal) {
        // Commits without syncs are safe in WAL mode only (a power cut may lose them, never
        // corrupt the file); in any other mode every write stays synced.
        try {
            SQLite::Statement mode(*m_db, "PRAGMA journal_mode");
            m_wal = mode.executeStep() && QString::fromStdString(mode.getColumn(0).getString()).toLower() == "wal";
        } catch (const std::exception&) {
            m_wal = false;
        }
    }
    if (full == !m_relaxed)
        return true;
    if (!full && !*m_wal)
        return false;
    if (m_db->tryExec(full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL") != SQLITE_OK)
        return false;
    m_relaxed = !full;
    return true;
}

} // namespace Zovo
