/*
 * Presses and tool steels are turned into generic table rows (an id, a name and a list of
 * numbers), and every list, save, removal, copy and import is handed to a TableStore built on the
 * shared MaterialStore. Each constructor gives that TableStore the table name, its number columns
 * in order, the user's messages, the copy prefix and a check run before writing. A value's
 * position in TableRow::values must match its column's position in that list, so the conversion
 * functions and the column lists have to change together.
 */
#include "PressStore.h"

namespace prolis::edit {

// Values follow the column order given in the constructor below, from typ at 0 to energie at 5;
// typ is carried as a double like the rest.
TableRow rowOf(const press::Press& p) {
    return {p.id, p.nazev, {double(p.typ), p.sila, p.zdvih, p.jmenovitaDraha, p.ojnice, p.energie}};
}

press::Press pressOf(const TableRow& r) {
    // QList::value gives 0.0 for an index the row lacks, so a short row yields zeros instead of
    // failing; typ is cast to int, so 1.0 becomes 1.
    const auto v = [&](int i) { return r.values.value(i); };
    return {r.id, r.nazev, static_cast<int>(v(0)), v(1), v(2), v(3), v(4), v(5)};
}

TableRow rowOf(const tools::ToolMaterial& m) {
    return {m.id, m.nazev, {m.eModul, m.poisson, m.dovoleneNapeti}};
}

tools::ToolMaterial toolMaterialOf(const TableRow& r) {
    return {r.id, r.nazev, r.values.value(0), r.values.value(1), r.values.value(2)};
}

namespace {
// Turns each table row into a domain value with `from`, keeping the order the table listed them in
// (by name, then id).
template <class T, class From> QList<T> each(const QList<TableRow>& rows, From from) {
    QList<T> out;
    for (const TableRow& r : rows)
        out << from(r);
    return out;
}
// The rowOf overload chosen for T lets one template serve both presses and tool steels.
template <class T> QList<TableRow> rows(const QList<T>& items) {
    QList<TableRow> out;
    for (const T& i : items)
        out << rowOf(i);
    return out;
}
} // namespace

// The deleted-meanwhile text is built with a literal %1 left in it, so TableStore can fill in the
// row's name later, as it does with its other messages.
PressStore::PressStore(MaterialStore& store)
    : m_table(store, TableRules{"lisy",
                                {QStringLiteral("typ"), QStringLiteral("sila"), QStringLiteral("zdvih"),
                                 QStringLiteral("jmenovita_draha"), QStringLiteral("ojnice"),
                                 QStringLiteral("energie")},
                                MsgNoPressTable,
                                MsgPressChangedMeanwhile,
                                msgPressDeletedMeanwhile(QStringLiteral("%1")),
                                QStringLiteral("Lis „%1“ už v databázi je."),
                                QStringLiteral("Lis „%1“ už v databázi je (přepíše jej --replace)."),
                                QStringLiteral("Kopie "),
                                QStringLiteral("lis „%1“"),
                                [](const TableRow& r) {
                                    // A type that is no whole number is no type.
                                    if (r.values.value(0) != std::trunc(r.values.value(0)))
                                        return Checked(refusal(
                                            Refusal::Invalid, QStringLiteral("Typ lisu musí být 0 nebo 1.")));
                                    // Only a whole typ gets this far, because pressOf casts to
                                    // int: without the test above, 1.5 would reach
                                    // press::checkPress as 1 and could pass.
                                    return press::checkPress(pressOf(r));
                                }}) {}

QList<press::Press> PressStore::list() {
    return each<press::Press>(m_table.list(), pressOf);
}
int PressStore::save(const std::optional<press::Press>& loaded, const press::Press& edited) {
    // Having no loaded press is passed on as having no row, which TableStore saves as a new
    // insert.
    return m_table.save(loaded ? std::optional<TableRow>(rowOf(*loaded)) : std::nullopt, rowOf(edited));
}
void PressStore::remove(const press::Press& loaded) {
    m_table.remove(rowOf(loaded));
}
int PressStore::duplicate(const press::Press& p) {
    return m_table.duplicate(rowOf(p));
}
int PressStore::importAll(const QList<press::Press>& presses, bool replace) {
    return m_table.importAll(rows(presses), replace);
}

ToolMaterialStore::ToolMaterialStore(MaterialStore& store)
    : m_table(
          store,
          TableRules{
              "nastrojove_materialy",
              {QStringLiteral("e_modul"), QStringLiteral("poisson"), QStringLiteral("dovolene_napeti")},
              MsgNoToolMaterialTable,
              QStringLiteral("Nástrojový materiál mezitím změnil jiný uživatel. Načtěte jej znovu."),
              QStringLiteral("Nástrojový materiál „%1“ mezitím smazal jiný uživatel. Uložíte-li jej, vloží "
                             "se jako nový."),
              QStringLiteral("Nástrojový materiál „%1“ už v databázi je."),
              QStringLiteral("Nástrojový materiál „%1“ už v databázi je (přepíše jej --replace)."),
              QStringLiteral("Kopie "),
              QStringLiteral("nástrojový materiál „%1“"),
              [](const TableRow& r) { return tools::checkToolMaterial(toolMaterialOf(r)); }}) {}

QList<tools::ToolMaterial> ToolMaterialStore::list() {
    return each<tools::ToolMaterial>(m_table.list(), toolMaterialOf);
}
int ToolMaterialStore::save(const std::optional<tools::ToolMaterial>& loaded,
                            const tools::ToolMaterial& edited) {
    return m_table.save(loaded ? std::optional<TableRow>(rowOf(*loaded)) : std::nullopt, rowOf(edited));
}
void ToolMaterialStore::remove(const tools::ToolMaterial& loaded) {
    m_table.remove(rowOf(loaded));
}
int ToolMaterialStore::duplicate(const tools::ToolMaterial& m) {
    return m_table.duplicate(rowOf(m));
}
int ToolMaterialStore::importAll(const QList<tools::ToolMaterial>& materials, bool replace) {
    return m_table.importAll(rows(materials), replace);
}

} // namespace prolis::edit
