// Project files as they grow: opening one (read, checked, put into the
// histories) and prolis-calc project listing it, at 500, 5,000 and 50,000
// calculations (half forward, half backward; 50,000 of one unit is what a
// file holds). The cost per calculation must not grow with the count.
// Run from the build folder: bench/bench_project
#include "domain/Project.h"
#include "domain/Workspace.h"
#include "support/Materials.h"
#include "support/Records.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace prolis;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/prolis-calc");
    // Calculations as the windows make them: texts, numbers, a material.
    const auto material = std::make_shared<const Data>(test::fullRecord());
    const fwd::Calculation forward = fwd::ForwardUnit::typed(
        test::forwardCalculation(test::forwardRecord(QStringLiteral("forward-cone")), material));
    const bwd::Entry backward = bwd::BackwardUnit::typed(
        test::backwardCalculation(test::backwardRecord(), test::summaryRows().first(), material));
    const Workspace processes;
    const QList<proc::Unit*>& units = processes.units();
    std::printf("%12s %10s %18s %18s %20s\n", "calculations", "MB", "open: us each", "restore: us each",
                "project list: us each");
    // As Prolis writes a file: each unit in its history's order (40
    // temperatures); and the journals of two crashed runs put together.
    for (const bool twoRuns : {false, true})
        for (int n : {500, 5000, 50000}) {
            project::Project p;
            for (int part = 0; part < (twoRuns ? 2 : 1); ++part) {
                Workspace run;
                for (int i = 0; i < n / 2 / (twoRuns ? 2 : 1); ++i) {
                    fwd::Calculation f = forward;
                    f.record[fwd::Field::Teplota] = QString::number((i * 7919 + part) % 40 * 10);
                    run.forward().addCalculation(f);
                    bwd::Entry b = backward;
                    b.record[bwd::Field::Teplota] = b.row[bwd::SummaryField::Teplota] =
                        QString::number((i * 104729 + part) % 40 * 10);
                    run.backward().addCalculation(b);
                }
                const project::Project one = project::projectOf(run.units());
                for (const proc::Unit* u : units)
                    p.at(u->key()) << one.of(u->key());
            }
            if (n == 500) std::printf(twoRuns ? "two runs' journals together:\n" : "as Prolis writes it:\n");
            const QString path = dir.filePath(QStringLiteral("p%1.prolis").arg(n));
            const QByteArray bytes = project::projectJson(p, units);
            {
                QFile f(path);
                f.open(QIODevice::WriteOnly);
                f.write(bytes);
            }
            // "Otevřít výpočty…": the file read and checked, then the histories.
            double open = 1e9, restore = 1e9;
            for (int run = 0; run < 3; ++run) {
                QElapsedTimer t;
                t.start();
                const Outcome<project::Project> read = project::readProjectFile(path, units);
                open = std::min(open, t.nsecsElapsed() / 1e3 / n);
                if (!read) {
                    std::printf("%s\n", qPrintable(read.text()));
                    return 1;
                }
                Workspace opened;
                t.restart();
                project::restore(*read, opened.units());
                restore = std::min(restore, t.nsecsElapsed() / 1e3 / n);
            }
            // prolis-calc project FILE: the listing, to /dev/null.
            double listing = 1e9;
            for (int run = 0; run < 3; ++run) {
                QProcess proc;
                proc.setStandardOutputFile(QStringLiteral("/dev/null"));
                QElapsedTimer t;
                t.start();
                proc.start(program, {"project", path});
                proc.waitForFinished(-1);
                listing = std::min(listing, t.nsecsElapsed() / 1e3 / n);
            }
            std::printf("%12d %10.1f %18.2f %18.2f %20.2f\n", n, bytes.size() / 1e6, open, restore, listing);
            std::fflush(stdout);
        }
    return 0;
}
