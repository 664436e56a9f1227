#pragma once
// The exit codes of the command lines, prolis-calc and MatEdit alike.
#include "Outcome.h"

namespace prolis {

enum ExitCode {
    ExitOk = 0,
    ExitRefused = 1,        // refused by a check (a value, a file's content, a question answered No)
    ExitCalculation = 2,    // a calculation failed (a conversion, arithmetic)
    ExitDatabaseOrFile = 3, // the database, the settings, or a file that cannot be read or written
    ExitUsage = 64,         // a command line that is not one
};

// The exit code a refusal of this kind ends a command with.
inline ExitCode exitCodeOf(Refusal::Kind kind) {
    switch (kind) {
    case Refusal::Unreadable:
    case Refusal::Unwritable:
    case Refusal::Unavailable:
        return ExitDatabaseOrFile;
    case Refusal::Failed:
        return ExitCalculation;
    case Refusal::Misused:
    case Refusal::Unsupported:
        return ExitUsage;
    case Refusal::Invalid:
    case Refusal::NotFound:
    case Refusal::NotRegular:
    case Refusal::TooLarge:
    case Refusal::Cancelled:
        break;
    }
    return ExitRefused;
}

} // namespace prolis
