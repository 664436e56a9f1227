#pragma once
// The files of the system, read and written in one way with every step
// checked. Reading: only a regular file of a bounded size (a pipe would
// block, a device be read without end). Writing a whole file so that a
// failure never leaves it cut short: the bytes go to a temporary file beside
// the target, which replaces the target only when everything was written; an
// existing file stays untouched on failure.
#include "Outcome.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace prolis {

// Reads a regular file of at most `maxBytes` (also when it grows meanwhile):
// its bytes, or why not, in Czech and naming the file: NotFound, NotRegular
// (a folder, a pipe, a device), TooLarge, or Unreadable with the system's
// reason.
Outcome<QByteArray> readFile(const QString& path, qint64 maxBytes);

// The system's reason a file could not be read or written, in Czech for
// the common ones (no permission, a read-only file system, a full disk, not
// found, a folder); any other as the system says it.
QString czechReason(const QString& reason);

// Writes all of `bytes`, again after a short write so that a failure sets
// the device's error (and reason) instead of ending in a count cut short.
bool writeAll(QIODevice& device, const QByteArray& bytes);

// Done, or refused (Unwritable) with the system's reason in Czech as its text.
Checked writeWholeFile(const QString& path, const QByteArray& bytes);

// The same for bytes written piece by piece: `produce` writes them to the
// device and says whether all went well (false leaves the target as it was,
// except for a device or a pipe, which is written in place).
Checked writeWholeFile(const QString& path, const std::function<bool(QIODevice&)>& produce);

} // namespace prolis
