// The full-window word processor in which a catalogue item's rich-text document is read and
// edited: on a record's document field through a data source, or on RTF and text files. One
// editor is open at a time. While the document is modified it is written every few minutes to
// the autosave file ("DocRtf.tmp" in the program folder), which the next editor offers back
// when the program ended before the document was saved.
//
// The document shows in pages as it prints, with ten toolbars docked at the top, the rulers,
// the page thumbnails, the gutter and the area tabs (body, header, footer); the view choices
// live in the configuration's settings block of the editor, read when the window shows and
// written when it closes. It prints, previews, prints chosen pages and writes PDF files.
#pragma once

#include "platform/richtext/DatosDocRtf.h"
#include "platform/richtext/EditorRtfPaginado.h"
#include "platform/richtext/PaginacionRtf.h"
#include "base/ConfigDocRtf.h"

#include "shell/EnlacesDocumento.h"
#include "shell/FormBase.h"

#include <QColor>
#include <QDateTime>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QComboBox;
class QFontComboBox;
class QLabel;
class QMainWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTabBar;
class QTextEdit;
class QTimer;
class QToolBar;
class QToolButton;
class tDialogoBuscarRtf;
class tDialogoVistaPreviaRtf;
class tFuenteDatos;
class tMedianilRtf;
class tMiniaturasRtf;
class tReglaRtf;

// The background of a document control by the editing mode: view (0) and delete (3) show the
// document read-only in their own colours; the editable modes are white.
QColor Color_Modo_Edicion(int Modo);

// True when the file's extension, lower-cased, holds ".rtf" or ".txt": a format the editor
// writes itself.
bool Es_Formato_Rtf_Txt(const QString& Fichero);

// Where the editor keeps its autosave file.
QString Fichero_Autoguardado();

// The print title of the documents ("Text document" until the start-up sets the program's).
QString Titulo_Impresion_DocRtf();
void Fijar_Titulo_Impresion_DocRtf(const QString& Titulo);


// Opens the editor modally. Modo: 0 view, 1 edit, 2 new, 3 delete. With a data source it edits
// the field Campo of its current record, otherwise files. False without effect when an editor
// is already open; otherwise True when the window closed with OK, after which, with
// Grabar_Al_Aceptar, a dataset in edit or insert state is posted.
bool Editar_Documento_Rtf(int Modo, tFuenteDatos* Fuente, const QString& Campo, bool Cerrar_Doble_Click,
                          bool Grabar_Al_Aceptar, const QString& Titulo);

// The print preview of a rich-text control in the dialog given: placed and zoomed as stored in
// the editor's settings block when the options say so (the first time centred at 90% of the
// main window's monitor, full width), stored back at close. From outside the editor the
// document is held by an editor window that is never shown.
void Vista_Previa_DocRtf(tDialogoVistaPreviaRtf* Dialogo, QTextEdit* Control, bool Desde_Fuera);

// Hands the document printing to the shell's document commands and sets the print title.
void Registrar_Documentos_Rtf();

class TFormEditarDocRtf : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFormEditarDocRtf(QWidget* Padre = nullptr);
    ~TFormEditarDocRtf() override;

    // The open editor, or null.
    static TFormEditarDocRtf* Instancia();

    // Set before the window is shown.
    int Modo = 1;
    tFuenteDatos* Fuente = nullptr;
    QString Campo = QStringLiteral("mDocRtf");
    QString Titulo;
    bool Cerrar_Doble_Click = false;

    void Marcar_Modificado();
    void Marcar_Guardado();
    void Borrar_Autoguardado();
    void Grabar_Campo();
    void Habilitar_Acciones();
    void Actualizar_Titulo();
    // The view settings (the editor's settings block of the configuration).
    void Leer_Config();
    void Aplicar_Config_Defecto();
    void Guardar_Config();
    void Aplicar_Vista();
    void Activar_Autoguardado();
    // Minutes of the checked autosave choice times 60,000; 0 when disabled.
    int Intervalo_Autoguardado() const;
    void Elegir_Autoguardado(int Minutos);
    void Inicializar_Editor();
    // The page takes the default printer's paper; False (the page as it was) without a printer
    // or when its paper cannot be read.
    bool Leer_Papel_Impresora();
    void Leer_Impresion_Cabecera();

    // The autosave timer's tick and the first paint's recovery offer.
    void TimerAutoSaveTimer();
    void Recuperar_Autoguardado();

    // File commands without their dialogs.
    bool Abrir_Fichero(const QString& Ruta);
    bool Guardar_Fichero(const QString& Ruta);
    bool Insertar_Fichero(const QString& Ruta);
    // The header's or footer's file: False, the header or footer as it was, when it fails.
    bool Cargar_Cabecera_Pie(bool Cabecera, const QString& Ruta);
    bool Guardar_Cabecera_Pie(bool Cabecera, const QString& Ruta);
    void AccSaveExecute();
    void AccSaveExitExecute();
    // The word processor's own save, which knows nothing of records or of the editor's state:
    // refused with a warning (Ctrl+S reaches it while "Save" is off).
    void StdSaveExecute();
    // The control's current file changes: the caption and the commands follow, except for the
    // autosave file, which is written under the current name's back and given back at once.
    void Fijar_Fichero(const QString& Ruta);
    void Seguir_Enlace(const QString& Enlace);

    // Commands of the Insert, Format and Tables menus without their dialogs.
    // The name proposed for a new bookmark ("Book" and the counter of this run).
    static QString Nombre_Marcador_Propuesto();
    void Insertar_Marcador(const QString& Nombre);
    void Insertar_Campo(int Tipo, const QString& Nombre = QString());
    void Insertar_Salto_Pagina();
    void Insertar_Linea();
    bool Insertar_Imagen(const QString& Fichero, bool Vinculada);
    // The table of contents after its question (create or update); True when it was made.
    bool Tabla_Contenido();
    void Estilo_Esquema(bool Legal);
    void Alinear_Celdas(int Alineacion);  // 0 top, 1 centre, 2 bottom
    void Ir_Marcador(const QString& Nombre);
    void Cambiar_Pagina(int Paso);  // prior (-1) or next (+1) page
    // Find (or find and replace) in the edited area: the window stays open beside the document.
    void Buscar_Texto(bool Reemplazar);
    tDialogoBuscarRtf* DlgBuscar = nullptr;

    // Printing. Where printed pages go (by default the default printer; null when there is
    // none); tests put a PDF printer here.
    static inline std::function<std::unique_ptr<tDestinoImpresionRtf>()> Crear_Destino_Impresion;
    // The default printer's page layout (none without a printer); tests set their own.
    static inline std::function<std::optional<QPageLayout>()> Papel_Impresora;
    // The print parameters of the control; after every print they are back to all pages, one
    // copy, all sides, no mirroring, whatever happened.
    tParametrosImpresionRtf Parametros_Impresion;
    bool Imprimir_Documento();
    void AccPrintPagesExecute();
    void AccPrintExecute();
    void AccPreviewExecute();
    void AccPageSetupExecute();
    // Create PDF after the file was chosen: status panels, export, then the desktop's viewer.
    bool Crear_Pdf(const QString& Fichero);
    void CreatePDFExecute();
    // How a PDF file made is opened (the desktop's viewer by default); tests record it.
    static inline std::function<void(const QString&)> Abrir_Pdf;

    QTextDocument* Cuerpo() const;
    QTextDocument* Cabecera() const;
    QTextDocument* Pie() const;

    bool Modificado() const { return m_modificado; }
    bool Cambiado_Desde_Autoguardado() const { return m_cambiado_autoguardado; }
    bool Autoguardado() const { return m_autoguardado; }
    const QString& Fichero_Actual() const { return m_fichero; }
    QTimer* Timer_Autoguardado() const { return TimerAutoSave; }

    // When the document first changed and when it was last autosaved.
    QDateTime Hora_Primer_Cambio, Hora_Autoguardado;

    QMenuBar* MenuPrincipal = nullptr;
    QMainWindow* DockTop = nullptr;  // holds the toolbars' dock at the top
    QToolBar *tbFile = nullptr, *tbEdit = nullptr, *tbView = nullptr, *tbLinks = nullptr, *tbTables = nullptr,
             *tbStyle = nullptr, *tbFont = nullptr, *tbFontStyle = nullptr, *tbParagraph = nullptr,
             *tbBookmark = nullptr, *tbSpell = nullptr;
    // The ten toolbars in the settings block's order.
    QToolBar* Barras[tConfigDocRtf::NUM_BARRAS] = {};
    QComboBox* BookmarkList = nullptr;
    QComboBox* cbEstilos = nullptr;
    QFontComboBox* cbFuente = nullptr;
    QComboBox* cbTamano = nullptr;
    tEditorRtfPaginado* mDocRtf = nullptr;
    tReglaRtf *RulerH = nullptr, *RulerV = nullptr;
    tMiniaturasRtf* PanelPreviewPages = nullptr;
    tMedianilRtf* Gutter = nullptr;
    QTabBar* TabSetDocArea = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* Panel[4] = {};
    QToolButton* BtnShowTags = nullptr;
    QMenu* PopupMenu = nullptr;
    QMenu* OpcOrtografia = nullptr;
    QAction *OpcOrtografiaSpell = nullptr, *OpcOrtografiaSetup = nullptr, *OpcCopy = nullptr, *OpcPaste = nullptr,
            *OpcCut = nullptr, *OpcSelectAll = nullptr, *OpcHyperlink = nullptr, *OpcPriorPage = nullptr,
            *OpcNextPage = nullptr, *OpcCrearPDF = nullptr, *OpcSaveExit = nullptr, *OpcExit = nullptr;
    // File and edit.
    QAction *AccNew = nullptr, *AccOpen = nullptr, *AccSave = nullptr, *AccSaveAs = nullptr, *AccSaveExit = nullptr,
            *AccExit = nullptr, *AccInsertFile = nullptr, *AccSpell = nullptr, *AccSpellAsYouGo = nullptr,
            *AccUndo = nullptr, *AccRedo = nullptr, *AccCut = nullptr, *AccCopy = nullptr, *AccPaste = nullptr,
            *AccSelectAll = nullptr, *AccFind = nullptr, *AccReplace = nullptr, *AccAutoSaveDisabled = nullptr,
            *StdSave = nullptr, *CreatePDFMenu = nullptr, *OpcMenuCrearPDF = nullptr, *AccPreview = nullptr,
            *AccPrinterSetup = nullptr, *AccPrint = nullptr, *AccPrintPages = nullptr, *AccHeaderLoad = nullptr,
            *AccHeaderSave = nullptr, *AccFooterLoad = nullptr, *AccFooterSave = nullptr;
    // View.
    QAction *AccShowSpecial = nullptr, *AccShowBookmarks = nullptr, *AccShowAnchors = nullptr,
            *AccShowHidden = nullptr, *AccShowGridlines = nullptr, *AccShowBackground = nullptr,
            *AccWordWrap = nullptr, *AccWysiwyg = nullptr, *AccShowPages = nullptr, *AccShowRulers = nullptr,
            *AccShowGutter = nullptr, *AccShowArea = nullptr, *AccEmbeddedGraphics = nullptr,
            *AccShowWatermark = nullptr, *AccShowTags = nullptr;
    QAction *AccNormalLayout = nullptr, *AccNormalBreaks = nullptr, *AccPageLayout = nullptr, *AccFullLayout = nullptr;
    QAction *AccZoom100 = nullptr, *AccZoomWidth = nullptr, *AccZoomPage = nullptr, *AccZoomIn = nullptr,
            *AccZoomOut = nullptr;
    QAction *AccEditBody = nullptr, *AccEditHeader = nullptr, *AccEditFooter = nullptr;
    QAction *AccHFNever = nullptr, *AccHFAll = nullptr, *AccHFNotFirst = nullptr, *AccHFOnlyFirst = nullptr;
    QAction *AccCentimeters = nullptr, *AccInches = nullptr;
    QAction* AccToolbar[tConfigDocRtf::NUM_BARRAS] = {};
    QAction *AccPriorPage = nullptr, *AccNextPage = nullptr;
    // Insert.
    QAction *AccInsTable = nullptr, *AccInsSymbol = nullptr, *AccInsGraphic = nullptr, *AccInsGraphicLinked = nullptr,
            *AccInsBookmark = nullptr, *AccInsPageBreak = nullptr, *AccInsHorzLine = nullptr, *AccInsField = nullptr,
            *AccInsPageNumber = nullptr, *AccInsNextPage = nullptr, *AccInsPriorPage = nullptr,
            *AccInsPageCount = nullptr, *AccInsDate = nullptr, *AccInsHyperlink = nullptr, *AccInsTOC = nullptr;
    // Format and tables.
    QAction *AccPageSetup = nullptr, *AccFont = nullptr, *AccParagraph = nullptr, *AccNumbers = nullptr,
            *AccTabstops = nullptr, *AccBorders = nullptr, *AccEditStyle = nullptr, *AccStyleCatalog = nullptr,
            *AccDeactivateStyle = nullptr, *AccAutoStyles = nullptr, *AccOutlineDefault = nullptr,
            *AccOutlineLegal = nullptr, *AccLinkChar = nullptr, *AccLinkPar = nullptr, *AccGraphicUrl = nullptr,
            *AccOutline = nullptr;
    QAction *AccRowInsert = nullptr, *AccColInsert = nullptr, *AccRowDelete = nullptr, *AccColDelete = nullptr,
            *AccCellsMerge = nullptr, *AccCellsSplit = nullptr, *AccAlignTop = nullptr, *AccAlignCenter = nullptr,
            *AccAlignBottom = nullptr;
    // Text and paragraph.
    QAction *AccBold = nullptr, *AccItalic = nullptr, *AccUnderline = nullptr, *AccStrike = nullptr,
            *AccSubscript = nullptr, *AccSuperscript = nullptr, *AccTextColor = nullptr, *AccBackColor = nullptr,
            *AccParColor = nullptr, *AccAlignLeft = nullptr, *AccAlignCenterPar = nullptr,
            *AccAlignJustify = nullptr, *AccAlignRight = nullptr, *AccBullets = nullptr, *AccNumbering = nullptr,
            *AccIndentDec = nullptr, *AccIndentInc = nullptr;
    QMenu *MenuAutoSave = nullptr, *MenuToolbars = nullptr;
    QActionGroup *GrupoAutoSave = nullptr, *GrupoDiseno = nullptr, *GrupoZoom = nullptr, *GrupoArea = nullptr,
                 *GrupoCabecera = nullptr, *GrupoUnidades = nullptr;
    QTimer* TimerAutoSave = nullptr;
    QTimer* TimerCaption = nullptr;
    tDialogoVistaPreviaRtf* WPPreviewDlg1 = nullptr;

   protected:
    void FormShow() override;
    void FormClose() override;
    void paintEvent(QPaintEvent* e) override;
    void reject() override;
    // The long part of each hint (menus, toolbars) goes to the status bar's fourth panel.
    bool event(QEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

   private:
    void Crear_Componentes();
    void Crear_Acciones();
    void Crear_Menus();
    void Crear_Barras();
    void Crear_Area_Trabajo();
    void Conectar_Comandos();
    void Aplicar_Config(const tBloque<TAMANIO_CONFIG_DOCRTF>& Bloque);
    void Colocar_Barras(const tConfigDocRtf& Config);
    void Cabecera_Pie_Dialogo(bool Cabecera, bool Cargar);
    void Formato_Caracter(const QTextCharFormat& Formato);
    void Formato_Parrafo(const QTextBlockFormat& Formato);
    void Actualizar_Formato_Actual();
    void Actualizar_Pagina(int Actual, int Paginas);
    void PopupMenuPopup(const QPoint& Posicion);
    void Tras_Dialogo(bool Confirmado);
    bool Puede_Cerrar();
    void Cargar_Documento_Campo();
    bool Es_Editable() const;
    void AccOpenExecute();
    void AccNewExecute();
    void AccSaveAsExecute();
    void AccInsertFileExecute();

    bool m_modificado = false;
    bool m_cambiado_autoguardado = false;
    bool m_autoguardado = false;
    bool m_primer_pintado = false;
    bool m_cerrando_ok = false;
    bool m_cargando = false;
    QString m_fichero;
    int m_pagina_estado = 0, m_paginas_estado = 0;
};
