// Refreshing datasets and replicating a record into a browse twin.
#include "data/RefrescoBd.h"

#include "platform/db/Query.h"
#include "base/Avisos.h"
#include "base/Cursores.h"

#include <QLoggingCategory>

// Reloads open datasets while keeping them on the same record, and carries a single changed record
// from one dataset into another without rerunning the target's query. Live results are refreshed
// in place; others are closed and reopened with the after-scroll handler detached. Replication
// patches or drops one row in the target, then tells the listener registered for that target what
// the row was before and after. Listeners sit in one table shared by the whole process, keyed by
// the dataset's address.
Q_DECLARE_LOGGING_CATEGORY(lcModuloDatos)

namespace {

// Detaches the after-scroll handler for the life of the guard.
class tSinAfterScroll {
   public:
    // The handler is cleared explicitly because a moved-from object need not be empty.
    explicit tSinAfterScroll(tDataset& D) : m_d(D), m_manejador(std::move(D.AfterScroll)) { D.AfterScroll = nullptr; }
    // Runs on early returns and exceptions too, and overwrites a handler assigned while the guard
    // was alive.
    ~tSinAfterScroll() { m_d.AfterScroll = m_manejador; }
    tSinAfterScroll(const tSinAfterScroll&) = delete;
    tSinAfterScroll& operator=(const tSinAfterScroll&) = delete;
    const tDataset::tEvento& Manejador() const { return m_manejador; }

   private:
    tDataset& m_d;
    tDataset::tEvento m_manejador;
};

struct tOyenteReplica {
    tAvisoReplica Aviso;
    // Only compared, never dereferenced: it identifies who registered the listener.
    const void* Dueno = nullptr;
};
// The key is a bare address, so an entry must be removed before its dataset is destroyed.
QHash<const tDataset*, tOyenteReplica>& Oyentes_Replica() {
    static QHash<const tDataset*, tOyenteReplica> o;
    return o;
}

// The current record's data fields by lower-cased name.
tFilaReplicada Fila_Actual(const tDataset& D) {
    tFilaReplicada f;
    f.Conocida = f.Presente = true;
    for (int i = 0; i < D.FieldCount(); ++i) {
        const tCampo& c = D.Fields(i);
        // Only fields of kind fkData are copied; other kinds are left out of the row given to
        // listeners.
        if (c.FieldKind == tClaseCampo::fkData) f.Valores.insert(c.FieldName.toLower(), c.Value());
    }
    return f;
}

bool Con_Clave(const tDataset& D, const QString& Campo_Clave, qint64 Valor) {
    const tCampo* c = D.FindField(Campo_Clave);
    // The null test matters for key 0, since a null value also converts to 0.
    return c && !c->IsNull() && c->Value().toLongLong() == Valor;
}

void Localizar(tDataset& D, const QString& Campo_Clave, qint64 Valor) {
    // A negative value means there is no key to look for, so the cursor is left alone.
    if (Valor >= 0 && D.FindField(Campo_Clave)) D.Locate(Campo_Clave, {Valor});
}

}  // namespace

bool Resultado_Vivo(const tDataset& Dataset) {
    if (auto* q = dynamic_cast<const tQuery*>(&Dataset)) return q->ResultIsLive();
    return Dataset.Active();
}

void Refrescar_Bd(tDataset& Dataset, const QString& Campo_Clave) {
    if (dynamic_cast<tQuery*>(&Dataset)) {
        // The -1 makes the callee take the key from the current row.
        Refrescar_Bd_Id(Dataset, Campo_Clave, -1, true);
    } else if (Dataset.Active()) {
        tCursorEspera cursor;
        Dataset.Refresh();
    }
}

void Refrescar_Bd_Id(tDataset& Dataset, const QString& Campo_Clave, qint64 Valor_Clave, bool Cursor_Espera) {
    if (!Dataset.Active()) return;
    std::unique_ptr<tCursorEspera> cursor;
    if (Cursor_Espera) cursor = std::make_unique<tCursorEspera>();
    // The key has to be read before the dataset is closed, while the current row is still
    // available. A missing field, a null or a non-numeric value leaves -1, and then no
    // repositioning is attempted.
    if (Valor_Clave < 0) {
        Valor_Clave = -1;
        if (const tCampo* c = Dataset.FindField(Campo_Clave)) {
            bool ok = false;
            const qint64 v = c->Value().toLongLong(&ok);
            if (ok && !c->IsNull()) Valor_Clave = v;
        }
    }
    if (Resultado_Vivo(Dataset)) {
        Dataset.Refresh();
        Localizar(Dataset, Campo_Clave, Valor_Clave);
        return;
    }
    // Declared outside the block so that it outlives the guard. The guard restores AfterScroll at
    // the closing brace, and only then is the handler called once by hand, with the dataset on its
    // final row and the controls enabled again.
    tDataset::tEvento manejador;
    {
        tSinAfterScroll sin(Dataset);
        manejador = sin.Manejador();
        Dataset.DisableControls();
        try {
            Dataset.Close();
            Dataset.Open();
            Localizar(Dataset, Campo_Clave, Valor_Clave);
        } catch (...) {
            // A second failure while repositioning is swallowed so that the final throw passes on
            // the original exception.
            try {
                if (Dataset.Active()) Localizar(Dataset, Campo_Clave, Valor_Clave);
            } catch (...) {
            }
            Dataset.EnableControls();
            // The guard is still alive here, so the handler is put back by hand before it is
            // called.
            Dataset.AfterScroll = manejador;
            if (manejador && Dataset.Active()) manejador(Dataset);
            throw;
        }
        Dataset.EnableControls();
    }
    if (manejador && Dataset.Active()) manejador(Dataset);
}

void Replicar_Registro_Queries_Similares(tDataset& Origen, tDataset& Destino, const QString& Campo_Clave,
                                         qint64 Valor_Clave) {
    if (!Destino.Active()) return;
    tCursorEspera cursor;
    tSinAfterScroll sin(Destino);
    if (Resultado_Vivo(Destino)) {
        Refrescar_Bd_Id(Destino, Campo_Clave, Valor_Clave, true);
        return;
    }
    bool presente = false;
    try {
        const tCampo* c = Origen.FindField(Campo_Clave);
        // Locate runs only when the source is not already on the key, which spares a needless move
        // of its cursor.
        presente = Origen.Active() && c &&
                   ((!c->IsNull() && c->Value().toLongLong() == Valor_Clave) || Origen.Locate(Campo_Clave, {Valor_Clave}));
    } catch (const std::exception& e) {
        qCWarning(lcModuloDatos) << "Replicar_Registro_Queries_Similares:" << e.what();
    }
    // The target's record patch goes by its own key field; another one would patch a wrong row.
    if (Destino.Campo_Clave.compare(Campo_Clave, Qt::CaseInsensitive) != 0) {
        qCWarning(lcModuloDatos) << "Replicar_Registro_Queries_Similares: key" << Campo_Clave << "is not the key of"
                                 << Destino.Name();
        return;
    }
    // The record as the list holds it: at hand when the list stands on it (edited or deleted
    // from there), known absent when the source has just inserted it.
    // A copy: the listener may go meanwhile.
    const tAvisoReplica aviso = Oyentes_Replica().value(&Destino).Aviso;
    tFilaReplicada antes;
    if (aviso) {
        try {
            // The earlier state has three outcomes: the full row when the list stands on it, known
            // absence after a fresh insertion, or unknown, with Conocida left unset.
            if (Con_Clave(Destino, Campo_Clave, Valor_Clave)) antes = Fila_Actual(Destino);
            else if (presente && Origen.Ultimo_Post_Insercion() && Origen.Ultima_Clave_Insertada().toLongLong() == Valor_Clave)
                antes.Conocida = true;
        } catch (const std::exception& e) {
            qCWarning(lcModuloDatos) << "Replicar_Registro_Queries_Similares:" << e.what();
        }
    }
    const auto avisar = [&]() {
        if (!aviso) return;
        tFilaReplicada despues;
        despues.Conocida = true;
        if (presente && Con_Clave(Origen, Campo_Clave, Valor_Clave)) despues = Fila_Actual(Origen);
        else if (presente) despues.Conocida = false;
        aviso(Destino, antes, despues);
    };
    if (presente) {
        // Controls that the caller had already disabled stay disabled on return.
        const bool ya_desactivados = Destino.ControlsDisabled();
        if (!ya_desactivados) Destino.DisableControls();
        bool hecho = false;
        try {
            Destino.Replicar_Registro(Origen, Valor_Clave);
            hecho = true;
        } catch (const std::exception& e) {
            // The browse list keeps its old version of the row; the next refresh corrects it.
            qCWarning(lcModuloDatos) << "Replicar_Registro_Queries_Similares:" << e.what();
        }
        if (hecho) avisar();
        if (!ya_desactivados) Destino.EnableControls();
        return;
    }
    bool en_destino = false;
    try {
        // Locate also places the target on the row, which the reading of its old values below
        // relies on.
        en_destino = Destino.FindField(Campo_Clave) && Destino.Locate(Campo_Clave, {Valor_Clave});
    } catch (const std::exception& e) {
        qCWarning(lcModuloDatos) << "Replicar_Registro_Queries_Similares:" << e.what();
    }
    if (!en_destino) {
        Avisar(QString(), QStringLiteral("Error Replicar_Registro_Queries_Similares: QryOut.Id not found to be deleted"),
               taAdvertencia);
        return;
    }
    // Last chance to read the old values, as the next call removes the row.
    if (aviso && !antes.Conocida) antes = Fila_Actual(Destino);
    // Origen no longer has the record: the target drops its row.
    Destino.Replicar_Registro(Origen, Valor_Clave);
    avisar();
}

void Escuchar_Replicas(tDataset& Lista, tAvisoReplica Aviso, const void* Dueno) {
    // Registering again replaces the earlier listener, and an empty Aviso removes the entry
    // whoever owns it.
    if (Aviso) Oyentes_Replica().insert(&Lista, {std::move(Aviso), Dueno});
    else Oyentes_Replica().remove(&Lista);
}

bool Con_Oyente_Replicas(const tDataset& Lista) { return Oyentes_Replica().contains(&Lista); }

void Dejar_Replicas(const tDataset* Lista, const void* Dueno) {
    auto& o = Oyentes_Replica();
    // The owner must match, so a former owner leaving late does not remove the listener that
    // replaced its own. A null Dueno removes nothing.
    if (const auto i = o.constFind(Lista); i != o.cend() && Dueno && i->Dueno == Dueno) o.erase(i);
}
