// The magazine types' list window.
#include "catalogues/magazines/TipoRevista.h"

#include "catalogues/common/ColumnasLista.h"
#include "catalogues/magazines/EditarTipoRevista.h"
#include "catalogues/reference/OperacionLista.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "base/Excepciones.h"
#include "shell/MensajesVentana.h"
#include "shell/PartesLista.h"
#include "shell/grids/EstilosGrid.h"
#include "shell/grids/InfocxGrid.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Feeds one column table to both views of the magazine types' list, then restyles a few columns
// that it looks up by field name. The edit dialog lives in m_editor: Crear_Editor fills it, Editar
// uses it and Liberar_Editor empties it, so an edit has to fall between the other two.
const std::vector<tColumnaLista> kColumnas = {
    {"sNombre", 200, true},      {"sISSN", 100, true},         {"sCodigo", 100, false},
    {"sMateria", 100, true},     {"sTema", 100, true},         {"sGrupo", 100, false},
    {"sFormato", 100, false},    {"sNivel", 100, false},       {"sIdioma", 100, false},
    {"ValoracionNum", 70, true}, {"sValoracion", 100, false},  {"sEditorial", 100, true},
    {"sDirector", 100, false},   {"sCentroCompra", 100, false}, {"PrecioCompra", 70, true},
    {"fSuscripcion", 100, true}, {"FechaInicioSuscripcion", 80, false}, {"FechaFinSuscripcion", 80, false},
    {"mDescripcion", 100, false}, {"mNotas", 100, false},      {"FechaModif", 100, true},
    {"FechaCreacion", 100, false},
};
}  // namespace

TFormTipoRevista::TFormTipoRevista(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormListaRegistros(Propietario, Funcion, Imagen, Modal, true) {
    setObjectName(QStringLiteral("FormTipoRevista"));
    resize(870, 640);

    tGrid* grid = Crear_Grid();
    tVistaGrid* tabla = grid->Views(0);
    tVistaGrid* fichas = grid->Views(1);
    Columnas_Tabla(tabla, Dataset(), kColumnas);
    Columnas_Fichas(fichas, Dataset(), kColumnas, {});
    // The lookup by field name gives null when a view has no such column. The styling is then
    // skipped, so a field can leave kColumnas without breaking the constructor.
    if (tColumnaGrid* c = tabla->GetColumnByFieldName(QStringLiteral("ValoracionNum")))
        Preparar_Columna_Alineada(c, Qt::AlignHCenter);
    // Money reads as money; on the cards it lines up with the texts above and below it.
    if (tColumnaGrid* c = tabla->GetColumnByFieldName(QStringLiteral("PrecioCompra")))
        Preparar_Columna_Moneda(c, Qt::AlignRight);
    if (tColumnaGrid* c = fichas->GetColumnByFieldName(QStringLiteral("PrecioCompra")))
        Preparar_Columna_Moneda(c, Qt::AlignLeft);
    for (tVistaGrid* v : {tabla, fichas})
        if (tColumnaGrid* c = v->GetColumnByFieldName(QStringLiteral("fSuscripcion")))
            Preparar_Columna_Booleana(c, {}, true, QStringLiteral("No"), QStringLiteral("Yes"), true);
    // Runs last, when both views already have their columns and styles.
    Preparar_Lista();
}

// Defined here because unique_ptr needs the complete dialog class to delete it, and the header
// only forward-declares that class.
TFormTipoRevista::~TFormTipoRevista() = default;

void TFormTipoRevista::Crear_Editor() {
    // A repeated call keeps the dialog that exists, so a pointer taken from Editor() stays good
    // until Liberar_Editor.
    if (!m_editor) m_editor = std::make_unique<TFormEditarTipoRevista>();
}

void TFormTipoRevista::Liberar_Editor() { m_editor.reset(); }

// Precondition: Crear_Editor has run and Liberar_Editor has not run since, as m_editor is used
// without a null test.
void TFormTipoRevista::Editar(int Modo) { m_editor->Editar_Registro(Modo); }
