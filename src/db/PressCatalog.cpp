#include "PressCatalog.h"

#include "core/Errors.h"

namespace prolis {

namespace sql {
const QString Presses = QStringLiteral(
    "select id, nazev, typ, sila, zdvih, jmenovita_draha, ojnice, energie from lisy order by nazev, id");
}

bool hasPressTable(MaterialConnection& connection) {
    MaterialQuery q(connection, QStringLiteral("select count(*) as n from information_schema.tables where "
                                               "table_schema = database() and table_name = 'lisy'"));
    q.open();
    return q.rowCount() > 0 && columnNumber(q.row(0), QStringLiteral("n")) > 0;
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
