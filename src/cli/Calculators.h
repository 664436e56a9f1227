#pragma once
// Every process as the command line calculates it, by its key: the batch
// and the commands that serve every process take them from here. A
// calculator knows the texts of its process's fields (as a batch line's
// "fields" and the command's options name them), the whole numbers it
// takes beside the equation (the die), the calculation as its window runs
// it, and the JSON of the result.
#include "Calculations.h"
#include "core/JsonWriter.h"
#include "domain/Process.h"

#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <string_view>

namespace prolis::cli {

inline constexpr int MaxFields = 16; // the field texts of a request
inline constexpr int MaxChoices = 4; // the whole numbers beside the equation

struct Request {
    EquationKind equation = EquationKind::None;
    std::array<int, MaxChoices> choices{-1, -1, -1, -1}; // -1: not given
    std::array<QString, MaxFields> texts;                // in the order of the calculator's fields
    bool yes = false;                                    // every question answered Yes
};

// A calculation made: its result object, and the calculation as project
// files keep it with the temperature its history sorts it by.
class Result {
public:
    virtual ~Result() = default;
    virtual void write(JsonWriter& w) const = 0;
    virtual proc::Calculation calculation() const = 0;
    virtual int temperature() const = 0;
};

class Calculator {
public:
    // A whole number a request may give beside the equation: its key, its
    // range, and what a value outside it is told.
    struct Choice {
        std::string_view key;
        int low, high;
        QString refusal;
    };

    virtual ~Calculator() = default;
    virtual QString key() const = 0;
    virtual const QList<std::string_view>& fields() const = 0;
    virtual const QList<Choice>& choices() const = 0;
    // The calculation as the window runs it after "Výpočet", the questions
    // answered by `yes`: the result, or refused by a check (Invalid). An
    // error of the calculation propagates.
    virtual Outcome<std::unique_ptr<Result>> calculate(const Data& material, const Request& r) const = 0;
};

// Every process's calculator, in the order of the workspace's units.
const QList<const Calculator*>& calculators();

} // namespace prolis::cli
