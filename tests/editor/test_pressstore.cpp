// The presses as MatEdit writes them, on a writable copy of the fixture:
// saves and their refusals (an impossible value, a name taken, changed or
// deleted by another editor meanwhile), copies, imports all or nothing, the
// command line's export and import, a database older than the table; and
// the presses' dialog driven headlessly.
#include "core/Errors.h"
#include "db/PressCatalog.h"
#include "editor/MatEditCli.h"
#include "editor/PressStore.h"
#include "editor/U_MatEdit.h"
#include "editor/U_Radky.h"
#include "support/RecordingUi.h"
#include "support/TestDb.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>
#include <QtWidgets>

using namespace prolis;
using namespace prolis::edit;

namespace {
QString database() {
    return qEnvironmentVariable("PROLIS_TEST_DB_EDIT_PRESSES");
}
ConnectionSettings editor(const QString& db = database()) {
    ConnectionSettings s = test::testDbSettings(db);
    s.User = QStringLiteral("prolis_editor");
    return s;
}
press::Press crank(const QString& name) {
    return press::Press{0, name, 1, 1600, 200, 6, 800, 20000};
}
std::optional<press::Press> named(PressStore& s, const QString& name) {
    for (const press::Press& p : s.list())
        if (p.nazev == name) return p;
    return std::nullopt;
}
} // namespace

class TestPressStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void saveAndReadByProlis();
    void refusals();
    void twoEditors();
    void copies();
    void importAllOrNothing();
    void commandLineRoundTrip();
    void olderDatabase();
    void dialog();
    void toolSteels();
    void matEditButtons();
};

void TestPressStore::initTestCase() {
    REQUIRE_TEST_DB();
    if (database().isEmpty()) QFAIL("PROLIS_TEST_DB_EDIT_PRESSES is not set (scripts/test sets it)");
}

void TestPressStore::saveAndReadByProlis() {
    MaterialConnection c;
    c.connect(editor());
    MaterialStore store(c);
    PressStore presses(store);
    QVERIFY(presses.hasTable());
    press::Press p = crank(QStringLiteral("Nový lis"));
    p.jmenovitaDraha = 6.25;
    p.energie = 0.1 + 0.2; // every digit kept
    const int id = presses.save(std::nullopt, p);
    QVERIFY(id > 3);
    // Prolis reads it with its read-only account.
    MaterialConnection reader;
    reader.connect(test::testDbSettings(database()));
    std::optional<press::Press> read;
    for (const press::Press& r : listPresses(reader))
        if (r.nazev == p.nazev) read = r;
    QVERIFY(read);
    p.id = id;
    QCOMPARE(*read, p);
    // Edited and saved again: the same row.
    press::Press edited = *read;
    edited.sila = 1800;
    QCOMPARE(presses.save(read, edited), id);
    QCOMPARE(named(presses, p.nazev)->sila, 1800.0);
    // A name that differs in case only is another name.
    const int other = presses.save(std::nullopt, crank(QStringLiteral("nový lis")));
    QVERIFY(other != id);
    presses.remove(*named(presses, QStringLiteral("nový lis")));
    presses.remove(*named(presses, p.nazev));
    QVERIFY(!named(presses, p.nazev));
}

void TestPressStore::refusals() {
    MaterialConnection c;
    c.connect(editor());
    MaterialStore store(c);
    PressStore presses(store);
    const int before = presses.list().size();
    press::Press bad = crank(QStringLiteral("Špatný"));
    bad.ojnice = 100; // half the stroke
    try {
        presses.save(std::nullopt, bad);
        QFAIL("saved");
    } catch (const SaveRefused& e) {
        QVERIFY2(e.message().contains(QStringLiteral("(ojnice)")), qPrintable(e.message()));
    }
    try {
        presses.save(std::nullopt, crank(QStringLiteral("Klikový 1600")));
        QFAIL("saved");
    } catch (const SaveRefused& e) {
        QCOMPARE(e.message(), QStringLiteral("Lis „Klikový 1600“ už v databázi je."));
    }
    QCOMPARE(presses.list().size(), before);
}

void TestPressStore::twoEditors() {
    MaterialConnection a, b;
    a.connect(editor());
    b.connect(editor());
    MaterialStore storeA(a), storeB(b);
    PressStore first(storeA), second(storeB);
    first.save(std::nullopt, crank(QStringLiteral("Sdílený")));
    const press::Press loadedA = *named(first, QStringLiteral("Sdílený"));
    const press::Press loadedB = *named(second, QStringLiteral("Sdílený"));
    press::Press byB = loadedB;
    byB.energie = 25000;
    second.save(loadedB, byB);
    press::Press byA = loadedA;
    byA.sila = 2000;
    try {
        first.save(loadedA, byA);
        QFAIL("saved over another editor's change");
    } catch (const DeletedMeanwhile&) {
        QFAIL("not deleted");
    } catch (const SaveRefused& e) {
        QCOMPARE(e.message(), MsgPressChangedMeanwhile);
    }
    QCOMPARE(named(first, QStringLiteral("Sdílený"))->energie, 25000.0);
    // Deleted by the other editor: saving says so; saved again it is new.
    second.remove(*named(second, QStringLiteral("Sdílený")));
    const press::Press stale = byB;
    try {
        first.save(stale, stale);
        QFAIL("saved a deleted press");
    } catch (const DeletedMeanwhile& e) {
        QCOMPARE(e.message(), msgPressDeletedMeanwhile(QStringLiteral("Sdílený")));
    }
    QVERIFY(first.save(std::nullopt, stale) > 0);
    QCOMPARE(named(first, QStringLiteral("Sdílený"))->energie, 25000.0);
    first.remove(*named(first, QStringLiteral("Sdílený")));
}

void TestPressStore::copies() {
    MaterialConnection c;
    c.connect(editor());
    MaterialStore store(c);
    PressStore presses(store);
    const press::Press original = *named(presses, QStringLiteral("Hydraulický 2500"));
    presses.duplicate(original);
    presses.duplicate(original);
    const std::optional<press::Press> one = named(presses, QStringLiteral("Kopie Hydraulický 2500"));
    const std::optional<press::Press> two = named(presses, QStringLiteral("Kopie 2 Hydraulický 2500"));
    QVERIFY(one && two);
    QCOMPARE(one->sila, original.sila);
    presses.remove(*one);
    presses.remove(*two);
}

void TestPressStore::importAllOrNothing() {
    MaterialConnection c;
    c.connect(editor());
    MaterialStore store(c);
    PressStore presses(store);
    const QList<press::Press> before = presses.list();
    press::Press changed = *named(presses, QStringLiteral("Klikový 1600"));
    changed.energie = 30000;
    const QList<press::Press> file{crank(QStringLiteral("Dovezený")), changed};
    try {
        presses.importAll(file, false);
        QFAIL("imported over a press of the same name");
    } catch (const SaveRefused& e) {
        QVERIFY(e.message().startsWith(QStringLiteral("Lis „Klikový 1600“ už v databázi je")));
    }
    QCOMPARE(presses.list(), before); // the new one was not written either
    QCOMPARE(presses.importAll(file, true), 2);
    QCOMPARE(named(presses, QStringLiteral("Klikový 1600"))->energie, 30000.0);
    QVERIFY(named(presses, QStringLiteral("Dovezený")));
    // Back as it was.
    press::Press restored = *named(presses, QStringLiteral("Klikový 1600"));
    changed.energie = 20000;
    presses.save(restored, changed);
    presses.remove(*named(presses, QStringLiteral("Dovezený")));
    QCOMPARE(presses.list(), before);
}

void TestPressStore::commandLineRoundTrip() {
    QTemporaryDir dir;
    const ConnectionSettings s = editor();
    QFile ini(dir.filePath("prolis.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Database]\r\nHostName=%1\r\nPort=%2\r\nDatabase=%3\r\nUser=%4\r\n")
                  .arg(s.HostName)
                  .arg(s.Port)
                  .arg(s.Database, s.User)
                  .toUtf8());
    ini.close();
    const auto run = [&](const QStringList& args, QByteArray* out = nullptr, QString* err = nullptr) {
        QBuffer o;
        o.open(QIODevice::WriteOnly);
        QString e;
        QTextStream es(&e);
        const int code = runCommandLine(args, o, es, {dir.path(), [] { return QStringLiteral("prolis"); }});
        if (out) *out = o.data();
        if (err) *err = e;
        return code;
    };
    const QString file = dir.filePath("lisy.json");
    QCOMPARE(run({"--export-presses", file}), 0);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray exported = f.readAll();
    const Outcome<QList<press::Press>> read = press::pressesFromJson(exported, file);
    QVERIFY2(read, qPrintable(read.text()));
    QCOMPARE(read->size(), 3);
    QString err;
    QCOMPARE(run({"--import-presses", file}, nullptr, &err), 1);
    QVERIFY2(err.contains(QStringLiteral("už v databázi je")), qPrintable(err));
    QCOMPARE(run({"--import-presses", file, "--replace"}, nullptr, &err), 0);
    QByteArray again;
    QCOMPARE(run({"--export-presses", "-"}, &again), 0);
    QCOMPARE(again, exported);
    // A file with one bad press writes nothing.
    QFile bad(dir.filePath("bad.json"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(
        R"([{"nazev": "A", "typ": 0, "sila": 1, "zdvih": 2, "jmenovita_draha": 0, "ojnice": 0, "energie": 0},
                 {"nazev": "B", "typ": 0, "sila": -1, "zdvih": 2, "jmenovita_draha": 0, "ojnice": 0, "energie": 0}])");
    bad.close();
    QCOMPARE(run({"--import-presses", dir.filePath("bad.json")}, nullptr, &err), 1);
    QVERIFY2(err.contains(QStringLiteral("položka č. 2")) && err.contains(QStringLiteral("(sila)")),
             qPrintable(err));
    QCOMPARE(run({"--export-presses", "-"}, &again), 0);
    QCOMPARE(again, exported);
    QCOMPARE(run({"--export-presses", file, "--export", "X"}), 64);
}

void TestPressStore::olderDatabase() {
    const QString old = qEnvironmentVariable("PROLIS_TEST_DB_EDIT_OLD");
    if (old.isEmpty()) QSKIP("no database older than the presses");
    MaterialConnection c;
    c.connect(editor(old));
    MaterialStore store(c);
    PressStore presses(store);
    QVERIFY(!presses.hasTable());
    QVERIFY(presses.list().isEmpty());
    try {
        presses.save(std::nullopt, crank(QStringLiteral("X")));
        QFAIL("saved without a table");
    } catch (const SaveRefused& e) {
        QCOMPARE(e.message(), MsgNoPressTable);
    }
    test::RecordingUi ui;
    TRowsDialog dialog(presses.table(), pressDialog());
    QCOMPARE(ui.texts(), QStringList{MsgNoPressTable});
    QVERIFY(!dialog.findChild<QPushButton*>("Ulozit")->isEnabled());
}

void TestPressStore::dialog() {
    MaterialConnection c;
    c.connect(editor());
    MaterialStore store(c);
    PressStore presses(store);
    test::RecordingUi ui;
    TRowsDialog dialog(presses.table(), pressDialog());
    const auto field = [&](const char* name) { return dialog.findChild<QLineEdit*>(name); };
    auto* list = dialog.findChild<QListWidget*>("SeznamLisu");
    QCOMPARE(list->count(), 3);
    QCOMPARE(field("nazev")->text(), QStringLiteral("Hydraulický 2500"));
    dialog.findChild<QPushButton*>("Novy")->click();
    field("nazev")->setText(QStringLiteral("Z okna"));
    dialog.findChild<QComboBox*>("typ")->setCurrentIndex(1);
    field("sila")->setText(QStringLiteral("1250,5"));
    field("zdvih")->setText(QStringLiteral("180"));
    field("jmenovita_draha")->setText(QStringLiteral("5.5")); // a decimal point
    dialog.findChild<QPushButton*>("Ulozit")->click();
    QVERIFY2(
        ui.texts().last().startsWith(QStringLiteral("Lis nebyl uložen:\rJmenovitá dráha nad DÚ [mm]: „5.5“")),
        qPrintable(ui.texts().last()));
    field("jmenovita_draha")->setText(QStringLiteral("5,5"));
    dialog.findChild<QPushButton*>("Ulozit")->click();
    QCOMPARE(ui.texts().last(), QStringLiteral("Lis „Z okna“ byl uložen."));
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Z okna"));
    QCOMPARE(named(presses, QStringLiteral("Z okna"))->sila, 1250.5);
    // An unsaved change is asked about; No stays.
    field("sila")->setText(QStringLiteral("1300"));
    ui.answers << Answer::No;
    list->setCurrentRow(0);
    QCOMPARE(ui.texts().last(), QStringLiteral("Změny lisu „Z okna“ nebyly uloženy. Zahodit je?"));
    QCOMPARE(field("sila")->text(), QStringLiteral("1300"));
    field("sila")->setText(QStringLiteral("1250,5"));
    dialog.findChild<QPushButton*>("Smazat")->click(); // Yes
    QCOMPARE(ui.texts().last(), QStringLiteral("Smazat lis „Z okna“?"));
    QVERIFY(!named(presses, QStringLiteral("Z okna")));
    QCOMPARE(list->count(), 3);
}

void TestPressStore::toolSteels() {
    MaterialConnection c;
    c.connect(editor());
    MaterialStore store(c);
    ToolMaterialStore steels(store);
    QCOMPARE(steels.list().size(), 4);
    const tools::ToolMaterial hss{0, QStringLiteral("Nová rychlořezná"), 217000, 0.29, 2150.5};
    const int id = steels.save(std::nullopt, hss);
    tools::ToolMaterial saved = hss;
    saved.id = id;
    QVERIFY(steels.list().contains(saved));
    tools::ToolMaterial bad = saved;
    bad.poisson = 0;
    try {
        steels.save(saved, bad);
        QFAIL("saved an impossible ν");
    } catch (const SaveRefused& e) {
        QVERIFY2(e.message().contains(QStringLiteral("(poisson)")), qPrintable(e.message()));
    }
    // The dialog over the table: a field that is no number, then a save.
    test::RecordingUi ui;
    TRowsDialog dialog(steels.table(), toolMaterialDialog());
    QCOMPARE(dialog.findChild<QListWidget*>("SeznamMaterialu")->count(), 5);
    dialog.findChild<QPushButton*>("Novy")->click();
    dialog.findChild<QLineEdit*>("nazev")->setText(QStringLiteral("Z okna"));
    dialog.findChild<QLineEdit*>("e_modul")->setText(QStringLiteral("210000"));
    dialog.findChild<QLineEdit*>("poisson")->setText(QStringLiteral("0,3"));
    dialog.findChild<QLineEdit*>("dovolene_napeti")->setText(QStringLiteral("x"));
    dialog.findChild<QPushButton*>("Ulozit")->click();
    QCOMPARE(ui.texts().last(),
             QStringLiteral("Nástrojový materiál nebyl uložen:\rDovolené napětí [MPa]: „x“ není "
                            "číslo (desetinná čárka: „1,5“)."));
    dialog.findChild<QLineEdit*>("dovolene_napeti")->setText(QStringLiteral("1200"));
    dialog.findChild<QPushButton*>("Ulozit")->click();
    QCOMPARE(ui.texts().last(), QStringLiteral("Nástrojový materiál „Z okna“ byl uložen."));
    dialog.findChild<QPushButton*>("Kopie")->click();
    QCOMPARE(dialog.findChild<QLineEdit*>("nazev")->text(), QStringLiteral("Kopie Z okna"));
    for (const tools::ToolMaterial& m : steels.list())
        if (m.nazev.contains(QStringLiteral("Z okna")) || m.id == id) steels.remove(m);
    QCOMPARE(steels.list().size(), 4);
}

void TestPressStore::matEditButtons() {
    MaterialConnection c;
    c.connect(editor());
    MaterialStore store(c);
    test::RecordingUi ui;
    TMatEdit window(store);
    // Without editors for them the buttons are not there to press.
    QVERIFY(window.findChild<QPushButton*>("Lisy")->isHidden());
    QVERIFY(window.findChild<QPushButton*>("NastrojoveMaterialy")->isHidden());
    PressStore presses(store);
    ToolMaterialStore steels(store);
    QStringList opened;
    ui.onModal = [&](QObject* dialog) {
        opened << dialog->objectName();
        return 0;
    };
    window.setPressEditor([&] {
        TRowsDialog d(presses.table(), pressDialog(), &window);
        ui.execModal(&d);
    });
    window.setToolMaterialEditor([&] {
        TRowsDialog d(steels.table(), toolMaterialDialog(), &window);
        ui.execModal(&d);
    });
    window.findChild<QPushButton*>("Lisy")->click();
    window.findChild<QPushButton*>("NastrojoveMaterialy")->click();
    QCOMPARE(opened, (QStringList{"Lisy", "NastrojoveMaterialy"}));
}

QTEST_MAIN(TestPressStore)
#include "test_pressstore.moc"
