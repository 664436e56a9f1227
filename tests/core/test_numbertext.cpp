/*
 * Checks the program's number texts and JSON output. The table rows pin down four things: fixed
 * and general formatting with a decimal comma and rounding through a set count of significant
 * digits, parsing of comma-decimal floats and of decimal or hexadecimal integers, the shortest
 * JSON number text, and JSON string escaping. The locale is set from the environment first, so
 * every later check also shows that the functions ignore the C library's locale. A reference table
 * of more than three thousand values cross-checks the formatters. A seeded random sweep holds the
 * JSON writer to Qt's own shortest form.
 */
#include "core/Errors.h"
#include "core/JsonWriter.h"
#include "core/NumberText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>

using namespace prolis;

class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void jsonNumbers_data();
    void jsonNumbers();
    void jsonNumbersAsQtWritesThem();
    void jsonStrings_data();
    void jsonStrings();
    void fixed_data();
    void fixed();
    void general_data();
    void general();
    void againstReference();
    void parse_data();
    void parse();
    void integers_data();
    void integers();
};

// Runs once before all the test functions, so every later check happens under the environment's
// locale.
void TestNumberText::initTestCase() {
    // The process locale as a program sets it from the environment. Under a
    // Czech locale (the run with PROLIS_EXPECT_DECIMAL_COMMA=1) the C library
    // reads and writes numbers with a comma: nothing here may follow it.
    setlocale(LC_ALL, "");
    // The check only runs when the variable is 1; otherwise the environment's locale is used
    // unchecked.
    if (qEnvironmentVariableIntValue("PROLIS_EXPECT_DECIMAL_COMMA") == 1)
        QVERIFY2(QByteArray(localeconv()->decimal_point) == ",",
                 "the Czech locale is missing (scripts/test generates cs_CZ.UTF-8)");
}

// formatFixed(value, decimals, precision) first rounds to precision significant digits, half away
// from zero, then writes exactly decimals decimals. For example, 2.675 is stored just below 2.675,
// but at 15 digits it is 2.67500000000000 and becomes 2,68. The 1204.675 row becomes 1204.67 at 6
// digits and is padded to 1204,670.
void TestNumberText::fixed_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("text");
    QTest::newRow("0.125 halves up") << 0.125 << 2 << 15 << "0,13";
    QTest::newRow("2.675 via 15 digits") << 2.675 << 2 << 15 << "2,68";
    QTest::newRow("1204.675") << 1204.675 << 2 << 15 << "1204,68";
    QTest::newRow("-2.675 away from zero") << -2.675 << 2 << 15 << "-2,68";
    // A result that rounds to zero is written without a minus sign, as is negative zero.
    QTest::newRow("-0.001 no minus") << -0.001 << 2 << 15 << "0,00";
    QTest::newRow("-0.0 no minus") << -0.0 << 2 << 15 << "0,00";
    QTest::newRow("three 2.9996") << 2.9996 << 3 << 6 << "3,000";
    QTest::newRow("three 1204.675 at 6 digits") << 1204.675 << 3 << 6 << "1204,670";
    QTest::newRow("three 1.0005") << 1.0005 << 3 << 6 << "1,001";
    // At precision 6, a value with more than six integer digits switches to scientific form;
    // 999999.6 rounds to 1000000 at six digits and so gives 1E6.
    QTest::newRow("three 7 integer digits") << 1234567.0 << 3 << 6 << "1,23457E6";
    QTest::newRow("three rounds into 7 digits") << 999999.6 << 3 << 6 << "1E6";
    QTest::newRow("three 6 integer digits") << 999999.4 << 3 << 6 << "999999,000";
    QTest::newRow("carry into new digit") << 9.9996 << 3 << 15 << "10,000";
    QTest::newRow("tiny") << 1e-20 << 2 << 15 << "0,00";
    QTest::newRow("half of last decimal 0.005") << 0.005 << 2 << 15 << "0,01";
    QTest::newRow("no decimals") << 2.5 << 0 << 15 << "3";
    QTest::newRow("fixed 1 11604.7") << 11604.65 << 1 << 15 << "11604,7";
    // Sixteen integer digits exceed precision 15, so scientific form is used; fifteen still fit in
    // fixed form.
    QTest::newRow("16 integer digits") << 1234567890123456.0 << 2 << 15 << "1,23456789012346E15";
    QTest::newRow("15 integer digits") << 123456789012345.0 << 2 << 15 << "123456789012345,00";
}

void TestNumberText::fixed() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(int, precision);
    QFETCH(QString, text);
    QCOMPARE(formatFixed(value, decimals, precision), text);
}

// formatGeneral writes up to 15 significant digits with trailing zeros dropped. It switches to
// scientific form below 0.0001 and from 16 integer digits on, with E and no plus sign or padded
// exponent.
void TestNumberText::general_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0.0001 fixed") << 0.0001 << "0,0001";
    QTest::newRow("0.00001 scientific") << 0.00001 << "1E-5";
    QTest::newRow("1.5e-7") << 1.5e-7 << "1,5E-7";
    QTest::newRow("1/3") << 1.0 / 3.0 << "0,333333333333333";
    QTest::newRow("1234567") << 1234567.0 << "1234567";
    QTest::newRow("1e20") << 1e20 << "1E20";
    QTest::newRow("1e15 has 16 digits") << 1e15 << "1E15";
    QTest::newRow("15 digits") << 999999999999999.0 << "999999999999999";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("0.1") << 0.1 << "0,1";
    QTest::newRow("negative") << -35.6824823 << "-35,6824823";
    QTest::newRow("0.6667") << 0.6667 << "0,6667";
    // 0.1 + 0.2 is 0.30000000000000004, which rounds to 0,3 at 15 digits.
    QTest::newRow("rounds up at 15") << 0.1 + 0.2 << "0,3";
}

void TestNumberText::general() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(formatGeneral(value), text);
}

// Each row of the tab-separated file has six columns: the value as a hexadecimal float, then the
// expected general text, fixed texts with 1, 2 and 4 decimals, and the formatFixed3 text.
void TestNumberText::againstReference() {
    // Reference texts from an independent exact-decimal implementation.
    QFile f(QStringLiteral(PROLIS_TEST_DATA "/number_texts.tsv"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    int lines = 0;
    while (!f.atEnd()) {
        const QList<QByteArray> cols = f.readLine().trimmed().split('\t');
        QCOMPARE(cols.size(), 6);
        // The value as a hexadecimal float, read without the process locale.
        const QByteArray hex = cols[0];
        const bool negative = hex.startsWith('-');
        // std::from_chars with chars_format::hex takes neither the 0x prefix nor, here, the sign,
        // so both are removed and the sign is applied afterwards; from_chars does not use the
        // locale.
        const QByteArray digits = hex.mid(negative ? 3 : 2); // after "0x" or "-0x"
        double v = 0;
        std::from_chars(digits.constData(), digits.constData() + digits.size(), v, std::chars_format::hex);
        if (negative) v = -v;
        const QString where = QString::fromLatin1(cols[0]);
        // The hex text is appended to both sides so that a failing comparison names the row.
        QCOMPARE(formatGeneral(v) + ' ' + where, QString::fromUtf8(cols[1]) + ' ' + where);
        QCOMPARE(formatFixed(v, 1) + ' ' + where, QString::fromUtf8(cols[2]) + ' ' + where);
        QCOMPARE(formatFixed(v, 2) + ' ' + where, QString::fromUtf8(cols[3]) + ' ' + where);
        QCOMPARE(formatFixed(v, 4) + ' ' + where, QString::fromUtf8(cols[4]) + ' ' + where);
        QCOMPARE(formatFixed3(v) + ' ' + where, QString::fromUtf8(cols[5]) + ' ' + where);
        ++lines;
    }
    // Guards against a missing or cut-short table, which would otherwise pass with few or no rows.
    QVERIFY(lines > 3000);
}

// textToFloat takes a decimal comma, an optional sign and an exponent, and allows surrounding
// blanks. Underflow gives zero, while any value beyond the double range, inf, nan, a point or a
// group blank throws ConvertError.
void TestNumberText::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("comma") << "2,5" << true << 2.5;
    QTest::newRow("integer") << "40" << true << 40.0;
    QTest::newRow("blanks around") << "  12,75 " << true << 12.75;
    QTest::newRow("sign") << "-0,5" << true << -0.5;
    QTest::newRow("plus") << "+3" << true << 3.0;
    QTest::newRow("leading comma") << ",5" << true << 0.5;
    QTest::newRow("trailing comma") << "5," << true << 5.0;
    QTest::newRow("exponent") << "1,5E3" << true << 1500.0;
    QTest::newRow("exponent sign") << "2e-2" << true << 0.02;
    QTest::newRow("0,0") << "0,0" << true << 0.0;
    QTest::newRow("underflow is zero") << "1E-400" << true << 0.0;
    // Sixteen significant digits: read exactly (the nearest double), not
    // through fifteen.
    QTest::newRow("16 digits") << "97998,17706322331" << true << 97998.17706322331;
    QTest::newRow("17 digits") << "0,30000000000000004" << true << 0.30000000000000004;
    QTest::newRow("lone comma") << "," << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("point") << "2.5" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("group separator") << "1 204,5" << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("exponent without digits") << "1E" << false << 0.0;
    QTest::newRow("beyond double") << "1E400" << false << 0.0;
    QTest::newRow("beyond double, with a comma") << "1,5e400" << false << 0.0;
    QTest::newRow("just beyond the largest double") << "1,8e308" << false << 0.0;
    QTest::newRow("underflow with a comma") << "2,5E-400" << true << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
}

// For invalid text, the error message must quote the text exactly as given.
void TestNumberText::parse() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    if (valid) {
        QCOMPARE(textToFloat(text), value);
    } else {
        try {
            textToFloat(text);
            QFAIL("no error");
        } catch (const ConvertError& e) {
            QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid floating point value").arg(text));
        }
    }
}

// integerFromText reads decimal, $ hexadecimal and 0x hexadecimal within the int range; 3306 is
// the decimal for both hex rows, and 2147483648 is one past the int maximum.
void TestNumberText::integers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << "3306" << true << 3306;
    QTest::newRow("negative") << "-12" << true << -12;
    QTest::newRow("dollar hex") << "$0CEA" << true << 3306;
    QTest::newRow("0x hex") << "0x0CEA" << true << 3306;
    QTest::newRow("99999") << "99999" << true << 99999;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("blank between digits") << "33 06" << false << 0;
    QTest::newRow("too big") << "2147483648" << false << 0;
    QTest::newRow("min") << "-2147483648" << true << std::numeric_limits<int>::min();
}

void TestNumberText::integers() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    // The Outcome carries either the value or the error text, while textToInt throws for the same
    // inputs.
    const Outcome<int> v = integerFromText(text);
    QCOMPARE(v.ok(), valid);
    if (valid) {
        QCOMPARE(*v, value);
    } else {
        QCOMPARE(v.text(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        QVERIFY_THROWS_EXCEPTION(ConvertError, textToInt(text));
    }
}

// Finite values come out as Qt's shortest round-trip form, for example 1e6 as 1e+06. Non-finite
// values throw MathError, so the expected text is empty.
void TestNumberText::jsonNumbers_data() {
    // The JSON writer: the shortest text that reads back (whatever the
    // locale), and no text at all for what JSON cannot hold.
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("a fitted constant") << 0.19405030573843401 << QByteArray("0.19405030573843401");
    QTest::newRow("largest double") << 1.7976931348623157e308 << QByteArray("1.7976931348623157e+308");
    QTest::newRow("smallest double") << 4.9406564584124654e-324 << QByteArray("5e-324");
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QByteArray();
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << QByteArray();
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QByteArray();
    // The texts as files written so far have them, on both sides of the
    // writer's quick way (below 1e15): either zero as 0, large whole
    // numbers as the shortest digits padded with zeros.
    QTest::newRow("minus zero") << -0.0 << QByteArray("0");
    QTest::newRow("a whole number") << 600.0 << QByteArray("600");
    QTest::newRow("one million") << 1e6 << QByteArray("1e+06");
    QTest::newRow("small") << 0.00012345 << QByteArray("0.00012345");
    QTest::newRow("smaller") << 1.2345e-5 << QByteArray("1.2345e-05");
    QTest::newRow("just below 1e15") << 999999999999999.9 << QByteArray("999999999999999.9");
    QTest::newRow("1e15") << 1e15 << QByteArray("1e+15");
    QTest::newRow("a large one, padded") << 6.0647264433458074e+18 << QByteArray("6064726443345807000");
    QTest::newRow("negative, padded") << -46327793370758704.0 << QByteArray("-46327793370758700");
}

// For a non-finite value the catch branch runs; finish is still called there, and the output must
// not contain inf or nan.
void TestNumberText::jsonNumbers() {
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    QByteArray out;
    JsonWriter w(out, false);
    w.beginArray(true);
    try {
        w.number(value);
        w.endArray();
        w.finish();
        QCOMPARE(out, "[" + text + "]");
    } catch (const MathError& e) {
        QVERIFY(text.isEmpty());
        QVERIFY(e.message().contains(QStringLiteral("nekonečné nebo neurčité číslo")));
        w.finish();
        QVERIFY(!out.contains("inf") && !out.contains("nan"));
    }
}

// Any double: the text Qt's shortest form gives (the writer's quick way
// must not change a byte of what it wrote before).
void TestNumberText::jsonNumbersAsQtWritesThem() {
    // A fixed seed for a xorshift64 generator with shifts 13, 7 and 17 makes the same 200000
    // values on every run.
    quint64 state = 88172645463325252ULL;
    for (int i = 0; i < 200000; ++i) {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        double d = 0;
        // Odd steps reinterpret the raw bits as a double, which covers every exponent, and skip
        // non-finite ones. Even steps scale a 53-bit fraction minus 0.5 by 10 to a power from −25
        // to 24.
        if (i % 2) {
            std::memcpy(&d, &state, sizeof d);
            if (!std::isfinite(d)) continue;
        } else {
            d = (double(state >> 11) / double(1ULL << 53) - 0.5) * std::pow(10.0, int(state % 50) - 25);
        }
        QByteArray out;
        JsonWriter w(out, false);
        w.number(d);
        w.finish();
        const QByteArray qt =
            d == 0 ? QByteArray("0") : QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        // The failing value is printed to 17 digits so that it can be reproduced exactly.
        if (out != qt) QFAIL(qPrintable(QStringLiteral("%1: %2, not %3").arg(d, 0, 'g', 17).arg(out, qt)));
    }
}

void TestNumberText::jsonStrings_data() {
    // The writer's strings read back by Qt's own reader as they were: plain
    // runs go eight characters at a time, anything else one by one, so the
    // cases put escapes, accents and pairs of surrogates at every place of a
    // run of eight.
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("short") << QStringLiteral("12,50 MPa");
    QTest::newRow("accents") << QStringLiteral("Zkušební ocel 12 050 – žíhaná");
    QTest::newRow("escapes") << QStringLiteral("a\"b\\c\nd\re\tf\x01g\x1f");
    // Nine characters that are not plain: a quote, a backslash, DEL, a control character, two
    // accented characters, a pair of surrogates, and a lone high and a lone low surrogate.
    const QList<QString> odd{
        QStringLiteral("\""),  QStringLiteral("\\"), QStringLiteral("\x7f"),           QStringLiteral("\x10"),
        QStringLiteral("é"),   QStringLiteral("€"),  QString::fromUcs4(U"\U0001F600"), QString(QChar(0xD800)),
        QString(QChar(0xDC00))};
    // Each odd character goes at offsets 0 to 16 among plain x and y characters, so it lands at
    // every position of two runs of eight and one past them.
    for (int at = 0; at < 17; ++at)
        for (int k = 0; k < odd.size(); ++k)
            QTest::addRow("%s at %d", qPrintable(QString::number(k)), at)
                << QString(at, u'x') + odd[k] + QString(20 - at, u'y');
}

void TestNumberText::jsonStrings() {
    QFETCH(QString, text);
    QByteArray out;
    {
        JsonWriter w(out, false);
        w.beginArray(true);
        w.string(text);
        w.endArray();
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // A lone surrogate cannot be written as UTF-8: it becomes U+FFFD.
    QString expected = text;
    // A valid high and low pair is skipped as a whole; any other surrogate is expected back as
    // U+FFFD.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (expected[i].isHighSurrogate() && i + 1 < expected.size() && expected[i + 1].isLowSurrogate())
            ++i;
        else if (expected[i].isSurrogate())
            expected[i] = QChar(0xFFFD);
    }
    QCOMPARE(doc.array().at(0).toString(), expected);
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "test_numbertext.moc"
