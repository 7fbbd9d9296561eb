// The database of a session: in single-user mode one SQLite file in the data folder
// (Directory), in multi-user mode a PostgreSQL database on the session's server
// (RemoteDatabase). Closing it closes every dataset on it. It also offers the engine's table
// services: table list by mask, physical record count, repair, optimise, buffer flush, adding
// a field, exclusive use.
#pragma once
#include "platform/db/Conexion.h"
#include "platform/db/Sesion.h"

#include <QHash>
#include <memory>

class tDataset;

class tBaseDatos {
   public:
    // The one database file in the data folder that holds every table of the local data.
    static inline const QString kFicheroLocal = QStringLiteral("Colecciones.db");

    tBaseDatos(tSesion& Sesion, const QString& Nombre);
    ~tBaseDatos();
    tBaseDatos(const tBaseDatos&) = delete;
    tBaseDatos& operator=(const tBaseDatos&) = delete;

    QString DatabaseName;
    QString Directory;       // local
    QString RemoteDatabase;  // remote
    bool CrearSiFalta = false;  // a new empty file is made when the folder has none (schema builder)

    void Open();
    void Close();
    bool Connected() const { return bool(m_conexion); }
    tSesion& Session() const { return m_sesion; }
    tMotor Motor() const;
    tConexion& Conexion();
    QString Fichero_Local() const;

    // Runs statements in the system's SQL (the dialect adapter gives them this engine's meaning).
    qint64 Ejecutar_Sql(const QString& Sql, const QVariantList& Parametros = {});

    QStringList Tablas(const QString& Mascara = QStringLiteral("*"));
    qint64 Num_Registros_Fisicos(const QString& Tabla);
    void Reparar_Tabla(const QString& Tabla);
    void Optimizar_Tabla(const QString& Tabla);
    void Vaciar_Buffers();
    void Anadir_Campo(const QString& Tabla, const QString& Campo, tTipoCampo Tipo, int Tamano);
    // Single-user: takes the file for this process alone; multi-user: refuses while another
    // session uses the database. Both raise ERROR_BD_EN_USO.
    void Abrir_Exclusivo();

    void StartTransaction();
    void Commit();
    void Rollback();

    // Datasets tell their database they exist, so that closing it closes them.
    void Registrar(tDataset* D);
    void Quitar(tDataset* D);
    const std::vector<tDataset*>& Datasets() const { return m_datasets; }

    // A table name as the engine sees it: only names of the schema's form get through.
    QString Nombre_Tabla_Valido(const QString& Tabla) const;
    // Whether the table has a column of that name (names compare without regard to case); false
    // when there is no such table. The engine is asked once per table while the database stays
    // open (a changed structure is asked again).
    bool Tiene_Columna(const QString& Tabla, const QString& Columna);
    // A table's order on Campos (its column names), key by key, as an index of the table can
    // serve it: of the index whose first keys match most of Campos, each key that compares
    // without regard to case sorts its column so ("sNombre COLLATE TEVO_NOCASE"); the other
    // columns stay as they are. An order no index can serve would make the engine sort every row
    // to give the first. The engine is asked once per table while the database stays open (a
    // changed structure is asked again).
    QStringList Orden_Por_Indices(const QString& Tabla, const QStringList& Campos);

   private:
    tSesion& m_sesion;
    std::unique_ptr<tConexion> m_conexion;
    std::vector<tDataset*> m_datasets;
    QHash<QString, QStringList> m_columnas;  // lower-cased table -> its lower-cased column names
    // An index's key columns, in order: the lower-cased column name (empty for an expression of
    // anything else) and whether it is keyed without regard to case.
    struct tClaveIndice {
        QString Columna;
        bool Sin_Caso;
    };
    // Lower-cased table -> the key columns of each of its indexes that can serve an order (a
    // partial index serves only the rows of its own condition).
    QHash<QString, std::vector<std::vector<tClaveIndice>>> m_indices;
    const std::vector<std::vector<tClaveIndice>>& Indices(const QString& Tabla);
};
