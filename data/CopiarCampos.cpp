// Cloning fields and handlers of template datasets, and pairing live twins with browse queries.
#include "data/CopiarCampos.h"

#include "platform/db/Query.h"
#include "platform/db/Tabla.h"

namespace {
// Clones persistent fields and handlers from a template dataset onto a closed one, and pairs live
// twins with their browse queries by name. The three copy functions go through Clonar_Campos and
// then add what is their own: table and index names, or the SQL and the live request.
// Preparar_Queries_Vivo copies every twin it can pair, while Query_Original and Query_Vivo find
// one partner without copying. A twin's date and time fields are the ones that get no display
// format.
bool Es_Fecha_Hora(tTipoCampo Tipo) {
    return Tipo == tTipoCampo::Date || Tipo == tTipoCampo::Time || Tipo == tTipoCampo::DateTime;
}

void Clonar_Campos(const tDataset& Plantilla, tDataset& Destino, bool Formato_Fecha_Hora) {
    if (!Plantilla.Database()) throw tExcepcionBd(0, QStringLiteral("The template dataset has no database"), Plantilla.Name());
    // Checked before anything changes, so that a refused clone leaves the target as it was.
    if (Destino.Active())
        throw tExcepcionBd(0, QStringLiteral("Cannot change the fields of an open dataset"), Destino.Name());
    Destino.SetDatabase(*Plantilla.Database());
    // Clears the fields of an earlier clone, so that the same names are not defined twice.
    Destino.Borrar_Campos_Persistentes();
    bool calculados = false;
    for (int i = 0; i < Plantilla.FieldCount(); ++i) {
        const tCampo& p = Plantilla.Fields(i);
        if (!p.Persistente()) continue;
        // Other kinds, and a lookup without its dataset, are defined as calculated first; the
        // FieldKind set below then gives them the template's kind.
        tCampo& c = p.FieldKind == tClaseCampo::fkLookup && p.LookupDataSet
                        ? Destino.Definir_Campo_Lookup(p.FieldName, p.DataType, p.Size, p.KeyFields, *p.LookupDataSet,
                                                       p.LookupKeyFields, p.LookupResultField)
                        : Destino.Definir_Campo_Calculado(p.FieldName, p.DataType, p.Size);
        c.FieldKind = p.FieldKind;
        c.KeyFields = p.KeyFields;
        c.DisplayLabel = p.DisplayLabel;
        if (Formato_Fecha_Hora || !Es_Fecha_Hora(p.DataType)) c.DisplayFormat = p.DisplayFormat;
        c.Visible = p.Visible;
        c.ReadOnly = p.ReadOnly;
        c.OnChange = p.OnChange;
        // Lookup fields do not count here: only fkCalculated ones need OnCalcFields.
        calculados = calculados || p.FieldKind == tClaseCampo::fkCalculated;
    }
    // Calculated fields are filled by the dataset's handler: without one they would stay empty.
    if (calculados && !Destino.OnCalcFields) Destino.OnCalcFields = Plantilla.OnCalcFields;
    Destino.Campo_Clave = Plantilla.Campo_Clave;
    Copiar_Manejadores(Plantilla, Destino);
}

// Case is ignored, null entries are skipped and the first match wins.
tDataset* Por_Nombre(const QString& Nombre, const std::vector<tDataset*>& Del_Modulo) {
    for (tDataset* d : Del_Modulo)
        if (d && d->Name().compare(Nombre, Qt::CaseInsensitive) == 0) return d;
    return nullptr;
}
}  // namespace

// The target's handlers are replaced even where the template has none, unlike OnCalcFields, which
// Clonar_Campos sets only if the target lacks it.
void Copiar_Manejadores(const tDataset& Plantilla, tDataset& Destino) {
    Destino.BeforePost = Plantilla.BeforePost;
    Destino.OnEditError = Plantilla.OnEditError;
    Destino.OnDeleteError = Plantilla.OnDeleteError;
}

void Copiar_Campos_Tabla(const tTabla& Plantilla, tTabla& Destino) {
    Clonar_Campos(Plantilla, Destino, true);
    Destino.TableName = Plantilla.TableName;
    Destino.IndexFieldNames = Plantilla.IndexFieldNames;
}

void Copiar_Campos_Query(const tQuery& Plantilla, tTabla& Destino) { Clonar_Campos(Plantilla, Destino, true); }

void Copiar_Query_Vivo(const tQuery& Consulta, tQuery& Vivo) {
    Clonar_Campos(Consulta, Vivo, false);
    Vivo.SQL = Consulta.SQL;
    Vivo.RequestLive = true;
}

std::vector<tParQueryVivo> Preparar_Queries_Vivo(const std::vector<tQuery*>& Queries) {
    std::vector<tParQueryVivo> pares;
    for (tQuery* vivo : Queries) {
        if (!vivo) continue;
        const QString n = vivo->Name();
        // At least two characters must remain before the ending: "QVivo" is passed over, "QrVivo"
        // is looked up as "Qr".
        if (n.size() <= 5 || !n.endsWith(QLatin1String("Vivo"), Qt::CaseInsensitive)) continue;
        const QString original = n.chopped(4);
        for (tQuery* q : Queries) {
            if (q && q != vivo && q->Name().compare(original, Qt::CaseInsensitive) == 0) {
                Copiar_Query_Vivo(*q, *vivo);
                pares.emplace_back(q, vivo);
                break;
            }
        }
    }
    return pares;
}

tDataset* Query_Original(const tDataset& Dataset, const std::vector<tDataset*>& Del_Modulo) {
    // A name this short would leave nothing to search for. The ending itself is not checked:
    // whatever the last four characters are, they are cut off.
    if (Dataset.Name().size() <= 4) return nullptr;
    return Por_Nombre(Dataset.Name().chopped(4), Del_Modulo);
}

tDataset* Query_Vivo(const tDataset& Dataset, const std::vector<tDataset*>& Del_Modulo) {
    return Por_Nombre(Dataset.Name() + QStringLiteral("Vivo"), Del_Modulo);
}
