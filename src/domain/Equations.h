#pragma once
// The four flow-stress equations by name, in one table: how each process's
// record names them, how the editor and the fits caption them, and the
// number 0..3 the command lines give them by.
#include "FlowModel.h"
#include "core/Outcome.h"

#include <QList>
#include <QString>

namespace prolis {

struct EquationNames {
    EquationKind kind;
    QString forward;  // in a forward record ("polytropa")
    QString backward; // in a backward record ("Polytropa")
    QString caption;  // in the editor and the fits ("Polytropa", "Polynom 3 st.")
};

// The four equations, in the order of their numbers.
const QList<EquationNames>& equations();
// The names of one equation (None: all empty).
const EquationNames& namesOf(EquationKind kind);

// An equation given by its number "0" .. "3" (as the command lines give it).
Outcome<EquationKind> equationFromNumber(const QString& text);

} // namespace prolis
