// The data module's view of the server users: rights, allowed address and key of a user, read
// from TblRedUsuarios. They only enable and disable commands; the server itself refuses what a
// user may not do (data/ServidorMultiusuario).
#include "data/ModuloDatos.h"
#include "data/ServidorMultiusuario.h"
#include "base/Avisos.h"
#include "base/UsuarioActual.h"
#include "base/Excepciones.h"
#include "base/Cursores.h"

namespace {
// Answers what a server user may do from that user's row in TblRedUsuarios. Localizar_Usuario_Red
// moves the table to the row and the callers then read its fields, so the search has to come
// before any read. Rights travel as a bit mask from Derechos_Usuario, which the dataset and
// single-right checks build on. In the methods that read a row, a failure is reported and answered
// with 0 or false.
const QString kContextoUsuarios = QStringLiteral("A connection to the server users database cannot be accomplished.");

void Avisar_Usuario_No_Encontrado(const QString& Usuario) {
    Avisar(QString(), QStringLiteral("The user \"%1\" cannot be found in the server.").arg(Usuario), taError);
}
}  // namespace

// Opens the table on first use and leaves it on the user's row. Blanks around the name and its
// case do not matter. Open may throw, so callers keep the call inside their try.
bool TFormModuloDatos::Localizar_Usuario_Red(const QString& Usuario) {
    if (!TblRedUsuarios->Active()) TblRedUsuarios->Open();
    if (TblRedUsuarios->Locate(QStringLiteral("sUsuario"), {Usuario.trimmed()}, loCaseInsensitive)) return true;
    Avisar_Usuario_No_Encontrado(Usuario);
    return false;
}

// 0 can mean no connection, an unknown user, a failure or a user without rights; the caller cannot
// tell which.
quint8 TFormModuloDatos::Derechos_Usuario(const QString& Usuario) {
    if (!Conectado_Servidor()) return 0;
    try {
        if (!Localizar_Usuario_Red(Usuario)) return 0;
        tUsuarioRed u;
        const auto campo = [this](const char* n) { return TblRedUsuarios->FieldByName(QLatin1String(n)).AsBoolean(); };
        u.fAdmin = campo("fAdmin");
        u.fBdsAux = campo("fBdsAux");
        u.fCrear = campo("fCrear");
        u.fModificar = campo("fModificar");
        u.fEliminar = campo("fEliminar");
        u.fImprimir = campo("fImprimir");
        return Derechos_De_Usuario(u);
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, kContextoUsuarios);
        return 0;
    }
}

quint8 TFormModuloDatos::Derechos_Usuario_Dataset(const QString& Usuario, tDataset& D) {
    const tDataset* catalogos[] = {QryLibros, QryRevistas, QryPeliculas, QryMusica, QryProgramas};
    // A closed catalogue gives no rights, and the user is not even looked up.
    for (const tDataset* c : catalogos)
        if (c == &D) return D.Active() ? Derechos_Usuario(Usuario) : 0;
    const quint8 d = Derechos_Usuario(Usuario);
    // Any other dataset counts as an auxiliary table: the whole mask if the user has that right,
    // otherwise nothing.
    return (d & (1u << DerechoUsuario::TablasAuxiliares)) ? d : 0;
}

bool TFormModuloDatos::Usuario_Tiene_Derecho(const QString& Usuario, quint8 Elemento) {
    // Without a server everything is allowed, so this must come before Derechos_Usuario, which
    // would answer 0.
    if (!Conectado_Servidor()) return true;
    // The mask has eight bits, 0 to 7; Elemento 2 tests the value 4.
    if (Elemento > 7) return false;
    return Derechos_Usuario(Usuario) & (1u << Elemento);
}

bool TFormModuloDatos::Ip_Usuario_Permitida(const QString& Usuario, const QString& Ip) {
    if (!Conectado_Servidor()) return false;
    try {
        if (!Localizar_Usuario_Red(Usuario)) return false;
        // Without this flag the user may connect from any address.
        if (!TblRedUsuarios->FieldByName(QStringLiteral("fIpConexion")).AsBoolean()) return true;
        const QString propia = Ip_Tres_Digitos(Ip);
        // Compared as text, so sIpConexion must be stored in the form Ip_Tres_Digitos gives. An
        // empty result is refused, or it would match an empty stored address.
        return !propia.isEmpty() && TblRedUsuarios->FieldByName(QStringLiteral("sIpConexion")).AsString() == propia;
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, kContextoUsuarios);
        return false;
    }
}

int TFormModuloDatos::Id_Usuario_Red(const QString& Usuario) {
    if (!Conectado_Servidor()) return 0;
    try {
        if (!Localizar_Usuario_Red(Usuario)) return 0;
        return int(TblRedUsuarios->FieldByName(QStringLiteral("IdRegistro")).AsInteger());
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, kContextoUsuarios);
        return 0;
    }
}

bool TFormModuloDatos::Refrescar_Usuarios_Red() {
    // With no server there is nothing to reread, which counts as success.
    if (!Conectado_Servidor()) return true;
    Poner_Cursor(Qt::BusyCursor);
    // The destructor restores the cursor even when Open throws; that exception goes on to the
    // caller.
    struct tFin {
        ~tFin() { Restaurar_Cursor(); }
    } fin;
    TblRedUsuarios->Close();
    TblRedUsuarios->Open();
    return true;
}

bool TFormModuloDatos::Tablas_Servidor_Abiertas() const { return TblRedConfig->Active() && TblRedUsuarios->Active(); }
