// Column editors, styles and look-and-feel of the grids.
#include "shell/grids/EstilosGrid.h"

#include "data/ParamBd.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/EstiloGrid.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaTablaGrid.h"

#include <QFrame>
#include <QTabBar>
#include <QTabWidget>

namespace {
// A Windows colour keeps red in the lowest byte and blue in the third: 0xFF8000 gives red 0, green
// 128, blue 255. The top byte is ignored.
QColor Color_Windows(quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// A null column counts as already having an editor, so one test lets each service return before
// touching it.
bool Con_Editor(tColumnaGrid* C) { return !C || C->Properties(); }

void Alinear_Pie(tColumnaGrid* C, Qt::Alignment A) {
    // Columns of other kinds of view keep their footer as it is.
    if (dynamic_cast<tVistaTablaGrid*>(C->GridView())) C->FooterAlignmentHorz = A;
}
}  // namespace

void Preparar_Columna_Imagen(tColumnaGrid* Columna) {
    if (Con_Editor(Columna)) return;
    tPropiedadesEditor& p = Columna->Crear_Propiedades(tTipoEditor::Imagen);
    p.Stretch = true;
}

void Preparar_Columna_Imagen_Lookup(tColumnaGrid* Columna, const QList<QIcon>& Imagenes, tDataset& Tabla,
                                    const QString& Campo_Valor, const QString& Campo_Imagen,
                                    const QString& Campo_Descripcion, int Base_Imagen) {
    if (Con_Editor(Columna)) return;
    // The items are collected before the editor is created: if reading the table throws, the
    // column still has no editor and a later call can try again.
    std::vector<tItemImagen> items;
    {
        // The table may be a window's current list: it is left open or closed and on its record.
        tParamBd guardado(Tabla);
        // Comes after guardado has noted the table's state, otherwise a closed table would be
        // recorded as open.
        if (!Tabla.Active()) Tabla.Open();
        for (Tabla.First(); !Tabla.Eof(); Tabla.Next()) {
            tItemImagen i;
            i.Value = Tabla.FieldByName(Campo_Valor).AsInteger();
            // With Base_Imagen 10 and a field value of 3 the item shows picture 13, so several
            // tables can share one image list.
            i.ImageIndex = Base_Imagen + int(Tabla.FieldByName(Campo_Imagen).AsInteger());
            i.Description = Tabla.FieldByName(Campo_Descripcion).AsString();
            items.push_back(i);
        }
        guardado.Restaurar();
    }
    tPropiedadesEditor& p = Columna->Crear_Propiedades(tTipoEditor::ImagenLookup);
    p.Images = Imagenes;
    p.ShowDescriptions = true;
    p.Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    p.Items = std::move(items);
    // Sent last, so that whoever listens finds the pictures and items already in place.
    Q_EMIT Columna->Cambiada();
}

void Preparar_Columna_Booleana(tColumnaGrid* Columna, const QList<QIcon>& Imagenes, bool Mostrar_Descripciones,
                               const QString& Texto_Falso, const QString& Texto_Verdadero, bool Nulo_Falso) {
    if (Con_Editor(Columna)) return;
    tPropiedadesEditor& p = Columna->Crear_Propiedades(tTipoEditor::ImagenLookup);
    p.Images = Imagenes;
    p.ShowDescriptions = Mostrar_Descripciones;
    p.NullAsFalse = Nulo_Falso;
    p.Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    p.Items = {{QVariant(false), 0, Texto_Falso}, {QVariant(true), 1, Texto_Verdadero}};
    Q_EMIT Columna->Cambiada();
}

void Preparar_Columna_Alineada(tColumnaGrid* Columna, Qt::Alignment Alineacion) {
    if (Con_Editor(Columna)) return;
    // Alineacion should be a horizontal flag only, as vertical centring is added here; the footer
    // receives it without that addition.
    Columna->Crear_Propiedades(tTipoEditor::Mascara).Alignment = Alineacion | Qt::AlignVCenter;
    Alinear_Pie(Columna, Alineacion);
    Q_EMIT Columna->Cambiada();
}

void Preparar_Columna_Moneda(tColumnaGrid* Columna, Qt::Alignment Alineacion) {
    if (Con_Editor(Columna)) return;
    Columna->Crear_Propiedades(tTipoEditor::Moneda).Alignment = Alineacion | Qt::AlignVCenter;
    Alinear_Pie(Columna, Alineacion);
    Q_EMIT Columna->Cambiada();
}

void Asignar_Vista_Previa_cxGrid(tVistaGrid* Vista, const QString& Campo, bool Mostrar) {
    auto* t = dynamic_cast<tVistaTablaGrid*>(Vista);
    if (!t) return;
    if (Mostrar) {
        t->SetPreviewColumn(t->GetColumnByFieldName(Campo));
        t->SetPreviewVisible(true);
    } else {
        // Hiding only takes the column away; the visible flag is not changed.
        t->SetPreviewColumn(nullptr);
    }
}

tEstiloGrid* Crear_Estilo(tEstiloGrid* Estilo, tVistaGrid* Vista, quint32 Color_Texto, bool Negrita,
                          quint32 Color_Fondo) {
    if (!Estilo) Estilo = new tEstiloGrid(Vista);
    // Copying the content style first wipes what an earlier call set on a reused style, so the
    // overrides must follow it. Without a view the style keeps its earlier values.
    if (Vista)
        Estilo->Assign(Vista->Styles().Content);
    // The marker is needed because 0 is a real colour, black.
    if (Color_Texto != COLOR_NINGUNO) Estilo->TextColor = Color_Windows(Color_Texto);
    if (Negrita) {
        // Works on a copy of the style's font, or else the view's, or else the default one, so
        // that family and size survive and only the weight changes.
        QFont f = Estilo->Font.value_or(Vista ? Vista->font() : QFont());
        f.setBold(true);
        Estilo->Font = f;
    }
    if (Color_Fondo != COLOR_NINGUNO) Estilo->Color = Color_Windows(Color_Fondo);
    return Estilo;
}

void Aplicar_Hoja_Estilos(tVistaGrid* Vista, const tRepositorioEstilos* Repositorio) {
    if (!Vista || !Repositorio) return;
    for (int i = 0; i < Repositorio->StyleSheetCount(); ++i) {
        tHojaEstilos* h = Repositorio->StyleSheets(i);
        // Both the tag and the view kind must match; if no sheet passes, the view keeps its styles
        // and is not repainted.
        if (h->Tag != 1 || h->TipoVista != int(Vista->Kind())) continue;
        Vista->Styles().Assign(h->Styles);
        Vista->Repintar();
        return;
    }
}

void Aplicar_LookAndFeel_Componente(QObject* Componente) {
    // The native style is the application's; grids lose their own border (the window frames them)
    // and a page control tagged 1 gets the flat tabs of the list windows.
    if (auto* g = qobject_cast<tGrid*>(Componente)) {
        g->setContentsMargins(0, 0, 0, 0);
    } else if (auto* p = qobject_cast<QTabWidget*>(Componente)) {
        // A page control without the Tag property reads as 0 and keeps its normal tabs.
        if (p->property("Tag").toInt() == 1) p->setDocumentMode(true);
    }
}
