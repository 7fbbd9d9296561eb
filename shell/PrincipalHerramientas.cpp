// The main window's tool and help commands: the program's own calculator (kept out of sight
// while the program is minimised or in the tray), the desktop's calculator and text editor, the
// spell checker's options, the maker's news and download pages, and the help pages.
#include "shell/Principal.h"

#include "shell/AbrirDocumento.h"
#include "shell/BotonCalculadora.h"
#include "shell/Calculadora.h"
#include "base/CarpetaPrograma.h"
#include "base/Excepciones.h"
#include "shell/Fabricante.h"
#include "shell/LocalizarRegistro.h"
#include "shell/OpcionesOrtografia.h"
#include "shell/ProgramasEscritorio.h"
#include "base/Version.h"
#include "shell/VisorAyuda.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace {
// The window classes the desktop programs are kept under, so each runs once and is ended with
// the program.
const QString kClaseCalculadora = QStringLiteral("SciCalc");
const QString kClaseEditor = QStringLiteral("Notepad");
}  // namespace

void TFormPrincipal::Crear_Comandos_Herramientas() {
    Contexto_Ayuda_Calculadora = 450;
    const auto conectar = [this](const char* Nombre, std::function<void()> Orden) {
        QAction* a = Accion(QString::fromLatin1(Nombre));
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [Orden = std::move(Orden)]() { Ejecutar_Protegido(Orden); });
        return a;
    };
    conectar("AccCalculadora", [this]() {
        if (fListo) Abrir_Calculadora();
    });
    conectar("AccCalculadoraWindows", [this]() {
        if (Iniciar_Programa_Escritorio(QStringLiteral("Calculator"), kClaseCalculadora, QString(),
                                        QStringLiteral("calculator program")))
            fCalculadoraIniciada = true;
    });
    conectar("AccBlocNotas", [this]() {
        if (Iniciar_Programa_Escritorio(QStringLiteral("TextEditor"), kClaseEditor, Carpeta_Programa(),
                                        QStringLiteral("text editor")))
            fBlocNotasIniciado = true;
    });
    conectar("AccOrtografia", [this]() { Opciones_Ortografia(this); });

    // The maker's pages are settings of the program folder; without one there is nothing to open.
    const tFabricante fabricante = Datos_Fabricante();
    QAction* noticias = conectar("AccNoticias", []() {
        const QString d = Datos_Fabricante().Noticias;
        if (!d.isEmpty()) Abrir_Web(d);
    });
    noticias->setEnabled(!fabricante.Noticias.isEmpty());
    QAction* descargas = conectar("AccDescargas", []() {
        const QString d = Datos_Fabricante().Descargas;
        if (!d.isEmpty()) Abrir_Web(d);
    });
    descargas->setEnabled(!fabricante.Descargas.isEmpty());

    conectar("AccContenidos", [this]() { Mostrar_Contenido_Ayuda(this); });
    conectar("AccIndice", [this]() { Mostrar_Indice_Ayuda(this); });
    conectar("AccGuiaRapida", [this]() { Mostrar_Ayuda(15010, this); });
    conectar("AccPreguntas", [this]() { Mostrar_Ayuda(15110, this); });
    // The key may reach this command from any window of the program: the topic is the active one's.
    conectar("AccF1", [this]() { Mostrar_Ayuda(Contexto_Ayuda_Actual(QApplication::activeWindow()), this); });
    Asignar_Contextos_Ayuda();
    Instalar_Tecla_Ayuda(this);
}

void TFormPrincipal::Asignar_Contextos_Ayuda() {
    static const std::pair<const char*, int> contextos[] = {
        {"AccLibros", 32010},      {"AccRevistas", 33010},   {"AccPeliculas", 34010},  {"AccMusica", 35010},
        {"AccProgramas", 36010},   {"AccPrestamos", 37010},  {"AccSalir", 215},        {"AccBuscar", 2470},
        {"AccRepBuscar", 2470},    {"AccOpciones", 4105},    {"AccOrtografia", 4210},  {"AccBackup", 420},
        {"AccRestore", 430},       {"AccCalculadora", 450},  {"AccWPTools", 470},      {"AccVerImagenes", 47011},
        {"AccHojaCalc", 47030},    {"AccCompactar", 530},    {"AccReparar", 532},      {"AccLimpiarBdConfig", 534},
        {"AccBorrarRegistrosPrueba", 536}};
    for (const auto& [nombre, contexto] : contextos)
        if (QAction* a = Accion(QLatin1String(nombre))) a->setProperty("tevoContextoAyuda", contexto);
    if (OpcEditarBDAux) OpcEditarBDAux->menuAction()->setProperty("tevoContextoAyuda", 510);
    Contexto_Ayuda_Localizar = 2475;
    Contexto_Ayuda_Calculadora = 450;
}

void TFormPrincipal::Abrir_Calculadora() {
    if (!m_boton_calculadora) {
        m_boton_calculadora = new tBotonCalculadora(this);
        m_boton_calculadora->setVisible(false);
    }
    if (TFmCalculadora* c = m_boton_calculadora->Calculadora()) {
        c->setProperty("Tag", 0);
        c->show();
        c->raise();
        c->activateWindow();
        return;
    }
    m_boton_calculadora->click();
    if (TFmCalculadora* c = m_boton_calculadora->Calculadora()) {
        c->setWindowTitle(QStringLiteral("Calculator \u2013 %1").arg(Titulo_Programa()));
        Marcar_Texto_Programa(c);
    }
}

TFmCalculadora* TFormPrincipal::Calculadora() const {
    return m_boton_calculadora ? m_boton_calculadora->Calculadora() : nullptr;
}

void TFormPrincipal::Situar_Calculadora(bool Mostrar) {
    TFmCalculadora* c = Calculadora();
    if (!c) return;
    // The calculator stays above every window; while the program is out of sight it goes too,
    // and comes back with it when it was open then.
    if (!Mostrar) {
        if (c->isVisible()) {
            c->setProperty("Tag", 2);
            c->hide();
        }
    } else if (c->property("Tag").toInt() == 2) {
        c->setProperty("Tag", 0);
        c->setAttribute(Qt::WA_ShowWithoutActivating, true);
        c->show();
        c->setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
}

void TFormPrincipal::Cerrar_Herramientas() {
    // The program's calculator closes with the program; the desktop programs it started are
    // asked to end (processes it did not start are never touched).
    if (m_boton_calculadora) {
        delete m_boton_calculadora->Calculadora();
        delete m_boton_calculadora.data();
    }
    if (fCalculadoraIniciada) Cerrar_Ventana_Clase(kClaseCalculadora, QString());
    if (fBlocNotasIniciado) Cerrar_Ventana_Clase(kClaseEditor, QString());
}
