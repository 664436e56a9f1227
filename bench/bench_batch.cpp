// prolis-calc batch on 10^3, 10^4, 10^5 and 10^6 mixed forward and backward
// lines of a parameter study with their materials inline: microseconds per
// line and the peak memory, without and with --project (the cost per line
// must not grow with the count, nor the memory without a project); then
// the calculations alone, and a sample of the same as single commands.
// Run from the build folder: bench/bench_batch [most lines] [single-command sample]
#include "cli/Batch.h"
#include "core/JsonWriter.h"
#include "domain/DataJson.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

using namespace prolis;

namespace {

// Eight materials with the constants of every equation, as the database
// gives them, at rising temperatures.
QList<QByteArray> materials() {
    QList<QByteArray> list;
    for (int k = 0; k < 8; ++k) {
        Data d;
        d.nazev = QStringLiteral("C45 (12 050) zkušební tavba %1").arg(k + 1);
        d.rm = 650 - 20 * k;
        d.rp = 380 - 15 * k;
        d.a5 = 16;
        d.z = 40;
        d.teplo = static_cast<std::int16_t>(20 + 40 * k);
        d.pol_a = 800 - 30 * k;
        d.pol_b = 0.2;
        d.ppol_a = 0.6667;
        d.ppol_b = 1.2;
        d.pn3 = {500.0 - 10 * k, 300, -100, 20};
        d.pn5 = {450.0 - 10 * k, 500, -400, 250, -80, 10};
        d.rlff = {300.0, 1400, -3000, 4500, -3800, 1700, -310, 0.5, 0.25, 0.125};
        d.rlfd = {35.6824823, 0, 0, 0, 0, 0, 0, 0, 0, 0.001};
        d.fimax = 1.4;
        d.fistr = 0.8;
        QByteArray text;
        JsonWriter w(text, false);
        writeData(w, d);
        w.finish();
        list << text;
    }
    return list;
}

struct Case {
    QByteArray line;
    QStringList args; // the single command, without its material file
    int material;
    int equation;
    int die; // -1: backward
    QJsonObject fields;
};

QString decimal(double v) {
    return QString::number(v, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A parameter study: D3 from 10 to 30 mm (forward, both dies), the punch
// from 24 to 34 mm (backward), every equation, every material.
Case caseOf(int i, const QList<QByteArray>& mats) {
    const int m = i % mats.size();
    const int eq = (i / 8) % 4;
    QJsonObject fields;
    QStringList args;
    QString command;
    int die = -1;
    if (i % 2 == 0) {
        command = QStringLiteral("forward");
        die = (i / 2) % 2;
        const double d3 = 10 + (i / 16) % 201 * 0.1;
        fields = {{"D0", "30"}, {"h0", "100"}, {"D1", "40"},  {"D2", "40"}, {"D3", decimal(d3)},
                  {"L1", "50"}, {"L3", "5"},   {"f1", "0,1"}, {"f3", "0,1"}};
        if (die == 0) {
            fields["alpha2"] = "60";
            fields["f2"] = "0,1";
        }
    } else {
        command = QStringLiteral("backward");
        const double d = 24 + (i / 16) % 101 * 0.1;
        fields = {{"D0", "40"}, {"h0", "30"}, {"d", decimal(d)}, {"H", "40"}, {"f1", "0,1"}, {"f2", "0,05"}};
    }
    args << command << "--equation" << QString::number(eq);
    if (die >= 0) args << "--die" << QString::number(die);
    for (auto it = fields.begin(); it != fields.end(); ++it)
        args << "--" + it.key() << it.value().toString();
    args << "--yes";
    QJsonObject line{{"id", i}, {"command", command}, {"equation", eq}, {"fields", fields}, {"yes", true}};
    if (die >= 0) line["die"] = die;
    QByteArray text = QJsonDocument(line).toJson(QJsonDocument::Compact);
    text.insert(1, "\"material\":" + mats[m] + ',');
    return {text, args, m, eq, die, fields};
}

} // namespace

// Runs prolis-calc with `args`, standard output to /dev/null: the wall time
// in seconds and the peak resident memory in MB.
std::pair<double, double> timed(const QString& program, const QStringList& args) {
    QList<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString& a : args)
        bytes << a.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return {-1, -1};
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    posix_spawn_file_actions_destroy(&actions);
    return {t.nsecsElapsed() / 1e9, usage.ru_maxrss / 1024.0};
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The largest run (10^6 lines by default; each size 10^3, 10^4, ... up to it).
    const int most = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int sample = argc > 2 ? std::atoi(argv[2]) : 200;
    const QList<QByteArray> mats = materials();
    QTemporaryDir dir;
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/prolis-calc");
    const QString noSettings = dir.filePath(QStringLiteral("none.ini"));

    // prolis-calc batch from a file of the study's lines, answers to
    // /dev/null; each size the best of three runs (one for a million).
    std::printf("%9s %10s %12s %12s %14s %14s\n", "lines", "MB input", "us/line", "peak MB", "--project us",
                "--project MB");
    for (int n = 1000; n <= most; n *= 10) {
        const QString input = dir.filePath(QStringLiteral("study-%1.jsonl").arg(n));
        qint64 size = 0;
        {
            QFile f(input);
            f.open(QIODevice::WriteOnly);
            for (int i = 0; i < n; ++i) {
                const QByteArray line = caseOf(i, mats).line + '\n';
                f.write(line);
                size += line.size();
            }
        }
        const int runs = n >= 1000000 ? 1 : 3;
        const auto best = [&](const QStringList& args) {
            std::pair<double, double> b{1e9, 0};
            for (int r = 0; r < runs; ++r) {
                const auto [s, mb] = timed(program, args);
                b = {std::min(b.first, s), std::max(b.second, mb)};
            }
            return b;
        };
        const auto plain = best({"batch", "--input", input, "--ini", noSettings});
        const auto project = best({"batch", "--input", input, "--ini", noSettings, "--project",
                                   dir.filePath(QStringLiteral("p.prolis"))});
        std::printf("%9d %10.1f %12.2f %12.1f %14.2f %14.1f\n", n, size / 1e6, plain.first * 1e6 / n,
                    plain.second, project.first * 1e6 / n, project.second);
        std::fflush(stdout);
        QFile::remove(input);
    }

    // The calculations alone, on materials and inputs read beforehand: what
    // the lines cost beyond them is reading and writing JSON.
    {
        const int count = 100000;
        QList<Case> cases;
        for (int i = 0; i < count; ++i)
            cases << caseOf(i, mats);
        QList<Data> data;
        for (const QByteArray& m : mats)
            data << dataFromJson(m, QStringLiteral("m"));
        const auto f = [](const Case& c, const char* k) {
            return c.fields.value(QLatin1String(k)).toString();
        };
        qint64 sink = 0;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < count; ++i) {
            const Case& c = cases[i];
            const auto eq = static_cast<EquationKind>(c.equation);
            if (c.die >= 0)
                sink +=
                    cli::forwardCalculation(data[c.material], eq, static_cast<fwd::DieType>(c.die),
                                            fwd::Inputs{f(c, "D0"), f(c, "h0"), f(c, "D1"), f(c, "D2"),
                                                        f(c, "D3"), f(c, "L1"), f(c, "L3"), f(c, "alpha2"),
                                                        f(c, "f1"), f(c, "f2"), f(c, "f3")},
                                            true)
                        ->calculation.record.f[0]
                        .size();
            else
                sink += cli::backwardCalculation(
                            data[c.material], eq,
                            bwd::Inputs{f(c, "D0"), f(c, "h0"), f(c, "d"), f(c, "H"), f(c, "f1"), f(c, "f2")},
                            true)
                            ->entry.record.f[0]
                            .size();
        }
        std::printf("calculations alone (one thread): %.2f us each (%lld)\n", t.nsecsElapsed() / 1e3 / count,
                    static_cast<long long>(sink));
    }

    // The same calculations one process each (a sample of them).
    {
        QStringList files;
        for (int m = 0; m < mats.size(); ++m) {
            files << dir.filePath(QStringLiteral("m%1.json").arg(m));
            QFile f(files.last());
            f.open(QIODevice::WriteOnly);
            f.write(mats[m]);
        }
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < sample; ++i) {
            const Case c = caseOf(i, mats);
            timed(program, c.args + QStringList{"--material-file", files[c.material], "--ini", noSettings});
        }
        std::printf("single commands: %.2f ms a process\n", t.nsecsElapsed() / 1e6 / std::max(1, sample));
    }
    return 0;
}
