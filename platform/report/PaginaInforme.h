// One page of a report as a list of positioned items (texts, lines, boxes, pictures), kept as
// items rather than as a painting so that it can be stored, exported as text and painted on any
// device at any scale. Positions are in tenths of a millimetre from the paper's top left corner.
#pragma once
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

class QPainter;

enum class tTipoElemento : quint8 { Texto = 1, Linea = 2, Caja = 3, Imagen = 4 };

// A font of a page: family, size in points and style.
struct tFuentePagina {
    QString Familia;
    float Puntos = 9;
    bool Negrita = false;
    bool Cursiva = false;
    bool operator==(const tFuentePagina& O) const {
        return Familia == O.Familia && Puntos == O.Puntos && Negrita == O.Negrita && Cursiva == O.Cursiva;
    }
};

struct tElementoInforme {
    enum tMarca : quint8 {
        Macros = 0x01,    // the text holds page macros, expanded when painted
        Ajustar = 0x02,   // the text wraps inside its rectangle
        SinRecorte = 0x04 // the text may leave its rectangle
    };
    tTipoElemento Tipo = tTipoElemento::Texto;
    QRect Rect;                  // a line goes from the top left to the bottom right corner
    QString Texto;
    quint16 Alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    quint16 Fuente = 0;          // index in the page's fonts
    quint8 Marcas = 0;
    QRgb Color = 0xFF000000;     // text or pen
    QRgb Relleno = 0;            // box fill; alpha 0: none
    quint16 Grosor = 2;          // pen width; 0: no border
    QImage Imagen;
};

class tPaginaInforme {
   public:
    int Ancho = 2100, Alto = 2970;  // A4 portrait
    QVector<tFuentePagina> Fuentes;
    QVector<tElementoInforme> Elementos;

    // The index of a font in the page's list (added when new).
    quint16 Indice_Fuente(const tFuentePagina& F);
    void Texto(const QRect& R, const QString& T, quint16 Fuente, Qt::Alignment A = Qt::AlignLeft | Qt::AlignVCenter,
               QRgb Color = 0xFF000000, quint8 Marcas = 0);
    void Linea(const QPoint& A, const QPoint& B, quint16 Grosor = 2, QRgb Color = 0xFF000000);
    void Caja(const QRect& R, QRgb Relleno, quint16 Grosor = 2, QRgb Color = 0xFF000000);
    void Imagen(const QRect& R, const QImage& I);

    // The decoded pictures one page may hold, in pixels: a whole A4 page at 600 dpi. Each pixel
    // takes 4 bytes in memory, whatever the few bytes of its compressed picture.
    static constexpr qint64 MAX_PIXELES_PAGINA = 36'000'000;

    // The page as bytes and back. Leer returns false, leaving the page empty, when the bytes are
    // not a whole, plausible page: every count and length is checked against what is left.
    // Pictures are measured before they are decoded: more than MAX_PIXELES_PAGINA on the page,
    // or more than Pixeles_Libres (when given; what is left of a whole file's allowance, lowered
    // by what this page takes), refuse the page with Motivo saying so.
    QByteArray Escribir() const;
    bool Leer(const QByteArray& Datos, qint64* Pixeles_Libres = nullptr, QString* Motivo = nullptr);

    // Paints the page with its top left corner at the painter's origin; Escala is device pixels
    // per tenth of a millimetre. Numero and Total expand the page macros.
    void Pintar(QPainter& P, double Escala, int Numero, int Total) const;
    // The texts of the page in reading order: lines (items sharing their top) of cells (left to right).
    QVector<QStringList> Lineas_Texto(int Numero, int Total) const;
};

// The page macros: "[Page #]", "[Pages #]" and "[Page # of Pages #]".
QString Expandir_Macros(const QString& Texto, int Numero, int Total);
// The font that measures and paints a page font at a device resolution (dots per inch).
QFont Fuente_Qt(const tFuentePagina& F, double Dpi_Dispositivo);
// The height of a line of a page font, in tenths of a millimetre.
int Alto_Linea(const tFuentePagina& F);
// A paragraph broken into the lines that fit a width (tenths of a millimetre) at a page font;
// an empty paragraph is one empty line.
QStringList Partir_Lineas(const QString& Parrafo, const tFuentePagina& F, int Ancho);
