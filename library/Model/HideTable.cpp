#include "Model/HideTable.h"

#include "DB/LibrarySalt.h"
#include "Model/CategoryInfo.h"
#include "Platform/Cipher.h"
#include "Platform/FileSystem.h"
#include "Platform/SealedText.h"
#include "Service/HideService.h"

#include <QDir>
#include <QHash>
#include <QImage>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <utility>
#include <vector>

namespace Zovo {

namespace {

const QString tableName = QStringLiteral("Zovo");
const QString& emptyMessage = Result::noDatabaseError;
const QString noKeyMessage = QStringLiteral("no digest key");

// Label titles and paths are digested under subkeys of their own, so a title never matches a path.
constexpr char labelContext[] = "zovo label digest v1";
constexpr char pathContext[] = "zovo path digest v1";

HideTableRow makeTableRow()
{
    return HideTableRow(Expression<qint64>(QStringLiteral("id"), true), Expression<QString>(QStringLiteral("fileID")),
                        Expression<QString>(QStringLiteral("originPath")),
                        Expression<QString>(QStringLiteral("encryptPath")),
                        Expression<QString>(QStringLiteral("title")), Expression<QString>(QStringLiteral("type")),
                        Expression<QString>(QStringLiteral("label")), Expression<bool>(QStringLiteral("state")),
                        Expression<QString>(QStringLiteral("rootFolderPath")),
                        Expression<QString>(QStringLiteral("folderPath")),
                        Expression<bool>(QStringLiteral("isShow")), Expression<QString>(QStringLiteral("MD5")),
                        Expression<QString>(QStringLiteral("folderMD5")));
}

std::mutex& instanceMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<HideTable>& instanceSlot()
{
    static std::shared_ptr<HideTable> table;
    return table;
}

// Typed binding: each column takes only values of its own type.
void bindValue(SQLite::Statement& statement, const Expression<qint64>& column, qint64 value)
{
    statement.bind(column.parameter().toStdString(), static_cast<int64_t>(value));
}

void bindValue(SQLite::Statement& statement, const Expression<bool>& column, bool value)
{
    statement.bind(column.parameter().toStdString(), value ? 1 : 0);
}

void bindValue(SQLite::Statement& statement, const Expression<QString>& column, const QString& value)
{
    statement.bind(column.parameter().toStdString(), value.toStdString());
}

void bindRow(SQLite::Statement& statement, const HideTableRow& c, const HideTableRowInfo& row)
{
    bindValue(statement, c.id, row.id());
    bindValue(statement, c.fileID, row.fileID());
    bindValue(statement, c.originPath, row.originPath());
    bindValue(statement, c.encryptPath, row.encryptPath());
    bindValue(statement, c.title, row.title());
    bindValue(statement, c.type, row.type());
    bindValue(statement, c.label, row.label());
    bindValue(statement, c.state, row.state());
    bindValue(statement, c.rootFolderPath, row.rootFolderPath());
    bindValue(statement, c.folderPath, row.folderPath());
    bindValue(statement, c.isShow, row.isShow());
    bindValue(statement, c.MD5, row.MD5());
    bindValue(statement, c.folderMD5, row.folderMD5());
}

void bindUpdate(SQLite::Statement& statement, const HideTableRow& c, const HideTableRowInfo& row)
{
    bindValue(statement, c.id, row.id());
    bindValue(statement, c.encryptPath, row.encryptPath());
    bindValue(statement, c.state, row.state());
    bindValue(statement, c.isShow, row.isShow());
}

qint64 readValue(sqlite3_stmt* statement, const HideTableRow& c, const Expression<qint64>& column)
{
    return sqlite3_column_int64(statement, c.position(column));
}

bool readValue(sqlite3_stmt* statement, const HideTableRow& c, const Expression<bool>& column)
{
    return sqlite3_column_int64(statement, c.position(column)) != 0;
}

QString readValue(sqlite3_stmt* statement, const HideTableRow& c, const Expression<QString>& column)
{
    const int index = c.position(column);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, index)) : QString();
}

std::shared_ptr<HideTableRowInfo> readRow(sqlite3_stmt* s, const HideTableRow& c)
{
    return std::make_shared<HideTableRowInfo>(
        readValue(s, c, c.id), readValue(s, c, c.fileID), readValue(s, c, c.originPath),
        readValue(s, c, c.encryptPath), readValue(s, c, c.title), readValue(s, c, c.type),
        readValue(s, c, c.label), readValue(s, c, c.state), readValue(s, c, c.rootFolderPath),
        readValue(s, c, c.folderPath), readValue(s, c, c.isShow), readValue(s, c, c.MD5),
        readValue(s, c, c.folderMD5));
}

// A new object with the same values, so that a caller's later changes to its row don't reach
// the cache before they are written.
std::shared_ptr<HideTableRowInfo> copyOf(const HideTableRowInfo& row)
{
    return std::make_shared<HideTableRowInfo>(row.id(), row.fileID(), row.originPath(), row.encryptPath(),
                                              row.title(), row.type(), row.label(), row.state(),
                                              row.rootFolderPath(), row.folderPath(), row.isShow(), row.MD5(),
                                              row.folderMD5());
}

std::optional<QStringList> digestsUnder(const Cipher::KeySalt& salt, const QStringList& texts, const char* context,
                                        const QString& password)
{
    QList<QByteArray> utf8;
    utf8.reserve(texts.size());
    for (const QString& text : texts)
        utf8.append(text.toUtf8());
    const std::optional<QList<QByteArray>> raw =
        Cipher::digests(utf8, password, salt.salt, salt.verifier, QByteArrayView(context));
    if (!raw)
        return std::nullopt;
    QStringList digests;
    digests.reserve(raw->size());
    for (const QByteArray& digest : *raw)
        digests.append(QString::fromLatin1(digest.toBase64()));
    return digests;
}

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using PreparedStatement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Prepares a query only when it can do nothing but read rows of the table's shape: one
// statement (only blanks and comments may follow), read-only, not EXPLAIN, 13 result columns,
// and exactly as many placeholders as values. Transaction control and ATTACH count as
// read-only to SQLite but give no columns, so the column count shuts them out too.
PreparedStatement prepareQuery(sqlite3* db, const QByteArray& sql, qsizetype valueCount)
{
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    const char* const end = sql.constData() + sql.size();
    if (sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &raw, &tail) != SQLITE_OK)
        return nullptr;
    PreparedStatement statement(raw);
    if (!statement || !sqlite3_stmt_readonly(statement.get()) || sqlite3_stmt_isexplain(statement.get()) != 0
        || sqlite3_column_count(statement.get()) != HideTableRow::columnCount
        || sqlite3_bind_parameter_count(statement.get()) != valueCount)
        return nullptr;
    while (tail && tail < end) {
        sqlite3_stmt* next = nullptr;
        const char* nextTail = nullptr;
        const int rc = sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &next, &nextTail);
        PreparedStatement trailing(next);
        if (rc != SQLITE_OK || trailing || !nextTail || nextTail <= tail)
            return nullptr;
        tail = nextTail;
    }
    return statement;
}

bool bindValues(sqlite3_stmt* statement, const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant& value = values[i];
        const int index = static_cast<int>(i) + 1;
        int rc = SQLITE_MISUSE;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(statement, index);
            break;
        case QMetaType::QString: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(statement, index, text.constData(), static_cast<sqlite3_uint64>(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(statement, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(statement, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default:
            break;
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

QString describe(const SQLite::Exception& error, const QString& statement)
{
    const int code = error.getErrorCode() & 0xff;
    if (code == SQLITE_CONSTRAINT)
        return QStringLiteral("%1, %2, %3").arg(QString::fromUtf8(error.what()), QString::number(code), statement);
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(error.what()), QString::number(code));
}

// Whether the library folder holds an encrypted copy: a file in a slot or a tree's folder (or in
// the library folder itself), what interrupted transfers leave aside.
bool libraryHoldsCopies(const QString& library)
{
    if (library.isEmpty())
        return false;
    auto isCopy = [](const DirectoryEntry& entry) {
        return entry.type != DirectoryEntry::Type::Directory
            && !entry.name.startsWith(QLatin1String(FileSystem::temporaryPrefix));
    };
    std::vector<DirectoryEntry> entries;
    if (FileSystem::listDirectory(library, entries) != 0)
        return false;
    for (const DirectoryEntry& entry : entries) {
        if (isCopy(entry))
            return true;
        if (entry.type != DirectoryEntry::Type::Directory)
            continue;
        std::vector<DirectoryEntry> inside;
        const int error = FileSystem::listDirectory(library + QLatin1Char('/') + entry.name, inside);
        // A folder that can't be read may hold copies.
        if ((error != 0 && error != ENOENT) || std::any_of(inside.begin(), inside.end(), isCopy))
            return true;
    }
    return false;
}

} // namespace

HideTable::HideTable(const QUrl& DBPath, const QString& documentPath)
    : HideTable(Connected(), DB::open(DBPath, documentPath), documentPath)
{
    if (m_db)
        (void)HideService::sweepTemporaryFiles(QDir::cleanPath(documentPath)); // what stays goes next time
}

HideTable::HideTable(Connected, DB::Connection db, const QString& documentPath)
    : m_db(std::move(db)), m_table(tableName), m_tableRow(std::make_shared<const HideTableRow>(makeTableRow())),
      m_libraryPath(documentPath.isEmpty() ? QString() : QDir::cleanPath(documentPath))
{
    updateTableData();
}

HideTable::~HideTable() = default;

std::shared_ptr<HideTable> HideTable::main(const QUrl& DBPath, const QString& documentPath)
{
    std::shared_ptr<HideTable> made;
    {
        std::lock_guard lock(instanceMutex());
        std::shared_ptr<HideTable>& table = instanceSlot();
        if (table)
            return table;
        table = std::make_shared<HideTable>(Connected(), DB::main(DBPath, documentPath), documentPath);
        made = table;
    }
    // Opening the library: what interrupted transfers left goes (outside the lock, which no
    // engine queue may wait behind).
    if (made->db())
        (void)HideService::sweepTemporaryFiles(QDir::cleanPath(documentPath)); // what stays goes next time
    return made;
}

std::shared_ptr<HideTable> HideTable::instance()
{
    std::lock_guard lock(instanceMutex());
    return instanceSlot();
}

QString HideTable::selectStatement(const QString& condition)
{
    static const HideTableRow columns = makeTableRow();
    return columns.selectStatement(tableName, condition);
}

DB::Connection HideTable::db() const
{
    std::lock_guard lock(m_mutex);
    return m_db;
}

std::optional<QString> HideTable::table() const
{
    std::lock_guard lock(m_mutex);
    return m_table;
}

std::shared_ptr<const HideTableRow> HideTable::tableRow() const
{
    std::lock_guard lock(m_mutex);
    return m_tableRow;
}

HideTable::State HideTable::state() const
{
    std::lock_guard lock(m_mutex);
    if (m_db)
        return State::Working;
    if (m_listMissing)
        return State::ListMissing;
    return m_table ? State::WithoutConnection : State::Disabled;
}

HideTable::TableData HideTable::tableData() const
{
    std::lock_guard lock(m_mutex);
    // A deep copy: a copy sharing data with the cache would be read outside the lock while
    // the next write decides, without ordering, whether it may change the map in place.
    return TableData(m_tableData.toStdMap());
}

qint64 HideTable::nextId() const
{
    std::lock_guard lock(m_mutex);
    if (m_tableData.isEmpty())
        return 0;
    return std::max<qint64>(m_tableData.size(), m_tableData.lastKey() + 1);
}

void HideTable::getTableData()
{
    updateTableData();
}

void HideTable::updateTableData()
{
    std::lock_guard lock(m_mutex);
    refillLocked();
}

void HideTable::refillLocked()
{
    if (!m_db || !m_table || !m_tableRow)
        return;
    try {
        bool absent = false;
        {
            SQLite::Statement exists(*m_db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
            exists.bind(1, m_table->toStdString());
            absent = exists.executeStep() && exists.getColumn(0).getInt() == 0;
        }
        if (absent && libraryHoldsCopies(m_libraryPath)) {
            // The list is gone (an emptied or replaced database file) while copies remain: a new
            // empty list would make them unreachable for good. Nothing is created or written.
            m_listMissing = true;
            m_db.reset();
            m_tableData = TableData();
            return;
        }
        m_db->exec(m_tableRow->createStatement(*m_table).toStdString());
    } catch (const std::exception&) {
        disableLocked();
        return;
    }
    // Entries are replaced, not cleared first: rows are never deleted.
    const std::optional<Rows> rows = queryLocked(m_tableRow->selectStatement(*m_table), {});
    if (!rows) {
        disableLocked();
        return;
    }
    for (const auto& row : *rows)
        m_tableData.insert(row->id(), row);
    if (!m_salt) {
        const LibrarySalt::Stored stored = LibrarySalt::read(*m_db, Cipher::keySaltSize);
        if (stored.state == LibrarySalt::State::Found && !stored.verifier.isEmpty())
            m_salt = KeySalt{stored.salt, stored.verifier};
    }
}

void HideTable::disableLocked()
{
    m_db.reset();
    m_table.reset();
    m_tableRow.reset();
    m_tableData = TableData();
    m_salt.reset();
}

QList<std::shared_ptr<DetailInfo>> HideTable::getDetailInfoByLabel(const QString& label, const QString& password,
                                                                   bool isUpdateData)
{
    return getDatailInfo(label, password, isUpdateData);
}

QList<std::shared_ptr<DetailInfo>> HideTable::getDatailInfo(const QString& label, const QString& password,
                                                            bool isUpdateData)
{
    Q_UNUSED(password);
    if (isUpdateData)
        updateTableData();

    Rows rows;
    if (label == CategoryInfo::label().at(0)) {
        rows = searchKey(selectStatement(QStringLiteral("\"isShow\" = 1")));
    } else {
        const std::optional<QString> digest = labelDigest(label, HideService::password());
        if (!digest)
            return {};
        rows = searchKey(selectStatement(QStringLiteral("\"label\" = ? AND \"isShow\" = 1")), {*digest});
    }

    QList<std::shared_ptr<DetailInfo>> files;
    QList<std::shared_ptr<DetailInfo>> folders;
    QHash<QString, std::shared_ptr<DetailInfo>> folderByDigest;
    qsizetype counter = 0;
    for (const auto& row : rows) {
        if (row->rootFolderPath().isEmpty()) {
            files << std::make_shared<DetailInfo>(counter++, row->id(), row, 0, QImage(), QString(), row->state(),
                                                  row->originPath(), row->encryptPath(), false, false,
                                                  QList<std::shared_ptr<DetailInfo>>());
            continue;
        }
        auto child = std::make_shared<DetailInfo>(0, row->id(), row, 0, QImage(), QString(), row->state(),
                                                  row->originPath(), row->encryptPath(), false, true,
                                                  QList<std::shared_ptr<DetailInfo>>());
        const auto found = folderByDigest.constFind(row->folderMD5());
        if (found != folderByDigest.constEnd()) {
            child->finder = (*found)->children.size();
            (*found)->children << child;
            continue;
        }
        auto folder = std::make_shared<DetailInfo>(counter++, -1, nullptr, 0, QImage(), QString(), row->state(),
                                                   QString(), QString(), true, false,
                                                   QList<std::shared_ptr<DetailInfo>>{child});
        folderByDigest.insert(row->folderMD5(), folder);
        folders << folder;
    }
    return files + folders;
}

Result HideTable::insert(const HideTableRowInfo& hideInfo)
{
    std::lock_guard lock(m_mutex);
    if (!m_db || !m_table || !m_tableRow)
        return {false, emptyMessage};
    return writeLocked(m_tableRow->insertStatement(*m_table), hideInfo, true, false);
}

Result HideTable::updateOrDelete(const HideTableRowInfo& hideInfo)
{
    std::lock_guard lock(m_mutex);
    if (!m_db || !m_table || !m_tableRow)
        return {false, emptyMessage};
    return writeLocked(m_tableRow->updateStatement(*m_table), hideInfo, false, false);
}

Result HideTable::insertDeferred(const HideTableRowInfo& hideInfo)
{
    std::lock_guard lock(m_mutex);
    if (!m_db || !m_table || !m_tableRow)
        return {false, emptyMessage};
    return writeLocked(m_tableRow->insertStatement(*m_table), hideInfo, true, true);
}

Result HideTable::updateDeferred(const HideTableRowInfo& hideInfo)
{
    std::lock_guard lock(m_mutex);
    if (!m_db || !m_table || !m_tableRow)
        return {false, emptyMessage};
    return writeLocked(m_tableRow->updateStatement(*m_table), hideInfo, false, true);
}

Result HideTable::flush()
{
    std::lock_guard lock(m_mutex);
    if (!m_db)
        return {false, emptyMessage};
    if (!setSynchronousLocked(true))
        return {false, QStringLiteral("cannot switch to full syncs")};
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

bool HideTable::setSynchronousLocked(bool full)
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

Result HideTable::writeLocked(const QString& statement, const HideTableRowInfo& hideInfo, bool isInsert,
                              bool deferred)
{
    // A write that can't be relaxed is simply synced; one that must be synced never runs relaxed.
    if (!setSynchronousLocked(!deferred) && !deferred)
        return {false, QStringLiteral("cannot switch to full syncs")};
    // Bound and cached from one snapshot, so the cache holds exactly what was written. An update
    // writes only the columns a row changes; the cached row keeps the others as stored, since the
    // object passed in may have been read before a relabel.
    auto written = copyOf(hideInfo);
    if (!isInsert) {
        if (const auto cached = m_tableData.value(written->id())) {
            auto merged = copyOf(*cached);
            merged->setEncryptPath(written->encryptPath());
            merged->setState(written->state());
            merged->setIsShow(written->isShow());
            written = merged;
        }
    }
    int changes = 0;
    try {
        SQLite::Statement query(*m_db, statement.toStdString());
        if (isInsert)
            bindRow(query, *m_tableRow, *written);
        else
            bindUpdate(query, *m_tableRow, *written);
        changes = query.exec();
    } catch (const SQLite::Exception& error) {
        (void)setSynchronousLocked(true);
        return {false, describe(error, statement)};
    } catch (const std::exception& error) {
        (void)setSynchronousLocked(true);
        return {false, QString::fromUtf8(error.what())};
    }
    // Back to synced commits at once: other writers on this connection rely on them. Should that
    // fail, m_relaxed stays set and the next synced write or flush() tries again, or fails.
    (void)setSynchronousLocked(true);
    // Rows are never deleted and only this process writes the table, so updating the one entry
    // leaves the cache as a full reload would, without reading the whole table after each row.
    if (isInsert || changes > 0)
        m_tableData.insert(written->id(), written);
    return {true, emptyMessage};
}

std::optional<QString> HideTable::labelDigest(const QString& title, const QString& password)
{
    const std::optional<QStringList> digest = digests({title}, labelContext, password);
    return digest ? std::optional<QString>(digest->front()) : std::nullopt;
}

std::optional<QString> HideTable::pathDigest(const QString& path, const QString& password)
{
    const std::optional<QStringList> digest = digests({path}, pathContext, password);
    return digest ? std::optional<QString>(digest->front()) : std::nullopt;
}

std::optional<QStringList> HideTable::pathDigests(const QStringList& paths, const QString& password)
{
    return digests(paths, pathContext, password);
}

std::optional<QStringList> HideTable::digests(const QStringList& texts, const char* context, const QString& password)
{
    if (password.isEmpty())
        return std::nullopt;
    std::optional<KeySalt> salt;
    {
        std::lock_guard lock(m_mutex);
        salt = saltLocked(password);
    }
    if (!salt)
        return std::nullopt;
    return digestsUnder(*salt, texts, context, password);
}

HideTable::PasswordCheck HideTable::checkPassword(const QString& password)
{
    if (password.isEmpty())
        return PasswordCheck::Refused;
    std::optional<KeySalt> salt;
    {
        std::lock_guard lock(m_mutex);
        if (!m_db || !m_table || !m_tableRow)
            return PasswordCheck::Unknown;
        Keying keying = Keying::Failed;
        salt = saltLocked(password, &keying);
        if (!salt)
            return keying == Keying::Refused ? PasswordCheck::Refused : PasswordCheck::Unknown;
    }
    return Cipher::verify(password, salt->salt, salt->verifier) ? PasswordCheck::Matches : PasswordCheck::Refused;
}

std::optional<HideTable::KeySalt> HideTable::saltLocked(const QString& password, Keying* keying)
{
    Keying outcome = Keying::Failed;
    if (m_salt) {
        outcome = Keying::Keyed;
    } else if (m_db && m_table && m_tableRow) {
        const LibrarySalt::Stored stored = LibrarySalt::read(*m_db, Cipher::keySaltSize);
        if (stored.state == LibrarySalt::State::Found && !stored.verifier.isEmpty()) {
            m_salt = KeySalt{stored.salt, stored.verifier};
            outcome = Keying::Keyed;
        } else if (stored.state == LibrarySalt::State::Found) {
            outcome = addVerifierLocked(stored.salt, password);
        } else if (stored.state == LibrarySalt::State::Missing) {
            outcome = convertLocked(password);
        }
    }
    if (keying)
        *keying = outcome;
    return m_salt;
}

// A salt kept before verifiers were: its verifier is sealed under the first password that opens a
// row's origin path (any password while there is no row), as a conversion would take it.
HideTable::Keying HideTable::addVerifierLocked(const QByteArray& salt, const QString& password)
{
    const std::optional<Rows> rows = queryLocked(m_tableRow->selectStatement(*m_table), {});
    if (!rows)
        return Keying::Failed;
    QStringList origins;
    for (const auto& row : *rows)
        origins << row->originPath();
    const QList<std::optional<QString>> opened = SealedText::openAll(origins, password);
    if (!rows->isEmpty() && std::none_of(opened.begin(), opened.end(), [](const auto& o) { return o.has_value(); }))
        return Keying::Refused;
    const std::optional<QByteArray> verifier = Cipher::sealVerifier(password, salt);
    if (!verifier || !setSynchronousLocked(true) || !LibrarySalt::addVerifier(*m_db, *verifier))
        return Keying::Failed;
    m_salt = KeySalt{salt, *verifier};
    return Keying::Keyed;
}

// Every row's title and unkeyed MD5 digests become keyed digests, in the transaction that stores
// the salt: a failure leaves the table as it was. The password must open the rows' origin paths;
// when none opens it is taken for a wrong one and nothing happens. A row whose paths don't open
// (damaged) gets digests of its old values, which give nothing away and keep it apart, and a tree
// stays grouped through any of its rows whose root opens. The salt is made after the rows were
// opened, so its key derivation is the session's, often one that opened them: a single
// derivation per session then serves texts and digests alike.
HideTable::Keying HideTable::convertLocked(const QString& password)
{
    const std::optional<Rows> rows = queryLocked(m_tableRow->selectStatement(*m_table), {});
    if (!rows)
        return Keying::Failed;
    QStringList labels;
    QStringList paths;
    QStringList origins;
    QStringList folders;
    QStringList roots;
    for (const auto& row : *rows) {
        labels << row->label();
        origins << row->originPath();
        if (!row->folderMD5().isEmpty() && !folders.contains(row->folderMD5())) {
            folders << row->folderMD5();
            roots << row->rootFolderPath();
        }
    }
    // All at once: one derivation per salt, even under a wrong password that opens none.
    const QList<std::optional<QString>> opened = SealedText::openAll(origins + roots, password);
    qsizetype openedOrigins = 0;
    for (qsizetype i = 0; i < rows->size(); ++i) {
        openedOrigins += opened[i].has_value();
        paths << opened[i].value_or(rows->at(i)->MD5());
    }
    if (!rows->isEmpty() && openedOrigins == 0)
        return Keying::Refused;
    QHash<QString, QString> rootByFolder;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        if (const std::optional<QString>& root = opened[rows->size() + i])
            rootByFolder.insert(folders[i], *root);
    }
    const std::optional<Cipher::KeySalt> salt = Cipher::newKeySalt(password);
    if (!salt)
        return Keying::Failed;
    for (const auto& row : *rows) {
        if (!row->folderMD5().isEmpty())
            paths << rootByFolder.value(row->folderMD5(), row->folderMD5());
    }
    const std::optional<QStringList> labelDigests = digestsUnder(*salt, labels, labelContext, password);
    const std::optional<QStringList> pathDigests = digestsUnder(*salt, paths, pathContext, password);
    if (!labelDigests || !pathDigests || !setSynchronousLocked(true))
        return Keying::Failed;

    const HideTableRow& c = *m_tableRow;
    const QString statement = QStringLiteral("UPDATE %1 SET %2 = %3, %4 = %5, %6 = %7 WHERE %8 = %9")
                                  .arg(Column::quoted(*m_table), c.label.quotedName(), c.label.parameter(),
                                       c.MD5.quotedName(), c.MD5.parameter(), c.folderMD5.quotedName(),
                                       c.folderMD5.parameter(), c.id.quotedName(), c.id.parameter());
    try {
        SQLite::Transaction transaction(*m_db, SQLite::TransactionBehavior::IMMEDIATE);
        if (!LibrarySalt::create(*m_db, salt->salt, salt->verifier))
            return Keying::Failed;
        SQLite::Statement update(*m_db, statement.toStdString());
        qsizetype folderDigest = rows->size();
        for (qsizetype i = 0; i < rows->size(); ++i) {
            const HideTableRowInfo& row = *rows->at(i);
            bindValue(update, c.id, row.id());
            bindValue(update, c.label, labelDigests->at(i));
            bindValue(update, c.MD5, pathDigests->at(i));
            bindValue(update, c.folderMD5, row.folderMD5().isEmpty() ? QString() : pathDigests->at(folderDigest++));
            update.exec();
            update.reset();
        }
        transaction.commit();
    } catch (const std::exception&) {
        return Keying::Failed;
    }
    m_salt = KeySalt{salt->salt, salt->verifier};
    refillLocked();
    // What the rows held before must not linger in free space or in the log (best effort: the
    // conversion stands either way).
    m_db->tryExec("VACUUM");
    sqlite3_wal_checkpoint_v2(m_db->getHandle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return Keying::Keyed;
}

Result HideTable::relabel(const QString& oldTitle, const QString& newTitle, const QString& password)
{
    const std::optional<QStringList> titles = digests({oldTitle, newTitle}, labelContext, password);
    std::lock_guard lock(m_mutex);
    if (!m_db || !m_table || !m_tableRow)
        return {false, emptyMessage};
    if (!titles)
        return {false, noKeyMessage};
    if (!setSynchronousLocked(true))
        return {false, QStringLiteral("cannot switch to full syncs")};
    const QString& from = titles->at(0);
    const QString& to = titles->at(1);
    const Expression<QString>& label = m_tableRow->label;
    const QString statement = QStringLiteral("UPDATE %1 SET %2 = :to WHERE %2 = :from")
                                  .arg(Column::quoted(*m_table), label.quotedName());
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
    // Cached rows are shared with readers: changed ones are replaced, not changed in place.
    for (auto it = m_tableData.begin(); it != m_tableData.end(); ++it) {
        if ((*it)->label() != from)
            continue;
        auto moved = copyOf(**it);
        moved->setLabel(to);
        *it = moved;
    }
    return {true, emptyMessage};
}

HideTable::Rows HideTable::searchKey(const QString& searchStr, const QVariantList& values)
{
    return trySearchKey(searchStr, values).value_or(Rows());
}

std::optional<HideTable::Rows> HideTable::trySearchKey(const QString& searchStr, const QVariantList& values)
{
    std::lock_guard lock(m_mutex);
    return queryLocked(searchStr, values);
}

std::optional<HideTable::Rows> HideTable::queryLocked(const QString& searchStr, const QVariantList& values) const
{
    if (!m_db || !m_tableRow)
        return std::nullopt;
    const PreparedStatement statement = prepareQuery(m_db->getHandle(), searchStr.toUtf8(), values.size());
    if (!statement || !bindValues(statement.get(), values))
        return std::nullopt;
    Rows rows;
    for (;;) {
        const int rc = sqlite3_step(statement.get());
        if (rc == SQLITE_DONE)
            return rows;
        if (rc != SQLITE_ROW)
            return std::nullopt;
        rows << readRow(statement.get(), *m_tableRow);
    }
}

} // namespace Zovo
