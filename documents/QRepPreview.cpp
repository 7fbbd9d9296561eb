// The report preview window.
#include "documents/QRepPreview.h"

#include "documents/VerMemo.h"
#include "shell/ImpresoraPrograma.h"
#include "shell/UtilSistemaEstilo.h"
#include "shell/FormComun.h"
#include "shell/IconosPrograma.h"

#include "platform/report/Informe.h"
#include "platform/report/VistaPreviaInforme.h"
#include "base/Avisos.h"
#include "base/CarpetaPrograma.h"
#include "base/Excepciones.h"
#include "shell/PreguntasEdicion.h"
#include "shell/Principal.h"
#include "shell/UtilSistema.h"
#include "shell/grids/InformesGrid.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace {
// The save dialog's types, in the order of the report file and the exports.
const QStringList TIPOS_GRABAR = {QStringLiteral("Report files (*.qrp)"), QStringLiteral("Text files (*.txt)"),
                                  QStringLiteral("Comma-separated files (*.csv)"), QStringLiteral("HTML files (*.htm)")};
// Matched by index with TIPOS_GRABAR: a type added there needs its extension at the same place
// here, or AccGrabarExecute gives files the wrong ending or reads past the end of the list.
const QStringList EXTENSIONES = {QStringLiteral("qrp"), QStringLiteral("txt"), QStringLiteral("csv"), QStringLiteral("htm")};
constexpr int PASO_TECLA = 30;  // increments of the scroll bars per arrow key
}  // namespace

// Steps the zoom by 20 within 50 to 300: 100 goes in to 120, 290 goes in to 300, and 60 goes out
// to 50. A zoom already outside the range, which fitting the page can give, is not pulled back by
// a step that leads further out: 40 stays 40 when zooming out.
int TFormQRepPreview::Zoom_Siguiente(int Zoom, bool Acercar) {
    if (Acercar) return Zoom >= 300 ? Zoom : qMin(300, Zoom + 20);
    return Zoom <= 50 ? Zoom : qMax(50, Zoom - 20);
}

// Scales a scroll position to the new length of its bar, so 200 of 400 becomes 300 of 600. A bar
// with no travel before or after the zoom has no relative place to keep and gives 0, which also
// avoids dividing by zero. The result is capped at the new span.
int TFormQRepPreview::Posicion_Tras_Zoom(int Posicion, int Span_Anterior, int Span_Nuevo) {
    if (Span_Nuevo <= 0) return 0;
    if (Span_Anterior <= 0) return 0;
    return qMin(Span_Nuevo, int(std::lround(double(Span_Nuevo) * Posicion / Span_Anterior)));
}

// Falls back to the page on show when the number typed is outside 1 to Paginas: with 5 pages and
// page 3 on show, both 0 and 7 give 3.
int TFormQRepPreview::Pagina_De_Caja(int Numero, int Paginas, int Actual) {
    return Numero >= 1 && Numero <= Paginas ? Numero : Actual;
}

// Builds the widgets and connects them before Poner_Informe runs at the end, because that call
// already uses QRPreview and MenuEstilos. No page is made here: generation starts in FormShow.
TFormQRepPreview::TFormQRepPreview(std::shared_ptr<tInforme> Informe, bool Puede_Imprimir, bool Puede_Grabar)
    : m_puede_imprimir(Puede_Imprimir), m_puede_grabar(Puede_Grabar) {
    setObjectName(QStringLiteral("FormQRepPreview"));
    // The window deletes itself once closed, so callers must not delete it, and a plain pointer to
    // it is no longer valid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    tbPrincipal = new QToolBar(this);
    tbPrincipal->setObjectName(QStringLiteral("tbPrincipal"));
    tbPrincipal->setIconSize(QSize(24, 18));
    Asignar_Degradado_Toolbar(tbPrincipal, false);
    const auto accion = [this](const char* Nombre, const QString& Texto, const QString& Pista, const char* Icono,
                               const QKeySequence& Tecla = {}) {
        auto* a = new QAction(Icono_Programa(QString::fromLatin1(Icono)), Texto, this);
        a->setObjectName(QString::fromLatin1(Nombre));
        a->setToolTip(Pista);
        a->setStatusTip(Pista);
        if (!Tecla.isEmpty()) a->setShortcut(Tecla);
        // Added to the window as well as to the bars, so that a shortcut given to the action would
        // work whichever child has the focus.
        addAction(a);
        return a;
    };
    AccPagPrimera = accion("AccPagPrimera", QStringLiteral("Primera página"), QStringLiteral("Ir a la primera página"),
                           "go-first");
    AccPagAnterior = accion("AccPagAnterior", QStringLiteral("Página anterior"), QStringLiteral("Ir a la página anterior"),
                            "go-previous");
    AccPagSiguiente = accion("AccPagSiguiente", QStringLiteral("Página siguiente"),
                             QStringLiteral("Ir a la página siguiente"), "go-next");
    AccPagUltima = accion("AccPagUltima", QStringLiteral("Última página"), QStringLiteral("Ir a la última página"),
                          "go-last");
    AccZoomToFit = accion("AccZoomToFit", QStringLiteral("Página completa"), QStringLiteral("Ver la página completa"),
                          "zoom-fit-best");
    AccZoomTo100 = accion("AccZoomTo100", QStringLiteral("100%"), QStringLiteral("Ver la página a su tamaño real"),
                          "zoom-original");
    AccZoomToWidth = accion("AccZoomToWidth", QStringLiteral("Ancho de página"),
                            QStringLiteral("Ajustar la página al ancho de la ventana"), "format-justify-fill");
    AccZoomOut = accion("AccZoomOut", QStringLiteral("Reducir"), QStringLiteral("Reducir el zoom"), "zoom-out");
    AccZoomIn = accion("AccZoomIn", QStringLiteral("Ampliar"), QStringLiteral("Ampliar el zoom"), "zoom-in");
    AccCargar = accion("AccCargar", QStringLiteral("Cargar"), QStringLiteral("Cargar un informe guardado"),
                       "document-open");
    AccGrabar = accion("AccGrabar", QStringLiteral("Guardar"), QStringLiteral("Guardar el informe en un fichero"),
                       "document-save");
    AccGrabarPDF = accion("AccGrabarPDF", QStringLiteral("Save the report in PDF format"),
                          QStringLiteral("Save the report to a file in PDF format"), "document-save-as");
    AccPrintSetup = accion("AccPrintSetup", QStringLiteral("Configurar impresora"),
                           QStringLiteral("Configurar la impresora e imprimir"), "document-page-setup");
    AccPrint = accion("AccPrint", QStringLiteral("Imprimir"), QStringLiteral("Imprimir el informe"),
                      "document-print");
    AccSalir = accion("AccSalir", QStringLiteral("Cerrar"), QStringLiteral("Cerrar la ventana"),
                      "window-close");
    AccEstilos = accion("AccEstilos", QStringLiteral("Estilo de página"),
                        QStringLiteral("Elegir el papel, la orientación y los márgenes del informe"),
                        "document-properties");
    MenuEstilos = new QMenu(this);
    MenuEstilos->setObjectName(QStringLiteral("MenuEstilos"));
    AccEstilos->setMenu(MenuEstilos);
    // The group is exclusive by default in Qt, so checking one of the three zoom modes unchecks
    // the other two.
    auto* zooms = new QActionGroup(this);
    for (QAction* a : {AccZoomToFit, AccZoomTo100, AccZoomToWidth}) {
        a->setCheckable(true);
        zooms->addAction(a);
    }
    AccZoomToWidth->setChecked(true);

    Label2 = new QLabel(QStringLiteral("  &Página "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    sePage = new QLineEdit(this);
    sePage->setObjectName(QStringLiteral("sePage"));
    sePage->setMaxLength(5);
    // Five digits at most, to match the maximum length. The real page count is not known yet and
    // grows while the report is made, so Caja_Pagina_Cambiada checks the upper limit at each edit.
    sePage->setValidator(new QIntValidator(0, 99999, sePage));
    sePage->setFixedWidth(60);
    // Stays disabled until there is a first page to go to; Inicializar_Primera_Pagina enables it.
    sePage->setEnabled(false);
    QFont negrita = sePage->font();
    negrita.setBold(true);
    sePage->setFont(negrita);
    QPalette pal = sePage->palette();
    pal.setColor(QPalette::Text, QColor(0, 0, 0x80));
    sePage->setPalette(pal);
    Label2->setBuddy(sePage);
    PanelNumPag = new QLabel(this);
    PanelNumPag->setObjectName(QStringLiteral("PanelNumPag"));
    PanelNumPag->setMinimumWidth(130);

    tbPrincipal->addWidget(Label2);
    tbPrincipal->addWidget(sePage);
    tbPrincipal->addActions({AccPagPrimera, AccPagAnterior, AccPagSiguiente, AccPagUltima});
    tbPrincipal->addWidget(PanelNumPag);
    tbPrincipal->addSeparator();
    tbPrincipal->addActions({AccZoomToFit, AccZoomTo100, AccZoomToWidth, AccZoomOut, AccZoomIn});
    tbPrincipal->addSeparator();
    tbPrincipal->addActions({AccCargar, AccGrabar, AccGrabarPDF});
    tbPrincipal->addSeparator();
    tbPrincipal->addActions({AccEstilos, AccPrintSetup, AccPrint});
    tbPrincipal->addSeparator();
    tbPrincipal->addAction(AccSalir);
    if (auto* b = qobject_cast<QToolButton*>(tbPrincipal->widgetForAction(AccEstilos))) {
        b->setObjectName(QStringLiteral("BtnEstilos"));
        // AccEstilos has no handler of its own, only a menu, so a click on the button has to open
        // that menu at once.
        b->setPopupMode(QToolButton::InstantPopup);
    }
    if (auto* b = qobject_cast<QToolButton*>(tbPrincipal->widgetForAction(AccGrabarPDF))) b->setObjectName(QStringLiteral("BtnCrearPDF"));

    QRPreview = new tVistaPreviaInforme(this);
    QRPreview->setContextMenuPolicy(Qt::CustomContextMenu);
    ppMenu = new QMenu(this);
    ppMenu->setObjectName(QStringLiteral("ppMenu"));
    ppMenu->addActions({AccZoomToFit, AccZoomTo100, AccZoomToWidth, AccZoomOut, AccZoomIn});
    ppMenu->addSeparator();
    ppMenu->addActions({AccCargar, AccGrabar, AccGrabarPDF});
    ppMenu->addSeparator();
    ppMenu->addActions({AccEstilos, AccPrintSetup, AccPrint});
    ppMenu->addSeparator();
    ppMenu->addAction(AccSalir);
    connect(QRPreview, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& P) { ppMenu->popup(QRPreview->mapToGlobal(P)); });

    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);
    capas->addWidget(tbPrincipal);
    capas->addWidget(QRPreview, 1);

    // Both the scroll area and its viewport are watched, since keys go to the widget with the
    // focus while mouse and wheel events arrive at the viewport. The page box and its label are
    // watched for clicks and for keys that belong to the window.
    QRPreview->installEventFilter(this);
    QRPreview->viewport()->installEventFilter(this);
    sePage->installEventFilter(this);
    Label2->installEventFilter(this);

    connect(AccPagPrimera, &QAction::triggered, this, [this] {
        // Waiting events run first, here and in the three handlers below. One of them can be a
        // queued Generar_Siguiente, so the page count read afterwards takes in a page made just
        // now.
        QCoreApplication::processEvents();
        QRPreview->SetPageNumber(1);
    });
    connect(AccPagAnterior, &QAction::triggered, this, [this] {
        QCoreApplication::processEvents();
        // The limit is tested against the box, which PaginaCambiada keeps equal to the page on
        // show. An empty box reads as 0, so the command then does nothing.
        if (sePage->text().toInt() > 1) QRPreview->SetPageNumber(QRPreview->PageNumber() - 1);
    });
    connect(AccPagSiguiente, &QAction::triggered, this, [this] {
        QCoreApplication::processEvents();
        if (m_informe && sePage->text().toInt() < m_informe->Paginas()) QRPreview->SetPageNumber(QRPreview->PageNumber() + 1);
    });
    connect(AccPagUltima, &QAction::triggered, this, [this] {
        QCoreApplication::processEvents();
        if (m_informe) QRPreview->SetPageNumber(m_informe->Paginas());
    });
    // Brings the box and the page text into line whichever way the page was changed. The box is
    // written only when its number differs, so a number being typed keeps its cursor, and setText
    // does not emit textEdited, so Caja_Pagina_Cambiada is not called again.
    connect(QRPreview, &tVistaPreviaInforme::PaginaCambiada, this, [this](int N) {
        if (sePage->text().toInt() != N) sePage->setText(QString::number(N));
        Actualizar_Texto_Pagina();
    });
    connect(AccZoomToFit, &QAction::triggered, this, [this] { QRPreview->ZoomToFit(); });
    connect(AccZoomTo100, &QAction::triggered, this, [this] { QRPreview->ZoomTo100(); });
    connect(AccZoomToWidth, &QAction::triggered, this, [this] { QRPreview->ZoomToWidth(); });
    connect(AccZoomOut, &QAction::triggered, this, [this] { Cambiar_Zoom(Zoom_Siguiente(QRPreview->Zoom(), false)); });
    connect(AccZoomIn, &QAction::triggered, this, [this] { Cambiar_Zoom(Zoom_Siguiente(QRPreview->Zoom(), true)); });
    connect(sePage, &QLineEdit::textEdited, this, [this](const QString& T) { Caja_Pagina_Cambiada(T); });
    connect(sePage, &QLineEdit::editingFinished, this, [this] {
        if (sePage->text().isEmpty() && QRPreview->PageNumber() > 0) sePage->setText(QString::number(QRPreview->PageNumber()));
    });
    connect(AccGrabar, &QAction::triggered, this, [this] { AccGrabarExecute(); });
    connect(AccCargar, &QAction::triggered, this, [this] { AccCargarExecute(); });
    connect(AccGrabarPDF, &QAction::triggered, this, [this] { AccGrabarPDFExecute(); });
    connect(AccPrint, &QAction::triggered, this, [this] { AccPrintExecute(); });
    connect(AccPrintSetup, &QAction::triggered, this, [this] { AccPrintSetupExecute(); });
    connect(AccSalir, &QAction::triggered, this, [this] { close(); });
    // Everything that needs a finished report starts disabled. AccSalir is among them and works as
    // a lock: while it is disabled, keyPressEvent, the wheel and closeEvent do nothing.
    // Pagina_Disponible or Informe_Terminado opens it, and Habilitar_Comandos sees to the rest.
    for (QAction* a : {AccSalir, AccPrint, AccPrintSetup, AccGrabar, AccGrabarPDF, AccCargar, AccEstilos}) a->setEnabled(false);

    // Texts of the program's own (English by design, or filled as the report goes).
    for (QObject* o : std::initializer_list<QObject*>{AccGrabarPDF, PanelNumPag, sePage}) Marcar_Texto_Programa(o);
    resize(900, 700);
    Poner_Informe(std::move(Informe));
    Preparar_Formulario();
}

TFormQRepPreview::~TFormQRepPreview() {
    if (m_informe) {
        // The report is shared and may outlive the window. Its signals are cut before cancelling,
        // so that nothing emitted by Cancelar reaches an object being destroyed.
        disconnect(m_informe.get(), nullptr, this, nullptr);
        m_informe->Cancelar();
    }
}

QString TFormQRepPreview::Titulo_Base() const {
    // The padding separates the title from the progress text that other methods append, such as
    // "(processing page 3)".
    const QString relleno(15, QLatin1Char(' '));
    if (m_informe && !m_informe->Titulo.isEmpty()) return QLatin1Char(' ') + m_informe->Titulo + relleno;
    return QStringLiteral(" Report without title") + relleno;
}

// Changes the report on show. The old one is disconnected before it is cancelled, so its last
// signals cannot alter the title or the commands of the new one. A null report leaves the view
// empty and nothing connected.
void TFormQRepPreview::Poner_Informe(std::shared_ptr<tInforme> Informe) {
    if (m_informe) {
        disconnect(m_informe.get(), nullptr, this, nullptr);
        m_informe->Cancelar();
    }
    m_informe = std::move(Informe);
    // The view gets a bare pointer, so m_informe must keep the report alive for as long as the
    // view shows it.
    QRPreview->SetInforme(m_informe.get());
    if (!m_informe) return;
    connect(m_informe.get(), &tInforme::PaginaDisponible, this, [this](int N) { Pagina_Disponible(N); });
    connect(m_informe.get(), &tInforme::Finalizado, this, [this] { Informe_Terminado(); });
    connect(m_informe.get(), &tInforme::Reiniciado, this, [this] { Informe_Reiniciado(); });
    Llenar_Estilos();
}

// Rebuilds the style menu from the report, with one exclusive entry per style and the current one
// checked. Each entry captures its index, which is what Cambiar_Estilo hands to the report, so the
// order must stay that of Estilos(). With no styles the command is hidden.
void TFormQRepPreview::Llenar_Estilos() {
    MenuEstilos->clear();
    const QStringList nombres = m_informe ? m_informe->Estilos() : QStringList();
    auto* grupo = new QActionGroup(MenuEstilos);
    for (int i = 0; i < nombres.size(); ++i) {
        QAction* a = MenuEstilos->addAction(nombres[i]);
        a->setObjectName(QStringLiteral("OpcEstilo%1").arg(i));
        a->setCheckable(true);
        a->setChecked(i == m_informe->Estilo_Actual());
        grupo->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { Cambiar_Estilo(i); });
    }
    AccEstilos->setVisible(!nombres.isEmpty());
}

void TFormQRepPreview::Cambiar_Estilo(int Indice) {
    // A change of style makes the pages again, which must not happen while they are being printed.
    if (!m_informe || m_imprimiendo) return;
    try {
        tCursorEspera espera;
        m_informe->Cambiar_Estilo(Indice);
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QStringLiteral("The report could not be built"));
    }
    // Runs after a failure too: the click has already checked the chosen entry, and refilling puts
    // the mark back on the style the report really has.
    Llenar_Estilos();
}

// Answers the report's Reiniciado signal by going back to the state before the first page:
// m_inicializar makes the next page that arrives set page 1 and the zoom again, and
// Habilitar_Comandos turns the commands off until the report ends.
void TFormQRepPreview::Informe_Reiniciado() {
    // The pages are made again from the first one, shown as they come.
    QRPreview->SetInforme(m_informe.get());
    m_inicializar = true;
    PanelNumPag->clear();
    sePage->setEnabled(false);
    Habilitar_Comandos();
    // The report can already be complete when the signal comes, and then there is nothing to
    // generate and the final state is set directly.
    if (m_informe->Terminado()) {
        Informe_Terminado();
        return;
    }
    setWindowTitle(Titulo_Base() + QStringLiteral("(generating the report; please, wait...)"));
    // Before the window is visible FormShow starts the generation itself. The pending flag keeps a
    // single chain of timers going; without it each restart would add another.
    if (isVisible() && !m_generacion_pendiente) {
        m_generacion_pendiente = true;
        QTimer::singleShot(0, this, [this] { Generar_Siguiente(); });
    }
}

// Sets up the look and state for showing, then starts or catches up with the report. m_inicializar
// is set before the pages are looked at, because Pagina_Disponible relies on it to show the first
// one.
void TFormQRepPreview::FormShow() {
    m_escape_cierra = true;
    Ajustar_Formulario_Monitor(this, 100);
    QFont f = PanelNumPag->font();
    f.setBold(true);
    PanelNumPag->setFont(f);
    QPalette pal = PanelNumPag->palette();
    pal.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
    PanelNumPag->setPalette(pal);
    PanelNumPag->clear();
    if (m_informe) setWindowTitle(Titulo_Base() + QStringLiteral("(generating the report; please, wait...)"));
    m_inicializar = true;
    if (!m_puede_imprimir)
        for (QAction* a : {AccPrint, AccPrintSetup}) a->setEnabled(false);
    if (!m_puede_grabar)
        for (QAction* a : {AccGrabar, AccGrabarPDF, AccCargar}) a->setEnabled(false);
    // Opened from the tray (the main window hidden) or with the program minimised: the preview
    // stays above everything and offers nothing that opens a file dialog.
    m_encima = FormPrincipal && (FormPrincipal->isHidden() || FormPrincipal->isMinimized());
    if (m_encima) {
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        for (QAction* a : {AccCargar, AccGrabar, AccGrabarPDF, AccPrintSetup}) a->setEnabled(false);
    }
    // Pages already made show at once; the rest are made while the window is up.
    if (m_informe && m_informe->Paginas() > 0) Pagina_Disponible(m_informe->Paginas());
    // Comes after the pages already made have been announced, so the final title replaces the
    // "processing page" one. An unfinished report gets its first generation step queued instead,
    // unless one is already waiting.
    if (m_informe && m_informe->Terminado()) Informe_Terminado();
    else if (m_informe && !m_generacion_pendiente) {
        m_generacion_pendiente = true;
        QTimer::singleShot(0, this, [this] { Generar_Siguiente(); });
    }
}

// Makes the report one step at a time. While Generar(1) returns true it queues itself with a zero
// timer, so the event loop runs between steps and the window keeps painting and answering. A false
// result or an exception ends the chain.
void TFormQRepPreview::Generar_Siguiente() {
    // Cleared first, as this step is no longer waiting; a restart that comes during Generar can
    // then queue its own.
    m_generacion_pendiente = false;
    // The report is looked up again at each step, since it may have been replaced or finished
    // since the timer was set.
    if (!m_informe || m_informe->Terminado()) return;
    try {
        if (m_informe->Generar(1)) {
            m_generacion_pendiente = true;
            QTimer::singleShot(0, this, [this] { Generar_Siguiente(); });
        }
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QStringLiteral("The report could not be built"));
    }
}

void TFormQRepPreview::Inicializar_Primera_Pagina() {
    // Lowered before anything else so this runs once per report or restart, and later pages do not
    // take the user back to page 1.
    m_inicializar = false;
    sePage->setText(QStringLiteral("1"));
    QRPreview->SetPageNumber(1);
    QRPreview->ZoomToWidth();
    // Setting the mark from code does not emit triggered, so the zoom call above and the mark have
    // to be made separately.
    AccZoomToWidth->setChecked(true);
    sePage->setEnabled(true);
    QRPreview->setFocus();
}

// Called for each page the report announces, and by FormShow with the count of pages already made.
// The first call after a reset shows page 1.
void TFormQRepPreview::Pagina_Disponible(int Numero) {
    if (m_inicializar) Inicializar_Primera_Pagina();
    // Closing is allowed from the second page on, or at once when the report is finished. With
    // page 1 of an unfinished report the window stays locked.
    if (m_informe->Terminado() || Numero >= 2) AccSalir->setEnabled(true);
    if (!m_informe->Terminado()) setWindowTitle(Titulo_Base() + QStringLiteral("(processing page %1)").arg(Numero));
    Actualizar_Texto_Pagina();
}

// Sets the final state. A report that ended with no pages skips the first-page setup, so its page
// box stays disabled, but the window can still be closed.
void TFormQRepPreview::Informe_Terminado() {
    if (m_inicializar && m_informe && m_informe->Paginas() > 0) Inicializar_Primera_Pagina();
    AccSalir->setEnabled(true);
    setWindowTitle(Titulo_Base());
    Actualizar_Texto_Pagina();
    Habilitar_Comandos();
}

// The one place that works out the commands from the state: the report must be finished and not
// printing, then the rights given to the constructor and m_encima narrow it down. Call it after
// changing any of these. AccEstilos depends on no right, and AccPrint stays available when the
// preview is on top.
void TFormQRepPreview::Habilitar_Comandos() {
    const bool hay = m_informe && m_informe->Terminado() && !m_imprimiendo;
    AccPrint->setEnabled(hay && m_puede_imprimir);
    AccPrintSetup->setEnabled(hay && m_puede_imprimir && !m_encima);
    for (QAction* a : {AccGrabar, AccGrabarPDF, AccCargar}) a->setEnabled(hay && m_puede_grabar && !m_encima);
    AccEstilos->setEnabled(hay);
}

void TFormQRepPreview::Actualizar_Texto_Pagina() {
    // Page number 0 means the view shows no page yet, so there is nothing to write.
    if (!m_informe || QRPreview->PageNumber() == 0) return;
    PanelNumPag->setText(QStringLiteral(" Page %1 of %2").arg(QRPreview->PageNumber()).arg(m_informe->Paginas()));
}

// Follows the box at each keystroke, so typing 12 in a report of 20 pages shows page 1 and then
// page 12. An empty box is left alone, to let the user clear it and type another number.
void TFormQRepPreview::Caja_Pagina_Cambiada(const QString& Texto) {
    if (Texto.isEmpty() || !m_informe) return;
    const int n = Pagina_De_Caja(Texto.toInt(), m_informe->Paginas(), QRPreview->PageNumber());
    // A number out of range is replaced by the page on show: with 5 pages and page 3 on show,
    // typing 8 turns back into 3.
    if (n != Texto.toInt()) sePage->setText(QString::number(n));
    QRPreview->SetPageNumber(n);
    Actualizar_Texto_Pagina();
}

void TFormQRepPreview::Cambiar_Zoom(int Zoom) {
    // At either limit Zoom_Siguiente returns the same zoom, and stopping here leaves the checked
    // zoom mode as it was.
    if (Zoom == QRPreview->Zoom()) return;
    QScrollBar* h = QRPreview->horizontalScrollBar();
    QScrollBar* v = QRPreview->verticalScrollBar();
    // The ranges and positions must be read before SetZoom, which changes the length of the bars.
    const int span_h = h->maximum(), span_v = v->maximum();
    const int pos_h = h->value(), pos_v = v->value();
    QRPreview->SetZoom(Zoom);
    // A stepped zoom is none of the three modes, so no mark may stay. Code can clear the last mark
    // of an exclusive group, which a click cannot.
    for (QAction* a : {AccZoomToFit, AccZoomTo100, AccZoomToWidth}) a->setChecked(false);
    // Each bar keeps its relative place.
    h->setValue(Posicion_Tras_Zoom(pos_h, span_h, h->maximum()));
    v->setValue(Posicion_Tras_Zoom(pos_v, span_v, v->maximum()));
}

// Moves the view by an offset, held between 0 and the end of each bar. The arrow keys, the wheel
// and dragging all scroll through here.
void TFormQRepPreview::Desplazar(int Dx, int Dy) {
    QScrollBar* h = QRPreview->horizontalScrollBar();
    QScrollBar* v = QRPreview->verticalScrollBar();
    h->setValue(qBound(0, h->value() + Dx, h->maximum()));
    v->setValue(qBound(0, v->value() + Dy, v->maximum()));
}

// Handles the keys for the whole window; eventFilter also sends here those that reach the view and
// some of the page box's. Until AccSalir is enabled the keys are swallowed.
void TFormQRepPreview::keyPressEvent(QKeyEvent* E) {
    if (!AccSalir->isEnabled()) {
        E->accept();
        return;
    }
    // Alt shortcuts are not the preview's.
    if (E->modifiers() & Qt::AltModifier) {
        E->accept();
        return;
    }
    // Plus and minus zoom only from the numeric keypad; the same keys on the main keyboard are
    // taken but do nothing.
    const bool teclado_numerico = E->modifiers() & Qt::KeypadModifier;
    switch (E->key()) {
        case Qt::Key_Escape:
            // After a cancelled file or print dialog the flag is false, so the first Escape only
            // raises it again and the second closes the window.
            if (m_escape_cierra)
                close();
            else
                m_escape_cierra = true;
            break;
        // The paging keys go through the actions, so they share their limits with the toolbar, and
        // a disabled action ignores the key.
        case Qt::Key_PageDown: AccPagSiguiente->trigger(); break;
        case Qt::Key_PageUp: AccPagAnterior->trigger(); break;
        case Qt::Key_End: AccPagUltima->trigger(); break;
        case Qt::Key_Home: AccPagPrimera->trigger(); break;
        case Qt::Key_Minus:
            if (teclado_numerico) AccZoomOut->trigger();
            break;
        case Qt::Key_Plus:
            if (teclado_numerico) AccZoomIn->trigger();
            break;
        case Qt::Key_Up: Desplazar(0, -PASO_TECLA); break;
        case Qt::Key_Down: Desplazar(0, PASO_TECLA); break;
        case Qt::Key_Left: Desplazar(-PASO_TECLA, 0); break;
        case Qt::Key_Right: Desplazar(PASO_TECLA, 0); break;
        case Qt::Key_P:
            m_seleccionar_caja = true;
            sePage->setFocus();
            sePage->selectAll();
            break;
        default: tFormBaseDialogo::keyPressEvent(E); return;
    }
    E->accept();
}

void TFormQRepPreview::changeEvent(QEvent* E) {
    tFormBaseDialogo::changeEvent(E);
    // Only the loss of activation by a visible window matters here; gaining it, or any other
    // change, ends at this line.
    if (E->type() != QEvent::ActivationChange || isActiveWindow() || !isVisible()) return;
    // While it prints the preview keeps the focus; otherwise, left for another window, it fills
    // its monitor again and, when that window is one of the program's, comes back in front of it.
    if (m_imprimiendo) {
        activateWindow();
        return;
    }
    Ajustar_Formulario_Monitor(this, 100);
    // activeWindow() is null when the focus went to another application, and then the preview does
    // not come forward.
    if (QApplication::activeWindow()) raise();
}

// A call to reject() therefore leaves the window open; closing goes through close() and
// closeEvent.
void TFormQRepPreview::reject() {
    // Escape reaches here from QDialog: the preview's own rule decides (see keyPressEvent).
}

bool TFormQRepPreview::eventFilter(QObject* O, QEvent* E) {
    if (O == QRPreview || O == QRPreview->viewport()) {
        switch (E->type()) {
            case QEvent::KeyPress:
                // The scroll area would take the paging and arrow keys for itself.
                keyPressEvent(static_cast<QKeyEvent*>(E));
                return true;
            case QEvent::Wheel: {
                if (!AccSalir->isEnabled()) return true;
                const auto* w = static_cast<QWheelEvent*>(E);
                // Each wheel event moves one fixed step, whatever the size of the turn; a positive
                // angle, the wheel turned away from the user, scrolls up.
                Desplazar(0, w->angleDelta().y() > 0 ? -PASO_TECLA : PASO_TECLA);
                return true;
            }
            case QEvent::MouseButtonPress: {
                auto* m = static_cast<QMouseEvent*>(E);
                if (m->button() != Qt::LeftButton) break;
                m_arrastrando = true;
                m_punto_arrastre = m->position().toPoint();
                QRPreview->viewport()->setCursor(Qt::SizeAllCursor);
                return true;
            }
            case QEvent::MouseMove: {
                if (!m_arrastrando) break;
                auto* m = static_cast<QMouseEvent*>(E);
                // Old point minus new one, so the paper follows the mouse: dragging from y 100 to
                // y 90 gives 10 and moves the bar 10 down. The stored point is then renewed, which
                // makes each move count only from the last.
                const QPoint d = m_punto_arrastre - m->position().toPoint();
                m_punto_arrastre = m->position().toPoint();
                Desplazar(d.x(), d.y());
                return true;
            }
            case QEvent::MouseButtonRelease:
                if (!m_arrastrando) break;
                m_arrastrando = false;
                QRPreview->viewport()->unsetCursor();
                return true;
            default: break;
        }
    }
    if ((O == sePage && E->type() == QEvent::MouseButtonPress) || (O == Label2 && E->type() == QEvent::MouseButtonPress)) {
        sePage->setFocus();
        // Selecting waits for the next turn of the event loop, because the box handles the click
        // after this filter returns and would drop the selection. The label's click ends here,
        // while the box's goes on to the box.
        QTimer::singleShot(0, sePage, [this] { sePage->selectAll(); });
        if (O == Label2) return true;
    }
    if (O == sePage && E->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(E);
        // The window sees the keys first: the page box keeps only digits and its editing keys.
        static const QSet<int> ventana = {Qt::Key_Escape, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End,
                                          Qt::Key_Up, Qt::Key_Down, Qt::Key_Plus, Qt::Key_Minus};
        // Left and Right are not in the set, so they still move the cursor inside the box.
        if (ventana.contains(k->key())) {
            keyPressEvent(k);
            return true;
        }
    }
    return tFormBaseDialogo::eventFilter(O, E);
}

// Refuses to close while AccSalir is disabled or a print is running, since Imprimir is still using
// the window and its report. Otherwise it cancels the report, so no more pages are made for a
// window about to be deleted.
void TFormQRepPreview::closeEvent(QCloseEvent* E) {
    if (!AccSalir->isEnabled() || m_imprimiendo) {
        E->ignore();
        return;
    }
    if (m_informe) m_informe->Cancelar();
    // Not QDialog's close, which would go through reject(): the preview closes by its own rule.
    E->accept();
}

// Chooses the format from the extension alone, in any case: "Ventas.TXT" is written as text, and
// an unknown or missing extension as a report file. A failure is shown to the user and returned as
// false.
bool TFormQRepPreview::Grabar_Fichero(const QString& Fichero) {
    if (!m_informe) return false;
    try {
        tCursorEspera espera;
        const QString ext = QFileInfo(Fichero).suffix().toLower();
        if (ext == QLatin1String("txt"))
            m_informe->Exportar_Texto(Fichero);
        else if (ext == QLatin1String("csv"))
            m_informe->Exportar_Csv(Fichero);
        else if (ext == QLatin1String("htm") || ext == QLatin1String("html"))
            m_informe->Exportar_Html(Fichero);
        else
            m_informe->Guardar_Qrp(Fichero);
    } catch (const std::exception& e) {
        Avisar(QString(), QString::fromStdString(e.what()), taError);
        return false;
    }
    return true;
}

void TFormQRepPreview::AccGrabarExecute() {
    QFileDialog dlg(this, QString(), Carpeta_Programa());
    dlg.setObjectName(QStringLiteral("SaveDlg"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setNameFilters(TIPOS_GRABAR);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        // The next Escape will not close the preview; see keyPressEvent.
        m_escape_cierra = false;
        return;
    }
    // A filter not found in the list gives -1, which becomes 0, the report file type.
    const int tipo = qMax(0, TIPOS_GRABAR.indexOf(dlg.selectedNameFilter()));
    QString fichero = dlg.selectedFiles().constFirst();
    // The chosen type gives the extension.
    const QFileInfo fi(fichero);
    // With the CSV type chosen, "ventas.txt" becomes "ventas.csv". Only the last extension is
    // replaced, so "ventas.norte.txt" gives "ventas.norte.csv", and "ventas.html" under the HTML
    // type becomes "ventas.htm".
    if (fi.suffix().toLower() != EXTENSIONES.at(tipo)) fichero = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QLatin1Char('.') + EXTENSIONES.at(tipo);
    // A name with no extension keeps its whole path and has the extension added: "ventas" becomes
    // "ventas.csv". It works from fi, which still holds the name as chosen, and not from the line
    // above.
    if (fi.suffix().isEmpty()) fichero = fi.filePath() + QLatin1Char('.') + EXTENSIONES.at(tipo);
    Grabar_Fichero(fichero);
}

bool TFormQRepPreview::Cargar_Fichero(const QString& Fichero) {
    if (!QFileInfo::exists(Fichero)) {
        Avisar(QString(), QStringLiteral("This file cannot be loaded: \"%1\"").arg(Fichero), taError);
        return false;
    }
    // Loaded apart from m_informe, so a file that fails to load leaves the report on show as it
    // was.
    std::unique_ptr<tInforme> cargado;
    try {
        tCursorEspera espera;
        cargado = tInforme::Cargar_Qrp(Fichero);
    } catch (const std::exception& e) {
        Avisar(QString(),
               QStringLiteral("This file cannot be loaded: \"%1\"\r\r%2").arg(Fichero, QString::fromStdString(e.what())),
               taError);
        return false;
    }
    if (cargado->Titulo.isEmpty()) cargado->Titulo = QFileInfo(Fichero).completeBaseName();
    // Taken before ownership passes to Poner_Informe, which leaves this pointer empty.
    const int n = cargado->Paginas();
    Poner_Informe(std::shared_ptr<tInforme>(cargado.release()));
    // The title of a loaded report carries its page count, for example "Ventas - 1 página" or
    // "Ventas - 3 páginas". Informe_Terminado is not called here, as it would replace this with
    // the plain title.
    setWindowTitle(m_informe->Titulo + QStringLiteral(" - ") + QString::number(n) +
                   (n == 1 ? QStringLiteral(" página") : QStringLiteral(" páginas")));
    // Raised so that the new report starts at page 1 and page width; if it has no pages the flag
    // stays up.
    m_inicializar = true;
    if (n > 0) Inicializar_Primera_Pagina();
    AccSalir->setEnabled(true);
    Actualizar_Texto_Pagina();
    Habilitar_Comandos();
    return true;
}

void TFormQRepPreview::AccCargarExecute() {
    QFileDialog dlg(this, QString(), Carpeta_Programa(), QStringLiteral("QuickReport Files (*.qrp)"));
    dlg.setObjectName(QStringLiteral("OpenDlg"));
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) {
        m_escape_cierra = false;
        return;
    }
    Cargar_Fichero(dlg.selectedFiles().constFirst());
}

void TFormQRepPreview::AccGrabarPDFExecute() {
    if (!m_informe) return;
    // A cancelled save counts like the other cancelled dialogs: the next Escape does not close the
    // preview.
    if (Grabar_Pdf_Informe(this, *m_informe) == tResultadoPdf::Cancelado) m_escape_cierra = false;
}

// Both print commands end here. While m_imprimiendo is true the commands are off, closing is
// refused, the style cannot change and changeEvent keeps the window active. A std::exception is
// handled inside, so the flag is still lowered after a failed print.
void TFormQRepPreview::Imprimir(QPrinter& Impresora) {
    m_imprimiendo = true;
    Habilitar_Comandos();
    try {
        tCursorEspera espera;
        // QPrinter gives 0 for both ends when no range was chosen, so the start becomes 1 while
        // the end is passed on as 0. With pages 2 to 4 chosen, the report gets 2 and 4.
        m_informe->Imprimir(Impresora, Impresora.fromPage() > 0 ? Impresora.fromPage() : 1, Impresora.toPage());
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QStringLiteral("The report could not be printed"));
    }
    m_imprimiendo = false;
    Habilitar_Comandos();
}

// Prints on the program's printer after a confirmation, with no dialog for choosing printer or
// pages; AccPrintSetupExecute is the way that offers them.
void TFormQRepPreview::AccPrintExecute() {
    if (!m_informe || !Confirmar_Imprimir(QString())) return;
    QPrinter p(QPrinter::HighResolution);
    Preparar_Impresora_Programa(p);
    p.setDocName(m_informe->Titulo);
    Imprimir(p);
}

void TFormQRepPreview::AccPrintSetupExecute() {
    if (!m_informe) return;
    QPrinter p(QPrinter::HighResolution);
    Preparar_Impresora_Programa(p);
    p.setDocName(m_informe->Titulo);
    QPrintDialog dlg(&p, this);
    // The upper limit is kept at 1 or more, so a report with no pages still gives the dialog a
    // valid range.
    dlg.setMinMax(1, qMax(1, m_informe->Paginas()));
    if (dlg.exec() != QDialog::Accepted) {
        m_escape_cierra = false;
        return;
    }
    // The dialog works on p itself, so the printer and page range accepted there are already in
    // it.
    Imprimir(p);
}

// Opens the preview in one of two ways. Without Modal it returns the window at once, and the
// pointer is good only until the user closes it. With Modal it returns after the window has been
// destroyed, and so always gives null.
TFormQRepPreview* Previsualizar_Informe(std::shared_ptr<tInforme> Informe, bool Puede_Imprimir, bool Puede_Grabar,
                                       bool Modal) {
    auto* f = new TFormQRepPreview(std::move(Informe), Puede_Imprimir, Puede_Grabar);
    if (!Modal) {
        f->show();
        f->repaint();
        return f;
    }
    f->setWindowModality(Qt::ApplicationModal);
    QPointer<TFormQRepPreview> vivo(f);
    QEventLoop bucle;
    // The wait ends when the window is destroyed, not merely hidden, which relies on its
    // delete-on-close attribute.
    QObject::connect(f, &QObject::destroyed, &bucle, &QEventLoop::quit);
    f->show();
    // If the window were already gone when show() returns, its destroyed signal would have passed
    // before the loop began, and the loop would never end.
    if (vivo) bucle.exec();
    return nullptr;
}

// Connects the viewers to the parts of the program that call them through hooks, so it has to run
// before those hooks are used. Previews opened this way get both the print and the save rights.
void Registrar_Visores_Informes() {
    Registrar_Previsualizador([](std::shared_ptr<tInforme> Informe, bool Modal) {
        Previsualizar_Informe(std::move(Informe), true, true, Modal);
    });
    TFormComun::Ver_Memo = &Ver_Memo_Control;
}
