// The word processor's print preview dialog: the document's pages as they print (Qt's print
// preview widget over the program's own pagination), paged through and zoomed at 100%, full
// page, full width or two pages side by side, and printed from there.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QTextDocument>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QToolBar;

class tDialogoVistaPreviaRtf : public QDialog {
    Q_OBJECT
   public:
    enum tZoom { Zoom_100 = 0, Zoom_Pagina = 1, Zoom_Ancho = 2, Zoom_Doble = 3 };

    explicit tDialogoVistaPreviaRtf(QWidget* Padre = nullptr);
    ~tDialogoVistaPreviaRtf() override;

    // The documents to show (the control's body, header and footer) and the title printed with
    // them.
    void Fijar_Documento(QTextDocument* Cuerpo, QTextDocument* Cabecera, QTextDocument* Pie, const QString& Titulo);
    // What the pages show: the body, header and footer given (null when none was).
    const QTextDocument* Documento_Cuerpo() const { return m_cuerpo; }
    const QTextDocument* Documento_Cabecera() const { return m_cabecera; }
    const QTextDocument* Documento_Pie() const { return m_pie; }
    int Modo_Zoom() const { return m_zoom; }
    void Fijar_Modo_Zoom(int Modo);
    QPrintPreviewWidget* Vista() const { return m_vista; }
    int Paginas() const;

    QToolBar* tbPreview;
    QAction *AccZoom100, *AccZoomPagina, *AccZoomAncho, *AccZoomDoble, *AccPrimera, *AccAnterior, *AccSiguiente,
        *AccUltima, *AccImprimir, *AccCerrar;
    QLabel* LblPagina;

   Q_SIGNALS:
    // A print was asked for from the preview.
    void Imprimir_Pedido();

   private:
    void Pintar(QPrinter* Impresora);
    void Mostrar_Pagina();

    std::unique_ptr<QPrinter> m_impresora;
    QPrintPreviewWidget* m_vista;
    QActionGroup* m_grupo;
    QPointer<QTextDocument> m_cuerpo, m_cabecera, m_pie;
    QString m_titulo;
    int m_zoom = Zoom_Ancho;
};
