// What a PDF file written by Qt's PDF writer lacks and a reader of long documents expects: the
// outline (the headings the reader's side panel lists, each leading to its place on its page)
// and a small picture of each page. Both are appended to the finished file as an incremental
// update: new objects, the catalogue and the pages written again with their new entries, and a
// cross-reference section that points back to the original one, which stays as it was.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

struct tEntradaEsquemaPdf {
    int Nivel = 0;      // 0 the top level; a deeper entry belongs to the entry above it
    QString Titulo;
    int Pagina = 0;     // from 0
    qreal Arriba = 0;   // where the heading starts, in points from the top of its page
};

// Appends the outline (entries in reading order) and the thumbnails (by page; an empty list
// makes none) to the PDF file in Pdf. False, with the reason in Error and Pdf unchanged, when
// the file is not laid out as this can read it (a classic cross-reference table) or an entry
// names a page the file does not have.
bool Anadir_Esquema_Miniaturas_Pdf(QByteArray& Pdf, const QList<tEntradaEsquemaPdf>& Entradas,
                                   const QList<QImage>& Miniaturas, QString* Error);
