/*
 * Shared work of the calculating commands: exceptions become refusals, a material database
 * connects lazily, materials come from files or the database, and forward and backward
 * calculations run against scripted answers. The database connects on the first request. A
 * settings file that failed stays failed for the run, and a database error drops the connection so
 * the next request connects again. Each calculation first refuses an equation the material has no
 * constants for. It then runs with answers that are Yes to every question only with --yes, and
 * returns the questions asked or the reason it stopped.
 */
#include "Calculations.h"

#include "core/Errors.h"
#include "core/FileIo.h"
#include "core/NumberText.h"
#include "db/ConnectionSettings.h"
#include "domain/DataJson.h"
#include "domain/FlowModel.h"

#include <QFileInfo>

namespace prolis::cli {

// A hint is given only for text with a dot and no comma whose dotted form, with commas in its
// place, numberFromText accepts. For example "2.5" becomes "2,5", and if that parses the hint
// quotes it; "1,5.2" gives no hint.
QString decimalCommaHint(const QString& text) {
    if (!text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(','))) return {};
    QString comma = text;
    comma.replace(QLatin1Char('.'), QLatin1Char(','));
    if (!numberFromText(comma)) return {};
    return QStringLiteral("; čísla se píší s desetinnou čárkou: „%1“").arg(comma.trimmed());
}

// The specific error types are tested before the general Error, so each keeps its own refusal
// kind; anything else becomes Failed with its what() text.
Refusal refusalOf(const std::exception& e) {
    if (const auto* c = dynamic_cast<const ConvertError*>(&e)) {
        // The system's text names the value between apostrophes.
        const QString& m = c->message();
        // The value is taken from the first to the last apostrophe. A conversion error whose value
        // gives no hint falls through to the later tests.
        const qsizetype from = m.indexOf(QLatin1Char('\'')), to = m.lastIndexOf(QLatin1Char('\''));
        const QString hint =
            from >= 0 && to > from ? decimalCommaHint(m.mid(from + 1, to - from - 1)) : QString();
        if (!hint.isEmpty()) return {Refusal::Failed, errorDisplayText(m + hint)};
    }
    if (const auto* d = dynamic_cast<const DatabaseError*>(&e))
        return {Refusal::Unavailable, errorDisplayText(d->message())};
    if (const auto* s = dynamic_cast<const SettingsError*>(&e))
        return {Refusal::Unavailable, errorDisplayText(s->message())};
    if (const auto* f = dynamic_cast<const FileError*>(&e))
        return {Refusal::Unwritable, errorDisplayText(f->message())};
    if (const auto* x = dynamic_cast<const Error*>(&e))
        return {Refusal::Failed, errorDisplayText(x->message())};
    return {Refusal::Failed, QString::fromUtf8(e.what())};
}

// Carriage returns become line breaks, so text whose lines are split by CR prints as separate
// lines.
QString terminalText(QString text) {
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

MaterialDatabase::MaterialDatabase(QString settingsPath, const Environment& env)
    : m_settingsPath(std::move(settingsPath)), m_env(env) {}

MaterialDatabase::~MaterialDatabase() = default;

Outcome<MaterialConnection*> MaterialDatabase::connection() {
    // Cleared on every call and set only when this call refuses for an unreachable database or bad
    // settings.
    m_unreachable = false;
    const auto unreachable = [this](const QString& why) {
        m_unreachable = true;
        return refusal(Refusal::Unavailable, why);
    };
    // A settings failure, once recorded, is returned again without touching the file.
    if (m_settingsFailed) return unreachable(m_settingsFailed->text);
    if (m_connection) return m_connection.get();
    // A settings file that cannot be read fails every later request at once;
    // a server that cannot be reached is tried again by the next one.
    if (!QFileInfo(m_settingsPath).isFile())
        m_settingsFailed =
            refusal(Refusal::Unavailable,
                    QStringLiteral("Nepodařilo se načíst konfigurační soubor %1.").arg(m_settingsPath));
    ConnectionSettings s;
    // The file is read only if the check above found it to be a file.
    if (!m_settingsFailed) {
        try {
            readSettingsFile(m_settingsPath, s);
        } catch (const Error& e) {
            m_settingsFailed = refusal(Refusal::Unavailable, errorDisplayText(e.message()));
        }
    }
    if (m_settingsFailed) return unreachable(m_settingsFailed->text);
    // The password is asked once per run and kept even if the connection then fails, so a retry
    // does not ask again; it is empty when the environment gives no way to ask.
    if (!m_password) m_password = m_env.password ? m_env.password() : QString(); // asked once a run
    s.Password = *m_password;
    // The connection is stored only after connect() succeeds, so a failed server leaves none and
    // the next request tries again.
    auto c = std::make_unique<MaterialConnection>();
    try {
        c->connect(s);
    } catch (const Error& e) {
        return unreachable(errorDisplayText(e.message()));
    }
    m_connection = std::move(c);
    return m_connection.get();
}

// Loading errors other than DatabaseError propagate to the caller. The two lookup misses become
// NotFound, naming the material, and for a missing temperature also the temperature.
Outcome<Data> MaterialDatabase::load(const QString& material, int temperature, MaterialBy by) {
    const Outcome<MaterialConnection*> c = connection();
    if (!c) return c.refusal();
    Data d;
    LookupResult r;
    try {
        r = loadMaterial(**c, material, temperature, d, by);
    } catch (const DatabaseError& e) {
        // The server may have gone away: the next request connects again.
        m_connection.reset();
        return refusal(Refusal::Unavailable, errorDisplayText(e.message()));
    }
    if (r == LookupResult::NoMaterial)
        return refusal(Refusal::NotFound, QStringLiteral("Materiál „%1“ v databázi není.").arg(material));
    if (r == LookupResult::NoTemperature)
        return refusal(
            Refusal::NotFound,
            QStringLiteral("Materiál „%1“ nemá v databázi teplotu %2 °C.").arg(material).arg(temperature));
    return d;
}

// A material file: a regular file of a sane size (a device or a pipe could
// be read without end).
constexpr qint64 MaxMaterialFile = 1024 * 1024;

// readFile caps the size at MaxMaterialFile. JSON errors go through refusalOf; read failures
// become Failed, with a message chosen by their kind.
Outcome<Data> materialFile(const QString& path) {
    const Outcome<QByteArray> file = readFile(path, MaxMaterialFile);
    if (file) {
        try {
            return dataFromJson(*file, path);
        } catch (const Error& e) {
            return refusalOf(e);
        }
    }
    const auto failed = [](const QString& text) { return refusal(Refusal::Failed, text); };
    switch (file.kind()) {
    case Refusal::NotRegular:
        return failed(QStringLiteral("Soubor materiálu '%1' není obyčejný soubor.").arg(path));
    case Refusal::TooLarge:
        return failed(QStringLiteral("Soubor materiálu '%1' je větší než 1 MiB.").arg(path));
    default:
        return failed(QStringLiteral("Soubor materiálu '%1' nelze číst.").arg(path));
    }
}

// Returns sources that load nothing until called. Database sources capture `db` by reference, so
// the database must outlive them.
Outcome<QList<MaterialSource>> materialSources(const Options& o, MaterialDatabase& db, bool required) {
    const bool files = o.values.contains(QStringLiteral("--material-file"));
    const bool named = o.values.contains(QStringLiteral("--material"));
    if (files && named) return misused(QStringLiteral("--material-file a --material se vylučují"));
    QList<MaterialSource> sources;
    if (files) {
        for (const QString& path : o.all(QStringLiteral("--material-file")))
            sources.append([path] { return materialFile(path); });
        return sources;
    }
    if (named || required) {
        if (!named || !o.values.contains(QStringLiteral("--temperature")))
            return misused(QStringLiteral("chybí --material a --temperature"));
        const QString material = o.value(QStringLiteral("--material"));
        // Each --temperature gives its own source, and a bad temperature refuses before any
        // material is loaded.
        for (const QString& text : o.all(QStringLiteral("--temperature"))) {
            const Outcome<int> t = temperatureOption(text);
            if (!t) return t.refusal();
            sources.append([&db, material, t = *t] { return db.load(material, t); });
        }
        return sources;
    }
    // No material given counts as no material chosen: the first check refuses.
    sources.append([]() -> Outcome<Data> { return Data{}; });
    return sources;
}

namespace {

// The answers of prolis-calc to a calculation's questions: every one Yes with
// --yes; without it the first refuses the calculation (exit 1), as does a
// missing input.
class TerminalAnswers {
public:
    explicit TerminalAnswers(bool yes) : m_yes(yes) {}
    // With --yes each question is recorded and answered true; without it the answer is false, and
    // the calculation then reports through declined().
    bool ask(const QString& question) {
        if (m_yes) questions.append(question);
        return m_yes;
    }
    void declined(const QString& question, const QString& why) {
        // The question and its refusal reason are kept as two lines for the error message.
        refused = terminalText(question) + QLatin1Char('\n') + terminalText(why);
    }
    void inputMissing(const QString& message) { refused = terminalText(message); }
    // Why the calculation stopped.
    Refusal refusal() const { return {Refusal::Invalid, refused}; }

    QStringList questions;
    QString refused;

private:
    bool m_yes;
};

class ForwardAnswers final : public fwd::Dialogue {
public:
    explicit ForwardAnswers(bool yes) : answers(yes) {}
    void inputMissing(const fwd::InputProblem& problem) override { answers.inputMissing(problem.message); }
    void showValidity(const fwd::Validity& v) override { validity = v; }
    bool ask(const fwd::Ratio& ratio) override { return answers.ask(ratio.question); }
    void declined(const fwd::Ratio& ratio) override { answers.declined(ratio.question, ratio.refusal); }

    TerminalAnswers answers;
    fwd::Validity validity;
};

class BackwardAnswers final : public bwd::Dialogue {
public:
    explicit BackwardAnswers(bool yes) : answers(yes) {}
    void inputMissing(const QString& message) override { answers.inputMissing(message); }
    void showMeanFriction(const QString& text) override { f2str = text; }
    void showReduction(const bwd::Reduction& r) override { reduction = r; }
    void showStrain(const bwd::Strain& s) override { strain = s; }
    bool ask(const QString& question) override { return answers.ask(question); }
    void declined(const QString& question, const QString& refusal) override {
        answers.declined(question, refusal);
    }

    TerminalAnswers answers;
    QString f2str;
    bwd::Reduction reduction;
    bwd::Strain strain;
};

// The windows grey out an equation the material has no constants for; a
// caller of the command line cannot see that, so such an equation is refused
// instead of computing with zeros.
Checked equationAvailable(const Data& material, EquationKind eq, const QString& name) {
    // EquationKind::None skips the check.
    if (eq != EquationKind::None && !EquationAvailable(material, eq))
        return refusal(Refusal::Invalid, QStringLiteral("Materiál nemá konstanty pro rovnici %1.").arg(name));
    return Done{};
}

} // namespace

Outcome<ForwardOutcome> forwardCalculation(const Data& material, EquationKind eq, fwd::DieType die,
                                           fwd::Inputs in, bool yes) {
    if (const Checked available = equationAvailable(material, eq, fwd::equationName(eq)); !available)
        return available.refusal();
    // `in` is taken by value, so the die's adjustment does not reach the caller's inputs.
    fwd::adjustInputsForDie(in, die);
    ForwardAnswers answers(yes);
    const DataModel model(material);
    std::optional<fwd::Calculation> c =
        fwd::runCalculation(material, material.nazev, model, eq, die, in, answers);
    // With no result, the refusal is Invalid, carrying the text left by declined() or
    // inputMissing().
    if (!c) return answers.answers.refusal();
    return ForwardOutcome{std::move(answers.validity), std::move(answers.answers.questions), std::move(*c)};
}

Outcome<BackwardOutcome> backwardCalculation(const Data& material, EquationKind eq, const bwd::Inputs& in,
                                             bool yes) {
    if (const Checked available = equationAvailable(material, eq, bwd::equationName(eq)); !available)
        return available.refusal();
    BackwardAnswers answers(yes);
    const DataModel model(material);
    // Stays false, so nothing outside stops the backward run.
    bool stopFlag = false;
    std::optional<bwd::Entry> e =
        bwd::runCalculation(material, material.nazev, model, eq, in, stopFlag, answers);
    if (!e) return answers.answers.refusal();
    return BackwardOutcome{std::move(answers.f2str), answers.reduction, answers.strain,
                           std::move(answers.answers.questions), std::move(*e)};
}

} // namespace prolis::cli
