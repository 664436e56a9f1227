#pragma once
// The material of the worked examples: "Polytropa" 800 / 0.2 / 0, work
// constants 0.6667 / 1.2 / 0, Rp 350, fimax 1.4.
#include "domain/Data.h"

namespace prolis::test {

inline Data workedMaterial(int temperature = 20, const QString& name = QStringLiteral("C45")) {
    Data d;
    d.nazev = name;
    d.rp = 350;
    d.teplo = static_cast<std::int16_t>(temperature);
    d.pol_a = 800;
    d.pol_b = 0.2;
    d.ppol_a = 0.6667;
    d.ppol_b = 1.2;
    d.fimax = 1.4;
    return d;
}

// The worked material as a full record of the database: Rm 600, A5 20, Z 50,
// φstr 0,8.
inline Data fullRecord(int temperature = 20) {
    Data d = workedMaterial(temperature);
    d.rm = 600;
    d.a5 = 20;
    d.z = 50;
    d.fistr = 0.8;
    return d;
}

// A record with the constants of "Polynom 3 st." as well.
inline Data withPolynom3(Data d) {
    d.pn3 = {400, 300, -100, 20};
    return d;
}

} // namespace prolis::test
