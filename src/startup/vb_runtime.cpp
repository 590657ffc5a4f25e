// SPDX-License-Identifier: MIT

#include "startup/vb_runtime.h"

#include "startup/errors.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

namespace veldrin {
namespace {

// These blanks are skipped anywhere inside a number, not just before it, so "1 2" reads as 12.
bool isSkippedBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Reads "&H..." or "&O..." after the prefix; values of up to 16 bits are 16-bit whole numbers
// (so "&HFFFF" is -1), longer ones 32-bit.
double radixValue(QStringView text, qsizetype pos, int radix) {
    std::uint64_t value = 0;
    bool any = false;
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (isSkippedBlank(c))
            continue;
        // For octal, the digits 8 and 9 end the number, like any other character.
        const int digit = c.isDigit() ? c.digitValue()
                          : (radix == 16 && c.toUpper() >= u'A' && c.toUpper() <= u'F')
                              ? c.toUpper().unicode() - u'A' + 10
                              : -1;
        if (digit < 0 || digit >= radix)
            break;
        value = value * radix + digit;
        // The check runs after each digit, so the value never goes past 32 bits: "&H100000000"
        // throws.
        if (value > 0xFFFFFFFFull)
            throwOverflow();
        any = true;
    }
    // A prefix with no digits, as in "&H", gives 0.
    if (!any)
        return 0;
    // "&HFFFF" is 0xFFFF and becomes -1 as a 16-bit number. "&H10000" stays 65536, and
    // "&HFFFFFFFF" is -1 as a 32-bit number.
    if (value <= 0xFFFF)
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

} // namespace

// Leading blanks are skipped, then an "&H" or "&O" prefix selects hex or octal. Otherwise a sign,
// digits, one point and one exponent are gathered up to the first other character: " 1 2.5e3x"
// gives "12.5e3", which is 12500.
double Val(QStringView text) {
    qsizetype pos = 0;
    while (pos < text.size() && isSkippedBlank(text[pos]))
        ++pos;
    if (pos + 1 < text.size() && text[pos] == u'&') {
        const QChar r = text[pos + 1].toUpper();
        if (r == u'H')
            return radixValue(text, pos + 2, 16);
        if (r == u'O')
            return radixValue(text, pos + 2, 8);
    }

    // Collect the number's characters without blanks, then let strtod read them.
    std::string number;
    bool digits = false;
    bool point = false;
    bool exponent = false;
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (isSkippedBlank(c))
            continue;
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            number += static_cast<char>(u);
            digits = true;
        } else if ((u == u'+' || u == u'-') && number.empty()) {
            number += static_cast<char>(u);
        } else if (u == u'.' && !point && !exponent) {
            number += '.';
            point = true;
        } else if ((u == u'e' || u == u'E' || u == u'd' || u == u'D') && digits && !exponent) {
            // An exponent counts only when digits follow it.
            qsizetype look = pos + 1;
            while (look < text.size() && isSkippedBlank(text[look]))
                ++look;
            std::string sign;
            if (look < text.size() && (text[look] == u'+' || text[look] == u'-')) {
                sign = static_cast<char>(text[look].unicode());
                ++look;
                while (look < text.size() && isSkippedBlank(text[look]))
                    ++look;
            }
            // "2e" and "2e+" stop before the letter and give 2. The check for '9' turns away
            // non-ASCII digits that isDigit accepts.
            if (look >= text.size() || !text[look].isDigit() || text[look].unicode() > u'9')
                break;
            number += 'e';
            number += sign;
            exponent = true;
            // pos lands just before the first exponent digit, so the loop's ++pos reads it next.
            pos = look - 1;
        } else {
            break;
        }
    }
    // Text without digits, such as "-." or "abc", gives 0.
    if (!digits)
        return 0;
    const double value = std::strtod(number.c_str(), nullptr);
    // A number too large for a double, such as "1e999", becomes infinity and throws.
    if (std::isinf(value))
        throwOverflow();
    return value;
}

// 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The caller's rounding mode is put back afterwards.
double roundHalfEven(double value) {
    // nearbyint follows the current rounding mode, which is to-nearest-even unless changed.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    return r;
}

namespace {
// The value is rounded half to even, then range-checked. NaN or a result outside T throws:
// CInt(32767.5) rounds to 32768 and throws, while CByte(-0.5) rounds to -0 and gives 0.
template <typename T> T wholeNumber(double value) {
    const double r = roundHalfEven(value);
    if (std::isnan(r) || r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        throwOverflow();
    return static_cast<T>(r);
}
} // namespace

std::int16_t CInt(double value) {
    return wholeNumber<std::int16_t>(value);
}

std::int32_t CLng(double value) {
    return wholeNumber<std::int32_t>(value);
}

std::uint8_t CByte(double value) {
    return wholeNumber<std::uint8_t>(value);
}

std::int32_t vbMod(double dividend, double divisor) {
    // Both sides are rounded to 32-bit numbers first: vbMod(5.5, 2) is 6 mod 2, which is 0. The
    // 64-bit arithmetic lets -2147483648 mod -1 give 0.
    const std::int64_t a = CLng(dividend);
    const std::int64_t b = CLng(divisor);
    if (b == 0)
        throwDivisionByZero();
    // The C++ % truncates, so the result takes the sign of the dividend: vbMod(-7, 2) is -1.
    return static_cast<std::int32_t>(a % b);
}

// Only two things in the pattern matter. Each '0' sets a minimum digit count, and any ',' turns on
// thousands grouping. For 1234567.5 and "#,##0" the result is "1,234,568". A zero with no '0' in
// the pattern gives an empty string.
QString formatNumber(double value, QStringView pattern) {
    int zeros = 0;
    bool grouping = false;
    for (QChar c : pattern) {
        if (c == u'0')
            ++zeros;
        else if (c == u',')
            grouping = true;
    }
    const double rounded = std::round(value); // halves away from zero, as the formatter did
    const bool negative = rounded < 0;
    QString digits = QString::number(std::fabs(rounded), 'f', 0);
    if (digits == u"0")
        digits.clear();
    while (digits.size() < zeros)
        digits.prepend(u'0');
    if (grouping) {
        // Commas go in from the right every three digits: "1234567" gets one at 4 and then at 1,
        // giving "1,234,567".
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, u',');
    }
    // A value that rounds to zero prints no sign, because -0.0 < 0 is false.
    if (negative && !digits.isEmpty())
        digits.prepend(u'-');
    return digits;
}

QString formatDate(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy/MM/dd"));
}

QString formatTime(const QDateTime& when) {
    return when.toString(QStringLiteral("HH:mm:ss"));
}

// Whole numbers under 1e15 print as integers, so 3.0 gives "3". Others print with 15 significant
// digits and an uppercase exponent: 1e20 gives "1E+20".
QString plainNumber(double value) {
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15).toUpper();
}

} // namespace veldrin
