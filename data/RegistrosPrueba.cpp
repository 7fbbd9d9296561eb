// Removal of the sample records, keeping every sample row a record of the user's still uses.
#include "data/RegistrosPrueba.h"

#include "data/CarpetasTrabajo.h"
#include "data/EstructuraBd.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dialecto.h"
#include "base/Cursores.h"

#include <QMap>
#include <algorithm>
#include <QSet>

namespace {

const QStringList& Listas_Basicas() {
    static const QStringList l{QStringLiteral("BdPaises"),        QStringLiteral("BdIdiomas"),
                               QStringLiteral("BdFormatos"),      QStringLiteral("BdTiposFichero"),
                               QStringLiteral("BdTipoSoporte"),   QStringLiteral("BdNiveles"),
                               QStringLiteral("BdValoraciones"),  QStringLiteral("BdEncuadernacion"),
                               QStringLiteral("BdPlataformas"),   QStringLiteral("BdTipoPrograma"),
                               QStringLiteral("BdTipoLicencia")};
    return l;
}

// The tables of the schema present in this database, and which of them carry the sample flag.
struct tMapa {
    QVector<const TablaBd*> Tablas;
    QSet<QString> Con_Prueba;  // lower-case names
};

tMapa Mapa(tBaseDatos& Bd) {
    tMapa m;
    QSet<QString> presentes;
    for (const QString& t : Bd.Tablas()) presentes.insert(t.toLower());
    for (const TablaBd& t : Tablas_Bd()) {
        if (!presentes.contains(t.Nombre.toLower())) continue;
        m.Tablas << &t;
        if (t.Campo(QStringLiteral("fPrueba")) && Bd.Tiene_Columna(t.Nombre, QStringLiteral("fPrueba")))
            m.Con_Prueba.insert(t.Nombre.toLower());
    }
    return m;
}

// The rows of a table that stay: all of them when it has no sample flag.
QString Se_Queda(const tMapa& m, const QString& Tabla) {
    return m.Con_Prueba.contains(Tabla.toLower()) ? QStringLiteral("(fPrueba IS NULL OR fPrueba = False)")
                                                  : QStringLiteral("(1 = 1)");
}

// A sample row referred to by a row that stays loses its mark and stays with it; repeated until
// nothing changes, since a kept row may keep others in turn (a kept topic keeps its subject).
// Rows that refer to each other and are all samples (a sample book and its sample loan) go
// together.
void Marcar_Usados(tBaseDatos& Bd, const tMapa& m) {
    for (const QString& t : Listas_Basicas())
        if (m.Con_Prueba.contains(t.toLower()))
            Bd.Ejecutar_Sql(QStringLiteral("update %1 set fPrueba = False where fPrueba = True").arg(t));
    struct tRef {
        QString Origen, Campo, Destino, Condicion;
    };
    QVector<tRef> refs;
    for (const TablaBd* t : m.Tablas) {
        for (const CampoBd& c : t->Campos)
            if (!c.Tabla_Referencia.isEmpty() && m.Con_Prueba.contains(c.Tabla_Referencia.toLower()))
                refs << tRef{t->Nombre, c.Nombre, c.Tabla_Referencia, QString()};
        // Loans and attachments name their item by function number and key.
        if (t->Campo(QStringLiteral("pRegistro")) && t->Campo(QStringLiteral("pFuncion"))) {
            QMap<QString, QStringList> funciones;
            for (int f = 1; f <= 49; ++f) {
                const QString destino = Nombre_Tabla_Funcion(quint8(f));
                if (!destino.isEmpty() && m.Con_Prueba.contains(destino.toLower())) funciones[destino] << QString::number(f);
            }
            for (auto i = funciones.cbegin(); i != funciones.cend(); ++i)
                refs << tRef{t->Nombre, QStringLiteral("pRegistro"), i.key(),
                             QStringLiteral(" and pFuncion in (%1)").arg(i.value().join(QLatin1String(", ")))};
        }
    }
    for (int vuelta = 0; vuelta < 1000; ++vuelta) {
        qint64 cambios = 0;
        for (const tRef& r : refs)
            cambios += Bd.Ejecutar_Sql(
                QStringLiteral("update %1 set fPrueba = False where fPrueba = True and Id in "
                               "(select %2 from %3 where %2 is not null and %4%5)")
                    .arg(r.Destino, r.Campo, r.Origen, Se_Queda(m, r.Origen), r.Condicion));
        if (cambios == 0) break;
    }
}

QVector<trTablaPrueba> Contar(tBaseDatos& Bd, const tMapa& m) {
    QVector<trTablaPrueba> r;
    for (const TablaBd* t : m.Tablas) {
        if (!m.Con_Prueba.contains(t->Nombre.toLower())) continue;
        const QString sql = QStringLiteral("select count(*) from %1 where fPrueba = True").arg(t->Nombre);
        // The count is read on the connection: the adapter gives the Boolean its engine's form first.
        const qint64 n = Bd.Conexion().Valor(Dialecto::Traducir(sql, Bd.Motor()).Sql).toLongLong();
        if (n > 0) r << trTablaPrueba{t->Nombre, n};
    }
    return r;
}

// Runs the marking and, when Borrar, the deletes, inside one transaction; the marking alone is
// undone afterwards when only the counts were asked for.
QVector<trTablaPrueba> Ejecutar(tBaseDatos& Bd, bool Borrar) {
    tCursorEspera cursor;
    const tMapa m = Mapa(Bd);
    QVector<trTablaPrueba> r;
    Bd.StartTransaction();
    try {
        Marcar_Usados(Bd, m);
        r = Contar(Bd, m);
        if (Borrar) {
            // An album kept for a song of the user's loses its sample songs: its song count,
            // which the album's editor keeps on every save, follows them. Other albums keep
            // theirs as they are.
            if (m.Con_Prueba.contains(QStringLiteral("bdmusicacanciones")) &&
                std::any_of(m.Tablas.cbegin(), m.Tablas.cend(), [](const TablaBd* T) {
                    return T->Nombre.compare(QLatin1String("BdMusica"), Qt::CaseInsensitive) == 0;
                }))
                Bd.Ejecutar_Sql(QStringLiteral(
                    "update BdMusica set NumCanciones = (select count(*) from BdMusicaCanciones c where c.pAlbum = BdMusica.Id "
                    "and (c.fPrueba IS NULL OR c.fPrueba = False)) "
                    "where Id in (select pAlbum from BdMusicaCanciones where fPrueba = True and pAlbum is not null)"));
            for (const trTablaPrueba& t : r) Bd.Ejecutar_Sql(QStringLiteral("delete from %1 where fPrueba = True").arg(t.Tabla));
            Bd.Commit();
        } else {
            Bd.Rollback();
        }
    } catch (...) {
        try {
            Bd.Rollback();
        } catch (...) {
            // The connection is gone; the server has undone the transaction with it.
        }
        throw;
    }
    return r;
}

}  // namespace

bool Es_Lista_Basica(const QString& Tabla) { return Listas_Basicas().contains(Tabla, Qt::CaseInsensitive); }

QVector<trTablaPrueba> Registros_Prueba_A_Borrar(tBaseDatos& Bd) { return Ejecutar(Bd, false); }

QVector<trTablaPrueba> Borrar_Registros_Prueba(tBaseDatos& Bd) { return Ejecutar(Bd, true); }
