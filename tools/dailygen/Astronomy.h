#pragma once

// The Sun and the Moon as far as a calendar needs them: the moments of the new moons and of the Sun
// reaching a given apparent longitude (the solar terms). Times are Julian Ephemeris Days (TT);
// the algorithms and their series are the standard ones of Jean Meeus, "Astronomical Algorithms"
// (2nd ed.), good to a few seconds of time over this century.
namespace Quillhaven::Tools::Astronomy {

// The Sun's apparent geocentric longitude in degrees [0, 360): VSOP87 (abbreviated), FK5,
// nutation in longitude and aberration.
double SunApparentLongitude(double jde);
// The moment nearest `nearJde` (within about a month) when the apparent longitude is `degrees`.
double SunLongitudeMoment(double degrees, double nearJde);
// The new moon of lunation k (0 is the one of 6 January 2000; k grows by one a lunation).
double NewMoon(int k);
// The lunation whose new moon is nearest the moment.
int LunationNear(double jde);
// TT - UT in seconds for a moment of that (fractional) year, from the Espenak-Meeus polynomials
// (1986-2150).
double DeltaTSeconds(double year);
// Julian Day at 0h of a day of the Gregorian calendar.
double JulianDay(int year, int month, int day);

}  // namespace Quillhaven::Tools::Astronomy
