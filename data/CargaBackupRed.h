// Loading the rows of a server archive into the restore's new database.
//
// An archive is outside input: its table of contents and every statement in it are text that
// anyone can write, and pg_restore would send them to the server as they stand. So pg_restore
// never connects: it only writes the archive's rows as a script (--data-only --file=-), and the
// script is read here and accepted only in the form pg_restore gives an archive of this program.
// Outside the rows: blank lines, comments, pg_restore's own settings ("SET name = value;" with a
// plain value, and exactly "SELECT pg_catalog.set_config('search_path', '', false);") and the
// marks it sets around its script ("\restrict key", "\unrestrict key"). Each table's rows open
// with exactly "COPY <schema>.<table> (<columns>) FROM stdin;", the table being the one of the
// list's next entry and the columns columns of that table in the program's structure, each once,
// and they end with a line "\.". Anything else refuses the whole archive.
//
// Nothing of the script is sent as a statement: the rows go as data of a COPY this program writes
// from its own names of the table and its columns, on one connection, in the caller's transaction,
// as the loading role, which may only insert into the restore database's tables (granted there for
// the load and taken back after it; the live database never grants it anything).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TablaBd;
class tConexionPostgres;

// The group the rows are loaded as (NOLOGIN; administrators are its members).
inline constexpr char GRUPO_CARGA_BACKUP[] = "tevo_carga";

// The script's checker, one line at a time (without its line break).
class tLectorGuionVolcado {
   public:
    enum class tLinea { Fuera, Inicio, Fila, Fin };
    // Tablas: the tables of the list's data entries, in the list's order.
    explicit tLectorGuionVolcado(const QStringList& Tablas);
    // What the line is; throws tExcepcionBd (with the line) when it has no place in the script.
    tLinea Leer(const QByteArray& Linea);
    // At the script's end: throws when it ended inside a table's rows or without every table's.
    void Terminar() const;
    // The table and (the program's names of) the columns of the rows opened last.
    const TablaBd& Tabla() const { return *m_tabla; }
    const QStringList& Campos() const { return m_campos; }
    // The encoding the script's rows are written in (its client_encoding setting).
    const QString& Codificacion() const { return m_codificacion; }

   private:
    [[noreturn]] void Rechazar(const QByteArray& Linea) const;
    QStringList m_tablas;
    int m_siguiente = 0;
    bool m_dentro = false;
    const TablaBd* m_tabla = nullptr;
    QStringList m_campos;
    QString m_codificacion = QStringLiteral("UTF8");
};

// Loads a script into N (the restore's new database) inside the transaction the caller opened:
// construct, give it every line of the script, then Terminar. A failure at any line throws and
// leaves the transaction to be rolled back (a COPY under way is abandoned first).
class tCargaGuionVolcado {
   public:
    tCargaGuionVolcado(tConexionPostgres& N, const QStringList& Tablas);
    ~tCargaGuionVolcado();
    tCargaGuionVolcado(const tCargaGuionVolcado&) = delete;
    tCargaGuionVolcado& operator=(const tCargaGuionVolcado&) = delete;
    void Linea(const QByteArray& L);
    void Terminar();
    int Tablas_Cargadas() const { return m_cargadas; }

   private:
    void Vaciar();
    tConexionPostgres& m_n;
    tLectorGuionVolcado m_lector;
    QString m_esquema, m_codificacion;
    QByteArray m_pendiente;
    int m_cargadas = 0;
};

// The loading role and the routines that give it, and take back from it, the right to insert
// into a restore database's tables (superuser; Coleccion: the collection database, where the
// routines live and from where a restore database copies them).
void Instalar_Funciones_Carga_Backup_Red(tConexionPostgres& Coleccion);
