#pragma once
// The commands of prolis-calc, one file each. A command gets what its run
// has (the options, the database, the files it writes, standard error) and
// ends with its exit code, having written its result; or refused, with what
// the command line is told and ends with.
#include "Calculations.h"
#include "FileOutputs.h"
#include "Options.h"

#include <QTextStream>

class QIODevice;

namespace prolis::cli {

struct Run {
    const Options& options;
    MaterialDatabase& db;
    FileOutputs& files;
    QIODevice& out;
    QTextStream& err;
    const Environment& env;
};

using CommandEnd = Outcome<int>;

CommandEnd materialsCommand(Run& r); // materials
CommandEnd materialCommand(Run& r);  // material
CommandEnd flowCommand(Run& r);
CommandEnd forwardCommand(Run& r);
CommandEnd backwardCommand(Run& r);
CommandEnd fitCommand(Run& r);
CommandEnd projectCommand(Run& r);
CommandEnd batchCommand(Run& r);
CommandEnd pressesCommand(Run& r);
CommandEnd dieCommand(Run& r);
CommandEnd toolMaterialsCommand(Run& r);

} // namespace prolis::cli
