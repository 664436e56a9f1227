#pragma once
// Writing the shop's presses (table `lisy`) by the material store's rules:
// one transaction a save, tried again whole when it meets another writer,
// on one server or any node of a cluster; a save over a change someone else
// saved since the press was loaded is refused and writes nothing. Names are
// compared exactly, as the materials' are.
#include "MaterialStore.h"
#include "domain/Press.h"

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

class PressStore {
public:
    explicit PressStore(MaterialStore& store) : m_store(store) {}

    // Whether the database has the table (an older one has not).
    bool hasTable();
    // Every press, by name (none without the table).
    QList<press::Press> list();
    // Saves `edited` (its values checked first); `loaded` is the press as
    // this editor loaded it (none for a new one). Its id. Raises SaveRefused
    // (an impossible value, a name taken, changed meanwhile, no table),
    // DeletedMeanwhile or DatabaseError.
    int save(const std::optional<press::Press>& loaded, const press::Press& edited);
    // Deletes it; refused when it changed since it was loaded.
    void remove(const press::Press& loaded);
    // A copy named "Kopie <name>" (numbered when taken); its id.
    int duplicate(const press::Press& p);
    // The presses of an export in one transaction, all or none: a name the
    // database has is refused, or with `replace` overwritten. The count written.
    int importAll(const QList<press::Press>& presses, bool replace);

private:
    std::optional<press::Press> loadIn(int id, bool locking);
    std::optional<int> exactName(const QString& name, int except);
    int write(const press::Press& p, int id);
    MaterialStore& m_store;
};

} // namespace prolis::edit
