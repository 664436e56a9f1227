#include "PressStore.h"

#include "StoreStatements.h"
#include "db/PressCatalog.h"

#include <QSqlRecord>

namespace prolis::edit {

using statements::run;

bool PressStore::hasTable() {
    bool has = false;
    m_store.read([&] { has = hasPressTable(m_store.connection()); });
    return has;
}

QList<press::Press> PressStore::list() {
    QList<press::Press> out;
    m_store.read([&] { out = listPresses(m_store.connection()); });
    return out;
}

namespace {
press::Press pressOf(const QSqlRecord& r) {
    press::Press p;
    p.id = static_cast<int>(wholeNumber(r, QStringLiteral("id")).value_or(0));
    p.nazev = r.value(QStringLiteral("nazev")).toString();
    p.typ = static_cast<int>(wholeNumber(r, QStringLiteral("typ")).value_or(-1));
    p.sila = columnNumber(r, QStringLiteral("sila"));
    p.zdvih = columnNumber(r, QStringLiteral("zdvih"));
    p.jmenovitaDraha = columnNumber(r, QStringLiteral("jmenovita_draha"));
    p.ojnice = columnNumber(r, QStringLiteral("ojnice"));
    p.energie = columnNumber(r, QStringLiteral("energie"));
    return p;
}

void refuseWithoutTable(MaterialConnection& c) {
    if (!hasPressTable(c)) throw SaveRefused(MsgNoPressTable);
}
} // namespace

std::optional<press::Press> PressStore::loadIn(int id, bool locking) {
    QSqlQuery q = run(m_store.connection(),
                      QStringLiteral("select id, nazev, typ, sila, zdvih, jmenovita_draha, ojnice, energie "
                                     "from lisy where id = ?%1")
                          .arg(locking ? QStringLiteral(" for update") : QString()),
                      {id});
    if (!q.next()) return std::nullopt;
    return pressOf(q.record());
}

std::optional<int> PressStore::exactName(const QString& name, int except) {
    QSqlQuery q = run(m_store.connection(),
                      QStringLiteral("select id from lisy where nazev = ? and cast(nazev as binary) = "
                                     "cast(? as binary) and id <> ? order by id for update"),
                      {name, name, except});
    if (!q.next()) return std::nullopt;
    return q.value(0).toInt();
}

int PressStore::write(const press::Press& p, int id) {
    if (const Checked ok = press::checkPress(p); !ok) throw SaveRefused(ok.text());
    if (p.nazev.size() > 255) throw SaveRefused(QStringLiteral("Název lisu je delší než 255 znaků."));
    if (exactName(p.nazev, id)) throw SaveRefused(QStringLiteral("Lis „%1“ už v databázi je.").arg(p.nazev));
    const QList<QVariant> values{p.nazev, p.typ, p.sila, p.zdvih, p.jmenovitaDraha, p.ojnice, p.energie};
    if (id == 0) {
        id = m_store.newKey("lisy");
        run(m_store.connection(),
            QStringLiteral("insert into lisy (id, nazev, typ, sila, zdvih, jmenovita_draha, ojnice, energie) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?)"),
            QList<QVariant>{id} + values);
    } else {
        run(m_store.connection(),
            QStringLiteral("update lisy set nazev = ?, typ = ?, sila = ?, zdvih = ?, jmenovita_draha = ?, "
                           "ojnice = ?, energie = ? where id = ?"),
            values + QList<QVariant>{id});
    }
    return id;
}

int PressStore::save(const std::optional<press::Press>& loaded, const press::Press& edited) {
    // Checked before anything is sent.
    if (const Checked ok = press::checkPress(edited); !ok) throw SaveRefused(ok.text());
    const bool existing = loaded && loaded->id > 0;
    const auto landed = [&]() -> std::optional<int> {
        const std::optional<int> id = existing ? std::optional<int>(loaded->id) : exactName(edited.nazev, 0);
        if (!id) return std::nullopt;
        std::optional<press::Press> now = loadIn(*id, false);
        if (!now) return std::nullopt;
        now->id = 0;
        press::Press wanted = edited;
        wanted.id = 0;
        return *now == wanted ? id : std::nullopt;
    };
    return m_store.transaction(
        [&] {
            refuseWithoutTable(m_store.connection());
            int id = 0;
            if (existing) {
                id = loaded->id;
                const std::optional<press::Press> now = loadIn(id, true);
                if (!now) throw DeletedMeanwhile(msgPressDeletedMeanwhile(loaded->nazev));
                if (*now != *loaded) throw SaveRefused(MsgPressChangedMeanwhile);
            }
            return write(edited, id);
        },
        landed, QStringLiteral("lis „%1“").arg(edited.nazev));
}

void PressStore::remove(const press::Press& loaded) {
    if (loaded.id <= 0) return;
    m_store.transaction(
        [&] {
            refuseWithoutTable(m_store.connection());
            const std::optional<press::Press> now = loadIn(loaded.id, true);
            if (!now) return 0; // gone already
            if (*now != loaded) throw SaveRefused(MsgPressChangedMeanwhile);
            run(m_store.connection(), QStringLiteral("delete from lisy where id = ?"), {loaded.id});
            return 0;
        },
        [&]() -> std::optional<int> {
            if (loadIn(loaded.id, false)) return std::nullopt;
            return 0;
        },
        QStringLiteral("lis „%1“").arg(loaded.nazev));
}

int PressStore::duplicate(const press::Press& p) {
    press::Press copy = p;
    copy.id = 0;
    for (int n = 1;; ++n) {
        copy.nazev = (n == 1 ? QStringLiteral("Kopie ") : QStringLiteral("Kopie %1 ").arg(n)) + p.nazev;
        copy.nazev.truncate(255);
        bool taken = false;
        m_store.read([&] {
            QSqlQuery q =
                run(m_store.connection(),
                    QStringLiteral("select id from lisy where nazev = ? and cast(nazev as binary) = "
                                   "cast(? as binary)"),
                    {copy.nazev, copy.nazev});
            taken = q.next();
        });
        if (!taken) break;
    }
    return save(std::nullopt, copy);
}

int PressStore::importAll(const QList<press::Press>& presses, bool replace) {
    for (const press::Press& p : presses)
        if (const Checked ok = press::checkPress(p); !ok) throw SaveRefused(ok.text());
    return m_store.transaction(
        [&] {
            refuseWithoutTable(m_store.connection());
            for (const press::Press& p : presses) {
                const std::optional<int> there = exactName(p.nazev, 0);
                if (there && !replace)
                    throw SaveRefused(
                        QStringLiteral("Lis „%1“ už v databázi je (přepíše jej --replace).").arg(p.nazev));
                write(p, there.value_or(0));
            }
            return static_cast<int>(presses.size());
        },
        [&]() -> std::optional<int> {
            for (const press::Press& p : presses) {
                const std::optional<int> id = exactName(p.nazev, 0);
                std::optional<press::Press> now = id ? loadIn(*id, false) : std::nullopt;
                if (!now) return std::nullopt;
                now->id = p.id;
                if (*now != p) return std::nullopt;
            }
            return static_cast<int>(presses.size());
        },
        QStringLiteral("lisy ze souboru"));
}

} // namespace prolis::edit
