// The press check as the user reads it: the facts of a calculation from its
// record, the report page's parts, the CSV's bytes; the plot's ticks.
#include "core/Encoding.h"
#include "domain/BackwardUnit.h"
#include "domain/ForwardUnit.h"
#include "output/PressReport.h"
#include "output/ToolsReport.h"
#include "print/PlotPainter.h"
#include "print/ReportPainter.h"
#include "support/Records.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace prolis;

namespace {
// Fifty-one points at s = 0..50, with force falling by 20 per step from 1600 at i = 0 to 600 at i
// = 50; workJ is filled from press::strokeWork of those points, so the curve carries its work as
// the check receives it.
press::LoadStroke falling() {
    press::LoadStroke c;
    for (int i = 0; i <= 50; ++i)
        c.points.append({double(i), 1600.0 - 20 * i});
    c.workJ = press::strokeWork(c.points);
    return c;
}
// Against falling(), this press is expected to fail: page() checks that the verdict's first line
// starts with "Lis nevyhoví".
const press::Press Crank{2, QStringLiteral("Klikový 1600"), 1, 1600, 200, 6, 800, 20000};

// The page's texts in element order, so a test can match whole strings and take the title as the
// first one.
QStringList textsOf(const out::Page& page) {
    QStringList t;
    for (const out::TextElement& e : page.texts)
        t << e.text;
    return t;
}
} // namespace

class TestPressReport : public QObject {
    Q_OBJECT
private slots:
    void facts();
    void page();
    void csv();
    // QtTest runs ticks() once for each row added here, fetching the columns by name.
    void ticks_data();
    void ticks();
    void toolsPage();
};

// The force texts expected here (2801,07 and 1415,38) differ from the F numbers the helpers store
// (2207.61… and 1094.66), so the facts are not built from that stored number; all values use the
// Czech decimal comma.
void TestPressReport::facts() {
    const out::CalculationFacts f =
        out::factsOf(test::forwardCalculation(test::forwardRecord(QStringLiteral("forward-cone"))));
    QCOMPARE(f.process, QStringLiteral("Dopředné protlačování s redukčním kuželem"));
    QCOMPARE(f.force, QStringLiteral("F = 2801,07 kN"));
    QCOMPARE(f.temperature, QStringLiteral("20 °C"));
    QVERIFY2(f.dimensions.startsWith(QStringLiteral("D0 = 30 mm, h0 = 100 mm, D1 = 40 mm")),
             qPrintable(f.dimensions));
    const out::CalculationFacts b =
        out::factsOf(test::backwardCalculation(test::backwardRecord(), test::summaryRows().first()));
    QCOMPARE(b.process, QStringLiteral("Zpětné protlačování"));
    QCOMPARE(b.force, QStringLiteral("F = 1415,38 kN"));
    QVERIFY2(b.dimensions.endsWith(QStringLiteral("b = 22,222 mm")), qPrintable(b.dimensions));
}

void TestPressReport::page() {
    const proc::Calculation c = test::forwardCalculation(test::forwardRecord(QStringLiteral("forward-cone")));
    const press::LoadStroke curve = falling();
    const press::PressVerdict v = press::checkCurve(curve, Crank);
    const QList<out::Page> pages = out::pressReport(c, curve, Crank, v);
    QCOMPARE(pages.size(), 1);
    const QStringList t = textsOf(pages[0]);
    QCOMPARE(t.first(), out::PressReportTitle);
    QVERIFY(t.contains(QStringLiteral("Síla výpočtu: F = 2801,07 kN")));
    QVERIFY(t.contains(out::verdictLines(v).first()));
    // The falling curve against Crank is expected to fail, and the verdict names the use in
    // parentheses.
    QVERIFY(out::verdictLines(v).first().startsWith(QStringLiteral("Lis nevyhoví (využití ")));
    // Every fifth point: 11 rows of five cells, the first at the top of the stroke.
    QCOMPARE(t.count(QStringLiteral("1600,00")) >= 1, true);
    // "50,00" is the last stroke, since 0, 5, …, 50 gives 11 rows.
    QVERIFY(t.contains(QStringLiteral("50,00")));
    QCOMPARE(pages[0].plots.size(), 1);
    QCOMPARE(pages[0].plots[0].series.size(), 2);
    // The plot keeps all 51 points, while the table keeps only every fifth.
    QCOMPARE(pages[0].plots[0].series[0].points.size(), 51);
    // Painted on an image without a widget.
    QImage image(827, 1169, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, &image, pages[0]);
    painter.end();
    // Only checks that painting without a widget ran and left that point not black.
    QVERIFY(image.pixelColor(400, 400) != QColor(Qt::black));

    // Without a press or verdict, the plot has only the curve and the page says no press was
    // chosen.
    const QList<out::Page> alone = out::pressReport(c, curve, std::nullopt, std::nullopt);
    QCOMPARE(alone[0].plots[0].series.size(), 1);
    QVERIFY(textsOf(alone[0]).contains(QStringLiteral("Lis nebyl zvolen.")));
}

// Fields are s, h, F and the allowed force; cells are split by semicolons, with a decimal comma
// and no padded decimals (7,5, not 7,50), and each row ends in CRLF. A missing allowed force
// leaves an empty last cell, as in "0,1;7,4;579,25;".
void TestPressReport::csv() {
    QList<press::CheckedPoint> points{{0, 7.5, 0, 1412.5}, {0.1, 7.4, 579.25, std::nullopt}};
    const QByteArray bytes = out::loadStrokeCsv(points);
    QCOMPARE(bytes, toCp1250(QStringLiteral(
                        "s [mm];h [mm];F [kN];F dovolená [kN]\r\n0;7,5;0;1412,5\r\n0,1;7,4;579,25;\r\n")));
    QVERIFY(bytes.contains("dovolen\xe1")); // á in Windows-1250
}

void TestPressReport::ticks_data() {
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QList<double>>("ticks");
    QTest::newRow("forces") << 0.0 << 5016.0 << QList<double>{0, 1000, 2000, 3000, 4000, 5000, 6000};
    QTest::newRow("travel") << 0.0 << 7.78 << QList<double>{0, 2, 4, 6, 8};
    QTest::newRow("flat") << 5.0 << 5.0 << QList<double>{4.4, 4.6, 4.8, 5.0, 5.2, 5.4, 5.6};
    QTest::newRow("small") << 0.0 << 0.3 << QList<double>{0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3};
}

void TestPressReport::ticks() {
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QList<double>, ticks);
    const QList<double> got = axisTicks(low, high);
    QCOMPARE(got.size(), ticks.size());
    // Compared within 1e-9, since steps such as 0.05 are not exact in binary; the failing tick is
    // printed.
    for (qsizetype i = 0; i < got.size(); ++i)
        QVERIFY2(std::abs(got[i] - ticks[i]) < 1e-9, qPrintable(QString::number(got[i])));
}

void TestPressReport::toolsPage() {
    const proc::Calculation c =
        test::backwardCalculation(test::backwardRecord(), test::summaryRows().first());
    const tools::ToolMaterial hss{1, QStringLiteral("HSS"), 217000, 0.29, 2200};
    const tools::ToolMaterial ring{2, QStringLiteral("Objímka"), 210000, 0.3, 1300};
    const tools::PunchInput punch{1500, 30, 1000, 120, 0.7, 3, hss};
    const Outcome<tools::PunchVerdict> pv = tools::checkPunch(punch);
    const Outcome<tools::DieVerdict> dv = tools::analyseDie({40, 1500, 0, 1, {}, {}, {hss, ring}});
    // Both checks must succeed before their verdicts can be dereferenced for the page.
    QVERIFY(pv && dv);
    const out::Page page = out::toolsPage(c, punch, *pv, *dv);
    const QStringList t = textsOf(page);
    QCOMPARE(t.first(), out::ToolsReportTitle);
    QVERIFY(t.contains(QStringLiteral("Průtlačník vyhoví")) ||
            t.contains(QStringLiteral("Průtlačník nevyhoví")));
    // The die's line must match its verdict's suitable flag, while the punch may go either way.
    QVERIFY(t.contains(dv->suitable ? QStringLiteral("Matrice vyhoví") : QStringLiteral("Matrice nevyhoví")));
    QVERIFY(t.join(' ').contains(QStringLiteral("(návrh)")));
    QCOMPARE(page.plots.size(), 1);
    QCOMPARE(page.plots[0].series.size(), 4);
    QCOMPARE(page.plots[0].series[0].points.size(), 51); // two layers and the gap between them
    // The NaN at index 25 splits the first series into two runs of 25 points, one for each layer.
    QVERIFY(std::isnan(page.plots[0].series[0].points[25].second));
    QImage image(827, 1169, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Painting has to handle the NaN gap; no pixel is checked.
    paintPage(painter, &image, page);
}

QTEST_MAIN(TestPressReport)
#include "test_pressreport.moc"
