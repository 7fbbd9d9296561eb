// The articles' list window.
#include "catalogues/magazines/Articulos.h"

#include "catalogues/common/ColumnasLista.h"
#include "catalogues/common/ComboFiltroLookup.h"
#include "catalogues/common/FiltrosLista.h"
#include "catalogues/magazines/EditarArticulo.h"
#include "catalogues/reference/OperacionLista.h"
#include "data/ModuloDatos.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/MensajesVentana.h"
#include "shell/PartesLista.h"
#include "shell/grids/EstilosGrid.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/InformesGrid.h"
#include "shell/grids/PrepararGrid.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const std::vector<tColumnaLista> kColumnas = {
    {"sTipoRevista", 100, true},      {"sIdRevista", 100, true},       {"sRevista", 150, true},
    {"sTitulo", 150, true},           {"sSubtitulo", 150, false},      {"sCodigo", 100, false},
    {"Pagina", 65, true},             {"NumPaginas", 65, false},       {"sAutor", 100, true},
    {"sMateria", 100, false},         {"sTema", 100, false},           {"sGrupo", 100, false},
    {"sNivel", 100, false},           {"sIdioma", 100, false},         {"ValoracionNum", 70, true},
    {"sValoracion", 100, false},      {"FechaInicioLectura", 80, false}, {"FechaFinLectura", 80, false},
    {"mDescripcion", 100, false},     {"mNotas", 100, false},          {"FechaModif", 100, true},
    {"FechaCreacion", 100, false},
};
}  // namespace

QStringList TFormArticulos::Estados() {
    return {QStringLiteral("Reading started"), QStringLiteral("Read"), QStringLiteral("Not read")};
}

QString TFormArticulos::Condicion_Estado(int Estado) {
    switch (Estado) {
        case 0: return QStringLiteral("FechaInicioLectura <> NULL and FechaFinLectura = NULL");
        // Read whatever the start date says: an end date is enough.
        case 1: return QStringLiteral("FechaFinLectura <> NULL");
        case 2: return QStringLiteral("FechaInicioLectura = NULL and FechaFinLectura = NULL");
        default: return QString();
    }
}

QString TFormArticulos::Filtro_Articulos(const QString& Filtro_Base, qint64 Tipo, int Estado) {
    QStringList partes;
    if (!Filtro_Base.isEmpty()) partes << Filtro_Base;
    if (Tipo >= 0) partes << QStringLiteral("pTipoRevista = %1").arg(Tipo);
    const QString estado = Condicion_Estado(Estado);
    if (!estado.isEmpty()) partes << estado;
    // The issue's own filter alone stays as the caller set it: the list already read under it
    // is not read again for the same rows.
    if (partes.size() == 1 && !Filtro_Base.isEmpty()) return Filtro_Base;
    for (QString& p : partes) p = QLatin1Char('(') + p + QLatin1Char(')');
    return partes.join(QStringLiteral(" and "));
}

TFormArticulos::TFormArticulos(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormListaRegistros(Propietario, Funcion, Imagen, Modal, true) {
    setObjectName(QStringLiteral("FormArticulos"));
    iContextoAyuda = 33027;
    resize(870, 640);
    if (tDataset* d = Dataset(); d && d->Filtered()) m_filtro_base = d->Filter();

    tDefFiltrosLista filtros;
    filtros.Nombre = QStringLiteral("TipoRevista");
    filtros.Etiqueta = QStringLiteral("Tipo revista ");
    filtros.Hint = QStringLiteral("Filtrar registros por tipo de revista");
    filtros.Hint_Suprimir = QStringLiteral("Suprimir el filtro de tipo de revista");
    filtros.Lista = FormModuloDatos ? FormModuloDatos->DataSource_De_Funcion(30) : nullptr;
    filtros.Estados = Estados();
    filtros.Imagenes_Estados = {0, 1, 2};
    Filtros = new tFiltrosLista(this, filtros, [this] { Aplicar_Filtros(); });
    luTipoRevista = Filtros->Lookup;
    cbEstado = Filtros->cbEstado;
    BtnSupFiltroTipoRevista = Filtros->BtnSupLookup;
    BtnSupFiltroEstado = Filtros->BtnSupEstado;

    tGrid* grid = Crear_Grid({Filtros->Barra});
    tVistaGrid* tabla = grid->Views(0);
    tVistaGrid* fichas = grid->Views(1);
    Columnas_Tabla(tabla, Dataset(), kColumnas);
    Columnas_Fichas(fichas, Dataset(), kColumnas, {QStringLiteral("sTitulo")});
    for (const char* campo : {"Pagina", "NumPaginas", "ValoracionNum"})
        if (tColumnaGrid* c = tabla->GetColumnByFieldName(QLatin1String(campo))) Preparar_Columna_Alineada(c, Qt::AlignHCenter);
    // Every article of every issue may be far more than a grid can hold: the list reads the
    // table a page at a time.
    Tabla_Paginada = true;
    Preparar_Lista();
}

TFormArticulos::~TFormArticulos() {
    if (tDataset* d = Dataset()) d->AfterScroll = nullptr;
    m_editor.reset();
}

void TFormArticulos::Crear_Editor() {
    if (!m_editor) m_editor = std::make_unique<TFormEditarArticulo>();
}

void TFormArticulos::Liberar_Editor() { m_editor.reset(); }

void TFormArticulos::Editar(int Modo) {
    tDataset* d = Dataset();
    const bool nuevo = Modo == TFormEditarArticulo::meNuevo && d && !d->CopyOnAppend;
    m_editor->Editar_Registro(Modo, nuevo ? Id_Revista : -1);
}

void TFormArticulos::Operacion_Registro(int Operacion) {
    TFormListaRegistros::Operacion_Registro(Operacion);
    // Read a page at a time, the list holds a new or changed record where the table's own post
    // left it (a new one after the last row); read again, it stands in its place in the list's
    // order, the cursor still on it.
    tDataset* d = Dataset();
    tVistaGrid* v = cxGrid ? cxGrid->ActiveView() : nullptr;
    if (Operacion == orEliminar || !d || !d->Active() || d->State() != dsBrowse || !v || !v->DataController()->GridMode())
        return;
    Ejecutar_Protegido([d] { d->Refresh(); });
    Contar_Registros();
}

void TFormArticulos::FormShow() {
    // A window kept between uses starts each one as a new window would: narrowed as its table is
    // now, with no type or state chosen until the remembered ones are put back.
    tDataset* d = Dataset();
    m_filtro_base = d && d->Filtered() ? d->Filter() : QString();
    if (Filtros->Clave() >= 0 || !luTipoRevista->currentText().isEmpty()) luTipoRevista->SetKeyValue(-1);
    BtnSupFiltroTipoRevista->setEnabled(false);
    BtnSupFiltroEstado->setEnabled(false);
    // The editor is made when a record command first needs it, not before the rows are shown.
    Filtros->Preparar_Estados();
    // The articles name their issues as the issues stand now.
    Ejecutar_Protegido([] { TFormEditarArticulo::Leer_Revistas(); });
    // The grid's own sort and filter: the table is given back without them after each use (a
    // modal list puts its table back as it found it).
    if (cxGrid) Aplicar_Sql_Tabla(cxGrid->ActiveView());
    const trVentanaArticulos& v = Opciones.VentanaArticulos;
    const bool aplicado = Opciones.fRecordarParametros && v.Marcador != 0 &&
                          Filtros->Restaurar(qint32(v.iTipoRevista), qint32(v.iEstado));
    if (!aplicado) Aplicar_Filtros();
}

void TFormArticulos::FormClose() {
    Filtros->Cerrar_Listas();
    trVentanaArticulos& v = Opciones.VentanaArticulos;
    v.iTipoRevista = qint32(Filtros->Clave());
    v.iEstado = qint32(Filtros->Estado());
    v.Marcador = 255;
    Liberar_Editor();
}

void TFormArticulos::Aplicar_Filtros() {
    tDataset* d = Dataset();
    if (!d) return;
    const QString filtro = Filtro_Articulos(m_filtro_base, Filtros->Clave(), Filtros->Estado());
    d->SetFilter(filtro);
    d->SetFiltered(!filtro.isEmpty());
    if (!d->Active()) d->Open();
    Contar_Registros();
    d->First();
    if (d->AfterScroll) d->AfterScroll(*d);
    if (cxGrid && cxGrid->isVisible()) cxGrid->setFocus();
}

void TFormArticulos::Mensaje_Informes() {
    if (!cxGrid) return;
    tDataset* d = Dataset();
    if (!d || !d->Active() || d->IsEmpty()) {
        tFormMdi::Mensaje_Informes();
        return;
    }
    // Titled with the window's caption: the articles say whose they are.
    Informe_cxGrid(cxGrid, nullptr, windowTitle(), false);
}
