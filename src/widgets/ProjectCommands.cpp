#include "ProjectCommands.h"

#include "UiServices.h"
#include "core/FileIo.h"
#include "domain/Journal.h"
#include "domain/UnitsProject.h"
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
    if (!last.isEmpty() && QFileInfo(last).isDir() && !inStateFolder(last + QStringLiteral("/x"))) return last;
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

QString counts(const project::Project& p) {
    return QStringLiteral("dopředné: %1, zpětné: %2").arg(p.forward.size()).arg(p.backward.size());
}
} // namespace

void keepHistories() {
    KeepingHistories().finish();
}

KeepingHistories::KeepingHistories() : m_write(journal::startKeepingUnits()) {}

void KeepingHistories::finish() {
    const QString failure = m_write.get();
    if (!failure.isEmpty()) warning(failure);
}

void restorePreviousRun(journal::Journal& journal) {
    QStringList offered;
    project::Project restored;
    const QStringList orphans = journal.orphans();
    // A journal this program cannot claim (a state folder it may not write
    // in) is told, not passed over in silence; it stays where it is.
    for (const QString& blocked : journal.unclaimable())
        warning(QStringLiteral("Program nebyl minule řádně ukončen, ale výpočty z minulého běhu v souboru\r%1\r"
                               "nelze obnovit: do složky %2 nelze zapisovat. Soubor zůstal na místě; "
                               "lze jej otevřít přes Protlačování → Otevřít výpočty…")
                    .arg(blocked, QFileInfo(blocked).absolutePath()));
    for (const QString& orphan : orphans) {
        const project::ReadProject read = project::readProjectFile(orphan);
        if (!read.project) {
            const QString aside = journal.putAside(orphan);
            warning(read.refusal + QStringLiteral("\rSoubor byl odložen jako %1.").arg(aside));
            continue;
        }
        // A run whose histories were empty when it ended has nothing to offer.
        if (read.project->forward.isEmpty() && read.project->backward.isEmpty()) {
            journal.adopt(orphan);
            continue;
        }
        // Several runs together may hold more than one history (one file)
        // holds: a run that does not fit stays whole in its file, set aside
        // to be opened on its own.
        if (restored.forward.size() + read.project->forward.size() > project::MaxEntries ||
            restored.backward.size() + read.project->backward.size() > project::MaxEntries) {
            const QString aside = journal.putAside(orphan);
            warning(QStringLiteral("Výpočty z minulého běhu v souboru\r%1\rse k ostatním obnoveným nevejdou (historie "
                                   "pojme nejvýše 50 000 výpočtů jedné jednotky). Soubor byl odložen jako\r%2;\r"
                                   "lze jej otevřít přes Protlačování → Otevřít výpočty…")
                        .arg(orphan, aside));
            continue;
        }
        offered << orphan;
        restored.forward << read.project->forward;
        restored.backward << read.project->backward;
    }
    if (offered.isEmpty()) return;
    if (!confirm(QStringLiteral("Program nebyl minule řádně ukončen. Obnovit výpočty z minulého běhu (%1)?")
                     .arg(counts(restored)))) {
        QStringList aside;
        for (const QString& orphan : offered)
            aside << journal.putAside(orphan);
        information(QStringLiteral("Výpočty z minulého běhu byly odloženy do %1\r%2.\rLze je otevřít přes "
                                   "Protlačování → Otevřít výpočty…")
                        .arg(aside.size() == 1 ? QStringLiteral("souboru") : QStringLiteral("souborů"),
                             aside.join(QStringLiteral("\r"))));
        return;
    }
    project::restoreUnits(restored, fwd::forwardUnit(), bwd::backwardUnit());
    const QString failure = journal.write(project::projectOf(fwd::forwardUnit(), bwd::backwardUnit()));
    if (!failure.isEmpty()) {
        // Not kept by this run: the old journals stay, to be offered again.
        warning(failure);
        return;
    }
    for (const QString& orphan : offered)
        journal.adopt(orphan);
}

void saveCalculations() {
    const project::Project p = project::projectOf(fwd::forwardUnit(), bwd::backwardUnit());
    if (p.forward.isEmpty() && p.backward.isEmpty()) {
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
    if (QFileInfo::exists(path) && !confirm(QStringLiteral("Soubor %1 již existuje.\rPřepsat?").arg(path))) return;
    const QByteArray bytes = project::projectJson(p);
    QString reason = project::tooLarge(p, bytes.size());
    if (!reason.isEmpty()) {
        errorBox(QStringLiteral("Výpočty nebyly uloženy.\r") + reason);
        return;
    }
    if (!writeWholeFile(path, bytes, &reason)) {
        errorBox(QStringLiteral("Výpočty nebyly uloženy.\r%1: %2").arg(path, reason));
        return;
    }
    information(QStringLiteral("Výpočty (%1) byly uloženy do souboru\r%2.").arg(counts(p), path));
}

void openCalculations() {
    const QString chosen = ui().openFileName(projectFolder(), ProjectFilter);
    if (chosen.isEmpty()) return;
    const QString path = QFileInfo(chosen).absoluteFilePath();
    rememberFolder(path);
    const project::ReadProject read = project::readProjectFile(path);
    if (!read.project) {
        errorBox(read.refusal);
        return;
    }
    fwd::ForwardUnit& forward = fwd::forwardUnit();
    bwd::BackwardUnit& backward = bwd::backwardUnit();
    if (!project::unitsEmpty(forward, backward) &&
        !confirm(QStringLiteral("Výpočty v historii (%1) budou nahrazeny výpočty ze souboru\r%2.\rPokračovat?")
                     .arg(counts(project::projectOf(forward, backward)), path)))
        return;
    project::restoreUnits(*read.project, forward, backward);
    keepHistories();
    information(QStringLiteral("Výpočty (%1) byly načteny ze souboru\r%2.").arg(counts(*read.project), path));
}

} // namespace prolis
