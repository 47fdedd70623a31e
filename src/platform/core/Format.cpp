/*
 * Builds text from a format string and a list of typed arguments. FormatList copies plain
 * characters and, at a '%', reads index, '-', width, precision and type in that order into a
 * TConversion. FormatOne renders the argument by type and precision, and FormatList pads the
 * result to the width. One cursor into the arguments runs through the whole string. Any mismatch
 * ends in InvalidFormat, which throws, so no partial text is returned.
 */
#include "platform/core/Format.h"

#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"

#include <vector>

namespace vorlane {
namespace {

[[noreturn]] void InvalidFormat(const QString& fmt)
{
    // Built with QString::arg and not with this formatter, so that reporting a bad format cannot
    // fail on a format again.
    throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(fmt));
}

// -1 means not given, which differs from 0: "%.0s" yields an empty text, "%s" the whole one.
struct TConversion
{
    bool leftAlign = false;
    int width = -1;
    int precision = -1;
    QChar type;
};

// Reads a number, or '*' taking it from the argument list.
int ReadNumber(const QString& fmt, qsizetype& i, const std::vector<FormatArg>& args, size_t& next)
{
    if (i < fmt.size() && fmt[i] == u'*') {
        ++i;
        if (next >= args.size())
            InvalidFormat(fmt);
        return args[next++].Value().toInt();
    }
    int n = -1;
    while (i < fmt.size() && fmt[i].isDigit()) {
        n = (n < 0 ? 0 : n) * 10 + fmt[i].digitValue();
        // Stops long before int could overflow, and keeps a format from asking for enormous
        // padding.
        if (n > 100000)
            InvalidFormat(fmt);
        ++i;
    }
    return n;
}

// Only the two 64-bit types count as integers, so a double given to "%d" raises and is not
// truncated.
bool IsIntegral(const QVariant& v)
{
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::ULongLong;
}

QString FormatOne(const QString& fmt, const TConversion& conv, const FormatArg& arg)
{
    const QVariant& v = arg.Value();
    switch (conv.type.toLower().unicode()) {
    case u's': {
        if (v.typeId() != QMetaType::QString)
            InvalidFormat(fmt);
        QString s = v.toString();
        // For text the precision is a maximum length: "%.3s" keeps the first three characters.
        return conv.precision >= 0 ? s.left(conv.precision) : s;
    }
    case u'd':
    case u'u': {
        if (!IsIntegral(v))
            InvalidFormat(fmt);
        QString s = v.typeId() == QMetaType::ULongLong ? QString::number(v.toULongLong())
                                                       : QString::number(v.toLongLong());
        // Precision is the minimum number of digits.
        const bool neg = s.startsWith(u'-');
        // The sign is set aside so that the zeros go between it and the digits: "%.5d" with -42
        // gives "-00042".
        QString digits = neg ? s.mid(1) : s;
        if (conv.precision > digits.size())
            digits = QString(conv.precision - digits.size(), u'0') + digits;
        return neg ? u'-' + digits : digits;
    }
    case u'x': {
        if (!IsIntegral(v))
            InvalidFormat(fmt);
        QString s = QString::number(v.toULongLong(), 16).toUpper();
        if (conv.precision > s.size())
            s = QString(conv.precision - s.size(), u'0') + s;
        return s;
    }
    case u'p': {
        if (!IsIntegral(v))
            InvalidFormat(fmt);
        return QString::number(v.toULongLong(), 16).toUpper().rightJustified(16, u'0');
    }
    case u'f':
    case u'e':
    case u'g':
    case u'n':
    case u'm': {
        // Only text is refused. An integer is accepted and converted to double, which rounds
        // beyond 2^53.
        if (v.typeId() == QMetaType::QString)
            InvalidFormat(fmt);
        const double d = v.toDouble();
        const QChar t = conv.type.toLower();
        const TFormatSettings& fs = FormatSettings();
        if (t == u'e') // "1.2E+003": precision significant digits, at least 3 exponent digits
            return FloatToStrF(d, ffExponent, conv.precision < 0 ? 15 : qBound(1, conv.precision, 18), 3, fs);
        if (t == u'g')
            return FloatToStrF(d, ffGeneral, conv.precision < 0 ? 15 : qBound(1, conv.precision, 18), 3, fs);
        if (t == u'm') {
            // Money in the current settings' currency pattern, CurrencyDecimals by default.
            const int digits = conv.precision < 0 ? fs.CurrencyDecimals : qMin(conv.precision, 18);
            return FloatToStrF(d, ffCurrency, 18, digits, fs);
        }
        // Two decimals unless given, at most 18.
        const int prec = conv.precision < 0 ? 2 : qMin(conv.precision, 18);
        if (t == u'f')
            return FloatToStrF(d, ffFixed, 18, prec, fs);
        // n: grouped with the current settings' separators.
        return FloatToStrF(d, ffNumber, 18, prec, fs);
    }
    default: InvalidFormat(fmt);
    }
}

} // namespace

QString FormatList(const QString& fmt, std::initializer_list<FormatArg> list)
{
    // Copied into a vector because arguments are reached by index, which an initializer list does
    // not offer.
    const std::vector<FormatArg> args(list);
    QString out;
    out.reserve(fmt.size() + 16);
    size_t next = 0;
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        const QChar ch = fmt[i];
        if (ch != u'%') {
            out += ch;
            continue;
        }
        if (++i >= fmt.size())
            InvalidFormat(fmt);
        if (fmt[i] == u'%') {
            out += u'%';
            continue;
        }
        TConversion conv;
        // An index prefix "n:" selects the argument.
        qsizetype save = i;
        // In "%8d" the 8 is read here, but no ':' follows, so the position goes back and the same
        // digits are read again as the width.
        int index = ReadNumber(fmt, i, args, next);
        if (i < fmt.size() && fmt[i] == u':' && index >= 0) {
            // Moves the cursor for good: after "%1:s" a plain "%s" takes argument 2. An index past
            // the end is caught by the check before the conversion.
            next = size_t(index);
            ++i;
        } else {
            i = save;
        }
        if (i < fmt.size() && fmt[i] == u'-') {
            conv.leftAlign = true;
            ++i;
        }
        conv.width = ReadNumber(fmt, i, args, next);
        if (i < fmt.size() && fmt[i] == u'.') {
            ++i;
            conv.precision = ReadNumber(fmt, i, args, next);
            // A '.' without digits means precision 0, so "%.f" prints no decimals.
            if (conv.precision < 0)
                conv.precision = 0;
        }
        // Catches a format that ends before its type letter and one that asks for more arguments
        // than it got. Surplus arguments are ignored.
        if (i >= fmt.size() || next >= args.size())
            InvalidFormat(fmt);
        conv.type = fmt[i];
        QString s = FormatOne(fmt, conv, args[next++]);
        // Width is a minimum: a longer text is never cut.
        if (conv.width > s.size())
            s = conv.leftAlign ? s.leftJustified(conv.width) : s.rightJustified(conv.width);
        out += s;
    }
    return out;
}

} // namespace vorlane
