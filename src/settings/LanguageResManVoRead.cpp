// Reading language texts into components: the stream reader that binds only what exists, the
// external files and the embedded resources, and the built-in texts a switch starts from.
// A language file is untrusted input: it is checked as a component stream (sizes, nesting,
// value kinds) by the platform's reader, it may only name the component's class, its existing
// named children and their published properties, and it never creates an object.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/ExceptionGuard.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyInfo.h"
#include "platform/core/Streams.h"
#include "platform/streaming/ObjectText.h"
#include "platform/streaming/Reader.h"
#include "settings/LanguageResManVo.h"

namespace vorlane {

namespace {

//! Larger files are refused before they are read: no language needs that much text.
constexpr qint64 MaxLanguageFileSize = 16 * 1024 * 1024;

QObject* FindNamedChild(QObject* Parent, const QString& Name)
{
    if (auto* component = qobject_cast<TComponent*>(Parent))
        if (TComponent* found = component->FindComponent(Name))
            return found;
    return Name.isEmpty() ? nullptr : Parent->findChild<QObject*>(Name);
}

//! Reads one object of the binary form into Target (the root) or into the named child of
//! Parent, then its children the same way.
void ReadBoundObject(TReader& Reader, QObject* Parent, QObject* Target, int Depth)
{
    if (Depth > MaxStreamNesting)
        throw EReadError(QStringLiteral("Stream read error"));
    TFilerFlags flags;
    int childPos = 0;
    Reader.ReadPrefix(flags, childPos);
    const QString className = Reader.ReadStr();
    const QString name = Reader.ReadStr();
    QObject* object = Target ? Target : FindNamedChild(Parent, name);
    if (!object)
        throw EReadError::CreateFmt(QStringLiteral("Component %s not found"), name);
    if (!InheritsClassName(object->metaObject(), className))
        throw EReadError::CreateFmt(QStringLiteral("Cannot read a %s into a %s"), className, ClassNameOf(object));
    Reader.ReadPropertiesInto(object);
    while (!Reader.EndOfList())
        ReadBoundObject(Reader, object, nullptr, Depth + 1);
    Reader.ReadListEnd();
}

void ReadBoundComponent(TStream* Binary, QObject* Component)
{
    TReader reader(Binary);
    reader.SetRoot(Component);
    reader.ReadSignature();
    ReadBoundObject(reader, nullptr, Component, 0);
}

} // namespace

// ---- built-in texts ----

void TResObjectVo::SaveBuiltInTexts()
{
    FBuiltInTexts.clear();
    QObject* component = FRefResObject.data();
    if (!component)
        return;
    QList<QObject*> objects{component};
    for (QObject* child : component->findChildren<QObject*>())
        if (!child->objectName().isEmpty())
            objects.append(child);
    for (QObject* object : std::as_const(objects))
        for (const TPropertyInfo& info : PublishedProperties(object->metaObject()))
            if (info.Kind == pkString && info.IsWritable() && info.Meta.isStored())
                FBuiltInTexts.push_back({object, &info, GetStrProp(object, info)});
}

void TResObjectVo::RestoreBuiltInTexts() const
{
    for (const TSavedText& saved : FBuiltInTexts)
        if (saved.Object && GetStrProp(saved.Object, *saved.Info) != saved.Value)
            SetStrProp(saved.Object, *saved.Info, saved.Value);
}

// ---- reading ----

void TLanguageResourceManagerVo::ReadComponentFromStream(QObject* Component, TStream* Stream)
{
    const TStreamOriginalFormat format = TestStreamFormat(Stream);
    if (format == sofUnknown)
        throw EReadError(QStringLiteral("Invalid stream format."));
    if (format == sofBinary) {
        ReadBoundComponent(Stream, Component);
        return;
    }
    TMemoryStream binary;
    ObjectTextToBinary(Stream, &binary);
    binary.SetPosition(0);
    try {
        ReadBoundComponent(&binary, Component);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
        // What was read before the bad value stays; the rest of this file is skipped.
        HandleException();
    }
}

void TLanguageResourceManagerVo::ReadStreamFile(QObject* Component, const QString& FilePath)
{
    QFile file(FilePath);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError::CreateFmt(QStringLiteral("Cannot open file \"%s\". %s"), FilePath, file.errorString());
    if (file.size() > MaxLanguageFileSize)
        throw EReadError::CreateFmt(QStringLiteral("Language file \"%s\" is too large"), FilePath);
    TBytesStream stream(file.read(MaxLanguageFileSize + 1));
    ReadComponentFromStream(Component, &stream);
}

void TLanguageResourceManagerVo::ReadComponentResource(QObject* Component, const QString& ResourceName)
{
    if (FResourcePlacement == lrpEmbeddedVo)
        ReadComponentEmbeddedResource(Component);
    else
        ReadComponentExternalResource(Component, ResourceName);
}

void TLanguageResourceManagerVo::ReadComponentEmbeddedResource(QObject* Component)
{
    if (!Component || FActiveLanguageAbbr.isEmpty())
        return;
    const QString wanted = ClassNameOf(Component) + QLatin1Char('_') + FActiveLanguageAbbr;
    ReadMatchingFile(Component, QDir(FEmbeddedResourceRoot), {wanted, wanted + QStringLiteral(".dfm")});
}

void TLanguageResourceManagerVo::ReadComponentExternalResource(QObject* Component, const QString& ResourceName)
{
    if (FActiveLanguageAbbr.isEmpty())
        throw Exception(QStringLiteral("ActiveLanguage is not defined"));
    if (!Component)
        return;
    ReadMatchingFile(Component, QDir(FResourceFolderPath),
                     {ResourceName + QLatin1Char('.') + FActiveLanguageAbbr + QStringLiteral(".dfm")});
}

// The abbreviation is one of the listed ones; names are matched among the folder's files
// ignoring case, as the list was built.
void TLanguageResourceManagerVo::ReadMatchingFile(QObject* Component, const QDir& Folder, const QStringList& Names)
{
    for (const QString& file : Folder.entryList(QDir::Files, QDir::Name)) {
        if (!Names.contains(file, Qt::CaseInsensitive))
            continue;
        QPointer<QObject> guard(Component);
        ReadStreamFile(Component, Folder.filePath(file));
        if (guard)
            NotifyConsumerChange(Component);
        return;
    }
}

void TLanguageResourceManagerVo::ReadObjectResource(TResObjectVo* ObjectRes)
{
    QObject* component = ObjectRes ? ObjectRes->RefResObject() : nullptr;
    if (!component)
        return;
    ObjectRes->RestoreBuiltInTexts();
    const QString fileBase = ObjectRes->ExtResourceFileName();
    ReadComponentResource(component, fileBase);
}

} // namespace vorlane
