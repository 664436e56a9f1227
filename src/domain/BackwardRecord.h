#pragma once
// The backward result record (29 finished texts) and its summary row (10 texts
// without units); the calculation keeps its numbers and material beside them.
#include "domain/Data.h"

#include <QString>
#include <array>
#include <optional>

namespace prolis::bwd {

// clang-format off
enum class Field {
    Ocel, Rm, Rp, A5, Z, Teplota, FiMax, FiStr, Fce,
    D0, h0, d, H, b, Epsilon, Fi1, Fic, Fi2, f1, f2, f2str,
    SigmaP1, SigmaPc, Aj1, Ajc, Ac, SigmaP2str, SigmaZ1str, F,
    Count
};
inline constexpr size_t FieldCount = static_cast<size_t>(Field::Count);
// clang-format on

// clang-format off
enum class SummaryField {
    Ocel, Teplota, SigmaP1, SigmaPc, Aj1, Ajc, Ac, SigmaP2str, SigmaZ1str, F,
    Count
};
inline constexpr size_t SummaryFieldCount = static_cast<size_t>(SummaryField::Count);
// clang-format on

const std::array<const char*, FieldCount>& fieldNames();
const std::array<const char*, SummaryFieldCount>& summaryFieldNames();

// U_ProtlZpet.Souhrn
struct Souhrn {
    std::array<QString, FieldCount> f;
    QString& operator[](Field i) { return f[static_cast<size_t>(i)]; }
    const QString& operator[](Field i) const { return f[static_cast<size_t>(i)]; }
    bool operator==(const Souhrn&) const = default;
};

// SouhrnVysl
struct SouhrnVysl {
    std::array<QString, SummaryFieldCount> f;
    QString& operator[](SummaryField i) { return f[static_cast<size_t>(i)]; }
    const QString& operator[](SummaryField i) const { return f[static_cast<size_t>(i)]; }
    bool operator==(const SouhrnVysl&) const = default;
};

// The numbers of a calculation as computed: the inputs as read, the
// equation (0..3), the mean friction, the bottom, the height reduction, the
// strains, the flow stresses, the works, the punch pressure and the force.
// clang-format off
enum class Number {
    D0, h0, d, H, f1, f2, Equation, f2str, b, Epsilon, Fi1, Fic, Fi2,
    SigmaP1, SigmaPc, Aj1, Ajc, Ac, SigmaP2str, SigmaZ1str, F,
    Count
};
inline constexpr size_t NumberCount = static_cast<size_t>(Number::Count);
// clang-format on
const std::array<const char*, NumberCount>& numberNames();

struct Numbers {
    std::array<std::optional<double>, NumberCount> v;
    std::optional<double>& operator[](Number i) { return v[static_cast<size_t>(i)]; }
    const std::optional<double>& operator[](Number i) const { return v[static_cast<size_t>(i)]; }
    bool operator==(const Numbers&) const = default;
};

// One calculation: its record and its summary row, which move together, its
// numbers and the material record it was computed with (a calculation read
// from a file of the first version has texts only).
struct Entry {
    Souhrn record;
    SouhrnVysl row;
    Numbers numbers;
    SharedData material;
    bool operator==(const Entry& o) const {
        return record == o.record && row == o.row && numbers == o.numbers && sameData(material, o.material);
    }
};

} // namespace prolis::bwd
