// The material editor's editing session without a server or windows: a
// sequence of the user's actions, then the state it must leave (what each
// temperature holds, which fields are invalid, what a save says).
#include "core/NumberText.h"
#include "editor/MaterialFiles.h"
#include "editor/MaterialSession.h"

#include "domain/DataJson.h"
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>
#include <cmath>

using namespace prolis;
using namespace prolis::edit;

namespace {
// The lines of a refusal (none: done).
QStringList linesOf(const Checked& c) {
    // A passed check converts to true and gives no lines; a refusal's text holds one reason per
    // line separated by '\r', so splitting on it gives one list entry per reason.
    return c ? QStringList() : c.text().split(QLatin1Char('\r'));
}

// The database in memory: names compared exactly, as the real store does;
// "similar" as the server's collation sees them (case, accents, trailing blanks).
class MemoryRepository final : public MaterialRepository {
public:
    // Keyed by id in a QMap, so iteration runs in id order and lastKey() is the highest id, which
    // save() uses to number a new material.
    QMap<int, Material> materials;
    // Counts every save that reached the insert; refused saves throw before it.
    int saves = 0;

    // Decomposes to NFD, drops the non-spacing marks, lowercases and cuts trailing spaces only.
    // For example, "Č45" decomposes to C plus a combining caron and folds to "c45", the same as
    // "C45"; leading spaces are kept.
    static QString folded(const QString& s) {
        QString d = s.normalized(QString::NormalizationForm_D);
        QString out;
        for (QChar c : d)
            if (c.category() != QChar::Mark_NonSpacing) out += c.toLower();
        while (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        return out;
    }
    // One row per stored material in id order; the id is dereferenced because save() always sets
    // it before inserting.
    QList<ListedMaterial> list() override {
        QList<ListedMaterial> out;
        for (const Material& m : materials)
            out.append({*m.id, m.nazev, m.rm, m.rp, m.a5, m.z});
        return out;
    }
    QString user() const override { return QStringLiteral("technolog"); }
    bool keepsCurves() override { return curves; }
    // Unknown id gives nullopt. Otherwise it drops the curves when the database keeps none and
    // rebuilds the temperatures through records(). It then clears the name and the Rm, Rp, A5 and
    // Z from each row, so the rows carry only their own temperature's values. This normalised form
    // is what save() compares against the caller's snapshot.
    std::optional<Material> load(int id) override {
        if (!materials.contains(id)) return std::nullopt;
        Material m = materials.value(id);
        if (!curves) m.curves.clear();
        m.temperatures = records(m);
        for (Data& d : m.temperatures)
            d.nazev.clear(), d.rm = d.rp = d.a5 = d.z = 0;
        return m;
    }
    // Exact, case- and accent-sensitive comparison; returns the first match in id order.
    std::optional<int> findByName(const QString& name) override {
        for (const Material& m : materials)
            if (m.nazev == name) return m.id;
        return std::nullopt;
    }
    // Lists names that fold equal but are not identical; the exact match is left to findByName, so
    // "Č45" reports "C45" as similar and nothing as replaced.
    QStringList similarNames(const QString& name) override {
        QStringList out;
        for (const Material& m : materials)
            if (m.nazev != name && folded(m.nazev) == folded(name)) out << m.nazev;
        return out;
    }
    // Cleared by the "nocurves" action, which must come before "open" to affect what the session
    // loads.
    bool curves = true; // a database with the table of measured curves
    // Checks in the real store's order. Invalid content is refused first, with its lines joined
    // back with '\r'. An existing material is then checked for deletion and for changes since it
    // was loaded. The unique name comes last, and only then is the material numbered and inserted.
    // Each failure throws, so nothing is written on any refusal.
    int save(const std::optional<Material>& loaded, const Material& edited) override {
        const QStringList refused = linesOf(checkMaterial(edited));
        if (!refused.isEmpty()) throw SaveRefused(refused.join('\r'));
        int id = 0;
        if (loaded && loaded->id) {
            id = *loaded->id;
            if (!materials.contains(id)) throw DeletedMeanwhile(msgDeletedMeanwhile(loaded->nazev));
            Material before = *loaded;
            if (!curves) before.curves.clear();
            // The snapshot the caller loaded must equal the current normalised form. For example,
            // "othersave 1" raises rm from 650 to 651 in storage, so the session's snapshot no
            // longer matches and the save is refused.
            if (load(id) != before) throw SaveRefused(MsgChangedMeanwhile);
        }
        // A name held by this same id is no clash, so re-saving a material under its own name
        // passes. A new material has id 0 here, which no stored material has because numbering
        // starts at 1.
        if (const std::optional<int> same = findByName(edited.nazev); same && *same != id)
            throw SaveRefused(QStringLiteral("Materiál „%1“ už v databázi je.").arg(edited.nazev));
        // With C45 saved first (id 1) and C15 second (id 2), the next new material gets 3; an
        // empty map starts at 1.
        if (id == 0) id = materials.isEmpty() ? 1 : materials.lastKey() + 1;
        Material m = edited;
        m.id = id;
        if (!curves) m.curves.clear();
        materials.insert(id, m);
        ++saves;
        return id;
    }
    // Dereferences the id, so it expects a material that was loaded from the store.
    void remove(const Material& loaded) override { materials.remove(*loaded.id); }
    // Resetting the id makes save() treat the copy as new; a second copy of the same material
    // would clash on the "Kopie " name and throw from save().
    int duplicate(const Material& m) override {
        Material copy = m;
        copy.id.reset();
        copy.nazev = QStringLiteral("Kopie ") + m.nazev;
        return save(std::nullopt, copy);
    }
};

// Builds a material with Rm 650 and Rp 350 and one row per listed temperature, in the order given.
// ppol_a is derived as polA/1200, so 800 gives about 0.6667, the value the window test types.
// Scenario states show {300, 20} coming back as 20 then 300.
Material stored(const QString& name, const QList<int>& temperatures, double polA) {
    Material m;
    m.nazev = name;
    m.rm = 650;
    m.rp = 350;
    for (int t : temperatures) {
        Data d;
        d.teplo = static_cast<std::int16_t>(t);
        d.pol_a = polA;
        d.pol_b = 0.2;
        d.ppol_a = polA / 1200;
        d.ppol_b = 1.2;
        d.fimax = 1.4;
        m.temperatures.append(d);
    }
    return m;
}

// σ = a·φ^0.2 at 30 points up to φ = 1,35.
QList<fit::Point> hollomon(double a) {
    // φ = 0.045·i for i = 1…30, so the last point is φ = 1.35, the φ(max) the window test expects
    // after taking the fits. Fitting this curve yields pol_a = a, so "curve 900" followed by fit
    // and take shows 900.
    QList<fit::Point> points;
    for (int i = 1; i <= 30; ++i)
        points.append({0.045 * i, a * std::pow(0.045 * i, 0.2)});
    return points;
}

// The session as a line: each temperature with the size of its curve,
// whether it has fits, and its pol_a; then the chosen row and the state.
QString describe(const MaterialSession& s) {
    // choose() is not const, so the row is switched through a cast and restored before returning;
    // -1 is passed back when no row was chosen.
    QStringList parts;
    MaterialSession& m = const_cast<MaterialSession&>(s);
    const int chosen = s.chosenRow().valueOr(-1);
    for (int row = 0; row < s.temperatureCount(); ++row) {
        m.choose(row);
        // Each entry reads teplo:points, then f if fits exist, then :rounded pol_a. For example,
        // "300:30f:900" is 300 °C with a 30-point curve, fits made, and pol_a 900.
        parts << QStringLiteral("%1:%2%3:%4")
                     .arg(s.chosen()->teplo)
                     .arg(s.curve().size())
                     .arg(s.fits() ? QStringLiteral("f") : QString())
                     .arg(std::round(s.chosen()->pol_a));
    }
    m.choose(chosen);
    return parts.join(' ') + QStringLiteral(" | chosen %1").arg(chosen) +
           (s.isModified() ? QStringLiteral(" modified") : QString());
}

// Runs the actions of a scenario, one per item: "open ID", "new", "add T",
// "copytemp T", "choose ROW", "curve A" (a Hollomon curve of a·φ^0,2 on the
// chosen temperature), "flatcurve" (six points at 500 MPa), "twopoints
// falling", "fit", "take", "deletetemp", "type FIELD TEXT",
// "save", "copy", "othersave ID", "otherdelete ID".
QString play(MemoryRepository& repo, MaterialSession& s, const QStringList& actions) {
    // Messages from one action list are joined with '|' at the end; a multi-line refusal keeps its
    // inner '\r' separators.
    QStringList said;
    for (const QString& action : actions) {
        // section(' ', 1) keeps everything after the first word, so "type rm 700" gives the
        // argument "rm 700", which the "type" branch splits again.
        const QString verb = action.section(' ', 0, 0);
        const QString arg = action.section(' ', 1);
        if (verb == u"open") {
            s.open(arg.toInt());
        } else if (verb == u"new") {
            s.newMaterial();
        } else if (verb == u"add") {
            // Only refusals are recorded; a successful add says nothing. The flag is what
            // separates "add" from "copytemp".
            if (const Checked r = s.addTemperature(arg.toInt(), false); !r) said << r.text();
        } else if (verb == u"copytemp") {
            if (const Checked r = s.addTemperature(arg.toInt(), true); !r) said << r.text();
        } else if (verb == u"choose") {
            s.choose(arg.toInt());
        } else if (verb == u"curve") {
            // The curve goes onto whichever temperature is chosen at that moment, with the
            // clipboard as its origin.
            s.setCurve(hollomon(arg.toDouble()), ClipboardSource);
        } else if (verb == u"flatcurve") {
            // φ runs 0.2…1.2 at a constant 500 MPa, a curve the Polytropa cannot describe.
            QList<fit::Point> flat;
            for (int i = 1; i <= 6; ++i)
                flat.append({0.2 * i, 500});
            s.setCurve(flat, ClipboardSource);
        } else if (verb == u"twopoints") {
            // The argument "falling" is not read: the curve falls from 700 to 500 MPa between φ
            // 0.1 and 0.5.
            s.setCurve({{0.1, 700}, {0.5, 500}}, ClipboardSource);
        } else if (verb == u"fit") {
            if (const Checked r = s.fitCurve(); !r) said << r.text();
        } else if (verb == u"take") {
            s.takeTickedFits();
        } else if (verb == u"deletetemp") {
            s.removeChosenTemperature();
        } else if (verb == u"type") {
            s.setField(arg.section(' ', 0, 0), arg.section(' ', 1));
        } else if (verb == u"save") {
            // Checks the session's own savable() first; a refusal there is reported and the
            // repository is never called. Only SaveRefused from the repository is caught, so any
            // other exception ends the test.
            const QStringList refused = linesOf(s.savable());
            if (!refused.isEmpty()) {
                said << refused;
                continue;
            }
            try {
                s.save();
                said << QStringLiteral("uloženo");
            } catch (const SaveRefused& e) {
                said << e.message();
            }
        } else if (verb == u"copy") {
            s.copyLoaded();
        } else if (verb == u"othersave") {
            // Loads afresh, bumps rm by 1 and saves with that fresh snapshot, so this save passes
            // and the session's older snapshot becomes stale.
            Material m = *repo.load(arg.toInt());
            m.rm += 1;
            repo.save(repo.load(arg.toInt()), m);
        } else if (verb == u"nocurves") {
            repo.curves = false;
        } else if (verb == u"otherdelete") {
            // Removes straight from the map, as another user's delete would, without going through
            // the session.
            repo.materials.remove(arg.toInt());
        } else {
            // Aborts the run on an unknown verb so that a misspelt action cannot pass silently as
            // a no-op.
            qFatal("unknown action %s", qPrintable(action));
        }
    }
    return said.join('|');
}

} // namespace

// Each slot with a _data partner runs once per row added there; QtTest pairs them by name.
class TestMaterialSession : public QObject {
    Q_OBJECT
private slots:
    void scenarios_data();
    void scenarios();
    void invalidFieldsBlockSave_data();
    void invalidFieldsBlockSave();
    void physicalChecks_data();
    void physicalChecks();
    void names_data();
    void names();
    void takenFitsAreShortAndClose();
    void importDeclinedChangesNothing();
    void importedTemperatureBeyondTheRecord_data();
    void importedTemperatureBeyondTheRecord();
    void exportImportsBack();
    void curveInMaterialFiles_data();
    void curveInMaterialFiles();
    void manyRefusalsListedBriefly();
};

// Each row lists actions, the expected describe() line after them, and the messages play()
// collected. C45 is id 1 and C15 (20 °C, pol_a 600) is id 2.
void TestMaterialSession::scenarios_data() {
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("said");
    // Material 1 "C45" at 20 and 300 °C with pol_a 800.
    QTest::newRow("opened") << QStringList{"open 1"} << "20:0:800 300:0:800 | chosen 0"
                            << "";
    // The curve stays on 20 °C. Adding 200 inserts it sorted as row 1 and chooses it, so fit on a
    // temperature without a curve is refused, take changes nothing, and the new row keeps pol_a 0.
    QTest::newRow("curve stays on its temperature when another is added")
        << QStringList{"open 1", "curve 900", "add 200", "fit", "take"}
        << "20:30:800 200:0:0 300:0:800 | chosen 1 modified"
        << "Nejprve načtěte naměřenou křivku.";
    // Choosing row 0 again puts the fit on the curve's own temperature, so take sets its pol_a to
    // 900.
    QTest::newRow("fit lands in the temperature of the curve")
        << QStringList{"open 1", "curve 900", "add 200", "choose 0", "fit", "take"}
        << "20:30f:900 200:0:0 300:0:800 | chosen 0 modified"
        << "";
    // The record holds −273…32767. 32800 and 32768 lie above that, and −274 lies below it. The two
    // accepted ones sort to the ends, and −273 was added last, so row 0 is chosen.
    QTest::newRow("a temperature the record cannot hold is not added")
        << QStringList{"open 1", "copytemp 32800", "add -274", "add 32768", "add 32767", "add -273"}
        << "-273:0:0 20:0:800 300:0:800 32767:0:0 | chosen 0 modified"
        << "Teplotu 32800 °C nelze přidat: záznam materiálu drží teploty od −273 do 32767 °C.|"
           "Teplotu -274 °C nelze přidat: záznam materiálu drží teploty od −273 do 32767 °C.|"
           "Teplotu 32768 °C nelze přidat: záznam materiálu drží teploty od −273 do 32767 °C.";
    // Only some fits succeed and no message is said; pol_a keeps 800 because no Polytropa was
    // taken.
    QTest::newRow("a curve no law fits but the polynomials: the rest is kept")
        << QStringList{"open 1", "flatcurve", "fit", "take"} << "20:6f:800 300:0:800 | chosen 0 modified"
        << "";
    // Every law fails here, and all reasons come in one message separated by '\r'. The point
    // counts needed are 4, 6, 6 and 5 against 2. The row still shows f, because a fits object
    // exists.
    QTest::newRow("a curve of too few points for every fit")
        << QStringList{"open 1", "twopoints falling", "fit"} << "20:2f:800 300:0:800 | chosen 0 modified"
        << "Polytropa: naměřené σp s rostoucím φ neroste (exponent b by byl nejvýše 0,0001), Polytropa a·φ^b "
           "+ c s "
           "a > 0 a b > 0 křivku nepopíše.\rPolynom 3 st.: potřebuje alespoň 4 body, křivka má jen 2.\r"
           "Polynom 5 st.: potřebuje alespoň 6 bodů, křivka má jen 2.\rRacionálně lomená fce: potřebuje "
           "alespoň "
           "6 bodů, křivka má jen 2.\rMěrná práce: Polynom: potřebuje alespoň 5 bodů, křivka má jen 2.";
    // Retyping 300 °C as 10 re-sorts the rows: the chosen row and its curve move to row 0, and the
    // 20 °C row follows.
    QTest::newRow("curve travels when its temperature is sorted")
        << QStringList{"open 1", "choose 1", "curve 700", "type teplo 10"}
        << "10:30:800 20:0:800 | chosen 0 modified"
        << "";
    // The copy gets its own 30-point curve; replacing the copy's curve leaves the 900 curve on 20
    // °C, which is what the later fit uses.
    QTest::newRow("copied temperature takes its own copy of the curve")
        << QStringList{"open 1", "curve 900", "copytemp 100", "curve 500", "choose 0", "fit", "take"}
        << "20:30f:900 100:30:800 300:0:800 | chosen 0 modified"
        << "";
    // Deleting the chosen 20 °C row removes its curve with it, so nothing is left to fit.
    QTest::newRow("curve goes with a deleted temperature")
        << QStringList{"open 1", "curve 900", "deletetemp", "fit"} << "300:0:800 | chosen 0 modified"
        << "Nejprve načtěte naměřenou křivku.";
    // "new" clears the form, including the curve typed on the previous material.
    QTest::newRow("new material has no curve")
        << QStringList{"open 1", "curve 900", "new", "add 20", "fit"} << "20:0:0 | chosen 0 modified"
        << "Nejprve načtěte naměřenou křivku.";
    // Opening another material is no edit, so the state carries no "modified".
    QTest::newRow("another material has no curve of the first")
        << QStringList{"open 1", "curve 900", "open 2", "fit"} << "20:0:600 | chosen 0"
        << "Nejprve načtěte naměřenou křivku.";
    // A successful save clears the modified flag and keeps the chosen row and its fits.
    QTest::newRow("saved, the curve stays with its temperature")
        << QStringList{"open 1", "choose 1", "curve 900", "fit", "take", "save"}
        << "20:0:800 300:30f:900 | chosen 1"
        << "uloženo";
    // The measured curve is kept with the material: it comes back with its
    // fits when the material is opened again.
    QTest::newRow("a saved curve comes back with its fits")
        << QStringList{"open 1", "choose 1", "curve 900", "save", "open 2", "open 1"}
        << "20:0:800 300:30f:800 | chosen 0"
        << "uloženo";
    // A database without the table of curves: saved all the same, the curve
    // stays on the form and is no unsaved change; opened again, none.
    QTest::newRow("a database that keeps no curves")
        << QStringList{"nocurves", "open 1", "curve 900", "save"} << "20:30:800 300:0:800 | chosen 0"
        << "uloženo";
    // The curve was never stored, so reopening the material brings back none.
    QTest::newRow("a database that keeps no curves, opened again")
        << QStringList{"nocurves", "open 1", "curve 900", "save", "open 2", "open 1"}
        << "20:0:800 300:0:800 | chosen 0"
        << "uloženo";
    // The refused save leaves the typed rm in place and the session still modified.
    QTest::newRow("changed meanwhile") << QStringList{"open 1", "type rm 700", "othersave 1", "save"}
                                       << "20:0:800 300:0:800 | chosen 0 modified"
                                       << "Materiál mezitím změnil jiný uživatel. Načtěte jej znovu.";
    // The first save is refused as deleted; the second inserts the form as a new material (id 3)
    // and clears the modified flag.
    QTest::newRow("deleted meanwhile, then saved as a new one")
        << QStringList{"open 1", "type rm 700", "otherdelete 1", "save", "save"}
        << "20:0:800 300:0:800 | chosen 0"
        << "Materiál „C45“ mezitím smazal jiný uživatel. Uložíte-li jej, vloží se jako nový.|uloženo";
    // The copy is made from the stored version, so the typed pol_a 5 does not reach it; the
    // expected state shows pol_a 800 and no pending change.
    QTest::newRow("copy is of the database's version")
        << QStringList{"open 1", "type pol_a 5", "copy"} << "20:0:800 300:0:800 | chosen 0"
        << "";
}

// Each row starts from a fresh repository, so the ids are always C45 = 1 and C15 = 2.
void TestMaterialSession::scenarios() {
    QFETCH(QStringList, actions);
    QFETCH(QString, state);
    QFETCH(QString, said);
    MemoryRepository repo;
    repo.save(std::nullopt, stored("C45", {300, 20}, 800));
    repo.save(std::nullopt, stored("C15", {20}, 600));
    MaterialSession s(repo);
    QCOMPARE(play(repo, s, actions), said);
    QCOMPARE(describe(s), state);
}

// "named" is how the refusal names the field: a row field carries its temperature, "(teplota 20
// °C)", and Rm carries none.
void TestMaterialSession::invalidFieldsBlockSave_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::newRow("beyond the double range") << "pol_a"
                                             << "1e400"
                                             << "pol_a (teplota 20 °C): „1e400“";
    QTest::newRow("decimal point") << "pol_b"
                                   << "0.25"
                                   << "pol_b (teplota 20 °C): „0.25“";
    QTest::newRow("temperature beyond the record") << "teplo"
                                                   << "40000"
                                                   << "Teplota (teplota 20 °C): „40000“";
    QTest::newRow("temperature not whole") << "teplo"
                                           << "20,5"
                                           << "Teplota (teplota 20 °C): „20,5“";
    QTest::newRow("Rm with a blank inside") << "rm"
                                            << "1 204,5"
                                            << "Rm: „1 204,5“";
    QTest::newRow("letters") << "fimax"
                             << "abc"
                             << "φ(max) (teplota 20 °C): „abc“";
}

void TestMaterialSession::invalidFieldsBlockSave() {
    // The field keeps the text as typed (and shows it), the save is refused
    // naming it, nothing is written; mended, the save goes through.
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, named);
    MemoryRepository repo;
    repo.save(std::nullopt, stored("C45", {20}, 800));
    MaterialSession s(repo);
    s.open(1);
    // Kept so that the valid value can be typed back later.
    const QString before = s.fieldText(field);
    s.setField(field, text);
    QVERIFY(!s.fieldValid(field));
    QCOMPARE(s.fieldText(field), text);
    QVERIFY(s.isModified());
    const QStringList refused = linesOf(s.savable());
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused[0], QStringLiteral("Tato pole neobsahují platnou hodnotu: %1.").arg(named));
    // The typed text survives choosing another temperature and back.
    QVERIFY(s.addTemperature(300, false));
    s.choose(0);
    QCOMPARE(s.fieldText(field), text);
    // Row 0 is the 20 °C row holding the invalid text; removing it and adding a fresh 20 °C leaves
    // no invalid field.
    s.removeChosenTemperature();
    QVERIFY(s.addTemperature(20, false));
    s.setField(field, before);
    QVERIFY(linesOf(s.savable()).isEmpty());
    // Typing invalid text and then a valid one again must make the field valid again.
    s.setField(field, text);
    s.setField(field, before);
    QVERIFY(s.fieldValid(field));
}

// "refused" comes from savable() and blocks the save; "warned" comes from saveWarnings() and only
// asks. Both columns are joined with '|'.
void TestMaterialSession::physicalChecks_data() {
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("warned");
    // Rm −5 lies below Rp 350, so the same edit also warns about Rp.
    QTest::newRow("negative Rm") << QStringList{"type rm -5"} << "Rm nesmí být záporné (-5)."
                                 << "Mez kluzu Rp je větší než mez pevnosti Rm.";
    QTest::newRow("Z over 100") << QStringList{"type z 120"} << "Kontrakce Z nemůže být větší než 100 %."
                                << "";
    QTest::newRow("below absolute zero")
        << QStringList{"type teplo -300"} << "Teplota -300 °C je pod absolutní nulou."
        << "";
    // −273 is the boundary and is accepted, while −300 is refused.
    QTest::newRow("absolute zero itself is no refusal") << QStringList{"type teplo -273"} << ""
                                                        << "";
    QTest::newRow("negative strain") << QStringList{"type fimax -1"}
                                     << "φ(max) ani φ(str) nesmí být záporné (teplota 20 °C)."
                                     << "φ(str) je větší než φ(max) (teplota 20 °C).";
    QTest::newRow("a hot temperature") << QStringList{"type teplo 1500"} << ""
                                       << "Teplota 1500 °C je nad teplotami tváření oceli.";
    // A new material with only a name: warnings only, because neither a missing temperature nor
    // missing Rm, Rp, A5 and Z blocks a save.
    QTest::newRow("no temperature, nothing filled")
        << QStringList{"new", "type nazev Prázdný"} << ""
        << "Materiál nemá žádnou teplotu: Prolis jej k výpočtu nenabídne.|Rm, Rp, A5 ani Z nejsou zadány.";
    // stored() fills only the Polytropa among the flow-stress equations, so zeroing pol_a leaves
    // the row with none.
    QTest::newRow("a temperature without any equation")
        << QStringList{"type pol_a 0"} << ""
        << "Chybí konstanty všech rovnic přetvárného odporu (teplota 20 °C).";
}

// Every row starts from C45 opened at its single 20 °C temperature.
void TestMaterialSession::physicalChecks() {
    QFETCH(QStringList, actions);
    QFETCH(QString, refused);
    QFETCH(QString, warned);
    MemoryRepository repo;
    repo.save(std::nullopt, stored("C45", {20}, 800));
    MaterialSession s(repo);
    s.open(1);
    play(repo, s, actions);
    QCOMPARE(linesOf(s.savable()).join('|'), refused);
    QCOMPARE(s.saveWarnings().join('|'), warned);
}

// Refusals name the code point and its position counted from 1. For example, NUL at index 3 is
// reported "na 4. místě". A character beyond the BMP is a valid surrogate pair and passes, but
// half of one is refused.
void TestMaterialSession::names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("plain") << "C45 (12 050)"
                           << "";
    QTest::newRow("Czech and Greek") << "Ocel Č15 – σ"
                                     << "";
    QTest::newRow("a character beyond the BMP") << QString::fromUtf8("Ocel \xF0\x9D\x9B\xBC") << "";
    QTest::newRow("NUL") << QStringLiteral("C45") + QChar(0) + "x"
                         << "Název materiálu obsahuje nepovolený znak U+0000 (NUL) na 4. místě.";
    QTest::newRow("CR") << "C45\rx"
                        << "Název materiálu obsahuje nepovolený znak U+000D (CR) na 4. místě.";
    QTest::newRow("LF") << "C\n45"
                        << "Název materiálu obsahuje nepovolený znak U+000A (LF) na 2. místě.";
    QTest::newRow("ESC") << "\x1b[31mC45"
                         << "Název materiálu obsahuje nepovolený znak U+001B (ESC) na 1. místě.";
    QTest::newRow("line separator")
        << QStringLiteral("C45") + QChar(0x2028)
        << "Název materiálu obsahuje nepovolený znak U+2028 (oddělovač řádků) na 4. místě.";
    QTest::newRow("BOM") << QChar(0xFEFF) + QStringLiteral("C45")
                         << "Název materiálu obsahuje nepovolený znak U+FEFF (BOM) na 1. místě.";
    QTest::newRow("zero-width space") << QStringLiteral("C") + QChar(0x200B) + "45"
                                      << "Název materiálu obsahuje nepovolený znak U+200B na 2. místě.";
    QTest::newRow("lone surrogate")
        << QStringLiteral("C45") + QChar(0xD835)
        << "Název materiálu obsahuje nepovolený znak U+D835 (osamocená polovina znaku) na 4. místě.";
    QTest::newRow("trailing blank") << "C45 "
                                    << "Název materiálu nesmí začínat ani končit mezerou.";
    QTest::newRow("blank only") << "   "
                                << "Název materiálu nesmí být prázdný.";
    // 101 characters is one above the 100 allowed.
    QTest::newRow("101 characters") << QString(101, 'x') << "Název materiálu je delší než 100 znaků.";
}

// Checks the name directly, then again through a file import, which must give the same refusal or
// the same name back.
void TestMaterialSession::names() {
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    QCOMPARE(checkName(name).text(), refusal);
    // The same refusal on import: a file with such a name is not read in.
    if (name.back().isHighSurrogate()) return; // no UTF-8 file holds one
    // The name in the file as JSON escapes, so that it reaches the reader whole.
    QByteArray escaped;
    for (QChar c : name)
        escaped += c.unicode() < 0x20 || c.unicode() > 0x7E
                       ? QByteArray("\\u") + QByteArray::number(c.unicode(), 16).rightJustified(4, '0')
                       : QByteArray(1, char(c.unicode()));
    // As escapes, and written as UTF-8 itself when JSON allows it (a leading
    // U+FEFF must not be dropped as if it marked the encoding).
    QList<QByteArray> forms{escaped};
    // The raw UTF-8 form is added only when there is no control character, quote or backslash,
    // since JSON requires those escaped.
    if (std::none_of(name.begin(), name.end(),
                     [](QChar c) { return c.unicode() < 0x20 || c == u'"' || c == u'\\'; }))
        forms << name.toUtf8();
    for (const QByteArray& form : forms) {
        // JMENO marks where the name goes; the replacement includes the quotes, so only the name
        // value changes.
        QByteArray json = materialJson(stored("JMENO", {20}, 800));
        json.replace("\"JMENO\"", "\"" + form + "\"");
        // A whole file marked as UTF-8 is read too.
        json.prepend("\xEF\xBB\xBF");
        QTemporaryDir dir;
        const QString path = dir.filePath("m.json");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(json);
        f.close();
        const Outcome<Material> read = readMaterialFile(path);
        if (refusal.isEmpty()) {
            QVERIFY2(read, qPrintable(read.text()));
            QCOMPARE(read->nazev, name);
        } else {
            // On an unexpected success, the hex of the name read shows which characters got
            // through.
            QVERIFY2(!read, read ? qPrintable(read->nazev.toUtf8().toHex()) : "");
            QVERIFY2(read.text().contains(refusal), qPrintable(read.text()));
        }
    }
}

void TestMaterialSession::takenFitsAreShortAndClose() {
    // The fitted constants are taken as short texts: each is exactly what
    // its field shows, has fewer than 15 digits, and the curve it gives stays
    // within 0,01 MPa of the full-precision fit over the measured range.
    MemoryRepository repo;
    repo.save(std::nullopt, stored("C45", {20}, 800));
    MaterialSession s(repo);
    s.open(1);
    QList<fit::Point> points;
    // φ runs 0.035…1.4 in 40 steps; the sine term keeps the data off any law, so the fitted
    // constants are not round numbers.
    for (int i = 1; i <= 40; ++i) {
        const double phi = 0.035 * i;
        points.append({phi, 812.345678 * std::pow(phi, 0.1873) + 3.3 * std::sin(7 * phi)});
    }
    s.setCurve(points, QStringLiteral("krivka.txt"));
    QVERIFY(s.fitCurve());
    s.takeTickedFits();
    const Data& taken = *s.chosen();
    // The full-precision constants of the fit, against which the shortened ones taken into the
    // form are measured.
    const Data full = s.fits()->constants();
    for (const auto& [group, columns] : constantGroups())
        for (const QString& c : columns) {
            const double v = constantOf(taken, c);
            // The field's text must parse back to exactly the stored value, so what is shown and
            // what is saved cannot differ.
            QCOMPARE(textToFloat(s.fieldText(c)), v);
            // The digit count excludes the decimal comma and the sign; a zero constant is exempt.
            QVERIFY2(s.fieldText(c).remove(',').remove('-').size() < 15 || v == 0,
                     qPrintable(c + s.fieldText(c)));
        }
    for (EquationKind k :
         {EquationKind::Polytropa, EquationKind::Polynom3, EquationKind::Polynom5, EquationKind::Racionalni})
        for (const fit::Point& p : points)
            QVERIFY(std::fabs(FlowStress(taken, k, p.phi) - FlowStress(full, k, p.phi)) <= 0.01 + 1e-9);
    for (const fit::Point& p : points)
        QVERIFY(std::fabs(SpecificWork(taken, p.phi) - SpecificWork(full, p.phi)) * 1000 <= 0.01 + 1e-9);
}

void TestMaterialSession::importDeclinedChangesNothing() {
    // Preparing an import (the window then asks about the replacement) does
    // not touch the form; only applying it does.
    MemoryRepository repo;
    repo.save(std::nullopt, stored("C45", {20}, 800));
    repo.save(std::nullopt, stored("C15", {20}, 600));
    MaterialSession s(repo);
    s.open(2);
    QTemporaryDir dir;
    const QString path = dir.filePath("c45.json");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(materialJson(stored("C45", {20}, 850)));
    f.close();
    // The file's name is exactly C45, so the import would replace id 1, yet preparing it leaves
    // the session on id 2 and unmodified.
    const MaterialSession::Import import = s.prepareImport(path).value();
    QCOMPARE(import.replaces, std::optional<int>(1));
    QVERIFY(!s.isModified());
    QCOMPARE(s.currentId(), std::optional<int>(2));
    // Only applying switches the session to the replaced material's id with the file's values, as
    // an unsaved change that can be saved.
    s.applyImport(import);
    QCOMPARE(s.currentId(), std::optional<int>(1));
    QCOMPARE(s.chosen()->pol_a, 850.0);
    QVERIFY(s.isModified());
    QVERIFY(linesOf(s.savable()).isEmpty());
    // A name that differs only in accents is another material, with a warning.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(materialJson(stored(QStringLiteral("Č45"), {20}, 850)));
    f.close();
    const MaterialSession::Import accented = s.prepareImport(path).value();
    // "Č45" folds to the same key as "C45" but is not equal to it, so nothing is replaced and C45
    // is listed as similar.
    QCOMPARE(accented.replaces, std::nullopt);
    QCOMPARE(accented.similar, QStringList{"C45"});
}

// −273 and 32767 are both held; one past either end is refused with the range.
void TestMaterialSession::importedTemperatureBeyondTheRecord_data() {
    QTest::addColumn<QByteArray>("teplo");
    QTest::addColumn<QString>("refusal");
    // The range said as it is, whichever end is passed.
    QTest::newRow("40000") << QByteArray("40000") << "teplota (klíč \"teplo\") musí být −273 až 32767 °C.";
    QTest::newRow("-40000") << QByteArray("-40000") << "teplota (klíč \"teplo\") musí být −273 až 32767 °C.";
    // A number no double holds (it would read as 0 °C) and null are no values.
    QTest::newRow("1e-400") << QByteArray("1e-400") << "klíč \"teplo\" nemá číselnou hodnotu";
    QTest::newRow("null") << QByteArray("null") << "klíč \"teplo\" nemá číselnou hodnotu";
    // −300 passes the record's range but is refused by the physical check below absolute zero.
    QTest::newRow("-300") << QByteArray("-300") << "Teplota -300 °C je pod absolutní nulou.";
    QTest::newRow("32767 is held") << QByteArray("32767") << "";
    QTest::newRow("32768 is not") << QByteArray("32768")
                                  << "teplota (klíč \"teplo\") musí být −273 až 32767 °C.";
    QTest::newRow("-273 is held") << QByteArray("-273") << "";
}

void TestMaterialSession::importedTemperatureBeyondTheRecord() {
    // A file's temperature the record cannot hold is refused by name, in
    // Czech and naming the file; it never wraps round to another one.
    QFETCH(QByteArray, teplo);
    QFETCH(QString, refusal);
    MemoryRepository repo;
    MaterialSession s(repo);
    QTemporaryDir dir;
    const QString path = dir.filePath("t.json");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The temperature is spliced in unquoted, so each row's text reaches the reader as raw JSON.
    f.write(R"({"nazev": "Horká", "teplo": )" + teplo + R"(, "pol_a": 300, "fimax": 1})");
    f.close();
    const Outcome<MaterialSession::Import> import = s.prepareImport(path);
    if (refusal.isEmpty()) {
        QVERIFY(import);
        // The stored teplo must equal the number in the file, so an end value such as 32767 is not
        // wrapped round.
        QCOMPARE(int(import->material.temperatures.first().teplo), teplo.toInt());
    } else {
        QVERIFY(!import);
        // The message must name both the file and the reason.
        QVERIFY2(import.text().contains(path) && import.text().contains(refusal), qPrintable(import.text()));
    }
}

void TestMaterialSession::curveInMaterialFiles_data() {
    QTest::addColumn<QByteArray>("curve"); // the "krivka" of the 300 °C object
    QTest::addColumn<QString>("refusal");
    // Two valid points shared by the rows that test the other keys.
    const QByteArray body = R"("body": [[0.05, 604.4], [0.1, 678.8]])";
    QTest::newRow("whole") << R"({"zdroj": "a.txt", "datum": "2026-12-13T09:30:05Z", "uzivatel": "u", )" +
                                  body + "}"
                           << "";
    QTest::newRow("no account") << R"({"zdroj": "a.txt", "datum": "2026-12-13T09:30:05Z", )" + body + "}"
                                << "chybí „body“, „zdroj“, „datum“ nebo „uzivatel“.";
    // φ 0 is refused, and the point is numbered from 1.
    QTest::newRow("a point at 0")
        << QByteArray(
               R"({"zdroj": "a", "datum": "2026-12-13T09:30:05Z", "uzivatel": "u", "body": [[0, 600]]})")
        << "bod 1 není dvojice [φ, σp] čísel větších než 0.";
    QTest::newRow("not a date") << R"({"zdroj": "a", "datum": "včera", "uzivatel": "u", )" + body + "}"
                                << "„datum“ není datum a čas ISO 8601.";
    QTest::newRow("a key too many")
        << R"({"zdroj": "a", "datum": "2026-12-13T09:30:05Z", "uzivatel": "u", "x": 1, )" + body + "}"
        << "neznámý klíč „x“.";
}

// A material file carries each temperature's measured curve: exported and
// imported back whole; one not as Prolis writes it refused naming the file.
void TestMaterialSession::curveInMaterialFiles() {
    QFETCH(QByteArray, curve);
    QFETCH(QString, refusal);
    Material m = stored("Z křivky", {20, 300}, 800);
    // Values such as 604.123456789 and 1/3 check that the round trip keeps every digit and the UTC
    // time exactly.
    const MeasuredCurve measured{{{0.05, 604.123456789}, {1.0 / 3, 800}},
                                 ClipboardSource,
                                 QDateTime(QDate(2026, 12, 13), QTime(9, 30, 5), QTimeZone::utc()),
                                 QStringLiteral("prolis_editor")};
    // Curves are keyed by temperature, and only 300 °C gets one, so 20 °C must come back without
    // any.
    m.curves.insert(300, measured);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.json"));
    const auto write = [&](const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(materialJson(m));
    const Outcome<Material> back = readMaterialFile(path);
    QVERIFY2(back, qPrintable(back.text()));
    QCOMPARE(back->curves.value(300), measured);
    QVERIFY(!back->curves.contains(20));
    // Prolis reads such a file as ever (the curve is the editor's).
    QCOMPARE(
        dataFromJson(R"({"nazev": "X", "teplo": 20, "pol_a": 800, "krivka": {"body": [[0.1, 1]]}})", path)
            .pol_a,
        800.0);
    QByteArray edited = materialJson(stored("Z křivky", {20, 300}, 800));
    // The curve is inserted just before the 300 °C row's teplo key so that it lands inside that
    // row's object; this relies on materialJson writing "teplo": 300 with that spacing.
    const qsizetype second = edited.indexOf("\"teplo\": 300");
    edited.insert(second, "\"krivka\": " + curve + ", ");
    write(edited);
    const Outcome<Material> read = readMaterialFile(path);
    if (refusal.isEmpty()) {
        QVERIFY2(read, qPrintable(read.text()));
        QCOMPARE(read->curves.value(300).points.size(), 2);
    } else {
        QVERIFY(!read);
        // The refusal locates the error as file, temperature, then key, followed by the reason
        // from the data row.
        QCOMPARE(read.text(), QStringLiteral("%1: teplota 300 °C, klíč \"krivka\": %2").arg(path, refusal));
    }
}

void TestMaterialSession::exportImportsBack() {
    // A material without temperatures cannot be written so that it reads
    // back: the export is refused with the reason.
    QCOMPARE(exportable(stored("Bez teplot", {}, 0)).kind(), Refusal::Invalid);
    QVERIFY(exportable(stored("C45", {20}, 800)));
}

void TestMaterialSession::manyRefusalsListedBriefly() {
    // 100,000 records of one material: every refusal counted, only the first
    // few listed.
    Material m = stored("C45", {}, 800);
    for (int i = 0; i < 100000; ++i) {
        Data d;
        // i % 1000 gives temperatures 0…999 each 100 times. The expected total of 99000 equals the
        // records beyond the first of each temperature.
        d.teplo = static_cast<std::int16_t>(i % 1000);
        d.pol_a = 800;
        m.temperatures.append(d);
    }
    const QStringList refused = linesOf(checkMaterial(m));
    // The listed refusals plus one closing line that counts the rest.
    QCOMPARE(refused.size(), MaxListedRefusals + 1);
    QCOMPARE(refused.last(), QStringLiteral("… a %1 dalších.").arg(99000 - MaxListedRefusals));
}

// No windows are made, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestMaterialSession)
#include "test_materialsession.moc"
