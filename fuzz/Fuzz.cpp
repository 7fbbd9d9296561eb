// The application object and failure report of the fuzz harnesses.
#include "fuzz/Fuzz.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QLoggingCategory>
#include <cstdio>
#include <cstdlib>

void Preparar_Qt_Fuzz(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Message boxes answer by themselves and write to the error output instead of waiting.
    qputenv("TEVO_AVISOS_DESATENDIDOS", "1");
    // Damaged input makes the readers and Qt complain on every run; the reports that matter are
    // the sanitizers' and the harness's own.
    qInstallMessageHandler([](QtMsgType Tipo, const QMessageLogContext&, const QString& Texto) {
        if (Tipo == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(Texto));
    });
    // Made once and never destroyed: at exit, Qt's thread data would otherwise be cleaned after
    // the libraries it names (the web engine's OpenGL context among them) are already gone.
    static QApplication* aplicacion = new QApplication(*argc, *argv);
    (void)aplicacion;
}

namespace {
// Never destroyed: the exit handler reads it after the static objects may be gone.
QStringList* g_carpetas_salida = nullptr;
}  // namespace

void Borrar_Al_Salir_Fuzz(const QString& Carpeta) {
    if (!g_carpetas_salida) {
        g_carpetas_salida = new QStringList();
        std::atexit([] {
            for (const QString& d : *g_carpetas_salida) QDir(d).removeRecursively();
        });
    }
    g_carpetas_salida->append(Carpeta);
}

QString Carpeta_Temporal_Fuzz() {
    QTemporaryDir d;
    if (!d.isValid()) Fallo_Fuzz("cannot make a temporary folder");
    d.setAutoRemove(false);
    Borrar_Al_Salir_Fuzz(d.path());
    return d.path();
}

void Fallo_Fuzz(const char* Motivo) {
    std::fprintf(stderr, "*** check failed: %s\n", Motivo);
    std::abort();
}
