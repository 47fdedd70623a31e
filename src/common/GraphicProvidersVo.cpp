/*
 * Turns stored image bytes into a QImage, choosing the decoder by asking a list of providers about
 * the first bytes. A blob field is read into memory by GraphicFromBlobFieldVo, which hands the
 * bytes to GraphicFromBytesVo; that function skips a valid header, picks the class and decodes.
 * The provider list is one static object shared by all calls and changed without a lock, so
 * registration and loading must not run at the same time. Graphic classes are passed around as
 * pointers to constants that live as long as the program.
 */
#include "common/GraphicProvidersVo.h"

#include "common/VorlaneVCL.h"
#include "platform/db/BlobStream.h"
#include "platform/db/DataSet.h"
#include "platform/db/FieldTypes.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <utility>

namespace vorlane {
namespace {

const TGraphicClassVo kBitmapClass{"TBitmap", "BMP"};
const TGraphicClassVo kJPEGClass{"TJPEGImage", "JPEG"};

struct ProviderEntry
{
    std::type_index Class;
    std::unique_ptr<TGraphicProviderVo> Provider;
};

std::vector<ProviderEntry>& Providers()
{
    // Built on first use, so a registration made during static initialisation elsewhere finds the
    // two standard entries already there.
    static std::vector<ProviderEntry> list = [] {
        // The entries are pushed one by one because an initialiser list would copy them, and a
        // unique_ptr cannot be copied.
        std::vector<ProviderEntry> l;
        l.push_back({std::type_index(typeid(TJPEGGraphicProviderVo)), std::make_unique<TJPEGGraphicProviderVo>()});
        l.push_back({std::type_index(typeid(TBMPGraphicProviderVo)), std::make_unique<TBMPGraphicProviderVo>()});
        return l;
    }();
    return list;
}

bool StartsWith(QByteArrayView start, unsigned char b0, unsigned char b1)
{
    // The size test comes first, so empty or one-byte input is simply not recognised. The casts
    // matter where char is signed: 0xFF would otherwise read as -1 and never equal 255.
    return start.size() >= 2 && static_cast<unsigned char>(start[0]) == b0
           && static_cast<unsigned char>(start[1]) == b1;
}

} // namespace

const TGraphicClassVo* BitmapGraphicClassVo()
{
    return &kBitmapClass;
}

const TGraphicClassVo* JPEGGraphicClassVo()
{
    return &kJPEGClass;
}

const TGraphicClassVo* TBMPGraphicProviderVo::GetImageClassForStream(QByteArrayView Start) const
{
    return StartsWith(Start, 0x42, 0x4D) ? &kBitmapClass : nullptr;
}

const TGraphicClassVo* TJPEGGraphicProviderVo::GetImageClassForStream(QByteArrayView Start) const
{
    return StartsWith(Start, 0xFF, 0xD8) ? &kJPEGClass : nullptr;
}

void RegisterGraphicProviderVo(std::type_index Class, std::unique_ptr<TGraphicProviderVo> Provider)
{
    auto& list = Providers();
    // A class that is listed already keeps its provider and its place, and the one passed in is
    // destroyed on return. A null provider is ignored, so the loops over the list need no null
    // test.
    const bool listed = std::any_of(list.begin(), list.end(), [&](const ProviderEntry& e) { return e.Class == Class; });
    if (!listed && Provider)
        list.insert(list.begin(), ProviderEntry{Class, std::move(Provider)});
}

void UnregisterGraphicProviderVo(std::type_index Class)
{
    auto& list = Providers();
    // Destroys the provider, so pointers to it from an earlier GraphicProvidersVo call become
    // invalid. A class that is not listed changes nothing.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const ProviderEntry& e) { return e.Class == Class; }),
               list.end());
}

std::vector<const TGraphicProviderVo*> GraphicProvidersVo()
{
    // The pointers are not owned by the caller. Later registrations shift the entries but not the
    // providers they point to.
    std::vector<const TGraphicProviderVo*> result;
    for (const ProviderEntry& e : Providers())
        result.push_back(e.Provider.get());
    return result;
}

qsizetype GraphicHeaderOffsetVo(QByteArrayView Data, bool HasGraphicHeader)
{
    if (!HasGraphicHeader || Data.size() < 8)
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(Data.data());
    const quint16 count = qFromLittleEndian<quint16>(p);
    const quint16 type = qFromLittleEndian<quint16>(p + 2);
    const quint32 size = qFromLittleEndian<quint32>(p + 4);
    // For example, 108 bytes starting 01 00 00 01 64 00 00 00 give count 1, type 0x0100 and size
    // 100 = 108 - 8, so the image starts at 8. One byte more or less in Data gives 0, and the
    // bytes are taken as an image without a header.
    return count == 1 && type == 0x0100 && qint64(size) == qint64(Data.size()) - 8 ? 8 : 0;
}

const TGraphicClassVo* GraphicClassForStartVo(QByteArrayView Start)
{
    for (const ProviderEntry& e : Providers()) {
        if (const TGraphicClassVo* c = e.Provider->GetImageClassForStream(Start))
            return c;
    }
    // Callers may use the result without a null test. Bytes in an unknown format are then tried as
    // BMP, which fails and leaves a null image.
    return &kBitmapClass;
}

TGraphicVo GraphicFromBytesVo(const QByteArray& Data, bool HasGraphicHeader)
{
    TGraphicVo result;
    const qsizetype offset = GraphicHeaderOffsetVo(Data, HasGraphicHeader);
    // A view on Data's bytes; Data outlives the reader.
    const QByteArray image = offset == 0 ? Data
                                         : QByteArray::fromRawData(Data.constData() + offset, Data.size() - offset);
    // The class is chosen from the bytes after the header, since the header's own first bytes
    // would hide the image's signature.
    result.GraphicClass = GraphicClassForStartVo(image);
    // Also reached when Data is a header alone with length 0; the result then has the bitmap class
    // and a null image.
    if (image.isEmpty())
        return result;

    QBuffer buffer;
    buffer.setData(image);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, result.GraphicClass->Format);
    reader.setAutoDetectImageFormat(false);
    // A decoding failure is an invalid graphic: the image stays null.
    result.Image = reader.read();
    return result;
}

std::optional<TGraphicVo> GraphicFromBlobFieldVo(TField* Field)
{
    // The cast gives null for a null Field as well as for another field type, so one test covers
    // both.
    auto* blob = qobject_cast<TBlobField*>(Field);
    if (!blob)
        return std::nullopt;
    TDataSet* dataSet = blob->DataSet();
    // Without a dataset the blob stream itself reports the missing dataset.
    const std::unique_ptr<TStream> source = dataSet ? dataSet->CreateBlobStream(blob, bmRead)
                                                    : std::make_unique<TBlobStream>(blob, bmRead);
    // A dataset's blob stream is normally a memory stream already; anything else is copied
    // into one.
    TMemoryStreamVo copy;
    // Null when the stream is of another type; copy is declared outside the branch below because
    // memory may point to it until decoding ends.
    const TCustomMemoryStream* memory = dynamic_cast<const TCustomMemoryStream*>(source.get());
    if (!memory) {
        copy.CopyFrom(source.get(), 0);
        memory = &copy;
    }
    // A view on the stream's memory, which outlives the decoding.
    const QByteArray content = QByteArray::fromRawData(memory->Memory(), memory->Size());
    return GraphicFromBytesVo(content, blob->GraphicHeader());
}

bool AssignPictureFromBlobFieldVo(TField* Field, TGraphicVo& Picture)
{
    // Loaded into a local first, so an exception leaves before Picture is touched.
    std::optional<TGraphicVo> graphic = GraphicFromBlobFieldVo(Field);
    Picture = graphic ? std::move(*graphic) : TGraphicVo();
    // Moving the graphic out does not empty the optional, so has_value still tells whether this
    // was a blob field.
    return graphic.has_value();
}

} // namespace vorlane
