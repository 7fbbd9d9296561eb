// Adding the names of multi-name text fields to their reference tables.
#include "catalogues/common/AnadirNombres.h"

#include "platform/db/Campo.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dataset.h"
#include "platform/db/Dialecto.h"
#include "platform/db/ErroresMotor.h"
#include "platform/db/Query.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcNombres, "tevo.catalogues.nombres")

struct tExistente {
    qint64 Id = -1;
    qint64 Actividad = 0;
};

// The row of that name (as the unique index compares: capitals, accents kept), if any.
tExistente Buscar(tConexion& C, const tDestinoNombres& D, const QString& Nombre) {
    QString sql = QStringLiteral("SELECT Id%1 FROM %2 WHERE %3")
                      .arg(D.Rol >= 0 ? QStringLiteral(", Actividad") : QString(), D.Tabla, Condicion_Nombre_Igual(C.Motor()));
    QVariantList p{Nombre};
    if (D.Por_Funcion) {
        sql += QStringLiteral(" AND pFuncion = ?");
        p << D.Funcion;
    }
    tExistente r;
    const auto filas = C.Consultar(sql, p);
    if (!filas.empty()) {
        r.Id = filas.front()[0].toLongLong();
        if (D.Rol >= 0) r.Actividad = filas.front()[1].toLongLong();
    }
    return r;
}

bool Es_Clave_Duplicada(const std::exception& e) {
    const auto* b = dynamic_cast<const EErrorBaseDatos*>(&e);
    return b && b->Codigo == CodigosErrorBd::ERROR_CLAVE_DUPLICADA;
}
}  // namespace

QString Condicion_Nombre_Igual(tMotor Motor) {
    // Both sides in the index's collation: SQLite compares with it and takes the index; on
    // PostgreSQL both become the key expression the index is built on. The name is bound once
    // (the key expression names its text twice), so it is taken in a one-row select.
    return Dialecto::Traducir(QStringLiteral("sNombre COLLATE TEVO_NOCASE = (SELECT n COLLATE TEVO_NOCASE FROM "
                                             "(SELECT CAST(? AS VARCHAR(100)) AS n) AS p)"),
                              Motor)
        .Sql;
}

QStringList Nombres_De_Texto(const QString& Texto) {
    QStringList r;
    for (QString p : Texto.split(QLatin1Char(','))) {
        p = p.trimmed();
        const int abre = p.indexOf(QLatin1Char('('));
        if (abre >= 0 && p.endsWith(QLatin1Char(')')) && p.indexOf(QLatin1Char(')')) > abre) p = p.left(abre).trimmed();
        if (!p.isEmpty()) r << p;
    }
    return r;
}

void Anadir_Rol_Persona(tQuery& Vivo, const QString& Tabla, qint64 Id, qint64 Bit) {
    if (Vivo.Active()) Vivo.Close();
    // The key is a number from the database: no text of the user's reaches the statement.
    Vivo.SQL = QStringList{QStringLiteral("select * from %1 where Id = %2").arg(Tabla).arg(Id)};
    Vivo.Open();
    const auto cerrar = [&Vivo] {
        if (Vivo.State() == dsEdit || Vivo.State() == dsInsert) Vivo.Cancel();
        Vivo.Close();
    };
    try {
        if (!Vivo.IsEmpty()) {
            Vivo.Edit();
            tCampo& a = Vivo.FieldByName(QStringLiteral("Actividad"));
            if (!(a.AsInteger() & Bit)) {
                a.SetValue(a.AsInteger() | Bit);
                Vivo.Post();
            } else {
                Vivo.Cancel();
            }
        }
    } catch (...) {
        cerrar();
        throw;
    }
    cerrar();
}

tResultadoNombres Anadir_Nombres(tConexion& Conexion, const QString& Texto, const tDestinoNombres& Destino) {
    tResultadoNombres r;
    const qint64 bit = Destino.Rol >= 0 ? (qint64(1) << Destino.Rol) : 0;
    for (const QString& nombre : Nombres_De_Texto(Texto)) {
        try {
            tExistente e = Buscar(Conexion, Destino, nombre);
            if (e.Id < 0 && Destino.Datos) {
                tDataset& d = *Destino.Datos;
                try {
                    if (!d.Active()) d.Open();
                    d.Append();
                    d.FieldByName(QStringLiteral("sNombre")).SetValue(nombre);
                    if (Destino.Funcion != 0) d.FieldByName(QStringLiteral("pFuncion")).SetValue(Destino.Funcion);
                    if (bit) d.FieldByName(QStringLiteral("Actividad")).SetValue(bit);
                    d.Post();
                    ++r.Insertados;
                    continue;
                } catch (const std::exception& x) {
                    if (d.State() == dsInsert || d.State() == dsEdit) d.Cancel();
                    // Another user added that name meanwhile: it is there now, as wanted.
                    if (!Es_Clave_Duplicada(x)) throw;
                    e = Buscar(Conexion, Destino, nombre);
                }
            }
            if (e.Id >= 0 && bit && !(e.Actividad & bit) && Destino.Anadir_Rol) {
                Destino.Anadir_Rol(e.Id, bit);
                ++r.Roles;
            }
        } catch (const std::exception& x) {
            ++r.Fallos;
            qCWarning(lcNombres, "adding \"%s\" to %s: %s", qPrintable(nombre), qPrintable(Destino.Tabla), x.what());
        }
    }
    return r;
}
