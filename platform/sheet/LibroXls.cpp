// The .xls reader and writer.
#include "platform/sheet/LibroXls.h"

#include "platform/sheet/Formula.h"
#include "platform/sheet/Libro.h"

#include <QFile>
#include <QLoggingCategory>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QtEndian>
#include <functional>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <array>
#include <cerrno>
#include <cstdio>
#include <vector>
#ifdef Q_OS_WIN
#include <io.h>
#define DUP _dup
#define FDOPEN _fdopen
#define CLOSE _close
#else
#include <unistd.h>
#define DUP ::dup
#define FDOPEN ::fdopen
#define CLOSE ::close
#endif

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-utils.h>

namespace {

// Record identifiers.
enum : uint16_t {
    R_Formula = 0x0006, R_Eof = 0x000A, R_CalcMode = 0x000D, R_RefMode = 0x000F, R_ExternSheet = 0x0017,
    R_Name = 0x0018, R_DateMode = 0x0022, R_Font = 0x0031, R_Continue = 0x003C, R_Window1 = 0x003D, R_CodePage = 0x0042,
    R_DefColWidth = 0x0055, R_ColInfo = 0x007D, R_BoundSheet = 0x0085, R_Palette = 0x0092, R_MulRk = 0x00BD,
    R_MulBlank = 0x00BE, R_RString = 0x00D6, R_Xf = 0x00E0, R_MergedCells = 0x00E5, R_Sst = 0x00FC,
    R_LabelSst = 0x00FD, R_SupBook = 0x01AE, R_Dimensions = 0x0200, R_Blank = 0x0201, R_Number = 0x0203,
    R_Label = 0x0204, R_BoolErr = 0x0205, R_String = 0x0207, R_Row = 0x0208, R_Array = 0x0221,
    R_DefaultRowHeight = 0x0225, R_Window2 = 0x023E, R_Rk = 0x027E, R_Style = 0x0293, R_Format = 0x041E,
    R_ShrFmla = 0x04BC, R_Bof = 0x0809,
};

constexpr int Max_Datos_Registro = 8224;
// A written string longer than this is not looked for among those already written (notes and
// descriptions seldom repeat), and the look-up keeps at most this many characters of strings:
// a list's .xls export takes the same memory at any length.
constexpr int Max_Largo_Sst_Compartida = 255;
constexpr qint64 Max_Caracteres_Indice_Sst = qint64(1) << 20;
constexpr int Primer_Xf_Celda = 15;
// The flags of a name record: a built-in name (print area and the like), a function's name; and
// those written back as they were read (hidden, function, macro kinds, function group).
constexpr uint16_t Nombre_Integrado = 0x0020, Nombre_De_Funcion = 0x0002, Opciones_Nombre_Funcion = 0x0FDF;
// The functions called by name a book keeps: beyond these a name token reads as #REF! again.
constexpr int Max_Funciones_Nombradas = 4096;

struct tFormatoIntegrado {
    int Indice;
    const char* Texto;
};
const tFormatoIntegrado kFormatos[] = {
    {0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}, {9, "0%"}, {10, "0.00%"},
    {11, "0.00E+00"}, {12, "# ?/?"}, {13, "# ?\?/?\?"}, {14, "m/d/yy"}, {15, "d-mmm-yy"}, {16, "d-mmm"},
    {17, "mmm-yy"}, {18, "h:mm AM/PM"}, {19, "h:mm:ss AM/PM"}, {20, "h:mm"}, {21, "h:mm:ss"},
    {22, "m/d/yy h:mm"}, {37, "#,##0 ;(#,##0)"}, {38, "#,##0 ;[Red](#,##0)"}, {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"}, {45, "mm:ss"}, {46, "[h]:mm:ss"}, {47, "mmss.0"}, {48, "##0.0E+0"},
    {49, "@"},
};

// ================================================================ libgsf

Q_LOGGING_CATEGORY(LogSheet, "tevo.sheet", QtWarningMsg)

// libgsf says what it finds wrong in a damaged container on the error output; the reader
// already refuses such files with a message of its own, so the details go to our log
void Mensaje_Gsf(const gchar* Dominio, GLogLevelFlags, const gchar* Mensaje, gpointer) {
    qCDebug(LogSheet) << Dominio << Mensaje;
}
void Texto_Gsf(const gchar* Mensaje) { qCDebug(LogSheet) << Mensaje; }

struct tGsfIniciado {
    tGsfIniciado() {
        gsf_init();
        const auto niveles = GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_MESSAGE);
        for (const char* dominio : {"libgsf", "libgsf:msole", "libgsf:utils"})
            g_log_set_handler(dominio, niveles, Mensaje_Gsf, nullptr);
        g_set_printerr_handler(Texto_Gsf);
    }
};
void Iniciar_Gsf() { static tGsfIniciado iniciado; }

template <class T>
struct tRefGObject {
    T* p = nullptr;
    explicit tRefGObject(T* x = nullptr) : p(x) {}
    ~tRefGObject() { if (p) g_object_unref(p); }
    tRefGObject(const tRefGObject&) = delete;
    tRefGObject& operator=(const tRefGObject&) = delete;
};

struct tErrorXls : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void Falla(const char* Que) { throw tErrorXls(Que); }

// The compound file with its root directory entry standing alone. The root never has siblings
// in a sound file; libgsf follows the links it finds there anyway and loses every entry it
// reaches through them, so they are cut here (libgsf makes no other use of them).
QByteArray Sin_Hermanos_Raiz(const QByteArray& Datos) {
    if (Datos.size() < 512) return Datos;
    const char* d = Datos.constData();
    const unsigned desplazamiento = qFromLittleEndian<quint16>(d + 0x1E);  // sector size, as a power of 2
    const quint64 sector = qFromLittleEndian<quint32>(d + 0x30);             // the directory's first sector
    if ((desplazamiento != 9 && desplazamiento != 12) || sector >= 0xFFFFFFFAu) return Datos;
    const quint64 raiz = (sector + 1) << desplazamiento;
    if (raiz + 128 > quint64(Datos.size())) return Datos;
    const char* hermanos = d + raiz + 0x44;  // left and right sibling
    if (qFromLittleEndian<quint32>(hermanos) == 0xFFFFFFFFu && qFromLittleEndian<quint32>(hermanos + 4) == 0xFFFFFFFFu)
        return Datos;
    QByteArray r = Datos;
    std::memset(r.data() + raiz + 0x44, 0xFF, 8);
    return r;
}

// The workbook stream out of the compound file.
QByteArray Flujo_Libro(const QByteArray& Datos) {
    Iniciar_Gsf();
    const QByteArray datos = Sin_Hermanos_Raiz(Datos);
    tRefGObject<GsfInput> entrada(gsf_input_memory_new(reinterpret_cast<const guint8*>(datos.constData()),
                                                       gsf_off_t(datos.size()), FALSE));
    GError* error = nullptr;
    tRefGObject<GsfInfile> ole(gsf_infile_msole_new(entrada.p, &error));
    if (error) g_error_free(error);
    if (!ole.p) Falla("The file is not an Excel 97 workbook (it is no OLE2 compound file).");
    tRefGObject<GsfInput> flujo(gsf_infile_child_by_name(ole.p, "Workbook"));
    if (!flujo.p) {
        tRefGObject<GsfInput> antiguo(gsf_infile_child_by_name(ole.p, "Book"));
        if (antiguo.p) Falla("The workbook was saved in a format older than Excel 97.");
        Falla("The file holds no workbook.");
    }
    const gsf_off_t tamano = gsf_input_size(flujo.p);
    // the stream lives in the file's sectors: a larger size is a lie of a damaged directory
    if (tamano < 0 || tamano > gsf_off_t(Datos.size())) Falla("The workbook stream is damaged.");
    QByteArray b(int(tamano), Qt::Uninitialized);
    if (tamano > 0 && !gsf_input_read(flujo.p, size_t(tamano), reinterpret_cast<guint8*>(b.data())))
        Falla("The workbook stream cannot be read completely.");
    return b;
}

QByteArray Compuesto_Con_Flujo(const QByteArray& Flujo) {
    Iniciar_Gsf();
    tRefGObject<GsfOutput> memoria(gsf_output_memory_new());
    {
        tRefGObject<GsfOutfile> ole(gsf_outfile_msole_new(memoria.p));
        if (!ole.p) Falla("The compound file could not be created.");
        tRefGObject<GsfOutput> hijo(gsf_outfile_new_child(ole.p, "Workbook", FALSE));
        if (!hijo.p) Falla("The workbook stream could not be created.");
        if (!gsf_output_write(hijo.p, size_t(Flujo.size()), reinterpret_cast<const guint8*>(Flujo.constData())))
            Falla("The workbook stream could not be written.");
        gsf_output_close(hijo.p);
        gsf_output_close(GSF_OUTPUT(ole.p));
    }
    const gsf_off_t n = gsf_output_size(memoria.p);
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memoria.p));
    if (!bytes || n <= 0) Falla("The compound file could not be created.");
    return QByteArray(reinterpret_cast<const char*>(bytes), int(n));
}

// A compound file holding one workbook stream, written straight into its file as the stream's
// bytes come: neither the stream nor the container is held in memory. The file is written
// under a temporary name and takes its own only when Terminar succeeds.
class tCompuestoFichero {
   public:
    explicit tCompuestoFichero(const QString& Fichero) : m_f(Fichero) {
        Iniciar_Gsf();
        if (!m_f.open(QIODevice::WriteOnly)) Fallo(m_f.errorString());
        // libgsf writes through a stream of its own on a copy of the temporary file's descriptor;
        // the container's header is written last, after a seek back to the start.
        const int fd = DUP(m_f.handle());
        FILE* fp = fd < 0 ? nullptr : FDOPEN(fd, "wb");
        if (!fp) {
            if (fd >= 0) CLOSE(fd);
            Fallo(QString::fromLocal8Bit(std::strerror(errno)));
        }
        m_salida.p = gsf_output_stdio_new_FILE(QFile::encodeName(Fichero).constData(), fp, FALSE);
        if (!m_salida.p) {
            std::fclose(fp);
            Fallo(QStringLiteral("the file could not be opened"));
        }
        m_ole.p = gsf_outfile_msole_new(m_salida.p);
        if (!m_ole.p) Falla("The compound file could not be created.");
        m_hijo.p = gsf_outfile_new_child(m_ole.p, "Workbook", FALSE);
        if (!m_hijo.p) Falla("The workbook stream could not be created.");
    }
    ~tCompuestoFichero() {
        if (m_terminado) return;
        // libgsf closes what is left open on release and lets go of its descriptor; only then
        // is the temporary file removed (a file still open cannot be removed everywhere).
        for (gpointer o : {gpointer(m_hijo.p), gpointer(m_ole.p), gpointer(m_salida.p)})
            if (o) g_object_unref(o);
        m_hijo.p = nullptr;
        m_ole.p = nullptr;
        m_salida.p = nullptr;
        m_f.cancelWriting();
    }
    tCompuestoFichero(const tCompuestoFichero&) = delete;
    tCompuestoFichero& operator=(const tCompuestoFichero&) = delete;

    void Escribir(const char* Datos, qint64 n) {
        if (n > 0 && !gsf_output_write(m_hijo.p, size_t(n), reinterpret_cast<const guint8*>(Datos))) Fallo_Gsf();
    }
    void Terminar() {
        // The container closes its output with it, which writes what the stream has left.
        if (!gsf_output_close(m_hijo.p) || !gsf_output_close(GSF_OUTPUT(m_ole.p))) Fallo_Gsf();
        if (!gsf_output_is_closed(m_salida.p) && !gsf_output_close(m_salida.p)) Fallo_Gsf();
        if (gsf_output_error(m_salida.p)) Fallo_Gsf();
        if (!m_f.commit()) Fallo(m_f.errorString());
        m_terminado = true;
    }

   private:
    [[noreturn]] static void Fallo(const QString& Motivo) {
        throw tErrorXls(QStringLiteral("The file cannot be written: %1").arg(Motivo).toStdString());
    }
    [[noreturn]] void Fallo_Gsf() {
        const GError* e = m_salida.p ? gsf_output_error(m_salida.p) : nullptr;
        Fallo(e && e->message ? QString::fromUtf8(e->message) : QStringLiteral("the disk may be full"));
    }
    QSaveFile m_f;
    // Released in this order: the stream, the container, the file's output.
    tRefGObject<GsfOutput> m_salida;
    tRefGObject<GsfOutfile> m_ole;
    tRefGObject<GsfOutput> m_hijo;
    bool m_terminado = false;
};

// ================================================================ reading

uint16_t L16(const char* p) { return qFromLittleEndian<quint16>(p); }
uint32_t L32(const char* p) { return qFromLittleEndian<quint32>(p); }

struct tRegistro {
    uint16_t Id = 0;
    int Posicion = 0;      // offset of the record's header in the stream
    QByteArray Datos;      // with the data of the CONTINUE records that follow it
    QVector<int> Cortes;   // where each CONTINUE's data begins inside Datos
};

class tLectorRegistros {
   public:
    explicit tLectorRegistros(const QByteArray& f) : m_f(f) {}
    void Ir(int Pos) {
        if (Pos < 0 || Pos > m_f.size()) Falla("A sheet lies outside the workbook stream.");
        m_pos = Pos;
    }
    int Posicion() const { return m_pos; }
    bool Fin() const { return m_pos + 4 > m_f.size(); }
    // The next record with its continuations; throws when the stream ends inside it.
    tRegistro Siguiente() {
        tRegistro r;
        Cabecera(&r.Id, &r.Posicion);
        r.Datos = Cuerpo();
        while (m_pos + 4 <= m_f.size() && L16(m_f.constData() + m_pos) == R_Continue) {
            uint16_t id;
            int pos;
            Cabecera(&id, &pos);
            r.Cortes.append(r.Datos.size());
            r.Datos += Cuerpo();
        }
        m_leidos += r.Datos.size() + 4;
        // every sheet is read once: a file whose sheets overlap would make us read it again
        // and again
        if (m_leidos > 2 * qint64(m_f.size()) + 64) Falla("The sheets of the workbook overlap.");
        return r;
    }

   private:
    void Cabecera(uint16_t* id, int* pos) {
        if (m_pos + 4 > m_f.size()) Falla("The workbook stream ends in the middle of a record.");
        *pos = m_pos;
        *id = L16(m_f.constData() + m_pos);
        m_largo = L16(m_f.constData() + m_pos + 2);
        m_pos += 4;
        if (m_pos + m_largo > m_f.size()) Falla("The workbook stream ends in the middle of a record.");
    }
    QByteArray Cuerpo() {
        const QByteArray d = m_f.mid(m_pos, m_largo);
        m_pos += m_largo;
        return d;
    }
    const QByteArray& m_f;
    int m_pos = 0;
    int m_largo = 0;
    qint64 m_leidos = 0;
};

// Reads a record's data with its CONTINUE boundaries, where a string's characters restart
// with a flags byte of their own.
class tLectorDatos {
   public:
    explicit tLectorDatos(const tRegistro& r, int Pos = 0) : m_r(r), m_pos(Pos) {}
    int Quedan() const { return m_r.Datos.size() - m_pos; }
    void Necesita(int n) const {
        if (n < 0 || n > Quedan()) Falla("A record of the workbook is shorter than its content.");
    }
    uint8_t U8() { Necesita(1); return uint8_t(m_r.Datos[m_pos++]); }
    uint16_t U16() { Necesita(2); const uint16_t v = L16(m_r.Datos.constData() + m_pos); m_pos += 2; return v; }
    uint32_t U32() { Necesita(4); const uint32_t v = L32(m_r.Datos.constData() + m_pos); m_pos += 4; return v; }
    void Saltar(qint64 n) {
        if (n < 0 || n > Quedan()) Falla("A record of the workbook is shorter than its content.");
        m_pos += int(n);
    }
    // Cch characters, 8 or 16 bits each as the flags say, restarting at each boundary.
    QString Caracteres(int Cch, bool Ancho) {
        QString s;
        s.reserve(std::min(Cch, Quedan()));
        while (Cch > 0) {
            const int corte = Siguiente_Corte();
            const int ancho = Ancho ? 2 : 1;
            const int caben = std::min(Cch, (corte - m_pos) / ancho);
            const char* p = m_r.Datos.constData() + m_pos;
            for (int i = 0; i < caben; ++i) s += Ancho ? QChar(L16(p + 2 * i)) : QChar(uint8_t(p[i]));
            m_pos += caben * ancho;
            Cch -= caben;
            if (Cch == 0) break;
            if (m_pos != corte || corte >= m_r.Datos.size()) Falla("A text of the workbook is cut short.");
            Ancho = U8() & 1;
        }
        return s;
    }
    // Unicode string with a 16-bit (or 8-bit) count and the rich and phonetic parts skipped.
    QString Cadena(bool Cuenta16, bool Extendida) {
        const int cch = Cuenta16 ? U16() : U8();
        const uint8_t flags = U8();
        int runs = 0;
        qint64 ext = 0;
        if (Extendida && (flags & 0x08)) runs = U16();
        if (Extendida && (flags & 0x04)) ext = U32();
        const QString s = Caracteres(cch, flags & 1);
        Saltar(qint64(runs) * 4);
        Saltar(ext);
        return s;
    }

   private:
    int Siguiente_Corte() const {
        for (int c : m_r.Cortes)
            if (c > m_pos) return c;
        return m_r.Datos.size();
    }
    const tRegistro& m_r;
    int m_pos;
};

struct tFuenteLeida {
    QString Nombre = QStringLiteral("Arial");
    int Tamano = 200;
    uint8_t Bits = 0;
    uint16_t Color = Color_Automatico;
};

struct tHojaArchivo {
    uint32_t Posicion;
    QString Nombre;
    int Indice;  // in the book, -1 for a sheet kind we do not read
};

class tLectorLibro {
   public:
    // Progreso hears how far through the stream the reader is, in whole percents below 100.
    tLectorLibro(const QByteArray& Flujo, tLibro& Destino, std::function<void(int)> Progreso = {})
        : m_flujo(Flujo), m_libro(Destino), m_lector(Flujo), m_progreso(std::move(Progreso)) {
        m_limiteCeldas = qint64(Flujo.size()) / 2 + 1024;
        m_limiteFormulas = qint64(Flujo.size()) * 64 + (16 << 20);
    }

    void Leer() {
        Globales();
        for (const tHojaArchivo& h : m_hojas)
            if (h.Indice >= 0) Hoja(h);
        if (m_libro.Hojas() == 0) Falla("The workbook holds no worksheet.");
    }

   private:
    // Sheets follow each other in the stream, so the position read is the work done.
    void Avanzar() {
        if (!m_progreso) return;
        const int p = int(qint64(m_lector.Posicion()) * 100 / std::max<qint64>(1, m_flujo.size()));
        if (p > m_porcentaje && p < 100) {
            m_porcentaje = p;
            m_progreso(p);
        }
    }

    void Bof(const tRegistro& r, uint16_t Tipo) {
        if (r.Id != R_Bof) {
            if (r.Id == 0x0009 || r.Id == 0x0209 || r.Id == 0x0409)
                Falla("The workbook was saved in a format older than Excel 97.");
            Falla("The workbook stream does not begin like a workbook.");
        }
        if (r.Datos.size() < 4) Falla("A workbook record is too short.");
        if (L16(r.Datos.constData()) != 0x0600) Falla("The workbook was saved in a format older than Excel 97.");
        if (L16(r.Datos.constData() + 2) != Tipo) Falla("The workbook stream does not begin like a workbook.");
    }

    void Globales() {
        Bof(m_lector.Siguiente(), 0x0005);
        for (;;) {
            if (m_lector.Fin()) Falla("The workbook stream ends before its end record.");
            Avanzar();
            const tRegistro r = m_lector.Siguiente();
            tLectorDatos d(r);
            switch (r.Id) {
                case R_Eof: Preparar_Estilos(); return;
                case R_DateMode: m_fecha1904 = d.U16() != 0; break;
                case R_Font: {
                    tFuenteLeida f;
                    f.Tamano = d.U16();
                    const uint16_t grbit = d.U16();
                    f.Color = d.U16();
                    const uint16_t peso = d.U16();
                    d.U16();  // super/subscript
                    const uint8_t subrayado = d.U8();
                    d.Saltar(3);
                    f.Nombre = d.Cadena(false, false);
                    f.Bits = uint8_t((peso >= 700 ? Fuente_Negrita : 0) | ((grbit & 0x02) ? Fuente_Cursiva : 0) |
                                     (subrayado ? Fuente_Subrayada : 0) | ((grbit & 0x08) ? Fuente_Tachada : 0));
                    if (m_fuentes.size() >= 4096) Falla("The workbook holds too many fonts.");
                    m_fuentes.append(f);
                    if (m_fuentes.size() == 4) m_fuentes.append(tFuenteLeida());  // font 4 does not exist
                    break;
                }
                case R_Format: {
                    const uint16_t i = d.U16();
                    m_formatos[i] = d.Cadena(true, false);
                    break;
                }
                case R_Xf: {
                    if (r.Datos.size() < 20) Falla("A cell format record is too short.");
                    if (m_xfs.size() >= 4050) Falla("The workbook holds too many cell formats.");
                    m_xfs.append(r.Datos.left(20));
                    break;
                }
                case R_Palette: {
                    const int n = d.U16();
                    if (n > Colores_Paleta) Falla("The palette holds too many colours.");
                    for (int i = 0; i < n; ++i) {
                        const uint32_t rgb = d.U32();
                        m_libro.Paleta_Carga().Poner_Color(Primer_Color_Paleta + i,
                                                           (rgb & 0xFF) << 16 | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
                    }
                    break;
                }
                case R_BoundSheet: {
                    tHojaArchivo h;
                    h.Posicion = d.U32();
                    d.U8();  // visibility: hidden sheets are read as the others
                    const uint8_t tipo = d.U8();
                    h.Nombre = d.Cadena(false, false);
                    h.Indice = -1;
                    if (m_hojas.size() >= 4096) Falla("The workbook holds too many sheets.");
                    if (tipo == 0) {
                        if (h.Posicion >= uint32_t(m_flujo.size())) Falla("A sheet lies outside the workbook stream.");
                        for (const tHojaArchivo& o : m_hojas)
                            if (o.Indice >= 0 && o.Posicion == h.Posicion) Falla("Two sheets of the workbook share their data.");
                        h.Indice = m_libro.Hojas();
                        // a name we could not keep gets one of ours; formulas refer to sheets
                        // by position, so nothing else changes
                        QString nombre = h.Nombre;
                        bool valido = !nombre.trimmed().isEmpty() && nombre.size() <= 31 && m_libro.Indice_Hoja(nombre) < 0;
                        for (QChar c : nombre)
                            if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 32) valido = false;
                        if (!valido) nombre = m_libro.Nombre_Nueva_Hoja();
                        m_libro.Anadir_Hoja_Carga(nombre);
                    }
                    m_hojas.append(h);
                    break;
                }
                case R_SupBook: {
                    const uint16_t ctab = d.U16();
                    const uint16_t marca = d.U16();
                    m_supbookPropio.append(marca == 0x0401 && ctab == m_hojas.size());
                    break;
                }
                case R_ExternSheet: {
                    const int n = d.U16();
                    d.Necesita(n * 6);
                    for (int i = 0; i < n; ++i) {
                        const uint16_t sb = d.U16(), primera = d.U16(), ultima = d.U16();
                        const bool propio = sb < m_supbookPropio.size() && m_supbookPropio[sb];
                        int indice = -1;
                        if (propio && primera == ultima && primera < m_hojas.size()) indice = m_hojas[primera].Indice;
                        m_externas.append(indice);
                        m_xtiPropia.append(propio);
                    }
                    break;
                }
                case R_Name: Nombre(d); break;
                case R_Sst: Leer_Sst(r); break;
                case R_Bof: Falla("The workbook's global records are not closed.");
                default: break;
            }
        }
    }

    // A name record. The name tokens of the formulas count them from 1 in the order they come;
    // a function's name (the newer functions' "_xlfn.IFERROR" among them) is kept by the book,
    // any other name stands for cells we do not keep.
    void Nombre(tLectorDatos& d) {
        const int numero = ++m_nombresLeidos;
        const uint16_t opciones = d.U16();
        d.U8();  // keyboard shortcut
        const int cch = d.U8();
        d.U16();  // size of the name's formula
        d.U16();
        d.U16();  // sheet of a local name
        d.Saltar(4);  // lengths of the menu, description, help and status texts
        if (opciones & Nombre_Integrado) return;
        const QString nombre = d.Caracteres(cch, d.U8() & 1);
        if (!(opciones & Nombre_De_Funcion) && !nombre.startsWith(QLatin1String("_xlfn."), Qt::CaseInsensitive)) return;
        // Only a name a formula's text can show and read again.
        bool valido = !nombre.isEmpty() && (nombre[0].isLetter() || nombre[0] == QLatin1Char('_'));
        for (const QChar c : nombre)
            if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('.')) valido = false;
        if (!valido || m_libro.Funciones_Nombradas().size() >= Max_Funciones_Nombradas) return;
        m_funcionesNombre.insert(numero, m_libro.Anadir_Funcion_Carga({nombre, uint16_t(opciones & Opciones_Nombre_Funcion)}));
    }

    void Leer_Sst(const tRegistro& r) {
        tLectorDatos d(r);
        d.U32();
        const uint32_t unicas = d.U32();
        // each string takes at least three bytes: a count larger than that is a lie
        m_sst.reserve(int(std::min<qint64>(unicas, d.Quedan() / 3 + 1)));
        for (uint32_t i = 0; i < unicas; ++i) {
            if (d.Quedan() < 3) Falla("The shared string table is cut short.");
            m_sst.append(d.Cadena(true, true));
        }
    }

    void Preparar_Estilos() {
        if (m_xfs.isEmpty()) Falla("The workbook has no cell formats.");
        tTablaEstilos& tabla = m_libro.Estilos_Carga();
        // the workbook's first font is its normal one: cells without a record of their own show
        // it, and new cells start from it
        if (!m_fuentes.isEmpty()) {
            tEstiloCelda normal;
            normal.Fuente = m_fuentes[0].Nombre;
            normal.Tamano = m_fuentes[0].Tamano;
            tabla.Poner_Defecto(normal);
        }
        for (const QByteArray& x : m_xfs) {
            const char* p = x.constData();
            tEstiloCelda e;
            const uint16_t ifnt = L16(p);
            if (ifnt < m_fuentes.size()) {
                const tFuenteLeida& f = m_fuentes[ifnt];
                e.Fuente = f.Nombre;
                e.Tamano = f.Tamano;
                e.Estilo_Fuente = f.Bits;
                e.Color = (f.Color >= Primer_Color_Paleta && f.Color < Primer_Color_Paleta + Colores_Paleta) ? f.Color : Color_Automatico;
            }
            const uint16_t ifmt = L16(p + 2);
            const auto it = m_formatos.constFind(ifmt);
            if (it != m_formatos.constEnd()) e.Formato = it.value();
            else
                for (const auto& fi : kFormatos)
                    if (fi.Indice == ifmt) e.Formato = QString::fromLatin1(fi.Texto);
            const uint8_t alc = uint8_t(p[6]);
            e.Horizontal = tAlineacionH(std::min(alc & 7, 6));
            e.Ajustar_Texto = alc & 0x08;
            e.Vertical = tAlineacionV(std::min((alc >> 4) & 7, 3));
            const uint16_t bordes = L16(p + 10);
            const auto limitar = [](int b) { return uint8_t(b <= Borde_Maximo ? b : Borde_Fino); };
            e.Bordes[Lado_Izquierdo] = limitar(bordes & 0xF);
            e.Bordes[Lado_Derecho] = limitar((bordes >> 4) & 0xF);
            e.Bordes[Lado_Superior] = limitar((bordes >> 8) & 0xF);
            e.Bordes[Lado_Inferior] = limitar((bordes >> 12) & 0xF);
            const uint32_t relleno = L32(p + 14);
            const uint16_t colores = L16(p + 18);
            if ((relleno >> 26) == 1) {
                const int icv = colores & 0x7F;
                if (icv >= Primer_Color_Paleta && icv < Primer_Color_Paleta + Colores_Paleta) e.Color_Fondo = uint16_t(icv);
            }
            try {
                m_estiloDeXf.append(tabla.Indice(e));
            } catch (const std::length_error&) {
                Falla("The workbook holds too many cell formats.");
            }
        }
    }

    uint16_t Estilo(uint16_t Xf) {
        if (Xf >= m_estiloDeXf.size()) Falla("A cell refers to a cell format the workbook does not have.");
        return m_estiloDeXf[Xf];
    }

    void Poner(tHoja& h, int Fila, int Columna, tCelda c) {
        if (Fila >= Max_Filas_Hoja || Columna >= Max_Columnas_Hoja) Falla("A cell lies outside the sheet.");
        if (++m_celdas > m_limiteCeldas) Falla("The workbook claims more cells than its size can hold.");
        // dates of the 1904 system are moved to the 1900 system the model counts in
        if (m_fecha1904 && c.Valor.Tipo == tTipoValor::Numero && Es_Formato_Fecha(m_libro.Estilos().Estilo(c.Estilo).Formato))
            c.Valor.Numero += 1462;
        h.Celdas[Clave_Celda(Fila, Columna)] = std::move(c);
    }

    static double Rk(uint32_t rk) {
        double v;
        if (rk & 2) {
            v = double(int32_t(rk) >> 2);
        } else {
            const uint64_t bits = uint64_t(rk & 0xFFFFFFFC) << 32;
            std::memcpy(&v, &bits, 8);
        }
        return (rk & 1) ? v / 100 : v;
    }

    static tValor Numero(double v) {
        return std::isfinite(v) ? tValor::De_Numero(v) : tValor::De_Error(Error_Num);
    }

    // Checks a formula's tokens and gives its sheet references the book's sheet numbers.
    // Returns false when the formula uses what the model does not keep (arrays, shared
    // or table formulas not resolved), so the cell keeps its last result as a constant.
    bool Preparar_Formula(QByteArray& t) {
        QVector<int> pos;
        if (!Recorrer_Tokens(t, &pos)) Falla("A formula of the workbook is damaged.");
        char* d = t.data();
        for (int p : pos) {
            const uint8_t id = uint8_t(d[p]);
            if (id == ptg::Exp || id == ptg::Tbl) return false;
            // An error constant of no known kind would become the cell's value on the next
            // recalculation and make the saved file unreadable: it is read as #VALUE!, the
            // text the cell shows for it anyway.
            if (id == ptg::Err && !Es_Codigo_Error(uint8_t(d[p + 1]))) d[p + 1] = char(Error_Valor);
            if (id < 0x20) continue;
            switch (ptg::Base(id)) {
                case ptg::Array: case ptg::MemArea: return false;
                // A function's name takes the book's number for it (a name of this book reached
                // through a reference entry, the first entry, which is always this book's in
                // the files we write). Any other name becomes a #REF! token of the same size,
                // so jump offsets stay right.
                case ptg::Name: {
                    const int n = m_funcionesNombre.value(L16(d + p + 1));
                    if (n > 0) {
                        qToLittleEndian<quint16>(uint16_t(n), d + p + 1);
                        qToLittleEndian<quint16>(0, d + p + 3);
                    } else {
                        d[p] = char((id & 0x60) | (ptg::RefErr & 0x1F));
                    }
                    break;
                }
                case ptg::NameX: {
                    const int ixti = L16(d + p + 1);
                    const int n = ixti < m_xtiPropia.size() && m_xtiPropia[ixti] ? m_funcionesNombre.value(L16(d + p + 3)) : 0;
                    if (n > 0) {
                        qToLittleEndian<quint16>(0, d + p + 1);
                        qToLittleEndian<quint16>(uint16_t(n), d + p + 3);
                        qToLittleEndian<quint16>(0, d + p + 5);
                    } else {
                        d[p] = char((id & 0x60) | (ptg::RefErr3d & 0x1F));
                        qToLittleEndian<quint16>(0, d + p + 1);
                    }
                    break;
                }
                case ptg::RefN: case ptg::AreaN: Falla("A formula of the workbook is damaged.");
                case ptg::Ref: case ptg::Area: case ptg::Ref3d: case ptg::Area3d: case ptg::RefErr3d: case ptg::AreaErr3d: {
                    const bool tresD = ptg::Base(id) >= ptg::Ref3d;
                    const char* a = d + p + 1 + (tresD ? 2 : 0);
                    const bool area = ptg::Base(id) == ptg::Area || ptg::Base(id) == ptg::Area3d;
                    if (ptg::Base(id) == ptg::Ref || ptg::Base(id) == ptg::Ref3d) {
                        if ((L16(a + 2) & 0x3FFF) >= Max_Columnas_Hoja) Falla("A formula refers outside the sheet.");
                    } else if (area) {
                        if ((L16(a + 4) & 0x3FFF) >= Max_Columnas_Hoja || (L16(a + 6) & 0x3FFF) >= Max_Columnas_Hoja)
                            Falla("A formula refers outside the sheet.");
                    }
                    break;
                }
                default: break;
            }
        }
        t = Cambiar_Hojas_Formula(t, [this](int ixti) { return ixti < m_externas.size() ? m_externas[ixti] : -1; });
        return true;
    }

    // A shared formula's tokens for the cell (Fila, Columna): relative references become
    // ordinary ones.
    static QByteArray Formula_Compartida(const QByteArray& Base, int Fila, int Columna) {
        QVector<int> pos;
        if (!Recorrer_Tokens(Base, &pos)) Falla("A shared formula of the workbook is damaged.");
        QByteArray t = Base;
        char* d = t.data();
        auto mover = [&](char* fila, char* col) {
            const uint16_t cc = L16(col);
            int f = L16(fila), c = cc & 0xFF;
            if (cc & 0x8000) f = (Fila + int16_t(f)) & 0xFFFF;
            if (cc & 0x4000) c = (Columna + int8_t(c)) & 0xFF;
            qToLittleEndian<quint16>(uint16_t(f), fila);
            qToLittleEndian<quint16>(uint16_t((cc & 0xC000) | c), col);
        };
        for (int p : pos) {
            const uint8_t id = uint8_t(d[p]);
            if (id < 0x20) continue;
            if (ptg::Base(id) == ptg::RefN) {
                mover(d + p + 1, d + p + 3);
                d[p] = char((id & 0x60) | (ptg::Ref & 0x1F));
            } else if (ptg::Base(id) == ptg::AreaN) {
                mover(d + p + 1, d + p + 5);
                mover(d + p + 3, d + p + 7);
                d[p] = char((id & 0x60) | (ptg::Area & 0x1F));
            }
        }
        return t;
    }

    void Hoja(const tHojaArchivo& ha) {
        tHoja& h = m_libro.Hoja_Carga(ha.Indice);
        m_lector.Ir(int(ha.Posicion));
        Bof(m_lector.Siguiente(), 0x0010);
        struct tCompartida { tRango Rango; QByteArray Tokens; };
        QVector<tCompartida> compartidas;
        // formula cells waiting for the shared formula that follows their first cell
        struct tPendiente { int Fila, Columna; uint16_t FilaBase, ColBase; };
        QVector<tPendiente> pendientes;
        int formulaTexto = -1;  // key of the formula cell whose text result comes in STRING
        for (;;) {
            if (m_lector.Fin()) Falla("A sheet of the workbook ends before its end record.");
            Avanzar();
            const tRegistro r = m_lector.Siguiente();
            tLectorDatos d(r);
            if (r.Id != R_String && r.Id != R_ShrFmla && r.Id != R_Array) formulaTexto = -1;
            switch (r.Id) {
                case R_Eof: {
                    for (const tPendiente& p : pendientes) {
                        const tCompartida* c = nullptr;
                        for (const tCompartida& x : compartidas)
                            if (x.Rango.Fila1 == p.FilaBase && x.Rango.Columna1 == p.ColBase && x.Rango.Contiene(p.Fila, p.Columna)) c = &x;
                        auto it = h.Celdas.find(Clave_Celda(p.Fila, p.Columna));
                        if (it == h.Celdas.end() || !c) continue;  // no shared formula: keep the value
                        QByteArray t = Formula_Compartida(c->Tokens, p.Fila, p.Columna);
                        m_bytesFormulas += t.size();
                        if (m_bytesFormulas > m_limiteFormulas) Falla("The workbook's formulas are larger than its size can hold.");
                        if (Preparar_Formula(t)) it->second.Formula = t;
                    }
                    return;
                }
                case R_Bof: Falla("A sheet of the workbook is not closed.");
                case R_CalcMode: m_libro.Poner_Calculo_Carga(int16_t(d.U16()) != 0); break;
                case R_DefColWidth: h.Forma.Ancho_Defecto = std::min<int>(d.U16(), 255); break;
                case R_DefaultRowHeight: {
                    d.U16();
                    h.Forma.Alto_Defecto = std::min<int>(d.U16(), 8192);
                    break;
                }
                case R_ColInfo: {
                    const int primera = d.U16();
                    int ultima = d.U16();
                    const int ancho = d.U16();
                    d.U16();
                    const uint16_t grbit = d.U16();
                    if (ultima == Max_Columnas_Hoja) ultima = Max_Columnas_Hoja - 1;  // older writers end at 256
                    if (primera > ultima || ultima >= Max_Columnas_Hoja) Falla("A column record lies outside the sheet.");
                    // a width not set by the user that equals the default is the default
                    const bool defecto = !(grbit & 2) && ancho == h.Forma.Ancho_Defecto * 256 + 182;
                    for (int c = primera; c <= ultima; ++c) h.Forma.Columnas[c] = {defecto ? -1 : ancho, bool(grbit & 1)};
                    break;
                }
                case R_Row: {
                    const int fila = d.U16();
                    d.Saltar(4);
                    const uint16_t alto = d.U16();
                    d.Saltar(4);
                    const uint32_t flags = d.U32();
                    tMedidaLinea m;
                    if (flags & 0x40) m.Tamano = std::min(alto & 0x7FFF, 8192);
                    m.Oculta = flags & 0x20;
                    if (m.Tamano >= 0 || m.Oculta) h.Forma.Filas[fila] = m;
                    break;
                }
                case R_Number: {
                    const int f = d.U16(), c = d.U16();
                    tCelda celda;
                    celda.Estilo = Estilo(d.U16());
                    d.Necesita(8);
                    double v;
                    std::memcpy(&v, r.Datos.constData() + 6, 8);
                    celda.Valor = Numero(v);
                    Poner(h, f, c, celda);
                    break;
                }
                case R_Rk: {
                    const int f = d.U16(), c = d.U16();
                    tCelda celda;
                    celda.Estilo = Estilo(d.U16());
                    celda.Valor = Numero(Rk(d.U32()));
                    Poner(h, f, c, celda);
                    break;
                }
                case R_MulRk: case R_MulBlank: {
                    const int ancho = r.Id == R_MulRk ? 6 : 2;
                    const int f = d.U16(), c1 = d.U16();
                    const int n = (d.Quedan() - 2) / ancho;
                    if (n < 1 || d.Quedan() != n * ancho + 2) Falla("A multiple-cell record is damaged.");
                    const int c2 = L16(r.Datos.constData() + r.Datos.size() - 2);
                    if (c2 != c1 + n - 1) Falla("A multiple-cell record is damaged.");
                    for (int i = 0; i < n; ++i) {
                        tCelda celda;
                        celda.Estilo = Estilo(d.U16());
                        if (ancho == 6) celda.Valor = Numero(Rk(d.U32()));
                        Poner(h, f, c1 + i, celda);
                    }
                    break;
                }
                case R_Blank: {
                    const int f = d.U16(), c = d.U16();
                    tCelda celda;
                    celda.Estilo = Estilo(d.U16());
                    Poner(h, f, c, celda);
                    break;
                }
                case R_LabelSst: {
                    const int f = d.U16(), c = d.U16();
                    tCelda celda;
                    celda.Estilo = Estilo(d.U16());
                    const uint32_t i = d.U32();
                    if (i >= uint32_t(m_sst.size())) Falla("A cell refers to a shared string the workbook does not have.");
                    celda.Valor = tValor::De_Texto(m_sst[int(i)]);
                    Poner(h, f, c, celda);
                    break;
                }
                case R_Label: case R_RString: {
                    const int f = d.U16(), c = d.U16();
                    tCelda celda;
                    celda.Estilo = Estilo(d.U16());
                    celda.Valor = tValor::De_Texto(d.Cadena(true, false));
                    Poner(h, f, c, celda);
                    break;
                }
                case R_BoolErr: {
                    const int f = d.U16(), c = d.U16();
                    tCelda celda;
                    celda.Estilo = Estilo(d.U16());
                    const uint8_t v = d.U8(), esError = d.U8();
                    if (esError) {
                        if (!Es_Codigo_Error(v)) Falla("A cell holds an unknown error value.");
                        celda.Valor = tValor::De_Error(v);
                    } else {
                        celda.Valor = tValor::De_Booleano(v != 0);
                    }
                    Poner(h, f, c, celda);
                    break;
                }
                case R_Formula: {
                    const int f = d.U16(), c = d.U16();
                    tCelda celda;
                    celda.Estilo = Estilo(d.U16());
                    d.Necesita(8);
                    const char* v = r.Datos.constData() + 6;
                    bool texto = false;
                    if (L16(v + 6) == 0xFFFF) {
                        switch (uint8_t(v[0])) {
                            case 0: texto = true; celda.Valor = tValor::De_Texto(QString()); break;
                            case 1: celda.Valor = tValor::De_Booleano(v[2] != 0); break;
                            case 2:
                                if (!Es_Codigo_Error(uint8_t(v[2]))) Falla("A formula holds an unknown error value.");
                                celda.Valor = tValor::De_Error(uint8_t(v[2]));
                                break;
                            case 3: celda.Valor = tValor::De_Texto(QString()); break;
                            default: Falla("A formula's result is damaged.");
                        }
                    } else {
                        double x;
                        std::memcpy(&x, v, 8);
                        celda.Valor = Numero(x);
                    }
                    d.Saltar(8);
                    d.U16();  // options
                    d.U32();
                    const int cce = d.U16();
                    d.Necesita(cce);
                    QByteArray t = r.Datos.mid(r.Datos.size() - d.Quedan(), cce);
                    m_bytesFormulas += cce;
                    if (m_bytesFormulas > m_limiteFormulas) Falla("The workbook's formulas are larger than its size can hold.");
                    if (cce == 5 && uint8_t(t[0]) == ptg::Exp) {
                        pendientes.append({f, c, L16(t.constData() + 1), L16(t.constData() + 3)});
                        if (pendientes.size() > m_limiteCeldas) Falla("The workbook claims more cells than its size can hold.");
                    } else if (Preparar_Formula(t)) {
                        celda.Formula = t;
                    }
                    Poner(h, f, c, celda);
                    if (texto) formulaTexto = int(Clave_Celda(f, c));
                    break;
                }
                case R_String: {
                    if (formulaTexto < 0) break;  // a string without its formula is ignored
                    auto it = h.Celdas.find(uint32_t(formulaTexto));
                    const QString s = d.Cadena(true, false);
                    if (it != h.Celdas.end()) it->second.Valor = tValor::De_Texto(s);
                    formulaTexto = -1;
                    break;
                }
                case R_ShrFmla: {
                    tCompartida c;
                    c.Rango.Fila1 = d.U16();
                    c.Rango.Fila2 = d.U16();
                    c.Rango.Columna1 = d.U8();
                    c.Rango.Columna2 = d.U8();
                    d.U16();
                    const int cce = d.U16();
                    d.Necesita(cce);
                    if (c.Rango.Fila1 > c.Rango.Fila2 || c.Rango.Columna1 > c.Rango.Columna2) Falla("A shared formula lies outside the sheet.");
                    c.Tokens = r.Datos.mid(r.Datos.size() - d.Quedan(), cce);
                    if (compartidas.size() > 65536) Falla("A sheet holds too many shared formulas.");
                    compartidas.append(c);
                    break;
                }
                case R_MergedCells: {
                    const int n = d.U16();
                    d.Necesita(n * 8);
                    for (int i = 0; i < n; ++i) {
                        tRango m;
                        m.Fila1 = d.U16();
                        m.Fila2 = d.U16();
                        m.Columna1 = d.U16();
                        m.Columna2 = d.U16();
                        if (m.Fila1 > m.Fila2 || m.Columna1 > m.Columna2 || m.Columna2 >= Max_Columnas_Hoja)
                            Falla("A merged range lies outside the sheet.");
                        if (h.Forma.Combinadas.size() >= 65535) Falla("A sheet holds too many merged ranges.");
                        h.Forma.Combinadas.append(m);
                    }
                    break;
                }
                case R_Window2: {
                    const uint16_t grbit = d.U16();
                    h.Forma.Mostrar_Formulas = grbit & 0x01;
                    h.Forma.Mostrar_Rejilla = grbit & 0x02;
                    h.Forma.Mostrar_Cabeceras = grbit & 0x04;
                    if (grbit & 0x0400) m_libro.Poner_Hoja_Activa(ha.Indice);
                    break;
                }
                default: break;
            }
        }
    }

    const QByteArray& m_flujo;
    tLibro& m_libro;
    tLectorRegistros m_lector;
    std::function<void(int)> m_progreso;
    int m_porcentaje = 0;
    QVector<tFuenteLeida> m_fuentes;
    QHash<uint16_t, QString> m_formatos;
    QVector<QByteArray> m_xfs;
    QVector<uint16_t> m_estiloDeXf;
    QVector<QString> m_sst;
    QVector<tHojaArchivo> m_hojas;
    QVector<bool> m_supbookPropio;
    QVector<int> m_externas;
    QVector<bool> m_xtiPropia;          // each reference entry: to this book
    int m_nombresLeidos = 0;
    QHash<int, int> m_funcionesNombre;  // name record's number -> the book's function number
    bool m_fecha1904 = false;
    qint64 m_celdas = 0, m_limiteCeldas;
    qint64 m_bytesFormulas = 0, m_limiteFormulas;
};

// ================================================================ writing

void E16(QByteArray& b, uint16_t v) { char x[2]; qToLittleEndian<quint16>(v, x); b.append(x, 2); }
void E32(QByteArray& b, uint32_t v) { char x[4]; qToLittleEndian<quint32>(v, x); b.append(x, 4); }
void EDouble(QByteArray& b, double v) { char x[8]; qToLittleEndian<double>(v, x); b.append(x, 8); }

bool Es_Latin1(const QString& s) {
    for (QChar c : s)
        if (c.unicode() > 0xFF) return false;
    return true;
}
// The characters of s, compressed to one byte each when they allow it.
void Caracteres(QByteArray& b, QStringView s, bool Ancho) {
    const qsizetype antes = b.size();
    b.resize(antes + s.size() * (Ancho ? 2 : 1));
    char* p = b.data() + antes;
    if (Ancho) qToLittleEndian<quint16>(s.utf16(), s.size(), p);
    else
        for (QChar c : s) *p++ = char(c.unicode());
}
// The shared strings' records as their strings come: SST, then CONTINUE records where one is
// full; a string cut in its characters restarts with a flags byte of its own. The counts at the
// start of the first record are left zero: whoever has them writes them in at Posicion_Cuentas.
class tRegistrosSst {
   public:
    explicit tRegistrosSst(QByteArray& Salida) : m_salida(Salida) {
        E32(m_actual, 0);
        E32(m_actual, 0);
    }
    static constexpr int Posicion_Cuentas = 4;  // after the first record's header

    void Anadir(const QString& s) {
        const bool ancho = !Es_Latin1(s);
        const int tam = ancho ? 2 : 1;
        if (Max_Datos_Registro - m_actual.size() < 3 + tam) Cerrar();
        E16(m_actual, uint16_t(s.size()));
        m_actual.append(char(ancho ? 1 : 0));
        int i = 0;
        while (i < s.size()) {
            const int caben = (Max_Datos_Registro - m_actual.size()) / tam;
            const int n = std::min<int>(caben, s.size() - i);
            Caracteres(m_actual, QStringView(s).mid(i, n), ancho);
            i += n;
            if (i < s.size()) {
                Cerrar();
                m_actual.append(char(ancho ? 1 : 0));
            }
        }
    }
    void Terminar() { Cerrar(); }

   private:
    void Cerrar() {
        E16(m_salida, m_primero ? R_Sst : R_Continue);
        E16(m_salida, uint16_t(m_actual.size()));
        m_salida.append(m_actual);
        m_actual.clear();
        m_primero = false;
    }
    QByteArray& m_salida;
    QByteArray m_actual;
    bool m_primero = true;
};

void Cadena8(QByteArray& b, const QString& s) {
    const bool ancho = !Es_Latin1(s);
    b.append(char(s.size()));
    b.append(char(ancho ? 1 : 0));
    Caracteres(b, s, ancho);
}
void Cadena16(QByteArray& b, const QString& s) {
    const bool ancho = !Es_Latin1(s);
    E16(b, uint16_t(s.size()));
    b.append(char(ancho ? 1 : 0));
    Caracteres(b, s, ancho);
}

// What a cell's value may be in the file: an error of no known kind is written as #VALUE!, and a
// text is cut to what a cell may hold (a string's length is 16 bits in the file, and other
// spreadsheet programs refuse a cell over the limit), so that the file reads back here and
// elsewhere.
tValor Valor_Escribible(const tValor& V) {
    if (V.Tipo == tTipoValor::Error && !Es_Codigo_Error(V.Error)) return tValor::De_Error(Error_Valor);
    if (V.Tipo == tTipoValor::Texto && V.Texto.size() > Max_Caracteres_Celda)
        return tValor::De_Texto(V.Texto.left(Max_Caracteres_Celda));
    return V;
}

bool Codificar_Rk(double v, uint32_t* rk) {
    auto decodifica = [](uint32_t r) {
        double x;
        if (r & 2) x = double(int32_t(r) >> 2);
        else {
            const uint64_t bits = uint64_t(r & 0xFFFFFFFC) << 32;
            std::memcpy(&x, &bits, 8);
        }
        return (r & 1) ? x / 100 : x;
    };
    if (v == std::floor(v) && v >= -(1 << 29) && v < (1 << 29)) {
        *rk = uint32_t(int32_t(v) * 4) | 2;
        if (decodifica(*rk) == v) return true;
    }
    const double cien = v * 100;
    if (cien == std::floor(cien) && cien >= -(1 << 29) && cien < (1 << 29)) {
        *rk = uint32_t(int32_t(cien) * 4) | 3;
        if (decodifica(*rk) == v) return true;
    }
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    if ((bits & 0x3FFFFFFFFull) == 0) {
        *rk = uint32_t(bits >> 32);
        return true;
    }
    return false;
}

class tEscritor {
   public:
    explicit tEscritor(const tLibro& l) : m_libro(l) {}

    QByteArray Escribir() {
        Preparar();
        Globales();
        Repasar_Sst();
        for (int h = 0; h < m_libro.Hojas(); ++h) {
            qToLittleEndian<quint32>(uint32_t(m_f.size()), m_f.data() + m_posicionesHoja[h]);
            Hoja(h);
        }
        // streams under 4096 bytes go to the compound file's small-block area, which some
        // readers of workbooks do not look into
        if (m_f.size() < 4096) m_f.append(QByteArray(4096 - m_f.size(), '\0'));
        return m_f;
    }

   private:
    void Registro(uint16_t Id, const QByteArray& Datos) {
        int pos = 0;
        uint16_t id = Id;
        do {
            const int n = std::min<int>(Max_Datos_Registro, Datos.size() - pos);
            E16(m_f, id);
            E16(m_f, uint16_t(n));
            m_f.append(Datos.constData() + pos, n);
            pos += n;
            id = R_Continue;
        } while (pos < Datos.size());
    }

    QByteArray Bof(uint16_t Tipo) {
        QByteArray b;
        E16(b, 0x0600);
        E16(b, Tipo);
        E16(b, 0x0DBB);
        E16(b, 0x07CC);
        E32(b, 0);
        E32(b, 0x06);
        return b;
    }

    struct tClaveFuente {
        QString Nombre;
        int Tamano;
        uint8_t Bits;
        uint16_t Color;
        bool operator==(const tClaveFuente& o) const {
            return Nombre == o.Nombre && Tamano == o.Tamano && Bits == o.Bits && Color == o.Color;
        }
    };
    friend size_t qHash(const tClaveFuente& k, size_t s) { return qHashMulti(s, k.Nombre, k.Tamano, k.Bits, k.Color); }

    void Preparar() {
        Preparar_Fuentes_Formatos();
        for (int h = 0; h < m_libro.Hojas(); ++h)
            for (const auto& [clave, celda] : m_libro.Hoja(h).Celdas)
                if (celda.Valor.Tipo == tTipoValor::Texto && !celda.Es_Formula()) Cadena_Sst(Valor_Escribible(celda.Valor).Texto);
    }

    // The fonts and number formats of the book's styles, each once.
    void Preparar_Fuentes_Formatos() {
        const tTablaEstilos& t = m_libro.Estilos();
        // the first font is the workbook's normal one: the book's default format's
        const tEstiloCelda& normal = t.Estilo(0);
        const tClaveFuente defecto{normal.Fuente.isEmpty() ? QStringLiteral("Arial") : normal.Fuente.left(31),
                                   std::clamp(normal.Tamano, 20, 8191), 0, Color_Automatico};
        for (int i = 0; i < 4; ++i) m_fuentes.append(defecto);
        m_indiceFuente.insert(defecto, 0);
        for (int i = 0; i < t.Cantidad(); ++i) {
            const tEstiloCelda& e = t.Estilo(uint16_t(i));
            const tClaveFuente k{e.Fuente.left(31), std::clamp(e.Tamano, 20, 8191), e.Estilo_Fuente, e.Color};
            if (!m_indiceFuente.contains(k)) {
                m_indiceFuente.insert(k, m_fuentes.size() + 1);  // font index 4 does not exist
                m_fuentes.append(k);
            }
            const QString& fmt = e.Formato;
            if (Indice_Formato(fmt) < 0 && !m_indiceFormato.contains(fmt)) {
                m_indiceFormato.insert(fmt, 164 + m_formatos.size());
                m_formatos.append(fmt);
            }
        }
    }

    // A text cell's string: counted, and its index among the shared strings. A short string
    // is kept once while the index of those seen has room; a long one (a note, a description)
    // and any string past that room get an entry each time, so the memory a list of any length
    // takes stays bounded. Both writers run the same rule over the same cells in the same order,
    // so they give the same bytes: the whole book's once to gather the strings and once again
    // as its cells are written.
    uint32_t Cadena_Sst(const QString& Texto) {
        ++m_totalSst;
        const bool corta = Texto.size() <= Max_Largo_Sst_Compartida;
        if (corta) {
            const auto it = m_indiceSst.constFind(Texto);
            if (it != m_indiceSst.cend()) return it.value();
        }
        const uint32_t i = m_unicasSst++;
        if (corta && m_caracteresIndiceSst + Texto.size() <= Max_Caracteres_Indice_Sst) {
            m_indiceSst.insert(Texto, i);
            m_caracteresIndiceSst += Texto.size();
        }
        if (m_repasandoSst) {
            // the second pass of a whole book must meet the strings of the first, in its order
            if (i >= uint32_t(m_sst.size()) || m_sst[int(i)] != Texto)
                throw tErrorXls("The workbook's strings changed while it was written.");
        } else if (m_flujoSst) {
            m_flujoSst->Anadir(Texto);
        } else {
            m_sst.append(Texto);
        }
        return i;
    }
    // The rule starts again: the whole book's cells are written in the order they were gathered.
    void Repasar_Sst() {
        m_indiceSst.clear();
        m_caracteresIndiceSst = 0;
        m_unicasSst = 0;
        m_totalSst = 0;
        m_repasandoSst = true;
    }

    static int Indice_Formato(const QString& f) {
        for (const auto& fi : kFormatos)
            if (f == QLatin1String(fi.Texto) && (fi.Indice <= 4 || fi.Indice == 9 || fi.Indice == 10 || fi.Indice == 11 || fi.Indice == 49))
                return fi.Indice;
        return -1;
    }

    void Globales() {
        Registro(R_Bof, Bof(0x0005));
        { QByteArray b; E16(b, 1200); Registro(R_CodePage, b); }
        {
            QByteArray b;
            E16(b, 0); E16(b, 0); E16(b, 0x4000); E16(b, 0x2000); E16(b, 0x0038);
            E16(b, uint16_t(m_libro.Hoja_Activa())); E16(b, 0); E16(b, 1); E16(b, 600);
            Registro(R_Window1, b);
        }
        { QByteArray b; E16(b, 0); Registro(R_DateMode, b); }
        for (const tClaveFuente& f : m_fuentes) {
            QByteArray b;
            E16(b, uint16_t(f.Tamano));
            // bold and underline also go into bits the format leaves unused, where some
            // readers look for them
            E16(b, uint16_t(((f.Bits & Fuente_Negrita) ? 0x01 : 0) | ((f.Bits & Fuente_Cursiva) ? 0x02 : 0) |
                            ((f.Bits & Fuente_Subrayada) ? 0x04 : 0) | ((f.Bits & Fuente_Tachada) ? 0x08 : 0)));
            E16(b, f.Color);
            E16(b, (f.Bits & Fuente_Negrita) ? 700 : 400);
            E16(b, 0);
            b.append(char((f.Bits & Fuente_Subrayada) ? 1 : 0));
            b.append(char(0));  // family
            b.append(char(0));  // character set
            b.append(char(0));
            Cadena8(b, f.Nombre.isEmpty() ? QStringLiteral("Arial") : f.Nombre);
            Registro(R_Font, b);
        }
        for (int i = 0; i < m_formatos.size(); ++i) {
            QByteArray b;
            E16(b, uint16_t(164 + i));
            Cadena16(b, m_formatos[i].left(255));
            Registro(R_Format, b);
        }
        // fifteen style formats, the first of them the Normal style
        for (int i = 0; i < Primer_Xf_Celda; ++i) Registro(R_Xf, Xf(tEstiloCelda(), true));
        const tTablaEstilos& t = m_libro.Estilos();
        for (int i = 0; i < t.Cantidad(); ++i) Registro(R_Xf, Xf(t.Estilo(uint16_t(i)), false));
        { QByteArray b; E16(b, 0x8000); b.append(char(0)); b.append(char(0xFF)); Registro(R_Style, b); }
        {
            QByteArray b;
            E16(b, Colores_Paleta);
            for (int i = 0; i < Colores_Paleta; ++i) {
                const uint32_t rgb = m_libro.Paleta().Color(Primer_Color_Paleta + i);
                b.append(char((rgb >> 16) & 0xFF));
                b.append(char((rgb >> 8) & 0xFF));
                b.append(char(rgb & 0xFF));
                b.append(char(0));
            }
            Registro(R_Palette, b);
        }
        for (int h = 0; h < m_libro.Hojas(); ++h) {
            QByteArray b;
            E32(b, 0);  // patched once the sheet's place is known
            b.append(char(0));
            b.append(char(0));
            Cadena8(b, m_libro.Nombre_Hoja(h).left(31));
            m_posicionesHoja.append(m_f.size() + 4);
            Registro(R_BoundSheet, b);
        }
        {
            // the book's own sheets, one reference entry each, so a sheet's number in a
            // formula is its entry
            QByteArray b;
            E16(b, uint16_t(m_libro.Hojas()));
            E16(b, 0x0401);
            Registro(R_SupBook, b);
            QByteArray x;
            E16(x, uint16_t(m_libro.Hojas()));
            for (int h = 0; h < m_libro.Hojas(); ++h) { E16(x, 0); E16(x, uint16_t(h)); E16(x, uint16_t(h)); }
            Registro(R_ExternSheet, x);
        }
        // The functions the formulas call by name, in the order of the book's numbers for them,
        // so that a formula's name token is its name record; the name's formula is #NAME?, as
        // a function's name stands for no cells.
        for (const tFuncionNombrada& f : m_libro.Funciones_Nombradas()) {
            const QString nombre = f.Nombre.left(255);
            const bool ancho = !Es_Latin1(nombre);
            QByteArray b;
            E16(b, uint16_t(f.Opciones & Opciones_Nombre_Funcion));
            b.append(char(0));
            b.append(char(nombre.size()));
            E16(b, 2);
            E16(b, 0);
            E16(b, 0);
            b.append(4, char(0));
            b.append(char(ancho ? 1 : 0));
            Caracteres(b, nombre, ancho);
            b.append(char(ptg::Err));
            b.append(char(Error_Nombre));
            Registro(R_Name, b);
        }
        Sst();
        Registro(R_Eof, QByteArray());
    }

    QByteArray Xf(const tEstiloCelda& e, bool DeEstilo) {
        QByteArray b;
        if (DeEstilo) {
            E16(b, 0); E16(b, 0); E16(b, 0xFFF5);
            b.append(char(0x20)); b.append(char(0)); E16(b, 0xF400);
            E16(b, 0); E16(b, 0); E32(b, 0); E16(b, 0x20C0);
            return b;
        }
        const tClaveFuente k{e.Fuente.left(31), std::clamp(e.Tamano, 20, 8191), e.Estilo_Fuente, e.Color};
        E16(b, uint16_t(m_indiceFuente.value(k)));
        const int integrado = Indice_Formato(e.Formato);
        E16(b, uint16_t(integrado >= 0 ? integrado : m_indiceFormato.value(e.Formato)));
        E16(b, 0x0001);
        b.append(char(uint8_t(e.Horizontal) | (e.Ajustar_Texto ? 0x08 : 0) | (uint8_t(e.Vertical) << 4)));
        b.append(char(0));
        E16(b, 0xFC00);
        E16(b, uint16_t(e.Bordes[Lado_Izquierdo] | e.Bordes[Lado_Derecho] << 4 | e.Bordes[Lado_Superior] << 8 |
                        e.Bordes[Lado_Inferior] << 12));
        // edge colours: automatic where there is an edge
        E16(b, uint16_t((e.Bordes[Lado_Izquierdo] ? 0x40 : 0) | (e.Bordes[Lado_Derecho] ? 0x40 << 7 : 0)));
        E32(b, uint32_t((e.Bordes[Lado_Superior] ? 0x40 : 0) | (e.Bordes[Lado_Inferior] ? 0x40 << 7 : 0)) |
                   (e.Color_Fondo ? (1u << 26) : 0));
        E16(b, e.Color_Fondo ? uint16_t(e.Color_Fondo | 0x41 << 7) : uint16_t(0x40 | 0x41 << 7));
        return b;
    }

    // The shared strings, split into CONTINUE records where a record is full; a string cut in
    // its characters restarts with a flags byte of its own.
    // A book written as its cells come has its strings' records in a file of their own: here
    // only their place among the book's records is kept.
    void Sst() {
        if (m_flujoSst) {
            m_posicionSst = m_f.size();
            return;
        }
        const qsizetype inicio = m_f.size();
        tRegistrosSst r(m_f);
        for (const QString& s : m_sst) r.Anadir(s);
        r.Terminar();
        qToLittleEndian<quint32>(m_totalSst, m_f.data() + inicio + tRegistrosSst::Posicion_Cuentas);
        qToLittleEndian<quint32>(uint32_t(m_sst.size()), m_f.data() + inicio + tRegistrosSst::Posicion_Cuentas + 4);
    }

    QByteArray Celda_Cabecera(int Fila, int Columna, uint16_t Estilo) {
        QByteArray b;
        E16(b, uint16_t(Fila));
        E16(b, uint16_t(Columna));
        E16(b, uint16_t(Primer_Xf_Celda + Estilo));
        return b;
    }

    void Formula(int Fila, int Columna, const tCelda& c) {
        QByteArray b = Celda_Cabecera(Fila, Columna, c.Estilo);
        const tValor v = Valor_Escribible(c.Valor);
        auto especial = [&](uint8_t tipo, uint8_t valor) {
            b.append(char(tipo)); b.append(char(0)); b.append(char(valor)); b.append(3, char(0));
            E16(b, 0xFFFF);
        };
        switch (v.Tipo) {
            case tTipoValor::Numero: EDouble(b, v.Numero); break;
            case tTipoValor::Texto: especial(v.Texto.isEmpty() ? 3 : 0, 0); break;
            case tTipoValor::Booleano: especial(1, v.Booleano() ? 1 : 0); break;
            case tTipoValor::Error: especial(2, v.Error); break;
            case tTipoValor::Vacio: especial(3, 0); break;
        }
        E16(b, 0);
        E32(b, 0);
        E16(b, uint16_t(c.Formula.size()));
        b += c.Formula;
        Registro(R_Formula, b);
        if (v.Tipo == tTipoValor::Texto && !v.Texto.isEmpty()) Registro_Cadena(R_String, v.Texto);
    }

    // A record of one string (a formula's text result). Where it does not fit, its characters go
    // on in CONTINUE records, each starting with the string's flags byte again, as the readers
    // expect; the two bytes of a 16-bit character stay together.
    void Registro_Cadena(uint16_t Id, const QString& Texto) {
        const bool ancho = !Es_Latin1(Texto);
        const int bytes = ancho ? 2 : 1;
        QByteArray b;
        E16(b, uint16_t(Texto.size()));
        qsizetype hecho = 0;
        uint16_t id = Id;
        do {
            b.append(char(ancho ? 1 : 0));
            const qsizetype n = std::min<qsizetype>((Max_Datos_Registro - b.size()) / bytes, Texto.size() - hecho);
            Caracteres(b, QStringView(Texto).mid(hecho, n), ancho);
            Registro(id, b);
            hecho += n;
            id = R_Continue;
            b.clear();
        } while (hecho < Texto.size());
    }

    void Hoja(int h) {
        const tHoja& hoja = m_libro.Hoja(h);
        const tFormaHoja& forma = hoja.Forma;
        tExtension x;
        for (const auto& [clave, celda] : hoja.Celdas) x.Anadir(Fila_Clave(clave), Columna_Clave(clave));
        Inicio_Hoja(h, x);
        // rows in blocks of 32: their ROW records, then their cells
        std::map<int, std::pair<int, int>> filas;  // row -> first and last column with a cell
        for (const auto& [clave, celda] : hoja.Celdas) {
            auto [it, nueva] = filas.try_emplace(Fila_Clave(clave), Columna_Clave(clave), Columna_Clave(clave));
            if (!nueva) it->second.second = Columna_Clave(clave);
        }
        for (const auto& [f, m] : forma.Filas) filas.try_emplace(f, -1, -1);
        auto it = filas.begin();
        auto celda = hoja.Celdas.begin();
        while (it != filas.end()) {
            auto fin = it;
            for (int k = 0; k < 32 && fin != filas.end(); ++k) ++fin;
            for (auto r = it; r != fin; ++r) Registro_Fila(forma, r->first, r->second.first, r->second.second);
            const int ultimaFila = fin == filas.end() ? Max_Filas_Hoja : fin->first;
            while (celda != hoja.Celdas.end() && Fila_Clave(celda->first) < ultimaFila) celda = Celdas_Fila(celda, hoja.Celdas.end());
            it = fin;
        }
        Fin_Hoja(h);
    }

    // The rows and columns a sheet's cells take.
    struct tExtension {
        int f1 = Max_Filas_Hoja, f2 = -1, c1 = Max_Columnas_Hoja, c2 = -1;
        void Anadir(int Fila, int Columna) {
            f1 = std::min(f1, Fila); f2 = std::max(f2, Fila);
            c1 = std::min(c1, Columna); c2 = std::max(c2, Columna);
        }
    };

    // A sheet's records before its rows.
    void Inicio_Hoja(int h, const tExtension& x) {
        const tFormaHoja& forma = m_libro.Hoja(h).Forma;
        Registro(R_Bof, Bof(0x0010));
        { QByteArray b; E16(b, m_libro.Calculo_Automatico() ? 1 : 0); Registro(R_CalcMode, b); }
        { QByteArray b; E16(b, 1); Registro(R_RefMode, b); }
        { QByteArray b; E16(b, 0); E16(b, uint16_t(forma.Alto_Defecto)); Registro(R_DefaultRowHeight, b); }
        { QByteArray b; E16(b, uint16_t(forma.Ancho_Defecto)); Registro(R_DefColWidth, b); }
        for (const auto& [c, m] : forma.Columnas) {
            QByteArray b;
            E16(b, uint16_t(c)); E16(b, uint16_t(c));
            E16(b, uint16_t(m.Tamano >= 0 ? m.Tamano : forma.Ancho_Defecto * 256 + 182));
            E16(b, Primer_Xf_Celda);
            E16(b, uint16_t((m.Oculta ? 1 : 0) | (m.Tamano >= 0 ? 2 : 0)));
            E16(b, 0);
            Registro(R_ColInfo, b);
        }
        QByteArray b;
        if (x.f2 < 0) { E32(b, 0); E32(b, 0); E16(b, 0); E16(b, 0); }
        else { E32(b, uint32_t(x.f1)); E32(b, uint32_t(x.f2 + 1)); E16(b, uint16_t(x.c1)); E16(b, uint16_t(x.c2 + 1)); }
        E16(b, 0);
        Registro(R_Dimensions, b);
    }

    // The ROW record of a row whose cells run from column Primera to Ultima (-1: none).
    void Registro_Fila(const tFormaHoja& forma, int Fila, int Primera, int Ultima) {
        const auto m = forma.Filas.find(Fila);
        const bool oculta = m != forma.Filas.end() && m->second.Oculta;
        const bool alto = m != forma.Filas.end() && m->second.Tamano >= 0;
        // Built in place: a list writes one for each of its rows.
        char b[4 + 16] = {};
        qToLittleEndian<quint16>(R_Row, b);
        qToLittleEndian<quint16>(16, b + 2);
        qToLittleEndian<quint16>(uint16_t(Fila), b + 4);
        qToLittleEndian<quint16>(uint16_t(Primera < 0 ? 0 : Primera), b + 6);
        qToLittleEndian<quint16>(uint16_t(Primera < 0 ? 0 : Ultima + 1), b + 8);
        qToLittleEndian<quint16>(uint16_t(alto ? m->second.Tamano : forma.Alto_Defecto), b + 10);
        qToLittleEndian<quint32>(0x100u | (oculta ? 0x20u : 0) | (alto ? 0x40u : 0), b + 16);
        m_f.append(b, sizeof b);
    }

    // A sheet's records after its rows.
    void Fin_Hoja(int h) {
        const tFormaHoja& forma = m_libro.Hoja(h).Forma;
        {
            QByteArray b;
            const bool activa = h == m_libro.Hoja_Activa();
            E16(b, uint16_t((forma.Mostrar_Formulas ? 0x01 : 0) | (forma.Mostrar_Rejilla ? 0x02 : 0) |
                            (forma.Mostrar_Cabeceras ? 0x04 : 0) | 0x10 | 0x20 | 0x80 | (activa ? 0x0600 : 0)));
            E16(b, 0); E16(b, 0); E16(b, 0x40); E16(b, 0); E16(b, 0); E16(b, 0); E32(b, 0);
            Registro(R_Window2, b);
        }
        for (int i = 0; i < forma.Combinadas.size(); i += 1026) {
            const int n = std::min<int>(1026, forma.Combinadas.size() - i);
            QByteArray b;
            E16(b, uint16_t(n));
            for (int k = i; k < i + n; ++k) {
                const tRango& m = forma.Combinadas[k];
                E16(b, uint16_t(m.Fila1)); E16(b, uint16_t(m.Fila2)); E16(b, uint16_t(m.Columna1)); E16(b, uint16_t(m.Columna2));
            }
            Registro(R_MergedCells, b);
        }
        Registro(R_Eof, QByteArray());
    }

    // Writes the cells of one row starting at It; runs of numbers and of blanks share a record.
    // The cells come as (key, cell) pairs in key order: a sheet's map, or a block of rows gathered
    // as they came.
    template <class tIterador>
    tIterador Celdas_Fila(tIterador It, tIterador Fin) {
        const int fila = Fila_Clave(It->first);
        while (It != Fin && Fila_Clave(It->first) == fila) {
            const int col = Columna_Clave(It->first);
            const tCelda& c = It->second;
            uint32_t rk;
            if (c.Es_Formula()) {
                Formula(fila, col, c);
                ++It;
            } else if (c.Valor.Es_Vacio() || (c.Valor.Tipo == tTipoValor::Numero && Codificar_Rk(c.Valor.Numero, &rk))) {
                // a run of neighbouring cells of the same kind, written in place: its header
                // first, its kind and length once the run is known (a row's run is far shorter
                // than a record may be)
                const bool blanco = c.Valor.Es_Vacio();
                const qsizetype inicio = m_f.size();
                E32(m_f, 0);
                E16(m_f, uint16_t(fila));
                E16(m_f, uint16_t(col));
                auto j = It;
                int siguiente = col;
                int n = 0;
                while (j != Fin && Fila_Clave(j->first) == fila && Columna_Clave(j->first) == siguiente && !j->second.Es_Formula()) {
                    const tCelda& x = j->second;
                    uint32_t r = 0;
                    if (blanco ? !x.Valor.Es_Vacio() : !(x.Valor.Tipo == tTipoValor::Numero && Codificar_Rk(x.Valor.Numero, &r))) break;
                    E16(m_f, uint16_t(Primer_Xf_Celda + x.Estilo));
                    if (!blanco) E32(m_f, r);
                    ++n; ++siguiente; ++j;
                }
                if (n > 1) E16(m_f, uint16_t(col + n - 1));
                const uint16_t id = n == 1 ? (blanco ? R_Blank : R_Rk) : (blanco ? R_MulBlank : R_MulRk);
                qToLittleEndian<quint16>(id, m_f.data() + inicio);
                qToLittleEndian<quint16>(uint16_t(m_f.size() - inicio - 4), m_f.data() + inicio + 2);
                It = j;
            } else {
                // One record of a cell, built in place: these are most of a list's records.
                char b[4 + 6 + 8];
                const auto registro = [&](uint16_t Id, int Largo) {
                    qToLittleEndian<quint16>(Id, b);
                    qToLittleEndian<quint16>(uint16_t(6 + Largo), b + 2);
                    qToLittleEndian<quint16>(uint16_t(fila), b + 4);
                    qToLittleEndian<quint16>(uint16_t(col), b + 6);
                    qToLittleEndian<quint16>(uint16_t(Primer_Xf_Celda + c.Estilo), b + 8);
                    m_f.append(b, 4 + 6 + Largo);
                };
                const tValor& v = c.Valor;
                switch (v.Tipo) {
                    case tTipoValor::Numero: qToLittleEndian<double>(v.Numero, b + 10); registro(R_Number, 8); break;
                    case tTipoValor::Texto: {
                        // Written as they come, the strings are gathered here; a whole book's were before.
                        const QString& t = v.Texto.size() > Max_Caracteres_Celda ? Valor_Escribible(v).Texto : v.Texto;
                        qToLittleEndian<quint32>(Cadena_Sst(t), b + 10);
                        registro(R_LabelSst, 4);
                        break;
                    }
                    case tTipoValor::Booleano: b[10] = char(v.Booleano() ? 1 : 0); b[11] = 0; registro(R_BoolErr, 2); break;
                    case tTipoValor::Error:
                        b[10] = char(Es_Codigo_Error(v.Error) ? uint8_t(v.Error) : uint8_t(Error_Valor));
                        b[11] = 1;
                        registro(R_BoolErr, 2);
                        break;
                    case tTipoValor::Vacio: break;
                }
                ++It;
            }
        }
        return It;
    }

    const tLibro& m_libro;
    QByteArray m_f;
    QVector<tClaveFuente> m_fuentes;
    QHash<tClaveFuente, int> m_indiceFuente;
    QVector<QString> m_formatos;
    QHash<QString, int> m_indiceFormato;
    QVector<QString> m_sst;  // of a whole book
    QHash<QString, uint32_t> m_indiceSst;
    qint64 m_caracteresIndiceSst = 0;
    uint32_t m_totalSst = 0;
    uint32_t m_unicasSst = 0;
    bool m_repasandoSst = false;
    tRegistrosSst* m_flujoSst = nullptr;  // of a book written as its cells come
    qint64 m_posicionSst = -1;
    QVector<int> m_posicionesHoja;

    friend class ::tEscritorXlsFilas;
};

}  // namespace

bool Leer_Libro_Xls(const QByteArray& Datos, tLibro& Libro, QString* Error) {
    // a load always ends at 100, read or refused, so whoever shows the progress can hide it
    Libro.Informar_Progreso(0);
    try {
        const QByteArray flujo = Flujo_Libro(Datos);
        // the file fills a book of its own; the caller's book changes only once all of it was read
        tLibro destino;
        destino.Empezar_Carga();
        tLectorLibro lector(flujo, destino, [&Libro](int p) { Libro.Informar_Progreso(p); });
        lector.Leer();
        Libro.Reemplazar(destino);
        // A file may carry formulas without their results (written by programs that leave the
        // calculation to whoever opens it): the book shows what its formulas compute, as other
        // spreadsheet programs do on opening.
        if (Libro.Calculo_Automatico()) Libro.Recalcular();
        Libro.Informar_Progreso(100);
        return true;
    } catch (const tErrorXls& e) {
        if (Error) *Error = QString::fromUtf8(e.what());
    } catch (const std::bad_alloc&) {
        if (Error) *Error = QStringLiteral("The workbook is too large to be read.");
    }
    Libro.Informar_Progreso(100);
    return false;
}

bool Leer_Libro_Xls_Fichero(const QString& Fichero, tLibro& Libro, QString* Error) {
    QFile f(Fichero);
    if (!f.open(QIODevice::ReadOnly)) {
        if (Error) *Error = QStringLiteral("The file cannot be opened: %1").arg(f.errorString());
        return false;
    }
    if (f.size() > (qint64(1) << 30)) {
        if (Error) *Error = QStringLiteral("The workbook is too large to be read.");
        return false;
    }
    return Leer_Libro_Xls(f.readAll(), Libro, Error);
}

namespace {
// Runs a write; its failure comes back as false with the reason in Error.
bool Escribiendo(QString* Error, const std::function<void()>& Escribir) {
    try {
        Escribir();
        return true;
    } catch (const tErrorXls& e) {
        if (Error) *Error = QString::fromUtf8(e.what());
    } catch (const std::bad_alloc&) {
        if (Error) *Error = QStringLiteral("There is not enough memory to write the workbook.");
    }
    return false;
}
}  // namespace

bool Escribir_Libro_Xls(const tLibro& Libro, QByteArray* Datos, QString* Error) {
    return Escribiendo(Error, [&] { *Datos = Compuesto_Con_Flujo(tEscritor(Libro).Escribir()); });
}

bool Escribir_Libro_Xls_Fichero(const tLibro& Libro, const QString& Fichero, QString* Error) {
    return Escribiendo(Error, [&] {
        const QByteArray flujo = tEscritor(Libro).Escribir();
        tCompuestoFichero f(Fichero);
        f.Escribir(flujo.constData(), flujo.size());
        f.Terminar();
    });
}

// ------------------------------------------------------------------------------------------
// A workbook written as its cells come

struct tEscritorXlsFilas::tEstado {
    explicit tEstado(const tLibro& F) : Formato(F), Escritor(F), Sst(Sst_Pendiente) { Escritor.m_flujoSst = &Sst; }
    const tLibro& Formato;
    tEscritor Escritor;  // its records go to its m_f, then to Cuerpos a megabyte at a time
    QTemporaryFile Cuerpos;  // every sheet's rows and cells, one sheet after another
    // The shared strings' records as the cells bring them, to Cadenas a megabyte at a time.
    QByteArray Sst_Pendiente;
    tRegistrosSst Sst;
    QTemporaryFile Cadenas;
    QString Error;
    // Where each sheet's rows lie in Cuerpos, and what its cells take.
    struct tHojaEscrita {
        qint64 Desde = 0, Bytes = 0;
        bool Empezada = false;
        tEscritor::tExtension Extension;
    };
    std::vector<tHojaEscrita> Hojas;
    // The block of rows being gathered (up to 32 rows with cells): their cells by key, and each
    // row with its first and last column.
    std::vector<std::pair<uint32_t, tCelda>> Celdas;
    std::vector<std::array<int, 3>> Filas;
    int Hoja = -1;
    int Ultima_Fila = -1;  // of the sheet being written

    // A row of the block; a full block is written first.
    void Fila_Nueva(tEscritorXlsFilas& W, int Fila, int Primera, int Ultima) {
        if (Filas.size() == 32) W.Cerrar_Bloque();
        Filas.push_back({Fila, Primera, Ultima});
        Ultima_Fila = Fila;
    }
    // The rows with a height of their own or hidden that hold no cell, up to Antes_De: a whole
    // book's sheet writes their ROW records among the others.
    void Filas_Sin_Celdas(tEscritorXlsFilas& W, int Antes_De) {
        const auto& filas = Formato.Hoja(Hoja).Forma.Filas;
        for (auto it = filas.upper_bound(Ultima_Fila); it != filas.end() && it->first < Antes_De; ++it)
            Fila_Nueva(W, it->first, -1, -1);
    }
    void Empezar_Hoja(tEscritorXlsFilas& W, int h) {
        Cerrar_Hoja(W);
        Hoja = h;
        Ultima_Fila = -1;
        if (Hojas.size() <= size_t(h)) Hojas.resize(size_t(h) + 1);
        Hojas[size_t(h)].Desde = Cuerpos.pos() + Escritor.m_f.size();
        Hojas[size_t(h)].Empezada = true;
    }
    // The end of the sheet being written: the rest of its rows, and where its records end.
    void Cerrar_Hoja(tEscritorXlsFilas& W) {
        if (Hoja < 0) return;
        Filas_Sin_Celdas(W, Max_Filas_Hoja);
        W.Cerrar_Bloque();
        Hojas[size_t(Hoja)].Bytes = Cuerpos.pos() + Escritor.m_f.size() - Hojas[size_t(Hoja)].Desde;
        Hoja = -1;
    }
};

tEscritorXlsFilas::tEscritorXlsFilas(const tLibro& Formato) : e(std::make_unique<tEstado>(Formato)) {
    if (!e->Cuerpos.open()) e->Error = e->Cuerpos.errorString();
    else if (!e->Cadenas.open()) e->Error = e->Cadenas.errorString();
}

tEscritorXlsFilas::~tEscritorXlsFilas() = default;

bool tEscritorXlsFilas::Anadir_Celda(int Hoja, int Fila, int Columna, tCelda&& Celda) {
    if (!e->Error.isEmpty()) return false;
    // Out of order, a cell would land in another row's block or another sheet's records.
    const bool misma_hoja = Hoja == e->Hoja;
    if (Hoja < 0 || Hoja >= e->Formato.Hojas() || Hoja < e->Hoja || Fila < 0 || Fila >= Max_Filas_Hoja || Columna < 0 ||
        Columna >= Max_Columnas_Hoja || (misma_hoja && Fila < e->Ultima_Fila) ||
        (misma_hoja && !e->Filas.empty() && e->Filas.back()[0] == Fila && Columna <= e->Filas.back()[2])) {
        e->Error = QStringLiteral("a cell came out of order");
        return false;
    }
    if (!misma_hoja) e->Empezar_Hoja(*this, Hoja);
    if (e->Filas.empty() || e->Filas.back()[0] != Fila) {
        e->Filas_Sin_Celdas(*this, Fila);
        e->Fila_Nueva(*this, Fila, Columna, Columna);
    } else {
        e->Filas.back()[2] = Columna;
    }
    e->Hojas[size_t(Hoja)].Extension.Anadir(Fila, Columna);
    e->Celdas.emplace_back(Clave_Celda(Fila, Columna), std::move(Celda));
    return e->Error.isEmpty();
}

// The block's ROW records, then its cells, as a whole book's sheet has them.
void tEscritorXlsFilas::Cerrar_Bloque() {
    if (e->Filas.empty()) return;
    tEscritor& w = e->Escritor;
    const tFormaHoja& forma = e->Formato.Hoja(e->Hoja).Forma;
    for (const auto& f : e->Filas) w.Registro_Fila(forma, f[0], f[1], f[2]);
    for (auto it = e->Celdas.cbegin(); it != e->Celdas.cend();) it = w.Celdas_Fila(it, e->Celdas.cend());
    e->Filas.clear();
    e->Celdas.clear();
    Vaciar(false);
}

// The records gathered go to the temporary file a megabyte at a time.
void tEscritorXlsFilas::Vaciar(bool Todo) {
    const auto vaciar = [&](QByteArray& b, QTemporaryFile& f) {
        if (b.isEmpty() || (!Todo && b.size() < (1 << 20)) || !e->Error.isEmpty()) return;
        if (f.write(b) != b.size()) e->Error = f.errorString();
        b.resize(0);  // its room kept for the next megabyte
    };
    vaciar(e->Escritor.m_f, e->Cuerpos);
    vaciar(e->Sst_Pendiente, e->Cadenas);
}

bool tEscritorXlsFilas::Guardar(const QString& Fichero, QString* Error) {
    return Escribiendo(Error, [&] {
        e->Cerrar_Hoja(*this);
        const int hojas = e->Formato.Hojas();
        e->Hojas.resize(size_t(std::max<int>(hojas, int(e->Hojas.size()))));
        // A sheet no cell came to may still have rows of a height of their own.
        for (int h = 0; h < hojas; ++h)
            if (!e->Hojas[size_t(h)].Empezada && !e->Formato.Hoja(h).Forma.Filas.empty()) {
                e->Empezar_Hoja(*this, h);
                e->Cerrar_Hoja(*this);
            }
        tEscritor& w = e->Escritor;
        e->Sst.Terminar();
        Vaciar(true);
        if (e->Error.isEmpty()) {
            // the counts go into the first record of the strings, now that they are known
            char cuentas[8];
            qToLittleEndian<quint32>(w.m_totalSst, cuentas);
            qToLittleEndian<quint32>(w.m_unicasSst, cuentas + 4);
            if (!e->Cadenas.seek(tRegistrosSst::Posicion_Cuentas) || e->Cadenas.write(cuentas, 8) != 8 ||
                !e->Cadenas.flush())
                e->Error = e->Cadenas.errorString();
        }
        if (!e->Error.isEmpty() || !e->Cuerpos.flush())
            throw tErrorXls(QStringLiteral("The temporary file cannot be written: %1")
                                .arg(e->Error.isEmpty() ? e->Cuerpos.errorString() : e->Error)
                                .toStdString());
        // The book's records, then each sheet's records before and after its rows; the sheets'
        // places go into the book's records before anything is written.
        w.Preparar_Fuentes_Formatos();
        w.Globales();
        QByteArray globales = std::exchange(w.m_f, QByteArray());
        const qint64 bytes_sst = e->Cadenas.size();
        std::vector<QByteArray> inicios, fines;
        qint64 pos = globales.size() + bytes_sst;
        for (int h = 0; h < hojas; ++h) {
            w.Inicio_Hoja(h, e->Hojas[size_t(h)].Extension);
            inicios.push_back(std::exchange(w.m_f, QByteArray()));
            w.Fin_Hoja(h);
            fines.push_back(std::exchange(w.m_f, QByteArray()));
            qToLittleEndian<quint32>(uint32_t(pos), globales.data() + w.m_posicionesHoja[h]);
            pos += inicios.back().size() + e->Hojas[size_t(h)].Bytes + fines.back().size();
        }
        tCompuestoFichero f(Fichero);
        QByteArray trozo;
        // Handed on from the file's pages where they can be mapped, read through a buffer where
        // not; a few megabytes at a time, so the pages the process holds do not grow with the list.
        const auto copiar = [&](QTemporaryFile& Desde, qint64 Inicio, qint64 Bytes) {
            constexpr qint64 ventana = qint64(8) << 20;
            qint64 hecho = 0;
            while (hecho < Bytes) {
                const qint64 n = std::min(ventana, Bytes - hecho);
                uchar* m = Desde.map(Inicio + hecho, n);
                if (!m) break;
                f.Escribir(reinterpret_cast<const char*>(m), n);
                Desde.unmap(m);
                hecho += n;
            }
            if (hecho < Bytes && !Desde.seek(Inicio + hecho)) throw tErrorXls("The temporary file cannot be read.");
            for (qint64 resto = Bytes - hecho; resto > 0;) {
                trozo.resize(1 << 20);
                const qint64 n = Desde.read(trozo.data(), std::min<qint64>(resto, trozo.size()));
                if (n <= 0) throw tErrorXls("The temporary file cannot be read.");
                f.Escribir(trozo.constData(), n);
                resto -= n;
            }
        };
        // the strings' records lie among the book's, before its end
        f.Escribir(globales.constData(), w.m_posicionSst);
        copiar(e->Cadenas, 0, bytes_sst);
        f.Escribir(globales.constData() + w.m_posicionSst, globales.size() - w.m_posicionSst);
        globales = QByteArray();
        for (int h = 0; h < hojas; ++h) {
            f.Escribir(inicios[size_t(h)].constData(), inicios[size_t(h)].size());
            const auto& x = e->Hojas[size_t(h)];
            copiar(e->Cuerpos, x.Desde, x.Bytes);
            f.Escribir(fines[size_t(h)].constData(), fines[size_t(h)].size());
        }
        // As a whole book's stream: under 4096 bytes it would go to the small-block area.
        if (pos < 4096) f.Escribir(QByteArray(int(4096 - pos), '\0').constData(), 4096 - pos);
        f.Terminar();
    });
}

QByteArray Flujo_Libro_Xls(const QByteArray& Datos, QString* Error) {
    try {
        return Flujo_Libro(Datos);
    } catch (const tErrorXls& e) {
        if (Error) *Error = QString::fromUtf8(e.what());
    }
    return QByteArray();
}

QByteArray Fichero_Con_Flujo_Xls(const QByteArray& Flujo) {
    try {
        return Compuesto_Con_Flujo(Flujo);
    } catch (const tErrorXls&) {
    }
    return QByteArray();
}

int Probar_Libro_Xls(const uint8_t* Datos, size_t Tamano) {
    if (Tamano > (size_t(1) << 26)) return 0;
    tLibro libro;
    QString error;
    if (!Leer_Libro_Xls(QByteArray(reinterpret_cast<const char*>(Datos), int(Tamano)), libro, &error)) return 0;
    libro.Recalcular();
    QByteArray escrito;
    if (!Escribir_Libro_Xls(libro, &escrito, &error)) return 1;
    tLibro otra;
    return Leer_Libro_Xls(escrito, otra, &error) ? 0 : 1;
}
