#pragma once
// Material files of the editor: one material with all its temperatures as
// the JSON array of material-file objects (one per temperature) that
// prolis-calc reads, imported and exported alike.
#include "core/Outcome.h"
#include "domain/MaterialEdit.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace prolis::edit {

// A material file (an array of material-file objects, one per temperature,
// or one object) read and checked: the material, or why it is refused
// (Invalid naming the file; or the file itself could not be read: NotFound,
// NotRegular, TooLarge, Unreadable).
Outcome<Material> readMaterialFile(const QString& path);
inline constexpr qint64 MaxMaterialFileSize = 16 * 1024 * 1024;
// Whether a material can be exported so that it imports back (a file holds
// the name and values only with a temperature's record).
Checked exportable(const Material& m);
// The export of a material: its records, lowest temperature first, as the
// JSON array that readMaterialFile reads.
QByteArray materialJson(const Material& m);

} // namespace prolis::edit
