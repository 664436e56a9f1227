#pragma once
// Writing a small table of named rows (the presses, the tool steels) by the
// material store's rules: one transaction a save, tried again whole when it
// meets another writer, on one server or any node of a cluster; a save over
// a change someone else saved since the row was loaded is refused and writes
// nothing. Names are compared exactly, as the materials' are.
#include "MaterialStore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace prolis::edit {

// A row: its key, its name and its numbers in the order of the columns.
struct TableRow {
    int id = 0;
    QString nazev;
    QList<double> values;
    bool operator==(const TableRow&) const = default;
};

struct TableRules {
    const char* table;   // "lisy"
    QStringList columns; // the number columns after `nazev`, in order
    QString noTable;     // a save where the table is missing
    QString changedMeanwhile;
    QString deletedMeanwhile; // %1: the name
    QString taken;            // %1: the name
    QString takenByImport;    // %1: the name
    QString copyPrefix;       // "Kopie "
    QString what;             // "lis „%1“" (an unknown outcome)
    std::function<Checked(const TableRow&)> check;
};

class TableStore {
public:
    TableStore(MaterialStore& store, TableRules rules) : m_store(store), m_rules(std::move(rules)) {}

    bool hasTable();
    QList<TableRow> list();
    int save(const std::optional<TableRow>& loaded, const TableRow& edited);
    void remove(const TableRow& loaded);
    int duplicate(const TableRow& row);
    int importAll(const QList<TableRow>& rows, bool replace);

private:
    std::optional<TableRow> loadIn(int id, bool locking);
    std::optional<int> exactName(const QString& name, int except);
    int write(const TableRow& row, int id);
    TableRow rowOf(const QSqlRecord& r) const;
    QString selectColumns() const;

    MaterialStore& m_store;
    TableRules m_rules;
};

} // namespace prolis::edit
