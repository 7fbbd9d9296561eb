// The encrypted data package.
#include "data/PaqueteDatos.h"

#include "data/BackupFilePassword.h"
#include "base/ClavesPrograma.h"
#include "data/IntercambioDatos.h"
#include "data/LZW.h"
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "base/CryptoTwofish.h"
#include "base/Seguridad.h"
#include "platform/system/TiposBinarios.h"
#include "base/Avisos.h"
#include "base/CarpetaDatos.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "base/IndicadorProgreso.h"
#include "base/PreguntaPassword.h"
#include "base/PasswordDatos.h"
#include "base/Version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QtEndian>
#include <cstdio>
#include <gcrypt.h>
#include <memory>

// Packs the data files of a folder into one enciphered package, unpacks them again and asks the
// user what either step needs. A package is a header, a file count and one entry per file:
// enciphered name, size and compressed chunks. Recorrer_Paquete reads it for both directions:
// Encriptar_Datos compares its output with the plain files, Desencriptar_Datos fills a preparation
// folder. Encriptar_Datos leaves the plain files in place for Borrar_Datos_Encriptados to delete
// afterwards. The ".part" and ".borrando" files show how far a packing got, and Recuperar_Paquete
// settles them before the start-up looks at the folder.
Q_LOGGING_CATEGORY(lcPaquete, "tevo.data.package", QtWarningMsg)

namespace {
// A compressed chunk cannot be longer than this (LZW grows 256,000 bytes to at most ~1.5 times).
constexpr qint32 MAXIMO_TROZO = 512000;
// The read-back in Encriptar_Datos applies this bound too, so a folder with more files fails to
// pack and keeps its plain files.
constexpr qint64 MAXIMO_FICHEROS = 100000;

// The first bytes of the header of a package of the current form.
const QByteArray MARCA_CIFRADO_COMPLETO("TEVOPAK2");
// Random bytes before each enciphered part.
constexpr int RELLENO_PARTE = 16;
// Mixed into the salt of the content key, so that it never equals the header's verifier.
const QByteArray SAL_CONTENIDO("contenido");

// The marker holds a copy of the header of the package whose plain files are due for deletion.
// Recuperar_Paquete acts on it only when the two headers match.
QString Marca_Borrado(const QString& Carpeta) { return Fichero_Paquete(Carpeta) + QStringLiteral(".borrando"); }
QString Paquete_Parcial(const QString& Carpeta) { return Fichero_Paquete(Carpeta) + QStringLiteral(".part"); }

// Numbers are stored as four little-endian bytes whatever the machine: 1 is written as 01 00 00
// 00.
bool Escribir_Entero(QIODevice& f, qint32 v) {
    const qint32 le = qToLittleEndian(v);
    return f.write(reinterpret_cast<const char*>(&le), 4) == 4;
}
// With fewer than four bytes left it returns false and leaves v untouched, so callers must test
// the result before using v.
bool Leer_Entero(QIODevice& f, qint32& v) {
    char b[4];
    if (f.read(b, 4) != 4) return false;
    v = qFromLittleEndian<qint32>(b);
    return true;
}

// Walks a package: header check, then every entry. Inicio is called at the start of each file,
// Datos with each decoded part of it and Fin at its end; any of them returning False stops the
// walk. Every length is outside input and is checked before it is used.
bool Recorrer_Paquete(QIODevice& f, const QByteArray& Clave, tCabeceraPaquete* Cabecera,
                      const std::function<bool(const QString&, qint64)>& Inicio,
                      const std::function<bool(const QByteArray&)>& Datos, const std::function<bool()>& Fin,
                      QString* Error) {
    // Keeps the first message and returns false, so that each check below can report and leave in
    // one statement.
    const auto fallo = [&](const QString& Texto) {
        if (Error && Error->isEmpty()) *Error = Texto;
        return false;
    };
    const QByteArray cab = f.read(TAMANO_CABECERA_PAQUETE);
    // A short read counts as a damaged header, which also covers an empty file.
    const tCabeceraPaquete c =
        cab.size() == TAMANO_CABECERA_PAQUETE ? Comprobar_Cabecera_Paquete(cab, Clave) : cpDanada;
    if (Cabecera) *Cabecera = c;
    if (c == cpOtraClave) return fallo(QStringLiteral("The package was written under another password"));
    if (c == cpDanada) return fallo(QStringLiteral("The package header is damaged"));
    const bool completo = Paquete_Cifrado_Completo(cab);
    const QByteArray clave = Clave_Contenido_Paquete(cab, Clave);
    if (clave.isEmpty()) return fallo(QStringLiteral("The package header is damaged"));
    qint32 cuenta = 0;
    // The count is only remembered here. The loop runs to the end of the file, so a package cut
    // exactly between two entries would look whole without the comparison after the loop.
    if (!Leer_Entero(f, cuenta) || cuenta < 0 || cuenta > MAXIMO_FICHEROS)
        return fallo(QStringLiteral("The package's file count is damaged"));
    int leidos = 0;
    QByteArray trozo;
    while (!f.atEnd()) {
        qint32 n = 0;
        if (!Leer_Entero(f, n) || n < 1 || n > 255) return fallo(QStringLiteral("A file name in the package is damaged"));
        const QByteArray cifrado = f.read(n);
        if (cifrado.size() != n) return fallo(QStringLiteral("The package is truncated"));
        // File names are Windows-1252, like every other text of the program's files.
        const QString nombre =
            Ansi_A_Texto(completo ? Descifrar_Parte_Paquete(cifrado, clave) : Desencripta(cifrado, clave));
        // Callers join this name to a folder path, so a separator in it could lead the file
        // outside that folder.
        if (!Es_Fichero_Datos(nombre) || nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\')) ||
            nombre.contains(QChar(0)))
            return fallo(QStringLiteral("The package holds a file that is not a data file"));
        qint32 tamano = 0;
        if (!Leer_Entero(f, tamano) || tamano < 0) return fallo(QStringLiteral("A file size in the package is damaged"));
        if (Inicio && !Inicio(nombre, tamano)) return fallo(QStringLiteral("Stopped at %1").arg(nombre));
        qint64 resto = tamano;
        // An empty file has neither chunks nor a closing zero: the number after its size is
        // already the next entry's name length. Encriptar_Datos writes it the same way, and the
        // two must change together.
        if (tamano > 0) {
            for (;;) {
                qint32 m = 0;
                // The length is bounded before the read, so that a damaged number cannot ask for a
                // huge buffer.
                if (!Leer_Entero(f, m) || m < 0 || m > MAXIMO_TROZO)
                    return fallo(QStringLiteral("A chunk of %1 is damaged").arg(nombre));
                if (m == 0) break;
                trozo = f.read(m);
                if (trozo.size() != m) return fallo(QStringLiteral("The package is truncated"));
                if (completo) {
                    trozo = Descifrar_Parte_Paquete(trozo, clave);
                    if (trozo.isEmpty()) return fallo(QStringLiteral("A chunk of %1 is damaged").arg(nombre));
                } else if (m > CIFRADO_TROZO_PAQUETE) {
                    // The earlier form: only the head of a longer chunk was enciphered.
                    const QByteArray claro = DesencriptaBuffer(trozo.constData(), CIFRADO_TROZO_PAQUETE, clave);
                    // Puts the deciphered head back over its cipher text; the tail is used as
                    // read. In this form a chunk of CIFRADO_TROZO_PAQUETE bytes or fewer goes to
                    // the decoder unchanged.
                    trozo.replace(0, CIFRADO_TROZO_PAQUETE, claro);
                }
                QByteArray salida;
                try {
                    // The last argument is the smaller of the bytes this file still lacks and one
                    // full chunk, which ties the decoded length to the size declared in the entry.
                    salida = Descomprimir_LZW(trozo.constData(), trozo.size(), qMin<qint64>(resto, TAMANO_TROZO_PAQUETE));
                } catch (const tErrorLZW&) {
                    return fallo(QStringLiteral("A chunk of %1 cannot be decoded").arg(nombre));
                }
                if (salida.isEmpty()) return fallo(QStringLiteral("A chunk of %1 is empty").arg(nombre));
                resto -= salida.size();
                if (Datos && !Datos(salida)) return fallo(QStringLiteral("Stopped at %1").arg(nombre));
            }
        }
        // The decoded parts must add up to the declared size: 300,000 bytes in parts of 256,000
        // and 44,000 leave 44,000 and then 0. A closing zero that comes too early leaves a
        // remainder and is refused.
        if (resto != 0) return fallo(QStringLiteral("%1 is not complete in the package").arg(nombre));
        if (Fin && !Fin()) return fallo(QStringLiteral("Stopped at %1").arg(nombre));
        ++leidos;
    }
    if (leidos != cuenta)
        return fallo(QStringLiteral("The package holds %1 files instead of %2").arg(leidos).arg(cuenta));
    return true;
}

QString Texto_Error_Empaquetado() {
    return QStringLiteral("An error has been found while encrypting program data.\r\rThe data files have not been encrypted.");
}
}  // namespace

QString Fichero_Paquete(const QString& Carpeta) { return QDir(Carpeta).filePath(Nombre_Paquete_Datos); }

// Builds a header with the mark in bytes 0 to 7, the verifier's position value r in byte 38, its
// length in byte 39 and the verifier itself from byte r + 38. With r = 10 it starts at byte 48.
// Each call draws a new r, so Encriptar_Datos makes one header and derives the content key from
// that same one.
QByteArray Cabecera_Paquete(const QByteArray& Clave) {
    // The filler's cipher text fills the bytes that carry nothing; no reader looks at them.
    QByteArray cab = Encripta(QByteArray(TAMANO_CABECERA_PAQUETE, '#'), Clave_Fija());
    cab.resize(TAMANO_CABECERA_PAQUETE);
    const QByteArray verificador = Verificador_Password_Backup(Clave);
    // The minimum of 2 starts the verifier at byte 40, just past the two bytes that describe it.
    // The maximum of 255 still fits in one byte and starts it at byte 293, so the header size must
    // leave room for a verifier from there.
    const int r = 2 + int(QRandomGenerator::system()->bounded(254));  // 2..255
    cab[38] = char(r);
    cab[39] = char(verificador.size());
    cab.replace(r + 38, verificador.size(), verificador);
    cab.replace(0, MARCA_CIFRADO_COMPLETO.size(), MARCA_CIFRADO_COMPLETO);
    return cab;
}

// The mark alone does not decide: the described value must also lie inside the header and have the
// form of a verifier. Clave_Contenido_Paquete counts on this when it takes the salt and the
// iteration count from fixed offsets.
bool Paquete_Cifrado_Completo(const QByteArray& Cabecera) {
    if (Cabecera.size() != TAMANO_CABECERA_PAQUETE || !Cabecera.startsWith(MARCA_CIFRADO_COMPLETO)) return false;
    const int r = quint8(Cabecera[38]);
    const int l = quint8(Cabecera[39]);
    return r >= 2 && r + 38 + l <= TAMANO_CABECERA_PAQUETE && Es_Verificador_Password_Backup(Cabecera.mid(r + 38, l));
}

// Tries the two keys that can be derived from a password and returns the one the header admits,
// since the caller cannot know which of them the package was written under. An empty result means
// that neither fits or that the password is empty.
QByteArray Clave_Paquete_Admitida(const QByteArray& Cabecera, const QString& Password) {
    if (Password.isEmpty()) return {};
    for (const QByteArray& k : {Clave_Paquete_De(Password), Password_Datos_De(Password)})
        if (Comprobar_Cabecera_Paquete(Cabecera, k) == cpValida) return k;
    return {};
}

// For a package of the earlier form the content key is the given key itself. For the current form
// it is derived anew from the key and the header, and an empty result means failure.
QByteArray Clave_Contenido_Paquete(const QByteArray& Cabecera, const QByteArray& Clave) {
    if (!Paquete_Cifrado_Completo(Cabecera)) return Clave;
    // The verifier holds "PBK2", its 16-byte salt and its iteration count: the content key takes
    // the same count (already bounded by the header check) over a salt of its own.
    const QByteArray v = Cabecera.mid(quint8(Cabecera[38]) + 38, quint8(Cabecera[39]));
    // The salt follows the four characters of "PBK2", at bytes 4 to 19, which puts the iteration
    // count at byte 20.
    const QByteArray sal = SAL_CONTENIDO + v.mid(4, 16);
    const qint32 iteraciones = qFromLittleEndian<qint32>(v.constData() + 20);
    // The count comes from the file: below 1 the derivation is not defined, and the upper bound
    // limits the time it can take.
    if (iteraciones < 1 || iteraciones > 10000000 || Clave.isEmpty()) return {};
    Inicializar_Gcrypt();
    QByteArray k(16, '\0');
    // gcry_kdf_derive returns zero on success, so a true condition here is the failure.
    if (gcry_kdf_derive(Clave.constData(), size_t(Clave.size()), GCRY_KDF_PBKDF2, GCRY_MD_SHA256, sal.constData(),
                        size_t(sal.size()), unsigned(iteraciones), size_t(k.size()), k.data()))
        return {};
    return k;
}

// Fresh random bytes go in front of each part, so what is enciphered begins differently even when
// two parts hold the same text. Descifrar_Parte_Paquete drops the same number of bytes, so
// RELLENO_PARTE cannot change without making existing packages unreadable.
QByteArray Cifrar_Parte_Paquete(const QByteArray& Claro, const QByteArray& Clave_Contenido) {
    QByteArray b(RELLENO_PARTE, Qt::Uninitialized);
    gcry_randomize(b.data(), size_t(b.size()), GCRY_STRONG_RANDOM);
    b += Claro;
    return Encripta(b, Clave_Contenido);
}

// A part no longer than the filler carries no content and gives an empty array, which the walk
// reports as damage when it is a chunk.
QByteArray Descifrar_Parte_Paquete(const QByteArray& Cifrado, const QByteArray& Clave_Contenido) {
    if (Cifrado.size() <= RELLENO_PARTE) return {};
    return Desencripta(Cifrado, Clave_Contenido).mid(RELLENO_PARTE);
}

// Separates a header of the wrong form (cpDanada) from a well-formed one that does not admit the
// key (cpOtraClave). An empty key never gives cpValida, and Desempaquetar uses that to test the
// form before it has a password.
tCabeceraPaquete Comprobar_Cabecera_Paquete(const QByteArray& Cabecera, const QByteArray& Clave) {
    if (Cabecera.size() != TAMANO_CABECERA_PAQUETE) return cpDanada;
    const int r = quint8(Cabecera[38]);
    const int l = quint8(Cabecera[39]);
    // Both values come from the file, so the described range is checked against the header size
    // before it is cut out.
    if (r < 2 || l < 2 || r + 38 + l > TAMANO_CABECERA_PAQUETE) return cpDanada;
    const QByteArray valor = Cabecera.mid(r + 38, l);
    // A verifier for new packages, the key itself for those of earlier versions.
    if (!Es_Verificador_Password_Backup(valor) && l > 16) return cpDanada;
    // The whole && expression is the condition of the ?:, so an empty key is never passed to the
    // password check.
    return !Clave.isEmpty() && Password_Backup_Admitida(valor, Clave) ? cpValida : cpOtraClave;
}

// Writes the package under its ".part" name, reads it back against the plain files, and only then
// writes the marker and renames it. The order matters, because the caller deletes the plain files
// after a true result. Up to the rename, a failure goes through fallo, which removes the partial
// package and leaves the plain files as they were.
bool Encriptar_Datos(const QString& Carpeta, const QByteArray& Clave, QString* Error, tAvancePaquete Avance) {
    const QString paquete = Fichero_Paquete(Carpeta);
    const QString parcial = Paquete_Parcial(Carpeta);
    const auto fallo = [&](const QString& Texto) {
        if (Error) *Error = Texto;
        QFile::remove(parcial);
        return false;
    };
    if (Clave.isEmpty()) return fallo(QStringLiteral("There is no data password"));
    const QStringList ficheros = Ficheros_Datos(Carpeta, Nombre_Paquete_Datos);
    if (!ficheros.contains(QLatin1String(NOMBRE_FICHERO_BD), Qt::CaseInsensitive))
        return fallo(QStringLiteral("The database file is missing"));
    const QDir d(Carpeta);
    {
        QFile out(parcial);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fallo(QStringLiteral("%1 cannot be created").arg(parcial));
        const QByteArray cabecera = Cabecera_Paquete(Clave);
        const QByteArray clave = Clave_Contenido_Paquete(cabecera, Clave);
        // Clave_Contenido_Paquete signals failure with an empty array; a package must not be
        // started without its 16-byte key.
        if (clave.size() != 16) return fallo(QStringLiteral("The package key cannot be made"));
        bool ok = out.write(cabecera) == TAMANO_CABECERA_PAQUETE && Escribir_Entero(out, qint32(ficheros.size()));
        int hechos = 0;
        for (const QString& n : ficheros) {
            if (!ok) break;
            if (Avance) Avance(hechos, int(ficheros.size()));
            QFile in(d.filePath(n));
            if (!in.open(QIODevice::ReadOnly)) return fallo(QStringLiteral("%1 cannot be read").arg(in.fileName()));
            const qint64 tamano = in.size();
            // The size field is a signed 32-bit number, so 2,147,483,647 bytes is the largest file
            // an entry can describe.
            if (tamano > std::numeric_limits<qint32>::max())
                return fallo(QStringLiteral("%1 is too large for the package").arg(in.fileName()));
            bool sin_perdida = true;
            const QByteArray ansi = Texto_A_Ansi(n, &sin_perdida);
            // A name the code page cannot hold would come back as another file.
            if (!sin_perdida)
                return fallo(QStringLiteral("The name of %1 cannot be stored in the package").arg(in.fileName()));
            const QByteArray nombre = Cifrar_Parte_Paquete(ansi, clave);
            // The reader refuses name lengths above 255, and the 16 filler bytes count towards
            // that limit.
            if (nombre.size() > 255) return fallo(QStringLiteral("The name of %1 is too long for the package").arg(in.fileName()));
            ok = Escribir_Entero(out, qint32(nombre.size())) && out.write(nombre) == nombre.size() &&
                 Escribir_Entero(out, qint32(tamano));
            // Counts the bytes really read. The size was written ahead of the chunks, so a file
            // that grew, shrank or stopped being readable meanwhile would make the entry false;
            // the comparison after the loop catches it.
            qint64 escritos = 0;
            if (ok && tamano > 0) {
                for (;;) {
                    const QByteArray datos = in.read(TAMANO_TROZO_PAQUETE);
                    if (datos.isEmpty()) break;
                    escritos += datos.size();
                    const QByteArray c = Cifrar_Parte_Paquete(Comprimir_LZW(datos.constData(), datos.size()), clave);
                    ok = Escribir_Entero(out, qint32(c.size())) && out.write(c) == c.size();
                    if (!ok) break;
                    Punto_Prueba_Interrupcion("paquete-escribiendo");
                }
                ok = ok && Escribir_Entero(out, 0);
                if (escritos != tamano) return fallo(QStringLiteral("%1 changed while it was packed").arg(in.fileName()));
            }
            ++hechos;
        }
        if (!ok || !out.flush()) return fallo(QStringLiteral("%1 cannot be written").arg(parcial));
        out.close();
        // The package has to be on the disk, not just in the system's buffers, before anything
        // leads to the deletion of the plain files. Errors that show up only on closing are tested
        // here as well.
        if (out.error() != QFile::NoError || !Sincronizar_Fichero(parcial))
            return fallo(QStringLiteral("%1 cannot be written").arg(parcial));
    }
    // Read back and deciphered in full, and compared with the files it replaces.
    {
        QFile f(parcial);
        if (!f.open(QIODevice::ReadOnly)) return fallo(QStringLiteral("%1 cannot be read back").arg(parcial));
        std::unique_ptr<QFile> plano;
        QString error;
        const bool ok = Recorrer_Paquete(
            f, Clave, nullptr,
            [&](const QString& Nombre, qint64 Tamano) {
                // Each entry is checked against the file of the same name: equal size at the
                // start, equal bytes for each part and nothing left over at the end.
                plano = std::make_unique<QFile>(d.filePath(Nombre));
                return plano->open(QIODevice::ReadOnly) && plano->size() == Tamano;
            },
            [&](const QByteArray& Datos) { return plano->read(Datos.size()) == Datos; },
            [&]() { return plano->atEnd(); }, &error);
        if (!ok) return fallo(QStringLiteral("The package does not read back as written: %1").arg(error));
    }
    // A package left from an earlier run must not be taken for this one by the next start.
    if (QFileInfo::exists(paquete) && !QFile::remove(paquete))
        return fallo(QStringLiteral("The earlier package %1 cannot be replaced").arg(paquete));
    Sincronizar_Carpeta(Carpeta);
    {
        // The marker names this package by its header (random position and salt), so a crash
        // before the package takes its name never makes another package look like this one.
        QFile f(parcial);
        QFile marca(Marca_Borrado(Carpeta));
        if (!f.open(QIODevice::ReadOnly) || !marca.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            marca.write(f.read(TAMANO_CABECERA_PAQUETE)) != TAMANO_CABECERA_PAQUETE)
            return fallo(QStringLiteral("The packing marker cannot be written"));
    }
    // The block above has closed the marker, so its buffered bytes are written by now. It must
    // reach the disk before the rename: a package in place without a marker would make the next
    // start find both formats and ask the user, instead of finishing the deletion.
    Sincronizar_Fichero(Marca_Borrado(Carpeta));
    // The rename gives the finished package its name in one step. If it fails, the marker goes
    // too, since there is no package to justify deleting anything.
    if (std::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(paquete).constData()) != 0) {
        QFile::remove(Marca_Borrado(Carpeta));
        return fallo(QStringLiteral("%1 cannot be renamed").arg(parcial));
    }
    Sincronizar_Carpeta(Carpeta);
    // Reports the last file as done, because the calls in the loop come before each file.
    if (Avance) Avance(int(ficheros.size()), int(ficheros.size()));
    Punto_Prueba_Interrupcion("paquete-escrito");
    return true;
}

// Deletes the plain files, not the package. It tests only that a package exists, not that its
// contents are good, so callers must have that assurance first: Empaqueta_Datos from a successful
// Encriptar_Datos, Recuperar_Paquete from a matching marker.
bool Borrar_Datos_Encriptados(const QString& Carpeta, QString* Error) {
    if (!QFileInfo(Fichero_Paquete(Carpeta)).isFile()) {
        if (Error) *Error = QStringLiteral("Data files cannot be deleted because encrypted data file does not exist");
        return false;
    }
    const QDir d(Carpeta);
    for (const QString& n : Ficheros_Datos(Carpeta, Nombre_Paquete_Datos)) {
        // Stops at the first file that cannot be deleted and leaves the marker in place, so that
        // the next start takes up the remaining files.
        if (!QFile::remove(d.filePath(n))) {
            if (Error) *Error = QStringLiteral("Deleting data after encryption, file %1").arg(d.filePath(n));
            return false;
        }
        Punto_Prueba_Interrupcion("paquete-borrando");
    }
    // The deletions are put on the disk before the marker is removed. In the other order a crash
    // could bring plain files back with no marker left to finish the work.
    Sincronizar_Carpeta(Carpeta);
    QFile::remove(Marca_Borrado(Carpeta));
    Sincronizar_Carpeta(Carpeta);
    return true;
}

// Unpacks into the preparation folder, checks the result there and then exchanges it with the
// data, so a damaged package is found before the data files are touched. Cabecera receives the
// verdict on the header even when the key is refused, but is not set if the package cannot be
// opened.
bool Desencriptar_Datos(const QString& Carpeta, const QByteArray& Clave, QString* Error, tCabeceraPaquete* Cabecera,
                        tAvancePaquete Avance) {
    QFile f(Fichero_Paquete(Carpeta));
    if (!f.open(QIODevice::ReadOnly)) {
        if (Error) *Error = QStringLiteral("The encrypted data file cannot be opened");
        return false;
    }
    // The password is checked before anything is written.
    const QByteArray cab = f.peek(TAMANO_CABECERA_PAQUETE);
    const tCabeceraPaquete c = Comprobar_Cabecera_Paquete(cab, Clave);
    if (Cabecera) *Cabecera = c;
    if (c != cpValida) {
        if (Error)
            *Error = c == cpOtraClave ? QStringLiteral("The package was written under another password")
                                      : QStringLiteral("The package header is damaged");
        return false;
    }
    if (!Nueva_Preparacion(Carpeta)) {
        if (Error) *Error = QStringLiteral("The folder for the unpacked files cannot be created");
        return false;
    }
    const QDir prep(Carpeta_Preparacion(Carpeta));
    std::unique_ptr<QFile> salida;
    int hechos = 0;
    QString error;
    bool ok = Recorrer_Paquete(
        f, Clave, nullptr,
        [&](const QString& Nombre, qint64) {
            // The total is not known while unpacking; 0 tells Avance_Ventana to advance without
            // setting a new limit.
            if (Avance) Avance(hechos, 0);
            // Closes the previous file. A null pointer from here on means that the entry is
            // skipped, and the two callbacks below accept it as success.
            salida.reset();
            // The engine's companions of the database are read past, never written (see
            // Es_Companero_Bd).
            if (Es_Companero_Bd(Nombre)) return true;
            salida = std::make_unique<QFile>(prep.filePath(Nombre));
            // A file that already exists means that the package names it twice, and the walk stops
            // rather than overwrite the first one.
            return !salida->exists() && salida->open(QIODevice::WriteOnly);
        },
        [&](const QByteArray& Datos) { return !salida || salida->write(Datos) == Datos.size(); },
        [&]() {
            ++hechos;
            if (!salida) return true;
            // close() reports nothing, so the result of the last buffered write is taken from
            // flush() before it.
            const bool bien = salida->flush();
            salida->close();
            Punto_Prueba_Interrupcion("desempaquetar-escribiendo");
            return bien && Sincronizar_Fichero(salida->fileName());
        },
        &error);
    // A walk that stopped midway leaves its file open; it is closed before the folder is exchanged
    // or removed.
    salida.reset();
    f.close();
    if (ok) ok = Comprobar_Preparacion(Carpeta, &error);
    // The else belongs to this if: the folder is removed after a failed walk or check, but not
    // after a failed exchange.
    if (ok) ok = Intercambiar_Datos(Carpeta, Nombre_Paquete_Datos, &error);
    else QDir(Carpeta_Preparacion(Carpeta)).removeRecursively();
    if (!ok && Error) *Error = error;
    return ok;
}

// Brings the folder to a settled state after an interrupted run: first a pending exchange, then a
// partial package, then a deletion that was under way. Without a marker the plain files are left
// alone.
void Recuperar_Paquete(const QString& Carpeta) {
    Recuperar_Intercambio(Carpeta);
    QFile::remove(Paquete_Parcial(Carpeta));
    const QString marca = Marca_Borrado(Carpeta);
    if (!QFileInfo::exists(marca)) return;
    QFile m(marca), p(Fichero_Paquete(Carpeta));
    // One byte more than a header is asked of the marker, so a marker that is too long compares as
    // different.
    const bool mismo = m.open(QIODevice::ReadOnly) && p.open(QIODevice::ReadOnly) &&
                       m.read(TAMANO_CABECERA_PAQUETE + 1) == p.read(TAMANO_CABECERA_PAQUETE);
    m.close();
    p.close();
    if (mismo) {
        // The packing had verified this package and was deleting the plain files.
        qCWarning(lcPaquete) << "Finishing the deletion of the plain data files after packing";
        QString error;
        if (!Borrar_Datos_Encriptados(Carpeta, &error)) qCWarning(lcPaquete) << error;
    } else {
        // The marker belongs to another package or to none, so the plain files stay and only the
        // marker goes.
        QFile::remove(marca);
    }
}

// ---- The questions of the start-up and the shut-down.

namespace {
std::unique_ptr<tIndicadorProgreso> Ventana_Progreso(const QString& Titulo, const QString& Info) {
    auto v = Abrir_Progreso(tVentanaProgreso::Paquete_Datos, Titulo, Info);
    v->Limites(0, 100);
    return v;
}

// For three files, packing reports 0, 1, 2 and 3 of 3: the first call only sets the limit and the
// others advance three times. Unpacking passes a total of 0, so each call advances within the
// initial 0 to 100. The callback keeps a bare pointer, so the window must outlive the work.
tAvancePaquete Avance_Ventana(tIndicadorProgreso* v) {
    return [v](int Hechos, int Total) {
        if (Total > 0) v->Limites(v->Minimo(), Total);
        if (Hechos > 0 || Total == 0) v->Avanzar();
    };
}

// The unpacking with its password question: the header must admit the password before any file
// is written.
bool Desempaquetar() {
    const QString carpeta = Directorio_Datos();
    QFile f(Fichero_Paquete(carpeta));
    // A package that cannot be opened leaves the header empty and is reported as damaged below.
    const QByteArray cab = f.open(QIODevice::ReadOnly) ? f.read(TAMANO_CABECERA_PAQUETE) : QByteArray();
    f.close();
    // An empty key only looks at the header's form.
    if (Comprobar_Cabecera_Paquete(cab, QByteArray()) == cpDanada) {
        Avisar(QStringLiteral("Decrypt data"), QStringLiteral("The encrypted data file is damaged.\r\rIt has been kept as it is."),
               taError);
        return false;
    }
    QByteArray clave;
    // The session's password is tried first, so the user is asked only when it is missing or the
    // header does not admit it.
    if (Hay_Password_Sesion()) {
        QString sesion = QString::fromUtf8(Clave_Paquete_Datos());
        clave = Clave_Paquete_Admitida(cab, sesion);
        sesion.fill(QChar(0));
    }
    if (!Opciones.fPasswordInicio && clave.isEmpty()) {
        // The password was not asked at start-up: it is asked here, and only a password that the
        // package's header admits is taken. The session keeps it when it is the program's own.
        for (int intento = 0; intento < 2 && clave.isEmpty(); ++intento) {
            QString tecleado;
            if (!Preguntar_Password(tecleado, QStringLiteral("Decrypt data"), {}, 0, 1)) return false;
            clave = Clave_Paquete_Admitida(cab, tecleado);
            if (clave.isEmpty())
                Avisar(QStringLiteral("Decrypt data"), QStringLiteral("The password is not correct."), taAdvertencia);
            else if (Comprobar_Password_Programa(tecleado))
                Recordar_Password_Sesion(tecleado);
            tecleado.fill(QChar(0));
        }
        if (clave.isEmpty()) return false;
    } else if (clave.isEmpty()) {
        // Unpacking under another key would only produce garbage in place of the data.
        Avisar(QStringLiteral("Decrypt data"),
               QStringLiteral("The encrypted data file was written with another password.\r\rIt has been kept as it is."),
               taError);
        return false;
    }
    // The permanent databases are closed before the exchange replaces their files.
    if (FormModuloDatos) FormModuloDatos->Cerrar_Bases_Datos_Permanentes();
    auto ventana = Ventana_Progreso(QStringLiteral("Accessing data"), QStringLiteral("Decrypting data..."));
    QString error;
    const bool ok = Desencriptar_Datos(carpeta, clave, &error, nullptr, Avance_Ventana(ventana.get()));
    ventana.reset();
    if (!ok) {
        Control_Excepciones().Escribir_Fichero_Errores(QStringLiteral("Decrypting data: ") + error);
        Avisar(QStringLiteral("Decrypt data"),
               QStringLiteral("An error has been found while decrypting the data files.\r\rThe encrypted data file has been "
                              "kept as it is."),
               taError);
        return false;
    }
    if (FormModuloDatos) {
        try {
            FormModuloDatos->Abrir_Bd_Local();
        } catch (const std::exception& e) {
            // The data is already unpacked at this point, so a failure to open it is only logged
            // and the result is still true.
            qCWarning(lcPaquete) << "The unpacked database could not be opened:" << e.what();
        }
    }
    return true;
}
}  // namespace

// Compares the encryption option with what the folder holds and unpacks when there is a package.
// True means that the data can be used; false means that the user declined or the unpacking
// failed. The recovery runs first, so that an interrupted packing is not mistaken for data in both
// formats.
bool Comprobar_Datos_Encriptados() {
    const QString carpeta = Directorio_Datos();
    Recuperar_Paquete(carpeta);
    const bool paquete = QFileInfo(Fichero_Paquete(carpeta)).isFile();
    // A damaged copy a repair kept is not the data in the clear: alone beside a package it
    // asks nothing (the next packing takes it in).
    bool planos = false;
    for (const QString& n : Ficheros_Datos(carpeta, Nombre_Paquete_Datos)) planos = planos || !Es_Copia_Danada(n);
    const QString ambos = QStringLiteral(
        "The information is found in both formats, encrypted and not encrypted.\r\rThe program will use the encrypted "
        "information.\r\rDo you want to continue?");
    if (Opciones.fEncriptarDatos) {
        if (paquete) {
            if (planos && !Programa_Actualizado &&
                !Confirmar(QStringLiteral("Decrypt data"), ambos, true, taConfirmacion, tbSiNo))
                return false;
            return Desempaquetar();
        }
        Avisar(QStringLiteral("Warning"),
               QStringLiteral("Encrypted data file not found, although it should exist according to program options\r\rThe "
                              "program will use the available data files"),
               taAdvertencia);
        return true;
    }
    if (!paquete) return true;
    // With both formats present and the option off, the question is asked even after a program
    // update; Programa_Actualizado spares only the question further down.
    if (planos) {
        if (!Confirmar(QStringLiteral("Decrypt data"), ambos, true, taConfirmacion, tbSiNo)) return false;
        return Desempaquetar();
    }
    if (!Programa_Actualizado &&
        !Confirmar(QStringLiteral("Decrypt data"),
                   QStringLiteral("The program information is encrypted, although it should not be encrypted according to "
                                  "program options.\r\rDo you want to decrypt the information now?"),
                   false, taConfirmacion, tbSiNo))
        return false;
    return Desempaquetar();
}

// Closes the database, packs the folder and deletes the plain files. With the option off there is
// nothing to do and it returns true. False can also mean that the package was written but some
// plain files could not be deleted.
bool Empaqueta_Datos() {
    if (!Opciones.fEncriptarDatos) return true;
    // The key comes from the password as typed; when the start-up did not ask it, it is asked now,
    // before the data is closed.
    if (!Hay_Password_Sesion() && !Pedir_Password_Programa(QStringLiteral("Encrypt data"))) {
        Control_Excepciones().Escribir_Fichero_Errores(QStringLiteral("Error encriptando datos: password"));
        Avisar(QStringLiteral("Error"), Texto_Error_Empaquetado(), taError);
        return false;
    }
    if (FormModuloDatos) {
        try {
            // An open database could still change its file during the packing. If closing fails
            // the packing goes on, and the size check and read-back in Encriptar_Datos stop it
            // when a file differs.
            if (FormModuloDatos->DbBds->Connected()) FormModuloDatos->DbBds->Close();
        } catch (const std::exception& e) {
            Control_Excepciones().Escribir_Fichero_Errores(QStringLiteral("Error Empaqueta_Datos al cerrar sesiones\r") +
                                                           QString::fromUtf8(e.what()));
        }
    }
    const QString carpeta = Directorio_Datos();
    const QByteArray clave = Clave_Paquete_Datos();
    // The first failure is retried without asking and the second asks; the third and fourth repeat
    // the pattern. The loop ends with a finished packing, a failed deletion or the user's refusal.
    for (int intento = 1;; ++intento) {
        QString error;
        bool ok;
        {
            // The inner block destroys the progress window before a message is shown.
            auto ventana = Ventana_Progreso(QStringLiteral("Closing %1").arg(Titulo_Programa()),
                                            QStringLiteral("Encrypting data..."));
            ok = Encriptar_Datos(carpeta, clave, &error, Avance_Ventana(ventana.get()));
        }
        if (ok) {
            if (Borrar_Datos_Encriptados(carpeta, &error)) return true;
            // The package is good; the next start finishes the deletion.
            Control_Excepciones().Escribir_Fichero_Errores(error);
            Avisar(QStringLiteral("Delete data"), error, taAdvertencia);
            return false;
        }
        Control_Excepciones().Escribir_Fichero_Errores(QStringLiteral("Error encriptando datos: ") + error);
        Avisar(QStringLiteral("Error"), Texto_Error_Empaquetado(), taError);
        if (intento % 2 == 0 &&
            !Confirmar(QStringLiteral("Error"),
                       QStringLiteral("An error has been found while encrypting program data.\r\rDo you want to run the "
                                      "encryption process again?"),
                       true, taConfirmacion, tbSiNo))
            return false;
    }
}
