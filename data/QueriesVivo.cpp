// Editing through the live twins of the browse queries: the twin's SQL for an editor, carrying a
// posted or deleted row into the canned browse result, and the support for copying a record
// (its loan state cleared, its key, its attachments).
#include "data/CarpetasTrabajo.h"
#include "data/CopiarCampos.h"
#include "data/ModuloDatos.h"
#include "data/ServiciosGrid.h"
#include "data/ParamBd.h"
#include "data/RefrescoBd.h"
#include "data/TextoSql.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/db/TransaccionBd.h"
#include "base/Avisos.h"
#include "base/Cursores.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcModuloDatos)

namespace {
const QString kId = QStringLiteral("Id");
// Without the list's order the twin reads the table in its key's order, which its primary key
// serves: the record an editor opens on is then found by key, where a result in no order is
// read through up to it (a second and more at a million books).
const QString kOrdenVivo = QStringLiteral("order by Id");

}  // namespace

void TFormModuloDatos::Asignar_Sql_Vivo(quint8 Funcion, int Modo, tQuery& Vivo) {
    const QString tabla = Nombre_Tabla_Funcion(Funcion);
    auto* lista = dynamic_cast<tQuery*>(Dataset_De_Funcion(Funcion));
    if (Vivo.Active()) Vivo.Close();
    if (Modo != meBorrar && lista && lista->Active()) {
        Vivo.SetFilter(lista->Filter());
        Vivo.SetFiltered(lista->Filtered());
        QStringList sql = lista->SQL;
        if (sql.isEmpty()) sql << QString();
        const QString seleccion = QStringLiteral("select * from ") + tabla;
        // Editing the list's record, from a list that selects its table's columns alone (and
        // so orders by them): the twin keeps that order, so its rows are the list's rows where
        // the list shows them, and the record is placed where the list stands instead of by
        // counting the rows before it in another order (the whole table read at a million
        // books). A list that brings lookup texts along may order by them, which the twin does
        // not have; a new record has no place in the list yet.
        const bool misma_orden =
            Modo == meEditar && sql[0].trimmed().compare(seleccion, Qt::CaseInsensitive) == 0;
        sql[0] = seleccion;
        const int orden = Linea_Order_By(*lista);
        if (orden > 0 && !misma_orden) sql.removeAt(orden);
        if (orden <= 0 || !misma_orden) sql << kOrdenVivo;
        Vivo.SQL = sql;
        if (misma_orden && orden > 0) Vivo.Tomar_Lugar(*lista);
    } else {
        Vivo.SetFiltered(false);
        Vivo.SQL = QStringList{QStringLiteral("select * from ") + tabla, kOrdenVivo};
    }
}

void TFormModuloDatos::QryVivo_BeforeDelete(tDataset& Vivo) {
    const tCampo* id = Vivo.FindField(kId);
    IdRegistroASincronizar = id && !id->IsNull() ? int(id->AsInteger()) : -1;
}

void TFormModuloDatos::QryVivo_AfterPost(tDataset& Vivo) {
    tDataset* lista = Query_Original(Vivo, m_lista);
    if (lista && lista->Active()) {
        const int pendiente = IdRegistroASincronizar;
        try {
            tSinRepintar sin_repintar(Grid_Modulo_Activo ? Grid_Modulo_Activo() : nullptr);
            const tCampo* fecha = Vivo.FindField(QStringLiteral("FechaModif"));
            if (fecha && !fecha->IsNull() && fecha->Value().toDateTime() == FechaUltimoPost)
                Replicar_Registro_Queries_Similares(Vivo, *lista, kId, Vivo.FieldByName(kId).AsInteger());
            else if (pendiente != -1)
                Replicar_Registro_Queries_Similares(Vivo, *lista, kId, pendiente);
        } catch (...) {
            IdRegistroASincronizar = -1;
            throw;
        }
    }
    IdRegistroASincronizar = -1;
}

void TFormModuloDatos::QryVivo_AfterDelete(tDataset& Vivo) {
    if (IdRegistroASincronizar == -1) {
        Avisar(QString(),
               QStringLiteral("The following error occurred writing to the database:\r\r%1")
                   .arg(QStringLiteral("IdRegistroASincronizar = -1")),
               taAdvertencia);
        return;
    }
    const int clave = IdRegistroASincronizar;
    IdRegistroASincronizar = -1;
    if (tDataset* lista = Query_Original(Vivo, m_lista)) Replicar_Registro_Queries_Similares(Vivo, *lista, kId, clave);
}

void TFormModuloDatos::Limpiar_Prestamo_Copia(tDataset& D) {
    if (D.State() != dsInsert || !D.CopyOnAppend) return;
    auto poner = [&](const char* Campo, const QVariant& Valor) {
        if (tCampo* c = D.FindField(QLatin1String(Campo))) c->SetValue(Valor);
    };
    poner("fPrestado", false);
    for (const char* c : {"pPrestamo", "pPrestadoA", "FechaPrestamo", "FechaLimiteDevolucion"}) poner(c, QVariant());
    poner("VecesPrestado", 0);
}

qint64 TFormModuloDatos::Id_Registro_Nuevo(quint8 Funcion, const QString& Titulo, const QDateTime& Momento) {
    Q_UNUSED(Momento);
    tCursorEspera cursor;
    try {
        // The editors post through the twin; the lookup-table editors through the table itself.
        tDataset* d = Dataset_De_Funcion(Funcion);
        if (tDataset* vivo = d ? Query_Vivo(*d, m_lista) : nullptr) d = vivo;
        const QVariant clave = d ? d->Ultima_Clave_Insertada() : QVariant();
        qint64 id = 0;
        if (clave.isValid() && !clave.isNull()) {
            // The key is checked against the title the editor saw, so a key left from another
            // insert is never taken for this one.
            tQuery q(*DbBds, QStringLiteral("QryIdNuevo"));
            q.SQL = QStringList{QStringLiteral("select * from ") + Nombre_Tabla_Funcion(Funcion),
                                QStringLiteral("where Id = ") + QString::number(clave.toLongLong())};
            q.Open();
            const tCampo* titulo = q.FindField(Campo_Titulo(Funcion));
            if (!q.IsEmpty() && (Titulo.isEmpty() || !titulo || titulo->AsString() == Titulo))
                id = q.FieldByName(kId).AsInteger();
            q.Close();
        }
        if (id == 0) Avisar(QString(), QStringLiteral("Record not found"), taAdvertencia);
        return id;
    } catch (const std::exception& e) {
        qCWarning(lcModuloDatos) << "Id_Registro_Nuevo:" << e.what();
        Avisar(QString(), QStringLiteral("The record you are trying to reach has been deleted by another user."),
               taAdvertencia);
        return 0;
    }
}

void TFormModuloDatos::Copiar_Blobs(quint8 Funcion, qint64 Origen, qint64 Nuevo) {
    if (Nuevo <= 0) return;
    tParamBd estado(*TblBlobs);
    tCursorEspera cursor;
    // A private query on the attachments of the source: appending to the table it walks would
    // make the new rows part of the walk.
    tQuery origen(*DbBds, QStringLiteral("QryBlobsOrigen"));
    origen.SQL = QStringList{QStringLiteral("select * from BdBlobs"),
                             QStringLiteral("where pFuncion = %1 and pRegistro = %2").arg(Funcion).arg(Origen),
                             QStringLiteral("order by Id")};
    origen.Open();
    if (!TblBlobs->Active()) TblBlobs->Open();
    // All the attachments or none: a failure half-way leaves the new record without copies
    // rather than with some of them.
    tTransaccionBd transaccion(*DbBds);
    for (origen.First(); !origen.Eof(); origen.Next()) {
        TblBlobs->Append();
        for (int i = 0; i < origen.FieldCount(); ++i) {
            const tCampo& c = origen.Fields(i);
            if (c.FieldName.compare(kId, Qt::CaseInsensitive) == 0) continue;
            if (tCampo* destino = TblBlobs->FindField(c.FieldName)) destino->SetValue(c.Value());
        }
        TblBlobs->FieldByName(QStringLiteral("pRegistro")).SetValue(Nuevo);
        TblBlobs->Post();
    }
    transaccion.Commit();
    origen.Close();
    estado.Restaurar();
}

void TFormModuloDatos::Borrar_Blobs(quint8 Funcion, qint64 Registro) {
    if (Registro <= 0) return;
    tCursorEspera cursor;
    try {
        DbBds->Ejecutar_Sql(QStringLiteral("delete from BdBlobs where pFuncion = ? and pRegistro = ?"),
                            {int(Funcion), Registro});
    } catch (const std::exception& e) {
        qCWarning(lcModuloDatos) << "Borrar_Blobs:" << e.what();
    }
}

void TFormModuloDatos::Borrar_Blobs_Funcion(quint8 Funcion) {
    tCursorEspera cursor;
    try {
        DbBds->Ejecutar_Sql(QStringLiteral("delete from BdBlobs where pFuncion = ?"), {int(Funcion)});
    } catch (const std::exception& e) {
        qCWarning(lcModuloDatos) << "Borrar_Blobs_Funcion:" << e.what();
    }
}
