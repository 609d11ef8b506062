#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Plain file operations the program needs, kept in one place so platform differences stay here.
namespace yz {

// Files the program writes beside itself are marked hidden. POSIX has no such attribute
// (a leading dot would rename the file), so there this does nothing and reports success.
bool setHiddenAttribute(const QString &path);

// True when path names an existing file (a folder does not count).
bool fileExists(const QString &path);

// The whole content; empty with *ok false when the file cannot be read.
QByteArray readWholeFile(const QString &path, bool *ok = nullptr);

// Replaces the file as a whole or not at all: the bytes go to a temporary file in the same
// folder, reach the disk, and only then take the old file's place.
bool writeWholeFile(const QString &path, QByteArrayView bytes);

} // namespace yz
