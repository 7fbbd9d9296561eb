// The list window of a lookup table.
#include "catalogues/reference/ListaReferencia.h"

#include "catalogues/reference/EditarReferencia.h"
#include "catalogues/reference/MiembrosReferencia.h"
#include "catalogues/reference/OperacionLista.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"
#include "shell/FormComun.h"
#include "shell/MensajesVentana.h"
#include "shell/PartesLista.h"
#include "base/ListasFunciones.h"
#include "shell/grids/InfocxGrid.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// The column captions: the name column takes the member's singular name.
QString Titulo_Columna(const QString& Campo, quint8 Funcion) {
    // The only caption that depends on Funcion: the same field is headed differently in each
    // lookup's window, while the topic and publisher columns below use the fixed numbers 10 and 6.
    if (Campo == QLatin1String("sNombre")) return Lista_Funciones_Singular.value(Funcion);
    if (Campo == QLatin1String("mNotas")) return QStringLiteral("Notes");
    if (Campo == QLatin1String("FechaModif")) return QStringLiteral("Modified");
    if (Campo == QLatin1String("FechaCreacion")) return QStringLiteral("Created");
    if (Campo == QLatin1String("sMateria")) return Lista_Funciones_Singular.value(10);
    if (Campo == QLatin1String("sEditorial")) return Lista_Funciones_Singular.value(6);
    if (Campo == QLatin1String("Numero")) return QStringLiteral("Number");
    // The file types' lists and the address book's fields.
    static const std::pair<const char*, const char*> kOtros[] = {
        {"sExtensionesStr", "Extensions"}, {"mExtensiones", "Extensions (2)"}, {"sCodigoCliente", "Code"},
        {"sContacto", "Contact person"},   {"sTelefono", "Telephone"},         {"sMovil", "Mobile"},
        {"sFax", "Fax"},                   {"sEmail", "Email"},                {"sWeb", "Web"},
        {"sId", "Tax ID"},                 {"mDireccion", "Address"},          {"sCodigo", "Postcode"},
        {"sPoblacion", "Town"},            {"sProvincia", "Province"},         {"sPais", "Country"},
        {"FechaEdicion", "Edition date"},  {"sEstilo", "Style"},               {"sDiscografica", "Record label"},
        {"NumDiscos", "Discs"},            {"Precio", "Price"},                {"sActividades", "Activities"}};
    for (const auto& [campo, titulo] : kOtros)
        if (Campo == QLatin1String(campo)) return QString::fromLatin1(titulo);
    // A field without a caption shows its raw name, so a column newly added to a descriptor still
    // appears, headed by its field name.
    return Campo;
}
}  // namespace

// Builds the window from its table's descriptor: object name, columns and the filter rule come
// from m_desc. Tabla_Referencia's result is dereferenced at once, so Funcion must be a number that
// has a descriptor, and m_desc is a reference, so that descriptor must outlive the window. The
// object name is Lista without its first character: "TFormIdiomas" would give "FormIdiomas".
TFormListaReferencia::TFormListaReferencia(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : tFormMdi(Propietario, Funcion, Imagen, Modal), m_desc(*Tabla_Referencia(Funcion)) {
    setObjectName(QString::fromLatin1(m_desc.Lista).mid(1));
    resize(870, 640);

    tbPpal = Nueva_Barra_Registros(this, AccEditar, AccCrear, AccCopiar, AccEliminar, AccCerrarFuncion);

    tGrid* grid = Nuevo_Grid_Tabla_Fichas(this, Ds);
    tVistaGrid* tabla = grid->Views(0);
    tVistaGrid* fichas = grid->Views(1);
    // Both views get the same columns in the descriptor's order, so a field added there appears in
    // the table and on the cards.
    for (tVistaGrid* v : {tabla, fichas}) {
        for (const tColumnaReferencia& c : m_desc.Columnas) {
            tColumnaGrid* columna = v->CreateColumn(QString::fromLatin1(c.Campo),
                                                    Titulo_Columna(QString::fromLatin1(c.Campo), m_desc.Funcion));
            // A width of zero or less leaves the column at the grid's own default.
            if (c.Ancho > 0) columna->SetWidth(c.Ancho);
        }
    }

    auto* disposicion = new QVBoxLayout(this);
    disposicion->setContentsMargins(2, 2, 2, 2);
    disposicion->setSpacing(0);
    disposicion->addWidget(tbPpal);
    disposicion->addWidget(grid, 1);

    // Topics and collections: the list shows every row, whatever filter an item editor left
    // on the table (the window gives the table back as it found it when it goes).
    if (tDataset* d = Dataset(); d && (m_desc.Extra == tExtraReferencia::Materia ||
                                       m_desc.Extra == tExtraReferencia::Editorial))
        d->SetFiltered(false);
}

// Defined here because the header only forward-declares TFormEditarReferencia, and m_editor's
// deleter needs the complete class.
TFormListaReferencia::~TFormListaReferencia() = default;

void TFormListaReferencia::Preparar() { Preparar_Lista(); }

// Does nothing while a dialog exists, so showing the window and running a command can both call
// it. The dialog gets no parent: m_editor is its only owner, and FormClose frees it.
void TFormListaReferencia::Crear_Editor() {
    if (!m_editor) m_editor.reset(Crear_Editor_Referencia(m_desc.Funcion, nullptr));
}

void TFormListaReferencia::FormShow() {
    Crear_Editor();
    Contar_Registros();
}

void TFormListaReferencia::Contar_Registros() {
    // The table opened as the window was shown, and each command may add or remove records:
    // the count and the commands that need records follow.
    tDataset* d = Ds->DataSet();
    // With no open table the count shown before is left as it is.
    if (!d || !d->Active()) return;
    Mostrar_Num_Registros(cxGrid ? Num_Registros_Disponibles(cxGrid->ActiveView()) : int(d->RecordCount()));
}

void TFormListaReferencia::FormClose() { m_editor.reset(); }

void TFormListaReferencia::Habilitar_Acciones(int Num_Registros) { tFormMdi::Habilitar_Acciones(Num_Registros); }

// The range test relies on orNuevo to orEliminar being consecutive values; a number outside them
// is ignored. Operacion_Registro_Lista turns the operation into an edit mode and hands it to the
// callback, which opens the dialog.
void TFormListaReferencia::Operacion_Registro(int Operacion) {
    tDataset* d = Ds->DataSet();
    if (!d || Operacion < orNuevo || Operacion > orEliminar) return;
    Ejecutar_Protegido([&] {
        Crear_Editor();
        Operacion_Registro_Lista(*d, Operacion, [this](int Modo) { m_editor->Editar_Registro(Modo); });
    });
    // Counted whatever the outcome, since a command may have changed the table before it ended.
    Contar_Registros();
    if (m_desc.Enfocar_Grid && cxGrid && cxGrid->isVisible()) cxGrid->setFocus();
}
