// The list window of the storage media.
#include "catalogues/reference/Soportes.h"

#include "catalogues/reference/EditarSoporte.h"
#include "catalogues/reference/OperacionLista.h"
#include "catalogues/reference/Ubicaciones.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"
#include "base/ListasFunciones.h"
#include "shell/MensajesVentana.h"
#include "shell/PartesLista.h"
#include "shell/grids/InfocxGrid.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Builds the list window of the storage media on the shared record-list frame and registers two
// list windows by function number. One column table feeds both grid views: the constructor copies
// it in order into the table view and rearranges it slightly for the cards. The window owns its
// edit dialog through m_editor, which the overridden hooks create, run and free. Editar uses the
// pointer directly, so Crear_Editor must have run before it and Liberar_Editor must not have run
// since.
struct tColumnaSoporte {
    const char* Campo;
    const char* Titulo;
    int Ancho;  // 0: the grid's own
    bool Visible;
};
// The table view's columns; the card view shows the copies before the notes.
const std::vector<tColumnaSoporte> kColumnas = {
    {"sNombre", "Storage medium", 251, true},     {"sTipoSoporte", "Storage type", 132, true},
    {"sIdentificacion", "Identification", 148, true}, {"sUbicacionCodigo", "Location code", 40, false},
    {"sUbicacionNombre", "Location name", 100, false}, {"sUbicacionCompleta", "Location", 150, true},
    {"sUbicacionDetallada", "Additional", 139, true}, {"mEtiqueta", "Label text", 125, true},
    {"mNotas", "Notes", 200, true},                {"NumCopias", "Copies", 0, true},
    {"FechaModif", "Modified", 0, true},           {"FechaCreacion", "Created", 0, true},
};
}  // namespace

TFormSoportes::TFormSoportes(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormListaRegistros(Propietario, Funcion, Imagen, Modal, false) {
    setObjectName(QStringLiteral("FormSoportes"));
    resize(896, 665);

    tGrid* grid = Crear_Grid();
    tVistaGrid* tabla = grid->Views(0);
    tVistaGrid* fichas = grid->Views(1);
    auto columna = [](tVistaGrid* V, const tColumnaSoporte& C) {
        tColumnaGrid* c = V->CreateColumn(QString::fromLatin1(C.Campo), QString::fromLatin1(C.Titulo));
        // A width of 0, as for NumCopias and the two dates, sets nothing and leaves the column at
        // the grid's own width.
        if (C.Ancho > 0) c->SetWidth(C.Ancho);
        c->SetVisible(C.Visible);
    };
    for (const tColumnaSoporte& c : kColumnas) columna(tabla, c);
    for (const tColumnaSoporte& c : kColumnas) {
        if (QLatin1String(c.Campo) == QLatin1String("NumCopias")) continue;
        // Index 9, counted from 0, is NumCopias, so the cards run mEtiqueta, NumCopias, mNotas,
        // FechaModif. Inserting or moving rows ahead of it in kColumnas means changing this index
        // too.
        if (QLatin1String(c.Campo) == QLatin1String("mNotas")) columna(fichas, kColumnas[9]);
        columna(fichas, c);
    }
    Preparar_Lista();
}

// Defined here because destroying the unique_ptr needs the complete TFormEditarSoporte, which the
// header only declares.
TFormSoportes::~TFormSoportes() = default;

void TFormSoportes::Crear_Editor() {
    // A dialog that already exists is kept, so calling this twice does not replace it.
    if (!m_editor) m_editor = std::make_unique<TFormEditarSoporte>();
}

void TFormSoportes::Liberar_Editor() { m_editor.reset(); }

void TFormSoportes::Editar(int Modo) { m_editor->Editar_Registro(Modo); }

void Registrar_Soportes_Ubicaciones() {
    tFormMdi::Registrar(15, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormUbicaciones(P, F, I, M); });
    tFormMdi::Registrar(18, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormSoportes(P, F, I, M); });
}
