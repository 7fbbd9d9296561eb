// The start-up password, its check and the session's copy.
#include "base/PasswordDatos.h"

#include "base/ClavesPrograma.h"
#include "base/Configuracion.h"
#include "base/PreguntaPassword.h"
#include "base/Seguridad.h"
#include "base/VerificadorClave.h"
#include "platform/system/TiposBinarios.h"

#include <QLoggingCategory>
#include <exception>

Q_LOGGING_CATEGORY(lcPasswordDatos, "tevo.base.password", QtWarningMsg)

bool Datos_Con_Password = false;

namespace {
// The password as typed (UTF-8), for this session only.
QByteArray& Copia_Sesion() {
    static QByteArray c;
    return c;
}

void Borrar(QByteArray& b) {
    if (!b.isEmpty() && b.isDetached()) b.fill('\0');
    b.clear();
}
}  // namespace

bool Comprobar_Password_Programa(const QString& Tecleado) {
    if (Tecleado.isEmpty()) return false;
    const QByteArray verificador = Verificador_Password_Guardado();
    if (!verificador.isEmpty()) {
        QByteArray utf8 = Tecleado.toUtf8();
        const bool r = Verificador_Admite_Clave(verificador, utf8);
        Borrar(utf8);
        return r;
    }
    const QByteArray anterior = Password_Guardado_Anterior();
    if (anterior.isEmpty()) return false;
    // An earlier version's record: the typed text enciphered as it was stored. A character the
    // code page cannot hold would have become "?" and could match a password that has a "?"
    // there: such a text is never the password.
    bool representable = true;
    QByteArray ansi = Texto_A_Ansi(Tecleado, &representable);
    QByteArray cifrado = Encripta(ansi, Clave_Password());
    Borrar(ansi);
    const bool correcta = representable && Iguales_Tiempo_Constante(cifrado, anterior);
    Borrar(cifrado);
    if (!correcta) return false;
    Guardar_Password(Tecleado);
    try {
        Guardar_Password_En_Fichero();
    } catch (const std::exception& e) {
        // The record in memory is converted and is written again at shut-down.
        qCWarning(lcPasswordDatos) << "The converted password could not be written yet:" << e.what();
    }
    return true;
}

bool Pedir_Password_Datos(const QString& Titulo, bool Pedir) {
    if (!Pedir) {
        Olvidar_Password_Sesion();
        return true;
    }
    QString tecleado;
    if (!Preguntar_Password(tecleado, Titulo, &Comprobar_Password_Programa, 0, 2)) return false;
    Recordar_Password_Sesion(tecleado);
    tecleado.fill(QChar(0));
    return true;
}

bool Pedir_Password_Programa(const QString& Titulo) {
    QString tecleado;
    if (!Preguntar_Password(tecleado, Titulo, &Comprobar_Password_Programa, 0, 2)) return false;
    if (!Hay_Password_Sesion()) Recordar_Password_Sesion(tecleado);
    tecleado.fill(QChar(0));
    return true;
}

void Recordar_Password_Sesion(const QString& Password) {
    Olvidar_Password_Sesion();
    Copia_Sesion() = Password.toUtf8();
}

void Olvidar_Password_Sesion() { Borrar(Copia_Sesion()); }

bool Hay_Password_Sesion() { return !Copia_Sesion().isEmpty(); }

QByteArray Clave_Paquete_De(const QString& Password) { return Password.toUtf8(); }

QByteArray Password_Datos_De(const QString& Password) {
    if (Password.isEmpty()) return {};
    QByteArray ansi = Texto_A_Ansi(Password);
    const QByteArray r = Encripta(ansi, Clave_Password());
    Borrar(ansi);
    return r;
}

QByteArray Clave_Paquete_Datos() { return Copia_Sesion(); }

QByteArray Password_Datos() {
    if (!Hay_Password_Sesion()) return {};
    QString texto = QString::fromUtf8(Copia_Sesion());
    const QByteArray r = Password_Datos_De(texto);
    texto.fill(QChar(0));
    return r;
}
