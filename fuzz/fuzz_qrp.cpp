// Fuzz harness of the report file reader (.qrp): whatever the bytes, a file is loaded or refused
// with a reason, never a crash; and its pictures never take more memory than a page and a file
// are allowed, however few bytes they are compressed into.
#include "fuzz/Fuzz.h"
#include "platform/report/Informe.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <stdexcept>

// Each input passes through one temporary file, because the loader takes a path: the bytes are
// written, the file is closed and tInforme::Cargar_Qrp opens it. A thrown std::runtime_error ends
// that input as a refusal, while a loaded report has its picture pixels summed and its first pages
// painted. The seeds go the other way: reports built in memory are saved with Guardar_Qrp and read
// back as bytes.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Preparar_Qt_Fuzz(argc, argv);
    return 0;
}

namespace {
// The static folder is made on the first call and kept until the process ends, so each input
// overwrites the same path.
QString Fichero_Temporal() {
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("entrada.qrp"));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano) {
    if (Tamano > (size_t(1) << 22)) return 0;
    const QString ruta = Fichero_Temporal();
    {
        // The inner block closes the file, which flushes its buffer, before the loader opens the
        // same path.
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(Datos), qint64(Tamano));
    }
    std::unique_ptr<tInforme> r;
    try {
        r = tInforme::Cargar_Qrp(ruta);
    } catch (const std::runtime_error& e) {
        if (!*e.what()) Fallo_Fuzz("refused without a reason");
        return 0;
    }
    qint64 pixeles = 0;
    for (int i = 0; i < r->Paginas(); ++i) {
        qint64 pagina = 0;
        // The width is widened to 64 bits before multiplying, since 50000 x 50000 would already
        // overflow an int. An element with a null image adds 0.
        for (const tElementoInforme& e : r->Pagina(i)->Elementos)
            pagina += qint64(e.Imagen.width()) * e.Imagen.height();
        if (pagina > tPaginaInforme::MAX_PIXELES_PAGINA) Fallo_Fuzz("a page's pictures passed the page's allowance");
        pixeles += pagina;
    }
    if (pixeles > tInforme::MAX_PIXELES_QRP) Fallo_Fuzz("the pictures passed the file's allowance");
    QImage lienzo(40, 56, QImage::Format_RGB32);
    QPainter p(&lienzo);
    // At most four pages are painted, which bounds the time one input with many pages can take.
    for (int i = 0; i < r->Paginas() && i < 4; ++i) r->Pintar_Pagina(p, i, 0.02);
    return 0;
}

std::vector<std::pair<std::string, std::string>> Semillas_Fuzz() {
    std::vector<std::pair<std::string, std::string>> r;
    QTemporaryDir dir;
    const auto anadir = [&](const char* Nombre, tInforme& I) {
        const QString f = dir.filePath(QString::fromLatin1(Nombre));
        I.Guardar_Qrp(f);
        QFile l(f);
        if (l.open(QIODevice::ReadOnly)) r.emplace_back(Nombre, l.readAll().toStdString());
    };
    tInforme texto;
    tPaginaInforme p;
    p.Texto(QRect(100, 100, 1000, 50), QStringLiteral("Page [Page # of Pages #]"), p.Indice_Fuente({}), Qt::AlignLeft,
            0xFF000000, tElementoInforme::Macros);
    p.Linea(QPoint(100, 160), QPoint(1100, 160));
    p.Caja(QRect(100, 200, 400, 100), 0xFFE4E4E4);
    QImage img(16, 8, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    p.Imagen(QRect(100, 400, 160, 80), img);
    texto.Anadir_Pagina(p);
    anadir("text-and-picture.qrp", texto);
    // The picture-heavy reports of the tests: a few kilobytes that decode to hundreds of megabytes.
    const auto pagina_con = [](int Imagenes, int Lado) {
        tPaginaInforme q;
        QImage i(Lado, Lado, QImage::Format_Mono);
        i.fill(0);
        // With Lado 5000 each picture counts 25,000,000 pixels, so pagina_con(2, 5000) puts
        // 50,000,000 on one page, and the four single-picture pages of muchas add up to
        // 100,000,000 for the file.
        for (int k = 0; k < Imagenes; ++k) {
            tElementoInforme e;
            e.Tipo = tTipoElemento::Imagen;
            e.Rect = QRect(100, 100 + k * 10, 1800, 1800);
            e.Imagen = i;
            q.Elementos.append(e);
        }
        return q;
    };
    tInforme pesada;
    pesada.Anadir_Pagina(pagina_con(2, 5000));
    anadir("page-of-large-pictures.qrp", pesada);
    tInforme muchas;
    for (int k = 0; k < 4; ++k) muchas.Anadir_Pagina(pagina_con(1, 5000));
    anadir("many-large-pictures.qrp", muchas);
    return r;
}
