// The collection manager's start-up.
#include "shell/Inicio.h"

#include "data/ModuloDatos.h"
#include "platform/system/MemoriaCompartida.h"
#include "shell/Aplicacion.h"
#include "shell/Avisos.h"
#include "shell/AvisoClaves.h"
#include "shell/CarpetaPrograma.h"
#include "shell/Comun.h"
#include "shell/Configuracion.h"
#include "shell/Excepciones.h"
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
    Aplicar_Opciones_Aspecto();
    // The message boxes read their colour from the record; they never read the record themselves.
    Usar_Color_Mensaje_Avisos(&Opciones.cTextoResaltado);
}

int Programa_Principal(int argc, char** argv) {
    tAplicacion app(argc, argv);
    Instalar_Control_Excepciones(true, nullptr);
    QApplication::setApplicationName(QStringLiteral("ColeccionesTevo"));
    QApplication::setOrganizationName(QStringLiteral("TevoSoft"));
    QApplication::setQuitOnLastWindowClosed(true);

    Preparar_Carpeta_Programa();
    if (!Preparar_Claves()) return 1;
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
        // The data module lives for the whole run and outlives the main window's shut-down.
        std::unique_ptr<TFormModuloDatos> modulo_datos;
        try {
            principal = std::make_unique<TFormPrincipal>();
            modulo_datos = std::make_unique<TFormModuloDatos>();
        } catch (...) {
            Restaurar_Cursor();
            throw;
        }
        Restaurar_Cursor();
        principal->setWindowTitle(Titulo_Con_Version());
        principal->show();
        resultado = app.exec();
        principal.reset();
    }
    return resultado;
}
