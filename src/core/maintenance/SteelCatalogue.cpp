/*
 * Builds the fixed list of steel items the catalogue offers, and a list of mill names. build()
 * walks each product family in turn. It takes each item's weight per counted unit from a formula
 * for bars, plates and seamless pipes, or from a table of standard weights per metre for sections,
 * welded pipes and square tubes. It appends that weight with a grade, material and ton price
 * chosen by size. items() and mills() each keep their list in a function-local static, so build()
 * runs once, on the first call to items(), and every later call returns a reference to that same
 * list.
 */
#include "core/maintenance/SteelCatalogue.h"

#include <QStringList>

#include <cmath>
#include <utility>

namespace kesvar::SteelCatalogue {

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

constexpr double SteelDensity = 7.85; // t/m³

// kg per metre of a bar of diameter `d` mm.
double barKgPerMetre(double d) { return 0.00617 * d * d; }

// kg per metre of a seamless pipe of outer diameter `d` and wall `t`, both mm.
double pipeKgPerMetre(double d, double t) { return (d - t) * t * 0.02466; }

// kg per metre times metres gives kg, and dividing by 1000 gives tons.
double tons(double kgPerMetre, double metres) { return kgPerMetre * metres / 1000; }

// Tons of a plate t × w × l mm.
double plateTons(double t, double w, double l) { return t * w * l / 1e9 * SteelDensity; }

QString number(double value) { return QString::number(value, 'g', 6); }

// A section with its standard weight per metre.
struct Section
{
    const char *size;
    double kgPerMetre;
};

// Equal-leg angles.
const Section kAngles[] = {
    {"40×40×4", 2.422}, {"50×50×5", 3.770}, {"63×63×6", 5.721}, {"75×75×7", 7.976},
    {"80×80×8", 9.658}, {"100×100×10", 15.120}, {"125×125×10", 19.133}, {"160×160×14", 33.987},
};
const Section kChannels[] = {
    {"5#", 5.438}, {"6.3#", 6.634}, {"8#", 8.045}, {"10#", 10.007}, {"12.6#", 12.318},
    {"14a", 14.535}, {"16a", 17.240}, {"18a", 20.174}, {"20a", 22.637}, {"25a", 27.410}, {"28a", 31.427},
};
const Section kIBeams[] = {
    {"10#", 11.261}, {"12.6#", 14.223}, {"14#", 16.890}, {"16#", 20.513}, {"18#", 24.143},
    {"20a", 27.929}, {"22a", 33.070}, {"25a", 38.105}, {"28a", 43.492}, {"32a", 52.717}, {"36a", 60.037},
};
const Section kHBeams[] = {
    {"HW100×100×6×8", 16.9},    {"HW150×150×7×10", 31.1},  {"HW200×200×8×12", 49.9},  {"HW250×250×9×14", 71.8},
    {"HW300×300×10×15", 93.0},  {"HN200×100×5.5×8", 20.9}, {"HN250×125×6×9", 29.0},   {"HN300×150×6.5×9", 36.7},
    {"HN350×175×7×11", 49.4},   {"HN400×200×8×13", 65.4},  {"HN450×200×9×14", 74.9},  {"HN500×200×10×16", 88.1},
    {"HN600×200×11×17", 103.4}, {"HM294×200×8×12", 55.8},  {"HM390×300×10×16", 105.0},
};
// Welded pipes by nominal size: outer diameter × wall, kg/m.
const Section kWeldedPipes[] = {
    {"DN15 21.3×2.75", 1.26}, {"DN20 26.9×2.75", 1.63}, {"DN25 33.7×3.25", 2.42}, {"DN32 42.4×3.25", 3.13},
    {"DN40 48.3×3.5", 3.84},  {"DN50 60.3×3.8", 5.29},  {"DN65 76.1×4.0", 7.11},  {"DN80 88.9×4.0", 8.38},
    {"DN100 114.3×4.0", 10.88},
};
// Square tubes a × a × t, kg/m.
const Section kSquareTubes[] = {
    {"20×20×1.5", 0.85}, {"30×30×2.0", 1.68}, {"40×40×2.5", 2.82}, {"50×50×2.5", 3.60},
    {"60×60×3.0", 5.19}, {"80×80×3.0", 7.07}, {"100×100×4.0", 11.73},
};

QList<SteelItem> build()
{
    QList<SteelItem> all;
    const QString rebarMaterial = u("热轧带肋钢筋"), carbon = u("碳素结构钢"), lowAlloy = u("低合金高强度钢");

    // Nine diameters by two lengths give 18 rebar items. The price drops 10 per ton for every 4 mm
    // of diameter, by integer division: d = 18 gives 18 / 4 = 4, so 3580, and d = 25 gives 3560
    // with grade HRB400 instead of HRB400E. Weight of Φ18×12m: 0.00617·18² ≈ 1.999 kg/m × 12 m ≈
    // 0.024 t.
    for (int d : {12, 14, 16, 18, 20, 22, 25, 28, 32})
        for (int length : {9, 12})
            all.append({u("螺纹钢"), u("Φ%1×%2m").arg(d).arg(length), u("支"), d < 25 ? u("HRB400E") : u("HRB400"),
                        rebarMaterial, tons(barKgPerMetre(d), length), 3620.0 - 10 * (d / 4), false});
    // Coils carry a fixed 2 t per piece rather than a formula weight, and the price falls 20 per
    // mm above 6, so Φ8 costs 3740.
    for (int d : {6, 8, 10})
        all.append({u("盘螺"), u("Φ%1").arg(d), u("件"), u("HRB400E"), rebarMaterial, 2.0, 3780.0 - 20 * (d - 6), false});
    // From 36 mm up a bar takes grade 45#, the medium-carbon material and a price of 4280 instead
    // of 3920.
    for (int d : {16, 20, 25, 30, 36, 40, 50, 60, 80, 100}) {
        const bool medium = d >= 36;
        all.append({u("圆钢"), u("Φ%1×6m").arg(d), u("支"), medium ? u("45#") : u("Q235B"), medium ? u("优质碳素钢") : carbon,
                    tons(barKgPerMetre(d), 6), medium ? 4280.0 : 3920.0, false});
    }
    // Each thickness comes in three width × length sizes, 27 plates in all. Plate 10×2000×10000:
    // 10·2000·10000 / 1e9 = 0.2 m³ × 7.85 = 1.57 t. From 16 mm the grade is Q355B, and from 30 mm
    // the price rises by 200.
    for (double t : {6.0, 8.0, 10.0, 12.0, 16.0, 20.0, 25.0, 30.0, 40.0})
        for (const auto &[w, l] : {std::pair{1800.0, 8000.0}, {2000.0, 10000.0}, {2200.0, 12000.0}})
            all.append({u("钢板"), u("%1×%2×%3").arg(number(t), number(w), number(l)), u("张"),
                        t >= 16 ? u("Q355B") : u("Q235B"), t >= 16 ? lowAlloy : carbon, plateTons(t, w, l),
                        3980.0 + (t >= 30 ? 200 : 0), false});
    for (double t : {0.5, 0.8, 1.0, 1.2, 1.5, 2.0})
        all.append({u("冷轧板"), u("%1×1250×2500").arg(number(t)), u("张"), u("SPCC"), u("冷轧板"),
                    plateTons(t, 1250, 2500), 4650.0, false});
    for (const Section &s : kHBeams)
        all.append({u("H型钢"), u("%1×12m").arg(u(s.size)), u("支"), u("Q355B"), lowAlloy, tons(s.kgPerMetre, 12), 3880, false});
    for (const Section &s : kIBeams)
        all.append({u("工字钢"), u("%1×9m").arg(u(s.size)), u("支"), u("Q235B"), carbon, tons(s.kgPerMetre, 9), 3960, false});
    for (const Section &s : kChannels)
        all.append({u("槽钢"), u("%1×6m").arg(u(s.size)), u("支"), u("Q235B"), carbon, tons(s.kgPerMetre, 6), 3940, false});
    for (const Section &s : kAngles)
        all.append({u("角钢"), u("%1×6m").arg(u(s.size)), u("支"), u("Q235B"), carbon, tons(s.kgPerMetre, 6), 3910, false});
    // Pipes and tubes are sold by the piece.
    for (const Section &s : kWeldedPipes)
        all.append({u("焊管"), u("%1×6m").arg(u(s.size)), u("支"), u("Q235B"), carbon, tons(s.kgPerMetre, 6), 4380, true});
    for (const Section &s : kSquareTubes)
        all.append({u("方管"), u("%1×6m").arg(u(s.size)), u("支"), u("Q235B"), carbon, tons(s.kgPerMetre, 6), 4460, true});
    // Seamless weight comes from the wall formula: Φ57×3.5 gives (57 − 3.5)·3.5·0.02466 ≈ 4.62
    // kg/m, so about 0.0277 t per 6 m piece.
    for (const auto &[d, t] : {std::pair{57.0, 3.5}, {89.0, 4.5}, {108.0, 5.0}, {133.0, 6.0}, {159.0, 6.0},
                               {219.0, 8.0}, {273.0, 10.0}})
        all.append({u("无缝管"), u("Φ%1×%2×6m").arg(number(d), number(t)), u("支"), u("20#"), u("优质碳素钢"),
                    tons(pipeKgPerMetre(d, t), 6), 5150, true});
    return all;
}

} // namespace

const QList<SteelItem> &items()
{
    // Initialised on the first call only, with C++ thread-safe static initialisation, so the
    // returned reference stays valid for the program's life.
    static const QList<SteelItem> all = build();
    return all;
}

const QStringList &mills()
{
    static const QStringList names = {u("鞍钢"), u("宝钢"), u("首钢"), u("沙钢"), u("马钢"), u("河钢"), u("日钢"),
                                      u("武钢"), u("莱钢"), u("包钢")};
    return names;
}

} // namespace kesvar::SteelCatalogue
