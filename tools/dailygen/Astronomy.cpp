/*
 * Computes the moments of new moons and of the Sun reaching a given longitude, as Julian days in
 * dynamical time, with two helpers for going between these and civil dates. The Sun's place comes
 * from summing tables of cosine terms in powers of time and then adding small corrections;
 * SunLongitudeMoment inverts that function by stepping towards the wanted angle. NewMoon is a
 * closed formula in the lunation number, and LunationNear searches it for the nearest moment.
 * Nothing here keeps changing state, so the functions can be called in any order and from several
 * threads.
 */
#include "Astronomy.h"

#include <cmath>
#include <iterator>

namespace Quillhaven::Tools::Astronomy {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEG = PI / 180.0;
constexpr double J2000 = 2451545.0;

// fmod keeps the sign of its argument, so -30 stays -30 and needs the 360 added to give 330.
double Normalize(double degrees) {
    double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// One periodic term of a VSOP87 series: a * cos(b + c * tau), a in 1e-8 radians or AU.
struct Term {
    double a, b, c;
};

template <std::size_t N>
double Sum(const Term (&terms)[N], double tau) {
    double s = 0;
    for (const auto& t : terms) s += t.a * std::cos(t.b + t.c * tau);
    return s;
}

// The Earth's heliocentric longitude (L0-L5), latitude (B0, B1) and radius (R0-R2), abbreviated as
// Meeus gives them; the terms left out are below 0.1" each.
const Term L0[] = {
    {175347046, 0, 0},           {3341656, 4.6692568, 6283.07585},
    {34894, 4.6261, 12566.1517}, {3497, 2.7441, 5753.3849},
    {3418, 2.8289, 3.5231},      {3136, 3.6277, 77713.7715},
    {2676, 4.4181, 7860.4194},   {2343, 6.1352, 3930.2097},
    {1324, 0.7425, 11506.7698},  {1273, 2.0371, 529.691},
    {1199, 1.1096, 1577.3435},   {990, 5.233, 5884.927},
    {902, 2.045, 26.298},        {857, 3.508, 398.149},
    {780, 1.179, 5223.694},      {753, 2.533, 5507.553},
    {505, 4.583, 18849.228},     {492, 4.205, 775.523},
    {357, 2.92, 0.067},          {317, 5.849, 11790.629},
    {284, 1.899, 796.298},       {271, 0.315, 10977.079},
    {243, 0.345, 5486.778},      {206, 4.806, 2544.314},
    {205, 1.869, 5573.143},      {202, 2.458, 6069.777},
    {156, 0.833, 213.299},       {132, 3.411, 2942.463},
    {126, 1.083, 20.775},        {115, 0.645, 0.98},
    {103, 0.636, 4694.003},      {102, 0.976, 15720.839},
    {102, 4.267, 7.114},         {99, 6.21, 2146.17},
    {98, 0.68, 155.42},          {86, 5.98, 161000.69},
    {85, 1.3, 6275.96},          {85, 3.67, 71430.7},
    {80, 1.81, 17260.15},        {79, 3.04, 12036.46},
    {75, 1.76, 5088.63},         {74, 3.5, 3154.69},
    {74, 4.68, 801.82},          {70, 0.83, 9437.76},
    {62, 3.98, 8827.39},         {61, 1.82, 7084.9},
    {57, 2.78, 6286.6},          {56, 4.39, 14143.5},
    {56, 3.47, 6279.55},         {52, 0.19, 12139.55},
    {52, 1.33, 1748.02},         {51, 0.28, 5856.48},
    {49, 0.49, 1194.45},         {41, 5.37, 8429.24},
    {41, 2.4, 19651.05},         {39, 6.17, 10447.39},
    {37, 6.04, 10213.29},        {37, 2.57, 1059.38},
    {36, 1.71, 2352.87},         {36, 1.78, 6812.77},
    {33, 0.59, 17789.85},        {30, 0.44, 83996.85},
    {30, 2.74, 1349.87},         {25, 3.16, 4690.48},
};
// Goes with the first power of tau, L2 with its square and so on. The first row has c = 0 and so
// is a constant rate: 6283.32 radians in a thousand years, a little over 1000 turns.
const Term L1[] = {
    {628331966747, 0, 0},       {206059, 2.678235, 6283.07585},
    {4303, 2.6351, 12566.1517}, {425, 1.59, 3.523},
    {119, 5.796, 26.298},       {109, 2.966, 1577.344},
    {93, 2.59, 18849.23},       {72, 1.14, 529.69},
    {68, 1.87, 398.15},         {67, 4.41, 5507.55},
    {59, 2.89, 5223.69},        {56, 2.17, 155.42},
    {45, 0.4, 796.3},           {36, 0.47, 775.52},
    {29, 2.65, 7.11},           {21, 5.34, 0.98},
    {19, 1.85, 5486.78},        {19, 4.97, 213.3},
    {17, 2.99, 6275.96},        {16, 0.03, 2544.31},
    {16, 1.43, 2146.17},        {15, 1.21, 10977.08},
    {12, 2.83, 1748.02},        {12, 3.26, 5088.63},
    {12, 5.27, 1194.45},        {12, 2.08, 4694},
    {11, 0.77, 553.57},         {10, 1.3, 6286.6},
    {10, 4.24, 1349.87},        {9, 2.7, 242.73},
    {9, 5.64, 951.72},          {8, 5.3, 2352.87},
    {6, 2.65, 9437.76},         {6, 4.67, 4690.48},
};
const Term L2[] = {
    {52919, 0, 0},      {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152}, {27, 0.05, 3.52},   {16, 5.19, 26.3},
    {16, 3.68, 155.42}, {10, 0.76, 18849.23},      {9, 2.06, 77713.77},     {7, 0.83, 775.52},  {5, 4.66, 1577.34},
    {4, 1.03, 7.11},    {4, 3.44, 5573.14},        {3, 5.14, 796.3},        {3, 6.05, 5507.55}, {3, 1.19, 242.73},
    {3, 6.12, 529.69},  {3, 0.31, 398.15},         {3, 2.28, 553.57},       {2, 4.38, 5223.69}, {2, 3.75, 0.98},
};
const Term L3[] = {
    {289, 5.844, 6283.076}, {35, 0, 0},         {17, 5.49, 12566.15}, {3, 5.2, 155.42},
    {1, 4.72, 3.52},        {1, 5.3, 18849.23}, {1, 5.97, 242.73},
};
const Term L4[] = {{114, 3.142, 0}, {8, 4.13, 6283.08}, {1, 3.84, 12566.15}};
const Term L5[] = {{1, 3.14, 0}};
const Term B0[] = {
    {280, 3.199, 84334.662}, {102, 5.422, 5507.553}, {80, 3.88, 5223.69}, {44, 3.7, 2352.87}, {32, 4, 1577.34},
};
const Term B1[] = {{9, 3.9, 5507.55}, {6, 1.73, 5223.69}};
const Term R0[] = {
    {100013989, 0, 0},         {1670700, 3.0984635, 6283.07585}, {13956, 3.05525, 12566.1517}, {3084, 5.1985, 77713.7715},
    {1628, 1.1739, 5753.3849}, {1576, 2.8469, 7860.4194},        {925, 5.453, 11506.77},       {542, 4.564, 3930.21},
    {472, 3.661, 5884.927},
};
const Term R1[] = {{103019, 1.10749, 6283.07585}, {1721, 1.0644, 12566.1517}, {702, 3.142, 0}};
const Term R2[] = {{4359, 5.7846, 6283.0758}, {124, 5.579, 12566.152}};

// Nutation in longitude in arc seconds (the four largest terms, good to 0.5").
double NutationInLongitude(double t) {
    // t counts Julian centuries here, while Sum takes thousands of years; mixing them up would
    // make these angles run ten times too fast or too slow.
    double omega = (125.04452 - 1934.136261 * t) * DEG;
    double sunMean = (280.4665 + 36000.7698 * t) * DEG;
    double moonMean = (218.3165 + 481267.8813 * t) * DEG;
    return -17.20 * std::sin(omega) - 1.32 * std::sin(2 * sunMean) - 0.23 * std::sin(2 * moonMean) + 0.21 * std::sin(2 * omega);
}

}  // namespace

double SunApparentLongitude(double jde) {
    // Thousands of Julian years since J2000; t below is the same span in centuries. For jde
    // 2488070, which is 36525 days later, tau is 0.1 and t is 1.
    double tau = (jde - J2000) / 365250.0;
    double t = tau * 10;
    // The nesting multiplies L1 by tau, L2 by tau squared and so on up to L5 without computing
    // powers. The tables are in units of 1e-8, hence the division.
    double l = (Sum(L0, tau) +
                tau * (Sum(L1, tau) + tau * (Sum(L2, tau) + tau * (Sum(L3, tau) + tau * (Sum(L4, tau) + tau * Sum(L5, tau)))))) /
               1e8;
    double b = (Sum(B0, tau) + tau * Sum(B1, tau)) / 1e8;
    double r = (Sum(R0, tau) + tau * (Sum(R1, tau) + tau * Sum(R2, tau))) / 1e8;
    // Geocentric: the Earth seen from the Sun turned round.
    double theta = l / DEG + 180.0;
    double beta = -b / DEG;
    // From the dynamical to the FK5 frame.
    double lambdaPrime = (theta - 1.397 * t - 0.00031 * t * t) * DEG;
    double fk5 = -0.09033 + 0.03916 * (std::cos(lambdaPrime) + std::sin(lambdaPrime)) * std::tan(beta * DEG);
    // In arc seconds, like fk5 and the nutation, so the three can be added and divided by 3600
    // together to give degrees. A larger distance r makes it smaller.
    double aberration = -20.4898 / r;
    return Normalize(theta + (fk5 + NutationInLongitude(t) + aberration) / 3600.0);
}

double SunLongitudeMoment(double degrees, double nearJde) {
    double jde = nearJde;
    for (int i = 0; i < 20; ++i) {
        // remainder gives the short way round, from -180 to 180. With a target of 0 and the Sun at
        // 359 the step is +1 degree, where a plain difference would go back almost a year.
        double diff = std::remainder(degrees - SunApparentLongitude(jde), 360.0);
        // The Sun moves about 360 / 365.2422 degrees a day; a faster or slower day only costs a step.
        jde += diff * 365.2422 / 360.0;
        // Tested after the step, so the last correction is kept. 1e-7 degrees is about 0.009
        // seconds of time; if 20 rounds do not get there, the last value is returned all the same.
        if (std::fabs(diff) < 1e-7) break;
    }
    return jde;
}

double NewMoon(int lunation) {
    double k = lunation;
    double t = k / 1236.85;
    double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    // The mean new moon, from an even month of 29.53 days; c and a below are corrections to it in
    // days.
    double jde = 2451550.09766 + 29.530588861 * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
    // Scales terms that hold the Sun's mean anomaly m: once for a single m, squared for 2 * m. The
    // smallest ones go without it.
    double e = 1 - 0.002516 * t - 0.0000074 * t2;
    double m = (2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3) * DEG;
    double mp = (201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4) * DEG;
    double f = (160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4) * DEG;
    double omega = (124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3) * DEG;
    // The first term alone moves the moment by up to 0.4072 days, almost ten hours, enough to
    // change the calendar day.
    double c = -0.40720 * std::sin(mp) + 0.17241 * e * std::sin(m) + 0.01608 * std::sin(2 * mp) + 0.01039 * std::sin(2 * f) +
               0.00739 * e * std::sin(mp - m) - 0.00514 * e * std::sin(mp + m) + 0.00208 * e * e * std::sin(2 * m) -
               0.00111 * std::sin(mp - 2 * f) - 0.00057 * std::sin(mp + 2 * f) + 0.00056 * e * std::sin(2 * mp + m) -
               0.00042 * std::sin(3 * mp) + 0.00042 * e * std::sin(m + 2 * f) + 0.00038 * e * std::sin(m - 2 * f) -
               0.00024 * e * std::sin(2 * mp - m) - 0.00017 * std::sin(omega) - 0.00007 * std::sin(mp + 2 * m) +
               0.00004 * std::sin(2 * mp - 2 * f) + 0.00004 * std::sin(3 * m) + 0.00003 * std::sin(mp + m - 2 * f) +
               0.00003 * std::sin(2 * mp + 2 * f) - 0.00003 * std::sin(mp + m + 2 * f) + 0.00003 * std::sin(mp - m + 2 * f) -
               0.00002 * std::sin(mp - m - 2 * f) - 0.00002 * std::sin(3 * mp + m) + 0.00002 * std::sin(4 * mp);
    // The planetary arguments.
    struct Planetary {
        double coefficient, start, perLunation;
    };
    static const Planetary PLANETARY[] = {
        {0.000325, 299.77, 0.107408},  {0.000165, 251.88, 0.016321}, {0.000164, 251.83, 26.651886},
        {0.000126, 349.42, 36.412478}, {0.000110, 84.66, 18.206239}, {0.000062, 141.74, 53.303771},
        {0.000060, 207.14, 2.453732},  {0.000056, 154.84, 7.306860}, {0.000047, 34.52, 27.261239},
        {0.000042, 207.19, 0.121824},  {0.000040, 291.34, 1.844379}, {0.000037, 161.72, 24.198154},
        {0.000035, 239.56, 25.513099}, {0.000023, 331.55, 3.592518},
    };
    double a = 0;
    for (std::size_t i = 0; i < std::size(PLANETARY); ++i) {
        const auto& p = PLANETARY[i];
        // Only the first row has a part that grows with t2. It is applied by index, so that row
        // has to stay first.
        double arg = p.start + p.perLunation * k - (i == 0 ? 0.009173 * t2 : 0.0);
        a += p.coefficient * std::sin(arg * DEG);
    }
    return jde + c + a;
}

int LunationNear(double jde) {
    // Rounds to the nearest mean lunation: for jde 2451580 the quotient is 29.90234 / 29.530588861
    // = 1.01, so k starts at 1.
    int k = static_cast<int>(std::lround((jde - 2451550.09766) / 29.530588861));
    // The mean lunation can be off by up to half a day from the true one; settle on the nearest.
    while (NewMoon(k) - jde > 29.530588861 / 2) --k;
    while (jde - NewMoon(k) > 29.530588861 / 2) ++k;
    return k;
}

// Picks a polynomial by period, since the Earth's rotation is uneven. For 2010 the second one
// gives 62.92 + 3.2217 + 0.5589, about 66.7 seconds.
double DeltaTSeconds(double year) {
    if (year < 2005) {
        double t = year - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * t * t * t * t +
               0.00002373599 * t * t * t * t * t;
    }
    if (year < 2050) {
        double t = year - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    double u = (year - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - year);
}

double JulianDay(int year, int month, int day) {
    // January and February count as months 13 and 14 of the year before, so that a leap day falls
    // at the end of the counted year.
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    int a = year / 100;
    int b = 2 - a + a / 4;
    // For 1 January 2000 year is 1999, month 13 and b is -13: 2452653 + 428 + 1 - 13 - 1524.5 =
    // 2451544.5. The half is there because Julian days begin at noon.
    return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5;
}

}  // namespace Quillhaven::Tools::Astronomy
