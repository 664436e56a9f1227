#pragma once
// The shop's presses and tool steels as the material database keeps them
// (tables `lisy` and `nastrojove_materialy`), read with the read-only
// account of Prolis.
#include "db/MaterialDb.h"
#include "domain/Press.h"
#include "domain/Tools.h"

#include <QList>

namespace prolis {

// The statement that lists the presses, by name.
namespace sql {
extern const QString Presses;
}

// Every press, by name; none when the database is older than the table.
// A row whose values are impossible is still listed (the check refuses it
// with its reason); a value that is no number raises DatabaseError.
QList<press::Press> listPresses(MaterialConnection& connection);

// Whether the database has the table of presses.
bool hasPressTable(MaterialConnection& connection);

// Every tool steel, by name; none when the database is older than the table.
QList<tools::ToolMaterial> listToolMaterials(MaterialConnection& connection);
bool hasToolMaterialTable(MaterialConnection& connection);
// One row of the table read strictly.
tools::ToolMaterial toolMaterialOf(const QSqlRecord& row);

} // namespace prolis
