// Numbers read from texts as the windows take them: a decimal comma, an
// optional sign and exponent, blanks around; whole numbers also in hexadecimal.
#include "NumberText.h"

#include "Errors.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace prolis {

namespace {
// The powers of ten an integer of 15 digits is divided by.
constexpr double Pow10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The C locale, whatever the process's locale is.
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

} // namespace

namespace {
// The common text: at most 15 digits with an optional sign and comma, no
// exponent. Its digits make an integer below 2^53 and the division by a power
// of ten is then correctly rounded, exactly the value the general reading
// gives. False when the text is of another kind.
bool quickRead(QStringView t, double& value) {
    const qsizetype n = t.size();
    if (n == 0 || n > 17) return false;
    qsizetype i = 0;
    const bool negative = t[0] == u'-';
    if (negative || t[0] == u'+') ++i;
    uint64_t mantissa = 0;
    int digits = 0, decimals = 0;
    bool comma = false;
    for (; i < n; ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9') {
            mantissa = mantissa * 10 + (c - u'0');
            ++digits;
            if (comma) ++decimals;
        } else if (c == u',' && !comma) {
            comma = true;
        } else {
            return false;
        }
    }
    if (digits == 0 || digits > 15) return false;
    const double v = static_cast<double>(mantissa) / Pow10[decimals];
    value = negative ? -v : v;
    return true;
}
} // namespace

namespace {
bool tryTextToFloat(const QString& text, double& value) {
    // Blanks around are ignored; the rest must be the whole number.
    const QStringView t = QStringView(text).trimmed();
    if (quickRead(t, value)) return true;
    const qsizetype n = t.size();
    char stack[64];
    std::string heap;
    char* out = stack;
    if (n + 2 > static_cast<qsizetype>(sizeof stack)) {
        heap.resize(static_cast<size_t>(n) + 2);
        out = heap.data();
    }
    char* o = out;
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
    if (negative) *o++ = '-';
    int mantissaDigits = 0;
    bool comma = false;
    for (; i < n; ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9') {
            *o++ = static_cast<char>(c);
            ++mantissaDigits;
        } else if (c == u',' && !comma) {
            comma = true;
            *o++ = '.';
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        *o++ = 'e';
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) *o++ = static_cast<char>(t[i++].unicode());
        int expDigits = 0;
        for (; i < n && t[i] >= u'0' && t[i] <= u'9'; ++i, ++expDigits)
            *o++ = static_cast<char>(t[i].unicode());
        if (expDigits == 0) return false;
    }
    if (i != n) return false;
    *o = '\0';
    double r = 0;
    const auto res = std::from_chars(out, o, r, std::chars_format::general);
    if (res.ptr != o) return false;
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars leaves r untouched on a range error: tell overflow from
        // underflow by reading it again under the C locale, given explicitly
        // (never the process's, which may stop at the point written above).
        r = strtod_l(out, nullptr, cLocale());
        if (std::isinf(r)) return false;
    } else if (res.ec != std::errc()) {
        return false;
    }
    if (!std::isfinite(r)) return false;
    value = r;
    return true;
}

} // namespace

Outcome<double> numberFromText(const QString& text) {
    double v = 0;
    if (!tryTextToFloat(text, v))
        return refusal(Refusal::Invalid,
                       QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

double textToFloat(const QString& text) {
    const Outcome<double> v = numberFromText(text);
    if (!v) throw ConvertError(v.text());
    return *v;
}

namespace {
bool tryTextToInt(const QString& text, int& value) {
    const QString& t = text;
    bool negative = false;
    int i = 0;
    const int n = static_cast<int>(t.size());
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        negative = t[i++] == QLatin1Char('-');
    int base = 10;
    if (i < n && t[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && t[i] == QLatin1Char('0') &&
               (t[i + 1] == QLatin1Char('x') || t[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= n) return false;
    qint64 acc = 0;
    for (; i < n; ++i) {
        int d = -1;
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        if (d < 0) return false;
        acc = acc * base + d;
        if (acc > (base == 16 ? 0xFFFFFFFFLL : 2147483648LL)) return false;
    }
    if (base == 16) {
        // Hexadecimal texts fill the 32 bits: $FFFFFFFF is -1.
        qint64 v = static_cast<qint32>(static_cast<quint32>(acc));
        value = static_cast<int>(negative ? -v : v);
        return true;
    }
    if (negative) acc = -acc;
    if (acc > std::numeric_limits<int>::max() || acc < std::numeric_limits<int>::min()) return false;
    value = static_cast<int>(acc);
    return true;
}

} // namespace

Outcome<int> integerFromText(const QString& text) {
    int v = 0;
    if (!tryTextToInt(text, v))
        return refusal(Refusal::Invalid, QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

int textToInt(const QString& text) {
    const Outcome<int> v = integerFromText(text);
    if (!v) throw ConvertError(v.text());
    return *v;
}

} // namespace prolis
