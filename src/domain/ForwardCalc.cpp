/*
 * Runs the forward extrusion calculation for one material, equation and die type, producing a
 * Calculation whose record holds formatted texts and whose numbers hold raw values. runCalculation
 * first has checkInputs stop at the first missing item. It then has validityRatios compute four
 * geometry ratios, which the Dialogue shows and, for any out of range, asks whether to go on.
 * calculate writes the ratios, the names and the material texts, then branches to the cone or
 * coneless routine. Both routines share materialSteps, inputTexts, dieLand and inputNumbers, and
 * write each stress through stress, so that its text and its number stay paired.
 */
#include "ForwardCalc.h"

#include "Equations.h"
#include "core/CheckedMath.h"
#include "core/NumberText.h"
#include "core/NumericKey.h"
#include "domain/DataTexts.h"

#include <algorithm>

namespace prolis::fwd {

using enum Field;

// Names of the record fields in the order of Field, the index used by record[...]; an entry out of
// step with Field mislabels every later field.
const std::array<const char*, FieldCount>& fieldNames() {
    static const std::array<const char*, FieldCount> names{
        "Ocel",       "Rm",        "Rp",         "A5",          "Z",           "Teplota",  "FiMax",
        "FiStr",      "Fce",       "TypVypoctu", "D0",          "h0",          "D1",       "D2",
        "D3",         "L1",        "L3",         "h0D0",        "s0s3",        "EpsMax",   "Fi3",
        "SigmaP3",    "Aj",        "SigmaPS",    "Alfa2",       "f1",          "f2",       "f3",
        "SigmaRo2",   "SigmaFi2",  "TauRoFi2",   "TauRoFi2min", "TauRoFi2max", "SigmaRo3", "SigmaFi3",
        "TauRoFi3",   "SigmaR3",   "Tau3",       "SigmaZ1",     "SigmaR1",     "TauRZ1",   "SigmaZ1max",
        "SigmaR1max", "TauRZ1max", "SigmaZ2",    "SigmaR2",     "TauRZ2",      "F",        "Fmax"};
    return names;
}

// Names of the numbers in the order of Number; Equation and Die hold the enum values that
// calculate casts to int.
const std::array<const char*, NumberCount>& numberNames() {
    static const std::array<const char*, NumberCount> names{
        "D0",        "h0",       "D1",          "D2",          "D3",       "L1",         "L3",
        "Alfa2",     "f1",       "f2",          "f3",          "Equation", "Die",        "h0D0",
        "s0s3",      "EpsMax",   "Fi3",         "SigmaP3",     "Aj",       "SigmaPS",    "SigmaRo2",
        "SigmaFi2",  "TauRoFi2", "TauRoFi2min", "TauRoFi2max", "SigmaRo3", "SigmaFi3",   "TauRoFi3",
        "SigmaR3",   "Tau3",     "SigmaZ1",     "SigmaR1",     "TauRZ1",   "SigmaZ1max", "SigmaR1max",
        "TauRZ1max", "SigmaZ2",  "SigmaR2",     "TauRZ2",      "F",        "Fmax"};
    return names;
}

namespace {
// pi/4 and pi/180 to extended precision, rounded to double.
constexpr double QuarterPi = 0.78539816339744830963;
// The typed alpha2 is halved before this conversion, so 90 gives 45° and a tangent of 1.
constexpr double DegToRad = 0.017453292519943295769;

QString mpa(double v) {
    return formatFixed(v, 2, 15, u" MPa");
}
QString mm(const QString& text) {
    return text + QStringLiteral(" mm");
}
} // namespace

// For the coneless die the angle is cleared and f2 set to the text 0,5 with a decimal comma, so
// checkInputs finds f2 present and does not ask for the angle; the cone die keeps both as typed.
void adjustInputsForDie(Inputs& in, DieType die) {
    if (die == DieType::WithoutCone) {
        in.alpha2.clear();
        in.f2 = QStringLiteral("0,5");
    }
}

// Checks in a fixed order and reports only the first problem found; the number in each
// InputProblem is handed to the dialogue as it stands.
std::optional<InputProblem> checkInputs(const QString& materialName, const Inputs& in, EquationKind eq,
                                        DieType die) {
    if (materialName.isEmpty()) return InputProblem{MsgNoMaterial, 0};
    for (const QString* t : {&in.D0, &in.h0, &in.D1, &in.D2, &in.D3, &in.L1, &in.L3})
        if (isMissing(*t)) return InputProblem{MsgNoDimensions, 1};
    if (eq == EquationKind::None) return InputProblem{MsgNoEquation, 0};
    if (die == DieType::None) return InputProblem{MsgNoDieType, 0};
    if (die == DieType::WithCone && isMissing(in.alpha2)) return InputProblem{MsgNoAngle, 8};
    if (isMissing(in.f1) || isMissing(in.f2) || isMissing(in.f3)) return InputProblem{MsgNoFriction, 0};
    return std::nullopt;
}

// Computes the four checks from the typed texts: h0/D0 in 3..8, s0/s3 = D0²/D3² in 0..3.3, eps =
// (D0²−D3²)/D0² in 0..0.7 and phi3 = ln(D2²/D3²) in 0..fimax of the material. Example: D0 40, h0
// 160, D3 30 give h0/D0 4, s0/s3 1.778 and eps 0.4375, all in range.
Validity validityRatios(const Inputs& in, double fimax) {
    const double h0 = textToFloat(in.h0);
    const double d0 = textToFloat(in.D0);
    const double d2 = textToFloat(in.D2);
    const double d3 = textToFloat(in.D3);
    const double slenderness = fp::div(h0, d0);
    const double s0s3 = fp::div(fp::sqr(d0), fp::sqr(d3));
    const double eps = fp::div(fp::sub(fp::sqr(d0), fp::sqr(d3)), fp::sqr(d0));
    const double phi3 = fp::ln(fp::div(fp::sqr(d2), fp::sqr(d3)));
    const QString eQuestion =
        QStringLiteral("Jste mimo povolený interval pro eps\rChcete pokracovat ve výpočtu ?");
    const QString d0d3 = QStringLiteral("Zadejte nové hodnoty D0 D3");
    Validity v;
    v.rows[0] = {"h0D0",
                 slenderness,
                 formatFixed3(slenderness),
                 3.0 <= slenderness && slenderness <= 8.0,
                 QStringLiteral("Jste mimo povolený interval pro h0/D0\rChcete pokracovat ve výpočtu ?"),
                 QStringLiteral("Zadejte nové hodnoty h0 D0")};
    v.rows[1] = {"s0s3",
                 s0s3,
                 formatFixed3(s0s3),
                 0.0 <= s0s3 && s0s3 <= 3.3,
                 QStringLiteral("Jste mimo povolený interval pro s0/s3\rChcete pokracovat ve výpočtu ?"),
                 d0d3};
    v.rows[2] = {"EpsMax", eps, formatFixed3(eps), 0.0 <= eps && eps <= 0.7, eQuestion, d0d3};
    v.rows[3] = {"Fi3", phi3, formatFixed3(phi3), 0.0 <= phi3 && phi3 <= fimax, eQuestion, d0d3};
    return v;
}

// The name a forward record stores, empty for None through namesOf.
QString equationName(EquationKind eq) {
    return namesOf(eq).forward;
}

// Empty for None; runCalculation never reaches calculate with None, since checkInputs refuses it.
QString dieTypeName(DieType die) {
    switch (die) {
    case DieType::WithCone:
        return QStringLiteral("s kuzelem");
    case DieType::WithoutCone:
        return QStringLiteral("bez kuzele");
    case DieType::None:
        break;
    }
    return {};
}

void fillEquationAndDieType(Souhrn& r, EquationKind eq, DieType die) {
    r[Fce] = equationName(eq);
    r[TypVypoctu] = dieTypeName(die);
}

void fillMaterialFields(Souhrn& r, const Data& m) {
    const auto texts = materialFieldTexts(m);
    // This relies on the material fields leading Field in the same order as materialFieldTexts
    // gives them.
    std::copy(texts.begin(), texts.end(), r.f.begin()); // fields Ocel ... FiStr
}

namespace {
// The material values at phi3 = ln(D2^2 / D3^2) (steps 1 to 3).
struct MaterialValues {
    // sp is the flow stress at phi3, aj the specific work and sps the mean flow stress.
    double sp, aj, sps;
};

double strainPhi3(const Inputs& in) {
    const double d2 = textToFloat(in.D2);
    const double d3 = textToFloat(in.D3);
    return fp::ln(fp::div(fp::sqr(d2), fp::sqr(d3)));
}

// Steps 1 to 3, all at phi3: flow stress, specific work, then mean flow stress. Asking for the
// work before the mean stress lets DataModel reuse the work it keeps for the last strain. An
// exception from the model leaves the record only partly filled.
MaterialValues materialSteps(Calculation& c, const MaterialModel& model, EquationKind eq, const Inputs& in) {
    Souhrn& r = c.record;
    MaterialValues v{};
    const double phi3 = strainPhi3(in);
    v.sp = model.flowStressAt(eq, phi3);
    r[SigmaP3] = mpa(v.sp);
    v.aj = model.specificWorkAt(phi3);
    r[Aj] = formatFixed(v.aj, 4, 15, u" J/mm^3");
    v.sps = model.meanFlowStressAt(phi3);
    r[SigmaPS] = mpa(v.sps);
    c.numbers[Number::SigmaP3] = v.sp;
    c.numbers[Number::Aj] = v.aj;
    c.numbers[Number::SigmaPS] = v.sps;
    return v;
}

// A stress: its text with its unit in the record, its value in the numbers.
void stress(Calculation& c, Field text, Number number, double v) {
    c.record[text] = mpa(v);
    c.numbers[number] = v;
}

// Step 4: the input texts as typed.
void inputTexts(Souhrn& r, const Inputs& in) {
    // Dimensions are stored as typed with a mm suffix, not reformatted, so the record shows the
    // user's own decimal form.
    r[D0] = mm(in.D0);
    r[h0] = mm(in.h0);
    r[D1] = mm(in.D1);
    r[D2] = mm(in.D2);
    r[D3] = mm(in.D3);
    r[L1] = mm(in.L1);
    r[L3] = mm(in.L3);
    // An angle cleared by adjustInputsForDie gives just the degree sign.
    r[Alfa2] = in.alpha2 + QStringLiteral(" °");
    r[f1] = in.f1;
    r[f2] = in.f2;
    r[f3] = in.f3;
}

// X = (sigma_p / sigma_ps) * 4 * f3 * L3 / D3
double landTerm(double sp, double sps, double f3v, double l3, double d3) {
    // Example: sp 200, sps 150, f3 0.1, L3 10, D3 20 give X = 1.3333·4·0.1·10/20 ≈ 0.2667.
    return fp::div(fp::mul(fp::mul(fp::mul(fp::div(sp, sps), 4.0), f3v), l3), d3);
}

// Section 3, the die land (shared by both dies); returns nothing, fills the record.
void dieLand(Calculation& c, double sp, double f3v, double l3, double d3, double f2ForShear, bool cone) {
    // sigma_rho3 = 4·f3·(L3/D3)·sp; sigma_phi3 adds sp, and the radial stress equals sp. Example:
    // f3 0.1, L3 10, D3 20, sp 200 give 40, 240 and 200 MPa, and tau3 = 0.1·200 = 20 MPa.
    const double sRo3 = fp::mul(fp::mul(fp::mul(4.0, f3v), fp::div(l3, d3)), sp);
    stress(c, SigmaRo3, Number::SigmaRo3, sRo3);
    const double sFi3 = fp::add(sRo3, sp);
    stress(c, SigmaFi3, Number::SigmaFi3, sFi3);
    // Only the cone die records a shear on the land, with f2 as its friction; the coneless call
    // passes 0, which is then unused.
    if (cone) stress(c, TauRoFi3, Number::TauRoFi3, fp::mul(f2ForShear, sFi3));
    const double sR3 = sp;
    stress(c, SigmaR3, Number::SigmaR3, sR3);
    stress(c, Tau3, Number::Tau3, fp::mul(f3v, sR3));
}

// The inputs as read (an angle left empty has none).
void inputNumbers(Calculation& c, const Inputs& in) {
    // Eleven inputs, converted apart from the formulas.
    const std::array<std::pair<const QString*, Number>, 11> inputs{{{&in.D0, Number::D0},
                                                                    {&in.h0, Number::h0},
                                                                    {&in.D1, Number::D1},
                                                                    {&in.D2, Number::D2},
                                                                    {&in.D3, Number::D3},
                                                                    {&in.L1, Number::L1},
                                                                    {&in.L3, Number::L3},
                                                                    {&in.alpha2, Number::Alfa2},
                                                                    {&in.f1, Number::f1},
                                                                    {&in.f2, Number::f2},
                                                                    {&in.f3, Number::f3}}};
    // When numberFromText fails, for example on an empty angle, nothing is written for that number
    // rather than a zero.
    for (const auto& [text, number] : inputs)
        if (const Outcome<double> v = numberFromText(*text)) c.numbers[number] = *v;
}
} // namespace

// Coneless die: the entry stress uses the plain ratio D2/D3, and the container stresses grow by
// exp(4·f1·L1/D1) with the radial stress equal to the axial one.
void calculateWithoutCone(Calculation& c, const MaterialModel& model, EquationKind eq, const Inputs& in) {
    Souhrn& r = c.record;
    const MaterialValues m = materialSteps(c, model, eq, in);
    inputTexts(r, in);
    textToFloat(in.f2); // converted, though no formula uses it
    const double d1 = textToFloat(in.D1), d2 = textToFloat(in.D2), d3 = textToFloat(in.D3);
    const double l1 = textToFloat(in.L1), l3 = textToFloat(in.L3);
    const double f1v = textToFloat(in.f1), f3v = textToFloat(in.f3);
    const double rp = model.yieldStrength();

    // Section 2, the die entry.
    const double x = landTerm(m.sp, m.sps, f3v, l3, d3);
    // sigma_rho2 = sps·((3 + X)·D2/D3 − 3). Example with X 0.2667, D2 25, D3 20, sps 150:
    // (3.2667·1.25 − 3)·150 = 162.5 MPa.
    const double sRo2 = fp::mul(m.sps, fp::sub(fp::mul(fp::add(3.0, x), fp::div(d2, d3)), 3.0));
    stress(c, SigmaRo2, Number::SigmaRo2, sRo2);
    // Unlike the cone die, sigma_phi2 adds the yield strength Rp rather than sps, and the shear is
    // given as the range 0.5·Rp to 0.5·sp.
    stress(c, SigmaFi2, Number::SigmaFi2, fp::add(sRo2, rp));
    stress(c, TauRoFi2min, Number::TauRoFi2min, fp::mul(0.5, rp));
    stress(c, TauRoFi2max, Number::TauRoFi2max, fp::mul(0.5, m.sp));

    dieLand(c, m.sp, f3v, l3, d3, 0.0, false);

    // Section 1, the container entry (radial stress equal to the axial one).
    const double sZ1max = fp::mul(sRo2, fp::exp(fp::div(fp::mul(fp::mul(4.0, f1v), l1), d1)));
    // Example: f1 0.1, L1 50, D1 40 give exp(0.5) ≈ 1.6487, so 162.5 MPa becomes about 267.9 MPa.
    stress(c, SigmaZ1max, Number::SigmaZ1max, sZ1max);
    const double sR1max = sZ1max;
    stress(c, SigmaR1max, Number::SigmaR1max, sR1max);
    stress(c, TauRZ1max, Number::TauRZ1max, fp::mul(f1v, sR1max));

    // Section 2, the container exit (length 0).
    const double sZ2 = fp::mul(sRo2, fp::exp(0.0));
    // With length 0 the factor exp(0) is 1, so the container-exit stresses repeat sigma_rho2.
    stress(c, SigmaZ2, Number::SigmaZ2, sZ2);
    const double sR2 = sZ2;
    stress(c, SigmaR2, Number::SigmaR2, sR2);
    stress(c, TauRZ2, Number::TauRZ2, fp::mul(f1v, sR2));

    // The container area pi/4·D1² in mm² times the stress in MPa gives N, and /1000 gives kN.
    // Example: D1 40 and 267.9 MPa give 1256.6·267.9/1000 ≈ 336.7 kN.
    const double fmax = fp::div(fp::mul(fp::mul(fp::sqr(d1), QuarterPi), sZ1max), 1000.0);
    r[Fmax] = formatFixed(fmax, 2, 15, u" kN");
    c.numbers[Number::Fmax] = fmax;
    // Both routines write the input numbers last, after every formula.
    inputNumbers(c, in);
}

// Cone die: alpha2 is the full cone angle, halved before the tangent. The entry stress uses the
// power (D2/D3)^(2·f2/tan), and the container growth uses exp(1.72·f1·L1/D1), with the radial
// stress 0.43 of the axial one.
void calculateWithCone(Calculation& c, const MaterialModel& model, EquationKind eq, const Inputs& in) {
    Souhrn& r = c.record;
    const MaterialValues m = materialSteps(c, model, eq, in);
    inputTexts(r, in);
    const double alpha = fp::mul(fp::div(textToFloat(in.alpha2), 2.0), DegToRad);
    const double t = fp::tan(alpha);
    const double f2v = textToFloat(in.f2);
    const double d1 = textToFloat(in.D1), d2 = textToFloat(in.D2), d3 = textToFloat(in.D3);
    const double l1 = textToFloat(in.L1), l3 = textToFloat(in.L3);
    const double f1v = textToFloat(in.f1), f3v = textToFloat(in.f3);

    // Section 2, the entry of the reduction cone.
    const double x = landTerm(m.sp, m.sps, f3v, l3, d3);
    const double tf = fp::div(t, f2v);
    const double power = fp::power(fp::div(d2, d3), fp::div(fp::mul(2.0, f2v), t));
    // sigma_rho2 = sps·((1 + tan/f2 + X)·(D2/D3)^(2·f2/tan) − tan/f2 − 1). Example: alpha2 90
    // gives tan 1; with f2 0.5 that is tf 2 and power 1.25 for D2 25, D3 20; with X 0.2667 and sps
    // 150 this gives (3.2667·1.25 − 3)·150 = 162.5 MPa.
    const double sRo2 =
        fp::mul(m.sps, fp::sub(fp::sub(fp::mul(fp::add(fp::add(1.0, tf), x), power), tf), 1.0));
    stress(c, SigmaRo2, Number::SigmaRo2, sRo2);
    // Here sigma_phi2 adds sps, and a single shear f2·sigma_phi2 replaces the coneless min/max
    // pair.
    const double sFi2 = fp::add(m.sps, sRo2);
    stress(c, SigmaFi2, Number::SigmaFi2, sFi2);
    stress(c, TauRoFi2, Number::TauRoFi2, fp::mul(f2v, sFi2));

    dieLand(c, m.sp, f3v, l3, d3, f2v, true);

    // Section 1, the container entry (radial stress 0.43 of the axial one).
    const double sZ1 = fp::mul(sRo2, fp::exp(fp::div(fp::mul(fp::mul(1.72, f1v), l1), d1)));
    stress(c, SigmaZ1, Number::SigmaZ1, sZ1);
    const double sR1 = fp::mul(0.43, sZ1);
    stress(c, SigmaR1, Number::SigmaR1, sR1);
    stress(c, TauRZ1, Number::TauRZ1, fp::mul(f1v, sR1));

    // Section 2, the container exit (length 0).
    const double sZ2 = fp::mul(sRo2, fp::exp(0.0));
    stress(c, SigmaZ2, Number::SigmaZ2, sZ2);
    const double sR2 = fp::mul(0.43, sZ2);
    stress(c, SigmaR2, Number::SigmaR2, sR2);
    stress(c, TauRZ2, Number::TauRZ2, fp::mul(f1v, sR2));

    // The same area formula as Fmax, but from sigma_z1 and stored as F.
    const double force = fp::div(fp::mul(fp::mul(fp::sqr(d1), QuarterPi), sZ1), 1000.0);
    r[F] = formatFixed(force, 2, 15, u" kN");
    c.numbers[Number::F] = force;
    inputNumbers(c, in);
}

// Writes the validity values first, then the equation and die as names and as ints, then the
// material texts, before either routine. Any die but WithCone takes the coneless path, including
// None, which runCalculation has already refused.
Calculation calculate(const Data& material, const MaterialModel& model, EquationKind eq, DieType die,
                      const Inputs& in, const Validity& validity) {
    Calculation c;
    Souhrn& r = c.record;
    for (size_t i = 0; i < 4; ++i) {
        // texts and numbers pair with validity.rows by index, so the rows must stay in the order
        // h0D0, s0s3, EpsMax, Fi3 that validityRatios gives them.
        static constexpr std::array<Field, 4> texts{h0D0, s0s3, EpsMax, Fi3};
        static constexpr std::array<Number, 4> numbers{Number::h0D0, Number::s0s3, Number::EpsMax,
                                                       Number::Fi3};
        r[texts[i]] = validity.rows[i].text;
        c.numbers[numbers[i]] = validity.rows[i].value;
    }
    fillEquationAndDieType(r, eq, die);
    c.numbers[Number::Equation] = static_cast<int>(eq);
    c.numbers[Number::Die] = static_cast<int>(die);
    fillMaterialFields(r, material);
    if (die == DieType::WithCone)
        calculateWithCone(c, model, eq, in);
    else
        calculateWithoutCone(c, model, eq, in);
    return c;
}

// Returns nothing when an input is missing or the user declines an out-of-range ratio. The
// dialogue hears validityStarts and is shown all four rows before any question is asked.
std::optional<Calculation> runCalculation(const Data& material, const QString& shownName,
                                          const MaterialModel& model, EquationKind eq, DieType die,
                                          const Inputs& in, Dialogue& dialogue) {
    if (const auto problem = checkInputs(shownName, in, eq, die)) {
        dialogue.inputMissing(*problem);
        return std::nullopt;
    }
    dialogue.validityStarts();
    // validityRatios converts the texts again, so it must follow checkInputs, which ensures they
    // are present.
    const Validity validity = validityRatios(in, material.fimax);
    dialogue.showValidity(validity);
    // Only rows out of range are asked about, in row order, stopping at the first refusal.
    for (const Ratio& row : validity.rows) {
        if (row.inRange) continue;
        if (!dialogue.ask(row)) {
            dialogue.declined(row);
            return std::nullopt;
        }
    }
    return calculate(material, model, eq, die, in, validity);
}

// Joins steel, temperature and the dimension texts, each already ending in mm, into one line. D0
// follows the separator without a label, while the others get " name = ".
QString historyLine(const Souhrn& r, const QString& separator) {
    return r[Ocel] + QLatin1Char(' ') + r[Teplota] + separator + r[D0] + QStringLiteral(" h0 = ") + r[h0] +
           QStringLiteral(" D1 = ") + r[D1] + QStringLiteral(" D2 = ") + r[D2] + QStringLiteral(" D3 = ") +
           r[D3] + QStringLiteral(" L1 = ") + r[L1] + QStringLiteral(" L3 = ") + r[L3];
}

} // namespace prolis::fwd
