// prolis-calc fit: the constants of a measured curve as a material file,
// with the quality of every fit (or why it could not be made).
#include "Commands.h"
#include "ResultJson.h"
#include "core/ExitCode.h"
#include "core/FileIo.h"
#include "core/NumberText.h"
#include "domain/DataFields.h"
#include "domain/MaterialEdit.h"
#include "domain/PointsFile.h"
#include "domain/Temperatures.h"

#include <cmath>
#include <limits>

namespace prolis::cli {

namespace {

// The numbers of the options, each within its range; the first option that
// is not one is the refusal of the command line (later ones are not read).
class OptionValues {
public:
    explicit OptionValues(const Options& o) : m_o(o) {}

    // Gives `nullopt` both when the option is absent and when it is refused; callers tell the two
    // apart only through `refused()`. `aboveLow` makes the low bound exclusive: with low 0,
    // "--phi-max 0" is refused while "--phi-str 0" is accepted.
    std::optional<double> number(const char* option, double low, double high, bool aboveLow,
                                 const char* range) {
        // After the first refusal no later option is even read, so the message always names the
        // earliest bad one.
        if (m_refused || !m_o.has(QLatin1String(option))) return std::nullopt;
        const QString text = m_o.value(QLatin1String(option));
        const Outcome<double> read = numberFromText(text.trimmed());
        // `valueOr(0)` only gives the range test a number to look at; a text that does not read as
        // a number has already failed through `!read`.
        const double v = read.valueOr(0);
        // NaN and infinities are refused as well as numbers outside the bounds. For example, "--z
        // 120" fails `v > high` with high 100, and "--phi-str -1" fails `v < low`.
        if (!read || !std::isfinite(v) || (aboveLow ? v <= low : v < low) || v > high) {
            fail(QStringLiteral("%1 potřebuje číslo %2, je zde „%3“%4")
                     .arg(QLatin1String(option), QString::fromUtf8(range), text, decimalCommaHint(text)));
            return std::nullopt;
        }
        return v;
    }
    // A missing option, an earlier refusal or a bad value all give `fallback`, so every degree
    // field is assigned; the refusal surfaces at the caller's next `refused()` check. For example,
    // "--f-degree 12" is refused and 5 is used in the meantime.
    int degree(const char* option, int fallback, int low, int high) {
        if (m_refused || !m_o.has(QLatin1String(option))) return fallback;
        const Outcome<int> read = integerFromText(m_o.value(QLatin1String(option)));
        if (!read || *read < low || *read > high) {
            fail(QStringLiteral("%1 potřebuje celé číslo %2 až %3, je zde „%4“")
                     .arg(QLatin1String(option))
                     .arg(low)
                     .arg(high)
                     .arg(m_o.value(QLatin1String(option))));
            return fallback;
        }
        return *read;
    }
    // Only the first failure is kept; later calls leave `m_refused` as it is.
    void fail(const QString& text) {
        if (!m_refused) m_refused = misused(text);
    }
    const std::optional<Refusal>& refused() const { return m_refused; }

private:
    const Options& m_o;
    std::optional<Refusal> m_refused;
};

struct Fitted {
    Data material;
    fit::Fits fits;
};

Outcome<Fitted> fitted(const Options& o) {
    // Both required options are checked before the points file is read, so a misused command line
    // never touches the disk.
    if (!o.has(QStringLiteral("--points"))) return misused(QStringLiteral("chybí --points SOUBOR"));
    // The output is a material file, and a material needs its name.
    if (!o.has(QStringLiteral("--name")))
        return misused(
            QStringLiteral("chybí --name NÁZEV (výstup je soubor materiálu a ten potřebuje název)"));
    const QString path = o.value(QStringLiteral("--points"));
    const Outcome<QByteArray> file = readFile(path, fit::MaxPointsFileSize);
    // A file over `fit::MaxPointsFileSize` is reported as Invalid with the 10 MiB message; every
    // other read failure is reported as Unreadable with the reader's own text.
    if (!file && file.kind() == Refusal::TooLarge)
        return refusal(Refusal::Invalid, QStringLiteral("Soubor %1 je větší než 10 MiB.").arg(path));
    if (!file) return refusal(Refusal::Unreadable, file.text());
    const Outcome<QList<fit::Point>> points = fit::readPoints(*file);
    // A bad points file is reported with its path in front of the reader's message.
    if (!points) return refusal(Refusal::Invalid, QStringLiteral("%1: %2").arg(path, points.text()));

    OptionValues values(o);
    constexpr double Huge = std::numeric_limits<double>::max();
    fit::Options options;
    // An absent option leaves the field as an empty optional; a refused one does too, but the
    // refusal ends the command at the check after the degrees.
    options.phiMax = values.number("--phi-max", 0, Huge, true, "větší než 0");
    options.phiStr = values.number("--phi-str", 0, Huge, false, "alespoň 0");
    if (o.has(QStringLiteral("--polytropa-c"))) {
        const QString c = o.value(QStringLiteral("--polytropa-c"));
        // Any value other than "free" or "zero" records a refusal. `polytropaC` then becomes
        // false, but the refusal is returned before the options are used.
        if (c != u"free" && c != u"zero")
            values.fail(QStringLiteral("--polytropa-c potřebuje free nebo zero"));
        options.polytropaC = c == u"free";
    }
    options.fDegree = values.degree("--f-degree", 5, 0, 9);
    options.dDegree = values.degree("--d-degree", 0, 0, 9);
    options.workDegree = values.degree("--work-degree", 5, 1, 9);
    // The fit options are all checked before the name, the temperature and the material
    // properties, so a bad fit option is reported ahead of those.
    if (values.refused()) return *values.refused();
    Data d;
    d.nazev = o.value(QStringLiteral("--name"));
    if (const Checked name = edit::checkName(d.nazev); !name) return name.refusal();
    if (o.has(QStringLiteral("--temperature"))) {
        const Outcome<int> read = integerFromText(o.value(QStringLiteral("--temperature")));
        // The text must be a whole number and pass `temperatureAllowed` before it is narrowed to
        // `std::int16_t`. Without --temperature, `d.teplo` keeps the value a default Data holds.
        if (!read || !temperatureAllowed(*read))
            return misused(
                QStringLiteral("--temperature potřebuje celé číslo −273 až 32767 (°C), je zde „%1“")
                    .arg(o.value(QStringLiteral("--temperature"))));
        d.teplo = static_cast<std::int16_t>(*read);
    }
    // An absent or refused property becomes 0; a refusal among these four is returned by the next
    // `refused()` check, before any fitting is done.
    d.rm = values.number("--rm", 0, Huge, false, "alespoň 0").value_or(0);
    d.rp = values.number("--rp", 0, Huge, false, "alespoň 0").value_or(0);
    d.a5 = values.number("--a5", 0, Huge, false, "alespoň 0").value_or(0);
    d.z = values.number("--z", 0, 100, false, "0 až 100").value_or(0);
    if (values.refused()) return *values.refused();
    const Outcome<fit::Fits> r = fit::fitAll(*points, options);
    if (!r) return refusal(Refusal::Invalid, QStringLiteral("%1: %2").arg(path, r.text()));
    // Fitting succeeded but produced no fit: the refusal lists every fit's reason, one per line,
    // after the path.
    if (!r->anyMade())
        return refusal(Refusal::Invalid, QStringLiteral("%1: žádné proložení nelze provést.\n%2")
                                             .arg(path, r->reasons().join(QLatin1Char('\n'))));
    const Data constants = r->constants();
    // Copies every numeric field outside the Materialy table from the fitted constants into `d`.
    // Fields of the Materialy table keep what the options set above.
    for (const DataField& f : dataFields())
        if (f.table != DataTable::Materialy && f.kind == FieldKind::Number) *f.in(d) = f.of(constants);
    return Fitted{d, *r};
}

} // namespace

CommandEnd fitCommand(Run& r) {
    const Outcome<Fitted> f = fitted(r.options);
    // On a refusal nothing is written, neither the -o file nor standard output.
    if (!f) return f.refusal();
    if (const Checked written = r.files.writeResult(fitJson(f->material, f->fits), r.options); !written)
        return written.refusal();
    return ExitOk;
}

} // namespace prolis::cli
