/*
 * Adapts the forward and backward calculations to the command line's generic Calculator interface.
 * Each calculator maps a Request's texts into its unit's Inputs by position, runs the calculation
 * with the request's equation and `yes`, and wraps a success in a Result. That Result writes the
 * JSON and gives the erased calculation and its temperature. `calculators()` hands out pointers to
 * function-local statics, so the list and every calculator in it live for the whole program. The
 * order of names in `fields()` and the order of texts in `calculate` must stay the same.
 */
#include "Calculators.h"

#include "Options.h"
#include "ResultJson.h"
#include "domain/BackwardUnit.h"
#include "domain/ForwardUnit.h"

namespace prolis::cli {

namespace {

// Keeps the whole outcome, so the JSON, the erased calculation and the temperature are all read
// from the same calculation record.
class ForwardResult final : public Result {
public:
    explicit ForwardResult(ForwardOutcome o) : m_o(std::move(o)) {}
    void write(JsonWriter& w) const override { writeForward(w, m_o); }
    proc::Calculation calculation() const override { return fwd::ForwardUnit::erased(m_o.calculation); }
    // The temperature comes from the record's Teplota field; it is the value the history of
    // calculations is sorted by.
    int temperature() const override { return temperatureValue(m_o.calculation.record[fwd::Field::Teplota]); }

private:
    ForwardOutcome m_o;
};

class ForwardCalculator final : public Calculator {
public:
    QString key() const override { return QStringLiteral("forward"); }
    const QList<std::string_view>& fields() const override {
        // The position of each name is the index `calculate` reads from `r.texts`: "D0" is t[0],
        // "alpha2" is t[7], "f3" is t[10]. Reordering this list without `calculate` would hand a
        // text to the wrong field.
        static const QList<std::string_view> names{"D0", "h0",     "D1", "D2", "D3", "L1",
                                                   "L3", "alpha2", "f1", "f2", "f3"};
        return names;
    }
    const QList<Choice>& choices() const override {
        // Forward's only choice is "die", so a request's `choices[0]` is the die, bounded by
        // DieLow and DieHigh with the quoted message for a value outside them.
        static const QList<Choice> list{
            {"die", DieLow, DieHigh, QStringLiteral("Klíč \"die\" musí být 0 nebo 1.")}};
        return list;
    }
    Outcome<std::unique_ptr<Result>> calculate(const Data& material, const Request& r) const override {
        const auto& t = r.texts;
        Outcome<ForwardOutcome> o = forwardCalculation(
            material, r.equation, static_cast<fwd::DieType>(r.choices[0]),
            fwd::Inputs{t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10]}, r.yes);
        // A check refused or a question not answered Yes returns the refusal unchanged; no Result
        // is made.
        if (!o) return o.refusal();
        return std::unique_ptr<Result>(std::make_unique<ForwardResult>(std::move(o).value()));
    }
};

class BackwardResult final : public Result {
public:
    explicit BackwardResult(BackwardOutcome o) : m_o(std::move(o)) {}
    void write(JsonWriter& w) const override { writeBackward(w, m_o); }
    proc::Calculation calculation() const override { return bwd::BackwardUnit::erased(m_o.entry); }
    int temperature() const override { return temperatureValue(m_o.entry.record[bwd::Field::Teplota]); }

private:
    BackwardOutcome m_o;
};

class BackwardCalculator final : public Calculator {
public:
    QString key() const override { return QStringLiteral("backward"); }
    const QList<std::string_view>& fields() const override {
        // Six names, read by `calculate` as t[0] to t[5] in this order.
        static const QList<std::string_view> names{"D0", "h0", "d", "H", "f1", "f2"};
        return names;
    }
    const QList<Choice>& choices() const override {
        // Backward takes no whole number beside the equation, so its list is empty and `calculate`
        // never reads `r.choices`.
        static const QList<Choice> none;
        return none;
    }
    Outcome<std::unique_ptr<Result>> calculate(const Data& material, const Request& r) const override {
        const auto& t = r.texts;
        Outcome<BackwardOutcome> o =
            backwardCalculation(material, r.equation, bwd::Inputs{t[0], t[1], t[2], t[3], t[4], t[5]}, r.yes);
        if (!o) return o.refusal();
        return std::unique_ptr<Result>(std::make_unique<BackwardResult>(std::move(o).value()));
    }
};

} // namespace

const QList<const Calculator*>& calculators() {
    // Function-local statics are built on the first call, so the pointers in the list stay valid
    // for every later caller.
    static const ForwardCalculator forward;
    static const BackwardCalculator backward;
    static const QList<const Calculator*> all{&forward, &backward};
    return all;
}

} // namespace prolis::cli
