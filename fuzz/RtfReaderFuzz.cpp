// Fuzz target for the RTF layer: the input is read as RTF bytes into a QTextDocument.
// Findings: a crash, a hang, any exception other than ERtfErrorVo, and these broken promises:
//  - a refused text changed the document;
//  - the RTF written from a document that was read does not read back, or reads back into
//    another text;
//  - the writer's output is not 7-bit ASCII.
// fuzz-libs: common
#include <cstddef>
#include <cstdint>

#include <QGuiApplication>
#include <QTextDocument>

#include "common/RtfDocumentVo.h"
#include "support/FuzzSupport.h"

using namespace vorlane;
using namespace vorlane::fuzz;

namespace {

QString TextOf(const QTextDocument& Doc)
{
    return Doc.toRawText();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    HandleSeedOption(argc, argv, [] {
        return QList<QByteArray>{
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fcharset204 Cyr;}}"
            "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\qc\\li720\\fi-360 Plain {\\b\\i bold} \\cf1 red\\par}",
            "{\\rtf1{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'B7}}\\fi-360\\li720 item\\par"
            "\\pard\\ls1\\ilvl0 listed\\par}",
            "{\\rtf1\\trowd\\trgaph108\\clbrdrt\\brdrs\\cellx1440\\cellx2880\\pard\\intbl A\\cell B\\par b2\\cell\\row"
            "\\trowd\\cellx1440\\intbl C\\cell\\row\\pard after}",
            "{\\rtf1\\uc1 \\u1046?\\u-10179?\\u-8704? caf\\'e9 \\'82\\'a0 {\\*\\unknown skip}{\\info{\\title T}} "
            "x\\line y}",
            "{\\rtf1 a{\\pict\\pngblip\\picwgoal300\\pichgoal300 89504e470d0a1a0a}{\\pict\\wmetafile8\\bin3 abc}b"
            "{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt link}}}",
        };
    });
    static int Argc = 1;
    static char Name[] = "RtfReaderFuzz";
    static char* Argv[] = {Name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication App(Argc, Argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("before"));
    try {
        ReadRtfVo(doc, input);
    } catch (const ERtfErrorVo&) {
        Check(TextOf(doc) == QStringLiteral("before"), "a refused text changed the document");
        return 0;
    }
    const QByteArray written = WriteRtfVo(doc);
    for (const char c : written)
        Check(static_cast<unsigned char>(c) < 0x80, "the writer's output is not ASCII");
    QTextDocument back;
    try {
        ReadRtfVo(back, written);
    } catch (const ERtfErrorVo&) {
        Check(false, "written RTF does not read back");
    }
    Check(TextOf(back) == TextOf(doc), "written RTF reads back into another text");
    return 0;
}
