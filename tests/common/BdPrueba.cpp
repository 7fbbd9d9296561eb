#include "tests/common/BdPrueba.h"

#include "platform/db/ConexionPostgres.h"
#include "platform/db/Dialecto.h"
#include "tests/common/MantenimientoPrueba.h"

#include <QRandomGenerator>
#include <QStringList>

namespace {
bool g_reutilizar = false;
// The emptied databases waiting for a fixture, dropped when the program ends. Made when the first
// database is handed on, so after the maintenance connection it is dropped through: it goes
// before that connection does.
struct tReserva {
    QStringList Libres;
    ~tReserva() {
        for (const QString& n : Libres) Quitar_Bd_Prueba(n);
    }
};
tReserva* g_reserva = nullptr;
tReserva& Reserva() {
    static tReserva r;
    g_reserva = &r;
    return r;
}

// Leaves the database of the connection as a new one is: no other session on it, its schema
// empty and as the server makes it. Done on the fixture's own connection, as a new one costs the
// server more than the emptying. False when that could not be done.
bool Vaciar(tConexion& c) {
    try {
        // Whatever the row left open on the connection goes first, without the server's warning
        // when nothing was (a transaction that failed takes no statement before its rollback).
        try {
            c.Ejecutar(QStringLiteral("SET client_min_messages = error"));
        } catch (...) {
            c.Ejecutar(QStringLiteral("ROLLBACK"));
            c.Ejecutar(QStringLiteral("SET client_min_messages = error"));
        }
        c.Ejecutar(QStringLiteral("ROLLBACK"));
        c.Ejecutar(QStringLiteral("SET lock_timeout = '10s'"));
        c.Valor(QStringLiteral("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                               "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
        c.Ejecutar(QStringLiteral("DROP SCHEMA public CASCADE"));
        c.Ejecutar(QStringLiteral("CREATE SCHEMA public AUTHORIZATION pg_database_owner"));
        c.Ejecutar(QStringLiteral("GRANT USAGE ON SCHEMA public TO PUBLIC"));
        return true;
    } catch (...) {
        return false;
    }
}
}  // namespace

void tBdPrueba::Reutilizar_Bases_Servidor() { g_reutilizar = true; }

tBdPrueba::tBdPrueba(const QString& Motor) {
    m_sesion = std::make_unique<tSesion>(QStringLiteral("SesionPrueba"));
    if (Motor == QLatin1String("sqlite")) {
        m_bd = std::make_unique<tBaseDatos>(*m_sesion, QStringLiteral("DbPrueba"));
        m_bd->Directory = m_dir.path();
        m_bd->CrearSiFalta = true;
        m_bd->Open();
        return;
    }
    if (qEnvironmentVariable("TEVO_PG_HOST").isEmpty()) return;
    if (g_reutilizar && g_reserva && !g_reserva->Libres.isEmpty()) {
        m_nombre_pg = g_reserva->Libres.takeLast();
    } else {
        m_nombre_pg = QStringLiteral("tevo_prueba_%1").arg(QRandomGenerator::global()->generate());
        Crear_Bd_Prueba(m_nombre_pg);
    }
    m_sesion->SessionType = tTipoSesion::stRemote;
    m_sesion->RemoteAddress = qEnvironmentVariable("TEVO_PG_HOST");
    m_sesion->RemotePort = qEnvironmentVariableIntValue("TEVO_PG_PORT");
    m_sesion->RemoteUser = qEnvironmentVariable("TEVO_PG_USER");
    m_bd = std::make_unique<tBaseDatos>(*m_sesion, QStringLiteral("DbPrueba"));
    m_bd->RemoteDatabase = m_nombre_pg;
    m_bd->Open();
}

tBdPrueba::~tBdPrueba() {
    const bool vaciada = !m_nombre_pg.isEmpty() && g_reutilizar && m_bd && Vaciar(m_bd->Conexion());
    m_bd.reset();
    if (m_nombre_pg.isEmpty()) return;
    if (vaciada)
        Reserva().Libres << m_nombre_pg;
    else
        Quitar_Bd_Prueba(m_nombre_pg);
}

std::unique_ptr<tBaseDatos> tBdPrueba::Otra_Conexion(tSesion& Sesion) {
    auto bd = std::make_unique<tBaseDatos>(Sesion, QStringLiteral("DbOtra"));
    bd->Directory = m_bd->Directory;
    bd->RemoteDatabase = m_bd->RemoteDatabase;
    bd->Open();
    return bd;
}

void tBdPrueba::Crear_Esquema() {
    const tMotor m = m_bd->Motor();
    auto t = [m](tTipoCampo Tipo, int Tamano = 0) { return Dialecto::Tipo_Sql(Tipo, Tamano, m); };
    m_bd->Ejecutar_Sql(QStringLiteral("CREATE TABLE BdAutores (Id %1, sNombre %2, mNotas %3)")
                           .arg(t(tTipoCampo::AutoInc), t(tTipoCampo::String, 20), t(tTipoCampo::Memo)));
    m_bd->Ejecutar_Sql(Dialecto::Indice_Unico_Sin_Caso(QStringLiteral("IndNombreAutores"), QStringLiteral("BdAutores"),
                                                      QStringLiteral("sNombre"), m));
    m_bd->Ejecutar_Sql(QStringLiteral("CREATE TABLE BdLibros (Id %1, sTitulo %2, pAutor %3, fPrestado %4, VecesVista %3, "
                                      "FechaModif %5)")
                           .arg(t(tTipoCampo::AutoInc), t(tTipoCampo::String, 10), t(tTipoCampo::Integer),
                                t(tTipoCampo::Boolean), t(tTipoCampo::DateTime)));
    m_bd->Ejecutar_Sql(QStringLiteral("CREATE TABLE BdCapitulos (Id %1, pLibro %2, sNombre %3)")
                           .arg(t(tTipoCampo::AutoInc), t(tTipoCampo::Integer), t(tTipoCampo::String, 30)));
    m_bd->Ejecutar_Sql(QStringLiteral("INSERT INTO BdAutores (sNombre) VALUES ('Álvarez'), ('Pérez'), ('Núñez')"));
    m_bd->Ejecutar_Sql(QStringLiteral(
        "INSERT INTO BdLibros (sTitulo, pAutor, fPrestado, VecesVista) VALUES ('Uno', 1, True, 3), ('Dos', 2, False, 0), "
        "('Tres', NULL, NULL, NULL), ('Cuatro', 1, NULL, 5)"));
    m_bd->Ejecutar_Sql(QStringLiteral("INSERT INTO BdCapitulos (pLibro, sNombre) VALUES (1, 'a'), (1, 'b'), (2, 'c')"));
}
