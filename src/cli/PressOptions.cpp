/*
 * Reads the load–stroke and press options of a calculating command into a PressRequest, turns one
 * calculation into a PressAnswer, and writes that answer as JSON members and as CSV and PDF files.
 * pressRequest runs first: it resolves the press either from a JSON file through pressFile or by
 * name from the database's list, and refuses the two options given together. pressAnswer then
 * builds the curve and, only when a press was resolved, its verdict. writePressMembers and
 * writePressFiles both read the request and the answer; no state is kept between calls.
 */
#include "PressOptions.h"

#include "core/Errors.h"
#include "core/FileIo.h"
#include "db/PressCatalog.h"
#include "output/PressReport.h"

namespace prolis::cli {

// A function-local static, built once on the first call; every caller shares the same set by
// reference.
const QSet<QString>& pressValuedOptions() {
    static const QSet<QString> options{QStringLiteral("--press"), QStringLiteral("--press-file"),
                                       QStringLiteral("--load-stroke-csv"), QStringLiteral("--press-pdf")};
    return options;
}

const char* const PressHelp =
    "Průběh síly a lis:\n"
    "--load-stroke          přidá \"loadStroke\": body [s, F] (dráha mm, síla kN) a práci zdvihu workJ\n"
    "--press NÁZEV          kontrola lisem z databáze (tabulka lisy): přidá \"press\"\n"
    "--press-file SOUBOR    totéž s lisem ze souboru (objekt JSON se sloupci tabulky lisy)\n"
    "--load-stroke-csv SOUBOR  body průběhu jako CSV (středníky, desetinná čárka, Windows-1250)\n"
    "--press-pdf SOUBOR     stránka zprávy průběhu síly a kontroly lisu jako PDF\n";

namespace {
// 1 MiB, the limit the TooLarge message below states.
constexpr qint64 MaxPressFile = 1024 * 1024;
}

// Every read failure becomes Failed with a message naming the path: NotRegular and TooLarge get
// their own text, and any other kind reads as unreadable. A parse refusal is also recast as
// Failed, keeping its text.
Outcome<press::Press> pressFile(const QString& path) {
    const Outcome<QByteArray> file = readFile(path, MaxPressFile);
    const auto failed = [](const QString& text) { return refusal(Refusal::Failed, text); };
    if (!file) {
        switch (file.kind()) {
        case Refusal::NotRegular:
            return failed(QStringLiteral("Soubor lisu '%1' není obyčejný soubor.").arg(path));
        case Refusal::TooLarge:
            return failed(QStringLiteral("Soubor lisu '%1' je větší než 1 MiB.").arg(path));
        default:
            return failed(QStringLiteral("Soubor lisu '%1' nelze číst.").arg(path));
        }
    }
    const Outcome<press::Press> p = press::pressFromJson(*file, path);
    if (!p) return failed(p.text());
    return p;
}

Outcome<PressRequest> pressRequest(const Options& o, MaterialDatabase& db) {
    PressRequest r;
    r.curveMembers = o.flags.contains(LoadStrokeFlag);
    // value() gives an empty text when the option is absent, so an empty csv or pdf means the file
    // was not asked for.
    r.csv = o.value(QStringLiteral("--load-stroke-csv"));
    r.pdf = o.value(QStringLiteral("--press-pdf"));
    const bool named = o.has(QStringLiteral("--press")), file = o.has(QStringLiteral("--press-file"));
    // Refused before the file is read or the database is touched.
    if (named && file) return misused(QStringLiteral("--press a --press-file se vylučují"));
    if (file) {
        Outcome<press::Press> p = pressFile(o.value(QStringLiteral("--press-file")));
        if (!p) return p.refusal();
        r.press = *p;
    } else if (named) {
        const QString name = o.value(QStringLiteral("--press"));
        // The database is read only when a press is named.
        const Outcome<QList<press::Press>> read = fromDatabase<QList<press::Press>>(db, listPresses);
        if (!read) return read.refusal();
        const QList<press::Press>& presses = *read;
        if (presses.isEmpty()) return refusal(Refusal::NotFound, press::MsgNoPresses);
        // The loop does not stop at a match, so when two rows share the name the last one is
        // taken.
        for (const press::Press& p : presses)
            if (p.nazev == name) r.press = p;
        if (!r.press)
            return refusal(Refusal::NotFound, QStringLiteral("Lis „%1“ v databázi není.").arg(name));
        // A row the shop typed wrongly is refused with its reason.
        if (const Checked ok = press::checkPress(*r.press); !ok) return refusal(Refusal::Invalid, ok.text());
    }
    return r;
}

Outcome<PressAnswer> pressAnswer(const PressRequest& request, const proc::Calculation& c) {
    Outcome<press::LoadStroke> curve = press::loadStroke(c);
    if (!curve) return curve.refusal();
    // The curve is moved out of the Outcome; the verdict starts empty and is set only when the
    // request holds a press.
    PressAnswer a{std::move(curve).value(), std::nullopt};
    if (request.press) a.verdict = press::checkCurve(a.curve, *request.press);
    return a;
}

// At most two members: "loadStroke" when the flag was given, and "press" only when there is both a
// press and a verdict.
void writePressMembers(JsonWriter& w, const PressRequest& request, const PressAnswer& answer) {
    if (request.curveMembers) {
        w.key(QLatin1StringView("loadStroke"));
        w.beginObject();
        w.key(QLatin1StringView("points"));
        w.beginArray(false);
        // Each point is written as its own array [s, F].
        for (const press::CurvePoint& p : answer.curve.points) {
            w.beginArray(true);
            w.number(p.s);
            w.number(p.F);
            w.endArray();
        }
        w.endArray();
        w.member(QLatin1StringView("workJ"), answer.curve.workJ);
        // leftOut appears only when it is positive, so a curve that left nothing out has no such
        // key.
        if (answer.curve.leftOut > 0) {
            w.key(QLatin1StringView("leftOut"));
            w.integer(answer.curve.leftOut);
        }
        w.endObject();
    }
    if (request.press && answer.verdict) {
        const press::Press& p = *request.press;
        const press::PressVerdict& v = *answer.verdict;
        w.key(QLatin1StringView("press"));
        w.beginObject();
        w.member(QLatin1StringView("nazev"), p.nazev);
        w.key(QLatin1StringView("typ"));
        w.integer(p.typ);
        w.member(QLatin1StringView("utilisationPercent"), v.utilisationPercent);
        w.member(QLatin1StringView("travelMm"), v.travelMm);
        w.member(QLatin1StringView("workJ"), v.workJ);
        w.member(QLatin1StringView("energieJ"), p.energie);
        w.key(QLatin1StringView("suitable"));
        w.boolean(v.suitable);
        w.key(QLatin1StringView("reasons"));
        w.beginArray(true);
        for (const QString& reason : v.reasons)
            w.string(reason);
        w.endArray();
        w.key(QLatin1StringView("points"));
        w.beginArray(false);
        // Each checked point is written as [s, h, F, allowed], with null when the point has no
        // allowed force.
        for (const press::CheckedPoint& point : v.points) {
            w.beginArray(true);
            w.number(point.s);
            w.number(point.h);
            w.number(point.F);
            if (point.allowed)
                w.number(*point.allowed);
            else
                w.null();
            w.endArray();
        }
        w.endArray();
        w.endObject();
    }
}

Checked writePressFiles(const PressRequest& request, const PressAnswer& answer, const proc::Calculation& c,
                        FileOutputs& files, const QList<out::Page>& more) {
    Checked done;
    if (!request.csv.isEmpty())
        done = files.write(request.csv, out::loadStrokeCsv(answer.verdict ? answer.verdict->points
                                                                          : press::pointsOf(answer.curve)));
    // The PDF is written only when the CSV step left done true, so a failed CSV stops before the
    // PDF. The `more` pages are appended after the press report.
    if (done && !request.pdf.isEmpty())
        done = files.writePdf(request.pdf,
                              out::pressReport(c, answer.curve, request.press, answer.verdict) + more);
    return done;
}

} // namespace prolis::cli
