// Version texts.
#include "base/Version.h"

#include "base/TevoSoft.h"
#include "base/UtilFechas.h"
#include "base/UsuarioActual.h"

#include <QDate>

// Composes the title and version texts from a few fixed parts, so a change here reaches the longer
// forms built on it.
QString Titulo_Programa() { return QStringLiteral("ColeccionesTevo"); }

QString Texto_Version() { return QStringLiteral("3.") + QStringLiteral("20"); }

QString Fecha_Publicacion() { return Fecha_Texto(false, QDate(2015, 5, 18)); }

QString Titulo_Con_Version() { return Titulo_Programa() + QLatin1Char(' ') + Texto_Version(); }

QString Texto_Aviso_Legal() {
    // The closing year is read from the system clock at each call.
    return QStringLiteral("Copyright \u00A9 2002-%1 TevoSoft. All rights reserved.").arg(QDate::currentDate().year());
}

QString Titulo_Programa_Modo(bool Multiusuario) {
    // Outside multi-user mode the flag and connection are ignored.
    if (!Es_Multiusuario()) return Titulo_Programa();
    if (Multiusuario) return Titulo_Programa() + QStringLiteral(" Multiuser");
    if (Conectado_Servidor()) return Titulo_Programa() + QStringLiteral(" [") + Nombre_Usuario_Actual + QLatin1Char(']');
    return Titulo_Programa();
}

// With the flag set, " Multiuser" still depends on the mode, as Titulo_Programa_Modo decides it;
// otherwise a connected user "ana" gives "ColeccionesTevo 3.20 [ana]".
QString Titulo_Version_Modo(bool Multiusuario) {
    if (Multiusuario) return Titulo_Programa_Modo(true) + QLatin1Char(' ') + Texto_Version();
    if (Conectado_Servidor()) return Titulo_Con_Version() + QStringLiteral(" [") + Nombre_Usuario_Actual + QLatin1Char(']');
    return Titulo_Con_Version();
}
