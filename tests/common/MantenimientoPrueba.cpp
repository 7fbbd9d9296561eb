/*
 * Makes and drops the test databases by sending each statement over one lazily opened connection
 * held in a function-local static. A database with the schema starts as a copy of a template whose
 * name is held beside that connection, and its statements are run directly only to build the
 * template or when copying fails. Both ways of reaching the connection may replace it, so code
 * here goes through the static on each call and keeps no pointer of its own. At exit the same drop
 * path removes the template.
 */
#include "tests/common/MantenimientoPrueba.h"

#include "data/EstructuraBd.h"
#include "platform/db/ExcepcionBd.h"

#include <QRandomGenerator>
#include <memory>

namespace {
// The program's connection and template, in one object so that the template is dropped through
// the connection before the connection goes at exit.
struct tMantenimiento {
    // Shared: a test may still hold the one that was replaced after the server ended it.
    std::shared_ptr<tConexionPostgres> Conexion;
    QString Plantilla;
    ~tMantenimiento() {
        if (!Plantilla.isEmpty()) Quitar_Bd_Prueba(Plantilla);
    }
};
tMantenimiento& Mantenimiento() {
    static tMantenimiento m;
    return m;
}

// The schema's connection closes on return; PostgreSQL refuses to copy a template that has
// sessions on it.
void Crear_Esquema(const QString& Nombre) {
    Crear_Bd_Prueba(Nombre);
    tConexionPostgres esquema(Servidor_Prueba(Nombre));
    for (const QString& s : Sentencias_Crear_Bd(MotorBd::PostgreSQL)) esquema.Ejecutar(s);
}
}  // namespace

tDatosConexionPostgres Servidor_Prueba(const QString& Bd) {
    tDatosConexionPostgres d;
    d.Servidor = qEnvironmentVariable("TEVO_PG_HOST");
    d.Puerto = qEnvironmentVariableIntValue("TEVO_PG_PORT");
    d.Usuario = qEnvironmentVariable("TEVO_PG_USER");
    d.Base_Datos = Bd;
    return d;
}

void Ejecutar_Mantenimiento(const QString& Sql) {
    auto& conexion = Mantenimiento().Conexion;
    if (!conexion) conexion = std::make_shared<tConexionPostgres>(Servidor_Prueba(QStringLiteral("postgres")));
    try {
        conexion->Ejecutar(Sql);
        return;
    } catch (const tExcepcionBd&) {
        bool viva = true;
        try {
            conexion->Valor(QStringLiteral("SELECT 1"));
        } catch (const tExcepcionBd&) {
            viva = false;
        }
        // The inner handler has ended, so this rethrows the statement's own exception, not the
        // probe's.
        if (viva) throw;
    }
    conexion = std::make_shared<tConexionPostgres>(Servidor_Prueba(QStringLiteral("postgres")));
    conexion->Ejecutar(Sql);
}

std::shared_ptr<tConexionPostgres> Conexion_Mantenimiento_Prueba() {
    auto& conexion = Mantenimiento().Conexion;
    bool viva = conexion && !conexion->En_Transaccion();
    if (viva) {
        try {
            // False after a SET ROLE, which would otherwise pass to the next test.
            viva = conexion->Valor(QStringLiteral("SELECT current_user = session_user")).toBool();
        } catch (const tExcepcionBd&) {
            viva = false;
        }
    }
    if (!viva) conexion = std::make_shared<tConexionPostgres>(Servidor_Prueba(QStringLiteral("postgres")));
    return conexion;
}

void Crear_Bd_Prueba(const QString& Nombre, const QString& Plantilla) {
    Ejecutar_Mantenimiento(
        QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8' TEMPLATE \"%2\" STRATEGY FILE_COPY").arg(Nombre, Plantilla));
}

void Quitar_Bd_Prueba(const QString& Nombre) {
    // Destructors call this, so nothing may be thrown from it.
    try {
        Ejecutar_Mantenimiento(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(Nombre));
    } catch (...) {
    }
}

void Crear_Bd_Esquema_Prueba(const QString& Nombre) {
    tMantenimiento& m = Mantenimiento();
    if (m.Plantilla.isEmpty()) {
        const QString nombre = QStringLiteral("tevo_plantilla_%1").arg(QRandomGenerator::global()->generate());
        Crear_Esquema(nombre);
        // Named only once the schema is complete: if making it throws, the next call starts a new
        // template.
        m.Plantilla = nombre;
    }
    try {
        Crear_Bd_Prueba(Nombre, m.Plantilla);
        return;
    } catch (const tExcepcionBd&) {
    }
    Crear_Esquema(Nombre);
}
