// The administration program's trace log.
#include "servertool/RegistroTraza.h"

#include "base/UtilFicheros.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace Admin {

namespace {
// Filled once by Instalar_Registro_Traza and called at the end of Manejador for each message, so
// the trace file adds to the earlier output.
QtMessageHandler g_anterior = nullptr;
bool g_instalado = false;

void Manejador(QtMsgType Tipo, const QMessageLogContext& Contexto, const QString& Mensaje) {
    if (Contexto.category && qstrcmp(Contexto.category, "tevo.db.trace") == 0) {
        // Messages can come from several threads; the lock is held until the file is closed, so
        // lines don't mix.
        static QMutex m;
        QMutexLocker bloqueo(&m);
        QFile f(Fichero_Traza());
        if (f.open(QIODevice::Append | QIODevice::Text))
            f.write((QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + QLatin1Char(' ') + Mensaje +
                     QLatin1Char('\n'))
                        .toUtf8());
    }
    if (g_anterior) g_anterior(Tipo, Contexto, Mensaje);
}
}  // namespace

QString Fichero_Traza() { return Fichero_Programa(QStringLiteral("_Traza.txt"), true); }

void Instalar_Registro_Traza() {
    // A second installation would return Manejador as the previous handler, and it would call
    // itself endlessly.
    if (g_instalado) return;
    g_instalado = true;
    g_anterior = qInstallMessageHandler(Manejador);
}

}  // namespace Admin
