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
    : tFormMdi(Propietario, Funcion, Imagen, Modal) {
    setObjectName(QStringLiteral("FormSoportes"));
    resize(896, 665);

    tbPpal = Nueva_Barra_Registros(this, AccEditar, AccCrear, AccCopiar, AccEliminar, AccCerrarFuncion);

    tGrid* grid = Nuevo_Grid_Tabla_Fichas(this, Ds);
    tVistaGrid* tabla = grid->Views(0);
    tVistaGrid* fichas = grid->Views(1);
    auto columna = [](tVistaGrid* V, const tColumnaSoporte& C) {
        tColumnaGrid* c = V->CreateColumn(QString::fromLatin1(C.Campo), QString::fromLatin1(C.Titulo));
        if (C.Ancho > 0) c->SetWidth(C.Ancho);
        c->SetVisible(C.Visible);
    };
    for (const tColumnaSoporte& c : kColumnas) columna(tabla, c);
    for (const tColumnaSoporte& c : kColumnas) {
        if (QLatin1String(c.Campo) == QLatin1String("NumCopias")) continue;
        if (QLatin1String(c.Campo) == QLatin1String("mNotas")) columna(fichas, kColumnas[9]);
        columna(fichas, c);
    }

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(2, 2, 2, 2);
    disposicion->setSpacing(0);
    disposicion->addWidget(tbPpal);
    disposicion->addWidget(grid, 1);
    Preparar_Lista();
}

TFormSoportes::~TFormSoportes() = default;

void TFormSoportes::FormShow() {
    if (!m_editor) m_editor = std::make_unique<TFormEditarSoporte>();
    Contar_Registros();
}

void TFormSoportes::FormClose() { m_editor.reset(); }

void TFormSoportes::Contar_Registros() {
    tDataset* d = Ds->DataSet();
    if (!d || !d->Active()) return;
    Mostrar_Num_Registros(cxGrid ? Num_Registros_Disponibles(cxGrid->ActiveView()) : int(d->RecordCount()));
}

void TFormSoportes::Operacion_Registro(int Operacion) {
    tDataset* d = Ds->DataSet();
    if (!d || Operacion < orNuevo || Operacion > orEliminar) return;
    Ejecutar_Protegido([&] {
        if (!m_editor) m_editor = std::make_unique<TFormEditarSoporte>();
        Operacion_Registro_Lista(*d, Operacion, [this](int Modo) { m_editor->Editar_Registro(Modo); });
    });
    Contar_Registros();
    // The grid takes the focus back after every command.
    if (cxGrid && cxGrid->isVisible()) cxGrid->setFocus();
}

void Registrar_Soportes_Ubicaciones() {
    tFormMdi::Registrar(15, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormUbicaciones(P, F, I, M); });
    tFormMdi::Registrar(18, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* { return new TFormSoportes(P, F, I, M); });
}
