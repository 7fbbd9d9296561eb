// The rights profiles of the multi-user server.
#include "data/PerfilesRed.h"

#include "data/ActualizarEstructuraBd.h"
#include "data/EstructuraBd.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/TransaccionBd.h"

namespace {
// Compares without regard to case: the statements here write names such as BdRedPrivilegios
// unquoted, and PostgreSQL folds those to lower case, so an exact comparison could miss a table
// that is there.
bool Existe(tConexion& C, const QString& Tabla) {
    for (const QString& t : C.Tablas())
        if (t.compare(Tabla, Qt::CaseInsensitive) == 0) return true;
    return false;
}
}  // namespace

const std::vector<tPerfilRed>& Perfiles_Estandar() {
    // Rights by letter: A administrator, X auxiliary tables, C create, M modify, E delete, P print.
    const auto perfil = [](const char* Nombre, const char* Derechos) {
        const QString d = QLatin1String(Derechos);
        tPerfilRed p;
        p.Perfil = QLatin1String(Nombre);
        p.fPerfilEstandar = true;
        p.fAdmin = d.contains(QLatin1Char('A'));
        p.fBdsAux = d.contains(QLatin1Char('X'));
        p.fCrear = d.contains(QLatin1Char('C'));
        p.fModificar = d.contains(QLatin1Char('M'));
        p.fEliminar = d.contains(QLatin1Char('E'));
        p.fImprimir = d.contains(QLatin1Char('P'));
        return p;
    };
    // Built on the first call and kept, so the returned reference stays good between calls. A
    // letter missing from the string leaves its right off: "CM" gives create and modify only, and
    // the empty string of "Reader" gives none. IdRegistro is not set here; the rows get theirs in
    // the database.
    static const std::vector<tPerfilRed> p{perfil("Administrator", "AXCMEP"), perfil("All rights", "XCMEP"),
                                           perfil("Editor", "CMEP"),          perfil("Data entry", "CM"),
                                           perfil("Reader with printing", "P"), perfil("Reader", "")};
    return p;
}

// Can be run again on a prepared database: each step first looks for what it would add. Table,
// column and rows belong to one transaction, which PostgreSQL allows for structure changes too, so
// Commit has to stay the last step.
void Preparar_Perfiles_Red(tConexionPostgres& C) {
    tTransaccionBd t(C);
    if (!Existe(C, QStringLiteral("BdRedPrivilegios")))
        for (const QString& s : Sentencias_Crear_Tabla(*Buscar_Tabla_Bd(QStringLiteral("BdRedPrivilegios")),
                                                       MotorBd::PostgreSQL))
            C.Ejecutar(s);
    if (Existe(C, QStringLiteral("BdRedUsuarios"))) {
        if (Existe(C, QLatin1String(TABLA_VERSIONES_BD))) Alterar_Tabla(C, *Buscar_Tabla_Bd(QStringLiteral("BdRedUsuarios")));
        // IF NOT EXISTS lets this pass when the column is already there, from Alterar_Tabla or
        // from an earlier run.
        C.Ejecutar(QStringLiteral("ALTER TABLE BdRedUsuarios ADD COLUMN IF NOT EXISTS pPrivilegios INTEGER"));
    }
    for (const tPerfilRed& p : Perfiles_Estandar()) {
        // A profile already stored under the same name in any case, say "reader" for "Reader", is
        // left with the rights it has.
        if (C.Valor(QStringLiteral("SELECT count(*) FROM BdRedPrivilegios WHERE lower(sPerfil) = lower(?)"), {p.Perfil})
                .toLongLong() > 0)
            continue;
        // Import and export go with the administrator right, as the editor sets them.
        C.Ejecutar(QStringLiteral("INSERT INTO BdRedPrivilegios (sPerfil, fPerfilEstandar, fAdmin, fBdsAux, fCrear, "
                                  "fModificar, fEliminar, fImportar, fExportar, fImprimir) "
                                  "VALUES (?, true, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {p.Perfil, p.fAdmin, p.fBdsAux, p.fCrear, p.fModificar, p.fEliminar, p.fAdmin, p.fAdmin,
                    p.fImprimir});
    }
    t.Commit();
}

bool Hay_Perfiles_Red(tConexionPostgres& C) {
    // Asked of the catalogue once per connection: once there, profiles stay (only a restore
    // takes the database away, and it ends every connection to it). A server without them is
    // asked again each time, as an upgrade through another connection may add them.
    static const QString kHecho = QStringLiteral("perfiles_red");
    if (C.Sabido(kHecho)) return true;
    // Both the profiles table and the users' column must be there. to_regclass gives NULL for an
    // absent table instead of raising an error, and a comparison with NULL matches no row, so a
    // missing users table simply yields false. The names are in lower case because the catalogue
    // holds them folded.
    const bool hay = C.Valor(QStringLiteral("SELECT to_regclass('bdredprivilegios') IS NOT NULL AND EXISTS (SELECT 1 "
                                            "FROM pg_attribute WHERE attrelid = to_regclass('bdredusuarios') AND "
                                            "attname = 'pprivilegios' AND NOT attisdropped)"))
                         .toBool();
    if (hay) C.Anotar_Sabido(kHecho);
    return hay;
}

std::vector<tPerfilRed> Leer_Perfiles_Red(tConexion& C) {
    std::vector<tPerfilRed> r;
    // Without the table the list is empty, not an error.
    if (!Existe(C, QStringLiteral("BdRedPrivilegios"))) return r;
    for (const tFila& f : C.Consultar(QStringLiteral(
             "SELECT IdRegistro, sPerfil, fPerfilEstandar, fAdmin, fBdsAux, fCrear, fModificar, fEliminar, fImprimir "
             "FROM BdRedPrivilegios ORDER BY lower(sPerfil)"))) {
        // The indexes follow the column order of the SELECT, so a column added there must go last
        // or shift these.
        tPerfilRed p;
        p.IdRegistro = f[0].toLongLong();
        p.Perfil = f[1].toString();
        p.fPerfilEstandar = f[2].toBool();
        p.fAdmin = f[3].toBool();
        p.fBdsAux = f[4].toBool();
        p.fCrear = f[5].toBool();
        p.fModificar = f[6].toBool();
        p.fEliminar = f[7].toBool();
        p.fImprimir = f[8].toBool();
        r.push_back(std::move(p));
    }
    return r;
}

// Overwrites the rights, so those the profile lacks are taken away from U. They are copied: a
// later change to the profile reaches U only when it is applied again.
void Aplicar_Perfil(const tPerfilRed& P, tUsuarioRed& U) {
    U.fAdmin = P.fAdmin;
    U.fBdsAux = P.fBdsAux;
    U.fCrear = P.fCrear;
    U.fModificar = P.fModificar;
    U.fEliminar = P.fEliminar;
    U.fImprimir = P.fImprimir;
    U.pPrivilegios = P.IdRegistro;
}
