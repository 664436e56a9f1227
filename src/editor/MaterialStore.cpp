#include "MaterialStore.h"
#include "StoreStatements.h"

#include "core/Errors.h"
#include "db/StatementDeadline.h"
#include "domain/DataFields.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimeZone>
#include <QVariant>
#include <chrono>
#include <limits>
#include <random>
#include <thread>

namespace prolis::edit {

using namespace statements;

// A transaction: rolled back unless committed. A lock another writer holds
// is waited for only briefly (well within the connection's read timeout), so
// waiting never looks like a lost connection: the save is tried again.
class MaterialStore::Transaction {
public:
    Transaction(MaterialConnection& c, int lockWaitSeconds) : m_c(c) {
        QSqlQuery q(c.database());
        if (!q.exec(QStringLiteral("set session innodb_lock_wait_timeout = %1").arg(lockWaitSeconds))) {
            if (connectionCut(q.lastError().nativeErrorCode()))
                throw CutBeforeStart(failureText(q.lastError()));
            raiseFailure(q.lastError());
        }
        if (!c.database().transaction()) {
            const QSqlError e = c.database().lastError();
            if (connectionCut(e.nativeErrorCode())) throw CutBeforeStart(failureText(e));
            raiseFailure(e);
        }
        m_open = true;
    }
    ~Transaction() {
        if (m_open) m_c.database().rollback();
    }
    void commit() {
        m_open = false;
        if (!m_c.database().commit()) {
            const QSqlError e = m_c.database().lastError();
            if (connectionCut(e.nativeErrorCode())) throw CommitLost(e.text().trimmed());
            m_c.database().rollback();
            raiseFailure(e);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    MaterialConnection& m_c;
    bool m_open = false;
};

// A write transaction tried whole again, after a short random wait, when it
// met another writer (on a cluster two nodes' writes meet at commit); every
// try checks again against what the user loaded. After the last one the
// conflict is the user's message.
template <class F> auto MaterialStore::written(F&& f) {
    static thread_local std::mt19937 random{std::random_device{}()};
    for (int attempt = 1;; ++attempt) {
        m_step.reset(); // a cluster's size, and so its increment, may have changed
        try {
            Transaction tx(m_connection, m_retry.lockWaitSeconds);
            auto result = f();
            tx.commit();
            return result;
        } catch (const WriteConflict&) {
            if (attempt >= m_retry.attempts) throw;
            ++m_retries;
        } catch (const CutBeforeStart&) {
            // Nothing was sent: connect again (when the store can) and start.
            if (!m_settings || attempt >= m_retry.attempts) throw;
            m_connection.disconnect();
            m_connection.connect(*m_settings);
            ++m_retries;
            continue;
        }
        const int ceiling = m_retry.backOffMs * (1 << std::min(attempt - 1, 4));
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(ceiling / 4, ceiling)(random)));
    }
}

template <class F, class Landed> auto MaterialStore::written(F&& f, Landed&& landed, const QString& what) {
    try {
        return written(std::forward<F>(f));
    } catch (const CommitLost& lost) {
        // Whether it landed is read back on a new connection (with
        // wsrep_sync_wait a cluster's node answers after applying every
        // commit); a server that does not answer leaves it unknown.
        QElapsedTimer waited;
        waited.start();
        while (m_settings) {
            decltype(landed()) result;
            bool asked = false;
            try {
                m_connection.disconnect();
                m_connection.connect(*m_settings);
                result = landed();
                asked = true;
            } catch (const DatabaseError&) {
                // Not yet: the server does not answer.
            }
            if (asked) {
                if (result) return *result;
                throw DatabaseError(
                    QStringLiteral("Spojení s databází se přerušilo při potvrzení zápisu. Nic nebylo "
                                   "uloženo (ověřeno novým čtením databáze). (%1)")
                        .arg(lost.message()));
            }
            if (waited.elapsed() >= m_retry.outcomeSeconds * 1000LL) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        throw OutcomeUnknown(
            QStringLiteral(
                "Spojení s databází se přerušilo při potvrzení zápisu a databáze od té doby neodpovídá, "
                "takže nelze zjistit, zda zápis proběhl (%1). Až bude databáze dostupná, načtěte "
                "materiál znovu (F5) a zkontrolujte jeho hodnoty, než jej uložíte znovu. (%2)")
                .arg(what, lost.message()));
    }
}

// Every action on the database: after a failed one the connection may be
// gone (a server stopped, restarted or frozen), so the next one connects
// again first.
template <class F> auto MaterialStore::guardedCall(F&& f) {
    if (m_broken && m_settings) {
        m_connection.disconnect();
        m_connection.connect(*m_settings);
    }
    m_broken = false;
    try {
        return f();
    } catch (const DatabaseError&) {
        m_broken = true;
        throw;
    }
}

int MaterialStore::transaction(const std::function<int()>& f,
                               const std::function<std::optional<int>()>& landed, const QString& what) {
    return guardedCall([&] { return written([&] { return f(); }, [&] { return landed(); }, what); });
}

void MaterialStore::read(const std::function<void()>& f) {
    guardedCall([&] {
        f();
        return 0;
    });
}

QString MaterialStore::user() const {
    return m_connection.database().userName();
}

// The measured curves have a table of their own, which an older database
// lacks: then it keeps none, and everything else works as before.
bool MaterialStore::curveTable() {
    QSqlQuery q = run(m_connection,
                      QStringLiteral("select count(*) from information_schema.tables where table_schema = "
                                     "database() and table_name = 'krivky'"));
    return q.next() && q.value(0).toInt() > 0;
}

bool MaterialStore::keepsCurves() {
    return guardedCall([&] { return curveTable(); });
}

namespace {
// A curve's points as the table keeps them: "φ;σp" a line, every digit.
QString pointsText(const QList<fit::Point>& points) {
    QString out;
    for (const fit::Point& p : points)
        out += QString::number(p.phi, 'g', QLocale::FloatingPointShortest) + QLatin1Char(';') +
               QString::number(p.sigma, 'g', QLocale::FloatingPointShortest) + QLatin1Char('\n');
    return out;
}

std::optional<QList<fit::Point>> pointsOf(const QString& text) {
    QList<fit::Point> out;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList pair = line.split(QLatin1Char(';'));
        bool a = false, b = false;
        if (pair.size() != 2) return std::nullopt;
        const fit::Point p{pair[0].toDouble(&a), pair[1].toDouble(&b)};
        if (!a || !b) return std::nullopt;
        out << p;
    }
    return out;
}

const QString DateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
} // namespace

void MaterialStore::writeCurves(int materialId, const QMap<int, MeasuredCurve>& curves) {
    run(m_connection, QStringLiteral("delete from krivky where id_materialy = ?"), {materialId});
    for (auto it = curves.cbegin(); it != curves.cend(); ++it) {
        const int id = allocate("krivky");
        run(m_connection,
            QStringLiteral("insert into krivky (id, id_materialy, teplo, zdroj, datum, uzivatel, body) "
                           "values (?, ?, ?, ?, ?, ?, ?)"),
            {id, materialId, it.key(), it->source, it->taken.toUTC().toString(DateFormat), it->user,
             pointsText(it->points)});
    }
}

QList<ListedMaterial> MaterialStore::list() {
    return guardedCall([&] {
        QSqlQuery q =
            run(m_connection,
                QStringLiteral("select id, %1 from materialy order by nazev, id").arg(materialColumns()));
        QList<ListedMaterial> out;
        while (q.next()) {
            const QSqlRecord r = q.record();
            const Data d = materialRowOf(r);
            out.append({r.value(0).toInt(), d.nazev, d.rm, d.rp, d.a5, d.z});
        }
        return out;
    });
}

std::optional<Material> MaterialStore::loadMaterial(int id) {
    QSqlQuery row =
        run(m_connection, QStringLiteral("select id, %1 from materialy where id = ?").arg(materialColumns()),
            {id});
    if (!row.next()) return std::nullopt;
    Material m;
    m.id = id;
    setMaterialRow(m, materialRowOf(row.record()));
    QSqlQuery combos = run(m_connection, Combinations, {id});
    while (combos.next()) {
        Data d;
        const QSqlRecord c = combos.record();
        fillData(d, &c);
        // The constants only: the name and values are the material's.
        Data constants;
        for (const DataField& f : dataFields())
            if (f.table != DataTable::Materialy && f.kind == FieldKind::Number) *f.in(constants) = f.of(d);
        constants.teplo = d.teplo;
        m.temperatures.append(constants);
    }
    if (curveTable()) {
        QSqlQuery curves =
            run(m_connection,
                QStringLiteral("select teplo, zdroj, date_format(datum, '%Y-%m-%d %H:%i:%s'), "
                               "uzivatel, body from krivky where id_materialy = ? order by teplo"),
                {id});
        while (curves.next()) {
            const std::optional<QList<fit::Point>> points = pointsOf(curves.value(4).toString());
            if (!points) continue; // not one this editor wrote
            QDateTime taken = QDateTime::fromString(curves.value(2).toString(), DateFormat);
            taken.setTimeZone(QTimeZone::utc());
            m.curves.insert(curves.value(0).toInt(),
                            {*points, curves.value(1).toString(), taken, curves.value(3).toString()});
        }
    }
    return m;
}

std::optional<Material> MaterialStore::load(int id) {
    return guardedCall([&] { return loadMaterial(id); });
}

// Names compared exactly: the column's collation takes "C45", "c45", "Č45"
// and "C45 " for one name, so it only narrows the rows (through the index)
// and the bytes decide.
std::optional<int> MaterialStore::exactName(const QString& name, int except, bool locking) {
    // Locking inside a save: a second save of the same name waits for the
    // first and then sees it.
    QSqlQuery q = run(m_connection,
                      QStringLiteral("select id from materialy where nazev = ? and cast(nazev as binary) = "
                                     "cast(? as binary) and id <> ? order by id%1")
                          .arg(locking ? QStringLiteral(" for update") : QString()),
                      {name, name, except});
    if (!q.next()) return std::nullopt;
    return q.value(0).toInt();
}

std::optional<int> MaterialStore::findByName(const QString& name) {
    return guardedCall([&] { return exactName(name, 0, false); });
}

QStringList MaterialStore::similarNames(const QString& name) {
    return guardedCall([&] {
        QSqlQuery q =
            run(m_connection,
                QStringLiteral("select nazev from materialy where nazev = ? and cast(nazev as binary) "
                               "<> cast(? as binary) order by nazev"),
                {name, name});
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    });
}

int MaterialStore::allocate(const char* table) {
    // The key columns need not count by themselves (no AUTO_INCREMENT), so
    // the next key is taken above the highest, locked until the commit: saves
    // through one server wait for each other here. On a cluster each node
    // takes its own residue of the increment the cluster gives it (as
    // AUTO_INCREMENT does there), so two nodes never choose the same key; on
    // one server that is 1 and every key is the next.
    if (!m_step) {
        QSqlQuery s =
            run(m_connection, QStringLiteral("select @@auto_increment_increment, @@auto_increment_offset"));
        s.next();
        m_step = {std::max(1, s.value(0).toInt()), std::max(1, s.value(1).toInt())};
    }
    const auto [increment, offset] = *m_step;
    QSqlQuery q = run(
        m_connection,
        QStringLiteral("select id from %1 order by id desc limit 1 for update").arg(QLatin1String(table)));
    const long long top = q.next() ? q.value(0).toLongLong() : 0;
    // The smallest key above `top` that is `offset` modulo `increment`.
    long long key = top + 1;
    const long long residue = ((offset - key) % increment + increment) % increment;
    key += residue;
    if (key > std::numeric_limits<int>::max())
        throw DatabaseError(
            QStringLiteral("Tabulka %1 nemá volný klíč. Nic nebylo uloženo.").arg(QLatin1String(table)));
    return static_cast<int>(key);
}

void MaterialStore::removeCombinations(int materialId) {
    QList<int> rovnice, ppn, ppol;
    QSqlQuery q =
        run(m_connection,
            QStringLiteral("select id_rovnice, id_ppn, id_ppol from spojeni where id_materialy = ?"),
            {materialId});
    while (q.next()) {
        rovnice << q.value(0).toInt();
        ppn << q.value(1).toInt();
        ppol << q.value(2).toInt();
    }
    run(m_connection, QStringLiteral("delete from spojeni where id_materialy = ?"), {materialId});
    // The constant rows no other link row uses.
    const QList<std::pair<const char*, const QList<int>*>> tables{
        {"rovnice", &rovnice}, {"ppn", &ppn}, {"ppol", &ppol}};
    for (const auto& [table, ids] : tables)
        for (int id : *ids)
            run(m_connection,
                QStringLiteral(
                    "delete from %1 where id = ? and not exists (select 1 from spojeni where id_%1 = ?)")
                    .arg(QLatin1String(table)),
                {id, id});
}

void MaterialStore::writeCombinations(int materialId, const QList<Data>& temperatures) {
    for (const Data& d : temperatures) {
        // A temperature that has a row already uses it.
        QSqlQuery t = run(m_connection, QStringLiteral("select id from teplota where teplo = ? order by id"),
                          {int(d.teplo)});
        int teplota = 0;
        if (t.next()) {
            teplota = t.value(0).toInt();
        } else {
            teplota = allocate("teplota");
            run(m_connection, QStringLiteral("insert into teplota (id, teplo) values (?, ?)"),
                {teplota, int(d.teplo)});
        }
        const int rovnice = allocate("rovnice");
        run(m_connection, insertInto(DataTable::Rovnice),
            QList<QVariant>{rovnice} + valuesOf(DataTable::Rovnice, d));
        const int ppn = allocate("ppn");
        run(m_connection, insertInto(DataTable::Ppn), QList<QVariant>{ppn} + valuesOf(DataTable::Ppn, d));
        const int ppol = allocate("ppol");
        run(m_connection, insertInto(DataTable::Ppol), QList<QVariant>{ppol} + valuesOf(DataTable::Ppol, d));
        run(m_connection,
            QStringLiteral("insert into spojeni (id_materialy, id_teplota, id_rovnice, id_ppn, id_ppol) "
                           "values (?, ?, ?, ?, ?)"),
            {materialId, teplota, rovnice, ppn, ppol});
    }
}

int MaterialStore::saveIn(const std::optional<Material>& loaded, const Material& edited) {
    if (const Checked valid = checkMaterial(edited); !valid) throw SaveRefused(valid.text());
    int id = 0;
    const bool keeps = curveTable();
    if (loaded && loaded->id) {
        id = *loaded->id;
        // What this editor loaded must still be what the database holds (its
        // curves only where the database keeps them).
        run(m_connection, QStringLiteral("select id from materialy where id = ? for update"), {id});
        std::optional<Material> now = loadMaterial(id);
        if (!now) throw DeletedMeanwhile(msgDeletedMeanwhile(loaded->nazev));
        Material before = *loaded;
        if (!keeps) before.curves.clear();
        if (*now != before) throw SaveRefused(MsgChangedMeanwhile);
    }
    if (exactName(edited.nazev, id, true))
        throw SaveRefused(QStringLiteral("Materiál „%1“ už v databázi je.").arg(edited.nazev));
    if (id == 0) {
        id = allocate("materialy");
        run(m_connection, insertInto(DataTable::Materialy),
            QList<QVariant>{id} + valuesOf(DataTable::Materialy, materialRow(edited)));
    } else {
        run(m_connection,
            QStringLiteral("update materialy set %1 = ? where id = ?")
                .arg(columnsOf(DataTable::Materialy).join(QStringLiteral(" = ?, "))),
            valuesOf(DataTable::Materialy, materialRow(edited)) + QList<QVariant>{id});
        removeCombinations(id);
    }
    writeCombinations(id, records(edited));
    if (keeps) writeCurves(id, edited.curves);
    // Before the commit: the transaction holds the material whole, as it was
    // written (a transaction a server rolled back on its own must never go
    // on half-written in a new one).
    const std::optional<Material> written = loadMaterial(id);
    if (!written || records(*written) != records(edited) || (keeps && written->curves != edited.curves))
        throw WriteConflict(QStringLiteral("Databáze je zaneprázdněna jiným zápisem. Nic nebylo uloženo. "
                                           "(Uložený materiál se v transakci nenašel celý.)"));
    return id;
}

// Whether `edited` is what the database holds now: its id, or none.
std::optional<int> MaterialStore::holds(const std::optional<Material>& loaded, const Material& edited) {
    const std::optional<int> id =
        loaded && loaded->id ? std::optional<int>(*loaded->id) : exactName(edited.nazev, 0, false);
    if (!id) return std::nullopt;
    const std::optional<Material> now = loadMaterial(*id);
    if (!now || now->nazev != edited.nazev || records(*now) != records(edited)) return std::nullopt;
    return id;
}

int MaterialStore::save(const std::optional<Material>& loaded, const Material& edited) {
    return guardedCall([&] {
        return written([&] { return saveIn(loaded, edited); }, [&] { return holds(loaded, edited); },
                       QStringLiteral("materiál „%1“").arg(edited.nazev));
    });
}

QList<int> MaterialStore::saveAll(const QList<Save>& saves) {
    // All of them landed, or none (one transaction).
    const auto landed = [&]() -> std::optional<QList<int>> {
        QList<int> ids;
        for (const Save& s : saves) {
            const std::optional<int> id = holds(s.loaded, s.edited);
            if (!id) return std::nullopt;
            ids << *id;
        }
        return ids;
    };
    QStringList names;
    for (const Save& s : saves)
        names << QStringLiteral("„%1“").arg(s.edited.nazev);
    return guardedCall([&] {
        return written(
            [&] {
                QList<int> ids;
                for (const Save& s : saves) {
                    try {
                        ids << saveIn(s.loaded, s.edited);
                    } catch (const DeletedMeanwhile&) {
                        throw;
                    } catch (const SaveRefused& e) {
                        if (e.message().contains(s.edited.nazev)) throw;
                        throw SaveRefused(QStringLiteral("Materiál „%1“: ").arg(s.edited.nazev) +
                                          e.message());
                    }
                }
                return ids;
            },
            landed, QStringLiteral("import (%1)").arg(names.join(QStringLiteral(", "))));
    });
}

void MaterialStore::remove(const Material& loaded) {
    if (!loaded.id) return;
    // Removed when it is gone.
    const auto landed = [&]() -> std::optional<int> {
        if (loadMaterial(*loaded.id)) return std::nullopt;
        return 0;
    };
    guardedCall([&] {
        return written(
            [&] {
                run(m_connection, QStringLiteral("select id from materialy where id = ? for update"),
                    {*loaded.id});
                const std::optional<Material> now = loadMaterial(*loaded.id);
                if (!now) return 0; // someone else deleted it already
                const bool keeps = curveTable();
                Material before = loaded;
                if (!keeps) before.curves.clear();
                if (*now != before) throw SaveRefused(MsgChangedMeanwhile);
                removeCombinations(*loaded.id);
                if (keeps)
                    run(m_connection, QStringLiteral("delete from krivky where id_materialy = ?"),
                        {*loaded.id});
                run(m_connection, QStringLiteral("delete from materialy where id = ?"), {*loaded.id});
                return 0;
            },
            landed, QStringLiteral("výmaz materiálu „%1“").arg(loaded.nazev));
    });
}

namespace {
// A name cut to the 100 characters of the column, never inside a character
// and without a blank at its end.
QString cutName(QString name) {
    if (name.size() > 100) {
        name.truncate(100);
        if (name.back().isHighSurrogate()) name.chop(1);
    }
    while (!name.isEmpty() && name.back().isSpace())
        name.chop(1);
    return name;
}
} // namespace

int MaterialStore::duplicate(const Material& m) {
    Material copy = m;
    copy.id.reset();
    QString name = cutName(QStringLiteral("Kopie ") + m.nazev);
    for (int n = 2; findByName(name); ++n)
        name = cutName(QStringLiteral("Kopie %1 ").arg(n) + m.nazev);
    copy.nazev = name;
    return save(std::nullopt, copy);
}

} // namespace prolis::edit
