#include "DataTexts.h"

#include "core/NumberText.h"

#include <algorithm>
#include <cstring>

namespace prolis {

namespace {
struct Values {
    double rm, rp, a5, z, fimax, fistr;
    std::int16_t teplo;
};

Values valuesOf(const Data& m) {
    Values v{};
    v.rm = m.rm, v.rp = m.rp, v.a5 = m.a5, v.z = m.z, v.fimax = m.fimax, v.fistr = m.fistr, v.teplo = m.teplo;
    return v;
}

bool sameBits(const Values& a, const Values& b) {
    return std::memcmp(&a.rm, &b.rm, 6 * sizeof(double)) == 0 && a.teplo == b.teplo;
}
} // namespace

std::array<QString, 8> materialFieldTexts(const Data& m) {
    // A run of calculations on a few materials (a batch, a window) formats
    // their values once: the texts of the latest materials are kept (per
    // thread).
    struct Kept {
        Values values;
        std::array<QString, 8> texts;
    };
    constexpr size_t Most = 16;
    thread_local std::array<Kept, Most> kept;
    thread_local size_t count = 0, next = 0;
    const Values v = valuesOf(m);
    for (size_t i = 0; i < count; ++i)
        if (sameBits(v, kept[i].values) && kept[i].texts[0] == m.nazev) return kept[i].texts;
    Kept& k = kept[next];
    next = (next + 1) % Most;
    count = std::max(count, next == 0 ? Most : next);
    k.values = v;
    k.texts = {m.nazev,
               formatGeneral(m.rm),
               formatGeneral(m.rp),
               formatGeneral(m.a5),
               formatGeneral(m.z),
               QString::number(m.teplo),
               formatGeneral(m.fimax),
               formatGeneral(m.fistr)};
    return k.texts;
}

} // namespace prolis
