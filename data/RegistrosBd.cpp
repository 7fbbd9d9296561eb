// The tables behind the datasets, their record counts and deletes across tables.
#include "data/RegistrosBd.h"

#include "data/TextoSql.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/db/TextoEspanol.h"
#include "base/Avisos.h"
#include "base/Cursores.h"

#include <algorithm>

namespace {
// Finds the table behind a dataset from its class, name or SQL text, counts that table's records,
// and deletes by condition across a whole database. The in-memory form built here marks tables
// whose count comes from the open query instead of a count statement. Borrar_Registros_Bd works on
// the database's own table list, one savepoint a table inside a single transaction.
QString Forma_Memoria(const QString& Nombre) { return QStringLiteral("\"\\memory\\%1\"").arg(Nombre); }

// The table lacks a field the condition names (PostgreSQL's undefined_column; SQLite tells it
// only in its message). Any other failure is a real one.
bool Falta_Campo(const tExcepcionBd& E) {
    // The general code must be ERROR_NINGUNO, so a failure that has a code of its own, such as a
    // lock, is not taken for a missing field.
    return E.Codigo() == CodigosErrorBd::ERROR_NINGUNO &&
           (E.Codigo_Nativo() == QLatin1String("42703") || E.Mensaje().startsWith(QLatin1String("no such column")));
}
}  // namespace

QString Nombre_Tabla_Bd(const tDataset& Dataset) {
    QString r;
    if (const auto* t = dynamic_cast<const tTabla*>(&Dataset)) {
        const QString bd = t->Database() ? TextoEspanol::Mayusculas(t->Database()->DatabaseName) : QString();
        // Position 0 or 1 accepts the name with or without one leading character, such as a
        // backslash.
        const int m = bd.indexOf(QLatin1String("MEMORY"));
        r = (m == 0 || m == 1) ? Forma_Memoria(t->TableName) : t->TableName;
    } else {
        // Relies on a three-letter prefix: "QryLibros" loses "Qry" and becomes "BdLibros".
        r = QStringLiteral("Bd") + Dataset.Name().mid(3);
        const auto* q = dynamic_cast<const tQuery*>(&Dataset);
        if (q && q->SQL.join(QLatin1Char('\n')).contains(QStringLiteral("\"\\memory\\") + r, Qt::CaseInsensitive))
            r = Forma_Memoria(r);
    }
    if (r.size() > 4 && r.right(4).compare(QLatin1String(".dat"), Qt::CaseInsensitive) == 0) r.chop(4);
    return r;
}

qint64 Num_Registros_Fisicos_Bd(tDataset& Dataset, qint64 Hasta) {
    QString tabla;
    if (auto* q = dynamic_cast<tQuery*>(&Dataset)) {
        tabla = Tabla_Sql(*q);
        if (tabla.contains(QLatin1String("\\memory"))) {
            const qint64 n = q->Active() ? q->RecordCount() : 0;
            return Hasta >= 0 ? std::min(n, Hasta) : n;
        }
    } else if (auto* t = dynamic_cast<tTabla*>(&Dataset)) {
        tabla = t->TableName;
        if (tabla.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive)) tabla.chop(4);
    }
    // A dataset that is neither a query nor a table also ends here, since its name was left empty.
    if (tabla.isEmpty() || !Dataset.Database()) {
        Avisar(QString(), QStringLiteral("Num_Registros_Fisicos_Bd: no table name found for\r") + Dataset.Name(),
               taAdvertencia);
        return -1;
    }
    if (Hasta < 0) return Dataset.Database()->Num_Registros_Fisicos(tabla);
    tBaseDatos& bd = *Dataset.Database();
    try {
        // The inner LIMIT ends the reading early: with Hasta at 100, a table of 50000 rows gives
        // 100. A result equal to Hasta therefore means "at least that many".
        return bd.Conexion()
            .Valor(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 LIMIT %2) AS t").arg(bd.Nombre_Tabla_Valido(tabla)).arg(Hasta))
            .toLongLong();
    } catch (const tExcepcionBd& e) {
        throw e.Con_Tabla(tabla);
    }
}

bool Borrar_Registros_Bd(tBaseDatos& Bd, const QString& Where, bool Mostrar_Resultado) {
    bool borrado = false;
    if (!Where.trimmed().isEmpty()) {
        tCursorEspera cursor;
        const QStringList tablas = Bd.Tablas();
        Bd.StartTransaction();
        try {
            for (const QString& t : tablas) {
                // A table that lacks the condition's fields fails alone: its savepoint is undone
                // and the transaction goes on (PostgreSQL would otherwise refuse every later delete).
                Bd.Ejecutar_Sql(QStringLiteral("SAVEPOINT borrar_registros"));
                try {
                    Bd.Ejecutar_Sql(QStringLiteral("delete from %1\nwhere %2").arg(Bd.Nombre_Tabla_Valido(t), Where));
                    // Set once the statement has run, even if it matched no row, so true does not
                    // prove that anything was deleted.
                    borrado = true;
                } catch (const tExcepcionBd& e) {
                    if (!Falta_Campo(e)) throw;
                    Bd.Ejecutar_Sql(QStringLiteral("ROLLBACK TO SAVEPOINT borrar_registros"));
                }
                // Needed on both paths: rolling back to a savepoint leaves it in place, and the
                // next table sets one with the same name.
                Bd.Ejecutar_Sql(QStringLiteral("RELEASE SAVEPOINT borrar_registros"));
            }
            Bd.Commit();
        } catch (...) {
            // A failing rollback is swallowed so that the caller gets the error that caused it.
            try {
                Bd.Rollback();
            } catch (...) {
                // The connection is gone; the server has undone the transaction with it.
            }
            throw;
        }
    }
    if (Mostrar_Resultado) {
        if (borrado) Avisar(QString(), QStringLiteral("The selected records have been deleted successfully"), taInformacion);
        else Avisar(QString(), QStringLiteral("An error has occurred while deleting the selected records"), taAdvertencia);
    }
    return borrado;
}

// Moves the dataset's cursor and leaves it past the last row; a caller that needs its old position
// must save it first.
QVector<qint64> Claves_Registros(tDataset& D) {
    QVector<qint64> r;
    D.First();
    while (!D.Eof()) {
        r << D.FieldByName(QStringLiteral("Id")).AsInteger();
        D.Next();
    }
    return r;
}
