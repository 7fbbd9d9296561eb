// A throwaway database for the engine tests: a SQLite file in a temporary folder, or a fresh
// database on the test PostgreSQL server of ./test.sh (dropped again at the end).
#pragma once
#include "platform/db/BaseDatos.h"

#include <QTemporaryDir>
#include <memory>

class tBdPrueba {
   public:
    // Motor "sqlite" or "postgres"; Disponible() is false when the server is not there.
    explicit tBdPrueba(const QString& Motor);
    ~tBdPrueba();
    bool Disponible() const { return bool(m_bd); }
    tBaseDatos& Bd() { return *m_bd; }
    tSesion& Sesion() { return *m_sesion; }
    // Another session and database on the same data (a second user).
    std::unique_ptr<tBaseDatos> Otra_Conexion(tSesion& Sesion);
    // The small books schema of the tests, in each engine's DDL.
    void Crear_Esquema();
    // From now on the server's databases of this test program are handed on instead of dropped:
    // a fixture that goes empties its database (its schema dropped and made again, the sessions
    // still on it ended) for the next fixture, which finds it as empty as a new one. A suite of
    // many small rows on the server spends most of its time making and dropping databases
    // otherwise. A database that cannot be emptied is dropped.
    static void Reutilizar_Bases_Servidor();

   private:
    QTemporaryDir m_dir;
    std::unique_ptr<tSesion> m_sesion;
    std::unique_ptr<tBaseDatos> m_bd;
    QString m_nombre_pg;
};
