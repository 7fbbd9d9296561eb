// The collection manager's start-up.
#include "shell/Inicio.h"

#include "data/ActualizarEstructuraBd.h"
#include "shell/ConexionServidor.h"
#include "platform/grid/Grid.h"
#include "platform/grid/TreeList.h"
#include "shell/BorrarDisponibles.h"
#include "shell/HacerBackup.h"
#include "shell/RestaurarBackup.h"
#include "shell/FormMdi.h"

#include "shell/FormComun.h"

#include "data/ModuloDatos.h"
#include "data/PaqueteDatos.h"
#include "platform/system/MemoriaCompartida.h"
#include "shell/Aplicacion.h"
#include "shell/FormAvisos.h"
#include "base/Avisos.h"
#include "shell/AvisoClaves.h"
#include "shell/BuscarTexto.h"
#include "base/CarpetaDatos.h"
#include "shell/ElegirCarpeta.h"
#include "base/CarpetaPrograma.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/FormBase.h"
#include "shell/FormMdi.h"
#include "shell/LocalizarRegistro.h"
#include "base/PasswordDatos.h"
#include "shell/Principal.h"
#include "shell/Splash.h"
#include "base/TablaIdioma.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"
#include "shell/UtilCorrector.h"
#include "shell/UtilSistema.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/UtilSistemaEstilo.h"
#include "base/InfoFuente.h"
#include "base/Version.h"
#include "shell/grids/Config.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/EnlaceGridsModulo.h"

#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <memory>

Q_LOGGING_CATEGORY(lcInicio, "tevo.shell.start", QtWarningMsg)

void Inicializar_Programa() {
    QDir::setCurrent(Carpeta_Ejecutable());
    bool actualizado = false;
    Leer_Configuracion(actualizado);
    Programa_Actualizado = actualizado;
    Aplicar_Opciones_Aspecto();
    // The message boxes read their colour from the record; they never read the record themselves.
    Usar_Color_Mensaje_Avisos(&Opciones.cTextoResaltado);
    // The entry controls' focus colour and the dialogs' highlight and toolbar settings.
    Usar_Color_Foco(Color_De_Windows(uint32_t(int32_t(Opciones.cCampoFoco))));
    Ajustes_Estilo().Color_Resaltado = uint32_t(int32_t(Opciones.cTextoResaltado));
    Ajustes_Estilo().Degradado_Toolbar = Opciones.fBarrasDegradado != 0;
    // The base form's saved positions, from the configuration.
    Usar_Posiciones_Guardadas(true, &Opciones.fRecordarPosiciones, &Opciones.fRecordarParametros,
                              &Opciones.iNumEjecuciones, &Id_Usuario_Actual);
}

bool Comprobar_Datos_Locales() {
    if (Es_Multiusuario()) return true;
    try {
        // The data module already opened the database on that folder when it was created.
        if (Hay_Datos_En_Carpeta(Directorio_Datos())) return true;
        if (!Comprobar_Carpeta_Datos()) return false;
        FormModuloDatos->Abrir_Bd_Local();
        return true;
    } catch (const std::exception& e) {
        qCWarning(lcInicio) << "Checking the data folder failed:" << e.what();
        Asignar_Directorio_Datos(Carpeta_Datos());
        return Hay_Datos_En_Carpeta(Carpeta_Datos());
    }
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
    // One spell checker for the whole program, set up before any window can check as you type.
    Configurar_Corrector(4212, 4214);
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
    // Before the data module opens the database: a copied program folder works on its own data.
    if (!Es_Multiusuario()) {
        try {
            Comprobar_Datos_Otra_Copia();
        } catch (const std::exception& e) {
            Avisar(Titulo_Con_Version(), QString::fromStdString(e.what()), taError);
        }
    }

    int resultado = 0;
    // The splash lives until the message loop has ended.
    auto splash = std::make_unique<TFormSplash>();
    {
        Poner_Cursor(Qt::WaitCursor);
        splash->Mostrar(Titulo_Version_Modo(true), Texto_Aviso_Legal());
        // A packing, unpacking or restore cut short by a crash is finished (or undone) before
        // the data module opens the database.
        if (!Es_Multiusuario()) Recuperar_Paquete(Directorio_Datos());
        std::unique_ptr<tProgramaAbierto> programa;
        try {
            programa = std::make_unique<tProgramaAbierto>();
        } catch (...) {
            Restaurar_Cursor();
            throw;
        }
        Restaurar_Cursor();
        TFormPrincipal* principal = programa->Principal();

        bool seguir = true;
        if (!Es_Multiusuario()) {
            // Each step only when the previous one succeeded; a refused password or data folder
            // ends the program without touching the data.
            // The password question must not sit behind the splash.
            if (Opciones.fPasswordInicio) {
                splash->Ocultar();
                qCInfo(lcInicio) << "Asking the start-up password";
            }
            seguir = Comprobar_Datos_Locales() &&
                     Pedir_Password_Datos(Titulo_Con_Version(), Opciones.fPasswordInicio) &&
                     Comprobar_Datos_Encriptados();
            if (seguir) Datos_Con_Password = Hay_Password_Sesion();
            // Tables in an older engine format would be converted here, before the lists open
            // them; our engines have none, so this only clears the engine's leftover files.
            if (seguir) Actualizar_Formato_Tablas(Directorio_Datos(), true, Hacer_Backup);
        }
        // A session end during the questions above leaves the window disabled: end as refused.
        if (!principal->isEnabled()) seguir = false;
        if (seguir) {
            principal->setWindowTitle(Titulo_Con_Version());
        } else {
            // The main window sees itself disabled when shown and ends the application at once.
            principal->setEnabled(false);
        }
        principal->show();
        resultado = app.exec();
    }
    splash.reset();
    Cerrar_Tabla_Idioma();
    return resultado;
}

tProgramaAbierto::tProgramaAbierto() {
    // Made only in part: what was made goes as at the end of a run.
    struct tDeshacer {
        tProgramaAbierto* p;
        bool hecho = false;
        ~tDeshacer() {
            if (!hecho) p->Desmontar();
        }
    } deshacer{this};
    m_principal = std::make_unique<TFormPrincipal>();
    m_comun = std::make_unique<TFormComun>();
    m_modulo_datos = std::make_unique<TFormModuloDatos>();
    // The grid framework counts, sums and lists values on the data module's work query.
    // No grid-mode threshold: every list on a known table works in grid mode.
    TFormModuloDatos* m = m_modulo_datos.get();
    Enlazar_Grids_Modulo(*m, &Opciones.fRecordarParametros, &Opciones.fExpandirGrupos);
    // Every printable control's reports are laid out in the shared print styles.
    EstadoGrids.Estilos_Impresion = m_comun->dxPrintStyleManager();
    // Saved layouts live in the data module's database.
    Usar_Base_Datos_Config(m->DbBds.get());
    // The first run's fixed rows, once the layouts' store is known (the run's automatic
    // layouts go with them). A server connection does it when it is made.
    if (!Es_Multiusuario() && m->Preparar_Primer_Uso()) Borrar_Configuraciones_Automaticas(Id_Usuario_Actual);
    // The browse rebuild and the twins' row copy work on the active module's grid, while there
    // is a main window to ask.
    const QPointer<TFormPrincipal> p = m_principal.get();
    m->Grid_Modulo_Activo = [p]() { return p ? qobject_cast<tGrid*>(p->Grid_Modulo_Activo()) : nullptr; };
    m_buscar_texto = std::make_unique<TFormBuscarTexto>();
    FormBuscarTexto = m_buscar_texto.get();
    tFormMdi::Comando_Buscar = Buscar_Texto_Lista;
    tFormMdi::Texto_Buscar = [] { return FormBuscarTexto ? FormBuscarTexto->Texto_Buscado() : QString(); };
    tFormMdi::Comando_Localizar = Localizar_Registro_Lista;
    // The list windows enable their commands by the server user's rights.
    tFormMdi::Derechos_Usuario_Dataset = [m](const QString& Usuario, tDataset& D) {
        return m->Derechos_Usuario_Dataset(Usuario, D);
    };
    Contexto_Ayuda_Conexion_Servidor = 240010;
    // A list's "Delete available records" deletes what its grid (or tree) shows. A
    // failure has deleted nothing; it is reported here, after both questions were
    // answered, so the list's commands are set again as after any deletion.
    tFormMdi::Comando_Borrar_Disponibles = [m](tFormMdi& F) {
        QWidget* control = F.cxGrid;
        if (!control) control = F.findChild<tTreeList*>(QStringLiteral("cxTreeList"));
        try {
            return Borrar_Registros_Disponibles(*m, F.pFuncion, control);
        } catch (const std::exception& e) {
            Control_Excepciones().Tratar_Excepcion(e, QStringLiteral("Delete available records"));
            return true;
        }
    };
    // A restored set of data files is brought to this program's structure before it
    // replaces the live data; a set that cannot be is not put in place.
    Actualizar_Estructura_Restaurada = [](const QString& Carpeta) {
        return Actualizar_Estructura_Bd(Carpeta, false, true, nullptr);
    };
    deshacer.hecho = true;
}

void tProgramaAbierto::Cerrar_Ventanas() {
    // Nothing the data module keeps may lead to a window once the windows are gone.
    if (m_modulo_datos) m_modulo_datos->Grid_Modulo_Activo = nullptr;
    m_principal.reset();
    m_comun.reset();
    if (FormBuscarTexto == m_buscar_texto.get()) FormBuscarTexto = nullptr;
    m_buscar_texto.reset();
}

tProgramaAbierto::~tProgramaAbierto() { Desmontar(); }

void tProgramaAbierto::Desmontar() {
    Cerrar_Ventanas();
    // The layouts' database goes before the data module that holds it.
    Usar_Base_Datos_Config(nullptr);
    // The list windows' hooks into this data module go with it.
    tFormMdi::Comando_Borrar_Disponibles = nullptr;
    tFormMdi::Derechos_Usuario_Dataset = nullptr;
    m_modulo_datos.reset();
}
