// The first-run rows of older programs put into English.
#include "data/FilasPrimeraEjecucion.h"

#include "data/EstructuraBd.h"
#include "platform/db/Conexion.h"
#include "platform/db/TransaccionBd.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFilasPrimeraEjecucion, "tevo.data.firstrun", QtWarningMsg)

namespace {
struct tFilaTraducida {
    const char* Tabla;
    int Funcion;  // the kind of group the row is, in a table that holds several; 0 where it holds one
    const char* Espanol;
    const char* Ingles;
};
// The 1.70 rows of older programs: the storage type added in Spanish beside the basic list's
// English one, and the music groups and music types a first run put into their empty lists.
const tFilaTraducida kFilas[] = {
    {"BdTipoSoporte", 0, "Vinilo", "Vinyl"},
    {"BdGrupos", 22, "Música clásica", "Classical music"},
    {"BdGrupos", 22, "Música melódica", "Easy listening"},
    {"BdGrupos", 22, "Música de relajación", "Relaxing music"},
    {"BdGrupos", 22, "Mí música favorita", "My favorite music"},
    {"BdGrupos", 44, "Álbum completo", "Full album"},
    {"BdGrupos", 44, "Maqueta", "Demo"},
    {"BdGrupos", 44, "Mezcla", "Mix"},
    {"BdGrupos", 44, "Recopilatorio", "Compilation"},
    {"BdGrupos", 44, "Sencillo", "Single"},
    {"BdGrupos", 44, "Grandes éxitos", "Greatest hits"},
    {"BdGrupos", 44, "Concierto en vivo", "Live concert"},
};

bool Existe_Tabla(tConexion& C, const QString& Tabla) {
    for (const QString& t : C.Tablas())
        if (t.compare(Tabla, Qt::CaseInsensitive) == 0) return true;
    return false;
}
}  // namespace

int Traducir_Filas_Primera_Ejecucion(tConexion& C) {
    int hechas = 0;
    tTransaccionBd transaccion(C);
    for (const tFilaTraducida& f : kFilas) {
        const QString tabla = QString::fromLatin1(f.Tabla);
        if (!Existe_Tabla(C, tabla)) continue;
        const QString espanol = QString::fromUtf8(f.Espanol), ingles = QString::fromUtf8(f.Ingles);
        // A group is looked for among the groups of its own kind only: the same name may be a
        // music type and a film type.
        const QString de_su_clase = f.Funcion ? QStringLiteral(" AND pFuncion = %1").arg(f.Funcion) : QString();
        // Exactly the first-run row: its name as written then, no notes of the user's.
        const QVariant vieja =
            C.Valor(QStringLiteral("SELECT Id FROM %1 WHERE sNombre = ? AND (mNotas IS NULL OR mNotas = '')%2")
                        .arg(tabla, de_su_clase),
                    {espanol});
        if (!vieja.isValid() || vieja.isNull()) continue;
        // The unique name index compares without case: so does the look for the English row.
        const QVariant nueva =
            C.Valor(QStringLiteral("SELECT Id FROM %1 WHERE UPPER(sNombre) = UPPER(?) AND Id <> ?%2")
                        .arg(tabla, de_su_clase),
                    {ingles, vieja});
        if (!nueva.isValid() || nueva.isNull()) {
            C.Ejecutar(QStringLiteral("UPDATE %1 SET sNombre = ? WHERE Id = ?").arg(tabla), {ingles, vieja});
        } else {
            // Every field of the schema that holds a key of this table moves to the English row
            // before the Spanish one goes: no record is left pointing nowhere.
            for (const TablaBd& t : Tablas_Bd()) {
                for (const CampoBd& c : t.Campos) {
                    if (c.Tabla_Referencia.compare(tabla, Qt::CaseInsensitive) != 0 || !Existe_Tabla(C, t.Nombre))
                        continue;
                    C.Ejecutar(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(t.Nombre, c.Nombre),
                               {nueva, vieja});
                }
            }
            C.Ejecutar(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(tabla), {vieja});
        }
        qCInfo(lcFilasPrimeraEjecucion) << tabla << espanol << "->" << ingles;
        ++hechas;
    }
    transaccion.Commit();
    return hechas;
}
