/*
 * Holds a row's values and gives rows an identity based on id alone, for direct comparison and
 * through shared pointers. The encrypted path is read and replaced under a mutex, which copy()
 * also goes through.
 */
#include "Model/HideTableRowInfo.h"

#include <QHashFunctions>

#include <utility>

namespace Zovo {

// Several neighbouring arguments are QStrings, so swapping two of them still compiles. The hash is
// taken from the id here; where qsizetype has 32 bits the id is narrowed, which can make different
// ids collide but never splits equal ones.
HideTableRowInfo::HideTableRowInfo(qint64 id, QString fileID, QString originPath, QString encryptPath, QString title,
                                   QString type, QString label, bool state, QString rootFolderPath, QString folderPath,
                                   bool isShow, QString MD5, QString folderMD5)
    : m_id(id),
      m_fileID(std::move(fileID)),
      m_originPath(std::move(originPath)),
      m_encryptPath(std::move(encryptPath)),
      m_title(std::move(title)),
      m_type(std::move(type)),
      m_label(std::move(label)),
      m_state(state),
      m_folderPath(std::move(folderPath)),
      m_rootFolderPath(std::move(rootFolderPath)),
      m_isShow(isShow),
      m_MD5(std::move(MD5)),
      m_folderMD5(std::move(folderMD5)),
      m_hashValue(static_cast<qsizetype>(id))
{
}

std::shared_ptr<HideTableRowInfo> HideTableRowInfo::copy() const
{
    // The three changeable values are read one after another, not as one snapshot, so a concurrent
    // writer may change one between the reads.
    return std::make_shared<HideTableRowInfo>(m_id, m_fileID, m_originPath, encryptPath(), m_title, m_type, m_label,
                                              state(), m_rootFolderPath, m_folderPath, isShow(), m_MD5, m_folderMD5);
}

QString HideTableRowInfo::encryptPath() const
{
    std::lock_guard lock(m_encryptPathMutex);
    // The returned string is constructed before the lock is released.
    return m_encryptPath;
}

void HideTableRowInfo::setEncryptPath(const QString& encryptPath)
{
    // Swapped in, and the old text released after unlocking: a plain assignment would drop
    // the old text's reference inside QtCore, where ThreadSanitizer can't see the atomics.
    QString previous = encryptPath;
    {
        std::lock_guard lock(m_encryptPathMutex);
        m_encryptPath.swap(previous);
    }
}

size_t qHash(const HideTableRowInfo& row, size_t seed) noexcept
{
    return ::qHash(static_cast<qint64>(row.hashValue()), seed);
}

bool operator==(const std::shared_ptr<HideTableRowInfo>& a, const std::shared_ptr<HideTableRowInfo>& b) noexcept
{
    // Reached when at least one pointer is null: two nulls are equal, and a null never equals a
    // row, not even one with id 0.
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

size_t qHash(const std::shared_ptr<HideTableRowInfo>& row, size_t seed) noexcept
{
    // Null pointers compare equal, so they must share one hash for a given seed.
    return row ? qHash(*row, seed) : ::qHash(0, seed);
}

} // namespace Zovo
