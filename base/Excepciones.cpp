// The error reporter and the error log.
#include "base/Excepciones.h"

#include "platform/db/ExcepcionBd.h"

#include "platform/db/ErroresMotor.h"
#include "platform/system/TiposBinarios.h"
#include "base/Avisos.h"
#include "base/NombresSistema.h"
#include "base/UtilFechas.h"
#include "base/UtilFicheros.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QLoggingCategory>
#include <cerrno>
#include <cstdio>
#include <system_error>

// With the threshold at warning level, the debug line of Tratar_Excepcion stays silent unless
// logging rules enable it, while a failed log write is still printed.
Q_LOGGING_CATEGORY(lcExcepciones, "tevo.shell.errors", QtWarningMsg)

namespace {
// Three attempts mean at most two retry questions, since the last failure ends the loop without
// asking.
constexpr int kIntentosFichero = 3;
const QString kCabecera = QStringLiteral("The following error has occurred:\r\r");
const QString kConCodigo = QStringLiteral("%1\r\r with the error code %2");

// Through the message seam like every other question; unattended it answers No.
bool Preguntar_Reintento_Sistema() {
    return Confirmar(QStringLiteral("Writing error message to file"),
                     QStringLiteral("Cannot write to the error messages file.\nDo you want to retry once more?"),
                     Avisos_Desatendidos(), taConfirmacion, tbSiNo);
}

// Reads the text as UTF-8, which is what QString::toStdString produces, so accented file names in
// thrown messages survive the round trip.
QString Texto_De(const std::exception& E) { return QString::fromUtf8(E.what()); }
}  // namespace

// Created on first use and then shared by every caller, so the class, code and texts it holds are
// those of the latest classified exception.
tExcepcion& Control_Excepciones() {
    static tExcepcion reportero;
    return reportero;
}

// Both settings are replaced together: passing an empty Filtro removes the one installed before,
// and every exception is then reported.
void Instalar_Control_Excepciones(bool Registrar, tFiltroExcepcion Filtro) {
    tExcepcion& r = Control_Excepciones();
    r.Registrar = Registrar;
    r.Filtro = std::move(Filtro);
}

// Looks the code up in the shared list first and then in the table of its class. An empty result
// means the code is unknown, and Componer_Mensaje_Error then shows the number instead.
QString Texto_Codigo_Error(uint8_t Clase, int32_t Codigo) {
    using namespace CodigosErrorBd;
    // These codes are matched whatever the class, so a caller whose numbers come from elsewhere
    // must not ask here at all.
    switch (Codigo) {
        case ERROR_REGISTRO_CAMBIADO: return QStringLiteral("The record you are trying to access has been deleted");
        case ERROR_REGISTRO_NO_ENCONTRADO: return QStringLiteral("Record not found");
        case ERROR_LECTURA: return QStringLiteral("An error has occurred while reading");
        case ERROR_ESCRITURA: return QStringLiteral("An error has occurred while writing");
        case ERROR_CLAVE_DUPLICADA: return QStringLiteral("There is another record with the same key values");
        case ERROR_TABLA_BLOQUEADA: return QStringLiteral("This record is being modified by another user");
        default: break;
    }
    // Every path of this block returns, so a data access code never falls through to the engine's
    // table below, where it could be given the text of an unrelated error.
    if (Clase == ceAccesoDatos) {
        switch (Codigo) {
            case ERROR_ACCESO_NO_ENCONTRADO: return QStringLiteral("Record not found");
            case ERROR_CARPETA_INACCESIBLE: return QStringLiteral("A folder cannot be accessed");
            case ERROR_REGISTRO_NO_BORRABLE: return QStringLiteral("The record cannot be deleted");
            case ERROR_SIN_PERMISO_MODIFICAR: return QStringLiteral("You are not authorized to modify the database");
            default: return QString();
        }
    }
    if (Clase != ceMotor) return QString();
    switch (Codigo) {
        case ERROR_REGISTRO_BLOQUEADO: return QStringLiteral("This record is being modified by another user");
        case ERROR_BD_EN_USO:
            return QStringLiteral("The database cannot be opened because it is being used by another user.");
        case ERROR_CONEXION_PERDIDA: return QStringLiteral("The connection to the database server has been lost.");
        case ERROR_NO_CONECTA:
            return QStringLiteral(
                "The connection to the database server cannot be established due to one of these reasons:\r\r"
                "* The server is not running.\r* The server is not active.\r"
                "* Incorrect IP address or incorrect connection port.\r\r"
                "To get more information, please check the program help about Connecting to the Server.");
        case ERROR_SERVIDOR_NO_ACEPTA:
            return QStringLiteral(
                "The connection to the database server cannot be established. Currently the server is not "
                "accepting new logins.\r\rPlease, contact the system administrator to get more information.");
        case ERROR_MAXIMO_CONEXIONES:
            return QStringLiteral(
                "The connection to the server cannot be established because the maximum number of simultaneous "
                "connections has been reached.");
        // The server's access rules refuse both a computer a user is not bound to and everyone
        // while its administrator keeps the server deactivated: the client cannot tell which.
        case ERROR_EQUIPO_NO_PERMITIDO:
            return QStringLiteral(
                "A connection to the server is not allowed from this computer, or the server has been deactivated by "
                "its administrator.");
        case ERROR_USUARIO_PASSWORD:
            return QStringLiteral(
                "The connection to the database server cannot be established due to incorrect user name or password.");
        case ERROR_SIN_PRIVILEGIO:
            return QStringLiteral(
                "You are not authorized to perform this operation.\r\rPlease, contact the system administrator if "
                "you want to perform such an action in the future.");
        case ERROR_PUERTO_ADMINISTRACION:
            return QStringLiteral(
                "The selected user is not authorized to connect to the database server through the administration "
                "port.");
        case ERROR_PETICION_INVALIDA:
            return QStringLiteral("An invalid or unknown request was made to the database server.");
        default: return QString();
    }
}

// Joins a heading, the exception's text and what is known of the code. For an engine error "X"
// with an unlisted code 1234 and no user message, the result is the standard heading followed by
// "X", a blank line and "with the error code 1234". A listed code puts its explanation there
// instead of the number, and code 0 leaves the text alone.
QString Componer_Mensaje_Error(uint8_t Clase, int32_t Codigo, const QString& Mensaje_Usuario,
                               const QString& Texto_Excepcion) {
    if (Clase == ceNinguna) return QString();
    const QString cabecera = Mensaje_Usuario.isEmpty() ? kCabecera : Mensaje_Usuario + QStringLiteral("\r\r");
    QString cuerpo;
    if (Codigo == 0) {
        cuerpo = Texto_Excepcion;
    } else {
        // Codes of class ceOtro can be operating system numbers, as Clasificar stores them, so
        // they are kept away from the database texts: an equal number there would mean something
        // else.
        const QString conocido = Clase == ceOtro ? QString() : Texto_Codigo_Error(Clase, Codigo);
        cuerpo = conocido.isEmpty() ? kConCodigo.arg(Texto_Excepcion).arg(Codigo)
                                    : Texto_Excepcion + QStringLiteral("\r\r") + conocido;
    }
    return cabecera + cuerpo;
}

QString Fichero_Errores() { return Fichero_Programa(QStringLiteral("_Errores.txt"), true); }

// The tests run from top to bottom and the first match wins, so a derived exception type has to be
// tested ahead of its base or its code would be lost. Each branch sets both class and code, which
// keeps values of an earlier exception from leaking into this one.
void tExcepcion::Clasificar(const std::exception& E) {
    Texto_Excepcion = Texto_De(E);
    if (dynamic_cast<const tAbortar*>(&E)) {
        // A silent stop: the operation ends and nobody is told.
        Clase_Error = ceNinguna;
        Codigo_Error = 0;
    } else if (auto* m = dynamic_cast<const EErrorMotor*>(&E)) {
        Clase_Error = ceMotor;
        Codigo_Error = m->Codigo;
    } else if (auto* a = dynamic_cast<const EErrorAccesoDatos*>(&E)) {
        Clase_Error = ceAccesoDatos;
        Codigo_Error = a->Codigo;
    } else if (dynamic_cast<const EErrorBaseDatos*>(&E)) {
        // No code is read from this type; 0 makes the message show the exception's text alone.
        Clase_Error = ceAccesoDatos;
        Codigo_Error = 0;
    } else if (auto* es = dynamic_cast<const EErrorEntradaSalida*>(&E)) {
        Clase_Error = ceOtro;
        Codigo_Error = es->Codigo;
    } else if (auto* s = dynamic_cast<const std::system_error*>(&E)) {
        // The failure's own system code; a missing file is told by the text alone.
        Clase_Error = ceOtro;
        Codigo_Error = s->code().value() == ENOENT ? 0 : s->code().value();
    } else {
        // Never a stale system error code that belongs to some earlier, unrelated call.
        Clase_Error = ceOtro;
        Codigo_Error = 0;
    }
}

// Runs the filter before anything is stored, so an exception it claims leaves the reporter's
// fields untouched and produces neither box nor log entry. Otherwise the box comes first and the
// log entry second, both built from what Clasificar has just set.
void tExcepcion::Tratar_Excepcion(const std::exception& E, const QString& Mensaje) {
    if (Filtro && Filtro(E)) return;
    Clasificar(E);
    Mensaje_Usuario = Mensaje;
    qCDebug(lcExcepciones) << "error class" << Clase_Error << "code" << Codigo_Error;
    if (Clase_Error != ceNinguna) {
        // The class is reset even when the box or the log fail.
        struct tReinicio {
            // Held by reference, so that the destructor resets the reporter's own field when the
            // block is left, by an exception too.
            uint8_t& c;
            ~tReinicio() { c = ceNinguna; }
        } reinicio{Clase_Error};
        Avisar(QStringLiteral("Error"), Componer_Mensaje_Error(Clase_Error, Codigo_Error, Mensaje, Texto_Excepcion),
               taError);
        if (Registrar) Escribir_Fichero_Errores(Mensaje.isEmpty() ? QString() : Mensaje + QLatin1Char('\r'));
    }
    Clase_Error = ceNinguna;
}

// Call it only while an exception is being handled: a bare throw with none active ends the program
// through std::terminate.
void tExcepcion::Tratar_Excepcion_Actual(const QString& Mensaje) {
    try {
        // Rethrowing recovers the type that a catch (...) block cannot name. Caught by reference,
        // the object keeps its dynamic type, which the casts in Clasificar depend on.
        throw;
    } catch (const std::exception& e) {
        Tratar_Excepcion(e, Mensaje);
    } catch (...) {
        // Something thrown that is not a std::exception has no text to show, so a substitute takes
        // its place and passes through the same filter, box and log.
        Tratar_Excepcion(std::runtime_error("Unknown error"), Mensaje);
    }
}

// Takes the exception text and code from the fields, not from its argument, so Clasificar must
// have run for this error beforehand. Mensaje is only the user's line and is left out when empty.
void tExcepcion::Escribir_Fichero_Errores(const QString& Mensaje) {
    const QString ruta = Fichero_Errores();
    const QString equipo = QStringLiteral("   Pc: ") + Nombre_Equipo() + QStringLiteral(", Usuario: ") + Usuario_Windows();
    const QDateTime ahora = QDateTime::currentDateTime();
    // The C locale keeps the date and time independent of the user's language settings.
    QString entrada = QStringLiteral("***** ") + QLocale::c().toString(ahora.date(), Formato_Fecha_Corta) +
                      QLatin1Char(' ') + QLocale::c().toString(ahora.time(), Formato_Hora) + equipo +
                      QStringLiteral("\r\n");
    if (!Mensaje.isEmpty()) entrada += QStringLiteral("Mensaje de usuario: ") + Mensaje + QStringLiteral("\r\n");
    entrada += Texto_Excepcion + QStringLiteral("\r\n");
    if (Codigo_Error != 0)
        entrada += QStringLiteral("C\u00f3digo de Error: ") + QString::number(Codigo_Error) + QStringLiteral("\r\n");
    // Converted once, ahead of the loop: each attempt writes the same entry, and the check on the
    // written size compares bytes with bytes, not with characters.
    const QByteArray bytes = Texto_A_Ansi(entrada);

    for (int intento = 1; intento <= kIntentosFichero; ++intento) {
        QFile f(ruta);
        bool escrito = false;
        // Append mode keeps the entries already in the file and creates it when it does not exist.
        if (f.open(QIODevice::WriteOnly | QIODevice::Append)) {
            // QFile buffers its writes, so a full count from write alone proves little; a full
            // disk may show up only in flush.
            escrito = f.write(bytes) == bytes.size() && f.flush();
            f.close();
        }
        if (escrito) return;
        qCWarning(lcExcepciones) << "Cannot write the error log" << ruta << "attempt" << intento << f.errorString();
        if (intento == kIntentosFichero) return;  // the entry is dropped without a word
        // An installed question takes the place of the program's own box.
        const bool reintentar = Preguntar_Reintento ? Preguntar_Reintento() : Preguntar_Reintento_Sistema();
        if (!reintentar) return;
    }
}

// Nothing thrown by Accion gets past this point. False means it did not finish, which includes a
// tAbortar, for which the user sees no message; an empty Accion also ends here, because calling it
// throws std::bad_function_call.
bool Ejecutar_Protegido(const std::function<void()>& Accion, const QString& Mensaje_Usuario) {
    try {
        Accion();
        return true;
    } catch (...) {
        Control_Excepciones().Tratar_Excepcion_Actual(Mensaje_Usuario);
        return false;
    }
}
