#pragma once
// Image-format providers: which graphic class loads a stored image is decided from its first
// bytes by a module-wide list of providers, the one registered last asked first. Images stored
// by some desktop databases carry an 8-byte graphic header before the image; it is skipped when
// it is valid. Decoding uses the chosen format explicitly (no content sniffing by the reader) and
// keeps Qt's image allocation limit, so a corrupt or hostile blob yields an empty image. A blob
// field is read through its dataset's blob stream, never modified.
#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

namespace vorlane {

class TField;

//! A graphic class: the kind of image object that loads a format.
struct TGraphicClassVo
{
    const char* ClassName; //!< "TBitmap", "TJPEGImage"
    const char* Format;    //!< the QImageReader format that decodes it: "BMP", "JPEG"
};

//! The bitmap class, also the fallback when no provider recognises the bytes.
const TGraphicClassVo* BitmapGraphicClassVo();
const TGraphicClassVo* JPEGGraphicClassVo();

class TGraphicProviderVo
{
public:
    virtual ~TGraphicProviderVo() = default;
    //! The graphic class for an image whose first bytes are Start; nullptr when not recognised.
    virtual const TGraphicClassVo* GetImageClassForStream(QByteArrayView Start) const = 0;
};

//! Recognises "BM".
class TBMPGraphicProviderVo : public TGraphicProviderVo
{
public:
    const TGraphicClassVo* GetImageClassForStream(QByteArrayView Start) const override;
};

//! Recognises 0xFF 0xD8.
class TJPEGGraphicProviderVo : public TGraphicProviderVo
{
public:
    const TGraphicClassVo* GetImageClassForStream(QByteArrayView Start) const override;
};

// ---- the provider list (GUI thread) ----
// It starts as JPEG, bitmap: the bitmap provider is registered first, the JPEG provider after it.

//! Inserts a provider class at the front unless it is listed already.
void RegisterGraphicProviderVo(std::type_index Class, std::unique_ptr<TGraphicProviderVo> Provider);
template <typename P>
void RegisterGraphicProviderVo()
{
    RegisterGraphicProviderVo(std::type_index(typeid(P)), std::make_unique<P>());
}
void UnregisterGraphicProviderVo(std::type_index Class);
template <typename P>
void UnregisterGraphicProviderVo()
{
    UnregisterGraphicProviderVo(std::type_index(typeid(P)));
}
//! The listed providers, first asked first.
std::vector<const TGraphicProviderVo*> GraphicProvidersVo();

// ---- graphics from stored bytes ----

//! Where the image starts in Data: 8 when HasGraphicHeader and the first 8 bytes are the
//! little-endian words 1 and 0x0100 and the 32-bit length Data.size() - 8; else 0.
qsizetype GraphicHeaderOffsetVo(QByteArrayView Data, bool HasGraphicHeader);

//! The class the first provider that recognises Start answers, else the bitmap class.
const TGraphicClassVo* GraphicClassForStartVo(QByteArrayView Start);

//! An image of a graphic class; an invalid graphic leaves Image null.
struct TGraphicVo
{
    const TGraphicClassVo* GraphicClass = nullptr;
    QImage Image;
    bool IsEmpty() const { return Image.isNull(); }
};

//! Loads the image stored in Data (a blob's content): header rule, class choice, decoding in
//! the class's format. Never throws for bad data.
TGraphicVo GraphicFromBytesVo(const QByteArray& Data, bool HasGraphicHeader);

// ---- graphics from blob fields ----

//! The graphic stored in a blob field of the active record, loaded as GraphicFromBytesVo does
//! with the field's GraphicHeader flag; nullopt for a field that is no blob field (or none).
//! Errors reading the field (one without a dataset, a failing blob stream) propagate; a
//! closed dataset reads as Null, which gives an empty bitmap.
std::optional<TGraphicVo> GraphicFromBlobFieldVo(TField* Field);
//! Fills Picture from a blob field the same way; a field that is no blob field leaves it
//! empty (no class, no image). Returns whether the field was a blob field. On an error
//! Picture is left as it was.
bool AssignPictureFromBlobFieldVo(TField* Field, TGraphicVo& Picture);

} // namespace vorlane
