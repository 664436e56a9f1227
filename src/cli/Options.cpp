/*
 * Defines the command table of prolis-calc and parses a command line against it into Options. Each
 * command entry has its name, its help text, the options that take a value, its flags and the
 * options that may repeat; project also takes one positional file. `parse` walks the arguments
 * once, in order, keeping each value per option and also in command-line order, and refuses the
 * first argument it cannot place. The readers below turn the equation, die and temperature texts
 * into numbers or into misuse refusals. The table is built once, with the tool options added to
 * the commands that calculate or read a calculation.
 */
#include "Options.h"

#include "ToolOptions.h"

#include "core/NumberText.h"
#include "db/ConnectionSettings.h"

namespace prolis::cli {

// Help for the program as a whole; it lists the same eleven commands as the table in `commands()`.
// The exit codes it lists are 0, 1, 2, 3 and 64, and the refusal kinds of the commands end with
// these codes.
const char* const MainHelp =
    "Použití: prolis-calc PŘÍKAZ [volby]\n"
    "\n"
    "Příkazy:\n"
    "  materials   materiály databáze s jejich teplotami (JSON)\n"
    "  material    záznam materiálu při teplotě (JSON, formát souboru materiálu)\n"
    "  flow        přetvárný odpor, měrná práce a střední přetvárný odpor při deformaci\n"
    "  forward     dopředné protlačování: kontrola platnosti, záznam výsledků a protokol\n"
    "  backward    zpětné protlačování: kontroly, záznamy výsledků, souhrnné řádky a protokoly\n"
    "  batch       proud výpočtů forward a backward v jednom procesu (JSON Lines)\n"
    "  project     výpočty souboru výpočtů (.prolis) a výstupy kteréhokoli z nich\n"
    "  fit         konstanty rovnic z naměřené křivky přetvárného odporu (JSON souboru materiálu)\n"
    "  presses     lisy databáze (JSON, sloupce tabulky lisy)\n"
    "  die         matrice vsazená do objímek podle Lamého (napětí, využití, návrh přesahů)\n"
    "  tool-materials  nástrojové materiály databáze (JSON)\n"
    "\n"
    "Společné volby:\n"
    "  --ini SOUBOR    nastavení připojení (jinak prolis.ini vedle programu, není-li tam,\n"
    "                  ~/.config/Prolis/prolis.ini)\n"
    "  --version       verze a soubor nastavení, který by program četl\n"
    "  -o SOUBOR       výsledek do souboru místo na standardní výstup\n"
    "  --verbose       i hlášení knihovny Qt na standardní chybový výstup\n"
    "  --help          nápověda příkazu\n"
    "\n"
    "Heslo databáze: proměnná PROLIS_PASSWORD, jinak dotaz na terminálu.\n"
    "Návratové kódy: 0 úspěch, 1 odmítnuto kontrolou, 2 chyba výpočtu,\n"
    "3 chyba databáze, nastavení nebo zápisu souboru, 64 chybné použití.\n";

namespace {
// The punch and die options on every command that calculates or reads a
// calculation.
QList<Command> withToolOptions(QList<Command> list) {
    // `list` is taken by value and returned changed, so the table literal below is adjusted only
    // once, when the static is built.
    for (Command& c : list) {
        const QString name = QLatin1String(c.name);
        // Only forward, backward and project calculate or read a calculation; every other command
        // keeps its option lists exactly as written in the table.
        if (name != u"forward" && name != u"backward" && name != u"project") continue;
        // The tool options join both the valued and the repeatable lists, so a tool option that
        // takes a value may be given several times on these three commands.
        c.valued.unite(toolValuedOptions());
        c.repeatable.unite(toolRepeatableOptions());
    }
    return list;
}
} // namespace

const QList<Command>& commands() {
    // The static list is built on the first call and lives for the whole program, so the pointers
    // `commandNamed` returns stay valid. Within each entry the three lists are, in order, the
    // options taking a value, the flags and the options that may repeat. Backward repeats
    // --material-file and --temperature to calculate several materials; project's trailing `true`
    // lets it take its project file as a bare argument.
    static const QList<Command> list = withToolOptions({
        {"materials",
         "Použití: prolis-calc materials [--ini SOUBOR] [-o SOUBOR]\n"
         "Vypíše pole materiálů: id, nazev a jejich teploty (id, teplo) v pořadí dotazů.\n",
         {"--ini", "-o"},
         {},
         {}},
        {"material",
         "Použití: prolis-calc material --material NÁZEV|ID --temperature T [--ini SOUBOR] [-o SOUBOR]\n"
         "Vypíše záznam materiálu tak, jak jej plní dialog výběru materiálu.\n",
         {"--ini", "-o", "--material", "--temperature"},
         {},
         {}},
        {"flow",
         "Použití: prolis-calc flow (--material-file SOUBOR | --material NÁZEV|ID --temperature T)\n"
         "                          --equation 0..3 --phi TEXT [--ini SOUBOR] [-o SOUBOR]\n"
         "Rovnice: 0 Polytropa, 1 Polynom 3 st., 2 Polynom 5 st., 3 Racionálně lomená fce.\n"
         "phi se zadává jako v okně (desetinná čárka).\n",
         {"--ini", "-o", "--material", "--temperature", "--material-file", "--equation", "--phi"},
         {},
         {}},
        {"forward",
         "Použití: prolis-calc forward (--material-file SOUBOR | --material NÁZEV|ID --temperature T)\n"
         "             --equation 0..3 --die 0|1 --D0 T --h0 T --D1 T --D2 T --D3 T --L1 T --L3 T\n"
         "             [--alpha2 T] --f1 T [--f2 T] --f3 T [--yes] [--ini SOUBOR] [-o SOUBOR]\n"
         "             [--text SOUBOR] [--pdf SOUBOR] [--docx SOUBOR]\n"
         "Hodnoty se zadávají jako texty polí okna (desetinná čárka) a kontrolují se stejně.\n"
         "--die 0 s redukčním kuželem, 1 bez redukčního kužele (úhel se vyprázdní, f2 = 0,5).\n"
         "Bez --yes odmítne první poměr mimo povolený interval (návratový kód 1);\n"
         "s --yes se na všechny dotazy odpoví Ano.\n"
         "--text SOUBOR   textový protokol výpočtu (Windows-1250, jako z okna; - je standardní výstup)\n"
         "--pdf SOUBOR    tištěná zpráva výpočtu jako PDF (A4)\n"
         "--docx SOUBOR   dokument výpočtu pro textový procesor (.docx), nikde neotevřený\n"
         "[--load-stroke] [--press NÁZEV | --press-file SOUBOR] [--load-stroke-csv SOUBOR] [--press-pdf "
         "SOUBOR]\n",
         {"--ini",
          "-o",
          "--material",
          "--temperature",
          "--material-file",
          "--equation",
          "--die",
          "--D0",
          "--h0",
          "--D1",
          "--D2",
          "--D3",
          "--L1",
          "--L3",
          "--alpha2",
          "--f1",
          "--f2",
          "--f3",
          "--text",
          "--pdf",
          "--docx",
          "--press",
          "--press-file",
          "--load-stroke-csv",
          "--press-pdf"},
         {"--yes", "--load-stroke"},
         {}},
        {"backward",
         "Použití: prolis-calc backward (--material-file SOUBOR... | --material NÁZEV|ID --temperature "
         "T...)\n"
         "             --equation 0..3 --D0 T --h0 T --d T --H T --f1 T --f2 T [--yes] [--ini SOUBOR]\n"
         "             [-o SOUBOR] [--text SOUBOR] [--summary-text SOUBOR] [--pdf SOUBOR]\n"
         "             [--summary-pdf SOUBOR] [--docx SOUBOR] [--summary-docx SOUBOR] [--chart SOUBOR]\n"
         "Hodnoty se zadávají jako texty polí okna (desetinná čárka) a kontrolují se stejně.\n"
         "Bez --yes odmítne první hodnotu mimo povolený interval (návratový kód 1);\n"
         "s --yes se na všechny dotazy odpoví Ano.\n"
         "Opakované --material-file (nebo --temperature u --material) spočítá tutéž geometrii\n"
         "pro více materiálů či teplot v zadaném pořadí; výsledky se řadí do historie a souhrnu\n"
         "jako v okně. Odmítnutý nebo chybný výpočet vypíše svou zprávu a nic nepřidá, ostatní\n"
         "pokračují; návratový kód je nejvyšší z nich. Při více výpočtech je výstupem objekt\n"
         "{\"calculations\": [...], \"history\": [...], \"summaryRows\": [...]}.\n"
         "--text SOUBOR          textový protokol posledního úspěšného výpočtu (- je standardní výstup)\n"
         "--summary-text SOUBOR  souhrnná tabulka všech souhrnných řádků\n"
         "--pdf SOUBOR           tištěná zpráva posledního úspěšného výpočtu jako PDF (A4)\n"
         "--summary-pdf SOUBOR   tištěný souhrn všech souhrnných řádků jako PDF\n"
         "--docx SOUBOR          dokument posledního úspěšného výpočtu (.docx)\n"
         "--summary-docx SOUBOR  souhrnný dokument všech souhrnných řádků (.docx, na šířku)\n"
         "--chart SOUBOR         sešit (.xlsx) s grafem síly v závislosti na teplotě ze souhrnných řádků\n"
         "[--load-stroke] [--press NÁZEV | --press-file SOUBOR] [--load-stroke-csv SOUBOR] [--press-pdf "
         "SOUBOR]:\n"
         "průběh síly a kontrola lisu každého výpočtu; soubory posledního úspěšného.\n",
         {"--ini",
          "-o",
          "--material",
          "--temperature",
          "--material-file",
          "--equation",
          "--D0",
          "--h0",
          "--d",
          "--H",
          "--f1",
          "--f2",
          "--text",
          "--summary-text",
          "--pdf",
          "--summary-pdf",
          "--docx",
          "--summary-docx",
          "--chart",
          "--press",
          "--press-file",
          "--load-stroke-csv",
          "--press-pdf"},
         {"--yes", "--load-stroke"},
         {"--material-file", "--temperature"}},
        {"fit",
         "Použití: prolis-calc fit --points SOUBOR --name NÁZEV [--temperature T] [--phi-max X]\n"
         "                         [--phi-str X] [--polytropa-c free|zero] [--f-degree N] [--d-degree N]\n"
         "                         [--work-degree N] [--rm X] [--rp X] [--a5 X] [--z X] [-o SOUBOR]\n"
         "Proloží naměřené body (φ a σp na řádek; tabulátor, středník nebo mezery; desetinná čárka\n"
         "nebo tečka; volitelný řádek záhlaví; # komentář) všemi čtyřmi rovnicemi a oběma zákony práce.\n"
         "Vypíše soubor materiálu (pro forward/backward --material-file) a objekt quality s R²,\n"
         "největší odchylkou (maxDeviationMPa, u práce maxDeviationJmm3) a v %, rozsahem φ a poznámkami\n"
         "(dosažené meze) každého proložení; proložení, které nelze provést, má místo nich důvod\n"
         "(refused). Čísla voleb s desetinnou čárkou. Výchozí: teplota 0 °C, φ(max) největší naměřené φ,\n"
         "c Polytropy volné, F stupně 5, D konstantní, práce stupně 5 (nejvýše 9).\n",
         {"-o", "--points", "--phi-max", "--phi-str", "--polytropa-c", "--f-degree", "--d-degree",
          "--work-degree", "--name", "--temperature", "--rm", "--rp", "--a5", "--z"},
         {},
         {}},
        {"project",
         "Použití: prolis-calc project SOUBOR [--forward N | --backward N] [--text SOUBOR] [--pdf SOUBOR]\n"
         "                             [--docx SOUBOR] [--summary-text SOUBOR] [--summary-pdf SOUBOR]\n"
         "                             [--summary-docx SOUBOR] [--chart SOUBOR] [-o SOUBOR]\n"
         "Vypíše výpočty souboru výpočtů (.prolis) každé jednotky, číslované od 1 v pořadí historie,\n"
         "a zapíše výstupy výpočtu --forward N nebo --backward N (--text, --pdf, --docx) a souhrnu\n"
         "zpětných výpočtů (--summary-text, --summary-pdf, --summary-docx, --chart) se stejnými bajty\n"
         "jako příkazy, které počítají.\n"
         "S --forward N nebo --backward N také [--load-stroke] [--press NÁZEV | --press-file SOUBOR]\n"
         "[--load-stroke-csv SOUBOR] [--press-pdf SOUBOR] [--ini SOUBOR]: průběh síly a kontrola lisu.\n",
         {"-o", "--forward", "--backward", "--text", "--pdf", "--docx", "--summary-text", "--summary-pdf",
          "--summary-docx", "--chart", "--ini", "--press", "--press-file", "--load-stroke-csv",
          "--press-pdf"},
         {"--load-stroke"},
         {},
         true},
        {"presses",
         "Použití: prolis-calc presses [--ini SOUBOR] [-o SOUBOR]\n"
         "Vypíše lisy databáze jako pole objektů se sloupci tabulky lisy (id, nazev, typ 0 hydraulický /\n"
         "1 mechanický klikový, sila kN, zdvih mm, jmenovita_draha mm, ojnice mm, energie J), podle názvu.\n"
         "Takový objekt čte --press-file příkazů forward, backward a project.\n",
         {"--ini", "-o"},
         {},
         {}},
        {"batch",
         "Použití: prolis-calc batch [--input SOUBOR] [-o SOUBOR] [--project SOUBOR] [--ini SOUBOR]\n"
         "S --project zapíše úspěšné výpočty do souboru výpočtů (.prolis), každou jednotku seřazenou\n"
         "jako její historii.\n"
         "Čte řádky JSON (JSON Lines) ze standardního vstupu nebo ze souboru --input, každý\n"
         "jeden výpočet, a na každý odpoví jedním řádkem v témže pořadí.\n"
         "Řádek vstupu:\n"
         "  {\"id\": libovolná hodnota, \"command\": \"forward\" | \"backward\",\n"
         "   \"material\": {objekt souboru materiálu} | {\"name\": NÁZEV, \"temperature\": T}\n"
         "               | {\"id\": ID, \"temperature\": T},\n"
         "   \"equation\": 0..3, \"die\": 0 | 1 (jen forward),\n"
         "   \"fields\": {\"D0\": \"30\", \"h0\": \"100\", ...}, \"yes\": true | false}\n"
         "Pole mají jména voleb příkazu (forward: D0 h0 D1 D2 D3 L1 L3 alpha2 f1 f2 f3,\n"
         "backward: D0 h0 d H f1 f2) a texty jako v okně (desetinná čárka).\n"
         "Řádek výstupu:\n"
         "  {\"id\": ..., \"exit\": 0|1|2|3|64, \"result\": objekt příkazu nebo null,\n"
         "   \"message\": hlášení příkazu nebo null}\n"
         "Chybný řádek dostane exit 64 a zpracování pokračuje. Materiál z databáze se načte\n"
         "jednou pro každou dvojici materiál a teplota; připojí se, až jej řádek potřebuje.\n"
         "Do roury nebo terminálu se odpovídá po řádcích. Návratový kód procesu je 0, když se\n"
         "přečetl celý vstup; 3, když vstup nelze číst nebo výstup zapsat.\n",
         {"--ini", "-o", "--input", "--project"},
         {},
         {}},
        {"die",
         "Použití: prolis-calc die --bore D --pressure P [--outer D] --rings 0|1|2 [--diameters d1;d2]\n"
         "                         [--interference δ1;δ2] (--layer-material NÁZEV | --layer-material-file "
         "SOUBOR)...\n"
         "                         [--ini SOUBOR] [-o SOUBOR]\n"
         "Matrice vsazená do objímek podle Lamého: napětí vrstev při montáži a při zatížení tlakem P\n"
         "na vnitřní průměr D, ekvivalentní napětí (Tresca) a využití každé vrstvy, tlaky v rozhraních.\n"
         "Materiály vrstev od vložky ven (z databáze, tabulka nastrojove_materialy, nebo ze souboru\n"
         "JSON se sloupci tabulky), jeden na vrstvu. --outer výchozí 5 × D; --diameters průměry rozhraní\n"
         "(výchozí v geometrické řadě); --interference průměrový přesah v každém rozhraní v mm (bez něj\n"
         "přesahy návrhu: tečné napětí ve vrtání vložky při zatížení 0, u dvou objímek stejně využité\n"
         "objímky). Čísla s desetinnou čárkou, seznamy oddělené středníkem.\n",
         {"--ini", "-o", "--bore", "--pressure", "--outer", "--rings", "--diameters", "--interference",
          "--layer-material", "--layer-material-file"},
         {},
         {"--layer-material", "--layer-material-file"}},
        {"tool-materials",
         "Použití: prolis-calc tool-materials [--ini SOUBOR] [-o SOUBOR]\n"
         "Vypíše nástrojové materiály databáze jako pole objektů se sloupci tabulky nastrojove_materialy\n"
         "(id, nazev, e_modul MPa, poisson, dovolene_napeti MPa), podle názvu.\n",
         {"--ini", "-o"},
         {},
         {}},
    });
    // Every later call returns the same list without rebuilding it.
    return list;
}

// A plain linear search by exact name, with case respected. An unknown command gives `nullptr`,
// which the caller has to check before using the result.
const Command* commandNamed(const QString& name) {
    for (const Command& c : commands())
        if (name == QLatin1String(c.name)) return &c;
    return nullptr;
}

// The last value given wins. For "--temperature 20 --temperature 400", `value` gives "400" while
// `values["--temperature"]` holds both values in order.
QString Options::value(const QString& k) const {
    const auto it = values.constFind(k);
    // An option not given yields a null QString, not a refusal. Callers that pass field texts on
    // treat that as an empty field; callers that need the option test `values.contains` first.
    return it == values.cend() ? QString() : it->constLast();
}

// Options are matched by their whole text, so "--D0=30" is refused as unknown and must be written
// as "--D0 30".
Outcome<Options> parse(const Command& cmd, const QStringList& args) {
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // A valued option takes the next argument as its value whatever it looks like. "--phi
        // -0,5" gives the value "-0,5", even though it starts with '-'.
        if (cmd.valued.contains(a)) {
            // A valued option as the last argument has nothing to take and is refused, rather than
            // being given an empty value.
            if (i + 1 >= args.size()) return misused(QStringLiteral("volba %1 potřebuje hodnotu").arg(a));
            // Repeating an option not listed as repeatable is refused, rather than letting the
            // later value overwrite the earlier one silently.
            if (o.values.contains(a) && !cmd.repeatable.contains(a))
                return misused(QStringLiteral("volba %1 je zadána vícekrát").arg(a));
            // `++i` consumes the value, so the loop never reads it as an option of its own.
            o.values[a].append(args[++i]);
            // Keeps every valued option, repeats included, in command-line order beside the
            // per-option lists.
            o.inOrder.append({a, args[i]});
        } else if (cmd.flags.contains(a) || a == QLatin1String("--help") || a == QLatin1String("--verbose")) {
            o.flags.insert(a);
        } else if (cmd.takesFile && !a.startsWith(u'-') && o.positional.isEmpty()) {
            o.positional << a;
        } else {
            // The first argument that cannot be placed ends the parse; nothing after it is looked
            // at.
            return misused(QStringLiteral("neznámá volba nebo argument: %1").arg(a));
        }
    }
    return o;
}

QString settingsPath(const Options& o, const Environment& env) {
    // --ini wins whenever it is given; otherwise `settingsFileIn` chooses the prolis.ini file for
    // the executable's directory.
    if (o.values.contains(QStringLiteral("--ini"))) return o.value(QStringLiteral("--ini"));
    return settingsFileIn(env.executableDir, QStringLiteral("prolis.ini"));
}

Outcome<EquationKind> requiredEquation(const Options& o) {
    bool ok = false;
    // An absent option gives a null string, so `ok` is false; the `contains` test refuses it too.
    // For example, "2" passes, while "1,5" fails `toInt` and a number outside EquationLow to
    // EquationHigh fails the range test.
    const int eq = o.value(QStringLiteral("--equation")).toInt(&ok);
    if (!o.values.contains(QStringLiteral("--equation")) || !ok || eq < EquationLow || eq > EquationHigh)
        return misused(QStringLiteral("--equation potřebuje 0, 1, 2 nebo 3"));
    return static_cast<EquationKind>(eq);
}

Outcome<EquationKind> equationOption(const Options& o) {
    // A missing --equation is EquationKind::None, not a refusal, and the calculation's own checks
    // deal with that case. A given value must still be valid; flow uses `requiredEquation`
    // instead.
    if (!o.values.contains(QStringLiteral("--equation"))) return EquationKind::None;
    return requiredEquation(o);
}

Outcome<int> dieOption(const Options& o) {
    // -1 stands for "die not given", the same marker Request uses for a choice that is missing.
    if (!o.values.contains(QStringLiteral("--die"))) return -1;
    const QString d = o.value(QStringLiteral("--die"));
    // Only the exact texts "0" and "1" pass, so " 1" or "01" is refused and the `toInt` below
    // cannot fail.
    if (d != QLatin1String("0") && d != QLatin1String("1"))
        return misused(QStringLiteral("--die potřebuje 0 nebo 1"));
    return d.toInt();
}

Outcome<int> temperatureOption(const QString& text) {
    // Only checks that the text is a whole number; no temperature range is checked here, so any
    // limit is left to the code that uses the value.
    const Outcome<int> t = integerFromText(text);
    if (!t) return misused(QStringLiteral("--temperature potřebuje celé číslo"));
    return *t;
}

} // namespace prolis::cli
