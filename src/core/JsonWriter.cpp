#include "JsonWriter.h"

#include "Errors.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <emmintrin.h>

namespace prolis {

namespace {
// Writes `s` quoted and escaped in UTF-8 from `p`, which has room for
// 6 * s.size() + 2 bytes (a control character takes six: \u00XX); returns
// the end.
// The ASCII characters written as they are (printable, not '"' or '\\').
constexpr std::array<bool, 128> PlainAscii = [] {
    std::array<bool, 128> t{};
    for (int c = 0x20; c < 0x80; ++c)
        t[static_cast<size_t>(c)] = c != '"' && c != '\\';
    return t;
}();

// Whether eight characters are all plain ASCII.
inline bool plainChunk(const char16_t* u, __m128i& v) {
    const __m128i zero = _mm_setzero_si128();
    v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u));
    const __m128i ascii = _mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(0x7F)), zero);     // v <= 0x7F
    const __m128i printable = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_set1_epi16(0x20), v), zero); // v >= 0x20
    const __m128i special =
        _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('"')), _mm_cmpeq_epi16(v, _mm_set1_epi16('\\')));
    return _mm_movemask_epi8(_mm_andnot_si128(special, _mm_and_si128(ascii, printable))) == 0xFFFF;
}

// One character that is not plain ASCII (i moves past it, two for a pair
// of surrogates).
char* writeSpecial(char* p, const char16_t* u, qsizetype n, qsizetype& i) {
    static constexpr char Hex[] = "0123456789abcdef";
    char32_t c = u[i++];
    if (c < 0x80) {
        *p++ = '\\';
        switch (c) {
        case u'"':
            *p++ = '"';
            break;
        case u'\\':
            *p++ = '\\';
            break;
        case u'\n':
            *p++ = 'n';
            break;
        case u'\r':
            *p++ = 'r';
            break;
        case u'\t':
            *p++ = 't';
            break;
        default:
            *p++ = 'u';
            *p++ = '0';
            *p++ = '0';
            *p++ = Hex[c >> 4];
            *p++ = Hex[c & 15];
        }
        return p;
    }
    // UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
    if (QChar::isHighSurrogate(c) && i < n && QChar::isLowSurrogate(u[i])) {
        c = QChar::surrogateToUcs4(static_cast<char16_t>(c), u[i]);
        ++i;
    } else if (QChar::isSurrogate(c)) {
        c = 0xFFFD;
    }
    if (c < 0x800) {
        *p++ = static_cast<char>(0xC0 | (c >> 6));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *p++ = static_cast<char>(0xE0 | (c >> 12));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *p++ = static_cast<char>(0xF0 | (c >> 18));
        *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return p;
}

// Writes `s` quoted and escaped in UTF-8 from `p`, which has room for
// 6 * s.size() + 2 bytes (a control character takes six: \u00XX); returns
// the end. Runs of plain ASCII (most of a record: digits, units, names
// without accents) go eight characters at a time.
char* writeQuoted(char* p, QStringView s) {
    const qsizetype n = s.size();
    const char16_t* u = s.utf16();
    *p++ = '"';
    qsizetype i = 0;
    for (;;) {
        __m128i v;
        while (n - i >= 8 && plainChunk(u + i, v)) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
            p += 8;
            i += 8;
        }
        if (i >= n) break;
        // Up to the next eight (or the end) one by one.
        const qsizetype stop = n - i >= 8 ? i + 8 : n;
        while (i < stop) {
            const char16_t c = u[i];
            if (c < 0x80 && PlainAscii[c]) {
                *p++ = static_cast<char>(c);
                ++i;
            } else {
                p = writeSpecial(p, u, n, i);
            }
        }
    }
    *p++ = '"';
    return p;
}
} // namespace

void JsonWriter::more(qsizetype n) {
    const qsizetype written = m_p ? m_p - m_out.constData() : m_out.size();
    // The whole capacity is room, handed out by room(); `out` keeps its
    // capacity between writers, so a buffer reused line by line stays put.
    const qsizetype wanted = written + std::max<qsizetype>(n, 4096);
    if (m_out.capacity() < wanted) {
        m_out.resize(written);
        m_out.reserve(std::max(2 * m_out.capacity(), wanted));
    }
    m_out.resize(m_out.capacity());
    m_p = m_out.data() + written;
    m_end = m_out.data() + m_out.size();
}

void JsonWriter::finish() {
    if (!m_p) return;
    m_out.resize(m_p - m_out.constData());
    m_p = m_end = nullptr;
}

void JsonWriter::put(const char* s, qsizetype n) {
    std::memcpy(room(n), s, static_cast<size_t>(n));
}

void JsonWriter::quoted(QStringView s) {
    const qsizetype most = 6 * s.size() + 2;
    char* p = room(most);
    m_p = writeQuoted(p, s); // gives back the room not used
}

void JsonWriter::pad(int depth) {
    char* p = room(1 + 2 * depth);
    *p++ = '\n';
    std::memset(p, ' ', static_cast<size_t>(2 * depth));
}

void JsonWriter::beforeValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty()) return;
    Level& l = m_levels.back();
    if (l.count > 0) put(',');
    if (m_indented) {
        if (l.scalars) {
            if (l.count > 0) put(' ');
        } else {
            pad(static_cast<int>(m_levels.size()));
        }
    }
    ++l.count;
}

void JsonWriter::key(QLatin1StringView name) {
    Level& l = m_levels.back();
    if (l.count > 0) put(',');
    if (m_indented) pad(static_cast<int>(m_levels.size()));
    ++l.count;
    const qsizetype n = name.size();
    char* p = room(n + (m_indented ? 4 : 3));
    *p++ = '"';
    std::memcpy(p, name.data(), static_cast<size_t>(n));
    p += n;
    *p++ = '"';
    *p++ = ':';
    if (m_indented) *p = ' ';
    m_afterKey = true;
}

void JsonWriter::key(QStringView name) {
    Level& l = m_levels.back();
    if (l.count > 0) put(',');
    if (m_indented) pad(static_cast<int>(m_levels.size()));
    ++l.count;
    quoted(name);
    put(": ", m_indented ? 2 : 1);
    m_afterKey = true;
}

void JsonWriter::beginObject() {
    beforeValue();
    put('{');
    m_levels.push_back({true, false, 0});
}

void JsonWriter::endObject() {
    const Level l = m_levels.back();
    m_levels.pop_back();
    if (m_indented && l.count > 0) pad(static_cast<int>(m_levels.size()));
    put('}');
}

void JsonWriter::beginArray(bool scalars) {
    beforeValue();
    put('[');
    m_levels.push_back({false, scalars, 0});
}

void JsonWriter::endArray() {
    const Level l = m_levels.back();
    m_levels.pop_back();
    if (m_indented && !l.scalars && l.count > 0) pad(static_cast<int>(m_levels.size()));
    put(']');
}

void JsonWriter::string(QStringView s) {
    beforeValue();
    quoted(s);
}

void JsonWriter::number(double d) {
    // JSON has no infinity and no NaN: writing one would make a text no
    // reader takes, so the caller hears of it instead.
    if (!std::isfinite(d))
        throw MathError(QStringLiteral("Výsledek obsahuje nekonečné nebo neurčité číslo; nebyl zapsán."));
    beforeValue();
    // The shortest text that reads back as the same double, as Qt writes it
    // ("0" for either zero). Below 1e15 the standard library's shortest form
    // is the same text, made without an allocation; above it Qt pads the
    // shortest digits with zeros where the standard one writes them all.
    if (d == 0) {
        put("0", 1);
        return;
    }
    if (std::fabs(d) < 1e15) {
        char buffer[32];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, d);
        put(buffer, static_cast<qsizetype>(r.ptr - buffer));
        return;
    }
    const QByteArray text = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    put(text.constData(), text.size());
}

void JsonWriter::integer(qint64 i) {
    beforeValue();
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, i);
    put(buffer, static_cast<qsizetype>(r.ptr - buffer));
}

void JsonWriter::boolean(bool b) {
    beforeValue();
    put(b ? "true" : "false", b ? 4 : 5);
}

void JsonWriter::null() {
    beforeValue();
    put("null", 4);
}

void JsonWriter::raw(QByteArrayView json) {
    beforeValue();
    put(json.data(), json.size());
}

} // namespace prolis
