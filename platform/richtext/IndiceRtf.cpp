#include "platform/richtext/IndiceRtf.h"

#include "platform/richtext/DatosDocRtf.h"
#include "platform/richtext/EsquemaRtf.h"
#include "platform/richtext/ObjetosRtf.h"
#include "platform/richtext/PaginacionRtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVector>

const QString kMarcadorIndice = QStringLiteral("TOC");

namespace {
constexpr double Twips_Por_Pixel = 15.0;
constexpr int Sangria_Derecha = 2880;  // twips kept free right of the entries while they are made
constexpr int Sangria_Nivel = 360;

struct tEntrada {
    QTextCursor Bloque;  // follows the heading through the edits
    int Nivel = 0;
    QString Texto;
};

// The headings of the body outside the table of contents.
QVector<tEntrada> Entradas(QTextDocument* D, int Desde, int Hasta) {
    QVector<tEntrada> r;
    for (const tTituloRtf& t : Titulos_Rtf(D)) {
        if (t.Posicion >= Desde && t.Posicion <= Hasta) continue;
        tEntrada e;
        e.Bloque = QTextCursor(D->findBlock(t.Posicion));
        e.Nivel = t.Nivel;
        e.Texto = t.Texto;
        r << e;
    }
    return r;
}
}  // namespace

QVector<tTituloRtf> Titulos_Rtf(const QTextDocument* Documento) {
    QVector<tTituloRtf> r;
    if (!Documento) return r;
    for (QTextBlock b = Documento->begin(); b.isValid(); b = b.next()) {
        int nivel = Nivel_Esquema(b);
        if (nivel < 0 && b.blockFormat().headingLevel() > 0) nivel = b.blockFormat().headingLevel() - 1;
        if (nivel < 0) continue;
        const QString texto = Texto_Visible_Rtf(b.text()).simplified();
        if (texto.isEmpty()) continue;
        const QString numero = Numero_Parrafo(b);
        tTituloRtf t;
        t.Posicion = b.position();
        t.Nivel = qBound(0, nivel, 8);
        t.Texto = numero.isEmpty() ? texto : numero + QLatin1Char(' ') + texto;
        r << t;
    }
    return r;
}

bool Hay_Indice_Rtf(const QTextDocument* Documento) { return Buscar_Marcador_Rtf(Documento, kMarcadorIndice); }

void Crear_Indice_Rtf(QTextDocument* Documento, QPaintDevice* Dispositivo) {
    if (!Documento) return;
    Registrar_Objetos_Rtf(Documento);
    QTextCursor c(Documento);
    c.beginEditBlock();
    tMarcadorRtf marca;
    const bool existe = Buscar_Marcador_Rtf(Documento, kMarcadorIndice, &marca);
    if (existe) {
        // The old table goes, its first paragraph stays for the new one.
        c.setPosition(marca.Inicio);
        c.setPosition(marca.Fin >= marca.Inicio ? marca.Fin + 1 : marca.Inicio + 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    } else {
        // A page of its own at the start: a form feed before what was the first paragraph.
        c.movePosition(QTextCursor::Start);
        const QTextBlockFormat primera = c.blockFormat();
        c.insertBlock(QTextBlockFormat(), QTextCharFormat());
        QTextBlockFormat salto = primera;
        salto.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        c.setBlockFormat(salto);
        c.movePosition(QTextCursor::Start);
    }
    const int inicio = c.position();
    QTextBlockFormat cabecera;
    c.setBlockFormat(cabecera);
    c.insertText(QString(QChar::ObjectReplacementCharacter), Formato_Marcador_Rtf(kMarcadorIndice, true));
    c.insertText(QStringLiteral("Table Of Contents:"), QTextCharFormat());
    const tPaginaRtf pagina = Leer_Datos_Doc_Rtf(Documento).Pagina;
    QVector<tEntrada> entradas = Entradas(Documento, inicio, c.position());
    QVector<QTextCursor> numeros;  // where each entry's page number goes
    for (const tEntrada& e : entradas) {
        QTextBlockFormat f;
        f.setLeftMargin(Sangria_Nivel * e.Nivel / Twips_Por_Pixel);
        f.setRightMargin(Sangria_Derecha / Twips_Por_Pixel);
        f.setTabPositions({QTextOption::Tab((pagina.Ancho_Texto() - Sangria_Derecha) / Twips_Por_Pixel,
                                            QTextOption::RightTab)});
        c.insertBlock(f, QTextCharFormat());
        c.insertText(e.Texto + QLatin1Char('\t'), QTextCharFormat());
        QTextCursor n(c);
        n.setKeepPositionOnInsert(true);  // the next entries are inserted here, after it
        numeros << n;
    }
    c.insertText(QString(QChar::ObjectReplacementCharacter), Formato_Marcador_Rtf(kMarcadorIndice, false));
    // The pages, with the table in place, of the document laid out as it prints.
    {
        const tPaginadorRtf paginador(*Documento, nullptr, nullptr, Dispositivo);
        for (int i = 0; i < entradas.size(); ++i) {
            QTextCursor n = numeros[i];
            // The entries inserted after it may have drawn the cursor's anchor along.
            n.clearSelection();
            n.insertText(QString::number(paginador.Pagina_De(entradas[i].Bloque.block().position())),
                         QTextCharFormat());
        }
    }
    c.endEditBlock();
}
