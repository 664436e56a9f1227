/*
 * Reads presses and tool materials from the tables lisy and nastrojove_materialy. Each list first
 * asks information_schema whether its table exists in the current database, so an older database
 * gives an empty list and no query on a missing table. Rows map field by field: ids and the press
 * type through wholeNumber with a default, names as text, the other values through columnNumber.
 */
#include "PressCatalog.h"

#include "core/Errors.h"

namespace prolis {

namespace sql {
// The id after the name keeps the order of presses with the same name fixed.
const QString Presses = QStringLiteral(
    "select id, nazev, typ, sila, zdvih, jmenovita_draha, ojnice, energie from lisy order by nazev, id");
}

namespace {
bool hasTable(MaterialConnection& connection, const char* table) {
    MaterialQuery q(connection, QStringLiteral("select count(*) as n from information_schema.tables where "
                                               "table_schema = database() and table_name = '%1'")
                                    .arg(QLatin1String(table)));
    q.open();
    // count(*) gives one row; its n above zero means the table is there. The table name comes from
    // the two fixed literals passed by the callers.
    return q.rowCount() > 0 && columnNumber(q.row(0), QStringLiteral("n")) > 0;
}
} // namespace

bool hasPressTable(MaterialConnection& connection) {
    return hasTable(connection, "lisy");
}

bool hasToolMaterialTable(MaterialConnection& connection) {
    return hasTable(connection, "nastrojove_materialy");
}

tools::ToolMaterial toolMaterialOf(const QSqlRecord& row) {
    tools::ToolMaterial m;
    // When wholeNumber gives no value, the id becomes 0.
    m.id = static_cast<int>(wholeNumber(row, QStringLiteral("id")).value_or(0));
    m.nazev = row.value(QStringLiteral("nazev")).toString();
    m.eModul = columnNumber(row, QStringLiteral("e_modul"));
    m.poisson = columnNumber(row, QStringLiteral("poisson"));
    m.dovoleneNapeti = columnNumber(row, QStringLiteral("dovolene_napeti"));
    return m;
}

QList<tools::ToolMaterial> listToolMaterials(MaterialConnection& connection) {
    if (!hasToolMaterialTable(connection)) return {};
    MaterialQuery q(connection, QStringLiteral("select id, nazev, e_modul, poisson, dovolene_napeti from "
                                               "nastrojove_materialy order by nazev, id"));
    q.open();
    QList<tools::ToolMaterial> out;
    for (int i = 0; i < q.rowCount(); ++i)
        out.append(toolMaterialOf(q.row(i)));
    return out;
}

QList<press::Press> listPresses(MaterialConnection& connection) {
    if (!hasPressTable(connection)) return {};
    MaterialQuery q(connection, sql::Presses);
    q.open();
    QList<press::Press> out;
    out.reserve(q.rowCount());
    for (int i = 0; i < q.rowCount(); ++i) {
        const QSqlRecord& row = q.row(i);
        press::Press p;
        p.id = static_cast<int>(wholeNumber(row, QStringLiteral("id")).value_or(0));
        p.nazev = row.value(QStringLiteral("nazev")).toString();
        // A type without a value becomes -1, while a missing id becomes 0 as in toolMaterialOf.
        p.typ = static_cast<int>(wholeNumber(row, QStringLiteral("typ")).value_or(-1));
        p.sila = columnNumber(row, QStringLiteral("sila"));
        p.zdvih = columnNumber(row, QStringLiteral("zdvih"));
        p.jmenovitaDraha = columnNumber(row, QStringLiteral("jmenovita_draha"));
        p.ojnice = columnNumber(row, QStringLiteral("ojnice"));
        p.energie = columnNumber(row, QStringLiteral("energie"));
        out.append(p);
    }
    return out;
}

} // namespace prolis
