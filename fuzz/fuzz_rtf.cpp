// Fuzz harness of the RTF reader: whatever the bytes, the reader reads or refuses them; a
// document it read is laid out in pages as it prints, and survives our writer and reads back to
// the same text.
#include "fuzz/Fuzz.h"
#include "platform/richtext/EscritorRtf.h"
#include "platform/richtext/LectorRtf.h"
#include "platform/richtext/PaginacionRtf.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

// An input goes through the reader, the paginator, the writer and the reader again, and the plain
// text of the two reads is compared. One tLectorRtf serves both reads, so state left over from the
// first would show in the second. The seeds mostly start as HTML that QTextDocument parses and
// Escribir_Rtf turns into RTF; the last ones are RTF written by hand, with words the writer does
// not produce.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Preparar_Qt_Fuzz(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano) {
    const QByteArray rtf(reinterpret_cast<const char*>(Datos), qsizetype(Tamano));
    tLectorRtf lector;
    QTextDocument cuerpo, cabecera, pie;
    // A refusal must come with an error text and an empty body. The header and footer documents
    // are not checked on this path.
    if (!lector.Leer(rtf, &cuerpo, &cabecera, &pie)) {
        if (lector.Error().isEmpty()) Fallo_Fuzz("refused without a reason");
        if (!cuerpo.isEmpty()) Fallo_Fuzz("refused but left text behind");
        return 0;
    }
    {
        // The paginator lives only in this block, so it is gone before the body is written out
        // again. Even a body without text must give one page.
        const tPaginadorRtf paginas(cuerpo, &cabecera, &pie, nullptr);
        if (paginas.Paginas() < 1) Fallo_Fuzz("a document read lays out in no page");
    }
    QTextDocument otra;
    // The writer gets all three documents, but the second read asks only for the body, so a header
    // or footer changed on the way is not noticed here.
    if (!lector.Leer(Escribir_Rtf(cuerpo, &cabecera, &pie), &otra)) Fallo_Fuzz("our own RTF was refused");
    // Only characters and paragraph breaks are compared. Fonts, colours, alignment and other
    // formatting may differ without failing the input.
    if (otra.toPlainText() != cuerpo.toPlainText()) Fallo_Fuzz("the text changed on the way through our writer");
    return 0;
}

std::vector<std::pair<std::string, std::string>> Semillas_Fuzz() {
    const char* const documentos[][2] = {
        {"formats.rtf",
         "<p style=\"margin-left:20px; text-indent:-10px; line-height:150%\"><b>bold</b> <i>italic</i> <u>under</u> "
         "<s>struck</s> <span style=\"font-size:18pt; color:#c00000; background:#ffff00\">big red</span> "
         "<sup>up</sup><sub>down</sub> \u00e1\u00e9\u00ed \u20ac \u4e2d</p>"
         "<p align=\"center\" style=\"line-height:20px; -qt-line-height-type:fixed\">centred, exact lines</p>"
         "<p align=\"right\" style=\"line-height:30px; -qt-line-height-type:minimum\">right, at least</p>"},
        {"lists.rtf",
         "<ul><li>one</li><li>two<ol><li>a</li><li>b</li></ol></li></ul><ol type=\"i\"><li>roman</li></ol>"},
        {"table.rtf",
         "<table border=\"1\"><tr><td width=\"100\">a</td><td colspan=\"2\" bgcolor=\"#00ff00\">b</td></tr>"
         "<tr><td rowspan=\"2\">c</td><td>d</td><td width=\"30%\">e</td></tr><tr><td>f</td><td>g</td></tr></table>"},
        {"links-pictures.rtf",
         "<p><a href=\"https://example.org/x\">a link</a> <a name=\"mark\"></a>mark "
         "<img src=\"punto.png\" width=\"20\" height=\"10\"></p><p style=\"page-break-before:always\">next page</p>"},
    };
    std::vector<std::pair<std::string, std::string>> r;
    for (const auto& d : documentos) {
        QTextDocument doc, cabecera, pie;
        QImage punto(4, 2, QImage::Format_RGB32);
        punto.fill(Qt::blue);
        // The resource name must equal the src of the img tag in links-pictures.rtf, or the
        // document could not find the picture in its own resources. It is 4 x 2 pixels while the
        // tag asks for 20 x 10, so stored and shown sizes differ. The other documents carry the
        // resource without using it.
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("punto.png")), punto);
        doc.setHtml(QString::fromUtf8(d[1]));
        cabecera.setPlainText(QStringLiteral("header"));
        pie.setPlainText(QStringLiteral("footer"));
        const QByteArray rtf = Escribir_Rtf(doc, &cabecera, &pie);
        r.emplace_back(d[0], rtf.toStdString());
    }
    // A document whose only paragraph is an empty list item.
    {
        QTextDocument doc;
        // A new QTextDocument already holds one empty block, and createList turns that block into
        // the list item. The seed therefore has a list but no text, which is a body a reader may
        // accept and still report as empty.
        QTextCursor(&doc).createList(QTextListFormat::ListDisc);
        r.emplace_back("empty-list-item.rtf", Escribir_Rtf(doc).toStdString());
    }
    // Font names outside the code page, with their fallback characters.
    r.emplace_back("font-names-unicode.rtf",
                   "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 Liberation Sans;}"
                   "{\\f1\\fnil\\fcharset0 Caf\\u233? Sans;}{\\f2\\fnil\\fcharset0 \\uc2\\u26126\\'96\\'be\\uc1\\u26397?;}}\n"
                   "\\pard\\plain\\f1 Coffee\\par\n\\pard\\plain\\f2 Ming\\par\n}\n");
    // Words of older writers and other word processors that our writer never uses.
    r.emplace_back("old-words.rtf",
                   "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                   "{\\*\\pn\\pnlvl1\\pndec\\pnstart1{\\pntxta .}}\\pard\\uc1\\u8364?\\'e9\\tab x\\line y\\par"
                   "{\\*\\pn\\pnlvlblt{\\pntxtb \\'b7}}\\pard\\pnlvl3 bullet\\par"
                   "\\trowd\\cellx-5\\clvmgf\\cellx2000\\intbl a\\cell b\\cell\\row"
                   "{\\field{\\*\\fldinst HYPERLINK \"https://example.org\"}{\\fldrslt link}}"
                   "{\\pict\\dibitmap0\\picw1\\pich1 2800000001000000010000000100180000000000040000000000000000000000000000000000000000ff0000}"
                   "\\bin3 abc\\sl-240\\slmult0\\fs-4\\li2147483647 end\\par}");
    return r;
}
