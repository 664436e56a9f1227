// The printed reports: building a page model (microseconds) and a record to
// a finished PDF file (milliseconds; the target is 100 ms).
#include "core/FileIo.h"
#include "output/ReportPages.h"
#include "print/ReportPainter.h"
#include "support/Records.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace prolis;

// Each slot times one report path in a QBENCHMARK loop and adds a value from every round to
// m_sink, which is printed once at the end, so each round's result is used.
class BenchReport : public QObject {
    Q_OBJECT
private slots:
    void forwardPageModel() {
        const fwd::Souhrn r = test::forwardRecord("forward-cone");
        QBENCHMARK {
            m_sink += out::forwardReport(r).constFirst().texts.size();
        }
    }
    void backwardPageModel() {
        const bwd::Souhrn r = test::backwardRecord();
        QBENCHMARK {
            m_sink += out::backwardReport(r).constFirst().texts.size();
        }
    }
    // i % 4 cycles through the first four summary rows, so the 51 rows hold rows 0, 1 and 2
    // thirteen times each and row 3 twelve times.
    void summaryPageModel51Rows() {
        QList<bwd::SouhrnVysl> rows;
        for (int i = 0; i < 51; ++i)
            rows << test::summaryRows()[i % 4];
        QBENCHMARK {
            m_sink += out::summaryReport(rows).size();
        }
    }
    void forwardRecordToPdfFile() {
        const fwd::Souhrn r = test::forwardRecord("forward-cone");
        QTemporaryDir dir;
        reportPdf(out::forwardReport(r)); // fonts loaded once, as in a running program
        // Every round builds the page model again, renders it and overwrites the same r.pdf; ok()
        // adds 1 for each write that succeeds.
        QBENCHMARK {
            m_sink += writeWholeFile(dir.filePath("r.pdf"), reportPdf(out::forwardReport(r))).ok();
        }
    }
    void backwardRecordToPdfFile() {
        const bwd::Souhrn r = test::backwardRecord();
        QTemporaryDir dir;
        // Untimed warm-up, as in the forward case.
        reportPdf(out::backwardReport(r));
        QBENCHMARK {
            m_sink += writeWholeFile(dir.filePath("r.pdf"), reportPdf(out::backwardReport(r))).ok();
        }
    }
    void cleanupTestCase() { qDebug() << "sink" << m_sink; }

private:
    qint64 m_sink = 0;
};

QTEST_MAIN(BenchReport)
#include "bench_report.moc"
