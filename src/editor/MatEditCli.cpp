/*
 * Parses MatEdit's command-line options and carries out one action against the material database:
 * importing material files, exporting one material, or exporting or importing the presses' or tool
 * materials' tables. runCommandLine parses the arguments into Options, then run reads and checks
 * every input file before it connects, so a bad file is refused before the database is touched.
 * The connection settings come from an ini file, and the password from the supplier in
 * CliEnvironment. Every step returns a Checked or Outcome, and the kind of its Refusal becomes the
 * exit code; misuse also prints the help text. isCommandLine decides beforehand whether the
 * arguments belong to this command line or are only Qt's window options.
 */
#include "MatEditCli.h"

#include "MaterialStore.h"
#include "PressStore.h"
#include "core/Errors.h"
#include "core/ExitCode.h"
#include "core/FileIo.h"
#include "core/JsonReader.h"
#include "core/JsonWriter.h"
#include "db/ConnectionSettings.h"
#include "domain/DataJson.h"

#include <QFileInfo>
#include <QSet>

namespace prolis::edit {

namespace {

// Printed on --help to the output device, and after a misuse message to the error stream.
const char* const Help =
    "Použití: MatEdit --import SOUBOR... [--replace] [--ini SOUBOR] [--user UŽIVATEL]\n"
    "         MatEdit --export NÁZEV -o SOUBOR [--ini SOUBOR] [--user UŽIVATEL]\n"
    "         MatEdit --export-presses SOUBOR | --import-presses SOUBOR [--replace] [--ini SOUBOR]\n"
    "                 [--user UŽIVATEL]\n"
    "         MatEdit --export-tool-materials SOUBOR | --import-tool-materials SOUBOR [--replace]\n"
    "                 [--ini SOUBOR] [--user UŽIVATEL]\n"
    "Bez voleb otevře okna editoru materiálové databáze.\n"
    "--import   vloží materiály ze souborů (pole objektů souboru materiálu, jeden na teplotu,\n"
    "           nebo jeden objekt); materiál téhož názvu nahradí jen s --replace; soubor\n"
    "           s jedinou chybnou hodnotou nevloží nic\n"
    "--export   zapíše materiál se všemi teplotami (vzestupně) jako takové pole\n"
    "--export-presses  zapíše lisy databáze jako pole objektů se sloupci tabulky lisy (- je\n"
    "           standardní výstup)\n"
    "--import-presses  vloží lisy takového pole, všechny, nebo při chybě žádný; lis téhož\n"
    "           názvu přepíše jen s --replace\n"
    "--export-tool-materials, --import-tool-materials  totéž s nástrojovými materiály (tabulka\n"
    "           nastrojove_materialy)\n"
    "--ini      soubor nastavení (jinak prolis.ini vedle programu, není-li tam,\n"
    "           ~/.config/Prolis/prolis.ini)\n"
    "--user     uživatel s právem zápisu (jinak uživatel ze souboru nastavení)\n"
    "Heslo: proměnná PROLIS_PASSWORD, jinak se program zeptá na terminálu.\n"
    "Návratové kódy: 0 hotovo, 1 odmítnuto kontrolou, 3 chyba databáze nebo souboru, 64 chybné volby.\n";

// The parsed arguments. Each non-empty action field, or exporting, counts as one requested action,
// and parse accepts exactly one unless help is set.
struct Options {
    QStringList imports;
    QString exportName, output, ini, user, exportPresses, importPresses, exportSteels, importSteels;
    bool replace = false, help = false, exporting = false;
};

// Kind Misused is the one that runCommandLine follows with the help text.
Refusal misused(const QString& text) {
    return refusal(Refusal::Misused, text);
}

// Reads the arguments left to right. An option that takes a value consumes the next argument
// whatever it is, so "--ini --user" sets the ini path to "--user". The later of two equal options
// wins.
Outcome<Options> parse(const QStringList& args) {
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Advances the loop index past the value it returns, so the value is not read again as an
        // option.
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == u"--import") {
            // --import takes every following argument up to the next "--" option or "-o". For
            // "--import a.json b.json --replace" it takes both files and leaves --replace to the
            // loop.
            while (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--")) &&
                   args[i + 1] != u"-o")
                o.imports << args[++i];
            if (o.imports.isEmpty()) return misused(QStringLiteral("chybí soubor volby --import"));
            continue;
        }
        QString* slot = a == u"--export"                  ? &o.exportName
                        : a == u"-o"                      ? &o.output
                        : a == u"--ini"                   ? &o.ini
                        : a == u"--user"                  ? &o.user
                        : a == u"--export-presses"        ? &o.exportPresses
                        : a == u"--import-presses"        ? &o.importPresses
                        : a == u"--export-tool-materials" ? &o.exportSteels
                        : a == u"--import-tool-materials" ? &o.importSteels
                                                          : nullptr;
        if (slot) {
            const std::optional<QString> v = value();
            if (!v) return misused(QStringLiteral("chybí hodnota volby %1").arg(a));
            *slot = *v;
            // Sets exporting from the option itself rather than from exportName, so "--export"
            // with an empty value still counts as an action.
            o.exporting = o.exporting || a == u"--export";
        } else if (a == u"--replace") {
            o.replace = true;
        } else if (a == u"--help" || a == u"-h") {
            o.help = true;
        } else {
            return misused(QStringLiteral("neznámá volba: %1").arg(a));
        }
    }
    // Example: "--import a.json --export-presses p.json" counts 2 actions and is refused; "--help"
    // alone counts 0 and passes because help is set.
    const int actions = int(!o.imports.isEmpty()) + int(o.exporting) + int(!o.exportPresses.isEmpty()) +
                        int(!o.importPresses.isEmpty()) + int(!o.exportSteels.isEmpty()) +
                        int(!o.importSteels.isEmpty());
    if (!o.help && actions != 1)
        return misused(
            QStringLiteral("zadejte jedno z --import, --export, --export-presses, --import-presses, "
                           "--export-tool-materials, --import-tool-materials"));
    // Only the material export needs -o; the table exports take their path as the option's own
    // value.
    if (o.exporting && o.output.isEmpty()) return misused(QStringLiteral("chybí -o SOUBOR"));
    return o;
}

// The material of an import file, checked, not saved yet. A file that
// cannot be read at all (not only one refused for its content) is a failure
// of the file.
Outcome<Material> readImport(const QString& path) {
    Outcome<Material> m = readMaterialFile(path);
    // Keeps Invalid, a refusal of the content, as it is, and turns every other failure (missing,
    // too large, unreadable) into Unreadable, so that the exit code tells a bad file apart from an
    // unusable one.
    if (!m && m.kind() != Refusal::Invalid) return refusal(Refusal::Unreadable, m.text());
    return m;
}

// The database of the settings file, connected (with --user when given).
Outcome<ConnectionSettings> settingsOf(const Options& o, const CliEnvironment& env) {
    // Without --ini, settingsFileIn looks for prolis.ini starting from the program's directory.
    const QString ini =
        o.ini.isEmpty() ? settingsFileIn(env.executableDir, QStringLiteral("prolis.ini")) : o.ini;
    if (!QFileInfo(ini).isFile())
        return refusal(Refusal::Unavailable,
                       QStringLiteral("Nepodařilo se načíst konfigurační soubor %1.").arg(ini));
    ConnectionSettings s;
    try {
        readSettingsFile(ini, s);
    } catch (const Error& e) {
        return refusal(Refusal::Unavailable, errorDisplayText(e.message()));
    }
    if (!o.user.isEmpty()) s.User = o.user;
    // When the environment supplies no password source, the password is left empty.
    s.Password = env.password ? env.password() : QString();
    return s;
}

// Every name checked before anything is written; then all the files in one
// transaction, so a refusal leaves the database as it was.
Checked importAll(MaterialStore& store, const QList<Material>& imports, bool replace, QTextStream& err) {
    // Collected first and written only by the single saveAll call after the loop, so any refusal
    // inside the loop returns before anything is written.
    QList<MaterialStore::Save> saves;
    QSet<QString> names;
    // Taken by copy so that m.id can be set to the existing row's id without touching the caller's
    // list.
    for (Material m : imports) {
        if (names.contains(m.nazev))
            return refusal(
                Refusal::Invalid,
                QStringLiteral("Materiál „%1“ je v importovaných souborech vícekrát.").arg(m.nazev));
        names.insert(m.nazev);
        std::optional<Material> loaded;
        // findByName matches exactly. A match is replaced only with --replace, and the stored
        // version goes in as the loaded side, as the form's save does.
        if (const std::optional<int> existing = store.findByName(m.nazev)) {
            if (!replace)
                return refusal(Refusal::Invalid, QStringLiteral("Materiál „%1“ už v databázi je (nahradí jej "
                                                                "--replace). Nic nebylo uloženo.")
                                                     .arg(m.nazev));
            loaded = store.load(*existing);
            m.id = existing;
        }
        // Similar names only warn. They never stop the import.
        for (const QString& similar : store.similarNames(m.nazev))
            err << QStringLiteral("Upozornění: v databázi je materiál „%1“, jehož název se od „%2“ liší "
                                  "jen velikostí písmen, diakritikou nebo mezerami.\n")
                       .arg(similar, m.nazev);
        saves.append({loaded, m});
    }
    // saveAll is skipped when there are no materials, which is the case for every action but
    // --import, since run always calls this function.
    const QList<int> ids = saves.isEmpty() ? QList<int>{} : store.saveAll(saves);
    // ids follow the order of saves, so each id is reported with its own material's name and
    // temperature count.
    for (qsizetype i = 0; i < ids.size(); ++i)
        err << QStringLiteral("Materiál „%1“ uložen (id %2, teplot %3).\n")
                   .arg(saves[i].edited.nazev)
                   .arg(ids[i])
                   .arg(saves[i].edited.temperatures.size());
    return Done{};
}

Checked exportOne(MaterialStore& store, const Options& o, QIODevice& out) {
    // The same refusal covers a name that is not found and a row that load no longer returns.
    const Refusal missing{Refusal::NotFound,
                          QStringLiteral("Materiál „%1“ v databázi není.").arg(o.exportName)};
    const std::optional<int> id = store.findByName(o.exportName);
    if (!id) return missing;
    const std::optional<Material> m = store.load(*id);
    if (!m) return missing;
    if (const Checked refused = exportable(*m); !refused) return refused;
    const QByteArray json = materialJson(*m);
    // "-" means the output device. Any other value is a path, written whole.
    if (o.output != u"-") {
        const Checked written = writeWholeFile(o.output, json);
        if (!written)
            return refusal(Refusal::Unwritable,
                           QStringLiteral("Soubor %1 nelze zapsat: %2").arg(o.output, written.text()));
        return Done{};
    }
    if (!writeAll(out, json))
        return refusal(
            Refusal::Unwritable,
            QStringLiteral("Soubor %1 nelze zapsat: %2").arg(o.output, czechReason(out.errorString())));
    return Done{};
}

// Runs the parsed action. Help returns before any file or the database is opened. Every input file
// is read and parsed before the settings are read and before connecting, so a refused file leaves
// the database untouched. Refusals raised as SaveRefused map to Invalid, and other Errors map to
// Unavailable.
Checked run(const Options& o, QIODevice& out, QTextStream& err, const CliEnvironment& env) {
    if (o.help) {
        if (!writeAll(out, Help))
            return refusal(
                Refusal::Unwritable,
                QStringLiteral("Standardní výstup nelze zapsat: %1").arg(czechReason(out.errorString())));
        return Done{};
    }
    // Every file read and checked before anything is written.
    QList<Material> imports;
    // Stops at the first refused file, so later files are not read at all.
    for (const QString& path : o.imports) {
        Outcome<Material> m = readImport(path);
        if (!m) return m.refusal();
        imports.append(std::move(m).value());
    }
    // The rows of a presses' or tool steels' file, read and checked first.
    std::optional<QList<TableRow>> rows;
    const bool steelsFile = !o.importSteels.isEmpty();
    if (!o.importPresses.isEmpty() || steelsFile) {
        const QString path = steelsFile ? o.importSteels : o.importPresses;
        // A presses' or tool materials' file is read with a 16 MiB limit, and a larger file is
        // refused as Unreadable.
        const Outcome<QByteArray> file = readFile(path, 16 * 1024 * 1024);
        if (!file)
            return refusal(Refusal::Unreadable,
                           QStringLiteral("Soubor %1 nelze číst: %2").arg(path, file.text()));
        // Its presence later tells the table branch that there is something to import.
        rows.emplace();
        if (steelsFile) {
            const Outcome<QList<tools::ToolMaterial>> read = tools::toolMaterialsFromJson(*file, path);
            if (!read) return read.refusal();
            for (const tools::ToolMaterial& m : *read)
                *rows << rowOf(m);
        } else {
            const Outcome<QList<press::Press>> read = press::pressesFromJson(*file, path);
            if (!read) return read.refusal();
            for (const press::Press& p : *read)
                *rows << rowOf(p);
        }
    }
    const Outcome<ConnectionSettings> settings = settingsOf(o, env);
    if (!settings) return settings.refusal();
    MaterialConnection connection;
    try {
        connection.connect(*settings);
        // With the settings: a save whose COMMIT loses its answer is read
        // back on a new connection to tell what is true.
        MaterialStore store(connection, *settings);
        if (const Checked imported = importAll(store, imports, o.replace, err); !imported) return imported;
        if (o.exporting) return exportOne(store, o, out);
        PressStore presses(store);
        ToolMaterialStore steels(store);
        // The tool materials' table when either steels option was given, otherwise the presses'
        // table. In the material actions the chosen table goes unused, because those actions
        // return earlier or have no rows or path.
        TableStore& table = (steelsFile || !o.exportSteels.isEmpty()) ? steels.table() : presses.table();
        if (rows) {
            // The store's importAll receives the --replace flag and returns the count it reports
            // as saved.
            const int n = table.importAll(*rows, o.replace);
            err << (steelsFile ? QStringLiteral("Uloženo nástrojových materiálů: %1.\n")
                               : QStringLiteral("Uloženo lisů: %1.\n"))
                       .arg(n);
        }
        // At most one of the two export paths is non-empty, because parse allows one action.
        const QString exportPath = o.exportSteels.isEmpty() ? o.exportPresses : o.exportSteels;
        if (!exportPath.isEmpty()) {
            // An older database may lack the table, and that is reported as a refusal rather than
            // as a database error.
            if (!table.hasTable())
                return refusal(Refusal::Invalid,
                               o.exportSteels.isEmpty() ? MsgNoPressTable : MsgNoToolMaterialTable);
            QByteArray json;
            if (o.exportSteels.isEmpty())
                json = press::pressesJson(presses.list());
            else
                json = tools::toolMaterialsJson(steels.list());
            // Ends the output with a newline, as materialJson does for a material.
            json += '\n';
            const Checked written =
                exportPath == u"-"
                    ? (writeAll(out, json)
                           ? Checked(Done{})
                           : Checked(refusal(Refusal::Unwritable, czechReason(out.errorString()))))
                    : writeWholeFile(exportPath, json);
            if (!written)
                return refusal(Refusal::Unwritable,
                               QStringLiteral("Soubor %1 nelze zapsat: %2").arg(exportPath, written.text()));
        }
    } catch (const SaveRefused& e) {
        return refusal(Refusal::Invalid, e.message());
    } catch (const Error& e) {
        return refusal(Refusal::Unavailable, errorDisplayText(e.message()));
    }
    return Done{};
}

} // namespace

// Returns false only when every argument is one of Qt's known options. For a Qt option with a
// value, the following argument is skipped unless the value is joined with "=". Examples:
// "-platform offscreen" gives false and the windows open; "--style=Fusion --import a.json" gives
// true at "--import"; no arguments gives false.
bool isCommandLine(const QStringList& args) {
    // Qt's own options (-platform offscreen, --style Fusion, ...) are the
    // windows' business; anything else is MatEdit's command line.
    static const QStringList withValue{
        "platform",     "platformpluginpath", "platformtheme", "plugin",     "qwindowgeometry",
        "qwindowicon",  "qwindowtitle",       "style",         "stylesheet", "session",
        "display",      "geometry",           "name",          "title",      "visual",
        "qmljsdebugger"};
    static const QStringList alone{"reverse", "widgetcount", "nograb", "dograb", "sync"};
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString a = args[i];
        // Strips one dash from a double-dash form, so "--style" and "-style" are both checked as
        // "style".
        if (a.startsWith(QLatin1String("--"))) a = a.mid(1);
        // A bare word that is not an option's value, such as a file name, makes the arguments a
        // command line.
        if (!a.startsWith(QLatin1Char('-'))) return true;
        const QString name = a.mid(1).section(QLatin1Char('='), 0, 0);
        if (alone.contains(name)) continue;
        if (withValue.contains(name)) {
            if (!a.contains(QLatin1Char('='))) ++i;
            continue;
        }
        return true;
    }
    return false;
}

int runCommandLine(const QStringList& args, QIODevice& out, QTextStream& err, const CliEnvironment& env) {
    const Outcome<Options> o = parse(args);
    // A parse refusal skips run, so nothing is read, written or connected.
    const Checked done = o ? run(*o, out, err, env) : Checked(o.refusal());
    if (!done)
        err << (done.kind() == Refusal::Misused
                    ? QStringLiteral("MatEdit: ") + done.text() + QLatin1Char('\n') + QString::fromUtf8(Help)
                    : done.text() + QLatin1Char('\n'));
    err.flush();
    return done ? ExitOk : exitCodeOf(done.kind());
}

} // namespace prolis::edit
