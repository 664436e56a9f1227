// Project files as they grow: opening one (read, checked, put into the
// histories) and prolis-calc project listing it, at 500, 5,000 and 50,000
// calculations (half forward, half backward; 50,000 of one unit is what a
// file holds). The cost per calculation must not grow with the count.
// Run from the build folder: bench/bench_project
#include "domain/Project.h"
#include "domain/UnitsProject.h"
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
    const fwd::Souhrn forward = test::forwardRecord(QStringLiteral("forward-cone"));
    const bwd::Entry backward{test::backwardRecord(), test::summaryRows().first()};
    std::printf("%12s %10s %18s %18s %20s\n", "calculations", "MB", "open: us each", "restore: us each",
                "project list: us each");
    // As Prolis writes a file: each unit in its history's order (40
    // temperatures); and the journals of two crashed runs put together.
    for (const bool twoRuns : {false, true})
    for (int n : {500, 5000, 50000}) {
        project::Project p;
        for (int part = 0; part < (twoRuns ? 2 : 1); ++part) {
            fwd::ForwardUnit fu;
            bwd::BackwardUnit bu;
            for (int i = 0; i < n / 2 / (twoRuns ? 2 : 1); ++i) {
                fwd::Souhrn f = forward;
                f[fwd::Field::Teplota] = QString::number((i * 7919 + part) % 40 * 10);
                fu.addCalculation(f);
                bwd::Entry b = backward;
                b.record[bwd::Field::Teplota] = b.row[bwd::SummaryField::Teplota] =
                    QString::number((i * 104729 + part) % 40 * 10);
                bu.addCalculation(b);
            }
            const project::Project one = project::projectOf(fu, bu);
            p.forward << one.forward;
            p.backward << one.backward;
        }
        if (n == 500) std::printf(twoRuns ? "two runs' journals together:\n" : "as Prolis writes it:\n");
        const QString path = dir.filePath(QStringLiteral("p%1.prolis").arg(n));
        const QByteArray bytes = project::projectJson(p);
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
            const project::ReadProject read = project::readProjectFile(path);
            open = std::min(open, t.nsecsElapsed() / 1e3 / n);
            if (!read.project) {
                std::printf("%s\n", qPrintable(read.refusal));
                return 1;
            }
            fwd::ForwardUnit fu;
            bwd::BackwardUnit bu;
            t.restart();
            project::restoreUnits(*read.project, fu, bu);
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
