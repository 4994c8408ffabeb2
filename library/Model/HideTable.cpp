/*
 * Keeps the item table's store, a cache of its rows and the digest salt behind one mutex.
 * Construction fills the cache through refillLocked(), which also settles whether the table can
 * work at all. Writes go to the store first and reach the cache only on success, while the list
 * and search methods ask the database and not the cache. Digests need the salt from saltLocked(),
 * which on first use may store a verifier or convert the whole table. Methods ending in "Locked"
 * expect m_mutex to be held by the caller; it isn't recursive, so they must not call the public
 * methods that take it.
 */
#include "Model/HideTable.h"

#include "Model/CategoryInfo.h"
#include "Platform/Cipher.h"
#include "Platform/DataPassword.h"
#include "Platform/FolderLock.h"
#include "Platform/LibraryFolder.h"
#include "Platform/TransferQueue.h"
#include "Service/MessageKey.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace Zovo {

namespace {

const QString tableName = QStringLiteral("Zovo");
// Goes with success as well as with a missing connection, so callers must tell the two apart by
// the result's flag and not by this text.
const QString& emptyMessage = Result::noDatabaseError;
const QString noKeyMessage = QStringLiteral("no digest key");

const HideTableRow& columns()
{
    static const HideTableRow columns;
    return columns;
}

// The named reads: the listed rows, or those whose column holds the bound value.
QString selectListed(const Column* column = nullptr, const char* limit = "")
{
    // The limit goes at the end and the column's test in front, so the limit stays last: with
    // both, the condition reads column = ? AND isShow = 1 LIMIT 1, with the columns' quoted names.
    QString condition = columns().isShow.quotedName() + QLatin1String(" = 1") + QLatin1String(limit);
    if (column)
        condition.prepend(column->quotedName() + QLatin1String(" = ? AND "));
    return columns().selectStatement(tableName, condition);
}

std::mutex& instanceMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Touched only under instanceMutex(). Empty until main() fills it; a table made directly through a
// constructor never gets here.
std::shared_ptr<HideTable>& instanceSlot()
{
    static std::shared_ptr<HideTable> table;
    return table;
}

// The pointers are borrowed, so the list must outlive their use. A null entry stays null, for
// write() to refuse.
QList<const HideTableRowInfo*> pointersTo(const HideTable::Rows& rows)
{
    QList<const HideTableRowInfo*> pointers;
    pointers.reserve(rows.size());
    for (const auto& row : rows)
        pointers << row.get();
    return pointers;
}

} // namespace

// The delegated constructor has already filled the cache, so a store that is still there means the
// library opened and its list was read.
HideTable::HideTable(const QUrl& DBPath, const QString& documentPath)
    : HideTable(Connected(), DB::open(DBPath, documentPath), documentPath)
{
    if (m_store)
        (void)TransferQueue::sweepTemporaryFiles(QDir::cleanPath(documentPath)); // what stays goes next time
}

// m_store is built from m_tableRow, so m_tableRow must stay declared before it in the class.
HideTable::HideTable(Connected, DB::Connection db, const QString& documentPath)
    : m_table(tableName),
      m_tableRow(std::make_shared<const HideTableRow>()),
      m_store(db ? std::make_unique<HideTableStore>(std::move(db), tableName, m_tableRow) : nullptr),
      m_libraryPath(documentPath.isEmpty() ? QString() : QDir::cleanPath(documentPath))
{
    // During construction this virtual call runs HideTable's own version, not an override's.
    updateTableData();
}

HideTable::~HideTable() = default;

std::shared_ptr<HideTable> HideTable::main(const QUrl& DBPath, const QString& documentPath)
{
    std::shared_ptr<HideTable> made;
    {
        // Held while the database opens, so a second caller waits and then gets the finished table
        // instead of opening the library again.
        std::lock_guard lock(instanceMutex());
        std::shared_ptr<HideTable>& table = instanceSlot();
        if (table)
            return table;
        // Before the database opens: a second process on the library would write the list
        // under this one's cache.
        const FolderLock::Outcome folder = DBPath.isLocalFile()
            ? FolderLock::acquire(DBPath.toLocalFile())
            : FolderLock::Outcome{FolderLock::Status::Failed, {}, EINVAL};
        if (folder.status == FolderLock::Status::Held) {
            table = std::make_shared<HideTable>(Connected(), DB::main(DBPath, documentPath), documentPath);
            table->m_folderLock = folder.lock;
        } else {
            // Without a store the refill returns at once and leaves m_table set, which state()
            // reports as WithoutConnection. This table also stays in the slot, so a later call
            // doesn't try the lock again.
            table = std::make_shared<HideTable>(Connected(), nullptr, documentPath);
            table->m_stateMessage = folder.status == FolderLock::Status::Busy
                ? lockedMessage
                : lockFailedMessage + qt_error_string(folder.error);
        }
        // Only the call that made the table gets this far, so the sweep below runs at most once
        // per process.
        made = table;
    }
    // Opening the library: what interrupted transfers left goes (outside the lock, which no
    // engine queue may wait behind).
    if (made->state() == State::Working)
        (void)TransferQueue::sweepTemporaryFiles(QDir::cleanPath(documentPath)); // what stays goes next time
    return made;
}

std::shared_ptr<HideTable> HideTable::instance()
{
    std::lock_guard lock(instanceMutex());
    return instanceSlot();
}

DB::Connection HideTable::db() const
{
    std::lock_guard lock(m_mutex);
    return m_store ? m_store->connection() : nullptr;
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

// The order of the tests matters. A missing list leaves m_table set, so it must be told before the
// last line, which would call it WithoutConnection; only disableLocked() clears m_table.
HideTable::State HideTable::state() const
{
    std::lock_guard lock(m_mutex);
    if (m_store)
        return State::Working;
    if (m_listMissing)
        return State::ListMissing;
    return m_table ? State::WithoutConnection : State::Disabled;
}

// Takes no lock itself, because state() does. The folder lock's message comes first, since the
// state alone would give just the general text for an unopened list.
QString HideTable::stateMessage() const
{
    if (!m_stateMessage.isEmpty())
        return m_stateMessage;
    switch (state()) {
    case State::Working:
        return QString();
    case State::WithoutConnection:
        return MessageKey::listUnopened;
    case State::Disabled:
        return MessageKey::listUnreadable;
    case State::ListMissing:
        return MessageKey::listMissing;
    }
    return MessageKey::listUnreadable;
}

// Only the map is new: its entries are the cached row objects themselves. The snapshot still holds
// because write(), relabel() and the refill put new objects in the cache instead of changing those
// there.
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
    // Ids 0, 1, 2 give max(3, 3) = 3; with a gap, ids 0 and 5 give max(2, 6) = 6, where the row
    // count alone could run into a stored id later.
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
    // Losing the store is final: nothing makes a new one, so a later refill leaves the state as it
    // is.
    if (!m_store)
        return;
    // No value means the store couldn't tell. That must not pass for a missing table, or a list
    // that is merely unreadable could be taken for a new library.
    const std::optional<bool> missing = m_store->isTableMissing();
    if (!missing) {
        disableLocked();
        return;
    }
    if (*missing && LibraryFolder::holdsCopies(m_libraryPath)) {
        // The list is gone (an emptied or replaced database file) while copies remain: a new
        // empty list would make them unreachable for good. Nothing is created or written.
        m_listMissing = true;
        // Unlike disableLocked(), this keeps m_table and m_tableRow; the flag set above is what
        // tells this state.
        m_store.reset();
        m_tableData = TableData();
        return;
    }
    // Entries are replaced, not cleared first: rows are never deleted.
    const std::optional<Rows> rows = m_store->createTable() ? m_store->allRows() : std::nullopt;
    if (!rows) {
        disableLocked();
        return;
    }
    for (const auto& row : *rows)
        m_tableData.insert(row->id(), row);
    // A refill has no password, so it takes only a salt that already has its verifier. Any other
    // case waits for saltLocked(), which can complete it.
    if (!m_salt) {
        const LibrarySalt::Stored stored = m_store->readSalt();
        if (stored.state == LibrarySalt::State::Found && !stored.verifier.isEmpty())
            m_salt = KeySalt{stored.salt, stored.verifier};
    }
}

void HideTable::disableLocked()
{
    m_store.reset();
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
    // The lists below are read from the database, so the refill doesn't supply their rows; it can
    // disable the table, though, and then they are empty.
    if (isUpdateData)
        updateTableData();
    if (label == CategoryInfo::label().at(0))
        return DetailInfo::listOf(listedRows().value_or(Rows()));
    // On a library that isn't keyed yet this can store the salt or verifier and convert the rows,
    // so even listing a label may write.
    const std::optional<QString> digest = labelDigest(label, DataPassword::get());
    if (!digest)
        return {};
    return DetailInfo::listOf(listedRowsFiledUnder(*digest).value_or(Rows()));
}

Result HideTable::insert(const HideTableRowInfo& hideInfo)
{
    return write(HideTableStore::Write::Insert, HideTableStore::Commit::Synced, {&hideInfo});
}

Result HideTable::updateOrDelete(const HideTableRowInfo& hideInfo)
{
    return write(HideTableStore::Write::Update, HideTableStore::Commit::Synced, {&hideInfo});
}

Result HideTable::insertDeferred(const HideTableRowInfo& hideInfo)
{
    return write(HideTableStore::Write::Insert, HideTableStore::Commit::Deferred, {&hideInfo});
}

Result HideTable::updateDeferred(const HideTableRowInfo& hideInfo)
{
    return write(HideTableStore::Write::Update, HideTableStore::Commit::Deferred, {&hideInfo});
}

Result HideTable::insertRows(const Rows& rows, const Gate& readyToCommit)
{
    return write(HideTableStore::Write::Insert, HideTableStore::Commit::Synced, pointersTo(rows), readyToCommit);
}

Result HideTable::updateRows(const Rows& rows, const Gate& readyToCommit)
{
    return write(HideTableStore::Write::Update, HideTableStore::Commit::Synced, pointersTo(rows), readyToCommit);
}

// Copies the rows, hands the copies to the store and caches those same copies once the store has
// succeeded. An empty list succeeds without the gate being run, but only while there is a store.
Result HideTable::write(HideTableStore::Write kind, HideTableStore::Commit commit,
                        const QList<const HideTableRowInfo*>& rows, const Gate& readyToCommit)
{
    std::lock_guard lock(m_mutex);
    if (!m_store || rows.contains(nullptr))
        return {false, emptyMessage};
    if (rows.isEmpty())
        return {true, emptyMessage};
    // Bound and cached from one snapshot, so the cache holds exactly what was written. An update
    // writes only the columns a row changes; the cached row keeps the others as stored, since the
    // object passed in may have been read before a relabel (or an earlier row of the same list).
    Rows written;
    TableData pending;
    for (const HideTableRowInfo* row : rows) {
        auto snapshot = row->copy();
        if (kind == HideTableStore::Write::Update) {
            // Earlier entries of this list come before the cache: of two updates to id 7, the
            // second is merged onto the first one's result. An id found in neither goes to the
            // store as passed in.
            if (const auto cached = pending.value(row->id(), m_tableData.value(row->id()))) {
                auto merged = cached->copy();
                merged->setEncryptPath(snapshot->encryptPath());
                merged->setState(snapshot->state());
                merged->setIsShow(snapshot->isShow());
                snapshot = merged;
            }
        }
        pending.insert(snapshot->id(), snapshot);
        written << snapshot;
    }
    QList<bool> changed;
    // The gate runs inside this call with m_mutex held, so it must not call a method of this table
    // that locks, or it would block for good.
    const Result result = m_store->write(kind, written, commit, changed, readyToCommit);
    if (!result.ok)
        return result;
    // Rows are never deleted and only this process writes the table, so updating the entries
    // leaves the cache as a full reload would, without reading the whole table after each row.
    for (qsizetype i = 0; i < written.size(); ++i) {
        // An update to an id that no row has also succeeds; caching it would show a row the table
        // doesn't hold.
        if (changed[i])
            m_tableData.insert(written[i]->id(), written[i]);
    }
    return result;
}

Result HideTable::flush()
{
    std::lock_guard lock(m_mutex);
    if (!m_store)
        return {false, emptyMessage};
    return m_store->flush();
}

std::optional<QString> HideTable::labelDigest(const QString& title, const QString& password)
{
    const std::optional<QStringList> digest = digests({title}, KeyedDigests::Kind::Label, password);
    return digest ? std::optional<QString>(digest->front()) : std::nullopt;
}

std::optional<QString> HideTable::pathDigest(const QString& path, const QString& password)
{
    const std::optional<QStringList> digest = digests({path}, KeyedDigests::Kind::Path, password);
    return digest ? std::optional<QString>(digest->front()) : std::nullopt;
}

std::optional<QStringList> HideTable::pathDigests(const QStringList& paths, const QString& password)
{
    return digests(paths, KeyedDigests::Kind::Path, password);
}

// Copies the salt out under the lock and derives the key after releasing it, so slow key work
// doesn't hold up other threads' reads and writes.
std::optional<QStringList> HideTable::digests(const QStringList& texts, KeyedDigests::Kind kind,
                                              const QString& password)
{
    // Must come before saltLocked(), which could otherwise go on to key a library under an empty
    // password.
    if (password.isEmpty())
        return std::nullopt;
    std::optional<KeySalt> salt;
    {
        std::lock_guard lock(m_mutex);
        salt = saltLocked(password);
    }
    if (!salt)
        return std::nullopt;
    return KeyedDigests::make(*salt, texts, kind, password);
}

HideTable::PasswordCheck HideTable::checkPassword(const QString& password)
{
    if (password.isEmpty())
        return PasswordCheck::Refused;
    std::optional<KeySalt> salt;
    {
        std::lock_guard lock(m_mutex);
        if (!m_store)
            return PasswordCheck::Unknown;
        Keying keying = Keying::Failed;
        // The salt alone can't say why it is absent: Refused means the password failed against the
        // stored rows, while any other outcome without a salt leaves the question open.
        salt = saltLocked(password, &keying);
        if (!salt)
            return keying == Keying::Refused ? PasswordCheck::Refused : PasswordCheck::Unknown;
    }
    // Needed even after a successful keying, since a salt already in memory comes back without the
    // password being looked at.
    return Cipher::verify(password, salt->salt, salt->verifier) ? PasswordCheck::Matches : PasswordCheck::Refused;
}

// Gives the salt in memory, or else goes by what the database holds: a complete salt is kept as
// read, one without a verifier gets it now, and a missing one leads to conversion. An unusable
// salt or a lost store stays Failed and writes nothing, so digests made under an existing salt are
// never orphaned by a new one.
std::optional<HideTable::KeySalt> HideTable::saltLocked(const QString& password, Keying* keying)
{
    Keying outcome = Keying::Failed;
    if (m_salt) {
        outcome = Keying::Keyed;
    } else if (m_store) {
        const LibrarySalt::Stored stored = m_store->readSalt();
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

HideTable::Keying HideTable::addVerifierLocked(const QByteArray& salt, const QString& password)
{
    // The rows are what the password is tried against before a verifier is sealed under it; if
    // they can't be read, nothing is sealed.
    const std::optional<Rows> rows = m_store->allRows();
    if (!rows)
        return Keying::Failed;
    QByteArray verifier;
    const Keying keying = KeyedDigests::sealVerifier(*rows, salt, password, verifier);
    if (keying != Keying::Keyed)
        return keying;
    if (!m_store->addVerifier(verifier))
        return Keying::Failed;
    // Set only after the store has the verifier, so a failed write leaves m_salt empty and the
    // next request tries again.
    m_salt = KeySalt{salt, verifier};
    return Keying::Keyed;
}

// The rows' titles and unkeyed digests become keyed ones in the transaction that stores the
// salt: a failure leaves the table as it was.
HideTable::Keying HideTable::convertLocked(const QString& password)
{
    const std::optional<Rows> rows = m_store->allRows();
    if (!rows)
        return Keying::Failed;
    KeyedDigests::Conversion conversion;
    const Keying keying = KeyedDigests::convert(*rows, password, conversion);
    if (keying != Keying::Keyed)
        return keying;
    if (!m_store->convert(*rows, conversion))
        return Keying::Failed;
    // Set before the refill, which then finds a salt in place and doesn't read it back.
    m_salt = conversion.salt;
    // The cache still holds the titles and digests from before the conversion. If this refill
    // fails it disables the table and clears m_salt, so a caller must test the salt and not rely
    // on Keyed alone.
    refillLocked();
    return Keying::Keyed;
}

Result HideTable::relabel(const QString& oldTitle, const QString& newTitle, const QString& password)
{
    // Made before the lock is taken, because digests() locks m_mutex itself. The store is checked
    // again afterwards, as it may have gone in between.
    const std::optional<QStringList> titles = digests({oldTitle, newTitle}, KeyedDigests::Kind::Label, password);
    std::lock_guard lock(m_mutex);
    if (!m_store)
        return {false, emptyMessage};
    if (!titles)
        return {false, noKeyMessage};
    const QString& from = titles->at(0);
    const QString& to = titles->at(1);
    const Result result = m_store->relabel(from, to);
    if (!result.ok)
        return result;
    // Cached rows are shared with readers: changed ones are replaced, not changed in place.
    for (auto it = m_tableData.begin(); it != m_tableData.end(); ++it) {
        // Compares digests, as the table does, so the cache changes the rows that the statement
        // changed, unlisted ones included.
        if ((*it)->label() != from)
            continue;
        auto moved = (*it)->copy();
        moved->setLabel(to);
        *it = moved;
    }
    return result;
}

// Turns a failed query into an empty list; a caller that must tell failure from no rows uses
// trySearchKey().
HideTable::Rows HideTable::searchKey(const QString& searchStr, const QVariantList& values)
{
    return trySearchKey(searchStr, values).value_or(Rows());
}

std::optional<HideTable::Rows> HideTable::trySearchKey(const QString& searchStr, const QVariantList& values)
{
    std::lock_guard lock(m_mutex);
    if (!m_store)
        return std::nullopt;
    return m_store->query(searchStr, values);
}

std::optional<HideTable::TableData> HideTable::storedRows(const QList<qint64>& ids)
{
    static const QString byId = columns().selectStatement(tableName, columns().id.quotedName() + QLatin1String(" = ?"));
    // Held over the whole loop, so no write through this object falls between two ids. One failed
    // read gives up the whole answer instead of returning part of it; a repeated id is read again
    // but fills one entry.
    std::lock_guard lock(m_mutex);
    if (!m_store)
        return std::nullopt;
    TableData stored;
    for (const qint64 id : ids) {
        const std::optional<Rows> rows = m_store->query(byId, {id});
        if (!rows)
            return std::nullopt;
        for (const auto& row : *rows)
            stored.insert(row->id(), row);
    }
    return stored;
}

std::optional<HideTable::Rows> HideTable::listedRows()
{
    return trySearchKey(selectListed());
}

// Takes the digest as stored, not a title, and binds it as a value, so it never becomes part of
// the statement's text.
std::optional<HideTable::Rows> HideTable::listedRowsFiledUnder(const QString& labelDigest)
{
    return trySearchKey(selectListed(&columns().label), {labelDigest});
}

std::optional<HideTable::Rows> HideTable::listedRowsWithPathDigest(const QString& pathDigest)
{
    return trySearchKey(selectListed(&columns().MD5), {pathDigest});
}

// One row is enough to know; the rows themselves are not wanted.
bool HideTable::hasListedRows()
{
    return !searchKey(selectListed(nullptr, " LIMIT 1")).isEmpty();
}

bool HideTable::hasListedRowsFiledUnder(const QString& labelDigest)
{
    return !searchKey(selectListed(&columns().label, " LIMIT 1"), {labelDigest}).isEmpty();
}

} // namespace Zovo
