#pragma once
// Writing the shop's presses (table `lisy`) and tool steels (table
// `nastrojove_materialy`) by the material store's rules (see TableStore).
#include "TableStore.h"
#include "domain/Press.h"
#include "domain/Tools.h"

#include <QList>
#include <optional>

namespace prolis::edit {

inline const QString MsgNoPressTable =
    QStringLiteral("Databáze nemá tabulku lisy; lisy nelze uložit (příkaz, který ji přidá, uvádí README).");
inline const QString MsgPressChangedMeanwhile =
    QStringLiteral("Lis mezitím změnil jiný uživatel. Načtěte jej znovu.");
inline QString msgPressDeletedMeanwhile(const QString& name) {
    return QStringLiteral("Lis „%1“ mezitím smazal jiný uživatel. Uložíte-li jej, vloží se jako nový.")
        .arg(name);
}
inline const QString MsgNoToolMaterialTable = QStringLiteral(
    "Databáze nemá tabulku nastrojove_materialy; nástrojové materiály nelze uložit (příkaz, který ji "
    "přidá, uvádí README).");

// Each operation raises SaveRefused (an impossible value, a name taken,
// changed meanwhile, no table), DeletedMeanwhile or DatabaseError.
class PressStore {
public:
    explicit PressStore(MaterialStore& store);
    bool hasTable() { return m_table.hasTable(); }
    QList<press::Press> list();
    int save(const std::optional<press::Press>& loaded, const press::Press& edited);
    void remove(const press::Press& loaded);
    int duplicate(const press::Press& p);
    int importAll(const QList<press::Press>& presses, bool replace);
    TableStore& table() { return m_table; }

private:
    TableStore m_table;
};

class ToolMaterialStore {
public:
    explicit ToolMaterialStore(MaterialStore& store);
    bool hasTable() { return m_table.hasTable(); }
    QList<tools::ToolMaterial> list();
    int save(const std::optional<tools::ToolMaterial>& loaded, const tools::ToolMaterial& edited);
    void remove(const tools::ToolMaterial& loaded);
    int duplicate(const tools::ToolMaterial& m);
    int importAll(const QList<tools::ToolMaterial>& materials, bool replace);
    TableStore& table() { return m_table; }

private:
    TableStore m_table;
};

// Rows of the tables and back.
TableRow rowOf(const press::Press& p);
press::Press pressOf(const TableRow& r);
TableRow rowOf(const tools::ToolMaterial& m);
tools::ToolMaterial toolMaterialOf(const TableRow& r);

} // namespace prolis::edit
