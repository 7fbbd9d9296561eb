// The report preview window: shows a report's pages while they are generated, pages through
// them, zooms, prints, saves the report as our report file or exports it (text, comma-separated,
// HTML), loads a saved report and writes the pages to PDF. Not modal; several may be open; each
// frees itself when closed.
#pragma once
#include "shell/FormBase.h"

#include <QPoint>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class tInforme;
class tVistaPreviaInforme;

class TFormQRepPreview : public tFormBaseDialogo {
    Q_OBJECT
   public:
    TFormQRepPreview(std::shared_ptr<tInforme> Informe, bool Puede_Imprimir, bool Puede_Grabar);
    ~TFormQRepPreview() override;

    tInforme* Informe() const { return m_informe.get(); }
    // The base of the caption: a blank, the report's title and 15 blanks.
    QString Titulo_Base() const;

    QToolBar* tbPrincipal;
    QLabel* Label2;
    QLineEdit* sePage;
    QLabel* PanelNumPag;
    tVistaPreviaInforme* QRPreview;
    QMenu* ppMenu;
    QAction *AccPagPrimera, *AccPagAnterior, *AccPagSiguiente, *AccPagUltima, *AccZoomToFit, *AccZoomTo100,
        *AccZoomToWidth, *AccZoomOut, *AccZoomIn, *AccCargar, *AccGrabar, *AccGrabarPDF, *AccPrintSetup, *AccPrint,
        *AccSalir, *AccEstilos;
    // The print styles the report may be laid out in, one checkable item each (hidden when the
    // report offers none).
    QMenu* MenuEstilos;

    // The zoom steps: out by 20 down to 50 (50 or less stays), in by 20 up to 300.
    static int Zoom_Siguiente(int Zoom, bool Acercar);
    // A scroll bar's position after a zoom: the same share of the new span (range minus client size).
    static int Posicion_Tras_Zoom(int Posicion, int Span_Anterior, int Span_Nuevo);
    // The page the page box goes to: the number typed when it is a page of the report, else the shown page.
    static int Pagina_De_Caja(int Numero, int Paginas, int Actual);

    // Whether the next Escape closes the preview (a cancelled dialog's Escape does not).
    bool Escape_Cierra() const { return m_escape_cierra; }
    // Loads a saved report into the preview; false (told to the user) when it cannot.
    bool Cargar_Fichero(const QString& Fichero);
    // Saves or exports by the file's extension (.qrp, .txt, .csv, .htm); errors are told.
    bool Grabar_Fichero(const QString& Fichero);

   protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* E) override;
    void closeEvent(QCloseEvent* E) override;
    void changeEvent(QEvent* E) override;
    bool eventFilter(QObject* O, QEvent* E) override;
    void reject() override;

   private:
    void Generar_Siguiente();
    void Pagina_Disponible(int Numero);
    void Informe_Terminado();
    void Actualizar_Texto_Pagina();
    void Habilitar_Comandos();
    void Inicializar_Primera_Pagina();
    void Cambiar_Zoom(int Zoom);
    void Desplazar(int Dx, int Dy);
    void Caja_Pagina_Cambiada(const QString& Texto);
    void AccGrabarExecute();
    void AccCargarExecute();
    void AccGrabarPDFExecute();
    void AccPrintExecute();
    void AccPrintSetupExecute();
    void Imprimir(class QPrinter& Impresora);
    void Poner_Informe(std::shared_ptr<tInforme> Informe);
    void Llenar_Estilos();
    void Cambiar_Estilo(int Indice);
    void Informe_Reiniciado();

    std::shared_ptr<tInforme> m_informe;
    bool m_puede_imprimir = true;
    bool m_puede_grabar = true;
    bool m_imprimiendo = false;
    bool m_inicializar = true;
    bool m_seleccionar_caja = false;
    bool m_arrastrando = false;
    QPoint m_punto_arrastre;
    bool m_encima = false;
    bool m_escape_cierra = true;
    bool m_generacion_pendiente = false;
};

// Opens a preview of the report (generating it while shown) and returns the window, which frees
// itself when closed. Modal: the call returns once the window is closed (and then returns null).
TFormQRepPreview* Previsualizar_Informe(std::shared_ptr<tInforme> Informe, bool Puede_Imprimir, bool Puede_Grabar,
                                       bool Modal = false);

// Hands the preview to the grid reports and the memo viewer to the memo menu and double click.
void Registrar_Visores_Informes();
