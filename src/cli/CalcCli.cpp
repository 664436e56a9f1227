/*
 * Runs one prolis-calc command line. The main help and --version are answered directly; any other
 * first argument names a command whose options are parsed, whose database and file outputs are set
 * up and whose function is found in a name table. The command ends with an exit code or a refusal,
 * and that becomes the process's exit code. Refusals are written to the error stream, a misuse
 * together with the help text. An exception from the running command becomes a refusal through
 * refusalOf instead of escaping run().
 */
#include "CalcCli.h"

#include "Commands.h"
#include "core/ExitCode.h"
#include "core/FileIo.h"
#include "db/ConnectionSettings.h"

namespace prolis::cli {

// Matches whole arguments only, so any of the three flags given as its own argument counts.
bool wantsPdf(const QStringList& args) {
    return args.contains(QStringLiteral("--pdf")) || args.contains(QStringLiteral("--summary-pdf")) ||
           args.contains(QStringLiteral("--press-pdf"));
}

namespace {
using CommandFunction = CommandEnd (*)(Run&);

// A linear search by exact name; an unknown name gives nullptr.
CommandFunction commandFunction(const QString& name) {
    static const QList<std::pair<const char*, CommandFunction>> table{
        {"materials", materialsCommand},
        {"material", materialCommand},
        {"flow", flowCommand},
        {"forward", forwardCommand},
        {"backward", backwardCommand},
        {"fit", fitCommand},
        {"project", projectCommand},
        {"batch", batchCommand},
        {"presses", pressesCommand},
        {"die", dieCommand},
        {"tool-materials", toolMaterialsCommand}};
    for (const auto& [n, f] : table)
        if (name == QLatin1String(n)) return f;
    return nullptr;
}

// The command line run: the command's exit code, or its refusal.
CommandEnd runCommand(const Command& cmd, const QStringList& args, QIODevice& out, QTextStream& err,
                      const Environment& env) {
    // A parse failure returns its refusal; --help is answered only after parsing and before any
    // database is set up.
    const Outcome<Options> o = parse(cmd, args);
    if (!o) return o.refusal();
    if (o->flags.contains(QStringLiteral("--help"))) {
        if (const Checked written = writeStandardOutput(out, cmd.help); !written) return written.refusal();
        return ExitOk;
    }
    // Built for every command, but as MaterialDatabase::connection shows, it connects only when a
    // material is first loaded.
    MaterialDatabase db(settingsPath(*o, env), env);
    FileOutputs files(out, env);
    Run run{*o, db, files, out, err, env};
    return commandFunction(QLatin1String(cmd.name))(run);
}
} // namespace

int run(const QStringList& args, QIODevice& out, QTextStream& err, const Environment& env) {
    // No arguments print the main help to the error stream with ExitUsage; --help or -h print it
    // to standard output with ExitOk.
    if (args.isEmpty() || args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")) {
        if (args.isEmpty())
            err << MainHelp;
        else
            out.write(MainHelp);
        err.flush();
        return args.isEmpty() ? ExitUsage : ExitOk;
    }
    if (args[0] == QLatin1String("--version")) {
        // The version, and the settings file a command would read.
        const QByteArray text = QStringLiteral("prolis-calc %1\nNastavení: %2\n")
                                    .arg(QLatin1String(PROLIS_VERSION),
                                         settingsFileIn(env.executableDir, QStringLiteral("prolis.ini")))
                                    .toUtf8();
        // Failing to write the version text ends with ExitDatabaseOrFile.
        return writeAll(out, text) ? ExitOk : ExitDatabaseOrFile;
    }
    const Command* cmd = commandNamed(args[0]);
    // Starts as a misuse naming the unknown command, so a null `cmd` reaches the misuse branch and
    // prints the main help.
    CommandEnd end = misused(QStringLiteral("neznámý příkaz: %1").arg(args[0]));
    if (cmd) {
        // An error that ends the command (one the calculation itself raises).
        try {
            end = runCommand(*cmd, args.mid(1), out, err, env);
        } catch (const std::exception& e) {
            end = refusalOf(e);
        }
    }
    int code = ExitOk;
    // A true `end` carries an exit code; otherwise the refusal's kind chooses the code, and only a
    // misuse adds the help text.
    if (end) {
        code = *end;
    } else if (end.kind() == Refusal::Misused) {
        err << "prolis-calc: " << end.text() << "\n" << (cmd ? cmd->help : MainHelp);
        code = ExitUsage;
    } else {
        err << end.text() << "\n";
        code = exitCodeOf(end.kind());
    }
    err.flush();
    return code;
}

} // namespace prolis::cli
