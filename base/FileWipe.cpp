// The overwrite of files before their deletion.
#include "base/FileWipe.h"

#include "base/Excepciones.h"
#include "base/Cursores.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cmath>
#include <stdexcept>
#include <unistd.h>

namespace {

// A block write slower than this lets the windows repaint, so that a wipe of a large file on a
// slow disk does not leave a white window behind.
constexpr qint64 ESPERA_PINTAR_MS = 3000;

[[noreturn]] void Fallo(const QFile& F, const QString& Que) {
    throw EErrorEntradaSalida(
        QStringLiteral("%1 \"%2\": %3").arg(Que, F.fileName(), F.errorString()).toStdString());
}

void Escribir(QFile& F, const char* Datos, qint64 Bytes) {
    QElapsedTimer reloj;
    reloj.start();
    if (F.write(Datos, Bytes) != Bytes) Fallo(F, QStringLiteral("Error overwriting the file"));
    if (reloj.elapsed() >= ESPERA_PINTAR_MS) Pintar_Ventanas_Pendientes();
}

}  // namespace

void Pintar_Ventanas_Pendientes() {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

QByteArray Bloque_Aleatorio_Wipe() {
    QByteArray b(TAMANO_BLOQUE_WIPE, Qt::Uninitialized);
    QRandomGenerator* g = QRandomGenerator::global();
    for (char& c : b) c = char(g->bounded(1024u) & 0xFFu);
    return b;
}

int Porcentaje_Wipe(qint64 Parte, qint64 Total) {
    if (Total <= 0) return 0;
    // The default rounding mode takes halves to the even neighbour.
    return int(std::nearbyint(double(Parte) * 100.0 / double(Total)));
}

bool Sobrescribir_Fichero(QFile& Fichero, const QByteArray& Aleatorio, quint8 Pasadas, const tEventoPasadaWipe& Evento) {
    if (Aleatorio.size() != TAMANO_BLOQUE_WIPE) throw std::invalid_argument("the random block must be 64 KiB");
    tCursorEspera cursor(Qt::WaitCursor);
    const int total = Pasadas == 0 ? 1 : qMin<int>(Pasadas, MAX_PASADAS_WIPE);
    const qint64 tamano = Fichero.size();
    const QByteArray ceros(TAMANO_BLOQUE_WIPE, '\0');
    const QByteArray unos(TAMANO_BLOQUE_WIPE, '\xFF');
    const QByteArray* patron = &ceros;
    // The first block starts at a different place of the pattern on every pass, so that no two
    // passes put the same bytes at the same place of a file that is not all one pattern.
    constexpr quint32 MAX_INICIO = TAMANO_BLOQUE_WIPE - 100;
    quint32 inicio_anterior = 0;
    bool cancelar = false;
    for (int pasada = 1; pasada <= total && !cancelar; ++pasada) {
        if (!Fichero.seek(0)) Fallo(Fichero, QStringLiteral("Error overwriting the file"));
        quint32 inicio;
        do
            inicio = QRandomGenerator::global()->bounded(MAX_INICIO + 1);
        while (inicio == inicio_anterior);
        inicio_anterior = inicio;
        qint64 resto = tamano;
        if (resto > 0) {
            const qint64 primero = qMin<qint64>(TAMANO_BLOQUE_WIPE - inicio, resto);
            Escribir(Fichero, patron->constData() + inicio, primero);
            resto -= primero;
        }
        while (resto > 0) {
            const qint64 n = qMin<qint64>(TAMANO_BLOQUE_WIPE, resto);
            Escribir(Fichero, patron->constData(), n);
            resto -= n;
        }
        patron = patron == &ceros ? &unos : &Aleatorio;
        // Each pass reaches the disk before the next one, or the cache would keep only the last.
        if (!Fichero.flush()) Fallo(Fichero, QStringLiteral("Error overwriting the file"));
        if (::fsync(Fichero.handle()) != 0)
            throw EErrorEntradaSalida(
                QStringLiteral("Error overwriting the file \"%1\": %2").arg(Fichero.fileName(), qt_error_string(errno)).toStdString());
        Pintar_Ventanas_Pendientes();
        if (Evento) Evento(pasada, total, cancelar);
    }
    return !cancelar;
}

bool Sobrescribir_Ficheros(const QStringList& Lista, quint8 Pasadas, const tEventoFicheroWipe& Evento_Fichero,
                           const tEventoPasadaWipe& Evento_Pasada) {
    tCursorEspera cursor(Qt::WaitCursor);
    if (Lista.isEmpty()) return false;
    const QByteArray aleatorio = Bloque_Aleatorio_Wipe();
    bool cancelar = false;
    const qint64 n = Lista.size();
    for (qint64 i = 0; i < n && !cancelar; ++i) {
        const QString& ruta = Lista[i];
        // A link is not overwritten: its target may be any file of the user, outside the folder
        // being cleared. Deleting the link afterwards removes only the link.
        const QFileInfo fi(ruta);
        if (fi.isSymLink() || !fi.isFile()) continue;
        QFile f(ruta);
        if (!f.open(QIODevice::ReadWrite))
            throw EErrorEntradaSalida(
                QStringLiteral("The file \"%1\" cannot be opened: %2").arg(ruta, f.errorString()).toStdString());
        if (!Sobrescribir_Fichero(f, aleatorio, Pasadas, Evento_Pasada)) return false;
        if (Evento_Fichero) Evento_Fichero(ruta, Porcentaje_Wipe(i + 1, n), cancelar);
    }
    return !cancelar;
}

bool Borrar_Lista_Ficheros(const QStringList& Lista, const tEventoBorradoWipe& Evento) {
    tCursorEspera cursor(Qt::WaitCursor);
    if (Lista.isEmpty()) return false;
    bool todos = true, cancelar = false;
    const qint64 n = Lista.size();
    for (qint64 i = 0; i < n && !cancelar; ++i) {
        const QString& ruta = Lista[i];
        if (!QFile::remove(ruta)) {
            const QFileInfo fi(ruta);
            if (fi.exists() || fi.isSymLink()) todos = false;
        }
        Pintar_Ventanas_Pendientes();
        if (Evento) Evento(Porcentaje_Wipe(i + 1, n), cancelar);
    }
    return todos && !cancelar;
}
