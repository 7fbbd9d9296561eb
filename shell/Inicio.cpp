// The collection manager's start-up.
#include "shell/Inicio.h"

#include "platform/system/MemoriaCompartida.h"
#include "shell/Aplicacion.h"
#include "shell/Avisos.h"
#include "shell/AvisoClaves.h"
#include "shell/CarpetaPrograma.h"
#include "shell/Configuracion.h"
#include "shell/Excepciones.h"
#include "shell/FormBase.h"
#include "shell/Principal.h"
#include "shell/Splash.h"
#include "shell/TablaIdioma.h"
#include "shell/UsuarioActual.h"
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
    // The message boxes read their colour from the record; they never read the record themselves.
    Usar_Color_Mensaje_Avisos(&Opciones.cTextoResaltado);
    // The base form's appearance and saved positions, from the configuration.
    Usar_Aspecto(Opciones.fuGeneral, Opciones.fuEdicion, Opciones.fuCabeceraGrids, Opciones.fuGrids,
                 Opciones.fuImpresion, Opciones.fuMemosImpresion, uint32_t(int32_t(Opciones.cGrids)),
                 Opciones.fBarrasMultilinea != 0);
    Usar_Opciones_Aspecto(&Opciones.fResaltarTexto, &Opciones.iEdicionLookup, &Opciones.iListasLookup);
    Usar_Posiciones_Guardadas(true, &Opciones.fRecordarPosiciones, &Opciones.fRecordarParametros,
                              &Opciones.iNumEjecuciones, &Id_Usuario_Actual);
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
    // Every window is translated when it is created: without the table the program cannot start.
    try {
        Abrir_Tabla_Idioma(Fichero_Tabla_Idioma());
    } catch (const tErrorIdioma& e) {
        Avisar(Titulo_Con_Version(), QString::fromStdString(e.what()), taError);
        return 1;
    }

    // One instance per user: a later start wakes the first one and ends.
    auto instancia = std::make_unique<tSharedMem>(&app, Titulo_Programa());
    if (instancia->Existia) {
        Avisar(Titulo_Version_Modo(true), QStringLiteral("The program is already running."), taAdvertencia);
        instancia->Activar_Instancia_Previa();
        return 0;
    }

    Inicializar_Programa();

    int resultado = 0;
    // The splash lives until the message loop has ended.
    auto splash = std::make_unique<TFormSplash>();
    {
        Poner_Cursor(Qt::WaitCursor);
        splash->Mostrar(Titulo_Version_Modo(true), Texto_Aviso_Legal());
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
    splash.reset();
    Cerrar_Tabla_Idioma();
    return resultado;
}
