// Fuzz target: the binary component reader and the binary → text converter.
// A stream is read into a fresh tree and into an existing one (which must be left as it was
// when the read fails); whatever converts to text must convert back and forth stably.
// fuzz-libs: platform_streaming
#include <QByteArray>
#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/streaming/ComponentStreaming.h"
#include "platform/streaming/ObjectText.h"
#include "support/FuzzSupport.h"

using namespace vorlane;
using namespace vorlane::fuzz;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    RegisterFuzzClasses();
    HandleSeedOption(argc, argv, [] {
        QList<QByteArray> seeds;
        for (int v = 0; v < 4; ++v) {
            auto tree = MakeSampleTree(v);
            seeds.append(ComponentToBytes(tree.get()));
        }
        return seeds;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        std::unique_ptr<QObject> fresh(BytesToComponent(input, nullptr));
    } catch (const Exception&) {
    }

    auto target = MakeSampleTree(1);
    const QByteArray before = ComponentToBytes(target.get());
    try {
        BytesToComponent(input, target.get());
    } catch (const Exception&) {
        Check(ComponentToBytes(target.get()) == before, "a failed read changed its target");
    }

    QByteArray text;
    try {
        text = ObjectBinaryToText(input);
    } catch (const Exception&) {
        return 0;
    }
    QByteArray again;
    try {
        again = ObjectBinaryToText(ObjectTextToBinary(text));
    } catch (const Exception&) {
        Check(false, "text written by the converter does not read back");
    }
    Check(again == text, "text -> binary -> text is not stable");
    return 0;
}
