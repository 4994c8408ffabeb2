#pragma once

#include <QByteArray>
#include <QString>

// Small helpers for tests that work on real files in a temporary folder.
namespace TestFiles {

// Deterministic pseudo-random bytes, so failures reproduce.
QByteArray randomBytes(qsizetype size, quint32 seed = 1);

bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// Every file (not folder) below root, as paths relative to root, sorted.
QStringList listFiles(const QString& root);

// Everything that tells whether the tree at root changed: root and each entry below it (links not
// followed), one line each, with its type, mode, size, change and modification times, and the
// digest of a file's bytes. Equal lists: nothing was created, removed, written or changed.
QStringList treeState(const QString& root);

// Copies the tree below `from` (hidden files included) to `to`.
void copyTree(const QString& from, const QString& to);

// A PDF of `pages` pages, each with a black bar, the title "Page N" and lines of text, so that a
// rendered page has dark pixels near its top.
bool writePdf(const QString& path, int pages);

} // namespace TestFiles
