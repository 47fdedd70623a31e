// Fuzz target: the language-file reader. Any bytes are read as a language file (either form)
// into a texts component with one named child; the reader may assign texts or report an error,
// but it must never create an object, crash or let an error other than the library's escape.
// fuzz-libs: platform_streaming settings
#include <QByteArray>
#include <QCoreApplication>

#include "platform/core/ExceptionGuard.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/streaming/ComponentStreaming.h"
#include "settings/LanguageResManVo.h"
#include "settings/VorlaneLangConsts.h"
#include "support/FuzzSupport.h"

using namespace vorlane;
using namespace vorlane::fuzz;

namespace {

struct TTarget
{
    TVorlaneLanguageConsts Texts;
    TVorlaneLanguageConsts* Inner = new TVorlaneLanguageConsts(&Texts);
    TTarget()
    {
        Texts.setObjectName(QStringLiteral("VorlaneLanguageConsts"));
        Inner->setObjectName(QStringLiteral("Inner"));
    }
};

QList<QByteArray> Seeds()
{
    TTarget target;
    target.Texts.SetCopy(QStringLiteral("\u041a\u043e\u043f\u0438\u0440\u043e\u0432\u0430\u0442\u044c"));
    target.Inner->SetPaste(QStringLiteral("Einf\u00fcgen"));
    return {
        ComponentToString(&target.Texts).toUtf8(), ComponentToBytes(&target.Texts),
        QByteArray("object VorlaneLanguageConsts: TVorlaneLanguageConsts\n  Copy = 'x'\n  NoSuchText = 'y'\nend\n")};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static int qtArgc = 1;
    static char name[] = "LanguageFileFuzz";
    static char* qtArgv[] = {name, nullptr};
    static QCoreApplication app(qtArgc, qtArgv);
    SetExceptionHandler([](const QString&, const QString&) {});
    HandleSeedOption(argc, argv, Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    TLanguageResourceManagerVo manager;
    TTarget target;
    TBytesStream stream(input);
    try {
        manager.ReadComponentFromStream(&target.Texts, &stream);
    } catch (const Exception&) {
    }
    Check(target.Texts.children().size() == 1 && target.Inner->children().isEmpty(),
          "a language file created an object");
    Check(target.Texts.objectName() == QLatin1String("VorlaneLanguageConsts")
              && target.Inner->objectName() == QLatin1String("Inner"),
          "a language file renamed an object");
    return 0;
}
