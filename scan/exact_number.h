// Exact rationals from command-line text: decimals ("0.08", "-1.5e-3") and
// fractions ("1/64"), so that grid points are computed without rounding.
#pragma once

#include <gmpxx.h>

#include <string>

// Reads a decimal [+-]D[.D][e[+-]D] or a fraction [+-]D/D (D: digits) exactly.
// False for anything else (spaces, a zero denominator, an empty part).
bool ReadExactNumber(const std::string& text, mpq_class* value);

// Reads "LO:HI" with two exact numbers.
bool ReadExactRange(const std::string& text, mpq_class* lo, mpq_class* hi);
