// Reading the keys file and building the keys from its pieces.
#include "base/ClavesPrograma.h"

#include "base/ClaveApiPeliculas.h"

#include "base/Seguridad.h"
#include "base/CarpetaPrograma.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace {
constexpr qint64 TAMANO_MAXIMO_FICHERO = 64 * 1024;  // a keys file is a few hundred bytes
const char* const SECCION = "Claves";

// Key material goes away as soon as it is no longer needed.
// Only a buffer no one else shares is overwritten; a shared one is merely let go.
void Borrar(QByteArray& b) {
    // On a shared buffer data() would first make a private copy, and the fill would hit that copy
    // while the original stayed as it was.
    if (!b.isEmpty() && b.isDetached()) std::fill(b.data(), b.data() + b.size(), char(0xFF));
    b.clear();
}

// Holds the settings of one reading of the keys file. The constructor checks the form of the
// lines; the presence, length and range of a setting are checked only when it is asked for. Both
// kinds of failure throw tErrorClaves.
class tPiezas {
   public:
    tPiezas() { Leer(); }
    ~tPiezas() {
        for (QByteArray& v : valores) Borrar(v);
    }
    // A copy would share the value buffers, and Borrar overwrites only unshared ones.
    tPiezas(const tPiezas&) = delete;
    tPiezas& operator=(const tPiezas&) = delete;

    QByteArray Bytes(const char* nombre, int longitud_minima, int longitud_maxima) const {
        const QByteArray& texto = Valor(nombre);
        static const QRegularExpression hex(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
        // Tested before decoding because fromHex skips characters that are not hexadecimal digits
        // instead of failing. An odd digit count such as "ABC" is refused here; an empty value
        // passes and is left to the length check as 0 bytes.
        if (!hex.match(QString::fromLatin1(texto)).hasMatch())
            Fallo(QStringLiteral("the setting %1 is not a sequence of hexadecimal bytes").arg(QLatin1String(nombre)));
        QByteArray b = QByteArray::fromHex(texto);
        if (b.size() < longitud_minima || b.size() > longitud_maxima) {
            // The size is taken before Borrar empties the buffer, since the message still needs
            // it.
            const qsizetype n = b.size();
            Borrar(b);
            Fallo(longitud_minima == longitud_maxima
                      ? QStringLiteral("the setting %1 holds %2 bytes instead of %3")
                            .arg(QLatin1String(nombre))
                            .arg(n)
                            .arg(longitud_minima)
                      : QStringLiteral("the setting %1 holds %2 bytes instead of %3 to %4")
                            .arg(QLatin1String(nombre))
                            .arg(n)
                            .arg(longitud_minima)
                            .arg(longitud_maxima));
        }
        return b;
    }

    // A setting that may be absent: empty then.
    QByteArray Opcional(const char* nombre) const { return valores.value(QByteArray(nombre)); }

    int Entero(const char* nombre, int minimo, int maximo) const {
        bool ok = false;
        const int n = Valor(nombre).toInt(&ok);
        // Both bounds are allowed. A failed conversion yields 0, which may lie within the range,
        // so ok has to be tested too.
        if (!ok || n < minimo || n > maximo)
            Fallo(QStringLiteral("the setting %1 is not a number from %2 to %3")
                      .arg(QLatin1String(nombre))
                      .arg(minimo)
                      .arg(maximo));
        return n;
    }

   private:
    QHash<QByteArray, QByteArray> valores;

    // The messages give a setting's name or a line number but not its value, which keeps key
    // material out of them.
    [[noreturn]] static void Fallo(const QString& que) {
        throw tErrorClaves(QStringLiteral("The keys file \"%1\" cannot be used: %2. Reinstall the program to restore it.")
                               .arg(Fichero_Claves(), que)
                               .toStdString());
    }

    // The reference points into valores, which only Leer fills, so it holds for the object's
    // lifetime.
    const QByteArray& Valor(const char* nombre) const {
        const auto it = valores.constFind(QByteArray(nombre));
        if (it == valores.constEnd()) Fallo(QStringLiteral("the setting %1 is missing").arg(QLatin1String(nombre)));
        return *it;
    }

    void Leer() {
        QFile f(Fichero_Claves());
        if (!f.exists()) Fallo(QStringLiteral("the file is missing"));
        if (!f.open(QIODevice::ReadOnly)) Fallo(QStringLiteral("it cannot be read (%1)").arg(f.errorString()));
        if (f.size() > TAMANO_MAXIMO_FICHERO) Fallo(QStringLiteral("it is far too large"));
        QByteArray contenido = f.readAll();
        if (f.error() != QFileDevice::NoError) {
            Borrar(contenido);
            Fallo(QStringLiteral("it cannot be read (%1)").arg(f.errorString()));
        }
        bool en_seccion = false, seccion_vista = false;
        int numero = 0;
        for (QByteArray linea : contenido.split('\n')) {
            // Counted before blank lines and comments are skipped, so that the number in an error
            // matches the line in the file.
            ++numero;
            linea = linea.trimmed();
            if (linea.isEmpty() || linea.startsWith(';') || linea.startsWith('#')) continue;
            if (linea.startsWith('[')) {
                // The header must match exactly, capitals included. Lines under other sections are
                // ignored, even malformed ones.
                en_seccion = linea == QByteArray("[") + SECCION + "]";
                seccion_vista = seccion_vista || en_seccion;
                continue;
            }
            if (!en_seccion) continue;
            const qsizetype igual = linea.indexOf('=');
            // Catches both a line without "=" (-1) and one with an empty name, such as "=5" (0).
            if (igual <= 0) {
                Borrar(contenido);
                Fallo(QStringLiteral("line %1 is not of the form Name=Value").arg(numero));
            }
            const QByteArray nombre = linea.left(igual).trimmed();
            // Also covers a section that occurs twice; without this test insert would silently
            // replace the earlier value.
            if (valores.contains(nombre)) {
                Borrar(contenido);
                Fallo(QStringLiteral("the setting %1 appears twice").arg(QString::fromLatin1(nombre)));
            }
            // Only the first "=" separates: "A=b=c" gives the name "A" and the value "b=c". An
            // empty value is accepted here.
            valores.insert(nombre, linea.mid(igual + 1).trimmed());
            Borrar(linea);
        }
        Borrar(contenido);
        if (!seccion_vista) Fallo(QStringLiteral("the section [%1] is missing").arg(QLatin1String(SECCION)));
    }
};

QByteArray Construir_Clave_Interna(const tPiezas& p) {
    QByteArray texto = p.Bytes("TextoInterno", 14, 4096);
    // The upper limit leaves room for a full 14-byte piece: a text of 20 bytes allows starts 0 to
    // 6, one of 14 bytes only 0.
    const int inicio = p.Entero("InicioInterno", 0, int(texto.size()) - 14);
    QByteArray clave = p.Bytes("ClaveTextoInterno", 12, 12);
    QByteArray pieza = texto.mid(inicio, 14);
    QByteArray r = Encripta(pieza, clave);
    Borrar(texto);
    Borrar(clave);
    Borrar(pieza);
    return r;
}

QByteArray Construir_Clave_Fija(const tPiezas& p) {
    QByteArray texto = p.Bytes("TextoFijo", 10, 10);
    QByteArray clave = p.Bytes("ClaveTextoFijo", 12, 12);
    QByteArray r = Encripta(texto, clave);
    Borrar(texto);
    Borrar(clave);
    return r;
}

// The stored password is decrypted with the internal key, so changing any of that key's three
// settings requires a new PasswordTablas value as well.
QByteArray Construir_Password_Tablas(const tPiezas& p) {
    QByteArray guardado = p.Bytes("PasswordTablas", 9, 9);
    QByteArray interna = Construir_Clave_Interna(p);
    QByteArray r = Desencripta(guardado, interna);
    Borrar(guardado);
    Borrar(interna);
    return r;
}

}  // namespace

QString Nombre_Fichero_Claves() { return QStringLiteral("ColeccionesTevo_claves.ini"); }

// Both programs share one file: it is named after the collection manager, not after the
// running executable.
QString Fichero_Claves() { return Carpeta_Programa() + QLatin1Char('/') + Nombre_Fichero_Claves(); }

// Builds all three keys from a single reading and discards them: a missing or malformed piece
// throws here instead of at first use. The optional movie key is not checked.
void Comprobar_Fichero_Claves() {
    const tPiezas p;
    QByteArray claves[] = {Construir_Clave_Interna(p), Construir_Clave_Fija(p), Construir_Password_Tablas(p)};
    for (QByteArray& c : claves) Borrar(c);
}

// Each call reads the file again and can throw tErrorClaves; the pieces live only until the key is
// built.
QByteArray Clave_Interna() { return Construir_Clave_Interna(tPiezas()); }
QByteArray Clave_Password() { return Clave_Interna(); }
QByteArray Clave_Fija() { return Construir_Clave_Fija(tPiezas()); }
QByteArray Password_Tablas() { return Construir_Password_Tablas(tPiezas()); }

QString Clave_Api_Peliculas_Inicial() {
    try {
        const tPiezas p;
        const QByteArray v = p.Opcional("ClaveApiPeliculas");
        // The limit of 255 is what the options record can hold. An absent setting arrives as empty
        // text and fails the minimum of one character.
        static const QRegularExpression valida(QStringLiteral("^[A-Za-z0-9._-]{1,255}$"));
        const QString clave = QString::fromLatin1(v);
        return valida.match(clave).hasMatch() ? clave : QString();
    } catch (const tErrorClaves&) {
        return QString();
    }
}
