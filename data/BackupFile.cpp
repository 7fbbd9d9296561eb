// Backup archives: writing, reading back, restoring and reading the header.
#include "data/BackupFile.h"

#include "data/BackupFileBloques.h"
#include "base/Seguridad.h"
#include "platform/system/TiposBinarios.h"
#include "base/Avisos.h"
#include "base/UtilFicheros.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <QTemporaryFile>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

Q_LOGGING_CATEGORY(lcBackup, "tevo.data", QtWarningMsg)

const QString TBackupFile::NOMBRE_STREAM = QStringLiteral(":STREAM");

namespace {
constexpr int MAXIMO_NOMBRE = 4096;        // a stored path; longer is damage
constexpr int MAXIMO_TITULO = 65536;       // an enciphered file name and a password or verifier
constexpr int MAXIMO_TROZO_LZRW = 65536;   // decoded size of one chunk of an older segment
constexpr qint64 MAXIMO_LISTA = 16 << 20;  // the identity list read into memory by ReadHeader
constexpr int MAXIMO_VOLUMENES = 999;      // "NEXT:DISK" takes three digits
const QByteArray FIRMA_EC2("EC2\0", 4);
const QByteArray FIRMA_ECS("ECS\0", 4);
const QByteArray NOMBRE_LISTA("FILE:LIST");
const QByteArray NOMBRE_DISCO("NEXT:DISK");
// Where the archive flag of a file is kept: Linux has no archive attribute, so the size and
// modification time the file had when it was last stored stand for a cleared flag.
const char* const XATTR_ARCHIVADO = "user.tevo.archivado";

// Ends a run with an error code.
struct tFallo {
    int Codigo;
};

// The window stays live while a run works, but a pass of the event loop for every 16 KB block
// costs more than the block itself on a fast disk: the loop runs at most every 20 ms.
void Procesar_Mensajes() {
    static QElapsedTimer reloj;
    if (!QCoreApplication::instance() || (reloj.isValid() && reloj.elapsed() < 20)) return;
    QCoreApplication::processEvents();
    reloj.start();
}

int Nivel_Zlib(TCompressionLevel Nivel) {
    switch (Nivel) {
        case clFastest: return 1;
        case clNone: return 0;
        case clDefault: return -1;
        case clMax: break;
    }
    return 9;
}

bool Password_Valida(const QByteArray& Password) {
    return Password.isEmpty() || (Password.size() >= 2 && Password.size() <= 16);
}

// Names go into the archive in the Windows code page like the design's; a name that code page
// cannot hold goes as UTF-8 rather than with its letters replaced by '?'.
QByteArray Nombre_A_Bytes(const QString& Nombre) {
    bool sin_perdida = true;
    const QByteArray ansi = Texto_A_Ansi(Nombre, &sin_perdida);
    return sin_perdida ? ansi : Nombre.toUtf8();
}

QString Bytes_A_Nombre(const QByteArray& Bytes) {
    bool alto = false;
    for (char c : Bytes) alto |= (uchar(c) >= 0x80);
    if (alto) {
        const QString utf8 = QString::fromUtf8(Bytes);
        if (!utf8.contains(QChar::ReplacementCharacter) && utf8.toUtf8() == Bytes) return utf8;
    }
    return Ansi_A_Texto(Bytes);
}

QByteArray Entero_LE(int32_t Valor) {
    QByteArray b(4, '\0');
    detalle::Escribir_LE<int32_t>(reinterpret_cast<unsigned char*>(b.data()), Valor);
    return b;
}

QString Clave_Archivado(const QFileInfo& Fi) {
    return QStringLiteral("%1:%2").arg(Fi.size()).arg(Fi.lastModified().toMSecsSinceEpoch());
}

// The archive flag: set unless the file still has the size and time it was stored with.
bool Atributo_Archivo(const QString& Ruta) {
    char valor[64];
    const ssize_t n = ::getxattr(QFile::encodeName(Ruta).constData(), XATTR_ARCHIVADO, valor, sizeof valor);
    if (n <= 0) return true;
    return QString::fromLatin1(valor, int(n)) != Clave_Archivado(QFileInfo(Ruta));
}

void Limpiar_Atributo_Archivo(const QString& Ruta) {
    const QByteArray clave = Clave_Archivado(QFileInfo(Ruta)).toLatin1();
    // A file system without user attributes keeps every flag set: an incremental backup then
    // takes too much rather than too little.
    if (::setxattr(QFile::encodeName(Ruta).constData(), XATTR_ARCHIVADO, clave.constData(), size_t(clave.size()),
                   0) != 0)
        qCDebug(lcBackup) << "archive flag not kept for" << Ruta;
}

// Gives Temporal the permissions of the file at Destino, or those of a newly created file (all
// read and write bits less the process's mask) when there is none.
bool Copiar_Permisos(const QString& Destino, const QString& Temporal) {
    struct stat st {};
    mode_t modo;
    if (::stat(QFile::encodeName(Destino).constData(), &st) == 0) {
        modo = st.st_mode & 07777;
    } else {
        // Read, not set and put back: changing the mask would race with threads creating files.
        mode_t mascara = 022;
        QFile estado(QStringLiteral("/proc/self/status"));
        if (estado.open(QIODevice::ReadOnly))
            for (const QByteArray& linea : estado.readAll().split('\n'))
                if (linea.startsWith("Umask:")) mascara = mode_t(linea.mid(6).trimmed().toUInt(nullptr, 8));
        modo = 0666 & ~mascara;
    }
    return ::chmod(QFile::encodeName(Temporal).constData(), modo) == 0;
}

bool Renombrar_Sobre(const QString& De, const QString& A) {
    return ::rename(QFile::encodeName(De).constData(), QFile::encodeName(A).constData()) == 0;
}

// "bd*.* /s" or "bd*.*/s": the trimmed mask and whether subfolders are searched. A trailing "/s"
// right after a plain name is a folder or file called "s", not the flag.
QString Leer_Mascara(const QString& Mascara, bool& Recursivo) {
    QString m = Mascara.trimmed();
    Recursivo = false;
    if (m.size() > 2 && m.endsWith(QLatin1String("/s"), Qt::CaseInsensitive)) {
        const QString antes = m.left(m.size() - 2);
        const QString ultimo = antes.section(QLatin1Char('/'), -1);
        if (antes.endsWith(QLatin1Char(' ')) || ultimo.contains(QLatin1Char('*')) || ultimo.contains(QLatin1Char('?'))) {
            Recursivo = true;
            m = antes.trimmed();
        }
    }
    return m;
}

void Listar(const QDir& Carpeta, const QString& Patron, bool Recursivo, bool Incremental, const QString& Archivo,
            QStringList& Lista, QSet<QString>& Vistos) {
    const QDir::Filters filtros = QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo& fi : Carpeta.entryInfoList({Patron}, filtros, QDir::Name)) {
        const QString ruta = fi.absoluteFilePath();
        if (Vistos.contains(ruta) || Mismo_Fichero(ruta, Archivo)) continue;
        if (Incremental && !Atributo_Archivo(ruta)) continue;
        Vistos.insert(ruta);
        Lista << ruta;
    }
    if (!Recursivo) return;
    // Every subfolder, not only those matching the pattern; links to folders are not followed,
    // so a link loop cannot make the list endless.
    for (const QFileInfo& fi :
         Carpeta.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (fi.isSymLink()) continue;
        Listar(QDir(fi.absoluteFilePath()), Patron, true, Incremental, Archivo, Lista, Vistos);
    }
}

// The path inside the target folder for a stored name, or empty when the name cannot be put
// there safely. Plain: the name's last part only. Full path: every part below the drive, none
// of them "." or "..".
QString Destino_Seguro(const QString& Almacenado, const QString& Carpeta, bool Ruta_Completa) {
    for (const QChar c : Almacenado)
        if (c.unicode() < 0x20) return {};
    QString resto = Almacenado;
    resto.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList partes;
    if (Ruta_Completa) {
        if (resto.size() >= 2 && resto.at(1) == QLatin1Char(':')) resto.remove(0, 2);
        partes = resto.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    } else {
        partes = {resto.section(QLatin1Char('/'), -1)};
    }
    if (partes.isEmpty()) return {};
    for (const QString& p : partes)
        if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String("..")) return {};
    return Carpeta + QLatin1Char('/') + partes.join(QLatin1Char('/'));
}

bool Dentro_De(const QString& Ruta, const QString& Carpeta) {
    return Ruta.startsWith(Carpeta + QLatin1Char('/')) && Ruta.size() > Carpeta.size() + 1;
}
}  // namespace

QString Texto_Error_Backup(int Error) {
    switch (Error) {
        case beLeerFichero: return QStringLiteral("Cannot read file");
        case beSobrescribir: return QStringLiteral("Overwriting file failed");
        case beLeerArchivo: return QStringLiteral("Cannot read archive");
        case beEscribirArchivo: return QStringLiteral("Cannot write to archive");
        case beTipoArchivo: return QStringLiteral("Invalid archive type");
        case beCompresion: return QStringLiteral("Compression error");
        case beFicheroIds: return QStringLiteral("Cannot create temporary file to save the file IDs");
        case beNombreInseguro: return QStringLiteral("Unsafe file name in archive");
        default: return QString();
    }
}

int32_t Fecha_Dos(const QDateTime& Momento) {
    const QDateTime t = Momento.toLocalTime();
    const QDate d = t.date();
    const QTime h = t.time();
    if (!t.isValid() || d.year() < 1980) return int32_t((1 << 5 | 1) << 16);  // 1 January 1980
    const int anio = std::min(d.year(), 2107) - 1980;
    const uint32_t fecha = uint32_t(anio << 9 | d.month() << 5 | d.day());
    const uint32_t hora = uint32_t(h.hour() << 11 | h.minute() << 5 | h.second() / 2);
    return int32_t(fecha << 16 | hora);
}

QDateTime Fecha_De_Dos(int32_t Fecha) {
    const uint32_t v = uint32_t(Fecha);
    const QDate d(int(v >> 25) + 1980, int(v >> 21 & 0x0F), int(v >> 16 & 0x1F));
    const QTime h(int(v >> 11 & 0x1F), int(v >> 5 & 0x3F), int(v & 0x1F) * 2);
    if (!d.isValid() || !h.isValid()) return {};
    return QDateTime(d, h, Qt::LocalTime);
}

TBackupFile::TBackupFile(QObject* parent) : QObject(parent) {}
TBackupFile::~TBackupFile() = default;

void TBackupFile::SetBackupMode(TBackupMode Modo) {
    m_modo = Modo;
    if (Modo == bmIncremental) SetArchiveFlag = true;
}

QString TBackupFile::Nombre_Volumen(const QString& Archivo, int Numero) {
    return Cambiar_Extension(Archivo, QStringLiteral(".%1").arg(Numero, 3, 10, QLatin1Char('0')));
}

void TBackupFile::Iniciar_Run() {
    m_continuar = true;
    m_error = beNinguno;
    m_total = m_procesados = 0;
    m_ficheros_cabecera = m_ficheros = 0;
    m_fichero_actual.clear();
    m_volumen = 1;
}

void TBackupFile::Poner_Error(int Error) {
    if (m_error == beNinguno) m_error = Error;
    m_continuar = false;
}

void TBackupFile::Informar_Error() {
    if (m_error == beNinguno) return;
    // A wrong password ends in a zlib failure; the caller says that in its own words.
    if (m_error == beCompresion && !BackupPassword.isEmpty()) return;
    const QString texto = Texto_Error_Backup(m_error);
    qCInfo(lcBackup).noquote() << "backup archive:" << texto;
    if (OnError)
        OnError(this, m_error, texto);
    else
        Avisar(QString(), texto, taError);
}

bool TBackupFile::Pedir_Disco(int Numero) {
    bool seguir = true;
    if (OnNeedDisk)
        OnNeedDisk(this, uint16_t(Numero), seguir);
    else
        seguir = Confirmar(QString(), QStringLiteral("Please insert disk %1 and click OK to continue.").arg(Numero),
                           false, taInformacion, tbAceptarCancelar);
    if (!seguir) m_continuar = false;
    return seguir;
}

void TBackupFile::Progreso(const QString& Nombre, qint64 Procesados) {
    m_procesados = Procesados;
    if (!OnProgress) return;
    int porcentaje = 0;
    if (m_total > 0) porcentaje = int(std::clamp<qint64>(Procesados * 100 / m_total, 0, 100));
    OnProgress(this, Nombre, porcentaje, m_continuar);
}

// ------------------------------------------------------------------------------------------
// Reading

// Reads an archive's volumes with every length checked against what is left, so damage shows
// as an error code and never as a large allocation or a read past the end.
class tLectorBackup {
   public:
    using tSumidero = std::function<void(const char*, int)>;

    tLectorBackup(TBackupFile& C, std::function<QString(int)> Ruta_Volumen) : c(C), ruta(std::move(Ruta_Volumen)) {
        m_bloque.resize(TBackupFile::TAMANO_BLOQUE);
        m_salida.resize(TBackupFile::TAMANO_BLOQUE);
    }

    // A volume is read through a buffer of our own, a quarter megabyte at a time: its blocks
    // are inflated where they lie in it, and a length costs no system call. Its end is taken
    // once (asked of the file at every read, it cost a system call for each block).
    bool Abrir_Fichero(const QString& Ruta) {
        m_fichero = std::make_unique<QFile>(Ruta);
        if (!m_fichero->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
        m_dev = m_fichero.get();
        m_fin = m_fichero->size();
        m_tampon.resize(TAMANO_TAMPON);
        m_inicio = 0;
        m_leidos = m_llenos = 0;
        return true;
    }
    void Abrir_Stream(QIODevice* Stream, qint64 Fin) {
        m_dev = Stream;
        m_fin = Fin;
    }
    void Cerrar() {
        m_fichero.reset();
        m_dev = nullptr;
        m_fin = -1;
    }

    qint64 Restante() const {
        if (m_fichero) return m_fin - (m_inicio + m_leidos);
        if (m_fin >= 0) return m_fin - m_dev->pos();
        if (m_dev->isSequential()) return std::numeric_limits<qint64>::max();
        return m_dev->size() - m_dev->pos();
    }
    void Leer(char* Destino, qint64 n) {
        if (n > Restante()) throw tFallo{beLeerArchivo};
        if (!m_fichero) {
            if (m_dev->read(Destino, n) != n) throw tFallo{beLeerArchivo};
            return;
        }
        while (n > 0) {
            if (m_leidos == m_llenos) Rellenar(1);
            const qint64 k = std::min<qint64>(n, m_llenos - m_leidos);
            std::memcpy(Destino, m_tampon.constData() + m_leidos, size_t(k));
            m_leidos += int(k);
            Destino += k;
            n -= k;
        }
    }
    // The next n bytes (at most a block) where they lie: in the buffer, or copied into Copia.
    const char* Trozo(int n, char* Copia) {
        if (n > Restante()) throw tFallo{beLeerArchivo};
        if (!m_fichero) {
            Leer(Copia, n);
            return Copia;
        }
        if (m_llenos - m_leidos < n) Rellenar(n);
        const char* p = m_tampon.constData() + m_leidos;
        m_leidos += n;
        return p;
    }
    int32_t Entero() {
        unsigned char b[4];
        Leer(reinterpret_cast<char*>(b), 4);
        return detalle::Leer_LE<int32_t>(b);
    }
    QByteArray Bytes(int32_t n, int Maximo) {
        if (n < 0 || n > Maximo || n > Restante()) throw tFallo{beLeerArchivo};
        QByteArray b(n, Qt::Uninitialized);
        Leer(b.data(), n);
        return b;
    }
    void Saltar(qint64 n) {
        if (n > Restante()) throw tFallo{beLeerArchivo};
        if (m_fichero) {
            if (n <= m_llenos - m_leidos) {
                m_leidos += int(n);
                return;
            }
            const qint64 destino = m_inicio + m_leidos + n;
            if (!m_fichero->seek(destino)) throw tFallo{beLeerArchivo};
            m_inicio = destino;
            m_leidos = m_llenos = 0;
            return;
        }
        if (!m_dev->isSequential()) {
            if (!m_dev->seek(m_dev->pos() + n)) throw tFallo{beLeerArchivo};
            return;
        }
        while (n > 0) {
            const qint64 k = std::min<qint64>(n, m_bloque.size());
            Leer(m_bloque.data(), k);
            n -= k;
        }
    }

    // One segment. Decodificar off: passed over. Sumidero receives the decoded bytes (none: the
    // bytes are checked and dropped); with Progreso the run's progress follows them.
    qint64 Segmento(bool Decodificar, const tSumidero& Sumidero, bool Progreso, const QString& Nombre) {
        char firma[4];
        Leer(firma, 4);
        const QByteArray f(firma, 4);
        qint64 producidos = 0;
        auto entregar = [&](const char* d, int n) {
            if (Sumidero) Sumidero(d, n);
            producidos += n;
            Procesar_Mensajes();
            if (Progreso) c.Progreso(Nombre, c.m_procesados + n);
        };
        if (f == FIRMA_EC2) {
            for (;;) {
                const int32_t n = Entero();
                if (n == 0) break;
                // Checked before the negation: minus INT32_MIN does not exist.
                if (n < -TBackupFile::TAMANO_BLOQUE || n > TBackupFile::TAMANO_BLOQUE) throw tFallo{beLeerArchivo};
                const int longitud = n < 0 ? -n : n;
                if (!Decodificar) {
                    Saltar(longitud);
                    continue;
                }
                const char* datos = Trozo(longitud, m_bloque.data());
                QByteArray claro;
                if (!c.BackupPassword.isEmpty()) {
                    claro = DesencriptaBuffer(datos, longitud, c.BackupPassword);
                    datos = claro.constData();
                }
                if (n > 0) {
                    const int r = m_inflador.Inflar(datos, longitud, m_salida.data(), TBackupFile::TAMANO_BLOQUE);
                    if (r < 0) throw tFallo{beCompresion};
                    entregar(m_salida.constData(), r);
                } else {
                    entregar(datos, longitud);
                }
                if (!c.m_continuar) break;
            }
        } else if (f == FIRMA_ECS) {
            qint64 resto = Entero();
            if (resto < 0 || resto > Restante()) throw tFallo{beLeerArchivo};
            while (resto > 0 && c.m_continuar) {
                if (resto < 4) throw tFallo{beLeerArchivo};
                const int32_t m = Entero();
                resto -= 4;
                if (m < 1 || m > resto || m > MAXIMO_TROZO_LZRW + 1) throw tFallo{beLeerArchivo};
                resto -= m;
                if (!Decodificar) {
                    Saltar(m);
                    continue;
                }
                const QByteArray trozo = Bytes(m, MAXIMO_TROZO_LZRW + 1);
                QByteArray salida;
                if (!Descomprimir_LZRW1KH(reinterpret_cast<const unsigned char*>(trozo.constData()), m,
                                          MAXIMO_TROZO_LZRW, salida))
                    throw tFallo{beCompresion};
                entregar(salida.constData(), int(salida.size()));
            }
        } else {
            throw tFallo{beTipoArchivo};
        }
        return producidos;
    }

    // Moves to volume Numero. Pedir: ask for the disk until its file is there (or the user
    // cancels: false); otherwise the file must be there.
    bool Siguiente_Volumen(int Numero, bool Pedir) {
        Cerrar();
        const QString r = ruta(Numero);
        if (Pedir) {
            do {
                if (!c.Pedir_Disco(Numero)) return false;
            } while (!QFileInfo::exists(r));
        }
        if (!Abrir_Fichero(r)) throw tFallo{beLeerArchivo};
        c.m_volumen = Numero;
        return true;
    }

   private:
    // Keeps what is left unread at the front and reads on until Minimo bytes are there.
    void Rellenar(int Minimo) {
        const int resto = m_llenos - m_leidos;
        if (resto > 0 && m_leidos > 0) std::memmove(m_tampon.data(), m_tampon.constData() + m_leidos, size_t(resto));
        m_inicio += m_leidos;
        m_llenos = resto;
        m_leidos = 0;
        while (m_llenos < Minimo) {
            const qint64 r = m_fichero->read(m_tampon.data() + m_llenos, TAMANO_TAMPON - m_llenos);
            if (r <= 0) throw tFallo{beLeerArchivo};
            m_llenos += int(r);
        }
    }
    static constexpr int TAMANO_TAMPON = 256 << 10;  // more than a block and its length

    TBackupFile& c;
    std::function<QString(int)> ruta;
    QByteArray m_tampon;
    qint64 m_inicio = 0;          // where in the volume the buffer's first byte lies
    int m_leidos = 0, m_llenos = 0;  // bytes of the buffer used, and read into it
    QIODevice* m_dev = nullptr;
    std::unique_ptr<QFile> m_fichero;
    qint64 m_fin = -1;
    QByteArray m_bloque, m_salida;
    tDescompresorBloques m_inflador;
};

namespace {
struct tCabecera {
    QByteArray Titulo;
    int32_t Total = 0, Ficheros = 0;
};

tCabecera Leer_Cabecera(tLectorBackup& L) {
    tCabecera h;
    h.Titulo = L.Bytes(L.Entero(), MAXIMO_TITULO);
    h.Total = L.Entero();
    h.Ficheros = L.Entero();
    return h;
}

// "NEXT:DISK002" → 2; 0 when the rest is not a volume number.
int Numero_Disco(const QByteArray& Nombre) {
    const QByteArray digitos = Nombre.mid(NOMBRE_DISCO.size());
    if (digitos.isEmpty() || digitos.size() > 4) return 0;
    for (char ch : digitos)
        if (ch < '0' || ch > '9') return 0;
    return digitos.toInt();
}

// One stored file as a read-back or a restore met it.
struct tEntradaLeida {
    QByteArray Nombre;
    qint64 Bytes = 0;
};

// The segment of a file being restored: a foreign signature there is a failure to read that
// file (error 1), not an archive of another kind.
void Segmento_Restaurado(tLectorBackup& Lector, const tLectorBackup::tSumidero& Escribir, const QString& Nombre) {
    try {
        Lector.Segmento(true, Escribir, true, Nombre);
    } catch (const tFallo& f) {
        if (f.Codigo == beTipoArchivo) throw tFallo{beLeerFichero};
        throw;
    }
}

// A temporary file written without the file's own buffer: the restore hands it whole inflated
// blocks, which the buffer would only copy once more on their way to the disk.
class tTemporalDirecto : public QTemporaryFile {
   public:
    using QTemporaryFile::QTemporaryFile;
    bool Abrir() { return open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
};

// A restored file being written under a temporary name beside its target.
struct tDestinoAbierto {
    QString Destino;
    std::unique_ptr<tTemporalDirecto> Temporal;
    int32_t Fecha = 0;
};
}  // namespace

// ------------------------------------------------------------------------------------------
// Writing

class tEscritorBackup {
   public:
    tEscritorBackup(TBackupFile& C, const QString& Archivo) : c(C), m_archivo(Archivo), m_comp(Nivel_Zlib(C.CompressionLevel)) {}
    ~tEscritorBackup() { Descartar(); }

    bool Abrir_Stream(QIODevice* S) {
        if (!S || !S->isOpen() || !S->isReadable() || !S->isWritable() || S->isSequential()) return false;
        m_dev = S;
        m_inicio_stream = S->pos();
        return true;
    }

    void Abrir_Volumen(int Numero) {
        const QString final_ = Numero == 1 ? m_archivo : TBackupFile::Nombre_Volumen(m_archivo, Numero);
        auto t = std::make_unique<QTemporaryFile>(final_ + QStringLiteral(".XXXXXX"));
        t->setAutoRemove(false);
        if (!t->open()) throw tFallo{beEscribirArchivo};
        m_volumenes.push_back({t->fileName(), final_});
        m_actual = std::move(t);
        m_dev = m_actual.get();
        m_bloques_volumen = 0;
    }

    void Escribir(const char* Datos, qint64 n) {
        if (m_dev->write(Datos, n) != n) throw tFallo{beEscribirArchivo};
    }
    void Escribir(const QByteArray& b) { Escribir(b.constData(), b.size()); }
    void Entero(int32_t v) { Escribir(Entero_LE(v)); }

    void Cerrar_Volumen() {
        if (!m_actual) return;
        m_actual->close();
        const bool ok = m_actual->error() == QFileDevice::NoError;
        m_actual.reset();
        m_dev = nullptr;
        if (!ok) throw tFallo{beEscribirArchivo};
    }

    // Segments of one file until all of it is stored, a volume change is cancelled or the run
    // stops. Returns the bytes stored.
    qint64 Segmentos(QIODevice& Origen, const QString& Nombre) {
        qint64 almacenados = 0;
        for (;;) {
            Escribir(FIRMA_EC2);
            bool lleno = false;
            while (!Origen.atEnd() && c.m_continuar) {
                // A later volume takes at least one block whatever MaxSize says, so every
                // volume change moves the archive on.
                if (c.MaxSize > 0 && (m_bloques_volumen > 0 || c.m_volumen == 1) &&
                    m_dev->pos() >= c.MaxSize - TBackupFile::MARGEN_VOLUMEN - Reserva) {
                    lleno = true;
                    break;
                }
                const qint64 leidos = Origen.read(m_entrada.data(), TBackupFile::TAMANO_BLOQUE);
                if (leidos <= 0) throw tFallo{beLeerFichero};
                int n;
                try {
                    n = m_comp.Comprimir(m_entrada.constData(), int(leidos), TBackupFile::TAMANO_BLOQUE, m_salida);
                } catch (const std::runtime_error& e) {
                    qCWarning(lcBackup) << e.what();
                    throw tFallo{beCompresion};
                }
                if (!c.BackupPassword.isEmpty())
                    m_salida = EncriptaBuffer(m_salida.constData(), m_salida.size(), c.BackupPassword);
                Entero(n);
                Escribir(m_salida);
                ++m_bloques_volumen;
                almacenados += leidos;
                Procesar_Mensajes();
                c.Progreso(Nombre, c.m_procesados + leidos);
            }
            Entero(0);
            if (!lleno || !c.m_continuar) return almacenados;
            if (c.m_volumen >= MAXIMO_VOLUMENES) throw tFallo{beEscribirArchivo};
            const int siguiente = c.m_volumen + 1;
            const QByteArray entrada = NOMBRE_DISCO + QByteArray::number(siguiente).rightJustified(3, '0');
            Entero(int32_t(entrada.size()));
            Escribir(entrada);
            Cerrar_Volumen();
            c.m_volumen = siguiente;
            if (!c.Pedir_Disco(siguiente)) return almacenados;
            Abrir_Volumen(siguiente);
        }
    }

    // Room kept besides the block margin for a file entry that may follow the last block (its
    // name, date, an empty segment): without it a long path would push a volume past MaxSize.
    qint64 Reserva = 0;

    // The temporary name of volume Numero (for the read-back).
    QString Temporal(int Numero) const {
        return Numero >= 1 && Numero <= int(m_volumenes.size()) ? m_volumenes[size_t(Numero - 1)].first : QString();
    }
    qint64 Inicio_Stream() const { return m_inicio_stream; }
    bool Es_Stream() const { return m_volumenes.empty() && m_dev; }

    // The read-back passed: every volume takes its name, the first one last, so the archive's
    // own name appears only once all of it is in place.
    bool Publicar() {
        for (size_t i = m_volumenes.size(); i-- > 0;) {
            if (!Renombrar_Sobre(m_volumenes[i].first, m_volumenes[i].second)) return false;
            m_volumenes[i].first.clear();
        }
        m_volumenes.clear();
        return true;
    }

    void Descartar() {
        m_actual.reset();
        for (const auto& v : m_volumenes)
            if (!v.first.isEmpty()) QFile::remove(v.first);
        m_volumenes.clear();
    }

   private:
    TBackupFile& c;
    QString m_archivo;
    tCompresorBloques m_comp;
    QIODevice* m_dev = nullptr;
    std::unique_ptr<QTemporaryFile> m_actual;
    std::vector<std::pair<QString, QString>> m_volumenes;  // temporary name, final name
    int m_bloques_volumen = 0;
    qint64 m_inicio_stream = 0;
    QByteArray m_entrada{TBackupFile::TAMANO_BLOQUE, Qt::Uninitialized};
    QByteArray m_salida;
};

namespace {
// Reads every entry of an archive just written and decodes every block, without writing
// anything. The entries met, in order, with their decoded sizes; throws tFallo on any damage.
std::vector<tEntradaLeida> Releer(TBackupFile& C, tLectorBackup& L, const tCabecera& Esperada) {
    const tCabecera h = Leer_Cabecera(L);
    if (h.Titulo != Esperada.Titulo || h.Total != Esperada.Total || h.Ficheros != Esperada.Ficheros)
        throw tFallo{beEscribirArchivo};
    std::vector<tEntradaLeida> entradas;
    for (;;) {
        const int32_t n = L.Entero();
        if (n == 0) break;
        if (n < 0) throw tFallo{beEscribirArchivo};
        const QByteArray nombre = L.Bytes(n, MAXIMO_NOMBRE);
        if (nombre.startsWith(NOMBRE_DISCO)) {
            const int numero = Numero_Disco(nombre);
            if (numero != C.CurrentVolume() + 1 || entradas.empty()) throw tFallo{beEscribirArchivo};
            L.Siguiente_Volumen(numero, false);
            entradas.back().Bytes += L.Segmento(true, {}, false, QString());
            continue;
        }
        L.Entero();  // date
        entradas.push_back({nombre, L.Segmento(true, {}, false, QString())});
    }
    if (L.Restante() != 0) throw tFallo{beEscribirArchivo};
    return entradas;
}
}  // namespace

bool TBackupFile::Backup(const QStringList& Masks, const QString& ArchiveName) {
    // Events are let in after every block: a click must not start a second run on this one.
    if (m_busy) return false;
    Iniciar_Run();
    m_busy = true;
    const bool stream = ArchiveName == NOMBRE_STREAM;
    const QString archivo = stream ? QString() : Componer_Ruta(QString(), ArchiveName);

    QStringList lista;
    QSet<QString> vistos;
    for (const QString& mascara : Masks) {
        bool recursivo = false;
        const QString m = Leer_Mascara(mascara, recursivo);
        if (m.isEmpty()) continue;
        const QFileInfo fi(Componer_Ruta(QString(), m));
        Listar(fi.absoluteDir(), fi.fileName(), recursivo, m_modo == bmIncremental, archivo, lista, vistos);
    }
    if (OnProgress) OnProgress(this, QString(), 0, m_continuar);

    // What will be stored: the files that can be opened now, with their identities.
    struct tFuente {
        QString Ruta;
        QByteArray Nombre;
        bool Es_Lista = false;
    };
    std::vector<tFuente> fuentes;
    QByteArray lineas_ids;
    for (const QString& ruta : lista) {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const qint64 tamanio = f.size();
        m_total += tamanio;
        fuentes.push_back({ruta, Nombre_A_Bytes(ruta)});
        if (SaveFileID)
            lineas_ids += Nombre_A_Bytes(ruta) + '\t' + QByteArray::number(Fecha_Dos(QFileInfo(ruta).lastModified())) +
                          '=' + QByteArray::number(tamanio) + "\r\n";
    }
    m_ficheros_cabecera = int(fuentes.size());
    if (SaveFileID) {
        m_total += lineas_ids.size();
        fuentes.insert(fuentes.begin(), tFuente{QString(), NOMBRE_LISTA, true});
    }

    tCabecera cabecera;
    cabecera.Titulo = BackupTitle;
    // The header holds 32-bit counts; a larger total only makes the reader's percentage coarse.
    cabecera.Total = int32_t(std::min<qint64>(m_total, std::numeric_limits<int32_t>::max()));
    cabecera.Ficheros = m_ficheros_cabecera;

    std::vector<tEntradaLeida> escritas;
    std::unique_ptr<tEscritorBackup> w;
    bool completo = false;
    try {
        if (!Password_Valida(BackupPassword) || (stream && MaxSize != 0)) throw tFallo{beEscribirArchivo};
        if (!m_continuar) throw tFallo{beNinguno};
        w = std::make_unique<tEscritorBackup>(*this, archivo);
        for (const tFuente& fuente : fuentes) w->Reserva = std::max<qint64>(w->Reserva, fuente.Nombre.size() + 16);
        if (stream) {
            if (!w->Abrir_Stream(OutputStream)) throw tFallo{beEscribirArchivo};
        } else {
            w->Abrir_Volumen(1);
        }
        w->Entero(int32_t(cabecera.Titulo.size()));
        w->Escribir(cabecera.Titulo);
        w->Entero(cabecera.Total);
        w->Entero(cabecera.Ficheros);

        for (const tFuente& fuente : fuentes) {
            if (!m_continuar) break;
            m_fichero_actual = fuente.Es_Lista ? QString::fromLatin1(NOMBRE_LISTA) : fuente.Ruta;
            QBuffer buffer_ids;
            QFile fichero(fuente.Ruta);
            QIODevice* origen = &fichero;
            int32_t fecha;
            if (fuente.Es_Lista) {
                buffer_ids.setData(lineas_ids);
                buffer_ids.open(QIODevice::ReadOnly);
                origen = &buffer_ids;
                fecha = Fecha_Dos(QDateTime::currentDateTime());
            } else {
                if (!fichero.open(QIODevice::ReadOnly)) throw tFallo{beLeerFichero};
                fecha = Fecha_Dos(QFileInfo(fuente.Ruta).lastModified());
            }
            w->Entero(int32_t(fuente.Nombre.size()));
            w->Escribir(fuente.Nombre);
            w->Entero(fecha);
            const qint64 bytes = w->Segmentos(*origen, m_fichero_actual);
            escritas.push_back({fuente.Nombre, bytes});
            if (!m_continuar) break;
            if (!fuente.Es_Lista) {
                ++m_ficheros;
                if (SetArchiveFlag) Limpiar_Atributo_Archivo(fuente.Ruta);
            }
        }
        if (m_continuar) {
            w->Entero(0);
            // Complete only once read back: every block decoded, every file as long as stored.
            auto comparar = [&](tLectorBackup& l) {
                const int volumenes = m_volumen;
                m_volumen = 1;
                std::vector<tEntradaLeida> leidas;
                try {
                    leidas = Releer(*this, l, cabecera);
                } catch (const tFallo&) {
                    throw tFallo{beEscribirArchivo};
                }
                if (m_volumen != volumenes || leidas.size() != escritas.size()) throw tFallo{beEscribirArchivo};
                for (size_t i = 0; i < leidas.size(); ++i)
                    if (leidas[i].Nombre != escritas[i].Nombre || leidas[i].Bytes != escritas[i].Bytes)
                        throw tFallo{beEscribirArchivo};
            };
            if (stream) {
                if (!OutputStream->seek(w->Inicio_Stream())) throw tFallo{beEscribirArchivo};
                tLectorBackup l(*this, {});
                l.Abrir_Stream(OutputStream, OutputStream->size());
                comparar(l);
            } else {
                w->Cerrar_Volumen();
                tEscritorBackup* pw = w.get();
                tLectorBackup l(*this, [pw](int k) { return pw->Temporal(k); });
                if (!l.Abrir_Fichero(pw->Temporal(1))) throw tFallo{beEscribirArchivo};
                comparar(l);
                l.Cerrar();
                if (!w->Publicar()) throw tFallo{beEscribirArchivo};
            }
            completo = true;
        }
    } catch (const tFallo& f) {
        if (f.Codigo != beNinguno) Poner_Error(f.Codigo);
    }
    w.reset();  // a run that did not complete removes its temporary volumes
    m_fichero_actual.clear();
    if (OnProgress) {
        bool seguir = m_continuar;
        OnProgress(this, QString(), 100, seguir);
    }
    m_busy = false;
    Informar_Error();
    return completo && m_error == beNinguno;
}

// ------------------------------------------------------------------------------------------
// Restoring

bool TBackupFile::Restore(const QString& ArchiveName, const QString& TargetFolder) {
    if (m_busy) return false;
    Iniciar_Run();
    const bool stream = ArchiveName == NOMBRE_STREAM;
    const QString archivo = stream ? QString() : Componer_Ruta(QString(), ArchiveName);
    if (!stream && !QFileInfo(archivo).isFile()) return false;
    m_busy = true;

    tLectorBackup l(*this, [archivo](int k) { return Nombre_Volumen(archivo, k); });
    bool abierto = stream ? (InputStream && InputStream->isReadable()) : l.Abrir_Fichero(archivo);
    if (stream && abierto) l.Abrir_Stream(InputStream, -1);
    tCabecera cabecera;
    try {
        if (!abierto || !Password_Valida(BackupPassword)) throw tFallo{beLeerArchivo};
        cabecera = Leer_Cabecera(l);
    } catch (const tFallo&) {
        m_error = beLeerArchivo;
        m_continuar = false;
        m_busy = false;
        throw tErrorBackup(Texto_Error_Backup(beLeerArchivo).toStdString());
    }
    m_total = cabecera.Total;
    m_ficheros_cabecera = cabecera.Ficheros;

    // Without a target folder the stored paths would be written wherever they point.
    const QString carpeta = TargetFolder.trimmed().isEmpty() ? QString() : Componer_Ruta(QString(), TargetFolder);
    QString carpeta_real;
    if (!carpeta.isEmpty() && QDir().mkpath(carpeta)) carpeta_real = QFileInfo(carpeta).canonicalFilePath();

    tDestinoAbierto actual;
    auto terminar = [&]() {
        if (!actual.Temporal) return;
        std::unique_ptr<tTemporalDirecto> t = std::move(actual.Temporal);
        t->close();
        bool ok = t->error() == QFileDevice::NoError;
        // The date after the close: the close's last write would set it to now again.
        const QDateTime fecha = Fecha_De_Dos(actual.Fecha);
        if (ok && fecha.isValid()) {
            QFile f(t->fileName());
            ok = f.open(QIODevice::ReadOnly) && f.setFileTime(fecha, QFileDevice::FileModificationTime);
        }
        // The file it replaces keeps its permissions; a new one gets what any new file gets
        // (the temporary file was created for its owner only).
        if (ok) ok = Copiar_Permisos(actual.Destino, t->fileName());
        if (!ok || !Renombrar_Sobre(t->fileName(), actual.Destino)) {
            QFile::remove(t->fileName());
            throw tFallo{beSobrescribir};
        }
        ++m_ficheros;
    };
    auto descartar = [&]() {
        if (!actual.Temporal) return;
        actual.Temporal->remove();
        actual.Temporal.reset();
    };
    const tLectorBackup::tSumidero escribir = [&](const char* d, int n) {
        if (actual.Temporal->write(d, n) != n) throw tFallo{beLeerFichero};
    };

    try {
        if (carpeta_real.isEmpty()) throw tFallo{beNombreInseguro};
        while (m_continuar) {
            const int32_t n = l.Entero();
            if (n == 0) {
                terminar();
                break;
            }
            if (n < 0) continue;  // the design's reader passes over a negative length
            const QByteArray nombre = l.Bytes(n, MAXIMO_NOMBRE);
            if (nombre.startsWith(NOMBRE_DISCO)) {
                const int numero = Numero_Disco(nombre);
                // Only forwards, one volume at a time: a volume that names an earlier one
                // would make the restore go round for ever.
                if (stream || numero != m_volumen + 1) throw tFallo{beLeerArchivo};
                if (!l.Siguiente_Volumen(numero, true)) break;
                const bool restaurando = bool(actual.Temporal);
                if (restaurando)
                    Segmento_Restaurado(l, escribir, m_fichero_actual);
                else
                    l.Segmento(false, tLectorBackup::tSumidero(), false, m_fichero_actual);
                continue;
            }
            terminar();
            const int32_t fecha = l.Entero();
            if (nombre == NOMBRE_LISTA) {
                l.Segmento(false, {}, false, QString());
                continue;
            }
            const QString almacenado = Bytes_A_Nombre(nombre).trimmed();
            m_fichero_actual = almacenado;
            QString destino = Destino_Seguro(almacenado, carpeta_real, RestoreFullPath);
            if (destino.isEmpty()) throw tFallo{beNombreInseguro};

            const QFileInfo existente(destino);
            const bool existe = existente.exists() || existente.isSymLink();
            const bool mas_antiguo = existe && uint32_t(Fecha_Dos(existente.lastModified())) < uint32_t(fecha);
            bool restaurar = false;
            switch (RestoreMode) {
                case rmAll: restaurar = true; break;
                case rmNoOverwrite: restaurar = !existe; break;
                case rmNewer: restaurar = !existe || mas_antiguo; break;
                case rmExisting: restaurar = existe; break;
                case rmExistingNewer: restaurar = mas_antiguo; break;
            }
            if (OnRestoreFile) {
                OnRestoreFile(this, destino, fecha, restaurar);
                destino = Componer_Ruta(QString(), destino);
                if (restaurar && !Dentro_De(destino, carpeta_real) && !Dentro_De(destino, carpeta))
                    throw tFallo{beNombreInseguro};
            }
            if (restaurar) {
                const QString padre = QFileInfo(destino).absolutePath();
                QDir().mkpath(padre);
                const QString padre_real = QFileInfo(padre).canonicalFilePath();
                // A folder on the way that is a link to somewhere else would carry the file out.
                if (!padre_real.isEmpty() && padre_real != carpeta_real && !Dentro_De(padre_real, carpeta_real))
                    throw tFallo{beNombreInseguro};
                if (padre_real.isEmpty()) restaurar = false;
            }
            if (!restaurar) {
                l.Segmento(false, {}, false, QString());
                continue;
            }
            actual.Destino = destino;
            actual.Fecha = fecha;
            actual.Temporal = std::make_unique<tTemporalDirecto>(destino + QStringLiteral(".XXXXXX"));
            actual.Temporal->setAutoRemove(false);
            if (!actual.Temporal->Abrir()) {
                actual.Temporal.reset();
                throw tFallo{beLeerFichero};
            }
            Segmento_Restaurado(l, escribir, almacenado);
        }
    } catch (const tFallo& f) {
        Poner_Error(f.Codigo);
    }
    descartar();
    l.Cerrar();
    m_fichero_actual.clear();
    if (OnProgress) {
        bool seguir = m_continuar;
        OnProgress(this, QString(), 100, seguir);
    }
    m_busy = false;
    Informar_Error();
    return m_error == beNinguno && m_continuar;
}

// ------------------------------------------------------------------------------------------
// Header

void TBackupFile::ReadHeader(const QString& ArchiveName, QStringList* List, QByteArray& Title) {
    Title.clear();
    if (m_busy) return;
    Iniciar_Run();
    if (List) List->clear();
    const bool stream = ArchiveName == NOMBRE_STREAM;
    const QString archivo = stream ? QString() : Componer_Ruta(QString(), ArchiveName);
    if (!stream && !QFileInfo::exists(archivo)) return;
    tLectorBackup l(*this, {});
    const bool abierto = stream ? (InputStream && InputStream->isReadable()) : l.Abrir_Fichero(archivo);
    if (!abierto) {
        Poner_Error(beLeerArchivo);
        Informar_Error();
        return;
    }
    if (stream) l.Abrir_Stream(InputStream, -1);
    try {
        const tCabecera h = Leer_Cabecera(l);
        m_total = h.Total;
        m_ficheros_cabecera = h.Ficheros;
        Title = h.Titulo;
        const int32_t n = l.Entero();
        if (n > 0 && List) {
            if (l.Bytes(n, MAXIMO_NOMBRE) == NOMBRE_LISTA) {
                l.Entero();
                QByteArray texto;
                l.Segmento(true,
                           [&](const char* d, int k) {
                               if (texto.size() + k > MAXIMO_LISTA) throw tFallo{beTipoArchivo};
                               texto.append(d, k);
                           },
                           false, QString());
                for (QByteArray linea : texto.split('\n')) {
                    if (linea.endsWith('\r')) linea.chop(1);
                    if (!linea.isEmpty()) *List << Bytes_A_Nombre(linea);
                }
            }
        }
    } catch (const tFallo&) {
        Poner_Error(beTipoArchivo);
    }
    Informar_Error();
}
