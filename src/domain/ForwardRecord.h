#pragma once
// The forward result record: 49 finished texts with their units; and the
// calculation it comes from, which keeps its numbers and material beside it.
#include "domain/Data.h"

#include <QString>
#include <array>
#include <optional>

namespace prolis::fwd {

// clang-format off
enum class Field {
    Ocel, Rm, Rp, A5, Z, Teplota, FiMax, FiStr, Fce, TypVypoctu,
    D0, h0, D1, D2, D3, L1, L3,
    h0D0, s0s3, EpsMax, Fi3,
    SigmaP3, Aj, SigmaPS, Alfa2, f1, f2, f3,
    SigmaRo2, SigmaFi2, TauRoFi2, TauRoFi2min, TauRoFi2max,
    SigmaRo3, SigmaFi3, TauRoFi3, SigmaR3, Tau3,
    SigmaZ1, SigmaR1, TauRZ1, SigmaZ1max, SigmaR1max, TauRZ1max,
    SigmaZ2, SigmaR2, TauRZ2, F, Fmax,
    Count
};
inline constexpr size_t FieldCount = static_cast<size_t>(Field::Count);
// clang-format on

// The field names, in record order.
const std::array<const char*, FieldCount>& fieldNames();

// U_ProtlDopr.Souhrn: an empty text means "not computed".
struct Souhrn {
    std::array<QString, FieldCount> f;
    QString& operator[](Field i) { return f[static_cast<size_t>(i)]; }
    const QString& operator[](Field i) const { return f[static_cast<size_t>(i)]; }
    bool operator==(const Souhrn&) const = default;
};

// The numbers of a calculation as computed (a later check needs them, not
// their rounded texts): the inputs as read, the equation (0..3) and die type
// (0 with the cone, 1 without), the validity ratios, the material values at
// φ3, every stress and the force. None where the die's calculation has none.
// clang-format off
enum class Number {
    D0, h0, D1, D2, D3, L1, L3, Alfa2, f1, f2, f3, Equation, Die,
    h0D0, s0s3, EpsMax, Fi3, SigmaP3, Aj, SigmaPS,
    SigmaRo2, SigmaFi2, TauRoFi2, TauRoFi2min, TauRoFi2max,
    SigmaRo3, SigmaFi3, TauRoFi3, SigmaR3, Tau3,
    SigmaZ1, SigmaR1, TauRZ1, SigmaZ1max, SigmaR1max, TauRZ1max,
    SigmaZ2, SigmaR2, TauRZ2, F, Fmax,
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

// One calculation: its record of texts, its numbers and the material record
// it was computed with (a calculation read from a file of the first version
// has texts only).
struct Calculation {
    Souhrn record;
    Numbers numbers;
    SharedData material;
    bool operator==(const Calculation& o) const {
        return record == o.record && numbers == o.numbers && sameData(material, o.material);
    }
};

} // namespace prolis::fwd
