// Document printing: a generated document of about 300 pages (headings in the outline, body
// paragraphs, a table every few pages, "Page N of M" fields in the footer) is written as a PDF
// file the way Create PDF writes it, and shown in the print preview, each beside the same
// document printed straight with QTextDocument::print onto a QPdfWriter in the same run. The
// ratios are the cost of the program's own pagination (header, footer and fields on every
// page) over Qt's. Run on the offscreen platform.
#include "platform/richtext/DatosDocRtf.h"
#include "platform/richtext/EsquemaRtf.h"
#include "platform/richtext/ObjetosRtf.h"
#include "platform/richtext/PaginacionRtf.h"
#include "platform/richtext/VistaPreviaRtf.h"
#include "shell/InstalarVentanas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <cstdio>

namespace {

void Generar(QTextDocument& Cuerpo, QTextDocument& Pie) {
    const QString parrafo = QStringLiteral(
        "The collection keeps every edition with its publisher, its year and the shelf it stands on; a loan records "
        "who has the book and since when, and the notes of this document tell what the catalogue does not. ");
    QTextCursor c(&Cuerpo);
    c.beginEditBlock();
    for (int capitulo = 1; capitulo <= 250; ++capitulo) {
        if (capitulo > 1) {
            QTextBlockFormat salto;
            salto.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.insertBlock(salto);
        }
        c.insertText(QStringLiteral("Chapter %1").arg(capitulo));
        Fijar_Nivel_Esquema(c, 0);
        c.insertBlock(QTextBlockFormat());
        Fijar_Nivel_Esquema(c, -1);
        for (int p = 0; p < 9; ++p) {
            c.insertText(parrafo.repeated(3));
            c.insertBlock();
        }
        if (capitulo % 5 == 0) {
            QTextTable* t = c.insertTable(6, 3);
            for (int f = 0; f < 6; ++f)
                for (int k = 0; k < 3; ++k) t->cellAt(f, k).firstCursorPosition().insertText(QStringLiteral("Cell %1.%2").arg(f).arg(k));
            c.movePosition(QTextCursor::End);
        }
    }
    c.endEditBlock();
    Registrar_Objetos_Rtf(&Pie);
    QTextCursor p(&Pie);
    p.insertText(QStringLiteral("Page "));
    p.insertText(QString(QChar::ObjectReplacementCharacter), Formato_Campo_Rtf(tCampoRtf::Pagina));
    p.insertText(QStringLiteral(" of "));
    p.insertText(QString(QChar::ObjectReplacementCharacter), Formato_Campo_Rtf(tCampoRtf::Paginas));
}

double Ms(const std::function<void()>& Trabajo) {
    QElapsedTimer t;
    t.start();
    Trabajo();
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Instalar_Ventanas_Programa();
    QTextDocument cuerpo, pie;
    Generar(cuerpo, pie);
    QTemporaryDir dir;
    int paginas = 0;
    // Qt's own print of the same body, at the resolution the program prints at.
    auto plano = [&] {
        QPdfWriter w(dir.filePath(QStringLiteral("plain.pdf")));
        w.setResolution(1200);
        w.setPageSize(QPageSize(QPageSize::Letter));
        cuerpo.print(&w);
    };
    auto nuestro = [&] {
        QString error;
        if (!Exportar_Pdf_Rtf(dir.filePath(QStringLiteral("ours.pdf")), cuerpo, nullptr, &pie, QStringLiteral("Bench"),
                              QStringLiteral("bench"), &error))
            std::printf("export failed: %s\n", qPrintable(error));
    };
    auto vista = [&] {
        tDialogoVistaPreviaRtf d;
        d.resize(1200, 900);
        d.Fijar_Documento(&cuerpo, nullptr, &pie, QStringLiteral("Bench"));
        paginas = d.Paginas();
    };
    // One of each first, so that fonts and caches are warm for all.
    plano();
    nuestro();
    double ms_plano = 0, ms_nuestro = 0, ms_vista = 0;
    const int vueltas = 3;
    for (int i = 0; i < vueltas; ++i) {
        ms_plano += Ms(plano);
        ms_nuestro += Ms(nuestro);
        ms_vista += Ms(vista);
    }
    ms_plano /= vueltas;
    ms_nuestro /= vueltas;
    ms_vista /= vueltas;
    std::printf("document of %d pages\n", paginas);
    std::printf("QTextDocument::print to PDF: %.0f ms\n", ms_plano);
    std::printf("Create PDF (header, footer, fields): %.0f ms; ratio %.2f\n", ms_nuestro, ms_nuestro / ms_plano);
    std::printf("print preview ready (all pages laid out, first shown): %.0f ms; ratio %.2f\n", ms_vista,
                ms_vista / ms_plano);
    return 0;
}
