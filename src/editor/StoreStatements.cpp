/*
 * Builds and runs the material store's SQL. Column and value lists come from each DataTable's
 * field description, so inserts and reads follow that one list. Every statement goes through run,
 * which writes its parameters into the text under a time limit. A failed statement becomes a Czech
 * message with the server's text appended. It is raised as WriteConflict when its code is one
 * worth retrying, and otherwise as DatabaseError.
 */
#include "StoreStatements.h"

#include "db/StatementDeadline.h"

#include <QLocale>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QVariant>

namespace prolis::edit::statements {

// Returns one row per combination, with spojeni's keys joining the material, temperature,
// equation, ppn and ppol rows; the s.id tie-break keeps rows at equal temperatures in a stable
// order.
const QString Combinations =
    QStringLiteral("select * from spojeni s join materialy m on m.id=s.id_materialy\n"
                   "join teplota t on t.id=s.id_teplota join rovnice r on r.id=s.id_rovnice\n"
                   "join ppn n on n.id=s.id_ppn join ppol l on l.id=s.id_ppol\n"
                   "where m.id = ? order by t.teplo, s.id");

// The columns of a table the record fills, and their values.
QStringList columnsOf(DataTable t) {
    QStringList out;
    for (const DataField* f : fieldsIn(t))
        out << f->column;
    return out;
}

// Values come in columnsOf's order: every text field takes the name, a whole field takes the
// temperature truncated toward zero (20.7 gives 20), and a number field takes what its accessor
// reads from the record.
QList<QVariant> valuesOf(DataTable t, const Data& d) {
    QList<QVariant> out;
    for (const DataField* f : fieldsIn(t)) {
        switch (f->kind) {
        case FieldKind::Text:
            out << d.nazev;
            break;
        case FieldKind::Whole:
            out << int(d.teplo);
            break;
        case FieldKind::Number:
            out << f->of(d);
            break;
        }
    }
    return out;
}

QString insertInto(DataTable t) {
    const QStringList columns = columnsOf(t);
    // The column list starts with id, so for two columns a and b this gives insert into T (id, a,
    // b) values (?, ?, ?): one mark for id plus one per column.
    return QStringLiteral("insert into %1 (id, %2) values (?%3)")
        .arg(tableName(t), columns.join(QStringLiteral(", ")),
             QStringLiteral(", ?").repeated(columns.size()));
}

const QString& materialColumns() {
    // Built on the first call and kept for the rest of the program's run.
    static const QString columns = columnsOf(DataTable::Materialy).join(QStringLiteral(", "));
    return columns;
}

// A material row read strictly (a value that is no number is refused).
Data materialRowOf(const QSqlRecord& r) {
    Data d;
    for (const DataField* f : fieldsIn(DataTable::Materialy)) {
        if (f->kind == FieldKind::Text)
            d.nazev = r.value(f->column).toString();
        else
            *f->in(d) = columnNumber(r, f->column);
    }
    return d;
}

// Error codes are sorted into the groups the header names, and any other code falls to the general
// refusal; the server's own trimmed text follows in brackets.
QString failureText(const QSqlError& e) {
    const QString code = e.nativeErrorCode();
    QString what;
    if (code == u"1142" || code == u"1143" || code == u"1044" || code == u"1045")
        what = QStringLiteral("Účet nemá právo zapisovat do materiálové databáze.");
    else if (code == u"2006" || code == u"2013" || code == u"2002" || code == u"2003")
        what = QStringLiteral("Spojení s databází se přerušilo.");
    else if (code == u"1205" || code == u"1213")
        what = QStringLiteral("Databáze je zaneprázdněna jiným zápisem.");
    else if (code == u"1062")
        what = QStringLiteral("Záznam s tímto klíčem už v databázi je.");
    else
        what = QStringLiteral("Databáze zápis odmítla.");
    return what + QStringLiteral(" Nic nebylo uloženo. (") + e.text().trimmed() + QLatin1Char(')');
}

// Only these two codes count here, while failureText gives the cut-connection message for two
// more.
bool connectionCut(const QString& code) {
    return code == u"2006" || code == u"2013";
}

bool conflict(const QSqlError& e) {
    const QString code = e.nativeErrorCode();
    return code == u"1213" || code == u"1205" || code == u"1062";
}

void raiseFailure(const QSqlError& e) {
    if (conflict(e)) throw WriteConflict(failureText(e));
    throw DatabaseError(failureText(e));
}

QSqlQuery run(MaterialConnection& c, const QString& sql, const QList<QVariant>& params) {
    const StatementDeadline deadline(c.database(), c.statementLimit());
    QSqlQuery q(c.database());
    q.setForwardOnly(true);
    // Sent as text, each value in the driver's own escaping: a cluster node
    // reports a transaction it rolled back for another node's write to the
    // next text statement, where a prepared one can run on in a new
    // transaction as if nothing had happened.
    QString text;
    qsizetype next = 0;
    for (const QVariant& v : params) {
        // Each parameter fills the next ? in the statement, in order.
        const qsizetype mark = sql.indexOf(QLatin1Char('?'), next);
        text += sql.mid(next, mark - next);
        if (v.typeId() == QMetaType::Double) {
            // Every digit that tells the double apart (the driver's text has 15).
            text += QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        } else {
            QSqlField field(QString(), v.metaType());
            field.setValue(v);
            text += c.database().driver()->formatValue(field);
        }
        next = mark + 1;
    }
    text += sql.mid(next);
    const bool ok = q.exec(text);
    if (!ok) {
        // A failure after the deadline is reported as a time-out and raised as a plain
        // DatabaseError, never as a WriteConflict.
        if (deadline.expired())
            throw DatabaseError(QStringLiteral("Databáze nevyřídila dotaz do %1 s. Nic nebylo uloženo.")
                                    .arg(c.statementLimit()));
        raiseFailure(q.lastError());
    }
    return q;
}

} // namespace prolis::edit::statements
