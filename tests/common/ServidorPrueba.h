// A collection database on the test PostgreSQL server of ./test.sh prepared as a real server is:
// the whole schema, the control record, the group roles and grants, and the users a test adds
// through the same routine the administration program uses. Everything it made (database, login
// roles, access rules) goes again at the end.
#pragma once

#include "data/ServidorMultiusuario.h"
#include "platform/db/ConexionPostgres.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// A user named Nombre with the rights of the letters in Derechos (A administrator, X auxiliary
// tables, C create, M modify, E delete, P print), bound to Ip when one is given.
tUsuarioRed Usuario_Prueba(const QString& Nombre, const QString& Derechos, const QString& Ip = QString());

class tServidorPrueba {
   public:
    // Disponible() is false when no test server is there (the suite then skips).
    tServidorPrueba(const QString& Version_Admin = QStringLiteral("2.30"), const QString& Version_Min = QStringLiteral("3.00"));
    ~tServidorPrueba();
    bool Disponible() const { return m_disponible; }
    const QString& Base_Datos() const { return m_bd; }
    // The superuser's connection to the database (opened again after Cerrar_Admin).
    tConexionPostgres& Admin();
    // Closes that connection (a database with a session connected can be neither copied nor renamed).
    void Cerrar_Admin() { m_admin.reset(); }
    // Drops the databases earlier restores of this database kept (also done at the end).
    void Quitar_Bases_Restauracion();
    // The superuser's connection to the server's maintenance database: one kept for the whole
    // test program (a new session costs the server more than most statements a test sends).
    std::shared_ptr<tConexionPostgres> Mantenimiento() const;
    // A user name unique to this run (role names are shared by the whole server).
    QString Nombre(const QString& Base) const { return Base + m_sufijo; }
    // Adds or updates a user through Aplicar_Derechos_Usuario.
    void Usuario(const tUsuarioRed& U, const QString& Password);
    // A login role made some other way (Crear_Primer_Administrador), removed with the rest.
    void Registrar(const QString& Usuario);
    // The connection details of a user to this database (address 127.0.0.1).
    tDatosConexionPostgres Datos(const QString& Usuario, const QString& Password) const;
    // An administrator of the program who may back up and restore (the restores' routines
    // installed); the result is its name.
    QString Administrador_Backup(const QString& Password);
    // Opens a connection as a user; throws tExcepcionBd as the program would see it.
    std::unique_ptr<tConexionPostgres> Conectar(const QString& Usuario, const QString& Password) const;
    // The server's access-rules file, read between two of its writers (every database's writer
    // takes the same lock).
    QString Fichero_Reglas();
    // The file rewritten by Cambio under the writers' lock, as the server's administrator edits
    // it by hand, and loaded.
    void Reescribir_Reglas(const std::function<QString(const QString&)>& Cambio);
    // The first and last lines of this database's block in that file.
    QString Inicio_Bloque() const;
    QString Fin_Bloque() const;

   private:
    QString m_bd, m_sufijo;
    bool m_disponible = false;
    std::unique_ptr<tConexionPostgres> m_admin;
    std::vector<QString> m_usuarios;
};
