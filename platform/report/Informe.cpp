// A report's pages: the page store, generation, printing, PDF, our report file and the exports.
#include "platform/report/Informe.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QtEndian>
#include <stdexcept>
#include <zlib.h>

namespace {
// Our report file: this signature, the version, a reserved word, the page count, the paper, the
// title, each page's bytes after their length, and the CRC-32 of everything before it.
const QByteArray FIRMA_QRP("TEVOQRP\x1A", 8);
// Pagina drops the least recently used page once the cache holds more than this.
constexpr int PAGINAS_CACHE = 6;
// Counted in UTF-8 bytes, not characters; saving cuts to it and loading refuses more.
constexpr qint64 MAX_TITULO = 4096;

std::runtime_error Error(const QString& Texto) { return std::runtime_error(Texto.toStdString()); }

QByteArray U32(quint32 V) {
    char c[4];
    qToLittleEndian(V, c);
    return QByteArray(c, 4);
}

// Crc is carried from call to call, so it covers the blocks in the order written. A short write
// throws before the commit, and the uncommitted QSaveFile leaves an existing destination file as
// it was.
void Escribir(QSaveFile& F, const QByteArray& B, quint32& Crc) {
    if (F.write(B) != B.size()) throw Error(QStringLiteral("Cannot write %1").arg(F.fileName()));
    Crc = quint32(crc32(Crc, reinterpret_cast<const Bytef*>(B.constData()), uInt(B.size())));
}

void Cerrar(QSaveFile& F) {
    if (!F.commit()) throw Error(QStringLiteral("Cannot write %1: %2").arg(F.fileName(), F.errorString()));
}

void Abrir(QSaveFile& F) {
    if (!F.open(QIODevice::WriteOnly)) throw Error(QStringLiteral("Cannot write %1: %2").arg(F.fileName(), F.errorString()));
}

// Reads a report file part by part; every read is checked against the file's length.
class tLectorQrp {
   public:
    explicit tLectorQrp(QFile& F) : m_f(F), m_quedan(F.size()) {}
    // The length is checked against what is left before reading, so a false length in a damaged
    // file cannot ask for a huge block. Bytes read here also enter the running CRC.
    QByteArray Leer(qint64 N) {
        if (N < 0 || N > m_quedan) throw Error(QStringLiteral("The file is damaged: it ends too soon"));
        QByteArray b = m_f.read(N);
        if (b.size() != N) throw Error(QStringLiteral("The file cannot be read"));
        m_quedan -= N;
        m_crc = quint32(crc32(m_crc, reinterpret_cast<const Bytef*>(b.constData()), uInt(b.size())));
        return b;
    }
    quint32 U32() { return qFromLittleEndian<quint32>(Leer(4).constData()); }
    quint16 U16() { return qFromLittleEndian<quint16>(Leer(2).constData()); }
    qint64 Quedan() const { return m_quedan; }
    quint32 Crc() const { return m_crc; }

   private:
    QFile& m_f;
    qint64 m_quedan;
    // zlib's starting value, the same one Guardar_Qrp begins with.
    quint32 m_crc = quint32(crc32(0, nullptr, 0));
};
}  // namespace

tInforme::tInforme(QObject* Padre) : QObject(Padre) {}
tInforme::~tInforme() = default;

void tInforme::Poner_Generador(std::unique_ptr<tGeneradorInforme> G) { m_generador = std::move(G); }

// True means all the pages asked for were made and the generator is still there. With 40 pages to
// make and 16 a call, two calls return true; the third adds 8, finds none left, drops the
// generator and returns false.
bool tInforme::Generar(int Paginas) {
    if (!m_generador) return false;
    for (int i = 0; i < Paginas; ++i) {
        bool otra = false;
        try {
            otra = m_generador->Generar_Pagina(*this);
        } catch (...) {
            // A failed generation also ends: the generator goes and Finalizado is emitted before
            // the caller gets the exception, and the pages already added stay.
            Terminar_Generacion();
            throw;
        }
        if (!otra) {
            Terminar_Generacion();
            return false;
        }
    }
    return true;
}

void tInforme::Generar_Todo() {
    while (Generar(16)) {
    }
}

void tInforme::Cancelar() {
    // Cleared even when the generation had already ended, so Cambiar_Estilo returns false from
    // here on. Finalizado is emitted only if a generator was still at work.
    m_maquetar = nullptr;
    if (m_generador) Terminar_Generacion();
}

void tInforme::Poner_Estilos(const QStringList& Nombres, int Actual, tMaquetador Maquetar) {
    m_estilos = Nombres;
    m_estilo = Actual;
    m_maquetar = std::move(Maquetar);
}

bool tInforme::Cambiar_Estilo(int Indice) {
    if (!m_maquetar || Indice < 0 || Indice >= m_estilos.size() || Indice == m_estilo) return false;
    // The old generator reads the same source: it goes before the new one is made.
    m_generador.reset();
    // Positions, cache and store go together: the offsets point into the old file, and a cached
    // page would otherwise be found under the same index in the new layout.
    m_posiciones.clear();
    m_cache.clear();
    m_almacen.reset();
    m_estilo = Indice;
    m_generador = m_maquetar(Indice, *this);
    Q_EMIT Reiniciado();
    // A maker that gives no generator leaves an empty, finished report, so Finalizado follows
    // Reiniciado and listeners do not wait for pages.
    if (!m_generador) Terminar_Generacion();
    return true;
}

void tInforme::Terminar_Generacion() {
    // Reset before the signal, so a slot that asks Terminado() already gets true.
    m_generador.reset();
    Q_EMIT Finalizado();
}

void tInforme::Anadir_Pagina(const tPaginaInforme& P) {
    if (!m_almacen) {
        m_almacen = std::make_unique<QTemporaryFile>();
        if (!m_almacen->open()) throw Error(QStringLiteral("Cannot create a temporary file for the report pages"));
    }
    const QByteArray b = P.Escribir();
    // Pages are appended, and reading moves the file position, so each write seeks to the end
    // first. The offset is recorded only after the whole write succeeds: a failure adds no page to
    // the count.
    const qint64 pos = m_almacen->size();
    if (!m_almacen->seek(pos) || m_almacen->write(b) != b.size())
        throw Error(QStringLiteral("Cannot write the report pages to a temporary file"));
    m_posiciones.emplace_back(pos, quint32(b.size()));
    Q_EMIT PaginaDisponible(Paginas());
}

// Indice must be in range, as at() throws otherwise. A failed seek or a short read gives fewer
// bytes than recorded; Pagina notices when decoding and Guardar_Qrp by comparing the length.
QByteArray tInforme::Bytes_Pagina(int Indice) const {
    const auto [pos, n] = m_posiciones.at(size_t(Indice));
    if (!m_almacen->seek(pos)) return {};
    return m_almacen->read(n);
}

std::shared_ptr<const tPaginaInforme> tInforme::Pagina(int Indice) const {
    if (Indice < 0 || Indice >= Paginas()) return nullptr;
    for (auto i = m_cache.begin(); i != m_cache.end(); ++i)
        if (i->first == Indice) {
            // A hit moves to the front without being copied, which keeps the list in order of use.
            // Callers share ownership, so a page they hold survives its removal from the cache.
            m_cache.splice(m_cache.begin(), m_cache, i);
            return m_cache.front().second;
        }
    auto p = std::make_shared<tPaginaInforme>();
    // The store holds only what this report wrote (or checked on load): a page that does not read
    // back means the temporary file was damaged under us.
    if (!p->Leer(Bytes_Pagina(Indice))) throw Error(QStringLiteral("The report page %1 cannot be read back").arg(Indice + 1));
    m_cache.emplace_front(Indice, p);
    if (m_cache.size() > PAGINAS_CACHE) m_cache.pop_back();
    return p;
}

void tInforme::Pintar_Pagina(QPainter& P, int Indice, double Escala) const {
    // The total is the count of pages made so far, so a page count printed while the generation
    // runs can still grow.
    if (auto p = Pagina(Indice)) p->Pintar(P, Escala, Indice + 1, Paginas());
}

void tInforme::Imprimir(QPrinter& Impresora, int Desde, int Hasta) {
    Generar_Todo();
    if (Paginas() == 0) return;
    // Hasta is settled first because it bounds Desde: asking for 8 to 5 prints page 5 alone.
    if (Hasta <= 0 || Hasta > Paginas()) Hasta = Paginas();
    Desde = qBound(1, Desde, Hasta);
    // Puts the painter's origin at the paper's corner, where the page coordinates start, and not
    // inside the printer's margins.
    Impresora.setFullPage(true);
    // The report's own paper, given upright and turned by the orientation.
    const QSizeF papel(qMin(Ancho_Papel, Alto_Papel) / 10.0, qMax(Ancho_Papel, Alto_Papel) / 10.0);
    Impresora.setPageSize(QPageSize(papel, QPageSize::Millimeter));
    // A report of 2970 by 2100 is given as 210 by 297 mm paper, turned to landscape.
    Impresora.setPageOrientation(Apaisado() ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!Titulo.isEmpty() && Impresora.docName().isEmpty()) Impresora.setDocName(Titulo);
    QPainter p;
    if (!p.begin(&Impresora)) throw Error(QStringLiteral("The printer cannot be started"));
    // Device pixels per tenth of a millimetre, with 254 tenths to the inch: a 600 dpi printer
    // gives about 2.36.
    const double escala = Impresora.resolution() / 254.0;
    for (int i = Desde - 1; i < Hasta; ++i) {
        // Starting the painter already opens the first sheet, so a new one is asked for only from
        // the second page on.
        if (i > Desde - 1 && !Impresora.newPage()) throw Error(QStringLiteral("The printer refused a new page"));
        Pintar_Pagina(p, i, escala);
    }
    p.end();
}

void tInforme::Guardar_Pdf(const QString& Fichero) {
    Generar_Todo();
    QSaveFile f(Fichero);
    Abrir(f);
    {
        // The inner block ends the painter and destroys the writer before the commit, so the PDF
        // is complete in the file by then.
        QPdfWriter pdf(&f);
        pdf.setCreator(QStringLiteral("ColeccionesTevo"));
        pdf.setTitle(Titulo);
        // 254 dots per inch: one dot is a tenth of a millimetre, the unit of the pages.
        pdf.setResolution(254);
        QPainter p;
        for (int i = 0; i < Paginas(); ++i) {
            auto pag = Pagina(i);
            const QPageSize tam(QSizeF(pag->Ancho / 10.0, pag->Alto / 10.0), QPageSize::Millimeter);
            // Each page brings its own size, set before the page is begun because a layout applies
            // to the page that follows. Portrait holds for wide pages too, as the size already has
            // the greater width.
            pdf.setPageLayout(QPageLayout(tam, QPageLayout::Portrait, QMarginsF()));
            if (i == 0) {
                if (!p.begin(&pdf)) throw Error(QStringLiteral("Cannot write %1").arg(Fichero));
            } else if (!pdf.newPage())
                throw Error(QStringLiteral("Cannot write %1").arg(Fichero));
            pag->Pintar(p, 1.0, i + 1, Paginas());
        }
        if (Paginas() == 0) {
            // An empty report still gives a valid (blank) PDF file.
            if (!p.begin(&pdf)) throw Error(QStringLiteral("Cannot write %1").arg(Fichero));
        }
        p.end();
    }
    Cerrar(f);
}

void tInforme::Guardar_Qrp(const QString& Fichero) {
    Generar_Todo();
    QSaveFile f(Fichero);
    Abrir(f);
    quint32 crc = quint32(crc32(0, nullptr, 0));
    // The fixed part of the header takes 28 bytes: signature 8, version 2, reserved 2, then page
    // count, width, height and title length at 4 each.
    QByteArray cab = FIRMA_QRP;
    char c[2];
    qToLittleEndian(VERSION_QRP, c);
    cab.append(c, 2);
    cab.append(2, '\0');
    cab += U32(quint32(Paginas())) + U32(quint32(Ancho_Papel)) + U32(quint32(Alto_Papel));
    const QByteArray titulo = Titulo.toUtf8().left(MAX_TITULO);
    cab += U32(quint32(titulo.size())) + titulo;
    Escribir(f, cab, crc);
    for (int i = 0; i < Paginas(); ++i) {
        // The stored bytes are copied as they are, without decoding the page. The length is
        // checked so that a short read cannot end up in a file whose CRC matches.
        const QByteArray b = Bytes_Pagina(i);
        if (b.size() != qsizetype(m_posiciones[size_t(i)].second))
            throw Error(QStringLiteral("The report page %1 cannot be read back").arg(i + 1));
        Escribir(f, U32(quint32(b.size())), crc);
        Escribir(f, b, crc);
    }
    // Written directly and not through Escribir, since the CRC covers only what comes before it.
    const QByteArray fin = U32(crc);
    if (f.write(fin) != fin.size()) throw Error(QStringLiteral("Cannot write %1").arg(Fichero));
    Cerrar(f);
}

// Sizes and counts are checked as they are read, before anything is reserved or decoded by them;
// the CRC can be compared only at the end. The report returned has no generator, so it counts as
// finished.
std::unique_ptr<tInforme> tInforme::Cargar_Qrp(const QString& Fichero) {
    QFile f(Fichero);
    if (!f.open(QIODevice::ReadOnly)) throw Error(QStringLiteral("This file cannot be opened: %1").arg(f.errorString()));
    const QString no_informe = QStringLiteral("This file is not a report of this program");
    if (f.size() < 30) throw Error(no_informe);
    tLectorQrp l(f);
    if (l.Leer(8) != FIRMA_QRP) throw Error(no_informe);
    const quint16 version = l.U16();
    if (version == 0) throw Error(no_informe);
    if (version > VERSION_QRP)
        throw Error(QStringLiteral("This report was saved by a newer version of the program (format %1)").arg(version));
    // The reserved word is ignored, but it must be read to keep the place and to enter the CRC.
    l.U16();
    const quint32 paginas = l.U32();
    auto inf = std::make_unique<tInforme>();
    // A value above the int range turns negative here and fails the lower limit below.
    inf->Ancho_Papel = int(l.U32());
    inf->Alto_Papel = int(l.U32());
    const quint32 largo_titulo = l.U32();
    const QString danado = QStringLiteral("The file is damaged");
    if (largo_titulo > MAX_TITULO || inf->Ancho_Papel < 100 || inf->Ancho_Papel > 20000 || inf->Alto_Papel < 100 ||
        inf->Alto_Papel > 20000)
        throw Error(danado);
    inf->Titulo = QString::fromUtf8(l.Leer(largo_titulo));
    // Each page takes at least its length: a count larger than the file allows is damage.
    if (qint64(paginas) * 4 > l.Quedan()) throw Error(danado);
    // A few kilobytes of compressed pictures can claim gigabytes once decoded: the whole file
    // gets an allowance, besides each page's.
    qint64 pixeles_libres = MAX_PIXELES_QRP;
    for (quint32 i = 0; i < paginas; ++i) {
        const quint32 n = l.U32();
        // The last 4 bytes belong to the closing CRC: with 100 bytes left, a page may take 96 at
        // most.
        if (qint64(n) > l.Quedan() - 4) throw Error(danado);
        const QByteArray b = l.Leer(n);
        tPaginaInforme p;
        QString motivo;
        // A page that reads well takes its pixels off the shared allowance. The reason is filled
        // in only when pictures are too large; other failures leave it empty and count as damage.
        if (!p.Leer(b, &pixeles_libres, &motivo)) {
            if (!motivo.isEmpty())
                throw Error(QStringLiteral("This report cannot be loaded: on page %1, %2").arg(i + 1).arg(motivo));
            throw Error(QStringLiteral("The file is damaged: page %1 cannot be read").arg(i + 1));
        }
        inf->Anadir_Pagina(p);
    }
    // The closing CRC is read straight from the file so that it does not enter the sum it is
    // compared with. Anything other than exactly 4 bytes left means missing or extra data.
    const quint32 crc = l.Crc();
    if (l.Quedan() != 4) throw Error(danado);
    const QByteArray fin = f.read(4);
    if (fin.size() != 4 || qFromLittleEndian<quint32>(fin.constData()) != crc) throw Error(danado);
    return inf;
}

namespace {
// Only a text with a comma, a quote or a line break is quoted, and its inner quotes are doubled:
// a"b becomes "a""b".
QString Celda_Csv(const QString& T) {
    if (!T.contains(QLatin1Char(',')) && !T.contains(QLatin1Char('"')) && !T.contains(QLatin1Char('\n')) &&
        !T.contains(QLatin1Char('\r')))
        return T;
    QString r = T;
    r.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}
}  // namespace

void tInforme::Exportar_Texto(const QString& Fichero) {
    Generar_Todo();
    QSaveFile f(Fichero);
    Abrir(f);
    // The exports store no checksum; the variable is there because Escribir needs one.
    quint32 crc = 0;
    for (int i = 0; i < Paginas(); ++i) {
        QByteArray b;
        for (const QStringList& l : Pagina(i)->Lineas_Texto(i + 1, Paginas())) b += l.join(QStringLiteral("  ")).toUtf8() + "\r\n";
        // Pages are separated by a form feed, as a text printer would.
        if (i + 1 < Paginas()) b += "\f";
        Escribir(f, b, crc);
    }
    Cerrar(f);
}

void tInforme::Exportar_Csv(const QString& Fichero) {
    Generar_Todo();
    QSaveFile f(Fichero);
    Abrir(f);
    quint32 crc = 0;
    for (int i = 0; i < Paginas(); ++i) {
        QByteArray b;
        for (const QStringList& l : Pagina(i)->Lineas_Texto(i + 1, Paginas())) {
            QStringList c;
            // Each cell is quoted before joining, so the commas added by the join are the only
            // ones that separate cells.
            for (const QString& t : l) c << Celda_Csv(t);
            b += c.join(QLatin1Char(',')).toUtf8() + "\r\n";
        }
        // Pages follow one another with no mark between them, so the file is a single run of rows.
        Escribir(f, b, crc);
    }
    Cerrar(f);
}

void tInforme::Exportar_Html(const QString& Fichero) {
    Generar_Todo();
    QSaveFile f(Fichero);
    Abrir(f);
    quint32 crc = 0;
    Escribir(f,
             "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + Titulo.toHtmlEscaped().toUtf8() +
                 "</title>\n</head>\n<body>\n",
             crc);
    for (int i = 0; i < Paginas(); ++i) {
        QByteArray b = "<table class=\"page\" border=\"0\">\n";
        for (const QStringList& l : Pagina(i)->Lineas_Texto(i + 1, Paginas())) {
            b += "<tr>";
            for (const QString& t : l) b += "<td>" + t.toHtmlEscaped().toUtf8() + "</td>";
            b += "</tr>\n";
        }
        b += "</table>\n";
        // The rule goes between pages only, so none follows the last table.
        if (i + 1 < Paginas()) b += "<hr>\n";
        Escribir(f, b, crc);
    }
    Escribir(f, "</body>\n</html>\n", crc);
    Cerrar(f);
}
