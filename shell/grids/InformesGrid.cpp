// Grid reports and PDF output.
#include "shell/grids/InformesGrid.h"

#include "platform/db/Dataset.h"
#include "platform/grid/Grid.h"
#include "platform/grid/TreeList.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/report/FuenteInformeGrid.h"
#include "platform/report/FuenteInformeTreeList.h"
#include "platform/report/FuenteInformeVerticalGrid.h"
#include "platform/report/Informe.h"
#include "base/Avisos.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "base/InfoFuente.h"
#include "shell/UtilSistema.h"
#include "base/Version.h"
#include "shell/AbridorEscritorio.h"
#include "shell/EstilosImpresion.h"
#include "shell/ImpresoraPrograma.h"
#include "shell/grids/ConsultasSqlGrid.h"
#include "shell/grids/InfocxGrid.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>

namespace {
// Filled by Registrar_Previsualizador. While it is empty a preview request still builds its report
// but shows nothing, so each use tests it first.
tPrevisualizador g_previsualizador;

// The grid's rows through the band renderer; owns its source so that the pages can be made
// while the preview shows the first ones.
class tGeneradorGrid : public tGeneradorInforme {
   public:
    tGeneradorGrid(tVistaGrid& Vista, const tDisenoInforme& Diseno, tInforme& Informe)
        : m_fuente(Vista), m_renderizador(m_fuente, Diseno, Informe) {}
    bool Generar_Pagina(tInforme& Informe) override { return m_renderizador.Generar_Pagina(Informe); }

   private:
    // Declared before the renderer because members are built in declaration order: the renderer is
    // constructed from this source and, being destroyed first, does not outlive it.
    tFuenteInformeGrid m_fuente;
    tRenderizadorBandas m_renderizador;
};

// A tree list's or a record's rows through the band renderer, the source owned alike.
template <typename Fuente, typename Control>
class tGeneradorControl : public tGeneradorInforme {
   public:
    tGeneradorControl(Control& C, const tDisenoInforme& Diseno, tInforme& Informe)
        : m_fuente(C), m_renderizador(m_fuente, Diseno, Informe) {}
    bool Generar_Pagina(tInforme& Informe) override { return m_renderizador.Generar_Pagina(Informe); }

   private:
    // The same order as in tGeneradorGrid, and for the same reason: the renderer's constructor is
    // handed this source.
    Fuente m_fuente;
    tRenderizadorBandas m_renderizador;
};

// The information object's prefix of a control: panels have their own.
QString Prefijo_Info(QWidget* Control) {
    // The prefix has to be the one the information object was created with, since Info_Grid looks
    // for an object named with the prefix followed by the control's own name.
    return qobject_cast<tVerticalGrid*>(Control) ? QStringLiteral("InfoVerticalGrid") : QStringLiteral("InfocxGrid");
}

// Prints with the print dialog first, or previews modally.
void Imprimir_O_Previsualizar(tImpresoraInforme* Impresora, const std::shared_ptr<tInforme>& Informe, bool Dialogo) {
    if (Dialogo) {
        QPrinter& p = Impresora->Impresora();
        // The document name is set before the dialog opens, so it is already on the printer
        // whichever way the dialog ends.
        p.setDocName(Impresora->Titulo_Impresion);
        QPrintDialog dlg(&p);
        dlg.setObjectName(QStringLiteral("PrintDialog"));
        // A cancelled dialog prints nothing. What the user accepts is written to the QPrinter that
        // Impresora keeps, so those settings are still there for its next report.
        if (dlg.exec() != QDialog::Accepted) return;
        tCursorEspera espera;
        Informe->Imprimir(p);
    } else if (g_previsualizador) {
        g_previsualizador(Informe, true);
    }
}

// Takes the dataset's after-scroll handler away for its life and puts it back, also on error.
class tSinAfterScroll {
   public:
    explicit tSinAfterScroll(tDataset* D) : m_d(D) {
        // The exchange leaves the dataset with an empty handler, so scrolling calls nothing. A
        // null dataset is accepted and makes the whole object do nothing.
        if (m_d) m_evento = std::exchange(m_d->AfterScroll, nullptr);
    }
    ~tSinAfterScroll() {
        // Puts back the handler found at the start, over one set in the meantime. The dataset must
        // therefore still exist when this object goes.
        if (m_d) m_d->AfterScroll = std::move(m_evento);
    }
    // Not copyable: a copy would put the handler back at its own end, while the original still
    // counts on it being away.
    tSinAfterScroll(const tSinAfterScroll&) = delete;
    tSinAfterScroll& operator=(const tSinAfterScroll&) = delete;

   private:
    tDataset* m_d;
    tDataset::tEvento m_evento;
};

// A portrait style's page too narrow for the columns' content: the report takes the same paper
// turned, when the styles have it, rather than squeezing its columns. The turn is this report's
// alone: the current style stays the user's, so a later report that fits is upright again.
// Returns the style whose page the report takes (-1: the current one).
int Girar_Si_No_Cabe(tImpresoraInforme* Impresora, tFuenteInforme& Fuente, tDisenoInforme& Diseno) {
    tEstilosImpresion* estilos = Impresora ? Impresora->Estilos : nullptr;
    // Without styles, with a page that is not defined or with the upright page forced, there is
    // nothing to turn and the design is left as it came.
    if (!estilos || !Diseno.Pagina.Definida() || Diseno.Forzar_Vertical) return -1;
    const tEstiloImpresion actual = estilos->Estilo_Actual();
    if (actual.Orientacion != QPageLayout::Portrait) return -1;
    // The width left between the side margins. A page 210 wide with margins of 10 and 10 has 190:
    // content of 190 still fits and stays upright, content of 191 goes on to look for a landscape
    // style.
    const int util = Diseno.Pagina.Ancho - Diseno.Pagina.Izquierdo - Diseno.Pagina.Derecho;
    if (Ancho_Contenido_Informe(Fuente, Diseno) <= util) return -1;
    const std::vector<tEstiloImpresion>& todos = estilos->Estilos();
    // The first landscape style with the same paper wins. Only the page is replaced, so the title,
    // fonts, header and footer already in the design stay. The index returned is the position in
    // Estilos(), which Ofrecer_Estilos_Informe needs to mark the style really shown.
    for (size_t i = 0; i < todos.size(); ++i)
        if (todos[i].Papel == actual.Papel && todos[i].Orientacion == QPageLayout::Landscape) {
            Diseno.Pagina = Pagina_Informe(todos[i]);
            return int(i);
        }
    // No landscape style has this paper: the design keeps its upright page.
    return -1;
}

// The configured print font as a page font; the colour read along with it is not used. A positive
// Puntos sets the size, otherwise the configured one counts.
tFuentePagina Fuente_Impresion(float Puntos = 0, bool Negrita = false) {
    QFont f;
    QColor c;
    Info_A_Fuente(Opciones.fuImpresion, &f, &c);
    tFuentePagina r;
    r.Familia = f.family();
    // An explicit size is taken as it is, 12 for the title. The configured size is held between 6
    // and 14, so 20 becomes 14 and 4 becomes 6. A font sized in pixels reports -1 points and gets
    // 9.
    r.Puntos = Puntos > 0 ? Puntos : float(f.pointSizeF() > 0 ? qBound(6.0, f.pointSizeF(), 14.0) : 9.0);
    r.Negrita = Negrita;
    return r;
}
}  // namespace

tImpresoraInforme::tImpresoraInforme(QObject* Padre) : QObject(Padre) { setObjectName(QStringLiteral("dxPrinter")); }
tImpresoraInforme::~tImpresoraInforme() = default;

// The printer is made at the first request and kept, so later reports share it and its settings.
// Preparar_Impresora_Programa runs only on a printer made here; one given through Poner_Impresora
// is used as it was handed over.
QPrinter& tImpresoraInforme::Impresora() {
    if (!m_impresora) {
        m_impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
        Preparar_Impresora_Programa(*m_impresora);
    }
    return *m_impresora;
}

// Takes ownership and destroys the printer held before, so a reference got earlier from
// Impresora() is no longer valid. After a null the next request makes a new printer.
void tImpresoraInforme::Poner_Impresora(std::unique_ptr<QPrinter> P) { m_impresora = std::move(P); }

// The limit itself does not ask; one record more does.
bool Informe_Necesita_Pregunta(int Registros) { return Registros > MAX_REGISTROS_INFORME_SIN_PREGUNTA; }

void Registrar_Previsualizador(tPrevisualizador P) { g_previsualizador = std::move(P); }

void Asignar_Estilos_Impresora(tImpresoraInforme* Impresora) {
    tEstilosImpresion* estilos = EstadoGrids.Estilos_Impresion;
    if (!Impresora || !estilos) return;
    Impresora->Estilos = estilos;
    // The styles object is shared by the printers, so its handler is set only when there is none:
    // a handler already there is kept.
    if (!estilos->Al_Cambiar_Estilo) estilos->Al_Cambiar_Estilo = &Estilo_Impresion_Cambiado;
}

void Estilo_Impresion_Cambiado(tDisenoInforme& Pagina) {
    // Grid_Informe is a QPointer: it reads as null both when no report is running and when the
    // information object has been destroyed, and the page is then left as it came.
    tInfocxGrid* info = EstadoGrids.Grid_Informe;
    if (!info) return;
    // This empties the header and footer before filling them, so the component's title has to be
    // put on afterwards.
    Poner_Cabecera_Pie(info, Pagina);
    // A component's title is the only line of the header's left part.
    if (!EstadoGrids.Titulo_Cabecera_Informe.isEmpty()) Pagina.Cabecera.Izquierda = EstadoGrids.Titulo_Cabecera_Informe;
}

// Marks the report as running for Estilo_Impresion_Cambiado, which gets only the page and finds
// the rest here. It has to live until the preview returns, because that is when a style can be
// picked.
tInformeEnCurso::tInformeEnCurso(tInfocxGrid* Info, const QString& Titulo_Cabecera) {
    EstadoGrids.Grid_Informe = Info;
    EstadoGrids.Titulo_Cabecera_Informe = Titulo_Cabecera;
}

// Clears the state instead of restoring an earlier one, so one report runs at a time. As a
// destructor it also runs when building the report throws.
tInformeEnCurso::~tInformeEnCurso() {
    EstadoGrids.Grid_Informe = nullptr;
    EstadoGrids.Titulo_Cabecera_Informe.clear();
}

// Gives the report the list of styles and the way to make its pages again in another one. The
// generator function is kept with the report, so the control it reads must live as long as a style
// can be picked.
void Ofrecer_Estilos_Informe(tImpresoraInforme* Impresora, tInforme& Informe, const tDisenoInforme& Diseno,
                             std::function<std::unique_ptr<tGeneradorInforme>(const tDisenoInforme&, tInforme&)> Generador,
                             int Estilo_Mostrado) {
    tEstilosImpresion* estilos = Impresora ? Impresora->Estilos : nullptr;
    if (!estilos || !Generador) return;
    QStringList nombres;
    for (const tEstiloImpresion& e : estilos->Estilos()) nombres << e.Nombre;
    // With three styles, 2 is shown as it is, while -1 (no turned page) and 3 are out of range and
    // fall back to the current style.
    const int mostrado =
        Estilo_Mostrado >= 0 && Estilo_Mostrado < int(estilos->Estilos().size()) ? Estilo_Mostrado : estilos->Actual();
    // Diseno is captured by value: each change of style starts from the report's original design,
    // so the title and fonts survive and one change does not build on another.
    Informe.Poner_Estilos(nombres, mostrado, [estilos, Diseno, Generador](int Estilo, tInforme& Inf) {
        // Unlike the automatic turn, a style picked here becomes the current one, also for the
        // reports that follow.
        estilos->Poner_Actual(Estilo);
        // The new style's page comes with a header and footer of its own, empty until the
        // handler puts the report's texts on it; the print font stays.
        tDisenoInforme d = Diseno;
        d.Cabecera = {};
        d.Pie = {};
        d.Pagina = Pagina_Informe(estilos->Estilo_Actual());
        // Has to come after the clearing and the new page and before the generator, which is built
        // from the finished design.
        if (estilos->Al_Cambiar_Estilo) estilos->Al_Cambiar_Estilo(d);
        return Generador(d, Inf);
    });
}

QString Texto_Cabecera_Informe() {
    // The flag decides, not the text: with the flag set an empty configured text gives an empty
    // header.
    if (Opciones.fTextoCabecera) return Opciones.sTextoCabecera.Texto();
    return Titulo_Version_Modo(false);
}

QString Texto_Pie_Informe() { return Opciones.fTextoPie ? Opciones.sTextoPie.Texto() : QString(); }

void Poner_Cabecera_Pie(tInfocxGrid* Info, tDisenoInforme& Diseno) {
    Diseno.Cabecera = {};
    Diseno.Pie = {};
    // Without an information object the header and footer stay empty.
    if (!Info) return;
    // Every list's pages are headed alike, "Books (table)": the list's name and the view's. A
    // level captioned only by its kind ("Table", the tab under a module's grid) gets the name.
    QString izquierda = Info->Caption;
    if (Info->Grid && Info->Grid->ActiveLevel() && !Info->Grid->ActiveLevel()->Caption().isEmpty()) {
        const QString nivel = Info->Grid->ActiveLevel()->Caption();
        // With the caption "Books", a level "Table" gives "Books (table)", while "Books by author"
        // already begins with the caption and stands alone. The comparison ignores case, and an
        // empty caption also leaves the level's text alone.
        if (Info->Caption.isEmpty() || nivel.startsWith(Info->Caption, Qt::CaseInsensitive))
            izquierda = nivel;
        else
            izquierda = QStringLiteral("%1 (%2)").arg(Info->Caption, nivel.toLower());
    }
    Diseno.Cabecera.Izquierda = izquierda;
    // The callbacks are asked each time a design is prepared or its style changed, so the texts
    // are those of that moment.
    if (Info->Texto_Cabecera) Diseno.Cabecera.Derecha = Info->Texto_Cabecera();
    if (Info->Texto_Pie) Diseno.Pie.Izquierda = Info->Texto_Pie();
    Diseno.Pie.Centro = QStringLiteral("Page%1").arg(QStringLiteral("[Page # of Pages #]"));
    // The time is fixed here, once for the design, so the pages of a report carry the same one;
    // picking another style takes it anew.
    Diseno.Pie.Derecha = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
}

void Preparar_Pagina_Estilo(tImpresoraInforme* Impresora, tDisenoInforme& Diseno) {
    tEstilosImpresion* estilos = Impresora ? Impresora->Estilos : nullptr;
    if (!estilos) return;
    // When the option exists and is off, each report starts from the first style again. With no
    // option registered the current style stays. This must come before the page is read, and
    // before Girar_Si_No_Cabe or Ofrecer_Estilos_Informe ask for the current style.
    if (EstadoGrids.Recordar_Parametros && !*EstadoGrids.Recordar_Parametros) estilos->Poner_Actual(0);
    Diseno.Pagina = Pagina_Informe(estilos->Estilo_Actual());
}

// Fills the design in a fixed order: fonts, page, header and footer, then the title. A control
// without an information object gets only the fonts and the page, and even a title passed in is
// then not used.
void Preparar_Informe(tImpresoraInforme* Impresora, QWidget* Control, const QString& Titulo, bool Titulo_Informe,
                      tDisenoInforme& Diseno) {
    if (!Impresora) return;
    // Only the last suffix is dropped: "app.test.exe" gives "app.test".
    Impresora->Titulo_Impresion = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    Diseno.Fuente_Titulo = Fuente_Impresion(12);
    Diseno.Fuente_Bandas = Fuente_Impresion();
    Diseno.Fuente_Datos = Fuente_Impresion();
    Preparar_Pagina_Estilo(Impresora, Diseno);
    tInfocxGrid* info = Control ? Info_Grid(Control, Prefijo_Info(Control)) : nullptr;
    if (!info) return;
    Poner_Cabecera_Pie(info, Diseno);
    Diseno.Titulo = Titulo.isEmpty() ? info->Caption : Titulo;
    // When the title is not wanted in the report itself it moves to the header's left part,
    // replacing the text just put there, and is cleared so that it does not appear twice. An empty
    // title leaves that header text alone.
    if (!Titulo_Informe && !Diseno.Titulo.isEmpty()) {
        Diseno.Cabecera.Izquierda = Diseno.Titulo;
        Diseno.Titulo.clear();
    }
}

void Informe_cxGrid(tGrid* Grid, tImpresoraInforme* Impresora, const QString& Titulo, bool Imprimir_Ya) {
    if (!Grid || !Grid->ActiveView()) return;
    tInfocxGrid* info = Info_Grid(Grid);
    // A printer passed by the caller goes before the one of the information object; with neither
    // there is no report.
    if (!Impresora && info) Impresora = info->Impresora;
    if (!Impresora) return;
    tVistaGrid* vista = Grid->ActiveView();
    const int n = Num_Registros_Disponibles(vista);
    // Asked before anything is built or any state is changed, so a refusal leaves nothing to undo.
    if (Informe_Necesita_Pregunta(n) &&
        !Confirmar(QString(),
                   QStringLiteral("This database currently contains %1 available records.\r\rDo you want to build the "
                                  "report now?")
                       .arg(QLocale().toString(n)),
                   true, taConfirmacion, tbSiNo))
        return;
    try {
        // Declared first in the block, so it is destroyed last: the running-report mark outlasts
        // the report and the handler's absence, also when something throws.
        tInformeEnCurso en_curso(info);
        // Building the report moves through the records: the window's detail pane must not follow.
        tSinAfterScroll sin_scroll(vista->DataController()->DataSet());
        tDisenoInforme diseno;
        Preparar_Informe(Impresora, Grid, Titulo, true, diseno);
        int estilo = -1;
        {
            // A source only for measuring the columns, gone at the end of this scope; the
            // generator below makes its own.
            tFuenteInformeGrid fuente(*vista);
            estilo = Girar_Si_No_Cabe(Impresora, fuente, diseno);
        }
        // Shared because the preview function takes the report as a shared pointer. The generator
        // holds a plain reference back to it, so the two do not keep each other alive.
        auto informe = std::make_shared<tInforme>();
        informe->Titulo = diseno.Titulo;
        informe->Poner_Generador(std::make_unique<tGeneradorGrid>(*vista, diseno, *informe));
        Ofrecer_Estilos_Informe(
            Impresora, *informe, diseno,
            [vista](const tDisenoInforme& D, tInforme& I) { return std::make_unique<tGeneradorGrid>(*vista, D, I); },
            estilo);
        // Prints at once with the printer's present settings; the tree and record reports show the
        // print dialog instead.
        if (Imprimir_Ya) {
            tCursorEspera espera;
            QPrinter& p = Impresora->Impresora();
            p.setDocName(Impresora->Titulo_Impresion);
            informe->Imprimir(p);
        } else if (g_previsualizador) {
            g_previsualizador(informe, true);
        }
        // The pages read the grid: nothing may go on making them once the call is over.
        informe->Cancelar();
    } catch (const std::exception& e) {
        // The error is reported here and goes no further, so the caller cannot tell a failed
        // report from a finished one.
        Control_Excepciones().Tratar_Excepcion(e, QStringLiteral("The report could not be built"));
    }
}

void Informe_cxTreeList(tTreeList* Tree, tImpresoraInforme* Impresora, bool Dialogo_Impresion) {
    if (!Tree) return;
    tInfocxGrid* info = Info_Grid(Tree);
    if (!Impresora && info) Impresora = info->Impresora;
    if (!Impresora) return;
    tDataset* d = Tree->DataSet();
    // A tree without a dataset, or with a closed one, counts as 0 records and is not asked about.
    const qint64 n = d && d->Active() ? d->RecordCount() : 0;
    // The count is limited before it is narrowed to int: 3,000,000,000 would not fit and could
    // come out negative, skipping the question. The message shows the full number.
    if (Informe_Necesita_Pregunta(int(std::min<qint64>(n, INT_MAX))) &&
        !Confirmar(QString(),
                   QStringLiteral("This database currently contains %1 available records.\r\rDo you want to build the "
                                  "report now?")
                       .arg(QLocale().toString(n)),
                   true, taConfirmacion, tbSiNo))
        return;
    try {
        // A style picked in the preview keeps the tree's header and footer as a grid's does.
        tInformeEnCurso en_curso(info);
        // The dataset may be null here, which tSinAfterScroll accepts.
        tSinAfterScroll sin_scroll(d);
        tDisenoInforme diseno;
        // Always titled with the information object's caption.
        Preparar_Informe(Impresora, Tree, QString(), true, diseno);
        int estilo = -1;
        {
            tFuenteInformeTreeList fuente(*Tree);
            // May replace the design's page, so it has to run before the generators below take
            // their design.
            estilo = Girar_Si_No_Cabe(Impresora, fuente, diseno);
        }
        auto informe = std::make_shared<tInforme>();
        informe->Titulo = diseno.Titulo;
        using tGenerador = tGeneradorControl<tFuenteInformeTreeList, tTreeList>;
        informe->Poner_Generador(std::make_unique<tGenerador>(*Tree, diseno, *informe));
        Ofrecer_Estilos_Informe(
            Impresora, *informe, diseno,
            [Tree](const tDisenoInforme& D, tInforme& I) { return std::make_unique<tGenerador>(*Tree, D, I); }, estilo);
        Imprimir_O_Previsualizar(Impresora, informe, Dialogo_Impresion);
        informe->Cancelar();
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QStringLiteral("The report could not be built"));
    }
}

void Informe_Registro_cxVerticalGrid(tVerticalGrid* Grid, tImpresoraInforme* Impresora, const QString& Titulo,
                                     bool Dialogo_Impresion) {
    if (!Grid) return;
    // Looked up with the panels' own prefix, the one Prefijo_Info gives for the same control in
    // Preparar_Informe.
    tInfocxGrid* info = Info_Grid(Grid, QStringLiteral("InfoVerticalGrid"));
    if (!Impresora && info) Impresora = info->Impresora;
    if (!Impresora) return;
    try {
        tInformeEnCurso en_curso(info);
        tDisenoInforme diseno;
        Preparar_Informe(Impresora, Grid, Titulo, true, diseno);
        // One record in two columns: without a style it keeps the page upright.
        diseno.Forzar_Vertical = true;
        auto informe = std::make_shared<tInforme>();
        informe->Titulo = diseno.Titulo;
        using tGenerador = tGeneradorControl<tFuenteInformeVerticalGrid, tVerticalGrid>;
        informe->Poner_Generador(std::make_unique<tGenerador>(*Grid, diseno, *informe));
        // The copy of the design taken here already has Forzar_Vertical, so it holds after a
        // change of style too. No style index is passed: this report is not turned, so the current
        // style is the one shown.
        Ofrecer_Estilos_Informe(Impresora, *informe, diseno, [Grid](const tDisenoInforme& D, tInforme& I) {
            return std::make_unique<tGenerador>(*Grid, D, I);
        });
        Imprimir_O_Previsualizar(Impresora, informe, Dialogo_Impresion);
        informe->Cancelar();
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QStringLiteral("The report could not be built"));
    }
}

tResultadoPdf Grabar_Pdf_Informe(QWidget* Padre, tInforme& Informe) {
    QString fichero;
    const tResultadoPdf r = Elegir_Fichero_Pdf(Padre, &fichero);
    // A result other than Hecho goes back to the caller unchanged, and no file is written.
    if (r != tResultadoPdf::Hecho) return r;
    try {
        tCursorEspera espera;
        Informe.Guardar_Pdf(fichero);
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QStringLiteral("The PDF file could not be saved"));
        // The user has already been told of the failure; the result is for the caller, and the
        // file is not opened.
        return tResultadoPdf::Error;
    }
    // The finished file is shown in the desktop's PDF viewer, or where it lies said.
    Mostrar_Pdf_Guardado(fichero);
    return tResultadoPdf::Hecho;
}

// Gives other units the print-or-preview step of this one. A missing printer or report makes it do
// nothing, since the inner function uses both without testing them.
void Imprimir_O_Previsualizar_Informe(tImpresoraInforme* Impresora, const std::shared_ptr<tInforme>& Informe,
                                      bool Dialogo) {
    if (Impresora && Informe) Imprimir_O_Previsualizar(Impresora, Informe, Dialogo);
}
