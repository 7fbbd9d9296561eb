// The rich-text document editor.
#include "documents/EditorRtf.h"

#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/dbctrls/DBRichEdit.h"
#include "platform/richtext/DialogoBordesRtf.h"
#include "platform/richtext/DialogoBuscarRtf.h"
#include "platform/richtext/DialogoEstiloRtf.h"
#include "platform/richtext/DialogoFuenteRtf.h"
#include "platform/richtext/DialogoNumeracionRtf.h"
#include "platform/richtext/DialogoPaginaRtf.h"
#include "platform/richtext/DialogoParrafoRtf.h"
#include "platform/richtext/DialogoSimboloRtf.h"
#include "platform/richtext/DialogoTablaRtf.h"
#include "platform/richtext/DialogoTabuladoresRtf.h"
#include "platform/richtext/EditorRtfPaginado.h"
#include "platform/richtext/EscritorRtf.h"
#include "platform/richtext/EsquemaRtf.h"
#include "platform/richtext/EstilosRtf.h"
#include "platform/richtext/HipervinculoRtf.h"
#include "platform/richtext/ImagenesRtf.h"
#include "platform/richtext/IndiceRtf.h"
#include "platform/richtext/LectorRtf.h"
#include "platform/richtext/MedianilRtf.h"
#include "platform/richtext/MiniaturasRtf.h"
#include "platform/richtext/ObjetosRtf.h"
#include "platform/richtext/ReglaRtf.h"
#include "platform/richtext/UnidadesRtf.h"
#include "platform/richtext/VistaPreviaRtf.h"
#include "documents/EditarDocRtfPages.h"
#include "base/Version.h"
#include "shell/AbridorEscritorio.h"
#include "shell/ImpresoraPrograma.h"
#include "shell/ComunDocumentos.h"
#include "shell/ElegirFicheroPdf.h"
#include "shell/IconosPrograma.h"
#include "shell/OpcionesOrtografia.h"
#include "shell/AbrirDocumento.h"
#include "base/Avisos.h"
#include "base/CarpetaPrograma.h"
#include "base/ConfigDocRtf.h"
#include "base/Configuracion.h"
#include "shell/UtilCorrector.h"
#include "base/UtilFechas.h"
#include "base/UtilFicheros.h"
#include "shell/UtilSistema.h"
#include "base/UtilTexto.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QIntValidator>
#include <QMainWindow>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTextList>
#include <QTextTable>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The editor now alive, set by the constructor and cleared by the destructor. Editar_Documento_Rtf
// refuses to start while it is set. The hidden editor that Vista_Previa_DocRtf builds for an
// outside control registers here too, so no editor can be opened while such a preview is up.
TFormEditarDocRtf* g_instancia = nullptr;
// Bookmarks inserted in this run, for the name proposed to the next.
int g_marcadores = 0;
// The title given to print jobs, PDF files and the preview. Registrar_Documentos_Rtf replaces this
// starting value with one made from the program's title.
QString g_titulo_impresion = QStringLiteral("Text document");
// The rows the toolbars are designed in, in the settings block's order.
constexpr int Filas_Diseno[tConfigDocRtf::NUM_BARRAS] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1};

// Said when there is no printer to print on or to set up.
bool Hay_Impresora() {
    // Any installed printer is enough, even with no default chosen, because Destino_Impresora
    // falls back to the first available one.
    if (!QPrinterInfo::defaultPrinter().isNull() || !QPrinterInfo::availablePrinters().isEmpty()) return true;
    Avisar(QString(), QStringLiteral("There is no printer installed."), taAdvertencia);
    return false;
}

// Owns the printer that Dispositivo hands out, so the returned pointer is valid only as long as
// this object lives.
class tDestinoImpresora : public tDestinoImpresionRtf {
   public:
    explicit tDestinoImpresora(const QPrinterInfo& Info) : m_impresora(Info, QPrinter::HighResolution) {}
    QPagedPaintDevice* Dispositivo() override { return &m_impresora; }

   private:
    QPrinter m_impresora;
};

// The default printer; null (having said so) when there is none.
std::unique_ptr<tDestinoImpresionRtf> Destino_Impresora() {
    // Three choices in order: the printer named for the program, the system's default, the first
    // one installed. A name that no printer bears gives a null info, which leads on to the next
    // choice.
    QPrinterInfo info = QPrinterInfo::printerInfo(Nombre_Impresora_Programa());
    if (info.isNull()) info = QPrinterInfo::defaultPrinter();
    if (info.isNull() && !QPrinterInfo::availablePrinters().isEmpty()) info = QPrinterInfo::availablePrinters().first();
    if (info.isNull()) return nullptr;
    return std::make_unique<tDestinoImpresora>(info);
}

// The extension of a file-dialog filter such as "RTF Files (*.rtf)": "rtf".
QString Extension_Filtro(const QString& Filtro) {
    // In "RTF Files (*.rtf)" the mark is found at 10, the extension starts at 13 and the closing
    // bracket is at 16, which leaves 3 characters, "rtf". Of several patterns the first is taken.
    // A filter such as "(*)" has no mark and gives an empty string.
    const int i = Filtro.indexOf(QLatin1String("(*."));
    if (i < 0) return QString();
    const int fin = Filtro.indexOf(QRegularExpression(QStringLiteral("[ ;)]")), i + 3);
    return Filtro.mid(i + 3, fin < 0 ? -1 : fin - i - 3);
}
// The wait before the next attempt when an autosave found another window active.
constexpr int REINTENTO_AUTOGUARDADO_MS = 10000;
// The caption counts whole minutes, so one refresh a minute is enough.
constexpr int INTERVALO_TITULO_MS = 60000;
// The bare name. Fichero_Autoguardado adds the folder, and Fijar_Fichero compares against the name
// to recognise the autosave file.
const QString kAutoguardado = QStringLiteral("DocRtf.tmp");

// Reads a file as the editor shows it: RTF by its content, anything else as plain text.
QString Motivo_Cortado() { return QStringLiteral("The file is damaged: it ends before the document does."); }

// The text of a text file: UTF-8, or Latin-1 when it is not; nothing when the bytes are no
// text at all (NUL bytes, or more control characters than an old text file carries).
bool Texto_De(const QByteArray& Datos, QString* Texto) {
    // This also turns away UTF-16 files with ordinary Latin letters, since each of those letters
    // carries a zero byte.
    if (Datos.contains('\0')) return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString t = utf8(Datos);
    // Latin-1 gives a character to every byte value, so this second reading cannot fail. What it
    // makes of binary data is caught by the count of control characters below.
    if (utf8.hasError()) t = QString::fromLatin1(Datos);
    qsizetype control = 0;
    for (QChar c : t)
        if (c.unicode() < 32 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r') &&
            c != QLatin1Char('\f'))
            ++control;
    // Whole-number division sets the limit: 250 characters allow 2 control characters and a third
    // refuses the file, while under 100 characters a single one is too many. An empty file has
    // none and passes as an empty text.
    if (control > t.size() / 100) return false;
    *Texto = t;
    return true;
}

// Reads an RTF or text file into the documents. A file that cannot be read, an RTF that is
// damaged or cut short, or bytes that are no text leave the documents as they were and give
// the reason.
bool Leer_Fichero(const QString& Ruta, QTextDocument* Cuerpo, QTextDocument* Cabecera, QTextDocument* Pie,
                  QString* Error) {
    // The content decides between the RTF reader and plain text, not the extension. The callers
    // raise their loading flag or pass documents of their own, because filling a document reports
    // changes like typing does.
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        *Error = f.errorString();
        return false;
    }
    const QByteArray datos = f.readAll();
    if (Es_Rtf(datos)) {
        // Read once aside first: the documents change only when the file reads whole.
        QTextDocument prueba;
        // One reader serves both passes; the bytes are kept in memory, so the second pass reads
        // exactly what the first one accepted.
        tLectorRtf lector;
        if (!lector.Leer(datos, &prueba)) {
            *Error = lector.Error();
            return false;
        }
        // The reader can succeed on a file that ends too early, so the cut is asked for separately
        // from the result of Leer.
        if (lector.Cortado()) {
            *Error = Motivo_Cortado();
            return false;
        }
        // Emptied before the second pass, so that nothing of the previous document's header and
        // footer carries over into this one.
        Cabecera->clear();
        Pie->clear();
        if (lector.Leer(datos, Cuerpo, Cabecera, Pie)) return true;
        *Error = lector.Error();
        return false;
    }
    QString texto;
    if (!Texto_De(datos, &texto)) {
        *Error = QStringLiteral("The file is neither an RTF nor a text document.");
        return false;
    }
    // A text file has no header or footer, so those of the document it replaces go as well.
    Cabecera->clear();
    Pie->clear();
    Cuerpo->setPlainText(texto);
    return true;
}

// Asks for a name in a box wide enough for its caption.
QString Pedir_Nombre(QWidget* Padre, const QString& Titulo, const QString& Etiqueta, const QString& Defecto, bool* Ok) {
    // A cancelled box and an accepted empty one both return an empty string; the callers tell them
    // apart through Ok.
    QInputDialog d(Padre);
    d.setWindowTitle(Titulo);
    d.setLabelText(Etiqueta);
    d.setTextValue(Defecto);
    d.setMinimumWidth(340);
    *Ok = d.exec() == QDialog::Accepted;
    return *Ok ? d.textValue() : QString();
}

// The path is shown with the platform's own separators, and the reason stands below it after a
// blank line.
void Avisar_No_Abierto(const QString& Ruta, const QString& Motivo) {
    Avisar(QString(), QStringLiteral("Cannot open %1\r\r%2").arg(QDir::toNativeSeparators(Ruta), Motivo), taError);
}
}  // namespace

// Modes 0 and 3 are the two that FormShow makes read-only, so a tinted page means a page that
// cannot be typed in.
QColor Color_Modo_Edicion(int Modo) {
    switch (Modo) {
        case 0: return QColor(255, 255, 225);  // view: the info colour of read-only fields
        case 3: return QColor(255, 225, 225);  // delete: a warning tint
        default: return QColor(Qt::white);
    }
}

// The test runs on the text from the last dot on and looks for the extension inside it: "a.RTF"
// passes, "a.rtf.bak" does not because its last part is ".bak", and a name without a dot fails.
// AccSaveExecute uses the answer to warn before it writes over a file of another kind.
bool Es_Formato_Rtf_Txt(const QString& Fichero) {
    const QString nombre = QFileInfo(Fichero).fileName();
    const int punto = nombre.lastIndexOf(QLatin1Char('.'));
    if (punto < 0) return false;
    const QString ext = Minusculas_Con_Acentos(nombre.mid(punto));
    return ext.contains(QLatin1String(".rtf")) || ext.contains(QLatin1String(".txt"));
}

QString Titulo_Impresion_DocRtf() { return g_titulo_impresion; }
void Fijar_Titulo_Impresion_DocRtf(const QString& Titulo) { g_titulo_impresion = Titulo; }

// To be called once at program start. It sets the print title and hooks the print command of
// document controls outside this editor, so that they open the preview instead of printing at
// once.
void Registrar_Documentos_Rtf() {
    Fijar_Titulo_Impresion_DocRtf(QStringLiteral("%1 document").arg(Titulo_Programa()));
    // The hook gets any text control. Passing true makes the preview build its own hidden editor
    // around a copy of that control's document.
    tComandosDocumentoRtf::Imprimir_Documento = [](QTextEdit* Control, const QString&) {
        tDialogoVistaPreviaRtf dialogo(QApplication::activeWindow());
        Vista_Previa_DocRtf(&dialogo, Control, true);
    };
}

// One fixed file in the program's folder. An editor closed in the normal way deletes it in
// FormClose, so finding it at the next start means that an earlier session ended without closing.
QString Fichero_Autoguardado() { return Componer_Ruta(Carpeta_Programa(), kAutoguardado); }

// The values are handed to the editor before exec because FormShow reads them to choose the
// source, the read-only state and the colours. The result is true only when the window was
// accepted, which happens through "Save and exit".
bool Editar_Documento_Rtf(int Modo, tFuenteDatos* Fuente, const QString& Campo, bool Cerrar_Doble_Click,
                          bool Grabar_Al_Aceptar, const QString& Titulo) {
    if (g_instancia) return false;
    TFormEditarDocRtf editor;
    editor.Modo = Modo;
    editor.Fuente = Fuente;
    // Without a name the editor keeps the field name its class starts with.
    if (!Campo.isEmpty()) editor.Campo = Campo;
    editor.Cerrar_Doble_Click = Cerrar_Doble_Click;
    editor.Titulo = Titulo;
    const bool ok = editor.exec() == QDialog::Accepted;
    if (ok && Grabar_Al_Aceptar && Fuente && Fuente->DataSet()) {
        tDataset* d = Fuente->DataSet();
        // Grabar_Campo only fills the field. The record is posted here when the caller asked for
        // it, and otherwise stays in its edit or insert state for the caller to post or cancel.
        if (d->State() == dsEdit || d->State() == dsInsert) d->Post();
    }
    return ok;
}

TFormEditarDocRtf* TFormEditarDocRtf::Instancia() { return g_instancia; }

// Builds the whole window but reads no settings and no document, which FormShow does when it is
// shown. That is what lets Vista_Previa_DocRtf use an editor that never appears.
TFormEditarDocRtf::TFormEditarDocRtf(QWidget* Padre) : tFormBaseDialogo(Padre) {
    // The user's own document: its texts are not the program's to translate.
    fIgnorarIdioma = true;
    iContextoAyuda = 470;
    setObjectName(QStringLiteral("FormEditarDocRtf"));
    g_instancia = this;
    Crear_Componentes();
    Preparar_Formulario();
}

// Clears the pointer only if it still names this object, so that destroying one editor does not
// unregister another that took its place.
TFormEditarDocRtf::~TFormEditarDocRtf() {
    if (g_instancia == this) g_instancia = nullptr;
}

// The order of the steps matters. The actions come first because the work area, the menus and the
// bars all add them; the work area makes DockTop, which the bars need as parent; the bars look up
// submenus by name, so the menus precede them. The commands are connected when all of these exist,
// and the initial state is set last.
void TFormEditarDocRtf::Crear_Componentes() {
    setMinimumSize(250, 250);
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(900, 650);
    Crear_Acciones();
    Crear_Area_Trabajo();
    Crear_Menus();
    Crear_Barras();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The panels show, from left to right, the zoom, the area being edited, the page and the
    // messages. Only the last one stretches, to leave room for hints and file names.
    for (int i = 0; i < 4; ++i) {
        Panel[i] = new QLabel(this);
        Panel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        Panel[i]->setMinimumWidth(i == 3 ? 0 : 60);
        StatusBar1->addWidget(Panel[i], i == 3 ? 1 : 0);
    }
    Panel[0]->setText(QStringLiteral("100%"));
    Panel[1]->setText(QStringLiteral("Body"));
    Panel[2]->setText(QStringLiteral("1/1"));
    BtnShowTags = new QToolButton(this);
    BtnShowTags->setObjectName(QStringLiteral("BtnShowTags"));
    BtnShowTags->setDefaultAction(AccShowTags);
    // The buttons of the status bar take no focus, so a click on one leaves the cursor in the
    // document.
    BtnShowTags->setFocusPolicy(Qt::NoFocus);
    StatusBar1->addPermanentWidget(BtnShowTags);
    for (QAction* a : {AccNormalLayout, AccNormalBreaks, AccPageLayout, AccFullLayout}) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Btn") + a->objectName());
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setFocusPolicy(Qt::NoFocus);
        StatusBar1->addPermanentWidget(b);
    }

    auto* diseno = new QVBoxLayout(this);
    diseno->setContentsMargins(0, 0, 0, 0);
    diseno->setSpacing(0);
    diseno->setMenuBar(MenuPrincipal);
    diseno->addWidget(DockTop, 1);
    diseno->addWidget(StatusBar1);

    TimerAutoSave = new QTimer(this);
    TimerAutoSave->setObjectName(QStringLiteral("TimerAutoSave"));
    // Fires once per start. After each run Activar_Autoguardado starts it again with the interval
    // chosen at that moment.
    TimerAutoSave->setSingleShot(true);
    connect(TimerAutoSave, &QTimer::timeout, this, &TFormEditarDocRtf::TimerAutoSaveTimer);
    TimerCaption = new QTimer(this);
    TimerCaption->setObjectName(QStringLiteral("TimerCaption"));
    TimerCaption->setInterval(INTERVALO_TITULO_MS);
    connect(TimerCaption, &QTimer::timeout, this, [this] {
        // The caption needs the clock only while it shows a time, that is, once the document has
        // been modified or autosaved.
        if (isVisible() && (m_modificado || m_autoguardado)) Actualizar_Titulo();
    });
    WPPreviewDlg1 = new tDialogoVistaPreviaRtf(this);
    // A print asked for inside the preview takes the same path as the print command and gives the
    // same messages.
    connect(WPPreviewDlg1, &tDialogoVistaPreviaRtf::Imprimir_Pedido, this, [this] { Imprimir_Documento(); });
    Conectar_Comandos();
    Inicializar_Editor();
}

void TFormEditarDocRtf::Crear_Acciones() {
    // Makes a command and registers it with the window. The object name matches the member's name,
    // and the hint, when given, travels as a status tip to the last panel through event().
    auto accion = [this](const char* Nombre, const QString& Texto, const QKeySequence& Tecla = {},
                         const char* Ayuda = nullptr) {
        auto* a = new QAction(Texto, this);
        a->setObjectName(QLatin1String(Nombre));
        if (!Tecla.isEmpty()) a->setShortcut(Tecla);
        if (Ayuda) a->setStatusTip(QLatin1String(Ayuda));
        addAction(a);  // the keys work whatever toolbar or menu shows the command
        return a;
    };
    auto marcable = [&](const char* Nombre, const QString& Texto, const char* Ayuda = nullptr) {
        // A checkable command has no key at first; bold, italic and underline get theirs further
        // down.
        QAction* a = accion(Nombre, Texto, {}, Ayuda);
        a->setCheckable(true);
        return a;
    };
    auto icono = [this](QAction* a, QStyle::StandardPixmap I) { a->setIcon(style()->standardIcon(I)); };
    AccNew = accion("AccNew", QStringLiteral("&New"), QKeySequence::New, "Edit a new document");
    AccOpen = accion("AccOpen", QStringLiteral("&Open..."), QKeySequence::Open, "Load a document from disk");
    AccSave = accion("AccSave", QStringLiteral("&Save"), QKeySequence::Save, "Save the document to its file");
    AccSaveAs = accion("AccSaveAs", QStringLiteral("Save &As..."), {}, "Save the document to another file");
    AccSaveExit = accion("AccSaveExit", QStringLiteral("Save and e&xit"), {}, "Save the document and close the window");
    AccExit = accion("AccExit", QStringLiteral("E&xit"), {}, "Close the window");
    AccInsertFile = accion("AccInsertFile", QStringLiteral("&Insert file..."), {}, "Insert a file at the cursor");
    AccSpell = accion("AccSpell", QStringLiteral("&Spell check"), QKeySequence(Qt::Key_F7),
                      "Check the spelling of the document");
    AccSpellAsYouGo = marcable("AccSpellAsYouGo", QStringLiteral("Spell as you &go"), "Mark misspelled words while typing");
    AccUndo = accion("AccUndo", QStringLiteral("&Undo"), QKeySequence::Undo, "Undo the last change");
    AccRedo = accion("AccRedo", QStringLiteral("&Redo"), QKeySequence::Redo, "Redo the last change undone");
    AccCut = accion("AccCut", QStringLiteral("Cu&t"), QKeySequence::Cut, "Cut the selection to the clipboard");
    AccCopy = accion("AccCopy", QStringLiteral("&Copy"), QKeySequence::Copy, "Copy the selection to the clipboard");
    AccPaste = accion("AccPaste", QStringLiteral("&Paste"), QKeySequence::Paste, "Paste the clipboard");
    AccSelectAll = accion("AccSelectAll", QStringLiteral("Select &All"), QKeySequence::SelectAll, "Select the whole text");
    AccFind = accion("AccFind", QStringLiteral("&Find..."), QKeySequence::Find, "Find a text");
    AccReplace = accion("AccReplace", QStringLiteral("R&eplace..."), QKeySequence::Replace, "Replace a text");
    // Redo answers Ctrl+Y as well as the desktop's own keys (Ctrl+Shift+Z on most Linux desktops).
    {
        QList<QKeySequence> rehacer = QKeySequence::keyBindings(QKeySequence::Redo);
        for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})
            if (!rehacer.contains(k)) rehacer << k;
        AccRedo->setShortcuts(rehacer);
    }
    // These keys work only while the widget holding the action has the focus. Crear_Area_Trabajo
    // adds the actions to the document control for that reason, so Ctrl+C in the font size box
    // copies from the box and not from the document.
    for (QAction* a : {AccUndo, AccRedo, AccCut, AccCopy, AccPaste, AccSelectAll}) a->setShortcutContext(Qt::WidgetShortcut);
    icono(AccNew, QStyle::SP_FileIcon);
    icono(AccOpen, QStyle::SP_DialogOpenButton);
    icono(AccSave, QStyle::SP_DialogSaveButton);
    icono(AccUndo, QStyle::SP_ArrowBack);
    icono(AccRedo, QStyle::SP_ArrowForward);
    CreatePDFMenu = accion("CreatePDFMenu", QStringLiteral("Create PDF"), {}, "Create PDF file");
    OpcMenuCrearPDF = accion("OpcMenuCrearPDF", QStringLiteral("Create PDF"), {}, "Create PDF file");
    AccPreview = accion("AccPreview", QStringLiteral("Print pre&view"), {}, "Show the pages as they print");
    AccPrinterSetup = accion("AccPrinterSetup", QStringLiteral("Print&er setup..."), {}, "Choose and set up the printer");
    AccPrint = accion("AccPrint", QStringLiteral("&Print"), QKeySequence::Print, "Print the document");
    AccPrintPages = accion("AccPrintPages", QStringLiteral("Print selected pa&ges..."), {}, "Print some pages of the document");
    // A PDF file is made from the document, not saved over it: the export picture, not the disk.
    for (QAction* a : {CreatePDFMenu, OpcMenuCrearPDF}) a->setIcon(Icono_Programa(QStringLiteral("document-send")));
    AccHeaderLoad = accion("AccHeaderLoad", QStringLiteral("Load"), {}, "Load the header from a file");
    AccHeaderSave = accion("AccHeaderSave", QStringLiteral("Save"), {}, "Save the header to a file");
    AccFooterLoad = accion("AccFooterLoad", QStringLiteral("Load"), {}, "Load the footer from a file");
    AccFooterSave = accion("AccFooterSave", QStringLiteral("Save"), {}, "Save the footer to a file");

    AccShowSpecial = marcable("AccShowSpecial", QStringLiteral("Show special characters"), "Show paragraph ends, spaces and tabs");
    AccShowBookmarks = marcable("AccShowBookmarks", QStringLiteral("Show bookmarks"), "Show the bookmark marks");
    AccShowAnchors = marcable("AccShowAnchors", QStringLiteral("Show anchors"), "Show the anchors of objects and the codes of fields");
    AccShowHidden = marcable("AccShowHidden", QStringLiteral("Show hidden text"), "Show the hidden text");
    AccShowGridlines = marcable("AccShowGridlines", QStringLiteral("Show gridlines"), "Show the gridlines of tables");
    AccShowBackground = marcable("AccShowBackground", QStringLiteral("Show background"), "Show the background picture");
    AccWordWrap = marcable("AccWordWrap", QStringLiteral("&Word wrap"), "Wrap the lines at the window's edge");
    AccWysiwyg = marcable("AccWysiwyg", QStringLiteral("WYSIWYG"), "Lay the text out exactly as it prints");
    AccShowPages = marcable("AccShowPages", QStringLiteral("Show pages"), "Show the page thumbnails");
    AccShowRulers = marcable("AccShowRulers", QStringLiteral("Show rulers"), "Show the rulers");
    AccShowGutter = marcable("AccShowGutter", QStringLiteral("Show gutter"), "Show the gutter beside the text");
    AccShowArea = marcable("AccShowArea", QStringLiteral("Show edition area"), "Show the tabs of the body, header and footer");
    AccEmbeddedGraphics = marcable("AccEmbeddedGraphics", QStringLiteral("Embedded graphics"), "Keep linked pictures inside the document");
    AccShowWatermark = marcable("AccShowWatermark", QStringLiteral("Show watermark"));
    AccShowTags = marcable("AccShowTags", QStringLiteral("Show tags"), "Show special characters, bookmarks and anchors");
    // The button shows just the pilcrow; the hint given at creation still explains it in the
    // status bar.
    AccShowTags->setText(QStringLiteral("\u00b6"));
    // Makes the given actions checkable and exclusive. The group keeps them in the order listed,
    // and for the area and header groups that order is used as an index elsewhere.
    auto grupo = [this](std::initializer_list<QAction*> Acciones) {
        auto* g = new QActionGroup(this);
        for (QAction* a : Acciones) {
            a->setCheckable(true);
            g->addAction(a);
        }
        return g;
    };
    AccFullLayout = accion("AccFullLayout", QStringLiteral("Full page layout"), {}, "Pages with their header and footer");
    AccPageLayout = accion("AccPageLayout", QStringLiteral("Page layout"), {}, "The text areas of the pages");
    AccNormalLayout = accion("AccNormalLayout", QStringLiteral("Normal layout"), {}, "The text running on");
    AccNormalBreaks = accion("AccNormalBreaks", QStringLiteral("Normal layout with page breaks"), {}, "The text with the ends of the pages");
    GrupoDiseno = grupo({AccNormalLayout, AccNormalBreaks, AccPageLayout, AccFullLayout});
    icono(AccFullLayout, QStyle::SP_FileDialogDetailedView);
    icono(AccPageLayout, QStyle::SP_FileDialogListView);
    icono(AccNormalLayout, QStyle::SP_FileIcon);
    icono(AccNormalBreaks, QStyle::SP_ToolBarVerticalExtensionButton);
    AccZoom100 = accion("AccZoom100", QStringLiteral("Zoom 100%"));
    AccZoomWidth = accion("AccZoomWidth", QStringLiteral("Page width"));
    AccZoomPage = accion("AccZoomPage", QStringLiteral("Full page"));
    GrupoZoom = grupo({AccZoom100, AccZoomWidth, AccZoomPage});
    // None of the three may be checked, because a zoom reached in steps, such as 110%, belongs to
    // none of them.
    GrupoZoom->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    AccZoomIn = accion("AccZoomIn", QStringLiteral("Zoom in"), QKeySequence::ZoomIn);
    AccZoomOut = accion("AccZoomOut", QStringLiteral("Zoom out"), QKeySequence::ZoomOut);
    icono(AccZoomIn, QStyle::SP_ArrowUp);
    icono(AccZoomOut, QStyle::SP_ArrowDown);
    AccEditBody = accion("AccEditBody", QStringLiteral("Edit body"));
    AccEditHeader = accion("AccEditHeader", QStringLiteral("Edit header"));
    AccEditFooter = accion("AccEditFooter", QStringLiteral("Edit footer"));
    // The order is that of the tabs and of the control's areas: body 0, header 1, footer 2.
    // Aplicar_Vista turns the position of the checked action straight into the area, so the three
    // must be kept in step.
    GrupoArea = grupo({AccEditBody, AccEditHeader, AccEditFooter});
    AccHFNever = accion("AccHFNever", QStringLiteral("Never"));
    AccHFAll = accion("AccHFAll", QStringLiteral("On all pages"));
    AccHFNotFirst = accion("AccHFNotFirst", QStringLiteral("Not on first page"));
    AccHFOnlyFirst = accion("AccHFOnlyFirst", QStringLiteral("Only on first page"));
    // The position in this group is cast to tImpresionCabecera in Aplicar_Vista and read back from
    // it in Leer_Impresion_Cabecera, so the order must follow that enumeration.
    GrupoCabecera = grupo({AccHFNever, AccHFAll, AccHFNotFirst, AccHFOnlyFirst});
    AccCentimeters = accion("AccCentimeters", QStringLiteral("Centimeters"));
    AccInches = accion("AccInches", QStringLiteral("Inches"));
    GrupoUnidades = grupo({AccCentimeters, AccInches});
    AccPriorPage = accion("AccPriorPage", QStringLiteral("Prior page"), QKeySequence(Qt::CTRL | Qt::Key_PageUp), "Go to the prior page");
    AccNextPage = accion("AccNextPage", QStringLiteral("Next page"), QKeySequence(Qt::CTRL | Qt::Key_PageDown), "Go to the next page");
    icono(AccPriorPage, QStyle::SP_MediaSeekBackward);
    icono(AccNextPage, QStyle::SP_MediaSeekForward);

    AccInsTable = accion("AccInsTable", QStringLiteral("Table..."), {}, "Insert a table");
    AccInsSymbol = accion("AccInsSymbol", QStringLiteral("Symbol..."), {}, "Insert a symbol");
    AccInsGraphic = accion("AccInsGraphic", QStringLiteral("Graphic (embedded)..."), {}, "Insert a picture kept in the document");
    AccInsGraphicLinked = accion("AccInsGraphicLinked", QStringLiteral("Graphic (linked)..."), {}, "Insert a link to a picture file");
    AccInsBookmark = accion("AccInsBookmark", QStringLiteral("Bookmark..."), {}, "Insert a bookmark");
    AccInsPageBreak = accion("AccInsPageBreak", QStringLiteral("Page break"), QKeySequence(Qt::CTRL | Qt::Key_Return), "Start a new page");
    AccInsHorzLine = accion("AccInsHorzLine", QStringLiteral("Horizontal line"), {}, "Insert a horizontal line");
    AccInsField = accion("AccInsField", QStringLiteral("Field..."), {}, "Insert a named field");
    AccInsPageNumber = accion("AccInsPageNumber", QStringLiteral("Page number"));
    AccInsNextPage = accion("AccInsNextPage", QStringLiteral("Next page number"));
    AccInsPriorPage = accion("AccInsPriorPage", QStringLiteral("Previous page number"));
    AccInsPageCount = accion("AccInsPageCount", QStringLiteral("Page count"));
    AccInsDate = accion("AccInsDate", QStringLiteral("Date"));
    AccInsHyperlink = accion("AccInsHyperlink", QStringLiteral("Hyperlink..."), QKeySequence(Qt::CTRL | Qt::Key_K), "Edit the hyperlink");
    AccInsTOC = accion("AccInsTOC", QStringLiteral("Table of contents"), {}, "Create or update the table of contents");

    AccPageSetup = accion("AccPageSetup", QStringLiteral("Page layout..."), {}, "Paper, orientation and margins");
    AccFont = accion("AccFont", QStringLiteral("Font..."));
    AccParagraph = accion("AccParagraph", QStringLiteral("Paragraph..."));
    AccNumbers = accion("AccNumbers", QStringLiteral("Numbers..."));
    AccTabstops = accion("AccTabstops", QStringLiteral("Tabstops..."));
    AccBorders = accion("AccBorders", QStringLiteral("Borders..."));
    AccEditStyle = accion("AccEditStyle", QStringLiteral("Edit style..."));
    AccStyleCatalog = accion("AccStyleCatalog", QStringLiteral("Style catalog..."));
    AccDeactivateStyle = accion("AccDeactivateStyle", QStringLiteral("Deactivate style"));
    AccAutoStyles = accion("AccAutoStyles", QStringLiteral("Create autoStyles"));
    AccOutlineDefault = accion("AccOutlineDefault", QStringLiteral("Default outline style"));
    AccOutlineLegal = accion("AccOutlineLegal", QStringLiteral("Legal outline style"));
    AccLinkChar = accion("AccLinkChar", QStringLiteral("Link To Character"));
    AccLinkPar = accion("AccLinkPar", QStringLiteral("Link to Paragraph"));
    AccGraphicUrl = accion("AccGraphicUrl", QStringLiteral("URL..."));
    AccOutline = marcable("AccOutline", QStringLiteral("Outline"), "Put the paragraph in the outline");
    AccRowInsert = accion("AccRowInsert", QStringLiteral("Insert row"));
    AccColInsert = accion("AccColInsert", QStringLiteral("Insert column"));
    AccRowDelete = accion("AccRowDelete", QStringLiteral("Delete row"));
    AccColDelete = accion("AccColDelete", QStringLiteral("Delete column"));
    AccCellsMerge = accion("AccCellsMerge", QStringLiteral("Merge cells"));
    AccCellsSplit = accion("AccCellsSplit", QStringLiteral("Split cell"));
    AccAlignTop = accion("AccAlignTop", QStringLiteral("Align top"));
    AccAlignCenter = accion("AccAlignCenter", QStringLiteral("Align center"));
    AccAlignBottom = accion("AccAlignBottom", QStringLiteral("Align bottom"));

    AccBold = marcable("AccBold", QStringLiteral("&Bold"), "Bold");
    AccItalic = marcable("AccItalic", QStringLiteral("&Italic"), "Italic");
    AccUnderline = marcable("AccUnderline", QStringLiteral("&Underline"), "Underline");
    AccBold->setShortcut(QKeySequence::Bold);
    AccItalic->setShortcut(QKeySequence::Italic);
    AccUnderline->setShortcut(QKeySequence::Underline);
    AccStrike = marcable("AccStrike", QStringLiteral("Strike out"), "Strike out");
    AccSubscript = marcable("AccSubscript", QStringLiteral("Subscript"), "Subscript");
    AccSuperscript = marcable("AccSuperscript", QStringLiteral("Superscript"), "Superscript");
    AccTextColor = accion("AccTextColor", QStringLiteral("Text colour..."), {}, "Text colour");
    AccBackColor = accion("AccBackColor", QStringLiteral("Background colour..."), {}, "Background colour");
    AccParColor = accion("AccParColor", QStringLiteral("Paragraph colour..."), {}, "Paragraph colour");
    AccAlignLeft = accion("AccAlignLeft", QStringLiteral("Left"), {}, "Align left");
    AccAlignCenterPar = accion("AccAlignCenterPar", QStringLiteral("Centre"), {}, "Centre");
    AccAlignJustify = accion("AccAlignJustify", QStringLiteral("Justified"), {}, "Justify");
    AccAlignRight = accion("AccAlignRight", QStringLiteral("Right"), {}, "Align right");
    // Grouped only so that one alignment shows as checked; the group is not kept in a member
    // because it is never asked for its checked action.
    grupo({AccAlignLeft, AccAlignCenterPar, AccAlignJustify, AccAlignRight});
    AccBullets = marcable("AccBullets", QStringLiteral("Bullets"), "Bullets");
    AccNumbering = marcable("AccNumbering", QStringLiteral("Numbers"), "Numbers");
    AccIndentDec = accion("AccIndentDec", QStringLiteral("Decrease indent"));
    AccIndentInc = accion("AccIndentInc", QStringLiteral("Increase indent"));
    // The formatting commands wear the icon theme's pictures, as in every word processor.
    const std::pair<QAction*, const char*> formatos[] = {
        {AccBold, "format-text-bold"},          {AccItalic, "format-text-italic"},
        {AccUnderline, "format-text-underline"}, {AccStrike, "format-text-strikethrough"},
        {AccAlignLeft, "format-justify-left"},   {AccAlignCenterPar, "format-justify-center"},
        {AccAlignJustify, "format-justify-fill"}, {AccAlignRight, "format-justify-right"},
        {AccIndentDec, "format-indent-less"},    {AccIndentInc, "format-indent-more"},
        {AccBullets, "view-list-bullet-symbolic.symbolic"}, {AccNumbering, "view-list-ordered-symbolic.symbolic"},
        {AccFind, "edit-find"},                  {AccReplace, "edit-find-replace"},
        {AccPrint, "document-print"},            {AccPreview, "document-print-preview"},
        {AccPrinterSetup, "document-page-setup"}};
    for (const auto& [a, nombre] : formatos) a->setIcon(Icono_Programa(QLatin1String(nombre)));

    // The context menu's own items, in its order.
    OpcOrtografiaSpell = accion("OpcOrtografiaSpell", QStringLiteral("Spell check"));
    // These are separate actions from those of the main menu, so PopupMenuPopup can set their
    // state each time without touching the commands and keys of the window.
    OpcOrtografiaSetup = accion("OpcOrtografiaSetup", QStringLiteral("Options"));
    OpcCopy = accion("OpcCopy", QStringLiteral("Copy"));
    OpcPaste = accion("OpcPaste", QStringLiteral("Paste"));
    OpcCut = accion("OpcCut", QStringLiteral("Cut"));
    OpcSelectAll = accion("OpcSelectAll", QStringLiteral("Select All"));
    OpcHyperlink = accion("OpcHyperlink", QStringLiteral("Edit Hyperlink"));
    OpcPriorPage = accion("OpcPriorPage", QStringLiteral("Prior Page"));
    OpcNextPage = accion("OpcNextPage", QStringLiteral("Next Page"));
    OpcCrearPDF = accion("OpcCrearPDF", QStringLiteral("Create PDF"), {}, "Create PDF file");
    OpcSaveExit = accion("OpcSaveExit", QStringLiteral("Save and exit"));
    OpcExit = accion("OpcExit", QStringLiteral("Exit"));
    // Hidden but not removed: its check is still read from and written to the settings and still
    // goes into the view.
    AccShowWatermark->setVisible(false);
}

void TFormEditarDocRtf::Crear_Area_Trabajo() {
    mDocRtf = new tEditorRtfPaginado(this);
    mDocRtf->setObjectName(QStringLiteral("mDocRtf"));
    mDocRtf->setAcceptRichText(true);
    // Mouse events of a scrolling text control arrive at its viewport, so the filter for links and
    // double clicks must sit there and not on the control.
    mDocRtf->viewport()->installEventFilter(this);
    // Needed for the pointer to change over a link while no button is pressed.
    mDocRtf->viewport()->setMouseTracking(true);
    // A right click is reported as a signal, and PopupMenuPopup shows this window's own menu in
    // place of the standard one of the text control.
    mDocRtf->setContextMenuPolicy(Qt::CustomContextMenu);
    // The word processor's standard save: on the control, so that it only hears Ctrl+S while
    // the editor's own "Save" is off (two enabled shortcuts on one key would both be dead).
    StdSave = new QAction(QStringLiteral("Save"), this);
    StdSave->setObjectName(QStringLiteral("StdSave"));
    StdSave->setShortcut(QKeySequence::Save);
    StdSave->setShortcutContext(Qt::WidgetShortcut);
    mDocRtf->addAction(StdSave);
    connect(StdSave, &QAction::triggered, this, &TFormEditarDocRtf::StdSaveExecute);
    // Gives the actions limited to the focused widget their place on the document, where their
    // keys are meant to work.
    for (QAction* a : {AccUndo, AccRedo, AccCut, AccCopy, AccPaste, AccSelectAll}) mDocRtf->addAction(a);

    // The rulers, the thumbnails and the gutter each take the document control they follow, so
    // they are built after it.
    RulerH = new tReglaRtf(Qt::Horizontal, mDocRtf, this);
    RulerH->setObjectName(QStringLiteral("RulerH"));
    RulerV = new tReglaRtf(Qt::Vertical, mDocRtf, this);
    RulerV->setObjectName(QStringLiteral("RulerV"));
    PanelPreviewPages = new tMiniaturasRtf(mDocRtf, this);
    PanelPreviewPages->setObjectName(QStringLiteral("PanelPreviewPages"));
    PanelPreviewPages->setFixedWidth(130);
    Gutter = new tMedianilRtf(mDocRtf, this);
    Gutter->setObjectName(QStringLiteral("Gutter"));
    TabSetDocArea = new QTabBar(this);
    TabSetDocArea->setObjectName(QStringLiteral("TabSetDocArea"));
    TabSetDocArea->addTab(QStringLiteral("Body"));
    TabSetDocArea->addTab(QStringLiteral("Header"));
    TabSetDocArea->addTab(QStringLiteral("Footer"));
    TabSetDocArea->setShape(QTabBar::RoundedNorth);
    TabSetDocArea->setFocusPolicy(Qt::NoFocus);

    auto* trabajo = new QWidget(this);
    trabajo->setObjectName(QStringLiteral("PanelTrabajo"));
    auto* rejilla = new QGridLayout(trabajo);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->setSpacing(0);
    // The thumbnails fill column 0 over the full height. To their right come the tabs in row 0,
    // the horizontal ruler in row 1, and in row 2 the vertical ruler, the gutter and the document.
    // Only row 2 and column 3 stretch, so extra space goes to the document, and a hidden panel
    // gives its room up.
    rejilla->addWidget(PanelPreviewPages, 0, 0, 4, 1);
    rejilla->addWidget(TabSetDocArea, 0, 1, 1, 3, Qt::AlignLeft);
    rejilla->addWidget(RulerH, 1, 3);
    rejilla->addWidget(RulerV, 2, 1);
    rejilla->addWidget(Gutter, 2, 2);
    rejilla->addWidget(mDocRtf, 2, 3);
    rejilla->setRowStretch(2, 1);
    rejilla->setColumnStretch(3, 1);
    DockTop = new QMainWindow(this);
    // A main window is a window of its own until told to be a part of this one.
    DockTop->setWindowFlags(Qt::Widget);
    DockTop->setObjectName(QStringLiteral("DockTop"));
    DockTop->setCentralWidget(trabajo);
    // The dock window's built-in menu would show and hide toolbars without the Toolbars menu and
    // its stored checks knowing of it.
    DockTop->setContextMenuPolicy(Qt::PreventContextMenu);
    // The hints of the document and its panels reach the window's own status bar.
    DockTop->installEventFilter(this);
}

// Builds the main menu and the context menu from the actions already made. The object names are
// more than labels: Crear_Barras finds the submenus it shares by them, so renaming one here leaves
// its toolbar button without a menu.
void TFormEditarDocRtf::Crear_Menus() {
    MenuPrincipal = new QMenuBar(this);
    MenuPrincipal->setObjectName(QStringLiteral("MenuPrincipal"));
    auto menu = [](QMenu* Padre, const char* Nombre, const QString& Texto) {
        QMenu* m = Padre->addMenu(Texto);
        m->setObjectName(QLatin1String(Nombre));
        return m;
    };
    auto principal = [this](const char* Nombre, const QString& Texto) {
        QMenu* m = MenuPrincipal->addMenu(Texto);
        m->setObjectName(QLatin1String(Nombre));
        return m;
    };
    QMenu* archivo = principal("MenuFile", QStringLiteral("&File"));
    archivo->addActions({AccNew, AccOpen, AccSave, AccSaveAs});
    archivo->addSeparator();
    archivo->addAction(AccInsertFile);
    QMenu* cabpie = menu(archivo, "MenuHeaderFooterFile", QStringLiteral("Header and Footer"));
    menu(cabpie, "MenuHeaderFile", QStringLiteral("Header"))->addActions({AccHeaderLoad, AccHeaderSave});
    menu(cabpie, "MenuFooterFile", QStringLiteral("Footer"))->addActions({AccFooterLoad, AccFooterSave});
    archivo->addSeparator();
    archivo->addActions({CreatePDFMenu, AccPreview, AccPrinterSetup, AccPrint, AccPrintPages});
    archivo->addSeparator();
    // Activar_Autoguardado rewrites this title to show the interval in force.
    MenuAutoSave = menu(archivo, "MenuAutoSave", QStringLiteral("Auto save"));
    GrupoAutoSave = new QActionGroup(this);
    AccAutoSaveDisabled = new QAction(QStringLiteral("Disabled"), this);
    AccAutoSaveDisabled->setObjectName(QStringLiteral("AccAutoSaveDisabled"));
    AccAutoSaveDisabled->setCheckable(true);
    // Each entry carries its minutes as data, with 0 for disabled. Elegir_Autoguardado and
    // Intervalo_Autoguardado work from that number and never from the caption.
    AccAutoSaveDisabled->setData(0);
    GrupoAutoSave->addAction(AccAutoSaveDisabled);
    MenuAutoSave->addAction(AccAutoSaveDisabled);
    MenuAutoSave->addSeparator();
    // One entry for each interval in the list, so a new one needs no change here.
    // Intervalo_Autoguardado accepts only 2 to 30 minutes, though, and treats anything else as
    // disabled.
    for (int m : MINUTOS_AUTOGUARDADO) {
        auto* a = new QAction(QStringLiteral("%1 min").arg(m), this);
        a->setObjectName(QStringLiteral("AccAutoSave%1").arg(m));
        a->setCheckable(true);
        a->setData(m);
        GrupoAutoSave->addAction(a);
        MenuAutoSave->addAction(a);
    }
    archivo->addSeparator();
    archivo->addAction(AccExit);

    QMenu* edicion = principal("MenuEdit", QStringLiteral("&Edit"));
    edicion->addActions({AccUndo, AccRedo});
    edicion->addSeparator();
    edicion->addActions({AccCut, AccCopy, AccPaste, AccSelectAll});
    edicion->addSeparator();
    edicion->addActions({AccFind, AccReplace});
    edicion->addSeparator();
    edicion->addActions({AccSpell, AccSpellAsYouGo});

    QMenu* ver = principal("MenuView", QStringLiteral("&View"));
    QMenu* opciones = menu(ver, "MenuViewOptions", QStringLiteral("Options"));
    opciones->addActions({AccShowSpecial, AccShowBookmarks, AccShowAnchors, AccShowHidden, AccShowGridlines,
                          AccShowBackground, AccShowWatermark, AccWordWrap, AccWysiwyg, AccShowPages, AccShowRulers,
                          AccShowGutter, AccShowArea, AccEmbeddedGraphics});
    menu(ver, "MenuViewMode", QStringLiteral("View mode"))
        ->addActions({AccFullLayout, AccPageLayout, AccNormalLayout, AccNormalBreaks});
    QMenu* zoom = menu(ver, "MenuZoom", QStringLiteral("Zoom"));
    zoom->addActions({AccZoom100, AccZoomWidth, AccZoomPage});
    zoom->addSeparator();
    zoom->addActions({AccZoomIn, AccZoomOut});
    menu(ver, "MenuArea", QStringLiteral("Edition area"))->addActions({AccEditBody, AccEditHeader, AccEditFooter});
    menu(ver, "MenuHeaderFooter", QStringLiteral("Header and Footer"))
        ->addActions({AccHFNever, AccHFAll, AccHFNotFirst, AccHFOnlyFirst});
    menu(ver, "MenuUnits", QStringLiteral("Units"))->addActions({AccCentimeters, AccInches});
    MenuToolbars = menu(ver, "MenuToolbars", QStringLiteral("Toolbars"));
    ver->addSeparator();
    ver->addActions({AccPriorPage, AccNextPage});

    QMenu* insertar = principal("MenuInsert", QStringLiteral("&Insert"));
    insertar->addActions({AccInsTable, AccInsSymbol, AccInsGraphic, AccInsGraphicLinked, AccInsBookmark,
                          AccInsPageBreak, AccInsHorzLine, AccInsField});
    menu(insertar, "MenuNumberDate", QStringLiteral("Number and date"))
        ->addActions({AccInsPageNumber, AccInsNextPage, AccInsPriorPage, AccInsPageCount, AccInsDate});
    insertar->addActions({AccInsHyperlink, AccInsTOC});

    QMenu* formato = principal("MenuFormat", QStringLiteral("F&ormat"));
    formato->addActions({AccPageSetup, AccFont, AccParagraph, AccNumbers, AccTabstops, AccBorders});
    QMenu* estilo = menu(formato, "MenuStyle", QStringLiteral("Style"));
    estilo->addActions({AccEditStyle, AccStyleCatalog, AccDeactivateStyle, AccAutoStyles});
    estilo->addSeparator();
    estilo->addActions({AccOutlineDefault, AccOutlineLegal});
    menu(formato, "MenuGraphicOptions", QStringLiteral("Graphic Options"))->addActions({AccLinkChar, AccLinkPar, AccGraphicUrl});
    formato->addSeparator();
    formato->addActions({AccBold, AccItalic, AccUnderline, AccStrike, AccSubscript, AccSuperscript, AccOutline});

    QMenu* tablas = principal("MenuTables", QStringLiteral("&Tables"));
    tablas->addActions({AccInsTable, AccRowInsert, AccColInsert, AccRowDelete, AccColDelete, AccCellsMerge, AccCellsSplit});
    tablas->addSeparator();
    tablas->addActions({AccAlignTop, AccAlignCenter, AccAlignBottom});

    // Placed on the bar itself rather than inside a menu, so that leaving the editor takes a
    // single click.
    MenuPrincipal->addAction(AccSaveExit);
    MenuPrincipal->addAction(AccExit);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    OpcOrtografia = menu(PopupMenu, "OpcOrtografia", QStringLiteral("Spelling"));
    OpcOrtografia->addAction(OpcOrtografiaSpell);
    OpcOrtografia->addSeparator();
    OpcOrtografia->addAction(OpcOrtografiaSetup);
    PopupMenu->addSeparator();
    PopupMenu->addActions({OpcCopy, OpcPaste, OpcCut, OpcSelectAll});
    PopupMenu->addSeparator();
    PopupMenu->addAction(OpcHyperlink);
    PopupMenu->addSeparator();
    PopupMenu->addActions({OpcPriorPage, OpcNextPage});
    PopupMenu->addSeparator();
    PopupMenu->addAction(OpcCrearPDF);
    PopupMenu->addSeparator();
    PopupMenu->addActions({OpcSaveExit, OpcExit});
}

// Builds the toolbars, ties each one to an entry in the Toolbars menu and docks them in their
// designed rows. The stored places come later, when FormShow reads the settings.
void TFormEditarDocRtf::Crear_Barras() {
    auto barra = [this](const char* Nombre, const QString& Titulo) {
        auto* b = new QToolBar(Titulo, DockTop);
        b->setObjectName(QLatin1String(Nombre));
        // With floating off and only the top area allowed, a toolbar's place is fully described by
        // a row and a distance along it, which is all that Guardar_Config stores.
        b->setFloatable(false);
        b->setAllowedAreas(Qt::TopToolBarArea);
        b->setIconSize(QSize(16, 16));
        b->setToolButtonStyle(Qt::ToolButtonFollowStyle);
        return b;
    };
    tbFile = barra("tbFile", QStringLiteral("File"));
    tbFile->addActions({AccNew, AccOpen, AccSave, OpcMenuCrearPDF, AccPreview, AccPrinterSetup, AccPrint});
    tbEdit = barra("tbEdit", QStringLiteral("Edit Tools"));
    tbEdit->addActions({AccUndo, AccRedo, AccCopy, AccCut, AccPaste, AccFind, AccReplace});
    tbView = barra("tbView", QStringLiteral("View"));
    // The button opens the very menu of the main menu bar, not a copy, so checks and enabled
    // states are the same in both places.
    auto boton_menu = [](QToolBar* B, const QString& Texto, QMenu* M) {
        auto* b = new QToolButton(B);
        b->setText(Texto);
        b->setMenu(M);
        b->setPopupMode(QToolButton::InstantPopup);
        B->addWidget(b);
    };
    boton_menu(tbView, QStringLiteral("Options"), MenuPrincipal->findChild<QMenu*>(QStringLiteral("MenuViewOptions")));
    boton_menu(tbView, QStringLiteral("View mode"), MenuPrincipal->findChild<QMenu*>(QStringLiteral("MenuViewMode")));
    boton_menu(tbView, QStringLiteral("Zoom"), MenuPrincipal->findChild<QMenu*>(QStringLiteral("MenuZoom")));
    tbView->addActions({AccPriorPage, AccNextPage});
    tbLinks = barra("tbLinks", QStringLiteral("Links"));
    tbLinks->addActions({AccInsHyperlink, AccInsField});
    boton_menu(tbLinks, QStringLiteral("Number and date"), MenuPrincipal->findChild<QMenu*>(QStringLiteral("MenuNumberDate")));
    tbTables = barra("tbTables", QStringLiteral("Table"));
    boton_menu(tbTables, QStringLiteral("Table"), MenuPrincipal->findChild<QMenu*>(QStringLiteral("MenuTables")));
    tbStyle = barra("tbStyle", QStringLiteral("ParStyles"));
    cbEstilos = new QComboBox(tbStyle);
    cbEstilos->setObjectName(QStringLiteral("cbEstilos"));
    cbEstilos->setMinimumContentsLength(14);
    cbEstilos->setToolTip(QStringLiteral("Paragraph style"));
    tbStyle->addWidget(cbEstilos);
    tbFont = barra("tbFont", QStringLiteral("Text Attributes"));
    cbFuente = new QFontComboBox(tbFont);
    cbFuente->setObjectName(QStringLiteral("cbFuente"));
    cbFuente->setToolTip(QStringLiteral("Font name"));
    cbTamano = new QComboBox(tbFont);
    cbTamano->setObjectName(QStringLiteral("cbTamano"));
    cbTamano->setEditable(true);
    cbTamano->setToolTip(QStringLiteral("Font size"));
    for (int t : QFontDatabase::standardSizes()) cbTamano->addItem(QString::number(t));
    // Accepts only whole sizes from 1 to 1638 when one is typed.
    cbTamano->setValidator(new QIntValidator(1, 1638, cbTamano));
    tbFont->addWidget(cbFuente);
    tbFont->addWidget(cbTamano);
    tbFont->addActions({AccTextColor, AccBackColor, AccParColor});
    tbFontStyle = barra("tbFontStyle", QStringLiteral("Font Style"));
    tbFontStyle->addActions({AccBold, AccItalic, AccUnderline, AccStrike, AccSubscript, AccSuperscript});
    tbParagraph = barra("tbParagraph", QStringLiteral("Paragraph"));
    tbParagraph->addActions({AccAlignLeft, AccAlignCenterPar, AccAlignJustify, AccAlignRight, AccBullets,
                             AccNumbering, AccIndentDec, AccIndentInc, AccOutline});
    tbBookmark = barra("tbBookmark", QStringLiteral("Bookmarks"));
    BookmarkList = new QComboBox(tbBookmark);
    BookmarkList->setObjectName(QStringLiteral("BookmarkList"));
    BookmarkList->setMinimumContentsLength(14);
    BookmarkList->setToolTip(QStringLiteral("Go to a bookmark"));
    tbBookmark->addWidget(BookmarkList);
    tbSpell = barra("tbSpell", QStringLiteral("Spelling"));
    tbSpell->addActions({AccSpell, AccSpellAsYouGo});
    // Kept out of the list below, so it has no entry in the Toolbars menu and no stored place.
    tbSpell->setVisible(false);
    // This order is shared: the same index reaches the toolbar, its menu entry, its record in the
    // settings and its designed row. Moving an entry here would attach stored places to the wrong
    // toolbars.
    QToolBar* barras[] = {tbFile, tbEdit, tbView, tbLinks, tbTables, tbStyle, tbFont, tbFontStyle, tbParagraph, tbBookmark};
    for (int i = 0; i < tConfigDocRtf::NUM_BARRAS; ++i) {
        Barras[i] = barras[i];
        AccToolbar[i] = new QAction(barras[i]->windowTitle(), this);
        AccToolbar[i]->setObjectName(QStringLiteral("AccToolbar_") + barras[i]->objectName());
        AccToolbar[i]->setCheckable(true);
        AccToolbar[i]->setChecked(true);
        MenuToolbars->addAction(AccToolbar[i]);
        // Follows the check however it changes, so Aplicar_Config shows and hides the toolbars
        // just by setting the checks.
        connect(AccToolbar[i], &QAction::toggled, barras[i], &QToolBar::setVisible);
    }
    // Their designed places: two rows.
    tConfigDocRtf diseno;
    Colocar_Barras(diseno);
}

// Docks the toolbars in their rows, each row ordered by position; a toolbar whose stored row
// plus position is 0 keeps its designed place: its designed row, at its start.
void TFormEditarDocRtf::Colocar_Barras(const tConfigDocRtf& Config) {
    struct tLugar {
        int Fila, Posicion, Indice;
    };
    QList<tLugar> lugares;
    for (int i = 0; i < tConfigDocRtf::NUM_BARRAS; ++i) {
        const tConfigDocRtf::tBarra& b = Config.Barras[i];
        // The two numbers are added in 64 bits because they come from stored data and their sum
        // could overflow an int. The limits below keep odd stored values within rows 0 to 9.
        if (qint64(b.Fila) + b.Posicion > 0)
            lugares.append({qBound(0, int(b.Fila), 9), qBound(0, int(b.Posicion), 100000), i});
        else
            lugares.append({Filas_Diseno[i], 0, i});
    }
    // The sort must be stable: bars in their designed places all have position 0, and only their
    // original order keeps File before Edit and so on.
    std::stable_sort(lugares.begin(), lugares.end(), [](const tLugar& a, const tLugar& b) {
        return a.Fila != b.Fila ? a.Fila < b.Fila : a.Posicion < b.Posicion;
    });
    // All toolbars are taken out first, so that adding them again in sorted order decides the
    // arrangement by itself.
    for (int i = 0; i < tConfigDocRtf::NUM_BARRAS; ++i) DockTop->removeToolBar(Barras[i]);
    DockTop->removeToolBar(tbSpell);
    int fila = -1;
    for (const tLugar& l : lugares) {
        // A break goes before each new row except the first. Only the order of the row numbers
        // counts: bars stored in rows 0 and 4 end up in two neighbouring rows.
        if (fila >= 0 && l.Fila != fila) DockTop->addToolBarBreak(Qt::TopToolBarArea);
        fila = l.Fila;
        DockTop->addToolBar(Qt::TopToolBarArea, Barras[l.Indice]);
        // Taking a toolbar out of the dock also hides it, so its visibility is set again from the
        // menu entry.
        Barras[l.Indice]->setVisible(AccToolbar[l.Indice]->isChecked());
    }
    DockTop->addToolBar(Qt::TopToolBarArea, tbSpell);
    tbSpell->setVisible(false);
}

// Ties each command to its work. View commands end in Aplicar_Vista, which reads the checks and
// applies them together; editing commands change the document and then mark it as modified,
// directly or through Tras_Dialogo. Most connections use triggered, which Qt sends for a user's
// action and not for setChecked, so the code can update the checks without running the commands.
void TFormEditarDocRtf::Conectar_Comandos() {
    connect(AccNew, &QAction::triggered, this, &TFormEditarDocRtf::AccNewExecute);
    connect(AccOpen, &QAction::triggered, this, &TFormEditarDocRtf::AccOpenExecute);
    connect(AccSave, &QAction::triggered, this, &TFormEditarDocRtf::AccSaveExecute);
    connect(AccSaveAs, &QAction::triggered, this, &TFormEditarDocRtf::AccSaveAsExecute);
    connect(AccSaveExit, &QAction::triggered, this, &TFormEditarDocRtf::AccSaveExitExecute);
    connect(OpcSaveExit, &QAction::triggered, this, &TFormEditarDocRtf::AccSaveExitExecute);
    connect(AccInsertFile, &QAction::triggered, this, &TFormEditarDocRtf::AccInsertFileExecute);
    connect(AccExit, &QAction::triggered, this, [this] { close(); });
    connect(AccFind, &QAction::triggered, this, [this] { Buscar_Texto(false); });
    connect(AccReplace, &QAction::triggered, this, [this] { Buscar_Texto(true); });
    connect(OpcExit, &QAction::triggered, this, [this] { close(); });
    auto revisar = [this] {
        // The document is marked only when the check reports more than zero, so a check that finds
        // nothing to change leaves it clean.
        if (Revisar_Ortografia(mDocRtf, this) > 0) Marcar_Modificado();
    };
    connect(AccSpell, &QAction::triggered, this, revisar);
    connect(OpcOrtografiaSpell, &QAction::triggered, this, revisar);
    connect(OpcOrtografiaSetup, &QAction::triggered, this, [this] { Opciones_Ortografia(this); });
    connect(AccSpellAsYouGo, &QAction::toggled, this, [this](bool Activo) {
        // Aplicar_Config sets this check from the stored setting while the flag is up; without the
        // test that would write the setting back and start the checker too soon.
        if (m_cargando) return;
        Usar_Revision_Al_Escribir(Activo);
        if (Activo)
            Activar_Corrector_Control(mDocRtf);
        else
            Desactivar_Corrector_Control(mDocRtf);
    });
    connect(GrupoAutoSave, &QActionGroup::triggered, this, [this] {
        // Activar_Autoguardado leaves a running timer alone, so the old countdown is stopped
        // first. Otherwise a new interval would take effect only after the old one had run out.
        TimerAutoSave->stop();
        Aplicar_Vista();
    });
    // These go to the control itself and so act on the area being edited, be it body, header or
    // footer.
    connect(AccUndo, &QAction::triggered, mDocRtf, &QTextEdit::undo);
    connect(AccRedo, &QAction::triggered, mDocRtf, &QTextEdit::redo);
    connect(AccCut, &QAction::triggered, mDocRtf, &QTextEdit::cut);
    connect(AccCopy, &QAction::triggered, mDocRtf, &QTextEdit::copy);
    connect(AccPaste, &QAction::triggered, mDocRtf, &QTextEdit::paste);
    connect(AccSelectAll, &QAction::triggered, mDocRtf, &QTextEdit::selectAll);
    connect(OpcCut, &QAction::triggered, mDocRtf, &QTextEdit::cut);
    connect(OpcCopy, &QAction::triggered, mDocRtf, &QTextEdit::copy);
    connect(OpcPaste, &QAction::triggered, mDocRtf, &QTextEdit::paste);
    connect(OpcSelectAll, &QAction::triggered, mDocRtf, &QTextEdit::selectAll);
    connect(OpcHyperlink, &QAction::triggered, this, [this] { Editar_Hipervinculo_Rtf(this, mDocRtf); });
    connect(AccInsHyperlink, &QAction::triggered, this, [this] { Editar_Hipervinculo_Rtf(this, mDocRtf); });
    connect(CreatePDFMenu, &QAction::triggered, this, &TFormEditarDocRtf::CreatePDFExecute);
    connect(OpcMenuCrearPDF, &QAction::triggered, this, &TFormEditarDocRtf::CreatePDFExecute);
    connect(OpcCrearPDF, &QAction::triggered, this, &TFormEditarDocRtf::CreatePDFExecute);
    connect(AccPreview, &QAction::triggered, this, &TFormEditarDocRtf::AccPreviewExecute);
    connect(AccPrint, &QAction::triggered, this, &TFormEditarDocRtf::AccPrintExecute);
    connect(AccPrintPages, &QAction::triggered, this, &TFormEditarDocRtf::AccPrintPagesExecute);
    connect(AccPrinterSetup, &QAction::triggered, this, [this] {
        if (!Hay_Impresora()) return;
        QPrinter impresora;
        QPageSetupDialog(&impresora, this).exec();
    });
    connect(AccPageSetup, &QAction::triggered, this, &TFormEditarDocRtf::AccPageSetupExecute);
    connect(AccHeaderLoad, &QAction::triggered, this, [this] { Cabecera_Pie_Dialogo(true, true); });
    connect(AccHeaderSave, &QAction::triggered, this, [this] { Cabecera_Pie_Dialogo(true, false); });
    connect(AccFooterLoad, &QAction::triggered, this, [this] { Cabecera_Pie_Dialogo(false, true); });
    connect(AccFooterSave, &QAction::triggered, this, [this] { Cabecera_Pie_Dialogo(false, false); });

    // View.
    for (QAction* a : {AccShowSpecial, AccShowBookmarks, AccShowAnchors, AccShowHidden, AccShowGridlines,
                       AccShowBackground, AccWordWrap, AccWysiwyg, AccShowPages, AccShowRulers, AccShowGutter,
                       AccShowArea, AccEmbeddedGraphics, AccShowWatermark})
        connect(a, &QAction::triggered, this, [this] { Aplicar_Vista(); });
    connect(AccShowTags, &QAction::triggered, this, [this](bool Activo) {
        // Setting the three checks does not send triggered, so the view is applied once, below,
        // and not once for each.
        for (QAction* a : {AccShowSpecial, AccShowBookmarks, AccShowAnchors}) a->setChecked(Activo);
        Aplicar_Vista();
    });
    for (QActionGroup* g : {GrupoDiseno, GrupoZoom, GrupoArea, GrupoUnidades})
        connect(g, &QActionGroup::triggered, this, [this] { Aplicar_Vista(); });
    // Unlike the other groups this one changes the document: where header and footer print is
    // saved with it, so the choice marks it as modified.
    connect(GrupoCabecera, &QActionGroup::triggered, this, [this] {
        Marcar_Modificado();
        Aplicar_Vista();
    });
    // The automatic zoom is switched off first, or it would go on fitting the page to the window.
    // All zoom checks are then cleared and "Zoom 100%" is set again only if the step lands on it,
    // as from 90 with a step of 10. The value is read back because the control has the last word
    // on it.
    auto zoom = [this](int Paso) {
        mDocRtf->Fijar_Zoom_Auto(tEditorRtfPaginado::Sin_Zoom_Auto);
        mDocRtf->Fijar_Zoom(mDocRtf->Zoom() + Paso);
        for (QAction* a : GrupoZoom->actions()) a->setChecked(false);
        AccZoom100->setChecked(mDocRtf->Zoom() == 100);
    };
    connect(AccZoomIn, &QAction::triggered, this, [zoom] { zoom(10); });
    connect(AccZoomOut, &QAction::triggered, this, [zoom] { zoom(-10); });
    connect(mDocRtf, &tEditorRtfPaginado::Zoom_Cambiado, this,
            [this](int Porcentaje) { Panel[0]->setText(QStringLiteral("%1%").arg(Porcentaje)); });
    connect(TabSetDocArea, &QTabBar::tabBarClicked, this, [this](int Indice) {
        // A click beside the tabs reports -1, which is no area.
        if (Indice < 0) return;
        GrupoArea->actions().at(Indice)->setChecked(true);
        Aplicar_Vista();
    });
    // Brings the checks, the tabs and the panel into line when the control changes area by itself.
    // Neither setChecked nor setCurrentIndex sends the signals connected above, so this does not
    // come back as a new change of area.
    connect(mDocRtf, &tEditorRtfPaginado::Area_Cambiada, this, [this](int Area) {
        static const char* const areas[] = {"Body", "Header", "Footer"};
        const int a = qBound(0, Area, 2);
        GrupoArea->actions().at(a)->setChecked(true);
        TabSetDocArea->setCurrentIndex(a);
        Panel[1]->setText(QLatin1String(areas[a]));
    });
    connect(mDocRtf, &tEditorRtfPaginado::Pagina_Cambiada, this, &TFormEditarDocRtf::Actualizar_Pagina);
    connect(PanelPreviewPages, &tMiniaturasRtf::Pagina_Elegida, this, [this](int Pagina) {
        mDocRtf->Ir_A_Pagina(Pagina);
        mDocRtf->setFocus();
    });
    connect(RulerH, &tReglaRtf::Parrafo_Cambiado, this, [this](const QTextBlockFormat& F) { Formato_Parrafo(F); });
    // The rulers and the gutter draw from the state of the document control, so they are repainted
    // whenever its view moves.
    connect(mDocRtf, &tEditorRtfPaginado::Vista_Cambiada, this, [this] {
        RulerH->update();
        RulerV->update();
        Gutter->update();
    });
    connect(AccPriorPage, &QAction::triggered, this, [this] { Cambiar_Pagina(-1); });
    connect(AccNextPage, &QAction::triggered, this, [this] { Cambiar_Pagina(1); });
    connect(OpcPriorPage, &QAction::triggered, this, [this] { Cambiar_Pagina(-1); });
    connect(OpcNextPage, &QAction::triggered, this, [this] { Cambiar_Pagina(1); });
    connect(mDocRtf, &tEditorRtfPaginado::Ficheros_Soltados, this, [this](const QStringList& Ficheros) {
        if (!Es_Editable()) return;
        for (const QString& f : Ficheros) {
            // A file that Qt recognises as a picture is embedded at the cursor; any other is
            // inserted as a document, with its own message if it cannot be read.
            if (!QImageReader::imageFormat(f).isEmpty())
                Insertar_Imagen(f, false);
            else
                Insertar_Fichero(f);
        }
    });
    connect(mDocRtf, &QWidget::customContextMenuRequested, this, &TFormEditarDocRtf::PopupMenuPopup);

    // Insert.
    connect(AccInsTable, &QAction::triggered, this, [this] {
        // textCursor() returns a copy. The dialog moves the copy into the new table, and it has to
        // be handed back for the visible cursor to follow.
        QTextCursor c = mDocRtf->textCursor();
        const bool hecho = Dialogo_Tabla_Rtf(this, c);
        // Typing goes on in the new table's first cell.
        if (hecho) mDocRtf->setTextCursor(c);
        Tras_Dialogo(hecho);
    });
    connect(AccInsSymbol, &QAction::triggered, this, [this] {
        QTextCursor c = mDocRtf->textCursor();
        Tras_Dialogo(Dialogo_Simbolo_Rtf(this, c));
    });
    // Shared by the embedded and the linked command. Insertar_Imagen may still embed a linked
    // picture when "Embedded graphics" is on.
    auto grafico = [this](bool Vinculada) {
        const QString f = QFileDialog::getOpenFileName(
            this, QString(), QString(), QStringLiteral("Graphic Files (*.bmp *.jpg *.jpeg *.png *.gif)"), nullptr,
            QFileDialog::DontUseNativeDialog);
        if (!f.isEmpty()) Insertar_Imagen(f, Vinculada);
    };
    connect(AccInsGraphic, &QAction::triggered, this, [grafico] { grafico(false); });
    connect(AccInsGraphicLinked, &QAction::triggered, this, [grafico] { grafico(true); });
    connect(AccInsBookmark, &QAction::triggered, this, [this] {
        bool ok = false;
        const QString nombre = Pedir_Nombre(this, QStringLiteral("Insert Bookmark"), QStringLiteral("Bookmark name"),
                                            Nombre_Marcador_Propuesto(), &ok);
        if (ok) Insertar_Marcador(nombre);
    });
    connect(AccInsPageBreak, &QAction::triggered, this, &TFormEditarDocRtf::Insertar_Salto_Pagina);
    connect(AccInsHorzLine, &QAction::triggered, this, &TFormEditarDocRtf::Insertar_Linea);
    connect(AccInsField, &QAction::triggered, this, [this] {
        bool ok = false;
        const QString nombre =
            Pedir_Nombre(this, QStringLiteral("Insert Field"), QStringLiteral("Field name"), QString(), &ok);
        // A field with no name is refused here, before it reaches the document.
        if (ok && !nombre.trimmed().isEmpty()) Insertar_Campo(int(tCampoRtf::Nombre), nombre.trimmed());
    });
    const std::pair<QAction*, tCampoRtf> campos[] = {{AccInsPageNumber, tCampoRtf::Pagina},
                                                      {AccInsNextPage, tCampoRtf::Siguiente},
                                                      {AccInsPriorPage, tCampoRtf::Anterior},
                                                      {AccInsPageCount, tCampoRtf::Paginas},
                                                      {AccInsDate, tCampoRtf::Fecha}};
    for (const auto& [a, tipo] : campos) {
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        const tCampoRtf t = tipo;
        connect(a, &QAction::triggered, this, [this, t] { Insertar_Campo(int(t)); });
    }
    connect(AccInsTOC, &QAction::triggered, this, [this] { Tabla_Contenido(); });

    // Format.
    connect(AccFont, &QAction::triggered, this, [this] {
        QTextCharFormat f = mDocRtf->currentCharFormat();
        // Hidden text is reported apart from the character format and applied to the selection by
        // its own function, after the format.
        bool oculto = false;
        if (!Dialogo_Fuente_Rtf(this, f, oculto)) return;
        Formato_Caracter(f);
        if (oculto) Ocultar_Texto_Rtf(mDocRtf->textCursor(), true);
        Tras_Dialogo(true);
    });
    connect(AccParagraph, &QAction::triggered, this, [this] {
        QTextBlockFormat f = mDocRtf->textCursor().blockFormat();
        if (!Dialogo_Parrafo_Rtf(this, f)) return;
        Formato_Parrafo(f);
        Tras_Dialogo(true);
    });
    connect(AccNumbers, &QAction::triggered, this,
            [this] { Tras_Dialogo(Dialogo_Numeracion_Rtf(this, mDocRtf->textCursor())); });
    connect(AccTabstops, &QAction::triggered, this, [this] {
        QList<QTextOption::Tab> tabs = mDocRtf->textCursor().blockFormat().tabPositions();
        if (!Dialogo_Tabuladores_Rtf(this, tabs)) return;
        // The new format holds nothing but the tab positions, so merging it leaves alignment,
        // indents and the rest of each selected paragraph as they were.
        QTextBlockFormat f;
        f.setTabPositions(tabs);
        Formato_Parrafo(f);
        Tras_Dialogo(true);
    });
    connect(AccBorders, &QAction::triggered, this, [this] { Tras_Dialogo(Dialogo_Bordes_Rtf(this, mDocRtf->textCursor())); });
    connect(AccEditStyle, &QAction::triggered, this, [this] {
        const tEstiloRtf* e = Leer_Datos_Doc_Rtf(Cuerpo()).Estilo(Estilo_Parrafo(mDocRtf->textCursor().block()));
        if (!e) return;
        // The dialog works on a copy, so a cancel leaves the document's style untouched. On OK the
        // copy is stored back in the document.
        tEstiloRtf estilo = *e;
        if (!Dialogo_Estilo_Rtf(this, Cuerpo(), estilo)) return;
        Guardar_Estilo_Rtf(Cuerpo(), estilo);
        Tras_Dialogo(true);
    });
    connect(AccStyleCatalog, &QAction::triggered, this,
            [this] { Tras_Dialogo(Dialogo_Catalogo_Estilos_Rtf(this, mDocRtf->textCursor())); });
    connect(AccDeactivateStyle, &QAction::triggered, this, [this] {
        Quitar_Estilo_Rtf(mDocRtf->textCursor());
        Tras_Dialogo(true);
    });
    connect(AccAutoStyles, &QAction::triggered, this, [this] {
        // Running the command when no style can be created leaves the document unmarked.
        if (Crear_Estilos_Auto_Rtf(Cuerpo(), QStringLiteral("AUTO")) > 0) Tras_Dialogo(true);
    });
    connect(AccOutlineDefault, &QAction::triggered, this, [this] { Estilo_Esquema(false); });
    connect(AccOutlineLegal, &QAction::triggered, this, [this] { Estilo_Esquema(true); });
    connect(AccOutline, &QAction::triggered, this, [this](bool Activo) {
        // The outline level follows the indent, counted from 0: indents 0 and 1 give level 0,
        // indent 3 gives level 2. Unchecking passes -1, which takes the paragraph out of the
        // outline.
        const int nivel = qMax(0, mDocRtf->textCursor().blockFormat().indent() - 1);
        Fijar_Nivel_Esquema(mDocRtf->textCursor(), Activo ? nivel : -1);
        Tras_Dialogo(true);
    });
    auto anclaje = [this](bool Parrafo) {
        QTextCursor c = mDocRtf->textCursor();
        // Acts only when the character format at the cursor is that of a picture. The format is
        // read, given the one changed property and written back, which keeps the picture's name
        // and size.
        if (!c.charFormat().isImageFormat()) return;
        QTextImageFormat f = c.charFormat().toImageFormat();
        f.setProperty(PropRtf::Anclaje_Parrafo, Parrafo);
        c.setCharFormat(f);
        Tras_Dialogo(true);
    };
    connect(AccLinkChar, &QAction::triggered, this, [anclaje] { anclaje(false); });
    connect(AccLinkPar, &QAction::triggered, this, [anclaje] { anclaje(true); });
    connect(AccGraphicUrl, &QAction::triggered, this, [this] { Editar_Hipervinculo_Rtf(this, mDocRtf); });
    connect(AccAlignTop, &QAction::triggered, this, [this] { Alinear_Celdas(0); });
    connect(AccAlignCenter, &QAction::triggered, this, [this] { Alinear_Celdas(1); });
    connect(AccAlignBottom, &QAction::triggered, this, [this] { Alinear_Celdas(2); });
    // The frame for the table commands: outside a table nothing happens and nothing is marked. The
    // action gets the table, the cell at the cursor and the cursor itself, which merging needs for
    // its selection.
    auto tabla = [this](auto Accion) {
        QTextCursor c = mDocRtf->textCursor();
        QTextTable* t = c.currentTable();
        if (!t) return;
        const QTextTableCell celda = t->cellAt(c);
        Accion(t, celda, c);
        Marcar_Modificado();
    };
    // New rows go below the cursor's cell and new columns to its right, hence the index plus one.
    connect(AccRowInsert, &QAction::triggered, this,
            [tabla] { tabla([](QTextTable* T, const QTextTableCell& C, QTextCursor&) { T->insertRows(C.row() + 1, 1); }); });
    connect(AccColInsert, &QAction::triggered, this, [tabla] {
        tabla([](QTextTable* T, const QTextTableCell& C, QTextCursor&) { T->insertColumns(C.column() + 1, 1); });
    });
    connect(AccRowDelete, &QAction::triggered, this,
            [tabla] { tabla([](QTextTable* T, const QTextTableCell& C, QTextCursor&) { T->removeRows(C.row(), 1); }); });
    connect(AccColDelete, &QAction::triggered, this, [tabla] {
        tabla([](QTextTable* T, const QTextTableCell& C, QTextCursor&) { T->removeColumns(C.column(), 1); });
    });
    connect(AccCellsMerge, &QAction::triggered, this,
            [tabla] { tabla([](QTextTable* T, const QTextTableCell&, QTextCursor& Cur) { T->mergeCells(Cur); }); });
    // Undoes a merge: the cell shrinks to one row and one column and the places it covered become
    // cells again. Qt splits only cells that span several.
    connect(AccCellsSplit, &QAction::triggered, this, [tabla] {
        tabla([](QTextTable* T, const QTextTableCell& C, QTextCursor&) { T->splitCell(C.row(), C.column(), 1, 1); });
    });

    // Text and paragraph.
    connect(AccBold, &QAction::triggered, this, [this](bool On) {
        // Each of these commands starts from an empty format and sets one property. Merging it
        // over mixed text changes that property and keeps the differing fonts, sizes and colours.
        QTextCharFormat f;
        f.setFontWeight(On ? QFont::Bold : QFont::Normal);
        Formato_Caracter(f);
    });
    connect(AccItalic, &QAction::triggered, this, [this](bool On) {
        QTextCharFormat f;
        f.setFontItalic(On);
        Formato_Caracter(f);
    });
    connect(AccUnderline, &QAction::triggered, this, [this](bool On) {
        QTextCharFormat f;
        f.setFontUnderline(On);
        Formato_Caracter(f);
    });
    connect(AccStrike, &QAction::triggered, this, [this](bool On) {
        QTextCharFormat f;
        f.setFontStrikeOut(On);
        Formato_Caracter(f);
    });
    connect(AccSubscript, &QAction::triggered, this, [this](bool On) {
        // Subscript and superscript are two values of one property, so turning one on replaces the
        // other. The checks are put right when the format change is reported.
        QTextCharFormat f;
        f.setVerticalAlignment(On ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
        Formato_Caracter(f);
    });
    connect(AccSuperscript, &QAction::triggered, this, [this](bool On) {
        QTextCharFormat f;
        f.setVerticalAlignment(On ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
        Formato_Caracter(f);
    });
    // The argument picks the target: 0 the text, 1 its background, 2 the whole paragraph. An
    // invalid colour means that the dialog was cancelled.
    auto color = [this](int Que) {
        const QColor c = QColorDialog::getColor(Qt::black, this, QString(), QColorDialog::DontUseNativeDialog);
        if (!c.isValid()) return;
        if (Que == 2) {
            QTextBlockFormat f;
            f.setBackground(c);
            Formato_Parrafo(f);
            return;
        }
        QTextCharFormat f;
        if (Que == 0)
            f.setForeground(c);
        else
            f.setBackground(c);
        Formato_Caracter(f);
    };
    connect(AccTextColor, &QAction::triggered, this, [color] { color(0); });
    connect(AccBackColor, &QAction::triggered, this, [color] { color(1); });
    connect(AccParColor, &QAction::triggered, this, [color] { color(2); });
    // The absolute flag keeps left and right where they are named in right-to-left paragraphs too,
    // where Qt would otherwise swap them.
    const std::pair<QAction*, Qt::Alignment> alineaciones[] = {{AccAlignLeft, Qt::AlignLeft | Qt::AlignAbsolute},
                                                                {AccAlignCenterPar, Qt::AlignHCenter},
                                                                {AccAlignJustify, Qt::AlignJustify},
                                                                {AccAlignRight, Qt::AlignRight | Qt::AlignAbsolute}};
    for (const auto& [a, alineacion] : alineaciones) {
        const Qt::Alignment al = alineacion;
        connect(a, &QAction::triggered, this, [this, al] {
            QTextBlockFormat f;
            f.setAlignment(al);
            Formato_Parrafo(f);
        });
    }
    connect(AccBullets, &QAction::triggered, this, [this](bool On) {
        // Zero is not a list style in Qt, whose styles are negative numbers, so it can stand for
        // no list when the button is released.
        Aplicar_Numeracion_Rtf(mDocRtf->textCursor(), On ? int(QTextListFormat::ListDisc) : 0, 1);
        Marcar_Modificado();
    });
    connect(AccNumbering, &QAction::triggered, this, [this](bool On) {
        Aplicar_Numeracion_Rtf(mDocRtf->textCursor(), On ? int(QTextListFormat::ListDecimal) : 0, 1);
        Marcar_Modificado();
    });
    // The new indent is worked out from the paragraph at the cursor and given to all selected
    // ones, so paragraphs with different indents end up equal. It does not go below 0.
    auto sangria = [this](int Paso) {
        QTextBlockFormat f = mDocRtf->textCursor().blockFormat();
        QTextBlockFormat n;
        n.setIndent(qMax(0, f.indent() + Paso));
        Formato_Parrafo(n);
    };
    connect(AccIndentDec, &QAction::triggered, this, [sangria] { sangria(-1); });
    connect(AccIndentInc, &QAction::triggered, this, [sangria] { sangria(1); });
    // textActivated is sent for the user's choice only, so showing the font of the text at the
    // cursor does not apply it again. The focus then returns to the document for typing to go on.
    connect(cbFuente, &QFontComboBox::textActivated, this, [this](const QString& Familia) {
        QTextCharFormat f;
        f.setFontFamilies({Familia});
        Formato_Caracter(f);
        mDocRtf->setFocus();
    });
    connect(cbTamano, &QComboBox::textActivated, this, [this](const QString& Texto) {
        const double puntos = Texto.toDouble();
        // Text that is no number converts to 0 and is ignored.
        if (puntos <= 0) return;
        QTextCharFormat f;
        f.setFontPointSize(puntos);
        Formato_Caracter(f);
        mDocRtf->setFocus();
    });
    connect(cbEstilos, &QComboBox::activated, this, [this](int Indice) {
        // The entry "(none)" carries -1 and removes the style. The others carry the style's
        // number, which is looked up again because the entry holds no more than that.
        const int numero = cbEstilos->itemData(Indice).toInt();
        if (numero < 0)
            Quitar_Estilo_Rtf(mDocRtf->textCursor());
        else if (const tEstiloRtf* e = Leer_Datos_Doc_Rtf(Cuerpo()).Estilo(numero))
            Aplicar_Estilo_Rtf(mDocRtf->textCursor(), *e);
        Marcar_Modificado();
        mDocRtf->setFocus();
    });
    // The bookmark box lists the bookmarks when it opens.
    BookmarkList->installEventFilter(this);
    connect(BookmarkList, &QComboBox::activated, this, [this](int Indice) { Ir_Marcador(BookmarkList->itemText(Indice)); });
    // Both signals are needed: the format can change without the cursor moving, and the cursor can
    // move to another paragraph with the same character format but a different alignment, list or
    // style.
    connect(mDocRtf, &QTextEdit::currentCharFormatChanged, this, [this] { Actualizar_Formato_Actual(); });
    connect(mDocRtf, &QTextEdit::cursorPositionChanged, this, [this] { Actualizar_Formato_Actual(); });
    // The spelling marks also report a change of contents; only the user's edits set the
    // document's own modified flag.
    for (QTextDocument* d : {Cuerpo(), Cabecera(), Pie()})
        connect(d, &QTextDocument::contentsChanged, this, [this, d] {
            if (!m_cargando && d->isModified()) Marcar_Modificado();
        });
}

QTextDocument* TFormEditarDocRtf::Cuerpo() const { return mDocRtf->Documento_Cuerpo(); }
QTextDocument* TFormEditarDocRtf::Cabecera() const { return mDocRtf->Documento_Cabecera(); }
QTextDocument* TFormEditarDocRtf::Pie() const { return mDocRtf->Documento_Pie(); }

// Follows the control's state and not Modo, so it gives the mode's answer only after FormShow has
// set it. The editing methods test it themselves because they can be reached without their menu
// entry, for example by dropping a file.
bool TFormEditarDocRtf::Es_Editable() const { return !mDocRtf->isReadOnly(); }

// The option decides only whether stored settings are used on opening. Guardar_Config stores them
// at every close in either case.
void TFormEditarDocRtf::Leer_Config() {
    if (!Opciones.fRecordarParametros) {
        Aplicar_Config_Defecto();
        return;
    }
    Aplicar_Config(Opciones.ConfigDocRtf);
}

void TFormEditarDocRtf::Aplicar_Config_Defecto() {
    // A block of its own: the configuration's block keeps what was stored.
    tBloque<TAMANIO_CONFIG_DOCRTF> defecto;
    Valores_Defecto_Config_DocRtf(defecto);
    Aplicar_Config(defecto);
}

// Moves the stored settings into the checks of the actions. Little shows until Aplicar_Vista hands
// the checks to the control, apart from the toolbars, which are placed at once. The loading flag
// is saved and restored so that the method can also run inside another load.
void TFormEditarDocRtf::Aplicar_Config(const tBloque<TAMANIO_CONFIG_DOCRTF>& Bloque) {
    const bool cargando = m_cargando;
    m_cargando = true;
    const tConfigDocRtf c = Leer_Config_DocRtf(Bloque);
    // The checks come before the placing, because Colocar_Barras takes each toolbar's visibility
    // from them.
    for (int i = 0; i < tConfigDocRtf::NUM_BARRAS; ++i) AccToolbar[i]->setChecked(c.Barras[i].Visible);
    Colocar_Barras(c);
    const std::pair<QAction*, bool> vista[] = {
        {AccShowBookmarks, c.VerMarcadores}, {AccShowGridlines, c.VerCuadricula},
        {AccShowSpecial, c.VerCaracteresEspeciales}, {AccShowAnchors, c.VerAnclas},
        {AccWordWrap, c.AjusteLinea},         {AccShowWatermark, c.VerMarcaAgua},
        {AccShowBackground, c.VerFondo},      {AccShowRulers, c.VerReglas},
        {AccShowPages, c.VerPaginas},         {AccShowGutter, c.VerMargen},
        {AccShowArea, c.VerAreaEdicion},      {AccShowTags, c.VerEtiquetas},
        {AccShowHidden, c.VerTextoOculto},    {AccEmbeddedGraphics, c.GraficosIncrustados},
        {AccWysiwyg, c.Wysiwyg}};
    for (const auto& [a, valor] : vista) a->setChecked(valor);
    Elegir_Autoguardado(Minutos_Autoguardado(c.Intervalo_Autoguardado));
    QAction* disenos[] = {AccNormalLayout, AccNormalBreaks, AccPageLayout, AccFullLayout};
    // A number outside the known layouts changes nothing, which leaves the full page layout chosen
    // by Inicializar_Editor.
    if (c.Diseno >= 0 && c.Diseno <= 3) disenos[c.Diseno]->setChecked(true);
    QAction* zooms[] = {AccZoom100, AccZoomWidth, AccZoomPage};
    if (c.Zoom >= 0 && c.Zoom <= 2) zooms[c.Zoom]->setChecked(true);
    (c.Centimetros ? AccCentimeters : AccInches)->setChecked(true);
    // This one comes from the spelling settings, shared beyond this editor, and not from the
    // block.
    AccSpellAsYouGo->setChecked(Config_Corrector().Revisar_Al_Escribir);
    m_cargando = cargando;
}

void TFormEditarDocRtf::Guardar_Config() {
    // Starts from the stored values so that whatever is not set below is written back as it was.
    tConfigDocRtf c = Leer_Config_DocRtf(Opciones.ConfigDocRtf);
    // Each toolbar's row in the dock (counted from the top) and its place along the row.
    QList<int> filas;
    // Collects the different heights at which toolbars lie; once sorted, the position of a height
    // in the list is the row. Toolbars at 0, 0 and 26 give the list 0, 26 and the rows 0, 0 and 1.
    for (QToolBar* b : Barras)
        if (!filas.contains(b->y())) filas.append(b->y());
    std::sort(filas.begin(), filas.end());
    for (int i = 0; i < tConfigDocRtf::NUM_BARRAS; ++i) {
        c.Barras[i].Visible = AccToolbar[i]->isChecked();
        c.Barras[i].Fila = int(filas.indexOf(Barras[i]->y()));
        c.Barras[i].Posicion = qMax(0, Barras[i]->x());
    }
    c.VerMarcadores = AccShowBookmarks->isChecked();
    c.VerCuadricula = AccShowGridlines->isChecked();
    c.VerCaracteresEspeciales = AccShowSpecial->isChecked();
    c.VerAnclas = AccShowAnchors->isChecked();
    c.AjusteLinea = AccWordWrap->isChecked();
    c.VerMarcaAgua = AccShowWatermark->isChecked();
    c.VerFondo = AccShowBackground->isChecked();
    c.VerReglas = AccShowRulers->isChecked();
    c.VerPaginas = AccShowPages->isChecked();
    c.VerMargen = AccShowGutter->isChecked();
    c.VerAreaEdicion = AccShowArea->isChecked();
    c.VerEtiquetas = AccShowTags->isChecked();
    c.VerTextoOculto = AccShowHidden->isChecked();
    c.GraficosIncrustados = AccEmbeddedGraphics->isChecked();
    c.Wysiwyg = AccWysiwyg->isChecked();
    c.Intervalo_Autoguardado = Intervalo_Autoguardado();
    c.Diseno = int(mDocRtf->Diseno()) & 0x7f;
    c.Zoom = int(mDocRtf->Zoom_Auto());
    c.Centimetros = AccCentimeters->isChecked();
    Escribir_Config_DocRtf(c, Opciones.ConfigDocRtf);
}

// Checks the entry with these minutes. When none matches and nothing was checked before,
// "Disabled" is taken, so the group has a checked entry afterwards.
void TFormEditarDocRtf::Elegir_Autoguardado(int Minutos) {
    for (QAction* a : GrupoAutoSave->actions())
        if (a->data().toInt() == Minutos) a->setChecked(true);
    if (!GrupoAutoSave->checkedAction()) AccAutoSaveDisabled->setChecked(true);
}

int TFormEditarDocRtf::Intervalo_Autoguardado() const {
    const QAction* a = GrupoAutoSave->checkedAction();
    const int minutos = a ? a->data().toInt() : 0;
    // Gives milliseconds for the timer: 5 minutes become 300000. Zero means no autosave, and
    // minutes outside 2 to 30 count as that.
    return minutos >= 2 && minutos <= 30 ? minutos * 60000 : 0;
}

void TFormEditarDocRtf::Activar_Autoguardado() {
    const int intervalo = Intervalo_Autoguardado();
    // A timer already running is left to finish. This method runs with every change of view, and
    // restarting the countdown each time could put the autosave off for ever.
    if (!TimerAutoSave->isActive() && intervalo > 0) TimerAutoSave->start(intervalo);
    MenuAutoSave->setTitle(intervalo > 0 ? QStringLiteral("Auto save (%1 min)").arg(intervalo / 60000)
                                         : QStringLiteral("Auto save (disabled)"));
}

// The single place where the checks of the view commands reach the control and its panels.
// Handlers set a check and call this; it can run at any time because it derives everything from
// the checks. It ends by refreshing the commands, the format display and the caption.
void TFormEditarDocRtf::Aplicar_Vista() {
    // A change of view is no change of the document.
    const bool cargando = m_cargando;
    m_cargando = true;
    tVistaRtf v;
    v.Caracteres = AccShowSpecial->isChecked();
    v.Marcadores = AccShowBookmarks->isChecked();
    v.Anclas = AccShowAnchors->isChecked();
    v.Cuadricula = AccShowGridlines->isChecked();
    v.Ocultos = AccShowHidden->isChecked();
    v.Marca_Agua = AccShowWatermark->isChecked();
    v.Fondo = AccShowBackground->isChecked();
    mDocRtf->Fijar_Vista(v);
    PanelPreviewPages->setVisible(AccShowPages->isChecked());
    Gutter->setVisible(AccShowGutter->isChecked());
    TabSetDocArea->setVisible(AccShowArea->isChecked());
    RulerH->setVisible(AccShowRulers->isChecked());
    RulerV->setVisible(AccShowRulers->isChecked());
    // The combined button shows as checked only when all three marks are on, so it also follows
    // when one of them is switched alone.
    AccShowTags->setChecked(v.Caracteres && v.Marcadores && v.Anclas);
    mDocRtf->Fijar_Ajuste_Linea(AccWordWrap->isChecked());
    // With nothing checked the index is -1, which becomes 0, the body.
    const int area = qMax(0, int(GrupoArea->actions().indexOf(GrupoArea->checkedAction())));
    mDocRtf->Fijar_Area(tEditorRtfPaginado::tArea(area));
    TabSetDocArea->setCurrentIndex(area);
    static const char* const areas[] = {"Body", "Header", "Footer"};
    Panel[1]->setText(QLatin1String(areas[area]));
    // The background (the control's own built-in picture) came with the view above.
    mDocRtf->Fijar_Wysiwyg(AccWysiwyg->isChecked());
    Activar_Autoguardado();
    // The unit is set for the program's rich-text dialogs as well as for the two rulers, so both
    // show measures alike.
    Fijar_Unidad_Centimetros_Rtf(AccCentimeters->isChecked());
    RulerH->Fijar_Centimetros(AccCentimeters->isChecked());
    RulerV->Fijar_Centimetros(AccCentimeters->isChecked());
    const int cabecera = qMax(0, int(GrupoCabecera->actions().indexOf(GrupoCabecera->checkedAction())));
    mDocRtf->Fijar_Impresion_Cabecera(tImpresionCabecera(cabecera));
    // The full page layout is the last resort, used when no other layout is checked.
    if (AccPageLayout->isChecked())
        mDocRtf->Fijar_Diseno(tEditorRtfPaginado::Diseno_Pagina, 16);
    else if (AccNormalBreaks->isChecked())
        mDocRtf->Fijar_Diseno(tEditorRtfPaginado::Normal_Saltos, 2);
    else if (AccNormalLayout->isChecked())
        mDocRtf->Fijar_Diseno(tEditorRtfPaginado::Normal, 2);
    else
        mDocRtf->Fijar_Diseno(tEditorRtfPaginado::Pagina_Completa, 16);
    // With none of the three checked the zoom is left alone, which is how one reached with "Zoom
    // in" outlives other changes of view.
    if (AccZoomPage->isChecked())
        mDocRtf->Fijar_Zoom_Auto(tEditorRtfPaginado::Pagina_Entera);
    else if (AccZoomWidth->isChecked())
        mDocRtf->Fijar_Zoom_Auto(tEditorRtfPaginado::Ancho_Pagina);
    else if (AccZoom100->isChecked()) {
        mDocRtf->Fijar_Zoom_Auto(tEditorRtfPaginado::Sin_Zoom_Auto);
        mDocRtf->Fijar_Zoom(100);
    }
    // One new layout after all the settings, because several of them affect where lines and pages
    // break.
    mDocRtf->Reformatear();
    if (PanelPreviewPages->isVisible()) PanelPreviewPages->update();
    // Restored before the calls below, which update the window and no longer touch the text.
    m_cargando = cargando;
    Habilitar_Acciones();
    Actualizar_Formato_Actual();
    Actualizar_Titulo();
}

// Sets the state the editor starts with, before any settings or document: the body being edited,
// header and footer on all pages, full page layout and the printer's paper. Aplicar_Config and the
// loading methods then change what they know better.
void TFormEditarDocRtf::Inicializar_Editor() {
    mDocRtf->setUndoRedoEnabled(true);
    mDocRtf->setAcceptDrops(true);
    // Addresses typed become links; a link is followed by Ctrl+click while editing (below).
    mDocRtf->Fijar_Detectar_Enlaces(true);
    mDocRtf->Fijar_Area(tEditorRtfPaginado::Area_Cuerpo);
    AccEditBody->setChecked(true);
    AccHFAll->setChecked(true);
    mDocRtf->Fijar_Impresion_Cabecera(tImpresionCabecera::Todas);
    AccFullLayout->setChecked(true);
    AccShowWatermark->setVisible(false);
    Leer_Papel_Impresora();
}

// Gives the document the size of the default printer's paper and returns false, leaving the page
// as it was, when no valid paper is known. Only the size and the orientation are taken; the
// margins stay.
bool TFormEditarDocRtf::Leer_Papel_Impresora() {
    std::optional<QPageLayout> papel;
    // When this function is set it supplies the paper in place of the printer, and an empty answer
    // counts as no printer.
    if (Papel_Impresora)
        papel = Papel_Impresora();
    else {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull()) {
            QPrinter impresora(info);
            papel = impresora.pageLayout();
        }
    }
    if (!papel || !papel->isValid()) return false;
    // The paper as it lies in the printer's orientation, in tenths of a millimetre as a printer
    // gives it, to twips; a page wider than tall is a landscape page.
    const QSizeF mm = papel->fullRect(QPageLayout::Millimeter).size();
    if (mm.width() <= 0 || mm.height() <= 0) return false;
    tPaginaRtf p = mDocRtf->Pagina();
    // For upright A4 the 210 mm become 2100 tenths and about 11906 twips, at 1440 twips to the
    // inch; the 297 mm become about 16838. The width is the smaller, so the page is not landscape.
    p.Ancho = Decimas_Mm_A_Twips(qRound(mm.width() * 10));
    p.Alto = Decimas_Mm_A_Twips(qRound(mm.height() * 10));
    p.Horizontal = p.Ancho > p.Alto;
    // The paper is where the document starts from, not a change the user made.
    const bool cargando = m_cargando, modificado = Cuerpo()->isModified();
    m_cargando = true;
    mDocRtf->Fijar_Pagina(p);
    m_cargando = cargando;
    // Setting the page may touch the document's modified flag, so the value read before is put
    // back.
    Cuerpo()->setModified(modificado);
    return true;
}

// Takes the header mode from the document into the menu. It has to run after each load and before
// Aplicar_Vista, which sends the checked entry back to the document and would otherwise overwrite
// the loaded mode.
void TFormEditarDocRtf::Leer_Impresion_Cabecera() {
    const int modo = qBound(0, int(mDocRtf->Impresion_Cabecera()), 3);
    GrupoCabecera->actions().at(modo)->setChecked(true);
}

void TFormEditarDocRtf::Actualizar_Pagina(int Actual, int Paginas) {
    // The count is worked out again only when the page changes or was unknown.
    if (Actual != m_pagina_estado || m_paginas_estado <= 0) m_paginas_estado = qMax(1, Paginas);
    m_pagina_estado = Actual;
    // Neither number is shown below 1, so an empty document reads "1/1".
    Panel[2]->setText(QStringLiteral("%1/%2").arg(qMax(1, Actual)).arg(m_paginas_estado));
    if (PanelPreviewPages->isVisible()) PanelPreviewPages->Fijar_Pagina_Actual(Actual, m_paginas_estado);
}

// Shows the format at the cursor in the buttons and boxes. The checks are set without sending
// triggered, and the boxes are silenced, so showing a format never applies it. It runs at each
// cursor move, so anything costly added here slows down typing.
void TFormEditarDocRtf::Actualizar_Formato_Actual() {
    const QTextCharFormat f = mDocRtf->currentCharFormat();
    AccBold->setChecked(f.fontWeight() >= QFont::Bold);
    AccItalic->setChecked(f.fontItalic());
    AccUnderline->setChecked(f.fontUnderline());
    AccStrike->setChecked(f.fontStrikeOut());
    AccSubscript->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSubScript);
    AccSuperscript->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    const QStringList familias = f.fontFamilies().toStringList();
    // Text without a font of its own shows the document's default font, which is the one it is
    // drawn with.
    const QString familia = familias.isEmpty() ? mDocRtf->document()->defaultFont().family() : familias.first();
    const QSignalBlocker b1(cbFuente), b2(cbTamano), b3(cbEstilos);
    cbFuente->setCurrentFont(QFont(familia));
    // Text without a size of its own uses the default font's. It is asked through QFontInfo, since
    // a font defined in pixels reports no point size by itself.
    const double puntos = f.fontPointSize() > 0 ? f.fontPointSize() : QFontInfo(mDocRtf->document()->defaultFont()).pointSizeF();
    cbTamano->setEditText(QString::number(puntos));
    const QTextCursor c = mDocRtf->textCursor();
    const QTextBlockFormat bf = c.blockFormat();
    const Qt::Alignment al = bf.alignment() & Qt::AlignHorizontal_Mask;
    AccAlignCenterPar->setChecked(al & Qt::AlignHCenter);
    AccAlignJustify->setChecked(al & Qt::AlignJustify);
    AccAlignRight->setChecked((al & Qt::AlignRight) && !(al & Qt::AlignHCenter));
    // Left is also what remains when no other horizontal alignment is set, as in a paragraph that
    // was never aligned.
    AccAlignLeft->setChecked(!(al & (Qt::AlignHCenter | Qt::AlignJustify | Qt::AlignRight)));
    const QTextList* lista = c.currentList();
    // Qt numbers the list styles downwards: disc -1, circle -2, square -3, decimal -4 and the
    // other numberings below. So -3 to -1 are bullets and anything lower is numbering. Paragraphs
    // in the outline light up neither button, because AccOutline shows them.
    AccBullets->setChecked(lista && lista->format().style() >= QTextListFormat::ListSquare &&
                           lista->format().style() <= QTextListFormat::ListDisc && Nivel_Esquema(c.block()) < 0);
    AccNumbering->setChecked(lista && lista->format().style() < QTextListFormat::ListSquare && Nivel_Esquema(c.block()) < 0);
    AccOutline->setChecked(Nivel_Esquema(c.block()) >= 0);
    const int estilo = Estilo_Parrafo(c.block());
    AccEditStyle->setEnabled(Es_Editable() && estilo >= 0);
    AccDeactivateStyle->setEnabled(Es_Editable() && estilo >= 0);
    // Filled again each time, since styles can come from a load, the catalogue or the automatic
    // creation. The paragraph's number is then looked up in the entries, and one that is not found
    // shows "(none)".
    cbEstilos->clear();
    cbEstilos->addItem(QStringLiteral("(none)"), -1);
    for (const tEstiloRtf& e : Leer_Datos_Doc_Rtf(Cuerpo()).Estilos) cbEstilos->addItem(e.Nombre, e.Numero);
    cbEstilos->setCurrentIndex(qMax(0, cbEstilos->findData(estilo)));
    // An object counts as chosen when the format at the cursor is a picture's or when the
    // selection is exactly one object character.
    const bool objeto = c.charFormat().isImageFormat() || mDocRtf->textCursor().selectedText() == QString(QChar::ObjectReplacementCharacter);
    for (QAction* a : {AccLinkChar, AccLinkPar, AccGraphicUrl}) a->setEnabled(Es_Editable() && objeto);
    const bool tabla = c.currentTable() != nullptr;
    // The table commands need both an editable document and the cursor inside a table.
    for (QAction* a : {AccRowInsert, AccColInsert, AccRowDelete, AccColDelete, AccCellsMerge, AccCellsSplit,
                       AccAlignTop, AccAlignCenter, AccAlignBottom})
        a->setEnabled(Es_Editable() && tabla);
}

// Fills the three documents from the record. A missing dataset, a closed one or an unknown field
// gives an empty document instead of an error. The loading flag keeps the filling from counting as
// the user's change.
void TFormEditarDocRtf::Cargar_Documento_Campo() {
    tDataset* d = Fuente ? Fuente->DataSet() : nullptr;
    tCampo* c = d && d->Active() ? d->FindField(Campo) : nullptr;
    m_cargando = true;
    if (c)
        Leer_Documento_Campo(*c, Cuerpo(), Cabecera(), Pie());
    else
        mDocRtf->clear();
    m_cargando = false;
}

// Order is the point here. The default font and the settings come before the load, the header mode
// after it, and the read-only state before anything that asks Es_Editable. The modified flags are
// cleared once everything has been put in place, and only then does Aplicar_Vista work out
// commands and caption from that clean state.
void TFormEditarDocRtf::FormShow() {
    // The program's edit fields use a bold font; a document shows in the plain font its text is
    // written with, so that what is saved looks as it did while it was typed.
    QFont documento = mDocRtf->font();
    documento.setBold(false);
    documento.setItalic(false);
    documento.setUnderline(false);
    documento.setStrikeOut(false);
    for (QTextDocument* d : {Cuerpo(), Cabecera(), Pie()}) d->setDefaultFont(documento);
    Leer_Config();
    if (Fuente) Cargar_Documento_Campo();
    Leer_Impresion_Cabecera();
    // View and delete show the document without letting it be changed.
    mDocRtf->setReadOnly(Modo == 0 || Modo == 3);
    QPalette p = mDocRtf->palette();
    p.setColor(QPalette::Base, Color_Modo_Edicion(Modo));
    mDocRtf->setPalette(p);
    Ajustar_Formulario_Monitor(this, 90);
    mDocRtf->moveCursor(QTextCursor::Start);
    // Whatever the loading and the settings reported as changes is forgotten here, both in the
    // editor's own flags and, below, in the document's.
    m_modificado = false;
    TimerCaption->stop();
    m_cambiado_autoguardado = false;
    m_autoguardado = false;
    Cuerpo()->setModified(false);
    Aplicar_Vista();
    // Switched on after the text is in place, and only where words can be corrected.
    if (Es_Editable()) Activar_Corrector_Control(mDocRtf);
    mDocRtf->setFocus();
    // The dialog gives the focus to its first control as it shows; the document takes it back.
    QTimer::singleShot(0, mDocRtf, [this] { mDocRtf->setFocus(); });
}

// Uses the first paint as the sign that the window is on the screen, so the question about an
// earlier document appears over it and is asked once per window.
void TFormEditarDocRtf::paintEvent(QPaintEvent* e) {
    tFormBaseDialogo::paintEvent(e);
    if (m_primer_pintado) return;
    m_primer_pintado = true;
    // The question is a modal box of its own: it runs after this paint has finished.
    QTimer::singleShot(0, this, &TFormEditarDocRtf::Recuperar_Autoguardado);
}

void TFormEditarDocRtf::Recuperar_Autoguardado() {
    const QString autoguardado = Fichero_Autoguardado();
    if (!Existe_Fichero(autoguardado)) return;
    // Leaving the file dialog or failing to copy asks the question again, so the text is not lost
    // by a slip. The loop ends with a "No" or a successful copy.
    while (Confirmar(QString(),
                     QStringLiteral("There is a previous text document not saved.\r\rDo you want to save it to disk "
                                    "in order to edit it later?"),
                     true, taConfirmacion, tbSiNo)) {
        QFileDialog dialogo(this, QString(), Carpeta_Programa(), QStringLiteral("RTF Files (*.rtf)"));
        dialogo.setObjectName(QStringLiteral("SaveDialogAutoguardado"));
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setDefaultSuffix(QStringLiteral("rtf"));
        dialogo.setOption(QFileDialog::DontConfirmOverwrite);  // Copiar_Fichero asks
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) continue;
        if (Copiar_Fichero(autoguardado, dialogo.selectedFiles().constFirst(), true)) break;
    }
    // Reached after either answer: the text has been copied elsewhere or given up, and the file
    // must not raise the question again.
    Borrar_Autoguardado();
}

// Called for each change, so it does the costly work only for the first one after a save: it notes
// the time, starts the caption's clock and refreshes the caption and the save commands. Later
// calls just set two flags.
void TFormEditarDocRtf::Marcar_Modificado() {
    const bool primero = !m_modificado;
    if (primero) {
        Hora_Primer_Cambio = QDateTime::currentDateTime();
        TimerCaption->start();
    }
    m_modificado = true;
    // Set with every change, because each autosave clears it while the document as a whole stays
    // modified.
    m_cambiado_autoguardado = true;
    if (primero) {
        Actualizar_Titulo();
        if (!AccSave->isEnabled() || !AccSaveExit->isEnabled()) Habilitar_Acciones();
    }
}

// To be called once the document is safely stored or replaced. The autosave file goes too, as it
// would only hold an older state.
void TFormEditarDocRtf::Marcar_Guardado() {
    m_modificado = false;
    TimerCaption->stop();
    Borrar_Autoguardado();
}

// The flags fall before the caption is worked out, so that it no longer speaks of an autosave. The
// file may not exist, which is no error.
void TFormEditarDocRtf::Borrar_Autoguardado() {
    m_cambiado_autoguardado = false;
    m_autoguardado = false;
    Actualizar_Titulo();
    const QString f = Fichero_Autoguardado();
    if (Existe_Fichero(f)) QFile::remove(f);
}

// Puts the document into the record's field without posting the record. An unknown field or a
// refused value may throw; AccSaveExitExecute catches it and keeps the window open.
void TFormEditarDocRtf::Grabar_Campo() {
    tCursorEspera espera;
    tDataset* d = Fuente ? Fuente->DataSet() : nullptr;
    if (!d) return;
    tCampo& c = d->FieldByName(Campo);
    // All three parts must be empty for the field to be cleared; a document with only a header is
    // still written.
    if (Cuerpo()->isEmpty() && Cabecera()->isEmpty() && Pie()->isEmpty())
        c.Clear();  // an emptied document leaves no document behind, as the toolbar's delete does
    else
        c.SetValue(Texto_Campo_Rtf(Escribir_Rtf(*Cuerpo(), Cabecera(), Pie())));
}

// Derives the state of the commands from the read-only state, the record and the modified flag,
// and so can be called after any of them changes. The commands that depend on the cursor, such as
// those for tables and pictures, are left to Actualizar_Formato_Actual.
void TFormEditarDocRtf::Habilitar_Acciones() {
    const bool editable = Es_Editable();
    // A document that has no file yet is saved through "Save As".
    AccSave->setEnabled(editable && !Fuente && (m_modificado || !Existe_Fichero(m_fichero)));
    AccSaveExit->setEnabled(Fuente ? editable && m_modificado : AccSave->isEnabled());
    // Always the opposite of "Save", so that one enabled action at a time listens to Ctrl+S.
    StdSave->setEnabled(!AccSave->isEnabled());
    // A document shown read-only takes no command that would change it.
    for (QAction* a : {AccInsertFile, AccOpen, AccNew, AccUndo, AccRedo, AccCut, AccPaste, AccBold, AccItalic,
                       AccUnderline, AccStrike, AccSubscript, AccSuperscript, AccTextColor, AccBackColor, AccParColor,
                       AccAlignLeft, AccAlignCenterPar, AccAlignJustify, AccAlignRight, AccBullets, AccNumbering,
                       AccIndentDec, AccIndentInc, AccOutline, AccHeaderLoad, AccFooterLoad, AccHFNever, AccHFAll,
                       AccHFNotFirst, AccHFOnlyFirst, AccInsTable, AccInsSymbol, AccInsGraphic, AccInsGraphicLinked,
                       AccInsBookmark, AccInsPageBreak, AccInsHorzLine, AccInsField, AccInsPageNumber, AccInsNextPage,
                       AccInsPriorPage, AccInsPageCount, AccInsDate, AccInsHyperlink, AccInsTOC, AccPageSetup, AccFont,
                       AccParagraph, AccNumbers, AccTabstops, AccBorders, AccStyleCatalog, AccAutoStyles,
                       AccOutlineDefault, AccOutlineLegal, AccReplace})
        a->setEnabled(editable);
    for (QWidget* w : {static_cast<QWidget*>(cbEstilos), static_cast<QWidget*>(cbFuente), static_cast<QWidget*>(cbTamano)})
        w->setEnabled(editable);
    // Spelling needs a loaded checker besides an editable document.
    AccSpell->setEnabled(editable && Corrector_Compartido());
    AccSpellAsYouGo->setEnabled(editable && Corrector_Compartido());
}

// Composes the caption: the kind of document, the title or file, and how long the work has been
// unsaved. TimerCaption calls it each minute for the sake of that last part.
void TFormEditarDocRtf::Actualizar_Titulo() {
    QString t;
    if (Fuente) {
        t = mDocRtf->isReadOnly() ? QStringLiteral("View database document") : QStringLiteral("Edit database document");
        if (!Titulo.isEmpty()) t += QStringLiteral(" [%1]").arg(Titulo);
    } else {
        t = QStringLiteral("Edit file document");
        if (!Titulo.isEmpty()) t += QLatin1Char(' ') + Titulo;
        if (!m_fichero.isEmpty()) t += QStringLiteral(" [%1]").arg(m_fichero);
    }
    const QDateTime ahora = QDateTime::currentDateTime();
    // An autosave takes the place of the "modified" note. With one made 3 minutes ago and changes
    // since, the caption ends in "(autosaved 3 min. ago)"; within the first minute, or without
    // later changes, it just says "(autosaved)".
    if (m_autoguardado) {
        const qint64 minutos = Minutos_Entre_Fechas(Hora_Autoguardado, ahora);
        if (m_cambiado_autoguardado && minutos > 0)
            t += QStringLiteral(" - (autosaved %1 min. ago)").arg(minutos);
        else {
            t += QStringLiteral(" - (autosaved)");
            // While nothing has changed since the autosave, its time is moved up to now. The
            // minutes shown later therefore count from about the moment work went on, and not from
            // an idle stretch before it.
            if (!m_cambiado_autoguardado) Hora_Autoguardado = ahora;
        }
    } else if (m_modificado) {
        const qint64 minutos = Minutos_Entre_Fechas(Hora_Primer_Cambio, ahora);
        // The minutes count from the first change after the last save, not from the latest one.
        if (minutos < 1)
            t += QStringLiteral(" - (modified)");
        else
            t += QStringLiteral(" - (modified %1 min. ago)").arg(minutos);
    }
    setWindowTitle(t);
}

// One run of the autosave. Every path starts the timer again or switches the autosave off:
// directly, or through Activar_Autoguardado, which Aplicar_Vista also calls.
void TFormEditarDocRtf::TimerAutoSaveTimer() {
    TimerAutoSave->stop();
    // Nothing new to save: only the next countdown is started, and the disk is left alone.
    if (!m_cambiado_autoguardado) {
        Activar_Autoguardado();
        return;
    }
    if (QApplication::activeWindow() != this) {
        // Another window (a dialog of ours, another program's) has the user: try again soon.
        TimerAutoSave->start(REINTENTO_AUTOGUARDADO_MS);
        Actualizar_Titulo();
        return;
    }
    tCursorEspera espera;
    const QString ruta = Fichero_Autoguardado();
    Panel[3]->setText(QStringLiteral("Saving file %1").arg(QFileInfo(ruta).fileName()));
    // Painted at once, because the window handles no paint events while the document is being
    // written.
    Panel[3]->repaint();
    // QSaveFile writes to a temporary file and replaces the real one on commit, so a failed
    // attempt leaves the previous autosave whole.
    QSaveFile f(ruta);
    const QByteArray rtf = Escribir_Rtf(*Cuerpo(), Cabecera(), Pie());
    if (f.open(QIODevice::WriteOnly) && f.write(rtf) == rtf.size() && f.commit()) {
        m_cambiado_autoguardado = false;
        m_autoguardado = true;
        Hora_Autoguardado = QDateTime::currentDateTime();
    } else {
        Avisar(QString(), QStringLiteral("Cannot save %1\r\rAuto-Save disabled!").arg(QDir::toNativeSeparators(ruta)),
               taAdvertencia);
        // After a failure the autosave switches itself off, so that the warning does not come back
        // at each interval. The Aplicar_Vista below then finds no interval and starts no timer.
        AccAutoSaveDisabled->setChecked(true);
    }
    Aplicar_Vista();
    Panel[3]->clear();
}

void TFormEditarDocRtf::Fijar_Fichero(const QString& Ruta) {
    m_fichero = Ruta;
    // The autosave file's name is remembered like any other, but it causes no refresh of the
    // caption and the commands.
    if (QFileInfo(Ruta).fileName().compare(kAutoguardado, Qt::CaseInsensitive) == 0) return;
    Actualizar_Titulo();
    Habilitar_Acciones();
}

void TFormEditarDocRtf::StdSaveExecute() {
    // The editor saves through "Save", "Save As" and "Save and exit" only, which know whether
    // the document belongs to a record or a file.
    Avisar(QString(), QStringLiteral("This action should not be executed"), taAdvertencia);
}

bool TFormEditarDocRtf::event(QEvent* Evento) {
    // Hints of menus and buttons are shown in the last panel. Of a text such as "Short|Long hint"
    // only the part after the bar is shown. An empty hint, sent when the pointer leaves, clears
    // the panel. The panel is tested because events can arrive before it has been created.
    if (Evento->type() == QEvent::StatusTip && Panel[3]) {
        const QString tip = static_cast<QStatusTipEvent*>(Evento)->tip();
        const int barra = tip.indexOf(QLatin1Char('|'));
        Panel[3]->setText(barra < 0 ? tip : tip.mid(barra + 1));
        return true;
    }
    return tFormBaseDialogo::event(Evento);
}

// Replaces the document with a file. When reading fails the documents, the file name and the
// modified state stay as they were, and the user is told why.
bool TFormEditarDocRtf::Abrir_Fichero(const QString& Ruta) {
    m_cargando = true;
    QString error;
    const bool ok = Leer_Fichero(Ruta, Cuerpo(), Cabecera(), Pie(), &error);
    // Lowered right after the reading, so that the steps below can mark the document in the normal
    // way.
    m_cargando = false;
    if (!ok) {
        Avisar_No_Abierto(Ruta, error);
        return false;
    }
    Cuerpo()->setModified(false);
    // The file brings its own header mode, and the menu must take it over before Aplicar_Vista
    // applies the menu to the document.
    Leer_Impresion_Cabecera();
    Fijar_Fichero(Ruta);
    // For a file on disk the document is now the same as its source. For a record it differs from
    // the stored one and can be saved.
    if (!Fuente)
        Marcar_Guardado();
    else
        Marcar_Modificado();  // the record's document was replaced by the file
    Aplicar_Vista();
    return true;
}

bool TFormEditarDocRtf::Insertar_Fichero(const QString& Ruta) {
    // The file is read into documents of its own. Only its body is inserted; its header and footer
    // are dropped, since the open document has its own.
    QTextDocument cuerpo, cabecera, pie;
    QString error;
    if (!Leer_Fichero(Ruta, &cuerpo, &cabecera, &pie, &error)) {
        Avisar_No_Abierto(Ruta, error);
        return false;
    }
    // Goes in at the cursor of the area being edited, in place of any selection. The change is
    // noticed by the contentsChanged connection, so nothing is marked here.
    QTextCursor(mDocRtf->textCursor()).insertFragment(QTextDocumentFragment(&cuerpo));
    Aplicar_Vista();
    return true;
}

// Writes the document without asking and without changing the file name or the editor's own
// modified flag, which the callers see to. Only the extension "txt" gives plain text in UTF-8; any
// other name gets RTF.
bool TFormEditarDocRtf::Guardar_Fichero(const QString& Ruta) {
    tCursorEspera espera;
    const bool texto = Minusculas_Con_Acentos(QFileInfo(Ruta).suffix()) == QLatin1String("txt");
    const QByteArray datos = texto ? mDocRtf->toPlainText().toUtf8()
                                   : Escribir_Rtf(*Cuerpo(), Cabecera(), Pie());
    QSaveFile f(Ruta);
    // The written length is compared because a full disk can cut a write short. Without the commit
    // the target file is not touched.
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size() || !f.commit()) {
        Avisar(QString(), QStringLiteral("Cannot save %1").arg(QDir::toNativeSeparators(Ruta)), taError);
        return false;
    }
    Cuerpo()->setModified(false);
    return true;
}

void TFormEditarDocRtf::AccSaveExecute() {
    // A document never saved, or whose file has since gone, is given a place first.
    if (m_fichero.isEmpty() || !Existe_Fichero(m_fichero)) {
        AccSaveAsExecute();
        return;
    }
    if (!Es_Formato_Rtf_Txt(m_fichero) &&
        !Confirmar(QString(),
                   QStringLiteral("The format of the file you are going to save is not one of the default formats of "
                                  "this wordprocessor (Rtf or Txt):\r%1\r\rIt is advisable to save the document to "
                                  "another file using the option \"Save As\".\r\rDo you want to save the document to "
                                  "current file although the format of the information could be changed?")
                       .arg(m_fichero),
                   true, taConfirmacion, tbSiNo))
        return;
    // The document counts as saved only after the write succeeded and the file is seen on disk.
    if (Guardar_Fichero(m_fichero) && Existe_Fichero(m_fichero)) {
        Marcar_Guardado();
        Aplicar_Vista();
    }
}

void TFormEditarDocRtf::AccSaveAsExecute() {
    QFileDialog dialogo(this, QString(), m_fichero, QStringLiteral("RTF Files (*.rtf);;Text Files (*.txt)"));
    dialogo.setObjectName(QStringLiteral("SaveDialog"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    // A name typed without an extension gets the chosen type's, before the dialog checks for an
    // existing file of that name.
    dialogo.setDefaultSuffix(Extension_Filtro(dialogo.selectedNameFilter()));
    // Keeps the added extension in step with the chosen type: after changing to "Text Files
    // (*.txt)" a name such as "notes" is checked and saved as "notes.txt".
    connect(&dialogo, &QFileDialog::filterSelected, &dialogo,
            [&dialogo](const QString& Filtro) { dialogo.setDefaultSuffix(Extension_Filtro(Filtro)); });
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return;
    QString ruta = dialogo.selectedFiles().constFirst();
    if (ruta.isEmpty()) return;
    // Covers a name that comes back without an extension all the same, since Guardar_Fichero picks
    // the format by it.
    if (QFileInfo(ruta).suffix().isEmpty()) ruta += QLatin1Char('.') + Extension_Filtro(dialogo.selectedNameFilter());
    if (!Guardar_Fichero(ruta)) return;
    // For a record this only writes a copy to disk. The record is still unsaved, so its modified
    // state and its lack of a file name stay.
    if (!Fuente) {
        Fijar_Fichero(ruta);
        Marcar_Guardado();
        Aplicar_Vista();
    }
}

void TFormEditarDocRtf::AccSaveExitExecute() {
    if (!Fuente) {
        AccSaveExecute();
        // AccSaveExecute gives no result, so success is read from what it leaves behind: an
        // existing file and a cleared modified flag. If the user cancelled or the write failed,
        // the window stays open.
        if (Existe_Fichero(m_fichero) && !m_modificado) {
            m_cerrando_ok = true;
            accept();
        }
        return;
    }
    tDataset* d = Fuente->DataSet();
    // Nothing can be put into a record that is not being edited or inserted, so the command does
    // nothing and the window stays.
    if (!d || (d->State() != dsEdit && d->State() != dsInsert)) return;
    try {
        // The field is filled before the flags are cleared and the window closes, so a failure
        // keeps the text on the screen, still marked as modified.
        Grabar_Campo();
    } catch (const std::exception& e) {
        Avisar(QString(), QString::fromStdString(e.what()), taError);
        return;
    }
    Marcar_Guardado();
    m_cerrando_ok = true;
    accept();
}

void TFormEditarDocRtf::AccOpenExecute() {
    // Both flags are asked: the document's own covers only the body, while the editor's also
    // covers header, footer and changes made through dialogs.
    if ((Cuerpo()->isModified() || m_modificado) &&
        !Confirmar(QString(),
                   QStringLiteral("The document has been modified.\r\rDo you want to DISCARD the changes and load a "
                                  "document from disk?"),
                   true, taAdvertencia, tbSiNo))
        return;
    const QString ruta = QFileDialog::getOpenFileName(this, QString(), m_fichero,
                                                      QStringLiteral("Documents (*.rtf *.txt);;All files (*)"));
    if (!ruta.isEmpty()) Abrir_Fichero(ruta);
}

// Empties the three documents and everything kept beside the text. The area goes back to the body
// first, so that clearing the control clears the body and not the header or footer being edited.
void TFormEditarDocRtf::AccNewExecute() {
    if ((Cuerpo()->isModified() || m_modificado) &&
        !Confirmar(QString(),
                   QStringLiteral("The document has been modified.\r\rDo you want to DISCARD the changes and edit a "
                                  "new document?"),
                   true, taAdvertencia, tbSiNo))
        return;
    m_cargando = true;
    AccEditBody->setChecked(true);
    mDocRtf->Fijar_Area(tEditorRtfPaginado::Area_Cuerpo);
    mDocRtf->clear();
    Cabecera()->clear();
    Pie()->clear();
    // A new document: no styles or outline of the one before, the default printer's paper.
    tDatosDocRtf* datos = Datos_Doc_Rtf(Cuerpo());
    // Styles and outline are kept with the document and not in its text, so they are cleared one
    // by one here.
    datos->Estilos.clear();
    datos->Esquema.clear();
    datos->Cabeceras = tImpresionCabecera::Todas;
    Leer_Papel_Impresora();
    Leer_Impresion_Cabecera();
    m_cargando = false;
    Cuerpo()->setModified(false);
    if (Fuente)
        Marcar_Modificado();  // the record's document is now empty
    else {
        // Without a name the next "Save" asks for one instead of writing over the previous file.
        m_fichero.clear();
        Marcar_Guardado();
    }
    Aplicar_Vista();
    mDocRtf->setFocus();
}

void TFormEditarDocRtf::AccInsertFileExecute() {
    const QString ruta = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                      QStringLiteral("Documents (*.rtf *.txt);;All files (*)"));
    if (!ruta.isEmpty()) Insertar_Fichero(ruta);
}

void TFormEditarDocRtf::Seguir_Enlace(const QString& Enlace) { Seguir_Enlace_Documento(mDocRtf, Enlace); }

// Watches three objects: the dock window for hints, the bookmark box for its opening, and the
// document's viewport for links and double clicks. Returning true stops an event from reaching its
// object, so only events dealt with completely do so.
bool TFormEditarDocRtf::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Objeto == DockTop && Evento->type() == QEvent::StatusTip) return event(Evento);
    if (Objeto == BookmarkList && Evento->type() == QEvent::MouseButtonPress) {
        // The box lists the document's bookmarks each time it opens.
        const QString actual = BookmarkList->currentText();
        // The list is filled on the press, just before the box opens, and the press then goes on
        // to open it. The entry shown before is chosen again if its bookmark still exists.
        BookmarkList->clear();
        for (const tMarcadorRtf& m : Marcadores_Rtf(Cuerpo())) BookmarkList->addItem(m.Nombre);
        BookmarkList->setCurrentIndex(qMax(0, BookmarkList->findText(actual)));
    }
    if (Objeto == mDocRtf->viewport()) {
        if (Evento->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(Evento);
            // The link is looked up where the button is released, and a selection rules it out, so
            // dragging across a link to select its text does not follow it.
            const QString enlace = mDocRtf->Enlace_En(m->position().toPoint());
            // One click follows a link in a read-only document; while editing, Ctrl+click does,
            // so that a link can still be clicked into and edited.
            if (m->button() == Qt::LeftButton && !enlace.isEmpty() &&
                (mDocRtf->isReadOnly() || (m->modifiers() & Qt::ControlModifier)) &&
                !mDocRtf->textCursor().hasSelection()) {
                Seguir_Enlace(enlace);
                return true;
            }
        } else if (Evento->type() == QEvent::MouseButtonDblClick && Cerrar_Doble_Click && Fuente) {
            // Closing on a double click is meant for documents of a record and only when the
            // caller asked for it. Changes are still asked about on the way out.
            close();
            return true;
        } else if (Evento->type() == QEvent::MouseMove) {
            // The pointer shows a hand over any link, also while editing, when a plain click does
            // not follow it.
            const bool enlace = !mDocRtf->Enlace_En(static_cast<QMouseEvent*>(Evento)->position().toPoint()).isEmpty();
            mDocRtf->viewport()->setCursor(enlace ? Qt::PointingHandCursor : Qt::IBeamCursor);
        }
    }
    return tFormBaseDialogo::eventFilter(Objeto, Evento);
}

bool TFormEditarDocRtf::Puede_Cerrar() {
    // A window closing after a successful save is not questioned, and neither is one without
    // changes. In other cases the user must agree to lose the changes.
    if (m_cerrando_ok || !m_modificado) return true;
    return Confirmar(QString(),
                     QStringLiteral("The document has been modified.\r\rDo you want to DISCARD the changes and exit?"),
                     true, taAdvertencia, tbSiNo);
}

// Esc comes through here too, so it cannot throw changes away unasked.
void TFormEditarDocRtf::reject() {
    if (Puede_Cerrar()) tFormBaseDialogo::reject();
}

void TFormEditarDocRtf::FormClose() {
    // The timers stop before the autosave file is deleted, so that no late run can write it again.
    TimerCaption->stop();
    TimerAutoSave->stop();
    Guardar_Config();
    // An orderly close leaves no autosave file behind, whether the changes were kept or discarded,
    // so the next editor has nothing to ask about.
    Borrar_Autoguardado();
    Desactivar_Corrector_Control(mDocRtf);
}

// The common end of commands that may change the layout. A cancelled dialog ends here without a
// trace; a confirmed one marks the document, lays it out again and refreshes thumbnails and
// buttons.
void TFormEditarDocRtf::Tras_Dialogo(bool Confirmado) {
    if (!Confirmado) return;
    Marcar_Modificado();
    mDocRtf->Reformatear();
    if (PanelPreviewPages->isVisible()) PanelPreviewPages->update();
    Actualizar_Formato_Actual();
}

// The format goes to the selection, or without one to what is typed next.
void TFormEditarDocRtf::Formato_Caracter(const QTextCharFormat& Formato) { mDocRtf->mergeCurrentCharFormat(Formato); }

void TFormEditarDocRtf::Formato_Parrafo(const QTextBlockFormat& Formato) {
    QTextCursor c = mDocRtf->textCursor();
    // Merging reaches all paragraphs touched by the selection and changes only the properties that
    // the given format holds.
    c.mergeBlockFormat(Formato);
    Marcar_Modificado();
}

// The counter belongs to the run and not to the document, so the names go on from "Book1" across
// documents. It rises only when a bookmark is really inserted, so a cancelled box proposes the
// same name again.
QString TFormEditarDocRtf::Nombre_Marcador_Propuesto() { return QStringLiteral("Book%1").arg(g_marcadores + 1); }

void TFormEditarDocRtf::Insertar_Marcador(const QString& Nombre) {
    const QString nombre = Nombre.trimmed();
    if (nombre.isEmpty() || !Es_Editable()) return;
    Insertar_Marcador_Rtf(mDocRtf->textCursor(), nombre);
    ++g_marcadores;
    Marcar_Modificado();
}

void TFormEditarDocRtf::Insertar_Campo(int Tipo, const QString& Nombre) {
    if (!Es_Editable()) return;
    // Comes first so that the document being edited knows the program's objects by the time one is
    // put in.
    Registrar_Objetos_Rtf(mDocRtf->document());
    QTextCursor c = mDocRtf->textCursor();
    QTextCharFormat f = c.charFormat();
    // The field is one object character whose format says what it stands for. Merging into the
    // format at the cursor keeps the font and colour of the text around it.
    f.merge(Formato_Campo_Rtf(tCampoRtf(Tipo), Nombre));
    c.insertText(QString(QChar::ObjectReplacementCharacter), f);
    Marcar_Modificado();
}

// The break is a property of the new paragraph, not a character of its own. The paragraph copies
// the format of the current one and so keeps its alignment and indent. The edit block makes the
// whole a single undo step.
void TFormEditarDocRtf::Insertar_Salto_Pagina() {
    if (!Es_Editable()) return;
    QTextCursor c = mDocRtf->textCursor();
    c.beginEditBlock();
    QTextBlockFormat f = c.blockFormat();
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(f);
    c.endEditBlock();
    // The cursor worked on is a copy, so it is handed back for typing to go on at the top of the
    // new page.
    mDocRtf->setTextCursor(c);
    Marcar_Modificado();
}

void TFormEditarDocRtf::Insertar_Linea() {
    if (!Es_Editable()) return;
    Registrar_Objetos_Rtf(mDocRtf->document());
    // Like a field, the line is a single object character, told apart by its format alone.
    mDocRtf->textCursor().insertText(QString(QChar::ObjectReplacementCharacter), Formato_Linea_Rtf());
    Marcar_Modificado();
}

bool TFormEditarDocRtf::Insertar_Imagen(const QString& Fichero, bool Vinculada) {
    if (!Es_Editable()) return false;
    QTextCursor c = mDocRtf->textCursor();
    QString error;
    const tPaginaRtf p = mDocRtf->Pagina();
    // An inch has 1440 twips and 96 pixels, so one pixel is 15 twips: a text width of 9000 twips
    // gives 600 pixels.
    const double ancho = p.Ancho_Texto() / 15.0;  // the text's width in screen pixels of 96 dots an inch
    // The link is kept only while "Embedded graphics" is off; with it on, a picture chosen as
    // linked is inserted as an embedded one.
    if (!Insertar_Imagen_Rtf(c, Fichero, Vinculada && !AccEmbeddedGraphics->isChecked(), ancho, &error)) {
        Avisar(QString(), error, taError);
        return false;
    }
    Marcar_Modificado();
    return true;
}

// Creates the table of contents or brings an existing one up to date, after asking. The editor
// moves to the body first, because the table goes there, and the cursor ends at the start of the
// document.
bool TFormEditarDocRtf::Tabla_Contenido() {
    if (!Es_Editable()) return false;
    QTextDocument* d = Cuerpo();
    const bool hay = Hay_Indice_Rtf(d);
    if (!Confirmar(QString(),
                   hay ? QStringLiteral("Do you want to update the Table of Contents")
                       : QStringLiteral("Do you want to create the Table of Contents at the beginning of the document?"),
                   true, taConfirmacion, tbSiNo))
        return false;
    mDocRtf->Fijar_Area(tEditorRtfPaginado::Area_Cuerpo);
    AccEditBody->setChecked(true);
    // With WYSIWYG on, the printing device is passed for the pages to be worked out as they will
    // print; otherwise null is passed.
    Crear_Indice_Rtf(d, AccWysiwyg->isChecked() ? Dispositivo_Impresion_Rtf() : nullptr);
    QTextCursor c(d);
    c.movePosition(QTextCursor::Start);
    mDocRtf->setTextCursor(c);
    Marcar_Modificado();
    mDocRtf->Reformatear();
    return true;
}

void TFormEditarDocRtf::Estilo_Esquema(bool Legal) {
    if (!Es_Editable()) return;
    if (!Confirmar(QString(),
                   Legal ? QStringLiteral("Do you want to change the outline format to a legal structure (eg: 1.2.1.4)?")
                         : QStringLiteral("Do you want to restore the outline format to its default structure?"),
                   true, taConfirmacion, tbSiNo))
        return;
    // The outline scheme is replaced for the whole document and not just for the selected
    // paragraphs.
    Aplicar_Esquema(Cuerpo(), Legal ? Esquema_Legal() : Esquema_Defecto());
    Marcar_Modificado();
    mDocRtf->Reformatear();
}

void TFormEditarDocRtf::Alinear_Celdas(int Alineacion) {
    QTextCursor c = mDocRtf->textCursor();
    QTextTable* t = c.currentTable();
    if (!t || !Es_Editable()) return;
    static const QTextCharFormat::VerticalAlignment valores[] = {QTextCharFormat::AlignTop, QTextCharFormat::AlignMiddle,
                                                                 QTextCharFormat::AlignBottom};
    int fila0, filas, col0, cols;
    // A selection across cells gives a block of rows and columns; anything else means the one cell
    // at the cursor. A block from row 1, column 0 with 2 rows and 2 columns covers four cells.
    if (c.hasComplexSelection()) {
        c.selectedTableCells(&fila0, &filas, &col0, &cols);
    } else {
        const QTextTableCell celda = t->cellAt(c);
        fila0 = celda.row();
        col0 = celda.column();
        filas = cols = 1;
    }
    // One undo takes back the alignment of all the cells together.
    c.beginEditBlock();
    for (int f = fila0; f < fila0 + filas; ++f)
        for (int k = col0; k < col0 + cols; ++k) {
            QTextTableCell celda = t->cellAt(f, k);
            // Each cell keeps its own format, such as borders and padding, and only the vertical
            // alignment is replaced.
            QTextTableCellFormat fc = celda.format().toTableCellFormat();
            fc.setVerticalAlignment(valores[qBound(0, Alineacion, 2)]);
            celda.setFormat(fc);
        }
    c.endEditBlock();
    Marcar_Modificado();
}

// An unknown name is ignored. The box can hold one, because its list is refreshed only when it is
// opened.
void TFormEditarDocRtf::Ir_Marcador(const QString& Nombre) {
    tMarcadorRtf m;
    if (!Buscar_Marcador_Rtf(Cuerpo(), Nombre, &m)) return;
    // Bookmarks are looked up in the body, so the editor must show the body before a cursor of
    // that document can be set on the control.
    if (mDocRtf->Area() != tEditorRtfPaginado::Area_Cuerpo) {
        AccEditBody->setChecked(true);
        Aplicar_Vista();
    }
    mDocRtf->setTextCursor(Seleccionar_Marcador_Rtf(Cuerpo(), m));
    mDocRtf->Asegurar_Cursor_Visible();
    mDocRtf->setFocus();
}

void TFormEditarDocRtf::Cambiar_Pagina(int Paso) {
    mDocRtf->Ir_A_Pagina(mDocRtf->Pagina_Actual() + Paso);
    mDocRtf->setFocus();
}

// The states are set just before the menu shows, since these entries are not kept up to date by
// Habilitar_Acciones.
void TFormEditarDocRtf::PopupMenuPopup(const QPoint& Posicion) {
    const bool editable = Es_Editable();
    for (QAction* a : {OpcHyperlink, OpcCut, OpcPaste}) a->setEnabled(editable);
    // Without a checker the spelling submenu disappears altogether; in a read-only document it
    // stays, greyed.
    OpcOrtografia->menuAction()->setVisible(Corrector_Compartido() != nullptr);
    OpcOrtografia->setEnabled(editable);
    OpcSaveExit->setEnabled(AccSaveExit->isEnabled());
    PopupMenu->popup(mDocRtf->viewport()->mapToGlobal(Posicion));
}

// One dialog for four commands: the first argument picks header or footer, the second loading or
// saving. The work is done by the two methods below, which take a path and ask nothing.
void TFormEditarDocRtf::Cabecera_Pie_Dialogo(bool Cabecera, bool Cargar) {
    QFileDialog dialogo(this, QString(), QString(), QStringLiteral("RTF Files (*.rtf)"));
    dialogo.setObjectName(Cargar ? QStringLiteral("OpenDialogHF") : QStringLiteral("SaveDialogHF"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    if (!Cargar) {
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setDefaultSuffix(QStringLiteral("rtf"));
    } else {
        dialogo.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return;
    const QString ruta = dialogo.selectedFiles().constFirst();
    if (Cargar)
        Cargar_Cabecera_Pie(Cabecera, ruta);
    else
        Guardar_Cabecera_Pie(Cabecera, ruta);
}

// The file is read into a document of its own, so an unreadable, damaged or cut file leaves the
// present header or footer as it was.
bool TFormEditarDocRtf::Cargar_Cabecera_Pie(bool Cabecera, const QString& Ruta) {
    QFile f(Ruta);
    QTextDocument leido;
    tLectorRtf lector;
    if (!f.open(QIODevice::ReadOnly)) {
        Avisar_No_Abierto(Ruta, f.errorString());
        return false;
    }
    if (!lector.Leer(f.readAll(), &leido)) {
        Avisar_No_Abierto(Ruta, lector.Error());
        return false;
    }
    if (lector.Cortado()) {
        Avisar_No_Abierto(Ruta, Motivo_Cortado());
        return false;
    }
    // The parameter hides the method of the same name, which is why the header is reached through
    // this.
    QTextDocument* destino = Cabecera ? this->Cabecera() : Pie();
    QTextCursor c(destino);
    // The old content is selected and replaced rather than cleared, because clearing a document
    // would also throw away its undo history.
    c.select(QTextCursor::Document);
    c.insertFragment(QTextDocumentFragment(&leido));
    Marcar_Modificado();
    mDocRtf->Reformatear();
    return true;
}

bool TFormEditarDocRtf::Guardar_Cabecera_Pie(bool Cabecera, const QString& Ruta) {
    // The header or footer is written as the body of an RTF file of its own, which is the form
    // Cargar_Cabecera_Pie reads.
    const QByteArray rtf = Escribir_Rtf(*(Cabecera ? this->Cabecera() : Pie()));
    QSaveFile f(Ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(rtf) != rtf.size() || !f.commit()) {
        Avisar(QString(), QStringLiteral("Cannot save %1").arg(QDir::toNativeSeparators(Ruta)), taError);
        return false;
    }
    return true;
}

// Printing.

bool TFormEditarDocRtf::Imprimir_Documento() {
    // Puts the print settings back when the method ends, on success and on each early return.
    // Without it, a page range chosen for one print would still apply to the next. The title is
    // the one value that survives.
    struct tRestaurar {
        tParametrosImpresionRtf& P;
        ~tRestaurar() {
            const QString titulo = P.Titulo;
            P = tParametrosImpresionRtf();
            P.Titulo = titulo;
        }
    } restaurar{Parametros_Impresion};
    // A supplied factory takes the place of the printer search. Either way null means that there
    // is nothing to print on.
    std::unique_ptr<tDestinoImpresionRtf> destino = Crear_Destino_Impresion ? Crear_Destino_Impresion() : Destino_Impresora();
    if (!destino) {
        Avisar(QString(), QStringLiteral("There is no printer installed."), taAdvertencia);
        return false;
    }
    tCursorEspera espera;
    Parametros_Impresion.Titulo = Titulo_Impresion_DocRtf();
    QString error;
    if (!Imprimir_Rtf(*destino, *Cuerpo(), Cabecera(), Pie(), Parametros_Impresion, &error)) {
        Avisar(QString(), error, taError);
        return false;
    }
    return true;
}

void TFormEditarDocRtf::AccPrintExecute() { Imprimir_Documento(); }

void TFormEditarDocRtf::AccPrintPagesExecute() {
    // With a supplied destination no printer is needed, so its absence is not reported.
    if (!Crear_Destino_Impresion && !Hay_Impresora()) return;
    TFormEditarDocRtfPages dialogo(this, mDocRtf->Paginas());
    if (dialogo.exec() != QDialog::Accepted) return;
    // The pages chosen are left in Parametros_Impresion, which the very next print uses and then
    // resets. The current page is passed for the choice that refers to it.
    dialogo.Poner_Parametros(Parametros_Impresion, mDocRtf->Pagina_Actual());
    // A page list that does not hold is refused before anything prints.
    Imprimir_Documento();
}

void TFormEditarDocRtf::Buscar_Texto(bool Reemplazar) {
    if (Reemplazar && !Es_Editable()) return;
    // Created at the first use and then kept by the window, so later searches reopen the same
    // dialog. A read-only document can be searched but not replaced in.
    if (!DlgBuscar) DlgBuscar = new tDialogoBuscarRtf(mDocRtf, this);
    DlgBuscar->Mostrar(Reemplazar);
}

void TFormEditarDocRtf::AccPreviewExecute() { Vista_Previa_DocRtf(WPPreviewDlg1, mDocRtf, false); }

void TFormEditarDocRtf::AccPageSetupExecute() {
    // The dialog changes a copy of the page, and the document gets it only after an OK.
    tPaginaRtf p = mDocRtf->Pagina();
    if (!Dialogo_Pagina_Rtf(this, p)) return;
    mDocRtf->Fijar_Pagina(p);
    Tras_Dialogo(true);
}

void TFormEditarDocRtf::CreatePDFExecute() {
    QString fichero;
    // Both a cancelled choice and a failed one end the command here, before anything is created.
    if (Elegir_Fichero_Pdf(this, &fichero) != tResultadoPdf::Hecho) return;
    Crear_Pdf(fichero);
}

// Writes the PDF without asking for a name and shows progress and result in the last panel. On
// failure the panel is emptied and the reason is given in a message.
bool TFormEditarDocRtf::Crear_Pdf(const QString& Fichero) {
    tCursorEspera espera;
    QElapsedTimer reloj;
    reloj.start();
    Panel[3]->setText(QStringLiteral("Creating PDF file: %1").arg(QDir::toNativeSeparators(Fichero)));
    // Painted at once, because the export keeps the window busy until it ends.
    Panel[3]->repaint();
    QString error;
    if (!Exportar_Pdf_Rtf(Fichero, *Cuerpo(), Cabecera(), Pie(), Titulo_Impresion_DocRtf(), Nombre_Ejecutable(), &error)) {
        Panel[3]->clear();
        Avisar(QString(), QStringLiteral("The PDF file could not be created:\r%1\r\r%2")
                              .arg(QDir::toNativeSeparators(Fichero), error),
               taError);
        return false;
    }
    // The time is shown in seconds with one decimal: 1234 milliseconds read as 1.2.
    Panel[3]->setText(QStringLiteral("Created PDF file in %1 seconds").arg(reloj.elapsed() / 1000.0, 0, 'f', 1));
    // Opened as a document in the desktop's viewer, never run; without one, where it lies said.
    if (Abrir_Pdf)
        Abrir_Pdf(Fichero);
    else
        Mostrar_Pdf_Guardado(Fichero);
    return true;
}

void Vista_Previa_DocRtf(tDialogoVistaPreviaRtf* Dialogo, QTextEdit* Control, bool Desde_Fuera) {
    if (!Dialogo || !Control) return;
    // From outside the editor an editor, never shown, holds the document for the time of the
    // preview: the page, header and footer as the editor reads them.
    std::unique_ptr<TFormEditarDocRtf> oculto;
    // Null when the control is some other kind of text control, which then also needs the hidden
    // editor.
    auto* paginado = qobject_cast<tEditorRtfPaginado*>(Control);
    if (Desde_Fuera || !paginado) {
        // The editor is built but not shown, so FormShow does not run: it reads no settings, loads
        // no record and asks about no autosave file. It lives until this function returns, which
        // is after the preview has closed.
        oculto = std::make_unique<TFormEditarDocRtf>();
        paginado = oculto->mDocRtf;
        const QTextDocument* origen = Control->document();
        // A list's document control holds the record's header and footer beside its text: they
        // print with it, as from the editor.
        auto* campo = qobject_cast<tDBRichEdit*>(Control);
        // A plain text control has only its document, which is written to RTF first so that both
        // kinds are read in the same way below.
        const QByteArray rtf = campo ? campo->Rtf() : Escribir_Rtf(*origen);
        tLectorRtf lector;
        // If the RTF cannot be read the preview still shows the text, without its formats.
        if (!lector.Leer(rtf, paginado->Documento_Cuerpo(), paginado->Documento_Cabecera(), paginado->Documento_Pie()))
            paginado->Documento_Cuerpo()->setPlainText(origen->toPlainText());
        // The preview's Print prints what it shows, on the program's printer.
        TFormEditarDocRtf* editor = oculto.get();
        // The editor is the receiver of the connection, so the connection ends when the editor is
        // destroyed and leaves nothing dangling on the dialog.
        QObject::connect(Dialogo, &tDialogoVistaPreviaRtf::Imprimir_Pedido, editor, [editor] { editor->Imprimir_Documento(); });
    }
    // The same pictures as the report preview (the platform's dialog knows no icon theme).
    const std::pair<QAction*, const char*> iconos[] = {
        {Dialogo->AccZoom100, "zoom-original"},   {Dialogo->AccZoomPagina, "zoom-fit-best"},
        {Dialogo->AccZoomAncho, "format-justify-fill"}, {Dialogo->AccPrimera, "go-first"},
        {Dialogo->AccAnterior, "go-previous"},    {Dialogo->AccSiguiente, "go-next"},
        {Dialogo->AccUltima, "go-last"},          {Dialogo->AccImprimir, "document-print"},
        {Dialogo->AccCerrar, "window-close"}};
    for (const auto& [a, nombre] : iconos)
        if (a) a->setIcon(Icono_Programa(QLatin1String(nombre)));
    Dialogo->Fijar_Documento(paginado->Documento_Cuerpo(), paginado->Documento_Cabecera(), paginado->Documento_Pie(),
                             Titulo_Impresion_DocRtf());
    // The first time: centred, at 90% of the main window's monitor, showing the full width.
    QWidget* principal = Dialogo->parentWidget() ? Dialogo->parentWidget()->window() : QApplication::activeWindow();
    const QScreen* pantalla = principal ? principal->screen() : QGuiApplication::primaryScreen();
    const QRect monitor = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1024, 768);
    // On a monitor of 1920 by 1080 this gives 1728 by 972. The minimum of 450 by 350 holds for
    // very small screens.
    QRect r(0, 0, qMax(450, monitor.width() * 9 / 10), qMax(350, monitor.height() * 9 / 10));
    r.moveCenter(monitor.center());
    int estado = 0;
    int zoom = tDialogoVistaPreviaRtf::Zoom_Ancho;
    const tVistaPreviaDocRtf guardada = Leer_Vista_Previa_DocRtf(Opciones.ConfigDocRtf);
    // A stored size of zero means that no preview has been stored yet. The sum is made in 64 bits,
    // as stored values could overflow an int.
    const bool hay = qint64(guardada.Ancho) + guardada.Alto > 0;
    // Place and zoom obey separate options: one for remembering positions, the other, below, for
    // remembering settings.
    if (hay && Opciones.fRecordarPosiciones) {
        r = QRect(guardada.Izquierda, guardada.Arriba, qMax(450, int(guardada.Ancho)), qMax(350, int(guardada.Alto)));
        estado = guardada.Estado;
    }
    if (hay && Opciones.fRecordarParametros) zoom = qBound(0, int(guardada.Zoom), 3);
    // The geometry is set before the window state, so that a maximised preview returns to this
    // size when it is restored.
    Dialogo->setGeometry(r);
    Dialogo->Fijar_Modo_Zoom(zoom);
    // A preview closed minimised opens in its normal state: one that opened minimised would look
    // like a command that did nothing.
    Dialogo->setWindowState(estado == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
    Dialogo->exec();
    // Stored back at close, whatever the options.
    tVistaPreviaDocRtf v;
    // A maximised or minimised window stores the size it would return to; its present one would
    // make the next normal preview fill the screen.
    const QRect g = Dialogo->isMaximized() || Dialogo->isMinimized() ? Dialogo->normalGeometry() : Dialogo->geometry();
    v.Izquierda = g.x();
    v.Arriba = g.y();
    v.Ancho = g.width();
    v.Alto = g.height();
    v.Estado = Dialogo->isMaximized() ? 2 : Dialogo->isMinimized() ? 1 : 0;
    // The zoom mode is stored as the user left it, so the next preview can open with it.
    v.Zoom = Dialogo->Modo_Zoom();
    Escribir_Vista_Previa_DocRtf(v, Opciones.ConfigDocRtf);
}
