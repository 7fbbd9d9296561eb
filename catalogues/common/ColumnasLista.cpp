// The columns of the list windows on a table's fields.
#include "catalogues/common/ColumnasLista.h"

#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/VistaGrid.h"

#include <QSignalBlocker>

#include <utility>
#include <vector>

namespace {
tColumnaGrid* Columna(tVistaGrid* Vista, tDataset* D, const tColumnaLista& C) {
    const QString campo = QLatin1String(C.Campo);
    tColumnaGrid* c = Vista->CreateColumn(campo, Titulo_Columna_Lista(D, campo));
    c->setObjectName(Vista->objectName() + campo);
    if (C.Ancho > 0) c->SetWidth(C.Ancho);
    return c;
}
}  // namespace

QString Titulo_Columna_Lista(tDataset* D, const QString& Campo) {
    if (const tCampo* f = D ? D->FindField(Campo) : nullptr; f && !f->DisplayLabel.isEmpty()) return f->DisplayLabel;
    // A table not open yet has no labels: these are the ones its fields will carry (the audit
    // and notes labels are fixed in English), so a list made before its table opens reads the same.
    static const std::pair<const char*, const char*> kPropios[] = {
        {"mNotas", "Notes"}, {"mDescripcion", "Description"}, {"FechaModif", "Updated"}, {"FechaCreacion", "Created"}};
    for (const auto& [campo, titulo] : kPropios)
        if (Campo == QLatin1String(campo)) return QLatin1String(titulo);
    return Campo;
}

void Columnas_Tabla(tVistaGrid* Vista, tDataset* D, const std::vector<tColumnaLista>& Columnas) {
    // Added one by one, each column would reset the view's model and have its header measure
    // every section again, and each width and visibility lay the list out: the view takes them
    // all at once.
    Vista->BeginUpdate();
    for (const tColumnaLista& c : Columnas) Columna(Vista, D, c)->SetVisible(c.Visible);
    Vista->EndUpdate();
}

void Columnas_Fichas(tVistaGrid* Vista, tDataset* D, const std::vector<tColumnaLista>& Columnas,
                     const QStringList& Primeros) {
    Vista->BeginUpdate();
    for (const QString& p : Primeros)
        for (const tColumnaLista& c : Columnas)
            if (p == QLatin1String(c.Campo)) Columna(Vista, D, c);
    for (const tColumnaLista& c : Columnas)
        if (!Primeros.contains(QLatin1String(c.Campo))) Columna(Vista, D, c);
    Vista->EndUpdate();
}

void Titular_Columnas(tVistaGrid* Vista, tDataset* D) {
    if (!Vista || !D || !D->Active()) return;
    std::vector<std::pair<tColumnaGrid*, QString>> titulos;
    for (int i = 0; i < Vista->ColumnCount(); ++i) {
        tColumnaGrid* c = Vista->Columns(i);
        if (c->Caption() == c->FieldName()) {
            QString titulo = Titulo_Columna_Lista(D, c->FieldName());
            if (titulo != c->Caption()) titulos.emplace_back(c, std::move(titulo));
        }
    }
    // Each caption told to the view lays the whole list out again (widths, every row's height):
    // all but the last are set quietly, and the last one's lays the list out once for them all.
    for (size_t i = 0; i < titulos.size(); ++i) {
        const QSignalBlocker callada(i + 1 < titulos.size() ? titulos[i].first : nullptr);
        titulos[i].first->SetCaption(titulos[i].second);
    }
}
