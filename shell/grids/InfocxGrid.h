// The grid framework's shared state and the information object that goes with every prepared
// grid: which window and dataset it serves, the handlers it found on the dataset (called first by
// its own and given back when it goes), the record-count callback of the window, the report
// texts and the caption. Services that get only the control find its object again by name.
#pragma once

#include "platform/db/Dataset.h"
#include "shell/grids/ConsultasSqlGrid.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
class tFuenteDatos;
class tGrid;
class tNivelGrid;
class tQuery;
class tVistaGrid;
class tImpresoraInforme;
class tEstilosImpresion;
class tInfocxGrid;

// The grid framework's state, one for the program.
struct tEstadoGrids {
    // The data module's work query: every SQL count, summary and value list runs on it.
    tQuery* QryAux = nullptr;
    // Rebuilds a browse query's SQL from the list's filters and the grid's sort.
    std::function<void(tDataset&)> Callback_Construir_Query;
    // The list window's filter-bar condition for a browse query.
    std::function<void(tDataset&, QString& Condicion)> Callback_Filtro_Externo;
    // Physical record count from which a query's view goes into grid mode; none reads as 0.
    const qint32* Umbral_Modo_Grid = nullptr;
    // Options of the configuration record: remember the basic parameters, expand all groups.
    const quint8* Recordar_Parametros = nullptr;
    const quint8* Expandir_Grupos = nullptr;
    // False while a stored layout is put back: the grid-mode handlers then do nothing.
    bool Eventos_Activos = true;
    // The program's print styles, handed to every prepared control's printer; none in tests
    // that do not make the shared commands.
    tEstilosImpresion* Estilos_Impresion = nullptr;
    // The report being built and shown: the information object of its control, and the title
    // it puts in the page header instead of a report title (a sheet's). Set only while a report
    // call runs, so a style change in another preview touches nothing of it.
    QPointer<tInfocxGrid> Grid_Informe;
    QString Titulo_Cabecera_Informe;
};
extern tEstadoGrids EstadoGrids;

// Stores the data module's part of the framework's state (called once when it is created).
void Inicializar_UtilDevExpress(tQuery* Qry_Aux, const qint32* Umbral,
                                std::function<void(tDataset&)> Construir_Query,
                                std::function<void(tDataset&, QString&)> Filtro_Externo,
                                const quint8* Recordar_Parametros, const quint8* Expandir_Grupos);
// Back to the state of the program's start (tests, and the end of the program).
void Reiniciar_UtilDevExpress();

// Clears the events-active flag for a scope (layout restores) and puts back what it was.
class tEventosGridInactivos {
   public:
    tEventosGridInactivos() : m_antes(EstadoGrids.Eventos_Activos) { EstadoGrids.Eventos_Activos = false; }
    ~tEventosGridInactivos() { EstadoGrids.Eventos_Activos = m_antes; }
    tEventosGridInactivos(const tEventosGridInactivos&) = delete;
    tEventosGridInactivos& operator=(const tEventosGridInactivos&) = delete;

   private:
    bool m_antes;
};

class tInfocxGrid : public QObject {
    Q_OBJECT
   public:
    // Owned by the form; named after the control so that it is found again.
    tInfocxGrid(QWidget* Form, QWidget* Control, const QString& Prefijo = QStringLiteral("InfocxGrid"));
    ~tInfocxGrid() override;

    QWidget* const Form;
    QWidget* const Control;
    tGrid* Grid = nullptr;
    tFuenteDatos* DataSource = nullptr;
    tDataset* Dataset = nullptr;
    int Id_Usuario = 0;
    std::function<void(int)> Num_Registros;  // the window's record-count callback; none for some controls
    std::function<QString()> Texto_Cabecera, Texto_Pie;
    QString Caption;
    bool Sin_Modo_Grid = false;
    // A list of a plain table read page by page like a browse query (tParamPrepararGrid), and
    // the order its card view keeps (";"-separated, as Lista_Orden).
    bool Tabla_Paginada = false;
    QString Orden_Fichas;
    // The window's component printer, which its reports go to; none: the grid is not reported.
    tImpresoraInforme* Impresora = nullptr;
    // Set while the window is about to build and open the list itself, with its filters and
    // order (a module window's first show): a change of level then binds the active view but
    // leaves the list closed and uncounted, instead of running it once only for the window to
    // close it and run it again.
    bool Apertura_Propia = false;

    // Keeps the dataset's handlers and puts its own in their place (once).
    void Encadenar_Eventos();

    // The object's handlers: the saved one first, then the record count.
    void Evento_ActiveTabChanged(tNivelGrid* Nivel);
    void Evento_FilterChanged();
    void Evento_AfterOpen(tDataset& D);
    void Evento_AfterPost(tDataset& D);
    void Evento_AfterDelete(tDataset& D);
    void Evento_AfterRefresh(tDataset& D);

    // What the grid's own active-tab handler was (it runs before the rebinding).
    std::function<void(tNivelGrid*)> Saved_ActiveTabChanged;
    std::function<void()> Saved_FilterChanged;

   private:
    bool m_encadenado = false;
    tDataset::tEvento m_after_open, m_after_post, m_after_delete, m_after_refresh;
};

// The information object of a control (by its name among its window's children), or null.
tInfocxGrid* Info_Grid(QWidget* Control, const QString& Prefijo = QStringLiteral("InfocxGrid"));
// The caption of a grid's information object, or the control's name when it has none.
QString Titulo_Info_Grid(QWidget* Control);
void Asignar_Titulo_Info_Grid(QWidget* Control, const QString& Texto);
// Hands the record count to the window's callback: the rows the active view holds for a grid,
// the dataset's record count otherwise.
void Actualizar_Num_Registros(tInfocxGrid* Info);
