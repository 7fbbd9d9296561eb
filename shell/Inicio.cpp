// The collection manager's start-up.
#include "shell/Inicio.h"

#include "data/ClavesPrograma.h"
#include "data/Seguridad.h"
#include "platform/system/MemoriaCompartida.h"
#include "shell/Avisos.h"
#include "shell/CarpetaPrograma.h"
#include "shell/Configuracion.h"
#include "shell/Principal.h"
#include "shell/UtilSistema.h"
#include "shell/Version.h"

#include <QApplication>
#include <QDir>
#include <memory>

void Inicializar_Programa() {
    QDir::setCurrent(Carpeta_Ejecutable());
    bool actualizado = false;
    Leer_Configuracion(actualizado);
    Programa_Actualizado = actualizado;
}

int Programa_Principal(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ColeccionesTevo"));
    QApplication::setOrganizationName(QStringLiteral("TevoSoft"));
    QApplication::setQuitOnLastWindowClosed(true);

    Preparar_Carpeta_Programa();
    // Nothing that needs a key may run before the keys file is known to be sound.
    try {
        Comprobar_Fichero_Claves();
    } catch (const std::exception& e) {
        Avisar(QString(), QString::fromUtf8(e.what()), taError);
        return 1;
    }
    Asignar_Aviso_Clave([](const QString& Titulo, const QString& Mensaje) { Avisar(Titulo, Mensaje, taAdvertencia); });
    Inicializar_Comun();

    // One instance per user: a later start wakes the first one and ends.
    auto instancia = std::make_unique<tSharedMem>(&app, Titulo_Programa());
    if (instancia->Existia) {
        Avisar(Titulo_Version_Modo(true), QStringLiteral("The program is already running."), taAdvertencia);
        instancia->Activar_Instancia_Previa();
        return 0;
    }

    Inicializar_Programa();

    int resultado = 0;
    {
        Poner_Cursor(Qt::WaitCursor);
        std::unique_ptr<TFormPrincipal> principal;
        try {
            principal = std::make_unique<TFormPrincipal>();
        } catch (...) {
            Restaurar_Cursor();
            throw;
        }
        Restaurar_Cursor();
        principal->setWindowTitle(Titulo_Con_Version());
        principal->show();
        resultado = app.exec();
    }
    return resultado;
}
