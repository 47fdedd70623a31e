#pragma once
// Format(): the platform's message formatting. Specifiers are %s, %d, %u, %x, %f, %g, %e, %n,
// %m and %p with optional index ("%1:s"), "-" for left alignment, width and precision ("%5.2f");
// "%%" is a percent sign. Arguments are any type that converts to QVariant-like values below.
#include <QString>
#include <QVariant>
#include <initializer_list>

namespace vorlane {

//! One argument of Format. Implicit constructors keep call sites short.
class FormatArg
{
public:
    FormatArg(const QString& v) : FValue(v) { }
    FormatArg(const char* v) : FValue(QString::fromUtf8(v)) { }
    FormatArg(QChar v) : FValue(QString(v)) { }
    FormatArg(int v) : FValue(qlonglong(v)) { }
    FormatArg(unsigned v) : FValue(qulonglong(v)) { }
    FormatArg(long v) : FValue(qlonglong(v)) { }
    FormatArg(unsigned long v) : FValue(qulonglong(v)) { }
    FormatArg(long long v) : FValue(qlonglong(v)) { }
    FormatArg(unsigned long long v) : FValue(qulonglong(v)) { }
    FormatArg(double v) : FValue(v) { }
    FormatArg(bool v) : FValue(qlonglong(v ? 1 : 0)) { }
    const QVariant& Value() const { return FValue; }

private:
    QVariant FValue;
};

//! Raises EConvertError ("Format '%s' invalid or incompatible with argument") on a bad specifier.
QString FormatList(const QString& fmt, std::initializer_list<FormatArg> args);

template <typename... Args>
QString Format(const QString& fmt, const Args&... args)
{
    return FormatList(fmt, {FormatArg(args)...});
}

} // namespace vorlane
