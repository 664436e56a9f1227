#pragma once
// The load–stroke curve of a calculation and its check against a press as
// the user reads them: the facts of the calculation, the verdict's lines, the
// report page with its plot and table, and the points as a CSV file.
#include "ReportPages.h"
#include "domain/Press.h"
#include "domain/Process.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace prolis::out {

// What a calculation is, in the words of its record.
struct CalculationFacts {
    QString material;    // "C45"
    QString temperature; // "20 °C"
    QString process;     // "Dopředné protlačování s redukčním kuželem"
    QString dimensions;  // "D0 = 30 mm, h0 = 100 mm, …"
    QString force;       // "F = 1094,66 kN" (its record's text)
};
CalculationFacts factsOf(const proc::Calculation& c);

// "Hydraulický lis 2500 kN (hydraulický), jmenovitá síla 2500 kN, zdvih 400 mm …"
QString pressLine(const press::Press& p);
// The verdict and its reasons: "Lis vyhoví (využití 68,4 %)", then each reason.
QStringList verdictLines(const press::PressVerdict& v);

// The report page: the calculation's facts, the plot of the curve and of the
// allowed force, the press, a table of every fifth point, the verdict.
QList<Page> pressReport(const proc::Calculation& c, const press::LoadStroke& curve,
                        const std::optional<press::Press>& press,
                        const std::optional<press::PressVerdict>& verdict);

// The points as Czech spreadsheets read them: Windows-1250, CR LF, semicolons,
// the decimal comma; "s [mm];h [mm];F [kN];F dovolená [kN]" (the allowed force
// empty where there is none).
QByteArray loadStrokeCsv(const QList<press::CheckedPoint>& points);

// Lines of at most `chars` characters, broken at blanks (a paragraph of a
// report page).
QStringList wrappedLines(const QString& text, int chars);

inline const QString PressReportTitle = QStringLiteral("Průběh síly a kontrola lisu");

} // namespace prolis::out
