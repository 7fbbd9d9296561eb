/*
 * Shows a document in Qt's print preview by printing all of it, through Imprimir_Rtf, onto the
 * printer the preview widget hands over. Fijar_Documento stores the documents and asks for a
 * refresh; the widget answers with paintRequested, which runs Pintar, and with previewChanged,
 * which brings the page label up to date. The toolbar's actions steer the widget's zoom and
 * current page, while the print action is only passed on through Imprimir_Pedido.
 */
#include "platform/richtext/VistaPreviaRtf.h"

#include "platform/richtext/LogRichText.h"
#include "platform/richtext/PaginacionRtf.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyle>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Lets Imprimir_Rtf draw on the preview's printer, which it borrows and does not delete. New pages
// go through the base class's Nueva_Pagina.
class tDestinoVista : public tDestinoImpresionRtf {
   public:
    explicit tDestinoVista(QPrinter* P) : m_p(P) {}
    QPagedPaintDevice* Dispositivo() override { return m_p; }

   private:
    QPrinter* m_p;
};
}  // namespace

tDialogoVistaPreviaRtf::tDialogoVistaPreviaRtf(QWidget* Padre) : QDialog(Padre) {
    setObjectName(QStringLiteral("WPPreviewDlg1"));
    setWindowTitle(QStringLiteral("Print preview"));
    setMinimumSize(450, 350);
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Made before the widget, which is given the pointer and does not take ownership.
    // HighResolution gives the pages a printer's resolution instead of the screen's.
    m_impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_impresora->setOutputFormat(QPrinter::PdfFormat);  // the preview never sends to a printer itself
    m_vista = new QPrintPreviewWidget(m_impresora.get(), this);
    m_vista->setObjectName(QStringLiteral("PreviewWidget"));
    connect(m_vista, &QPrintPreviewWidget::paintRequested, this, &tDialogoVistaPreviaRtf::Pintar);
    connect(m_vista, &QPrintPreviewWidget::previewChanged, this, &tDialogoVistaPreviaRtf::Mostrar_Pagina);
    tbPreview = new QToolBar(this);
    tbPreview->setObjectName(QStringLiteral("tbPreview"));
    // Each call adds its action to the toolbar at once, so the order of the calls, with the
    // separators and the label between them, is the order of the buttons.
    auto accion = [this](const char* Nombre, const QString& Texto, QStyle::StandardPixmap Icono) {
        auto* a = new QAction(style()->standardIcon(Icono), Texto, this);
        a->setObjectName(QLatin1String(Nombre));
        tbPreview->addAction(a);
        return a;
    };
    AccZoom100 = accion("AccZoom100", QStringLiteral("100%"), QStyle::SP_FileDialogDetailedView);
    AccZoomPagina = accion("AccZoomPagina", QStringLiteral("Full page"), QStyle::SP_FileDialogListView);
    AccZoomAncho = accion("AccZoomAncho", QStringLiteral("Full width"), QStyle::SP_ToolBarHorizontalExtensionButton);
    AccZoomDoble = accion("AccZoomDoble", QStringLiteral("Double page"), QStyle::SP_FileDialogContentsView);
    // An action group is exclusive by default: checking one zoom unchecks the others, so
    // Fijar_Modo_Zoom need only check the new one.
    m_grupo = new QActionGroup(this);
    for (QAction* a : {AccZoom100, AccZoomPagina, AccZoomAncho, AccZoomDoble}) {
        a->setCheckable(true);
        m_grupo->addAction(a);
    }
    tbPreview->addSeparator();
    AccPrimera = accion("AccPrimera", QStringLiteral("First page"), QStyle::SP_MediaSkipBackward);
    AccAnterior = accion("AccAnterior", QStringLiteral("Prior page"), QStyle::SP_MediaSeekBackward);
    LblPagina = new QLabel(this);
    LblPagina->setObjectName(QStringLiteral("LblPagina"));
    tbPreview->addWidget(LblPagina);
    AccSiguiente = accion("AccSiguiente", QStringLiteral("Next page"), QStyle::SP_MediaSeekForward);
    AccUltima = accion("AccUltima", QStringLiteral("Last page"), QStyle::SP_MediaSkipForward);
    tbPreview->addSeparator();
    // No standard picture means printing; the caller gives the theme's printer.
    AccImprimir = accion("AccImprimir", QStringLiteral("Print"), QStyle::SP_CustomBase);
    AccCerrar = accion("AccCerrar", QStringLiteral("Close"), QStyle::SP_DialogCloseButton);
    // The signal triggered comes from the user's choice and not from setChecked, so the checking
    // done in Fijar_Modo_Zoom does not call it again.
    connect(AccZoom100, &QAction::triggered, this, [this] { Fijar_Modo_Zoom(Zoom_100); });
    connect(AccZoomPagina, &QAction::triggered, this, [this] { Fijar_Modo_Zoom(Zoom_Pagina); });
    connect(AccZoomAncho, &QAction::triggered, this, [this] { Fijar_Modo_Zoom(Zoom_Ancho); });
    connect(AccZoomDoble, &QAction::triggered, this, [this] { Fijar_Modo_Zoom(Zoom_Doble); });
    // The widget counts pages from 1 and ignores a number out of range, so Prior on the first page
    // and Next on the last change nothing.
    connect(AccPrimera, &QAction::triggered, this, [this] { m_vista->setCurrentPage(1); });
    connect(AccAnterior, &QAction::triggered, this, [this] { m_vista->setCurrentPage(m_vista->currentPage() - 1); });
    connect(AccSiguiente, &QAction::triggered, this, [this] { m_vista->setCurrentPage(m_vista->currentPage() + 1); });
    connect(AccUltima, &QAction::triggered, this, [this] { m_vista->setCurrentPage(m_vista->pageCount()); });
    connect(AccImprimir, &QAction::triggered, this, &tDialogoVistaPreviaRtf::Imprimir_Pedido);
    connect(AccCerrar, &QAction::triggered, this, &QDialog::reject);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(tbPreview);
    l->addWidget(m_vista, 1);
    // Comes last because it uses both the widget and the checkable actions.
    Fijar_Modo_Zoom(Zoom_Ancho);
}

tDialogoVistaPreviaRtf::~tDialogoVistaPreviaRtf() = default;

// Keeps pointers and makes no copies: the documents are read each time the preview is generated,
// so they have to outlast its use.
void tDialogoVistaPreviaRtf::Fijar_Documento(QTextDocument* Cuerpo, QTextDocument* Cabecera, QTextDocument* Pie,
                                             const QString& Titulo) {
    m_cuerpo = Cuerpo;
    m_cabecera = Cabecera;
    m_pie = Pie;
    m_titulo = Titulo;
    m_impresora->setDocName(Titulo);
    // The refresh runs Pintar, which reads the members set above, so it has to come after them.
    m_vista->updatePreview();
}

// Counts the pages of the preview last generated, not of a document changed since.
int tDialogoVistaPreviaRtf::Paginas() const { return m_vista->pageCount(); }

void tDialogoVistaPreviaRtf::Fijar_Modo_Zoom(int Modo) {
    // A mode out of range becomes the nearest valid one: -1 gives 0 and 7 gives 3.
    m_zoom = qBound(0, Modo, 3);
    switch (m_zoom) {
        case Zoom_100:
            m_vista->setViewMode(QPrintPreviewWidget::SinglePageView);
            // With a custom zoom the widget no longer refits the page when the window is resized,
            // which would replace the factor of 1.0.
            m_vista->setZoomMode(QPrintPreviewWidget::CustomZoom);
            m_vista->setZoomFactor(1.0);
            AccZoom100->setChecked(true);
            break;
        case Zoom_Pagina:
            m_vista->setViewMode(QPrintPreviewWidget::SinglePageView);
            m_vista->fitInView();
            AccZoomPagina->setChecked(true);
            break;
        case Zoom_Ancho:
            m_vista->setViewMode(QPrintPreviewWidget::SinglePageView);
            m_vista->fitToWidth();
            AccZoomAncho->setChecked(true);
            break;
        case Zoom_Doble:
            // Set before the fit, so that the zoom is worked out for two pages side by side.
            m_vista->setViewMode(QPrintPreviewWidget::FacingPagesView);
            m_vista->fitInView();
            AccZoomDoble->setChecked(true);
            break;
    }
}

void tDialogoVistaPreviaRtf::Pintar(QPrinter* Impresora) {
    // The widget can ask for pages before a document is set; the preview then stays empty.
    if (!m_cuerpo) return;
    tDestinoVista destino(Impresora);
    // Left at its defaults apart from the title: all pages, one copy, margins not mirrored.
    tParametrosImpresionRtf todo;
    todo.Titulo = m_titulo;
    QString error;
    // A failure is only logged, and the pages drawn before it stay in the preview.
    if (!Imprimir_Rtf(destino, *m_cuerpo, m_cabecera, m_pie, todo, &error))
        qCWarning(lcRichText) << "the preview could not draw the document:" << error;
}

void tDialogoVistaPreviaRtf::Mostrar_Pagina() {
    // Page 2 of 7 reads "2 / 7", with a space at each side to keep it off the buttons.
    LblPagina->setText(QStringLiteral(" %1 / %2 ").arg(m_vista->currentPage()).arg(m_vista->pageCount()));
}
