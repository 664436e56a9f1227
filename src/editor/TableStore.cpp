/*
 * Stores rows of a table that has an id, a name and the number columns its TableRules list. All of
 * it goes through the MaterialStore, so reads reconnect and each write runs in that store's
 * transaction, tried again whole after meeting another writer. Each write first checks that the
 * table exists, then re-reads with a lock the row the caller loaded and refuses if it differs, and
 * only then writes. Each write also passes a landed function. After a lost COMMIT, that function
 * reads whether the intended result is in the table and returns the result, or none.
 */
#include "TableStore.h"

#include "StoreStatements.h"

#include <QSqlRecord>

namespace prolis::edit {

using statements::run;

namespace {
// Counts the table in the current schema, so a database without the table gives false instead of a
// failed select.
bool tableThere(MaterialConnection& c, const char* table) {
    QSqlQuery q = run(c,
                      QStringLiteral("select count(*) from information_schema.tables where table_schema = "
                                     "database() and table_name = ?"),
                      {QString::fromLatin1(table)});
    return q.next() && q.value(0).toInt() > 0;
}
} // namespace

QString TableStore::selectColumns() const {
    return QStringLiteral("id, nazev, ") + m_rules.columns.join(QStringLiteral(", "));
}

TableRow TableStore::rowOf(const QSqlRecord& r) const {
    TableRow row;
    // An id that wholeNumber cannot read becomes 0, which save and remove treat as a row that was
    // never stored.
    row.id = static_cast<int>(wholeNumber(r, QStringLiteral("id")).value_or(0));
    row.nazev = r.value(QStringLiteral("nazev")).toString();
    for (const QString& c : m_rules.columns)
        row.values << columnNumber(r, c);
    return row;
}

bool TableStore::hasTable() {
    bool has = false;
    m_store.read([&] { has = tableThere(m_store.connection(), m_rules.table); });
    return has;
}

QList<TableRow> TableStore::list() {
    QList<TableRow> out;
    m_store.read([&] {
        // A missing table is listed as empty, not reported as an error.
        if (!tableThere(m_store.connection(), m_rules.table)) return;
        QSqlQuery q = run(m_store.connection(), QStringLiteral("select %1 from %2 order by nazev, id")
                                                    .arg(selectColumns(), QLatin1String(m_rules.table)));
        while (q.next())
            out << rowOf(q.record());
    });
    return out;
}

// With locking, for update keeps the row locked until the transaction ends, so nobody can change
// it between the comparison and the write; landed reads without the lock.
std::optional<TableRow> TableStore::loadIn(int id, bool locking) {
    QSqlQuery q = run(m_store.connection(),
                      QStringLiteral("select %1 from %2 where id = ?%3")
                          .arg(selectColumns(), QLatin1String(m_rules.table),
                               locking ? QStringLiteral(" for update") : QString()),
                      {id});
    if (!q.next()) return std::nullopt;
    return rowOf(q.record());
}

std::optional<int> TableStore::exactName(const QString& name, int except) {
    // nazev = ? follows the column's collation, and the binary comparison then keeps only
    // byte-exact matches, so a name that differs only in case is not counted as taken. Excluding
    // `except` means an update that keeps its own name finds nothing; matches stay locked.
    QSqlQuery q =
        run(m_store.connection(),
            QStringLiteral("select id from %1 where nazev = ? and cast(nazev as binary) = cast(? as binary) "
                           "and id <> ? order by id for update")
                .arg(QLatin1String(m_rules.table)),
            {name, name, except});
    if (!q.next()) return std::nullopt;
    return q.value(0).toInt();
}

int TableStore::write(const TableRow& row, int id) {
    if (const Checked ok = m_rules.check(row); !ok) throw SaveRefused(ok.text());
    if (row.nazev.size() > 255) throw SaveRefused(QStringLiteral("Název je delší než 255 znaků."));
    if (exactName(row.nazev, id)) throw SaveRefused(m_rules.taken.arg(row.nazev));
    // The name comes first and the numbers follow in column order, matching selectColumns without
    // its id.
    QList<QVariant> values{row.nazev};
    for (double v : row.values)
        values << v;
    if (id == 0) {
        id = m_store.newKey(m_rules.table);
        // One mark for id, one for nazev and one per column: eight for the six press columns.
        QStringList marks(m_rules.columns.size() + 2, QStringLiteral("?"));
        run(m_store.connection(),
            QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(QLatin1String(m_rules.table), selectColumns(), marks.join(QStringLiteral(", "))),
            QList<QVariant>{id} + values);
    } else {
        QStringList sets{QStringLiteral("nazev = ?")};
        for (const QString& c : m_rules.columns)
            sets << c + QStringLiteral(" = ?");
        // The id goes last, for the where clause.
        run(m_store.connection(),
            QStringLiteral("update %1 set %2 where id = ?")
                .arg(QLatin1String(m_rules.table), sets.join(QStringLiteral(", "))),
            values + QList<QVariant>{id});
    }
    return id;
}

int TableStore::save(const std::optional<TableRow>& loaded, const TableRow& edited) {
    // Checked before anything is sent.
    if (const Checked ok = m_rules.check(edited); !ok) throw SaveRefused(ok.text());
    // Only a positive id counts as stored; any other loaded row is inserted as new.
    const bool existing = loaded && loaded->id > 0;
    const auto landed = [&]() -> std::optional<int> {
        // A new row has no id to look up, so it is found by its exact name; the save landed only
        // if that row equals edited in every field but id.
        const std::optional<int> id = existing ? std::optional<int>(loaded->id) : exactName(edited.nazev, 0);
        if (!id) return std::nullopt;
        std::optional<TableRow> now = loadIn(*id, false);
        if (!now) return std::nullopt;
        TableRow wanted = edited;
        wanted.id = now->id;
        return *now == wanted ? id : std::nullopt;
    };
    return m_store.transaction(
        [&] {
            if (!tableThere(m_store.connection(), m_rules.table)) throw SaveRefused(m_rules.noTable);
            int id = 0;
            if (existing) {
                id = loaded->id;
                // A row that is gone raises DeletedMeanwhile, while any difference in name or
                // value from what the caller loaded refuses the save.
                const std::optional<TableRow> now = loadIn(id, true);
                if (!now) throw DeletedMeanwhile(m_rules.deletedMeanwhile.arg(loaded->nazev));
                if (*now != *loaded) throw SaveRefused(m_rules.changedMeanwhile);
            }
            return write(edited, id);
        },
        landed, m_rules.what.arg(edited.nazev));
}

void TableStore::remove(const TableRow& loaded) {
    // A row that was never stored has nothing to delete.
    if (loaded.id <= 0) return;
    m_store.transaction(
        [&] {
            if (!tableThere(m_store.connection(), m_rules.table)) throw SaveRefused(m_rules.noTable);
            const std::optional<TableRow> now = loadIn(loaded.id, true);
            if (!now) return 0; // gone already
            if (*now != loaded) throw SaveRefused(m_rules.changedMeanwhile);
            run(m_store.connection(),
                QStringLiteral("delete from %1 where id = ?").arg(QLatin1String(m_rules.table)), {loaded.id});
            return 0;
        },
        [&]() -> std::optional<int> {
            // The removal landed exactly when the row is gone; a row still present means nothing
            // was committed.
            if (loadIn(loaded.id, false)) return std::nullopt;
            return 0;
        },
        m_rules.what.arg(loaded.nazev));
}

int TableStore::duplicate(const TableRow& row) {
    TableRow copy = row;
    copy.id = 0;
    // Tries the prefix plus the name, then the prefix, 2 and the name, then 3, and so on until a
    // name is free; each try is a separate read outside any transaction.
    for (int n = 1;; ++n) {
        copy.nazev = (n == 1 ? m_rules.copyPrefix : QStringLiteral("%1%2 ").arg(m_rules.copyPrefix).arg(n)) +
                     row.nazev;
        // Cut to the 255 characters that write accepts, so a long name loses its end.
        copy.nazev.truncate(255);
        bool taken = false;
        m_store.read([&] {
            QSqlQuery q = run(m_store.connection(),
                              QStringLiteral("select id from %1 where nazev = ? and cast(nazev as binary) = "
                                             "cast(? as binary)")
                                  .arg(QLatin1String(m_rules.table)),
                              {copy.nazev, copy.nazev});
            taken = q.next();
        });
        if (!taken) break;
    }
    // The free name was found outside the transaction, so if a copy is saved under it meanwhile,
    // save refuses the name as taken.
    return save(std::nullopt, copy);
}

int TableStore::importAll(const QList<TableRow>& rows, bool replace) {
    // Every row is checked before the transaction starts, so one invalid row stops the import with
    // nothing sent.
    for (const TableRow& r : rows)
        if (const Checked ok = m_rules.check(r); !ok) throw SaveRefused(ok.text());
    return m_store.transaction(
        [&] {
            if (!tableThere(m_store.connection(), m_rules.table)) throw SaveRefused(m_rules.noTable);
            for (const TableRow& r : rows) {
                const std::optional<int> there = exactName(r.nazev, 0);
                // A name already stored refuses the whole import, unless replace is set, in which
                // case that stored row is updated under its own id; the transaction makes the
                // import all or nothing.
                if (there && !replace) throw SaveRefused(m_rules.takenByImport.arg(r.nazev));
                write(r, there.value_or(0));
            }
            return static_cast<int>(rows.size());
        },
        [&]() -> std::optional<int> {
            // The import landed only if every row is found by its name and matches in all fields
            // but id.
            for (const TableRow& r : rows) {
                const std::optional<int> id = exactName(r.nazev, 0);
                std::optional<TableRow> now = id ? loadIn(*id, false) : std::nullopt;
                if (!now) return std::nullopt;
                now->id = r.id;
                if (*now != r) return std::nullopt;
            }
            return static_cast<int>(rows.size());
        },
        m_rules.what.arg(QStringLiteral("ze souboru")));
}

} // namespace prolis::edit
