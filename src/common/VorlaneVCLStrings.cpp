// VorlaneVCL, string and value helpers: locale-aware comparison, sort keys, case and hex
// conversion, variant text and object references in variants.
// Creating a collator is costly and a collator is not safe to share between threads, so each
// thread keeps one per case mode and rebuilds them only when the default locale changes.
#include "common/VorlaneVCL.h"

#include <QCollator>
#include <QLocale>
#include <optional>

namespace vorlane {
namespace {

// Holds the two collators of one thread. They are filled and replaced together, so they share the
// one locale in FLocale.
class CollatorCache
{
public:
    QCollator& Get(bool ignoreCase)
    {
        const QLocale current;
        // FSensitive being empty marks the first use. Testing it alone is enough because
        // FInsensitive is filled in the same step.
        if (!FSensitive || !(FLocale == current)) {
            FLocale = current;
            FSensitive.emplace(current);
            FSensitive->setCaseSensitivity(Qt::CaseSensitive);
            FInsensitive.emplace(current);
            FInsensitive->setCaseSensitivity(Qt::CaseInsensitive);
        }
        return ignoreCase ? *FInsensitive : *FSensitive;
    }

private:
    QLocale FLocale;
    std::optional<QCollator> FSensitive;
    std::optional<QCollator> FInsensitive;
};

QCollator& ThreadCollator(bool ignoreCase)
{
    // The reference handed out points into this thread's cache, so it must not be passed to
    // another thread or kept across a change of the default locale.
    thread_local CollatorCache cache;
    return cache.Get(ignoreCase);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

int LocaleCompareStrVo(const QString& S1, const QString& S2, int PartialLength, bool IgnoreCase)
{
    QStringView a(S1);
    QStringView b(S2);
    // QStringView::first needs a length within the view, hence the clamp: with PartialLength 5,
    // "abc" takes part with its 3 characters and "abcdefg" with "abcde".
    if (PartialLength > 0) {
        a = a.first(std::min<qsizetype>(PartialLength, a.size()));
        b = b.first(std::min<qsizetype>(PartialLength, b.size()));
    }
    const int r = ThreadCollator(IgnoreCase).compare(a, b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

QCollatorSortKey LocaleSortKeyVo(const QString& S, bool IgnoreCase)
{
    return ThreadCollator(IgnoreCase).sortKey(S);
}

QString AnsiUpperCaseVo(const QString& S)
{
    return QLocale().toUpper(S);
}

QString AnsiLowerCaseVo(const QString& S)
{
    return QLocale().toLower(S);
}

QByteArray HexToBinVo(const QString& Text)
{
    const QByteArray text = Text.toLatin1();
    // Integer division drops an unpaired digit: "4A7" gives one byte, 0x4A, and the "7" is not
    // even checked for being a hex digit.
    QByteArray result(text.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < result.size(); ++i) {
        const int hi = HexDigit(text[2 * i]);
        const int lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            // The high digit is reported first when both are wrong. For "4G", i is 0 and only lo
            // fails, so bad is 1 and the message says position 2.
            const qsizetype bad = hi < 0 ? 2 * i : 2 * i + 1;
            throw EConvertError(Format("Invalid hexadecimal digit at position %d", qlonglong(bad) + 1));
        }
        result[i] = char((hi << 4) | lo);
    }
    return result;
}

QString VarToAnsiStrVo(const Variant& V)
{
    return V.IsNullOrEmpty() ? QString() : VarToStr(V);
}

Variant RefObjectToVariantVo(QObject* RefObject)
{
    if (!RefObject)
        return Variant::FromInterface(nullptr);
    return Variant::FromInterface(IntfPtr<IInterfaceVo>(new TInterfacedObjectWrapper(RefObject)));
}

QObject* VariantToRefObjectVo(const Variant& V)
{
    if (V.IsNullOrEmpty())
        return nullptr;
    // The local intf stays in scope while ref, a plain pointer into the same object, is used.
    const IntfPtr<IInterfaceVo> intf = V.AsInterface();
    const auto* ref = dynamic_cast<const IObjectReferenceVo*>(intf.get());
    return ref ? ref->RefObject() : nullptr;
}

QString BinToHexVo(const QByteArray& Bytes)
{
    return QString::fromLatin1(Bytes.toHex().toUpper());
}

} // namespace vorlane
