// The program's message boxes: every message goes to the installed handler or, when there is
// none, to the program's own box, which the windows' layer hands over at start-up.
#include "base/Avisos.h"

#include "base/ManejadorAvisos.h"

#include <QLoggingCategory>
#include <cstdio>

Q_LOGGING_CATEGORY(lcAvisos, "tevo.base.avisos", QtWarningMsg)

namespace {
// Indexed by kind: Error, Information, Warning, Confirmation.
constexpr bool kPitidos[4] = {true, false, true, false};

uint8_t Tipo_Valido(uint8_t Tipo) { return Tipo <= taConfirmacion ? Tipo : uint8_t(taError); }

tManejadorAvisos g_manejador;
tManejadorAvisos g_caja;

// No box can be shown (unattended, or no window layer in this program): the message goes to the
// standard error output and the default button answers.
bool Aviso_Sin_Ventana(const QString& Titulo, const QString& Mensaje, bool Cancelar_Defecto, uint8_t Botones) {
    std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(Titulo), qUtf8Printable(Texto_Aviso(Mensaje)));
    std::fflush(stderr);
    return Botones == tbAceptar ? true : !Cancelar_Defecto;
}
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

QString Texto_Aviso(const QString& Mensaje) {
    QString r = Mensaje;
    r.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    r.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return r;
}

bool Avisos_Desatendidos() { return qEnvironmentVariableIsSet("TEVO_AVISOS_DESATENDIDOS"); }

bool Aviso_Con_Pitido(uint8_t Tipo) { return kPitidos[Tipo_Valido(Tipo)]; }

tManejadorAvisos Instalar_Manejador_Avisos(tManejadorAvisos Manejador) {
    std::swap(g_manejador, Manejador);
    return Manejador;
}

void Instalar_Caja_Avisos(tManejadorAvisos Caja) { g_caja = std::move(Caja); }

bool Mostrar_Aviso(const QString& Titulo, const QString& Mensaje, bool Cancelar_Defecto, uint8_t Tipo,
                   uint8_t Botones) {
    const QString titulo = Titulo_Aviso(Titulo, Tipo);
    if (g_manejador) return g_manejador(titulo, Mensaje, Cancelar_Defecto, Tipo, Botones);
    if (Avisos_Desatendidos() || !g_caja) return Aviso_Sin_Ventana(titulo, Mensaje, Cancelar_Defecto, Botones);
    qCDebug(lcAvisos) << "box" << titulo;
    return g_caja(titulo, Mensaje, Cancelar_Defecto, Tipo, Botones);
}

void Avisar(const QString& Titulo, const QString& Mensaje, uint8_t Tipo) {
    Mostrar_Aviso(Titulo, Mensaje, false, Tipo, tbAceptar);
}

bool Confirmar(const QString& Titulo, const QString& Mensaje, bool Cancelar_Defecto, uint8_t Tipo, uint8_t Botones) {
    return Mostrar_Aviso(Titulo, Mensaje, Cancelar_Defecto, Tipo, Botones);
}
