#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// The decrypted copy of one hidden file that the preview shows: the one file of the scratch
// folder (SupportFolder::scratchPath), named ".tmp." followed by the item's extension.
//
// Contract: decrypt() streams the encrypted copy into the scratch file in constant memory. The
// folder is made 0700 and the file created exclusively, 0600, never through a link; an existing
// file is never replaced. The copy is made for one count of scratch removals
// (SupportFolder::scratchGeneration): a removal after that count stops the decryption at its next
// chunk and the copy is removed, so every removal (a newer preview, a lock, the page or window
// going, quit) also ends the decryption under way, and what a removal cleared is never written
// again. A copy that fails to decrypt (wrong password, damage) or to be written is removed;
// nothing partial is kept. This is the one place the application decrypts file contents.
//
// Thread-safety: decrypt() runs on a worker; the other members may be called from any thread.
class PreviewScratch {
public:
    PreviewScratch() = delete;

    enum class Status {
        Ready,     // the copy is at `path`
        TooLarge,  // larger than the limit: nothing decrypted
        Failed,    // the encrypted copy can't be read or decrypted, or the scratch file written
        Cancelled, // a removal came first: nothing kept
    };
    struct Outcome {
        Status status = Status::Failed;
        QString path;   // the scratch file, when Ready
        qint64 size = -1; // bytes of the encrypted copy, when it could be read
    };
    // Told the plain bytes written so far and the size of the encrypted copy.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    // ".tmp." followed by what follows the last dot of the path's last component (".tmp." when
    // the name has no dot).
    static QString fileName(const QString& originPath);

    // Decrypts the encrypted copy at sealedPath into the scratch file named for originPath, for
    // the removal count `generation`. Above sizeLimit bytes (of the encrypted copy) nothing is
    // decrypted.
    static Outcome decrypt(quint64 generation, const QString& sealedPath, const QString& originPath,
                           const QString& password, qint64 sizeLimit, const Progress& progress = {});
};
