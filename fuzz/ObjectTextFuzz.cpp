// Fuzz target: the text form parser. Whatever parses must convert to text and back stably,
// and reading it as a component must either succeed or be refused cleanly.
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
    // Done ahead of the seeds and of every input, since reading a component looks its class up by
    // the name in the stream.
    RegisterFuzzClasses();
    HandleSeedOption(argc, argv, [] {
        QList<QByteArray> seeds;
        for (int v = 0; v < 4; ++v) {
            auto tree = MakeSampleTree(v);
            seeds.append(ComponentToString(tree.get()).toLatin1());
        }
        // A byte order mark, CRLF line ends and a string joined over two lines: #13 is decimal and
        // #$0A hex, so Caption is a, CR, LF, b.
        seeds.append("\xEF\xBB\xBF"
                     "object A: TFuzzComponent\r\n  Caption = 'a' +\r\n    #13#$0A'b'\r\nend\r\n");
        seeds.append("object A: TFuzzComponent\n  Ratio = 1.5E-3\n  Scale = 2s\n  Value = (1 (2 nil) 'x')\n"
                     "  Blob = {00FF}\n  Items = <\n    item [2]\n      Width = 3\n    end>\nend\n");
        return seeds;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray binary;
    try {
        binary = ObjectTextToBinary(input);
    } catch (const Exception&) {
        // Refused text is a normal outcome and leaves nothing to compare.
        return 0;
    }
    QByteArray text;
    QByteArray again;
    try {
        text = ObjectBinaryToText(binary);
        // The second text is compared with the first, not with the input, whose spacing or
        // spelling may differ: #$0A and #10 are the same character.
        again = ObjectBinaryToText(ObjectTextToBinary(text));
    } catch (const Exception&) {
        Check(false, "parsed text does not convert back");
    }
    Check(again == text, "text -> binary -> text is not stable");
    try {
        // With no component passed in, the result is a new object, freed here so that repeated
        // runs don't pile up memory.
        std::unique_ptr<QObject> fresh(BytesToComponent(binary, nullptr));
    } catch (const Exception&) {
    }
    return 0;
}
