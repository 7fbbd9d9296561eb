// The objects a rich-text document holds between its characters: bookmark marks (a bookmark is
// the text between its start and end mark), fields (page number, next and previous page, page
// count, date, or a named field), hidden text and horizontal lines. Each is one object
// character whose format says what it is; a handler that the document's layout knows sizes
// and draws it. A field is worked out each time it is drawn, from the page it lands on, so a
// page number in a footer shows each page's own number on screen, on paper and in a PDF.
//
// What the objects show depends on the document's view: bookmark marks and hidden text take
// no room until the view shows them.
#pragma once

#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextFormat>

class QTextDocument;

enum tTipoObjetoRtf : int {
    ObjMarcadorInicio = QTextFormat::UserObject + 0x51,
    ObjMarcadorFin,
    ObjCampo,
    ObjOculto,
    ObjLinea,
};

enum class tCampoRtf : int { Pagina = 0, Siguiente, Anterior, Paginas, Fecha, Nombre, Otro };

// Makes the document's layout know our objects (again after the layout was replaced).
void Registrar_Objetos_Rtf(QTextDocument* Documento);
bool Es_Objeto_Rtf(const QTextFormat& Formato);

// What the view shows of the objects.
void Fijar_Vista_Objetos_Rtf(QTextDocument* Documento, bool Marcadores, bool Ocultos);
// The page being drawn and the page count, for the fields of a header or footer (and of any
// document drawn one page at a time); 0 lets the document's own pagination say.
void Fijar_Pagina_Campos_Rtf(QTextDocument* Documento, int Pagina, int Paginas);

QTextCharFormat Formato_Marcador_Rtf(const QString& Nombre, bool Inicio);
QTextCharFormat Formato_Campo_Rtf(tCampoRtf Tipo, const QString& Nombre = QString(),
                                  const QString& Resultado = QString());
QTextCharFormat Formato_Oculto_Rtf(const QString& Texto, const QTextCharFormat& Base = QTextCharFormat());
QTextCharFormat Formato_Linea_Rtf();

// The text a field shows on a page of a document with that many pages.
QString Texto_Campo_Rtf(const QTextFormat& Formato, int Pagina, int Paginas);
// The page (from 1) a position of the document falls on, by its layout; 1 when not paginated.
int Pagina_De_Posicion_Rtf(const QTextDocument* Documento, int Posicion);

struct tMarcadorRtf {
    QString Nombre;
    int Inicio = -1, Fin = -1;  // positions of the start and end marks (no end: -1)
};
// The document's bookmarks, in the order they start.
QList<tMarcadorRtf> Marcadores_Rtf(const QTextDocument* Documento);
bool Buscar_Marcador_Rtf(const QTextDocument* Documento, const QString& Nombre, tMarcadorRtf* Marcador = nullptr);
// Marks the cursor's selection (or its place) as the bookmark; a bookmark of that name
// elsewhere is moved here. One undo step.
void Insertar_Marcador_Rtf(const QTextCursor& Cursor, const QString& Nombre);
void Quitar_Marcador_Rtf(QTextDocument* Documento, const QString& Nombre);
// A cursor selecting the bookmark's text (between its marks).
QTextCursor Seleccionar_Marcador_Rtf(QTextDocument* Documento, const tMarcadorRtf& Marcador);

// Hides the selection's text (each run becomes hidden text keeping its format), or shows the
// hidden text inside the selection as ordinary text again.
void Ocultar_Texto_Rtf(QTextCursor Cursor, bool Ocultar);
// The document's text with the objects left out (hidden text, marks, fields, lines).
QString Texto_Visible_Rtf(const QString& Texto);
