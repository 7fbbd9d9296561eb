// The saved server passwords.
#include "base/PasswordServidor.h"

#include "base/CarpetaPrograma.h"
#include "platform/system/AlmacenSecretos.h"

#include <memory>

namespace {
// Saves, reads and deletes server passwords through one shared tAlmacenSecretos, created on first
// use. Each operation turns the connection into an account text with Cuenta and hands it to the
// store that Almacen returns.
bool g_sin_escritorio = false;
std::unique_ptr<tAlmacenSecretos> g_almacen;
QString g_fichero;

// A rebuild destroys the previous store, so the reference must not be kept beyond the call at
// hand.
tAlmacenSecretos& Almacen() {
    // The program folder may change (tests, the first start of an installed copy).
    if (!g_almacen || g_fichero != Fichero_Passwords_Servidor()) {
        g_fichero = Fichero_Passwords_Servidor();
        g_almacen = std::make_unique<tAlmacenSecretos>(g_fichero, !g_sin_escritorio);
    }
    return *g_almacen;
}

// The address wins over the host when both are set. User "Ana", no address, host "srv" and port
// 5000 give "ana@srv:5000".
QString Cuenta(const trConexionServidor& C) {
    const QString servidor = C.Direccion.Texto().isEmpty() ? C.Host.Texto() : C.Direccion.Texto();
    return QStringLiteral("%1@%2:%3").arg(C.Usuario.Texto().toLower(), servidor.trimmed()).arg(qint32(C.Puerto));
}
}  // namespace

QString Fichero_Passwords_Servidor() { return Carpeta_Programa() + QStringLiteral("/ColeccionesTevo_passwords.txt"); }

void Passwords_Servidor_Sin_Escritorio(bool Sin_Escritorio) {
    g_sin_escritorio = Sin_Escritorio;
    // The flag is read only when a store is created, so the present one is dropped.
    g_almacen.reset();
}

bool Passwords_Servidor_En_Escritorio() { return Almacen().Lugar() == tAlmacenSecretos::tLugar::Escritorio; }

std::optional<QString> Leer_Password_Servidor(const trConexionServidor& Conexion) { return Almacen().Leer(Cuenta(Conexion)); }

bool Guardar_Password_Servidor(const trConexionServidor& Conexion, const QString& Password) {
    return Almacen().Guardar(Cuenta(Conexion), Password);
}

void Borrar_Password_Servidor(const trConexionServidor& Conexion) { Almacen().Borrar(Cuenta(Conexion)); }
