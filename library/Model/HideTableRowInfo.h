#pragma once

#include "Platform/Export.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

namespace Zovo {

// One row of the item table. Rows are shared objects: the engine flips `state` and `isShow`
// and may move `encryptPath` on worker threads while the interface reads them, so those
// three are safe to use from several threads; the other fields are set once.
// Two rows are equal when their ids are, whatever else they hold.
// Thread-safety: state and isShow are atomic and encryptPath takes a mutex; the rest is immutable.
class ZOVO_EXPORT HideTableRowInfo {
public:
    // Note the argument order: rootFolderPath before folderPath.
    HideTableRowInfo(qint64 id, QString fileID, QString originPath, QString encryptPath, QString title, QString type,
                     QString label, bool state, QString rootFolderPath, QString folderPath, bool isShow, QString MD5,
                     QString folderMD5);

    HideTableRowInfo(const HideTableRowInfo&) = delete;
    HideTableRowInfo& operator=(const HideTableRowInfo&) = delete;

    // A new object with the same values, so that later changes to either don't reach the other.
    std::shared_ptr<HideTableRowInfo> copy() const;

    qint64 id() const { return m_id; }

    QString fileID() const { return m_fileID; }
    void setFileID(const QString& fileID) { m_fileID = fileID; }

    QString originPath() const { return m_originPath; }
    void setOriginPath(const QString& originPath) { m_originPath = originPath; }

    QString encryptPath() const;
    void setEncryptPath(const QString& encryptPath);

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    QString type() const { return m_type; }
    void setType(const QString& type) { m_type = type; }

    QString label() const { return m_label; }
    void setLabel(const QString& label) { m_label = label; }

    bool state() const { return m_state.load(); }
    void setState(bool state) { m_state.store(state); }

    QString folderPath() const { return m_folderPath; }
    void setFolderPath(const QString& folderPath) { m_folderPath = folderPath; }

    QString rootFolderPath() const { return m_rootFolderPath; }
    void setRootFolderPath(const QString& rootFolderPath) { m_rootFolderPath = rootFolderPath; }

    bool isShow() const { return m_isShow.load(); }
    void setIsShow(bool isShow) { m_isShow.store(isShow); }

    QString MD5() const { return m_MD5; }
    void setMD5(const QString& MD5) { m_MD5 = MD5; }

    QString folderMD5() const { return m_folderMD5; }
    void setFolderMD5(const QString& folderMD5) { m_folderMD5 = folderMD5; }

    // The id at creation; ids never change, so equal rows hash alike.
    qsizetype hashValue() const { return m_hashValue; }

    friend bool operator==(const HideTableRowInfo& a, const HideTableRowInfo& b) { return a.m_id == b.m_id; }

private:
    const qint64 m_id;
    QString m_fileID;
    QString m_originPath;
    QString m_encryptPath;
    QString m_title;
    QString m_type;
    QString m_label;
    std::atomic<bool> m_state;
    QString m_folderPath;
    QString m_rootFolderPath;
    std::atomic<bool> m_isShow;
    QString m_MD5;
    QString m_folderMD5;
    const qsizetype m_hashValue;
    mutable std::mutex m_encryptPathMutex;
};

size_t qHash(const HideTableRowInfo& row, size_t seed = 0) noexcept;

// Rows are handled through shared pointers, and maps keyed by row must treat two objects with
// the same id as one key: pointers to rows compare and hash by id (two null pointers are equal).
// This serves QHash/QSet and, with the std::hash below, std::unordered_map/set.
bool operator==(const std::shared_ptr<HideTableRowInfo>& a, const std::shared_ptr<HideTableRowInfo>& b) noexcept;
size_t qHash(const std::shared_ptr<HideTableRowInfo>& row, size_t seed = 0) noexcept;

} // namespace Zovo

template <>
struct std::hash<std::shared_ptr<Zovo::HideTableRowInfo>> {
    size_t operator()(const std::shared_ptr<Zovo::HideTableRowInfo>& row) const noexcept
    {
        return row ? std::hash<qint64>()(row->hashValue()) : 0;
    }
};
