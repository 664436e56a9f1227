#pragma once
// What the commands of prolis-calc share: the material database of a run,
// the materials a command line names, the calculation of each unit as the
// window runs it after "Výpočet" (one function per unit, answering the
// questions by --yes), and the refusal of an error that ends a calculation.
#include "CalcCli.h"
#include "Options.h"
#include "core/Errors.h"
#include "core/Outcome.h"
#include "db/MaterialCatalog.h"
#include "domain/BackwardCalc.h"
#include "domain/ForwardCalc.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace prolis::cli {

// The refusal of an error that ends a calculation, its kind giving the exit
// code: the database, the settings or a file Unavailable (3), anything else
// Failed (2). A number written with a decimal point is told how it is written.
Refusal refusalOf(const std::exception& e);

// "; čísla se píší s desetinnou čárkou: „1,5“" when `text` would be a
// number with a decimal comma in place of its point, else empty.
QString decimalCommaHint(const QString& text);

// A message of the windows for the terminal: "\r" breaks the line.
QString terminalText(QString text);

// The material database of a run, connected when first needed with the
// settings file and the password, as the windows connect.
class MaterialDatabase {
public:
    MaterialDatabase(QString settingsPath, const Environment& env);
    ~MaterialDatabase();
    // The record of a material (its id as digits, or its name) at a
    // temperature; refused NotFound when there is none, Unavailable when the
    // database says no.
    Outcome<Data> load(const QString& material, int temperature, MaterialBy by = MaterialBy::IdOrName);
    Outcome<MaterialConnection*> connection();
    // Whether the last refusal was that the database cannot be reached (its
    // settings, the server): no calculation of the run can go on.
    bool unreachable() const { return m_unreachable; }

private:
    QString m_settingsPath;
    const Environment& m_env;
    std::unique_ptr<MaterialConnection> m_connection;
    std::optional<Refusal> m_settingsFailed; // the settings file, told to every later request
    std::optional<QString> m_password;
    bool m_unreachable = false;
};

// What `read` gives from the run's database (connected when first needed);
// refused Unavailable, with the server's words, when it cannot be read.
template <class T>
Outcome<T> fromDatabase(MaterialDatabase& db, const std::function<T(MaterialConnection&)>& read) {
    const Outcome<MaterialConnection*> c = db.connection();
    if (!c) return c.refusal();
    try {
        return read(**c);
    } catch (const Error& e) {
        return refusal(Refusal::Unavailable, errorDisplayText(e.message()));
    }
}

// A material file of prolis-calc (one record); refused Failed when it cannot
// be read or is no material.
Outcome<Data> materialFile(const QString& path);

// Where the materials of a command come from: files, or the database with
// one or more temperatures, each loaded when its calculation runs; with
// neither (and not `required`) one empty record, which the first check
// refuses.
using MaterialSource = std::function<Outcome<Data>()>;
Outcome<QList<MaterialSource>> materialSources(const Options& o, MaterialDatabase& db, bool required);

struct ForwardOutcome {
    fwd::Validity validity;
    QStringList questions; // those answered Yes
    fwd::Calculation calculation;
};

// One forward calculation: refused (Invalid) by a check or a question not
// answered Yes; an error of the calculation propagates.
Outcome<ForwardOutcome> forwardCalculation(const Data& material, EquationKind eq, fwd::DieType die,
                                           fwd::Inputs in, bool yes);

struct BackwardOutcome {
    QString f2str;
    bwd::Reduction reduction;
    bwd::Strain strain;
    QStringList questions;
    bwd::Entry entry;
};

Outcome<BackwardOutcome> backwardCalculation(const Data& material, EquationKind eq, const bwd::Inputs& in,
                                             bool yes);

} // namespace prolis::cli
