// The grid framework's state and the grid information object.
#include "shell/grids/InfocxGrid.h"

#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "shell/grids/PrepararGrid.h"
#include "shell/UtilSistema.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <map>
#include <vector>

tEstadoGrids EstadoGrids;

namespace {
// The information objects chained on each dataset's events, oldest first.
std::map<const tDataset*, std::vector<const tInfocxGrid*>>& Cadenas() {
    static std::map<const tDataset*, std::vector<const tInfocxGrid*>> c;
    return c;
}

// A dataset event that reaches Info while it exists and, once it has gone, what Info found there
// before it: an information object chained later keeps this handler, and the two may go in
// either order.
tDataset::tEvento Evento_Guardado(QPointer<tInfocxGrid> Info, void (tInfocxGrid::*Evento)(tDataset&),
                                  tDataset::tEvento Anterior) {
    return [Info, Evento, Anterior](tDataset& D) {
        if (Info)
            (Info.data()->*Evento)(D);
        else if (Anterior)
            Anterior(D);
    };
}
}  // namespace

void Inicializar_UtilDevExpress(tQuery* Qry_Aux, const qint32* Umbral, std::function<void(tDataset&)> Construir_Query,
                                std::function<void(tDataset&, QString&)> Filtro_Externo,
                                const quint8* Recordar_Parametros, const quint8* Expandir_Grupos) {
    EstadoGrids.QryAux = Qry_Aux;
    EstadoGrids.Umbral_Modo_Grid = Umbral;
    EstadoGrids.Callback_Construir_Query = std::move(Construir_Query);
    EstadoGrids.Callback_Filtro_Externo = std::move(Filtro_Externo);
    EstadoGrids.Recordar_Parametros = Recordar_Parametros;
    EstadoGrids.Expandir_Grupos = Expandir_Grupos;
}

void Reiniciar_UtilDevExpress() { EstadoGrids = tEstadoGrids(); }

tInfocxGrid::tInfocxGrid(QWidget* Form_, QWidget* Control_, const QString& Prefijo)
    : QObject(Form_), Form(Form_), Control(Control_) {
    setObjectName(Prefijo + Control_->objectName());
}

tInfocxGrid::~tInfocxGrid() {
    // The dataset outlives its list windows: it must not keep calling into a window that is gone.
    // The handlers found at chaining go back only when no information object chained after this
    // one (that one keeps this one's handlers, which pass the events on from now).
    if (m_encadenado && Dataset) {
        auto i = Cadenas().find(Dataset);
        bool ultimo = true;
        if (i != Cadenas().end()) {
            std::vector<const tInfocxGrid*>& cadena = i->second;
            ultimo = !cadena.empty() && cadena.back() == this;
            cadena.erase(std::remove(cadena.begin(), cadena.end(), this), cadena.end());
            if (cadena.empty()) Cadenas().erase(i);
        }
        if (ultimo) {
            Dataset->AfterOpen = m_after_open;
            Dataset->AfterPost = m_after_post;
            Dataset->AfterDelete = m_after_delete;
            Dataset->AfterRefresh = m_after_refresh;
        }
    }
    // Nor keep the order and the condition the list's grid gave it. An open table is left to
    // whoever opened it (a modal list puts its table back as it found it): taken off here, they
    // would cost a read of the rows again for nothing.
    if (auto* t = Tabla_Paginada ? dynamic_cast<tTabla*>(Dataset) : nullptr; t && !t->Active())
        t->Fijar_Orden_Condicion(QString(), QString());
}

void tInfocxGrid::Encadenar_Eventos() {
    if (m_encadenado || !Dataset) return;
    m_encadenado = true;
    m_after_open = Dataset->AfterOpen;
    m_after_post = Dataset->AfterPost;
    m_after_delete = Dataset->AfterDelete;
    m_after_refresh = Dataset->AfterRefresh;
    Cadenas()[Dataset].push_back(this);
    const QPointer<tInfocxGrid> vivo = this;
    Dataset->AfterOpen = Evento_Guardado(vivo, &tInfocxGrid::Evento_AfterOpen, m_after_open);
    Dataset->AfterPost = Evento_Guardado(vivo, &tInfocxGrid::Evento_AfterPost, m_after_post);
    Dataset->AfterDelete = Evento_Guardado(vivo, &tInfocxGrid::Evento_AfterDelete, m_after_delete);
    Dataset->AfterRefresh = Evento_Guardado(vivo, &tInfocxGrid::Evento_AfterRefresh, m_after_refresh);
}

void tInfocxGrid::Evento_ActiveTabChanged(tNivelGrid* Nivel) {
    if (Saved_ActiveTabChanged) Saved_ActiveTabChanged(Nivel);
    if (Dataset && Grid) {
        tCursorEspera cursor;
        tDataset& d = *Dataset;
        // Only the active view is ever bound to the data: the others would read it for nothing.
        d.DisableControls();
        tDataset::tEvento al_desplazar = std::move(d.AfterScroll);
        d.AfterScroll = nullptr;
        auto volver = [&]() {
            d.EnableControls();
            d.AfterScroll = al_desplazar;
        };
        try {
            for (int i = 0; i < Grid->ViewCount(); ++i) {
                Grid->Views(i)->SetMultiSelect(false);
                Grid->Views(i)->SetDataSource(nullptr);
            }
            if (tVistaGrid* v = Grid->ActiveView()) {
                v->SetDataSource(DataSource);
                Ajustar_Modo_Grid(Grid);
                // A card view of a table read page by page keeps its own order.
                Aplicar_Sql_Tabla(v);
                // Only a browse query is rebuilt: a table read page by page took its order above.
                if (!Apertura_Propia && EstadoGrids.Callback_Construir_Query && v->DataController()->GridMode() &&
                    dynamic_cast<tQuery*>(&d))
                    EstadoGrids.Callback_Construir_Query(d);
            }
            if (!d.Active() && !Apertura_Propia) d.Open();
        } catch (...) {
            volver();
            throw;
        }
        volver();
        // Left closed for the window, which opens and counts it itself.
        if (!d.Active() && Apertura_Propia) return;
        if (d.AfterScroll) d.AfterScroll(d);
    }
    Actualizar_Num_Registros(this);
}

void tInfocxGrid::Evento_FilterChanged() {
    if (Saved_FilterChanged) Saved_FilterChanged();
    Actualizar_Num_Registros(this);
}

void tInfocxGrid::Evento_AfterOpen(tDataset& D) {
    if (m_after_open) m_after_open(D);
    Actualizar_Num_Registros(this);
}

void tInfocxGrid::Evento_AfterPost(tDataset& D) {
    if (m_after_post) m_after_post(D);
    Actualizar_Num_Registros(this);
}

void tInfocxGrid::Evento_AfterDelete(tDataset& D) {
    if (m_after_delete) m_after_delete(D);
    Actualizar_Num_Registros(this);
}

// The handler found here is given back at the end but not called: a refresh only recounts.
void tInfocxGrid::Evento_AfterRefresh(tDataset&) { Actualizar_Num_Registros(this); }

tInfocxGrid* Info_Grid(QWidget* Control, const QString& Prefijo) {
    if (!Control) return nullptr;
    QWidget* form = Control->window();
    const QString nombre = Prefijo + Control->objectName();
    // The object is a child of the form that prepared the control; a docked window's form is
    // not its top-level window, so the control's ancestors are asked in turn.
    for (QWidget* w = Control; w; w = w->parentWidget()) {
        if (auto* i = w->findChild<tInfocxGrid*>(nombre, Qt::FindDirectChildrenOnly)) return i;
        if (w == form) break;
    }
    return nullptr;
}

QString Titulo_Info_Grid(QWidget* Control) {
    if (tInfocxGrid* i = Info_Grid(Control)) return i->Caption;
    return Control ? Control->objectName() : QString();
}

void Asignar_Titulo_Info_Grid(QWidget* Control, const QString& Texto) {
    if (tInfocxGrid* i = Info_Grid(Control)) i->Caption = Texto;
}

void Actualizar_Num_Registros(tInfocxGrid* Info) {
    if (!Info || !Info->Num_Registros) return;
    int n = 0;
    if (Info->Grid)
        n = Num_Registros_Disponibles(Info->Grid->ActiveView());
    else if (Info->Dataset && Info->Dataset->Active())
        n = int(Info->Dataset->RecordCount());
    Info->Num_Registros(n);
}
