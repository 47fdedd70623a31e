// TPersistent: Assign protocol, class naming and the lookup of the streaming interface.
#include "platform/core/Persistent.h"

#include <QMetaObject>

#include "platform/core/Exceptions.h"

namespace vorlane {

// Implements copying by double dispatch: Assign hands control to the source's AssignTo, so a
// source class can support targets that know nothing of it. The default AssignTo calls AssignError
// on the target, which throws with both class names.
QString ClassNameOf(const QMetaObject* MetaObject)
{
    if (!MetaObject)
        return QStringLiteral("nil");
    const char* name = MetaObject->className();
    const char* shortName = name;
    // Stops behind the last "::", so "a::b::TItem" gives "TItem".
    for (const char* p = name; *p; ++p)
        if (p[0] == ':' && p[1] == ':')
            shortName = p + 2;
    return QString::fromLatin1(shortName);
}

QString ClassNameOf(const QObject* Object)
{
    return Object ? ClassNameOf(Object->metaObject()) : QStringLiteral("nil");
}

IStreamableVo* StreamableOf(QObject* Object)
{
    // A cross-cast between the two bases; a null Object gives null.
    return dynamic_cast<IStreamableVo*>(Object);
}

TPersistent::TPersistent(QObject* Parent) : QObject(Parent) { }

TPersistent::~TPersistent() = default;

void TPersistent::Assign(const TPersistent* Source)
{
    // A null source cannot dispatch, so the target reports "nil" itself.
    if (Source)
        Source->AssignTo(this);
    else
        AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) const
{
    Dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent* Source) const
{
    throw EConvertError::CreateFmt(QStringLiteral("Cannot assign a %s to a %s"),
                                   Source ? Source->ClassName() : QStringLiteral("nil"), ClassName());
}

QString TPersistent::GetNamePath() const
{
    return ClassName();
}

void TPersistent::DefineProperties(TFiler* /*Filer*/) { }

QObject* TPersistent::GetOwner() const
{
    return nullptr;
}

} // namespace vorlane
