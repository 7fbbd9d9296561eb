// What a rich-text document keeps that a QTextDocument has no place for: the page (paper size,
// margins, orientation), on which pages the header and footer print, the paragraph styles and
// the levels of the outline numbering. They live in a small object owned by the document, so
// they go wherever the document goes and vanish with it; a document without one has the
// defaults.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTextFormat>

class QTextDocument;

// Properties of our own inside Qt's formats.
namespace PropRtf {
enum : int {
    Estilo = QTextFormat::UserProperty + 0x100,  // block: the paragraph style's number
    Nivel_Esquema,                               // block: outline level 0 to 8 (the paragraph is in the outline)
    Nombre,                                      // object: bookmark name, field name
    Tipo_Campo,                                  // object: tCampoRtf
    Resultado,                                   // object: a field's last result as read
    Texto_Oculto,                                // object: hidden text
    Vinculada,                                   // picture: a linked file, not embedded
    Anclaje_Parrafo,                             // picture: anchored to the paragraph (else to the character)
    Lista_Esquema,                               // list format: a level of the outline numbering
};
}

// Pages are measured in twips (1440 an inch), as RTF measures them.
struct tPaginaRtf {
    int Ancho = 12240, Alto = 15840;  // the paper as it lies: wider than high in landscape
    int Izquierda = 1440, Derecha = 1440, Arriba = 1440, Abajo = 1440;
    int Cabecera = 720, Pie = 720;    // the header's distance from the top edge, the footer's from the bottom
    bool Horizontal = false;
    bool operator==(const tPaginaRtf& O) const {
        return Ancho == O.Ancho && Alto == O.Alto && Izquierda == O.Izquierda && Derecha == O.Derecha &&
               Arriba == O.Arriba && Abajo == O.Abajo && Cabecera == O.Cabecera && Pie == O.Pie &&
               Horizontal == O.Horizontal;
    }
    bool operator!=(const tPaginaRtf& O) const { return !(*this == O); }
    // The text's width and height between the margins, at least one twip.
    int Ancho_Texto() const { return qMax(1, Ancho - Izquierda - Derecha); }
    int Alto_Texto() const { return qMax(1, Alto - Arriba - Abajo); }
    // Holds every measure within what a page can be (a hostile file may say anything): paper
    // from one to 22 inches, margins that leave some text, the orientation matching the sides.
    void Acotar();
};

// Where the header and footer print.
enum class tImpresionCabecera : int { Nunca = 0, Todas = 1, Salvo_Primera = 2, Solo_Primera = 3 };

struct tEstiloRtf {
    int Numero = 0;
    QString Nombre;
    int Basado_En = -1, Siguiente = -1;
    QTextBlockFormat Parrafo;
    QTextCharFormat Caracter;
};

// One level of the outline numbering.
struct tNivelEsquema {
    int Estilo = 0;           // QTextListFormat::Style; 0 no number
    QString Antes, Despues;   // text before and after the number
    bool Previos = false;     // the number includes the previous levels' numbers (1.2.1)
    int Sangria = 360;        // twips per level
};

class tDatosDocRtf : public QObject {
    Q_OBJECT
   public:
    explicit tDatosDocRtf(QTextDocument* Documento);

    tPaginaRtf Pagina;
    tImpresionCabecera Cabeceras = tImpresionCabecera::Todas;
    QList<tEstiloRtf> Estilos;
    QList<tNivelEsquema> Esquema;  // nine levels once set; empty: the default outline

    const tEstiloRtf* Estilo(int Numero) const;
    // A number no style has yet.
    int Numero_Libre() const;
};

// The document's data, made on first use.
tDatosDocRtf* Datos_Doc_Rtf(QTextDocument* Documento);
// The document's data or, when it has none, the defaults.
const tDatosDocRtf& Leer_Datos_Doc_Rtf(const QTextDocument* Documento);
// Copies the data of one document into another (a clone for printing, a document read again).
void Copiar_Datos_Doc_Rtf(const QTextDocument* Origen, QTextDocument* Destino);
