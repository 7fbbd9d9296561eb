// The program's message boxes: every message goes to the installed handler or, when there is
// none, to the program's own box.
#include "shell/Avisos.h"

#include "shell/FormAvisos.h"
#include "shell/ManejadorAvisos.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QWidget>
#include <cstdio>
#include <vector>

Q_LOGGING_CATEGORY(lcAvisos, "tevo.shell.avisos", QtWarningMsg)

namespace {
// Indexed by kind: Error, Information, Warning, Confirmation.
constexpr bool kPitidos[4] = {true, false, true, false};

uint8_t Tipo_Valido(uint8_t Tipo) { return Tipo <= taConfirmacion ? Tipo : uint8_t(taError); }

// Stay-on-top windows are made normal while a box is up, so the box never opens behind one.
class tVentanasEncima {
   public:
    tVentanasEncima() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The splash has said what it had to: a question never waits behind it.
            if (w->isVisible() && w->windowType() == Qt::SplashScreen) {
                w->hide();
                continue;
            }
            // A modal window is left alone: the box opens above it anyway, and re-creating it
            // (which a flag change does) would end its modal loop under the code that asked.
            if (!w->isVisible() || !(w->windowFlags() & Qt::WindowStaysOnTopHint) || w->isModal()) continue;
            w->setWindowFlag(Qt::WindowStaysOnTopHint, false);
            w->show();
            ventanas_.push_back(w);
        }
    }
    ~tVentanasEncima() {
        for (const QPointer<QWidget>& w : ventanas_) {
            if (!w) continue;
            w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            w->show();
        }
    }
    tVentanasEncima(const tVentanasEncima&) = delete;
    tVentanasEncima& operator=(const tVentanasEncima&) = delete;

   private:
    std::vector<QPointer<QWidget>> ventanas_;
};
}  // namespace

QString Titulo_Aviso(const QString& Titulo, uint8_t Tipo) {
    if (!Titulo.isEmpty()) return Titulo;
    switch (Tipo) {
        case taInformacion: return QStringLiteral("Information");
        case taAdvertencia: return QStringLiteral("Warning");
        case taConfirmacion: return QStringLiteral("Confirmation");
        default: return QStringLiteral("Error");
    }
}

bool Avisos_Desatendidos() { return qEnvironmentVariableIsSet("TEVO_AVISOS_DESATENDIDOS"); }

bool Aviso_Con_Pitido(uint8_t Tipo) { return kPitidos[Tipo_Valido(Tipo)]; }

namespace {
tManejadorAvisos g_manejador;

// The program's own box.
bool Mostrar_Caja_Aviso(const QString& Titulo, const QString& Mensaje, bool Cancelar_Defecto, uint8_t Tipo,
                        uint8_t Botones) {
    if (Avisos_Desatendidos()) {
        std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(Titulo), qUtf8Printable(TFormAvisos::Texto_Mostrado(Mensaje)));
        std::fflush(stderr);
        return Botones == tbAceptar ? true : !Cancelar_Defecto;
    }
    TFormAvisos caja;
    caja.Preparar(Titulo, Mensaje, Cancelar_Defecto, Tipo, Botones);
    if (Aviso_Con_Pitido(Tipo)) QApplication::beep();
    qCDebug(lcAvisos) << "box" << Titulo;
    return caja.exec() == QDialog::Accepted;
}
}  // namespace

tManejadorAvisos Instalar_Manejador_Avisos(tManejadorAvisos Manejador) {
    std::swap(g_manejador, Manejador);
    return Manejador;
}

bool Mostrar_Aviso(const QString& Titulo, const QString& Mensaje, bool Cancelar_Defecto, uint8_t Tipo,
                   uint8_t Botones) {
    const QString titulo = Titulo_Aviso(Titulo, Tipo);
    if (g_manejador) return g_manejador(titulo, Mensaje, Cancelar_Defecto, Tipo, Botones);
    return Mostrar_Caja_Aviso(titulo, Mensaje, Cancelar_Defecto, Tipo, Botones);
}

void Avisar(const QString& Titulo, const QString& Mensaje, uint8_t Tipo) {
    if (g_manejador) {
        g_manejador(Titulo_Aviso(Titulo, Tipo), Mensaje, false, Tipo, tbAceptar);
        return;
    }
    tVentanasEncima encima;
    Mostrar_Aviso(Titulo_Aviso(Titulo, Tipo), Mensaje, false, Tipo, tbAceptar);
}

bool Confirmar(const QString& Titulo, const QString& Mensaje, bool Cancelar_Defecto, uint8_t Tipo, uint8_t Botones) {
    if (g_manejador) return g_manejador(Titulo_Aviso(Titulo, Tipo), Mensaje, Cancelar_Defecto, Tipo, Botones);
    tVentanasEncima encima;
    return Mostrar_Aviso(Titulo, Mensaje, Cancelar_Defecto, Tipo, Botones);
}
