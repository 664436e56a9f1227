#include "ProjectCommands.h"

#include "UiServices.h"
#include "core/FileIo.h"
#include "domain/Journal.h"
#include "domain/Project.h"
#include "domain/Workspace.h"
#include "output/TextSave.h"

#include <QDir>
#include <QFileInfo>

namespace prolis {

namespace {
// The folder the project dialogs start in: the last one used in this run,
// but never the hidden state folder of the journals (a set-aside journal
// opened from there must not make it the place projects are saved to).
QString& lastProjectFolder() {
    static QString folder;
    return folder;
}

bool inStateFolder(const QString& path) {
    const QString state = QFileInfo(journal::stateFolder()).canonicalFilePath();
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return !state.isEmpty() && folder == state;
}

QString projectFolder() {
    const QString& last = lastProjectFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir() && !inStateFolder(last + QStringLiteral("/x")))
        return last;
    return out::saveDialogFolder();
}

void rememberFolder(const QString& path) {
    if (!inStateFolder(path)) lastProjectFolder() = QFileInfo(path).absolutePath();
}

// A journal or a lock file of the running programs: saving over it would
// take the place of a journal (or break a lock) that Prolis itself keeps.
bool isJournalFile(const QString& path) {
    if (!inStateFolder(path)) return false;
    const QString name = QFileInfo(path).fileName();
    return name.startsWith(QLatin1String("journal-")) &&
           (name.endsWith(QLatin1String(".prolis")) || name.endsWith(QLatin1String(".lock")) ||
            name.endsWith(QLatin1String(".prolis.old")));
}

} // namespace

void keepHistories(const Workspace& workspace) {
    if (const QString failure = workspace.settle().tell; !failure.isEmpty()) warning(failure);
}

void restorePreviousRun(journal::Journal& journal, Workspace& workspace) {
    const QList<proc::Unit*>& units = workspace.units();
    QStringList offered;
    project::Project restored;
    const QStringList orphans = journal.orphans();
    // A journal this program cannot claim (a state folder it may not write
    // in) is told, not passed over in silence; it stays where it is.
    for (const QString& blocked : journal.unclaimable())
        warning(
            QStringLiteral("Program nebyl minule řádně ukončen, ale výpočty z minulého běhu v souboru\r%1\r"
                           "nelze obnovit: do složky %2 nelze zapisovat. Soubor zůstal na místě; "
                           "lze jej otevřít přes Protlačování → Otevřít výpočty…")
                .arg(blocked, QFileInfo(blocked).absolutePath()));
    for (const QString& orphan : orphans) {
        const Outcome<project::Project> read = project::readProjectFile(orphan, units);
        if (!read) {
            const QString aside = journal.putAside(orphan);
            warning(read.text() + QStringLiteral("\rSoubor byl odložen jako %1.").arg(aside));
            continue;
        }
        // A run whose histories were empty when it ended has nothing to offer.
        if (read->isEmpty()) {
            journal.adopt(orphan);
            continue;
        }
        // Several runs together may hold more than one history (one file)
        // holds: a run that does not fit stays whole in its file, set aside
        // to be opened on its own.
        if (std::any_of(units.begin(), units.end(), [&](const proc::Unit* u) {
                return restored.of(u->key()).size() + read->of(u->key()).size() > project::MaxEntries;
            })) {
            const QString aside = journal.putAside(orphan);
            warning(QStringLiteral(
                        "Výpočty z minulého běhu v souboru\r%1\rse k ostatním obnoveným nevejdou (historie "
                        "pojme nejvýše 50 000 výpočtů jedné jednotky). Soubor byl odložen jako\r%2;\r"
                        "lze jej otevřít přes Protlačování → Otevřít výpočty…")
                        .arg(orphan, aside));
            continue;
        }
        offered << orphan;
        for (const proc::Unit* u : units)
            restored.at(u->key()) << read->of(u->key());
    }
    if (offered.isEmpty()) return;
    if (!confirm(QStringLiteral("Program nebyl minule řádně ukončen. Obnovit výpočty z minulého běhu (%1)?")
                     .arg(project::counts(restored, units)))) {
        QStringList aside;
        for (const QString& orphan : offered)
            aside << journal.putAside(orphan);
        information(QStringLiteral("Výpočty z minulého běhu byly odloženy do %1\r%2.\rLze je otevřít přes "
                                   "Protlačování → Otevřít výpočty…")
                        .arg(aside.size() == 1 ? QStringLiteral("souboru") : QStringLiteral("souborů"),
                             aside.join(QStringLiteral("\r"))));
        return;
    }
    project::restore(restored, units);
    // Kept by this run's journal (its keeper hears of the change) before
    // the old journals go: not kept, they stay, to be offered again.
    const Checked kept =
        workspace.keeper() ? workspace.settle().last : journal.write(project::projectOf(units), units);
    if (!kept) {
        warning(kept.text());
        return;
    }
    for (const QString& orphan : offered)
        journal.adopt(orphan);
}

void saveCalculations(const Workspace& workspace) {
    const QList<proc::Unit*>& units = workspace.units();
    const project::Project p = project::projectOf(units);
    if (p.isEmpty()) {
        information(QStringLiteral("Historie neobsahuje žádný výpočet."));
        return;
    }
    QString path = ui().saveFileName(projectFolder(), QStringLiteral("vypocty.prolis"), ProjectFilter);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".prolis");
    path = QFileInfo(path).absoluteFilePath();
    if (isJournalFile(path)) {
        warning(QStringLiteral("Výpočty nelze uložit do souboru\r%1:\rten patří průběžnému ukládání výpočtů "
                               "Prolisu. Zvolte jiný soubor.")
                    .arg(path));
        return;
    }
    rememberFolder(path);
    if (QFileInfo::exists(path) && !confirm(QStringLiteral("Soubor %1 již existuje.\rPřepsat?").arg(path)))
        return;
    const QByteArray bytes = project::projectJson(p, units);
    if (const Checked fits = project::fits(p, bytes.size(), units); !fits) {
        errorBox(QStringLiteral("Výpočty nebyly uloženy.\r") + fits.text());
        return;
    }
    if (const Checked written = writeWholeFile(path, bytes); !written) {
        errorBox(QStringLiteral("Výpočty nebyly uloženy.\r%1: %2").arg(path, written.text()));
        return;
    }
    information(
        QStringLiteral("Výpočty (%1) byly uloženy do souboru\r%2.").arg(project::counts(p, units), path));
}

void openCalculations(Workspace& workspace) {
    const QList<proc::Unit*>& units = workspace.units();
    const QString chosen = ui().openFileName(projectFolder(), ProjectFilter);
    if (chosen.isEmpty()) return;
    const QString path = QFileInfo(chosen).absoluteFilePath();
    rememberFolder(path);
    const Outcome<project::Project> read = project::readProjectFile(path, units);
    if (!read) {
        errorBox(read.text());
        return;
    }
    if (!workspace.isEmpty() &&
        !confirm(
            QStringLiteral("Výpočty v historii (%1) budou nahrazeny výpočty ze souboru\r%2.\rPokračovat?")
                .arg(workspace.counts(), path)))
        return;
    project::restore(*read, units);
    keepHistories(workspace);
    information(
        QStringLiteral("Výpočty (%1) byly načteny ze souboru\r%2.").arg(project::counts(*read, units), path));
}

} // namespace prolis
