#pragma once
// A calculation process (forward extrusion, backward extrusion, and those
// to come) as the parts of the program that serve every process see it:
// the journal, project files, the batch and the command line's project
// command. They know a process only through this interface; the windows and
// the outputs of a process know its own records.
#include "Data.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace prolis::proc {

// What a field of a record holds when Prolis wrote it (a file that says
// otherwise is refused): a name, a whole number of degrees, a number with its
// unit (empty: not computed), a number as typed with its unit, or one of the
// texts `allowed` gives (the equation, the die type; empty included).
enum class Holds { Name, Degrees, Number, Typed, OneOf };

struct FieldRule {
    FieldRule(const char* name, Holds holds = Holds::Number, const char* unit = "", QStringList allowed = {},
              bool mayBeEmpty = false, const char* notAllowed = "")
        : name(name), holds(holds), unit(unit), allowed(std::move(allowed)), mayBeEmpty(mayBeEmpty),
          notAllowed(notAllowed) {}

    const char* name;
    Holds holds;
    const char* unit;       // the text after the number
    QStringList allowed;    // for OneOf
    bool mayBeEmpty;        // Typed: the number (or the whole text) may be empty
    const char* notAllowed; // OneOf: what a text of no `allowed` is not
};

// One record of texts of a calculation (the record; the backward summary
// row): its key in a project file and its fields in order.
struct PartTable {
    const char* key;
    QList<FieldRule> fields;
};

// The rules of a record's fields: each a number without a unit unless
// `rules` names it otherwise.
PartTable partTable(const char* key, const QList<const char*>& fields, const QList<FieldRule>& rules);

// A calculation of any process as files keep it: the texts of each part in
// the order of its fields, the numbers in the order of the process's
// numbers (none: not computed, or a file of the first version), and the
// material record it was computed with.
struct Calculation {
    QString process; // the key of its process
    QList<QStringList> parts;
    QList<std::optional<double>> numbers;
    SharedData material;

    bool operator==(const Calculation& o) const {
        return process == o.process && parts == o.parts && numbers == o.numbers &&
               sameData(material, o.material);
    }
    // A part's text of a field by name (empty when there is none).
    QString text(int part, const char* field, const QList<PartTable>& tables) const;
};

class Unit {
public:
    virtual ~Unit() = default;

    // "forward": its name in project files, journals and batch lines.
    virtual QString key() const = 0;
    // "dopředné" (the counts of messages), "dopředný" (an entry of it).
    virtual QString plural() const = 0;
    virtual QString singular() const = 0;
    // "dopředných" (as a limit counts them: "50 000 dopředných výpočtů").
    virtual QString genitive() const = 0;
    virtual const QList<PartTable>& parts() const = 0;
    virtual QList<const char*> numberNames() const = 0;

    // The history, lowest temperature first.
    virtual int size() const = 0;
    bool isEmpty() const { return size() == 0; }
    virtual Calculation at(int i) const = 0;
    // Every calculation, in history order.
    QList<Calculation> all() const;
    // The line of entry i in a list of every process's calculations.
    virtual QString line(int i) const = 0;
    // The entry added last (none in an empty history).
    virtual std::optional<int> newest() const = 0;
    // Every entry replaced by these, sorted once as the history sorts (and
    // the unit's own state of the last run reset).
    virtual void replace(const QList<Calculation>& calculations) = 0;

    // Told after every change of the history (the journal keeps it).
    void setChanged(std::function<void()> changed) { m_changed = std::move(changed); }

protected:
    void changed() const {
        if (m_changed) m_changed();
    }

private:
    std::function<void()> m_changed;
};

} // namespace prolis::proc
