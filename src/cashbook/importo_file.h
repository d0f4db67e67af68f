#pragma once

// Numbers as month and totals files write them: the 23-character amount and strict readers.

#include <QByteArray>
#include <QByteArrayView>

namespace cashbook {

/// Width of an amount written in a cash-book file.
inline constexpr int LarghezzaImportoFile = 23;

/// The 23-character scientific form of an amount in month and totals files:
/// blank or "-", one digit, ".", fourteen digits, "E", exponent sign, four digits
/// (" 1.23450000000000E+0003"). Fifteen significant digits: the value is first taken
/// to eighteen digits, then a 16th digit of 5 or more rounds up. A value that is not
/// finite is written as zero.
QByteArray formatFileAmount(double value);

/// Whether the token is a decimal number with "." as the decimal point and an
/// optional exponent ("-12", "1.5", ".5", "1.23450000000000E+0003"), at most 64
/// characters; value is set only on success.
[[nodiscard]] bool parseFileReal(QByteArrayView token, double& value);
/// parseFileReal without its short roads for the written form and for short plain
/// decimals: the general routine the short roads must agree with.
[[nodiscard]] bool parseFileRealFull(QByteArrayView token, double& value);

/// The first token of a number line: leading blanks and tabs skipped, ended by a blank,
/// a tab or the line end; what follows on the line is not looked at. Empty for a blank line.
QByteArrayView firstNumberToken(QByteArrayView line);

/// Whether the token is a decimal 32-bit integer with an optional sign.
[[nodiscard]] bool parseFileInteger(QByteArrayView token, qint32& value);
/// parseFileInteger without its short road for up to nine digits.
[[nodiscard]] bool parseFileIntegerFull(QByteArrayView token, qint32& value);

/// A number line read as parseFileReal(firstNumberToken(line)) reads it, answered only for
/// the written form filling the line; false means "not this form", not "bad": the caller
/// then asks the general readers.
[[nodiscard]] bool quickRealLine(QByteArrayView line, double& value);
/// The same for an integer line of one to nine digits and nothing else.
[[nodiscard]] bool quickIntegerLine(QByteArrayView line, qint32& value);

}  // namespace cashbook
