// Counting the records that refer to a row, from the schema's references.
#include "data/ReferenciasRegistro.h"

#include "data/CarpetasTrabajo.h"
#include "data/EstructuraBd.h"
#include "data/NombreRegistros.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Conexion.h"

#include <QSet>

// Finds which schema tables hold rows pointing at a given record, and turns those counts into the
// text of a deletion question. The counting walks the schema, skips tables that this database does
// not have, and gathers the matching conditions of a table into a single count query. The
// resulting list goes to Texto_Borrar_Usado, which has Texto_Referencias word it. An unknown table
// name gives an empty list, the same answer as a record nobody uses.
QVector<trReferencia> Referencias_Registro(tBaseDatos& Bd, const QString& Tabla, qint64 Id, bool Sin_Propia) {
    QVector<trReferencia> r;
    const TablaBd* destino = Buscar_Tabla_Bd(Tabla);
    if (!destino) return r;
    QSet<QString> presentes;
    for (const QString& t : Bd.Tablas()) presentes.insert(t.toLower());
    // The functions whose records live in this table, for the loans and attachments.
    QStringList funciones;
    // More than one function number may map to this table, so the matches are gathered and later
    // written into the SQL as a plain "in" list.
    for (int f = 1; f <= 49; ++f)
        if (Nombre_Tabla_Funcion(quint8(f)).compare(destino->Nombre, Qt::CaseInsensitive) == 0)
            funciones << QString::number(f);
    tConexion& c = Bd.Conexion();
    for (const TablaBd& t : Tablas_Bd()) {
        if (!presentes.contains(t.Nombre.toLower())) continue;
        if (Sin_Propia && &t == destino) continue;
        QStringList condiciones;
        for (const CampoBd& f : t.Campos)
            if (f.Tabla_Referencia.compare(destino->Nombre, Qt::CaseInsensitive) == 0)
                condiciones << QStringLiteral("%1 = ?").arg(f.Nombre);
        if (!funciones.isEmpty() && t.Campo(QStringLiteral("pRegistro")) && t.Campo(QStringLiteral("pFuncion")))
            condiciones << QStringLiteral("(pRegistro = ? and pFuncion in (%1))").arg(funciones.join(QLatin1String(", ")));
        if (condiciones.isEmpty()) continue;
        QVariantList parametros;
        // Each condition holds exactly one placeholder, so two key fields plus the pRegistro
        // condition bind Id three times. Joined by "or", a row matching through two fields still
        // counts once.
        for (int i = 0; i < condiciones.size(); ++i) parametros << Id;
        const qint64 n = c.Valor(QStringLiteral("select count(*) from %1 where %2")
                                     .arg(t.Nombre, condiciones.join(QLatin1String(" or "))),
                                 parametros)
                             .toLongLong();
        if (n > 0) r << trReferencia{t.Nombre, n};
    }
    return r;
}

QString Texto_Referencias(const QVector<trReferencia>& Referencias) {
    QStringList partes;
    for (const trReferencia& x : Referencias) partes << Nombre_Registros(x.Tabla, x.Registros);
    // Zero parts give an empty string and one part stands alone; three give "A, B and C".
    if (partes.size() < 2) return partes.value(0);
    const QString ultima = partes.takeLast();
    return partes.join(QLatin1String(", ")) + QStringLiteral(" and ") + ultima;
}

QString Texto_Borrar_Usado(const QString& Nombre, const QVector<trReferencia>& Referencias) {
    // The total spans the tables: one row in each of two tables makes 2, hence "those records".
    qint64 total = 0;
    for (const trReferencia& x : Referencias) total += x.Registros;
    const QString sujeto = Nombre.isEmpty() ? QStringLiteral("This record") : QStringLiteral("\"%1\"").arg(Nombre);
    return QStringLiteral("%1 is used by %2.\r\rIf you delete it, %3 will show this field empty.\r\r"
                          "Do you want to DELETE it?")
        .arg(sujeto, Texto_Referencias(Referencias), total == 1 ? QStringLiteral("that record")
                                                                  : QStringLiteral("those records"));
}
