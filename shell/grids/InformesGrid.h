// Grid reports: the report of a list's grid (its active view as the user set it up), the common
// preparation of a report (paper, title, fonts, page header and footer texts), the question
// before large reports, and saving a report as PDF with the overwrite question.
// The tree list and the current record of a vertical grid are reported through the same band
// renderer (platform/report/FuenteInformeTreeList.h, FuenteInformeVerticalGrid.h).
#pragma once
#include "platform/report/RenderizadorBandas.h"
#include "shell/ElegirFicheroPdf.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;
class tGrid;
class tInfocxGrid;
class tInforme;
class tTreeList;
class tVerticalGrid;
class tEstilosImpresion;

// The component printer of a window ("dxPrinter"): the printer its reports go to and the name of
// the print jobs. One per window that prints grids.
class tImpresoraInforme : public QObject {
    Q_OBJECT
   public:
    explicit tImpresoraInforme(QObject* Padre = nullptr);
    ~tImpresoraInforme() override;
    // The printer the reports print on without a dialog (made on first use).
    QPrinter& Impresora();
    // Replaces the printer (tests print into a PDF file this way).
    void Poner_Impresora(std::unique_ptr<QPrinter> P);
    QString Titulo_Impresion;
    // The print styles its reports are laid out in (the program's); none: the reports choose
    // their paper themselves.
    tEstilosImpresion* Estilos = nullptr;

   private:
    std::unique_ptr<QPrinter> m_impresora;
};

// Hands the program's print styles, when there are any, to a window's printer, and gives them the
// style-change handler unless they have one. The set-up of every printable control calls it.
void Asignar_Estilos_Impresora(tImpresoraInforme* Impresora);
// The style-change handler: the page header and footer of the report being built are put on
// the page of the new style.
void Estilo_Impresion_Cambiado(tDisenoInforme& Pagina);

// Records above this many ask before the report is built.
constexpr int MAX_REGISTROS_INFORME_SIN_PREGUNTA = 4000;
// Whether a report of Registros records must be confirmed first.
bool Informe_Necesita_Pregunta(int Registros);

// Report of the grid's active view. Printer null: the one of the grid's information object;
// neither: nothing happens. Title empty: the information object's caption. Imprimir_Ya prints
// every page without a dialog; otherwise the preview opens modally. Above 4,000 records the user
// is asked first. The dataset's after-scroll handler is detached while the report is built and
// shown, and put back even on error.
void Informe_cxGrid(tGrid* Grid, tImpresoraInforme* Impresora, const QString& Titulo, bool Imprimir_Ya);

// Report of a tree list, titled with its information object's caption; printer null: the
// object's. Above 4,000 records in its dataset the user is asked first. Dialogo_Impresion opens
// the print dialog, otherwise the modal preview.
void Informe_cxTreeList(tTreeList* Tree, tImpresoraInforme* Impresora, bool Dialogo_Impresion);
// Report of a vertical grid's current record (its visible rows), printer null: its information
// object's; the page upright, a long value wrapping in its column.
void Informe_Registro_cxVerticalGrid(tVerticalGrid* Grid, tImpresoraInforme* Impresora, const QString& Titulo,
                                     bool Dialogo_Impresion);

// The common preparation: the print job name, the print font, the report title (the given one,
// else the information object's caption) and the page header and footer texts. Titulo_Informe
// false: the title goes into the page header's left part instead of the report title. With
// print styles on the printer the page is the current style's; when the option to remember the
// basic parameters is off, every report starts on the first style.
void Preparar_Informe(tImpresoraInforme* Impresora, QWidget* Control, const QString& Titulo, bool Titulo_Informe,
                      tDisenoInforme& Diseno);
// The page of the printer's current print style (the first style when the option to remember
// the basic parameters is off); nothing without styles.
void Preparar_Pagina_Estilo(tImpresoraInforme* Impresora, tDisenoInforme& Diseno);
// The page header and footer texts of an information object's reports.
void Poner_Cabecera_Pie(tInfocxGrid* Info, tDisenoInforme& Diseno);

// The report texts of the configuration: the user's header and footer texts when switched on.
QString Texto_Cabecera_Informe();
QString Texto_Pie_Informe();

// Asks for the PDF file (starting in the configured PDF folder, which takes the chosen file's
// folder), asks before overwriting, and writes the report. Errors go to the error reporter.
tResultadoPdf Grabar_Pdf_Informe(QWidget* Padre, tInforme& Informe);

// The preview window of the documents layer, handed over at start-up: opens a preview of the
// report (modal or not). Without it a report cannot be previewed (printing still works).
using tPrevisualizador = std::function<void(std::shared_ptr<tInforme>, bool Modal)>;
void Registrar_Previsualizador(tPrevisualizador P);

// Lets the preview lay the report out again in another of the printer's print styles: the
// style becomes the current one, the style-change handler fills the new page's header and
// footer, and Generador makes the pages from Diseno on that page. Nothing without styles. The
// preview marks Estilo_Mostrado as the report's style (-1: the current one), for a report laid
// out on another style's page than the current one (turned to fit its columns).
void Ofrecer_Estilos_Informe(tImpresoraInforme* Impresora, tInforme& Informe, const tDisenoInforme& Diseno,
                             std::function<std::unique_ptr<tGeneradorInforme>(const tDisenoInforme&, tInforme&)> Generador,
                             int Estilo_Mostrado = -1);

// Marks the report whose control a call is building (the module state's report grid) for the
// call's life, and clears it afterwards whatever happens.
class tInformeEnCurso {
   public:
    tInformeEnCurso(tInfocxGrid* Info, const QString& Titulo_Cabecera = QString());
    ~tInformeEnCurso();
    tInformeEnCurso(const tInformeEnCurso&) = delete;
    tInformeEnCurso& operator=(const tInformeEnCurso&) = delete;
};

// A finished report design handed out: printed after the print dialog (Dialogo), or previewed
// modally through the registered preview window.
void Imprimir_O_Previsualizar_Informe(tImpresoraInforme* Impresora, const std::shared_ptr<tInforme>& Informe,
                                      bool Dialogo);
