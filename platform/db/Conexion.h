// One open connection to a database product, as the engine needs it: statements with bound
// "?" parameters, rows read from any offset on (page-wise reading), inserted keys, per-record
// locks and the table list. Values travel as QVariant: null, qint64, bool, double, QString,
// QDate, QTime, QDateTime, QByteArray.
#pragma once
#include "platform/db/TiposCampo.h"

#include <QStringList>
#include <QVariantList>
#include <memory>

// Rows of one running statement, from the row it was opened at.
class tLectorFilas {
   public:
    virtual ~tLectorFilas() = default;
    virtual const std::vector<tColumna>& Columnas() const = 0;
    // False when there are no more rows.
    virtual bool Siguiente(tFila& Fila) = 0;
};

// A reader holding rows it read only part of, from a statement still running on a connection.
// SQLite leaves it open whether a running statement shows what its own connection writes after
// it started, and a statement left running keeps another connection to the file from writing.
// So such a reader reads its rows to their end before any write by any connection of this
// thread: it then holds exactly what it would have held had it read them all at once, and the
// file is as free for the writer as it would have been then.
class tLecturaAMedias {
   public:
    // Reads the rest from the running statement now (must not throw: a reader that cannot read
    // drops what it held part of, and reads it again when asked).
    virtual void Acabar_Lectura() = 0;
    // The connection goes away: the reader must no longer tell it anything.
    virtual void Conexion_Cerrada() = 0;

   protected:
    ~tLecturaAMedias() = default;
};

class tConexion {
   public:
    virtual ~tConexion();
    virtual tMotor Motor() const = 0;
    // Runs one statement already in the engine's dialect; the number of rows it changed.
    virtual qint64 Ejecutar(const QString& Sql, const QVariantList& Parametros = {}) = 0;
    // Opens the rows of a select from row Desde (0-based). Maximo is how many rows the caller
    // expects to read (a hint; -1 for all): a server fetches that many at once.
    virtual std::unique_ptr<tLectorFilas> Abrir_Lector(const QString& Sql, const QVariantList& Parametros,
                                                       qint64 Desde, qint64 Maximo) = 0;
    // Runs a statement the caller runs again and again with other values (rows written in
    // batches): the engine parses and plans it once per connection and keeps it. The number of
    // rows it changed. Engines without such a store run it as Ejecutar does.
    virtual qint64 Ejecutar_Preparada(const QString& Sql, const QVariantList& Parametros) { return Ejecutar(Sql, Parametros); }
    // Runs an INSERT and gives the generated value of the key field.
    virtual QVariant Insertar(const QString& Sql, const QVariantList& Parametros, const QString& Campo_Clave) = 0;
    // Per-record lock held by this connection (multi-user only; always granted on SQLite).
    virtual bool Intentar_Bloqueo(const QString& Tabla, qint64 Clave) = 0;
    virtual void Liberar_Bloqueo(const QString& Tabla, qint64 Clave) = 0;
    virtual QStringList Tablas() = 0;

    // Every write through this connection counts up, so open results know the data moved.
    quint64 Generacion() const { return m_generacion; }
    void Nueva_Generacion() { ++m_generacion; }

    // Readers of this connection with rows read part-way; each is told once, before the next
    // write, and then forgotten (it tells again if it stops part-way again). Kept per thread, as
    // a connection is used by one thread. False when there is no room: read the rows whole then.
    bool Anotar_Lectura(tLecturaAMedias* Lector);
    static void Quitar_Lectura(tLecturaAMedias* Lector);
    // Has every reader of this thread, on any connection, read to its end now: called before
    // each statement that may write.
    static void Acabar_Lecturas();

    // All rows of a small select.
    std::vector<tFila> Consultar(const QString& Sql, const QVariantList& Parametros = {});
    QVariant Valor(const QString& Sql, const QVariantList& Parametros = {});

   private:
    quint64 m_generacion = 0;
};
