// The printed page of a picture.
#include "documents/VerImagenesQRep.h"

#include "platform/report/Informe.h"
#include "platform/report/PaginaInforme.h"
#include "base/Configuracion.h"
#include "base/InfoFuente.h"

#include <QDateTime>
#include <QLocale>
#include <QPageSize>
#include <cmath>

namespace {
// 100 is 10 mm: an A4 page of 2100 x 2970 keeps 1900 x 2770 for its contents.
constexpr int MARGEN = 100;          // tenths of a millimetre on every side
constexpr int SEPARACION = 50;       // between the bands and the picture
// Real size counts 96 pixels to the inch, and an inch is 254 tenths of a millimetre, so a pixel is
// about 2.65 units and 800 pixels are 2117. The resolution stored in the picture is not consulted.
constexpr double DECIMAS_POR_PIXEL = 254.0 / 96.0;

// One page: header band, the picture's band, footer band.
class tGeneradorImagen : public tGeneradorInforme {
   public:
    tGeneradorImagen(QImage Imagen, tOpcionesImagenImpresa Opciones, QString Titulo, QString Cabecera, QString Pie)
        : m_imagen(std::move(Imagen)),
          m_opciones(Opciones),
          m_titulo(std::move(Titulo)),
          m_cabecera(std::move(Cabecera)),
          m_pie(std::move(Pie)) {}

    // The first call adds the page and returns true; later calls return false, which marks the end
    // of the report. Printing again needs a new generator.
    bool Generar_Pagina(tInforme& Informe) override {
        if (m_hecho) return false;
        m_hecho = true;
        tPaginaInforme p;
        p.Ancho = Informe.Ancho_Papel;
        p.Alto = Informe.Alto_Papel;
        QFont f;
        QColor c;
        // Opciones is the program's configuration here, while m_opciones holds the choices for
        // this page. Only the font's family is used: the bands are always 9 in size, and the
        // colour is ignored.
        Info_A_Fuente(Opciones.fuImpresion, &f, &c);
        const tFuentePagina bandas{f.family(), 9, false, false};
        const quint16 fb = p.Indice_Fuente(bandas);
        const int hb = Alto_Linea(bandas) + 10;
        const int ancho = p.Ancho - 2 * MARGEN;
        int arriba = MARGEN, abajo = p.Alto - MARGEN;
        if (!m_opciones.Solo_Imagen) {
            p.Texto(QRect(MARGEN, MARGEN, ancho, hb), m_titulo, fb, Qt::AlignLeft | Qt::AlignVCenter);
            p.Texto(QRect(MARGEN, MARGEN, ancho, hb), m_cabecera, fb, Qt::AlignRight | Qt::AlignVCenter);
            p.Linea(QPoint(MARGEN, MARGEN + hb + 5), QPoint(MARGEN + ancho, MARGEN + hb + 5), 3);
            const int y_pie = p.Alto - MARGEN - hb;
            p.Linea(QPoint(MARGEN, y_pie - 5), QPoint(MARGEN + ancho, y_pie - 5), 3);
            p.Texto(QRect(MARGEN, y_pie, ancho, hb), m_pie, fb, Qt::AlignLeft | Qt::AlignVCenter);
            p.Texto(QRect(MARGEN, y_pie, ancho, hb),
                    QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat), fb,
                    Qt::AlignRight | Qt::AlignVCenter);
            // With hb = 50 on upright A4, the header takes 100 to 150, its line is at 155 and the
            // picture starts at 200. The footer starts at 2820, so the picture ends at 2770 and
            // has a height of 2570. Without bands it runs from 100 to 2870.
            arriba = MARGEN + hb + SEPARACION;
            abajo = y_pie - SEPARACION;
        }
        const int alto = abajo - arriba;
        const QSize real(int(std::lround(m_imagen.width() * DECIMAS_POR_PIXEL)),
                         int(std::lround(m_imagen.height() * DECIMAS_POR_PIXEL)));
        const QRect r = Colocar_Imagen_Impresa(real, ancho, alto, m_opciones.Tamano);
        QImage dibujo = m_imagen;
        // Colocar_Imagen_Impresa has already limited r to the area, so a smaller r means the
        // picture does not fit. With 1900 units for a picture 800 pixels wide, 1900 / 2.6458 keeps
        // the first 718 pixels.
        if (m_opciones.Tamano == tiReal && (r.width() < real.width() || r.height() < real.height())) {
            // Cut, not shrunk: the part that fits, from the top left.
            dibujo = m_imagen.copy(0, 0, int(r.width() / DECIMAS_POR_PIXEL), int(r.height() / DECIMAS_POR_PIXEL));
        }
        // r is relative to the picture's area, so the margin and the top are added here. With
        // nothing to draw, the page is still added, with its bands if chosen.
        if (!r.isEmpty() && !dibujo.isNull()) p.Imagen(r.translated(MARGEN, arriba), dibujo);
        Informe.Anadir_Pagina(p);
        return true;
    }

   private:
    QImage m_imagen;
    tOpcionesImagenImpresa m_opciones;
    QString m_titulo, m_cabecera, m_pie;
    bool m_hecho = false;
};
}  // namespace

// The order is fixed: each position matches the same one in the table of Tamano_Papel and is the
// number saved with the choices. A4 is position 9.
const QStringList& Nombres_Papel() {
    static const QStringList n = {
        QStringLiteral("Default"), QStringLiteral("Letter"),    QStringLiteral("LetterSmall"), QStringLiteral("Tabloid"),
        QStringLiteral("Ledger"),  QStringLiteral("Legal"),     QStringLiteral("Statement"),   QStringLiteral("Executive"),
        QStringLiteral("A3"),      QStringLiteral("A4"),        QStringLiteral("A4Small"),     QStringLiteral("A5"),
        QStringLiteral("B4"),      QStringLiteral("B5"),        QStringLiteral("Folio"),       QStringLiteral("Quarto"),
        QStringLiteral("qr10X14"), QStringLiteral("qr11X17"),   QStringLiteral("Note"),        QStringLiteral("Env9"),
        QStringLiteral("Env10"),   QStringLiteral("Env11"),     QStringLiteral("Env12"),       QStringLiteral("Env14"),
        QStringLiteral("CSheet"),  QStringLiteral("DSheet"),    QStringLiteral("ESheet")};
    return n;
}

// Returns millimetres with the short side first, whatever way round Qt defines the paper: Ledger,
// 431.8 x 279.4, comes back as 279.4 x 431.8. Informe_Imagen relies on this to apply the
// orientation. An index outside the table, such as -1 from an empty selection, gives A4, as does
// position 0.
QSizeF Tamano_Papel(int Indice) {
    static const QPageSize::PageSizeId ids[] = {
        QPageSize::A4,         QPageSize::Letter,     QPageSize::Letter,      QPageSize::Tabloid,    QPageSize::Ledger,
        QPageSize::Legal,      QPageSize::Statement,  QPageSize::Executive,   QPageSize::A3,         QPageSize::A4,
        QPageSize::A4,         QPageSize::A5,         QPageSize::JisB4,       QPageSize::JisB5,      QPageSize::Folio,
        QPageSize::Quarto,     QPageSize::Imperial10x14, QPageSize::Tabloid,  QPageSize::Note,       QPageSize::Envelope9,
        QPageSize::Comm10E,    QPageSize::Envelope11, QPageSize::Envelope12,  QPageSize::Envelope14, QPageSize::AnsiC,
        QPageSize::AnsiD,      QPageSize::AnsiE};
    constexpr int n = int(sizeof ids / sizeof ids[0]);
    const QSizeF s = QPageSize(Indice >= 0 && Indice < n ? ids[Indice] : QPageSize::A4).size(QPageSize::Millimeter);
    return QSizeF(qMin(s.width(), s.height()), qMax(s.width(), s.height()));
}

// Works in one unit for all sizes and returns a rectangle relative to the area, never larger than
// it. The first check also prevents a division by zero and answers with an empty rectangle.
QRect Colocar_Imagen_Impresa(QSize Imagen, int Ancho, int Alto, int Tamano) {
    if (Imagen.isEmpty() || Ancho <= 0 || Alto <= 0) return {};
    QRect r;
    switch (Tamano) {
        case tiAjustada: r = QRect(0, 0, Ancho, Alto); break;
        case tiProporcional: {
            // In an area of 1900 x 2770, a picture of 2117 x 1270 gets the full width and height
            // 1140, at top 815. One of 1000 x 2000 would need 3800, so it takes the full height
            // and width 1385.
            const double prop = double(Imagen.width()) / Imagen.height();
            int w = Ancho, h = int(std::lround(Ancho / prop));
            if (Alto < h) {
                w = int(std::lround(prop * Alto));
                h = Alto;
            }
            r = QRect(int(std::lround((Ancho - w) / 2.0)), int(std::lround((Alto - h) / 2.0)), w, h);
            break;
        }
        default: r = QRect((Ancho - Imagen.width()) / 2, (Alto - Imagen.height()) / 2, Imagen.width(), Imagen.height());
    }
    // Matters for a real-size picture larger than the area: width 2117 in 1900 is centred at left
    // -108, moved to 0 and then cut to 1900. moveLeft keeps the width, where setLeft would change
    // it.
    if (r.left() < 0) r.moveLeft(0);
    if (r.top() < 0) r.moveTop(0);
    if (r.width() > Ancho) r.setWidth(Ancho);
    if (r.height() > Alto) r.setHeight(Alto);
    return r;
}

std::shared_ptr<tInforme> Informe_Imagen(const QImage& Imagen, const tOpcionesImagenImpresa& Opciones,
                                         const QString& Titulo, const QString& Cabecera, const QString& Pie) {
    auto informe = std::make_shared<tInforme>();
    informe->Titulo = QStringLiteral("Image: %1").arg(Titulo);
    const QSizeF papel = Tamano_Papel(Opciones.Papel);
    const int corto = int(std::lround(papel.width() * 10)), largo = int(std::lround(papel.height() * 10));
    // Tenths of a millimetre: A4 is 2100 x 2970 upright and 2970 x 2100 in landscape. The size
    // must be set before the page is generated, since Generar_Pagina lays everything out from it.
    informe->Ancho_Papel = Opciones.Apaisado ? largo : corto;
    informe->Alto_Papel = Opciones.Apaisado ? corto : largo;
    // The generator gets the report's title, so the header prints it with its "Image: " prefix. It
    // holds its own copies of the picture and texts, so the report can outlive the caller's.
    informe->Poner_Generador(
        std::make_unique<tGeneradorImagen>(Imagen, Opciones, informe->Titulo, Cabecera, Pie));
    return informe;
}
