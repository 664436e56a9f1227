#pragma once
// The command line of prolis-calc: its commands with their help and options,
// the options of one command line read, and the values every command reads
// alike (the equation, the die, a temperature); the batch takes the same
// ranges from here.
#include "CalcCli.h"
#include "core/Outcome.h"
#include "domain/FlowModel.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace prolis::cli {

extern const char* const MainHelp;

struct Command {
    const char* name;
    const char* help;
    QSet<QString> valued;     // options that take a value
    QSet<QString> flags;      // options without a value
    QSet<QString> repeatable; // valued options that may be given more than once
    bool takesFile = false;   // one argument that is no option: the file it works on
};

const QList<Command>& commands();
const Command* commandNamed(const QString& name);

struct Options {
    QHash<QString, QStringList> values;
    QSet<QString> flags;
    QStringList positional; // the file the command works on ("project FILE")
    // The valued options in the order given (where the order of two options
    // matters: the layers of a die from the insert outwards).
    QList<std::pair<QString, QString>> inOrder;

    bool has(const QString& k) const { return values.contains(k) || flags.contains(k); }
    // The option's value (its last one); empty when not given.
    QString value(const QString& k) const;
    QStringList all(const QString& k) const { return values.value(k); }
};

// A command line that is not one (exit 64, told with the command's help).
inline Refusal misused(const QString& text) {
    return refusal(Refusal::Misused, text);
}

// The options of a command line (without the command); refused (Misused)
// for an option the command does not know, one without its value, or one
// given twice that may be given once.
Outcome<Options> parse(const Command& command, const QStringList& args);

// The settings file: --ini, else prolis.ini beside the program or in the
// user's configuration.
QString settingsPath(const Options& o, const Environment& env);

// The values a request gives as whole numbers: the equation 0..3 and the
// die 0 (with the cone) or 1 (without).
inline constexpr int EquationLow = 0, EquationHigh = 3;
inline constexpr int DieLow = 0, DieHigh = 1;

// --equation: none when missing (the window's check then refuses).
Outcome<EquationKind> equationOption(const Options& o);
// --equation, required (flow).
Outcome<EquationKind> requiredEquation(const Options& o);
// --die: -1 when missing.
Outcome<int> dieOption(const Options& o);
// A --temperature text: a whole number.
Outcome<int> temperatureOption(const QString& text);

} // namespace prolis::cli
