// The rich-text document editor.
#include "documents/EditorRtf.h"

#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/dbctrls/DBRichEdit.h"
#include "platform/richtext/EscritorRtf.h"
#include "platform/richtext/LectorRtf.h"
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
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {
TFormEditarDocRtf* g_instancia = nullptr;

// The extension of a file-dialog filter such as "RTF Files (*.rtf)": "rtf".
QString Extension_Filtro(const QString& Filtro) {
    const int i = Filtro.indexOf(QLatin1String("(*."));
    if (i < 0) return QString();
    const int fin = Filtro.indexOf(QRegularExpression(QStringLiteral("[ ;)]")), i + 3);
    return Filtro.mid(i + 3, fin < 0 ? -1 : fin - i - 3);
}
constexpr int REINTENTO_AUTOGUARDADO_MS = 10000;
constexpr int INTERVALO_TITULO_MS = 60000;
const QString kAutoguardado = QStringLiteral("DocRtf.tmp");

// Reads a file as the editor shows it: RTF by its content, anything else as plain text.
bool Leer_Fichero(const QString& Ruta, QTextDocument* Cuerpo, QTextDocument* Cabecera, QTextDocument* Pie) {
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray datos = f.readAll();
    Cabecera->clear();
    Pie->clear();
    if (Es_Rtf(datos)) {
        tLectorRtf lector;
        if (lector.Leer(datos, Cuerpo, Cabecera, Pie)) return true;
    }
    Cuerpo->setPlainText(QString::fromUtf8(datos));
    return true;
}
}  // namespace

QColor Color_Modo_Edicion(int Modo) {
    switch (Modo) {
        case 0: return QColor(255, 255, 225);  // view: the info colour of read-only fields
        case 3: return QColor(255, 225, 225);  // delete: a warning tint
        default: return QColor(Qt::white);
    }
}

bool Es_Formato_Rtf_Txt(const QString& Fichero) {
    const QString nombre = QFileInfo(Fichero).fileName();
    const int punto = nombre.lastIndexOf(QLatin1Char('.'));
    if (punto < 0) return false;
    const QString ext = Minusculas_Con_Acentos(nombre.mid(punto));
    return ext.contains(QLatin1String(".rtf")) || ext.contains(QLatin1String(".txt"));
}

QString Fichero_Autoguardado() { return Componer_Ruta(Carpeta_Programa(), kAutoguardado); }

bool Editar_Documento_Rtf(int Modo, tFuenteDatos* Fuente, const QString& Campo, bool Cerrar_Doble_Click,
                          bool Grabar_Al_Aceptar, const QString& Titulo) {
    if (g_instancia) return false;
    TFormEditarDocRtf editor;
    editor.Modo = Modo;
    editor.Fuente = Fuente;
    if (!Campo.isEmpty()) editor.Campo = Campo;
    editor.Cerrar_Doble_Click = Cerrar_Doble_Click;
    editor.Titulo = Titulo;
    const bool ok = editor.exec() == QDialog::Accepted;
    if (ok && Grabar_Al_Aceptar && Fuente && Fuente->DataSet()) {
        tDataset* d = Fuente->DataSet();
        if (d->State() == dsEdit || d->State() == dsInsert) d->Post();
    }
    return ok;
}

TFormEditarDocRtf* TFormEditarDocRtf::Instancia() { return g_instancia; }

TFormEditarDocRtf::TFormEditarDocRtf(QWidget* Padre) : tFormBaseDialogo(Padre) {
    // The user's own document: its texts are not the program's to translate.
    fIgnorarIdioma = true;
    iContextoAyuda = 470;
    setObjectName(QStringLiteral("FormEditarDocRtf"));
    g_instancia = this;
    m_cabecera = new QTextDocument(this);
    m_pie = new QTextDocument(this);
    Crear_Componentes();
    Preparar_Formulario();
}

TFormEditarDocRtf::~TFormEditarDocRtf() {
    if (g_instancia == this) g_instancia = nullptr;
}

void TFormEditarDocRtf::Crear_Componentes() {
    setMinimumSize(250, 250);
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(900, 650);

    auto accion = [this](const char* Nombre, const QString& Texto, const QKeySequence& Tecla = {}) {
        auto* a = new QAction(Texto, this);
        a->setObjectName(QLatin1String(Nombre));
        if (!Tecla.isEmpty()) a->setShortcut(Tecla);
        return a;
    };
    AccNew = accion("AccNew", QStringLiteral("&New"), QKeySequence::New);
    AccOpen = accion("AccOpen", QStringLiteral("&Open..."), QKeySequence::Open);
    AccSave = accion("AccSave", QStringLiteral("&Save"), QKeySequence::Save);
    AccSaveAs = accion("AccSaveAs", QStringLiteral("Save &As..."));
    AccSaveExit = accion("AccSaveExit", QStringLiteral("Save and e&xit"));
    AccExit = accion("AccExit", QStringLiteral("E&xit"));
    AccInsertFile = accion("AccInsertFile", QStringLiteral("&Insert file..."));
    AccSpell = accion("AccSpell", QStringLiteral("&Spell check"), QKeySequence(Qt::Key_F7));
    AccSpellAsYouGo = accion("AccSpellAsYouGo", QStringLiteral("Spell as you &go"));
    AccSpellAsYouGo->setCheckable(true);
    AccWordWrap = accion("AccWordWrap", QStringLiteral("&Word wrap"));
    AccWordWrap->setCheckable(true);
    AccUndo = accion("AccUndo", QStringLiteral("&Undo"), QKeySequence::Undo);
    AccRedo = accion("AccRedo", QStringLiteral("&Redo"), QKeySequence::Redo);
    AccCut = accion("AccCut", QStringLiteral("Cu&t"), QKeySequence::Cut);
    AccCopy = accion("AccCopy", QStringLiteral("&Copy"), QKeySequence::Copy);
    AccPaste = accion("AccPaste", QStringLiteral("&Paste"), QKeySequence::Paste);
    AccBold = accion("AccBold", QStringLiteral("&Bold"), QKeySequence::Bold);
    AccItalic = accion("AccItalic", QStringLiteral("&Italic"), QKeySequence::Italic);
    AccUnderline = accion("AccUnderline", QStringLiteral("&Underline"), QKeySequence::Underline);
    for (QAction* a : {AccBold, AccItalic, AccUnderline}) a->setCheckable(true);
    const std::pair<QAction*, const char*> ayudas[] = {
        {AccNew, "Edit a new document"},
        {AccOpen, "Load a document from disk"},
        {AccSave, "Save the document to its file"},
        {AccSaveAs, "Save the document to another file"},
        {AccSaveExit, "Save the document and close the window"},
        {AccExit, "Close the window"},
        {AccInsertFile, "Insert a file at the cursor"},
        {AccSpell, "Check the spelling of the document"},
        {AccSpellAsYouGo, "Mark misspelled words while typing"},
        {AccWordWrap, "Wrap the lines at the window's edge"},
        {AccUndo, "Undo the last change"},
        {AccRedo, "Redo the last change undone"},
        {AccCut, "Cut the selection to the clipboard"},
        {AccCopy, "Copy the selection to the clipboard"},
        {AccPaste, "Paste the clipboard"},
        {AccBold, "Bold"},
        {AccItalic, "Italic"},
        {AccUnderline, "Underline"},
    };
    for (const auto& [a, texto] : ayudas) a->setStatusTip(QLatin1String(texto));

    mDocRtf = new QTextEdit(this);
    mDocRtf->setObjectName(QStringLiteral("mDocRtf"));
    mDocRtf->setAcceptRichText(true);
    mDocRtf->viewport()->installEventFilter(this);
    mDocRtf->viewport()->setMouseTracking(true);
    // The word processor's standard save: on the control, so that it only hears Ctrl+S while
    // the editor's own "Save" is off (two enabled shortcuts on one key would both be dead).
    StdSave = accion("StdSave", QStringLiteral("Save"), QKeySequence::Save);
    StdSave->setShortcutContext(Qt::WidgetShortcut);
    mDocRtf->addAction(StdSave);
    connect(StdSave, &QAction::triggered, this, &TFormEditarDocRtf::StdSaveExecute);

    MenuPrincipal = new QMenuBar(this);
    MenuPrincipal->setObjectName(QStringLiteral("MenuPrincipal"));
    QMenu* archivo = MenuPrincipal->addMenu(QStringLiteral("&File"));
    archivo->setObjectName(QStringLiteral("MenuFile"));
    archivo->addActions({AccNew, AccOpen, AccSave, AccSaveAs});
    archivo->addSeparator();
    archivo->addAction(AccInsertFile);
    archivo->addSeparator();
    MenuAutoSave = archivo->addMenu(QStringLiteral("Auto save"));
    MenuAutoSave->setObjectName(QStringLiteral("MenuAutoSave"));
    GrupoAutoSave = new QActionGroup(this);
    AccAutoSaveDisabled = accion("AccAutoSaveDisabled", QStringLiteral("Disabled"));
    AccAutoSaveDisabled->setCheckable(true);
    AccAutoSaveDisabled->setData(0);
    GrupoAutoSave->addAction(AccAutoSaveDisabled);
    MenuAutoSave->addAction(AccAutoSaveDisabled);
    MenuAutoSave->addSeparator();
    for (int m : MINUTOS_AUTOGUARDADO) {
        QAction* a = accion("", QStringLiteral("%1 min").arg(m));
        a->setObjectName(QStringLiteral("AccAutoSave%1").arg(m));
        a->setCheckable(true);
        a->setData(m);
        GrupoAutoSave->addAction(a);
        MenuAutoSave->addAction(a);
    }
    connect(GrupoAutoSave, &QActionGroup::triggered, this, [this] {
        TimerAutoSave->stop();
        Activar_Autoguardado();
    });
    archivo->addSeparator();
    archivo->addAction(AccExit);
    QMenu* edicion = MenuPrincipal->addMenu(QStringLiteral("&Edit"));
    edicion->setObjectName(QStringLiteral("MenuEdit"));
    edicion->addActions({AccUndo, AccRedo});
    edicion->addSeparator();
    edicion->addActions({AccCut, AccCopy, AccPaste});
    QMenu* ver = MenuPrincipal->addMenu(QStringLiteral("&View"));
    ver->setObjectName(QStringLiteral("MenuView"));
    ver->addAction(AccWordWrap);
    QMenu* formato = MenuPrincipal->addMenu(QStringLiteral("F&ormat"));
    formato->setObjectName(QStringLiteral("MenuFormat"));
    formato->addActions({AccBold, AccItalic, AccUnderline});
    QMenu* herramientas = MenuPrincipal->addMenu(QStringLiteral("&Tools"));
    herramientas->setObjectName(QStringLiteral("MenuTools"));
    herramientas->addActions({AccSpell, AccSpellAsYouGo});
    MenuPrincipal->addAction(AccSaveExit);
    MenuPrincipal->addAction(AccExit);

    tbFile = new QToolBar(QStringLiteral("File"), this);
    tbFile->setObjectName(QStringLiteral("tbFile"));
    tbFile->addActions({AccNew, AccOpen, AccSave});
    tbEdit = new QToolBar(QStringLiteral("Edit Tools"), this);
    tbEdit->setObjectName(QStringLiteral("tbEdit"));
    tbEdit->addActions({AccUndo, AccRedo, AccCopy, AccCut, AccPaste, AccSpell});
    tbFontStyle = new QToolBar(this);
    tbFontStyle->setObjectName(QStringLiteral("tbFontStyle"));
    tbFontStyle->addActions({AccBold, AccItalic, AccUnderline});
    auto* barras = new QHBoxLayout;
    barras->setContentsMargins(0, 0, 0, 0);
    barras->addWidget(tbFile);
    barras->addWidget(tbEdit);
    barras->addWidget(tbFontStyle);
    barras->addStretch();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i) {
        Panel[i] = new QLabel(this);
        Panel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        StatusBar1->addWidget(Panel[i], i == 3 ? 1 : 0);
    }
    Panel[0]->setText(QStringLiteral("100%"));
    Panel[1]->setText(QStringLiteral("Body"));

    auto* diseno = new QVBoxLayout(this);
    diseno->setContentsMargins(0, 0, 0, 0);
    diseno->setSpacing(0);
    diseno->setMenuBar(MenuPrincipal);
    diseno->addLayout(barras);
    diseno->addWidget(mDocRtf, 1);
    diseno->addWidget(StatusBar1);

    TimerAutoSave = new QTimer(this);
    TimerAutoSave->setObjectName(QStringLiteral("TimerAutoSave"));
    TimerAutoSave->setSingleShot(true);
    connect(TimerAutoSave, &QTimer::timeout, this, &TFormEditarDocRtf::TimerAutoSaveTimer);
    TimerCaption = new QTimer(this);
    TimerCaption->setObjectName(QStringLiteral("TimerCaption"));
    TimerCaption->setInterval(INTERVALO_TITULO_MS);
    connect(TimerCaption, &QTimer::timeout, this, [this] {
        if (isVisible() && (m_modificado || m_autoguardado)) Actualizar_Titulo();
    });

    connect(AccNew, &QAction::triggered, this, &TFormEditarDocRtf::AccNewExecute);
    connect(AccOpen, &QAction::triggered, this, &TFormEditarDocRtf::AccOpenExecute);
    connect(AccSave, &QAction::triggered, this, &TFormEditarDocRtf::AccSaveExecute);
    connect(AccSaveAs, &QAction::triggered, this, &TFormEditarDocRtf::AccSaveAsExecute);
    connect(AccSaveExit, &QAction::triggered, this, &TFormEditarDocRtf::AccSaveExitExecute);
    connect(AccInsertFile, &QAction::triggered, this, &TFormEditarDocRtf::AccInsertFileExecute);
    connect(AccExit, &QAction::triggered, this, [this] { close(); });
    connect(AccSpell, &QAction::triggered, this, [this] {
        if (Revisar_Ortografia(mDocRtf, this) > 0) Marcar_Modificado();
    });
    connect(AccSpellAsYouGo, &QAction::toggled, this, [this](bool Activo) {
        if (m_cargando) return;
        Usar_Revision_Al_Escribir(Activo);
        if (Activo)
            Activar_Corrector_Control(mDocRtf);
        else
            Desactivar_Corrector_Control(mDocRtf);
    });
    connect(AccWordWrap, &QAction::toggled, this, [this] { Aplicar_Vista(); });
    connect(AccUndo, &QAction::triggered, mDocRtf, &QTextEdit::undo);
    connect(AccRedo, &QAction::triggered, mDocRtf, &QTextEdit::redo);
    connect(AccCut, &QAction::triggered, mDocRtf, &QTextEdit::cut);
    connect(AccCopy, &QAction::triggered, mDocRtf, &QTextEdit::copy);
    connect(AccPaste, &QAction::triggered, mDocRtf, &QTextEdit::paste);
    connect(AccBold, &QAction::triggered, this, [this](bool On) { mDocRtf->setFontWeight(On ? QFont::Bold : QFont::Normal); });
    connect(AccItalic, &QAction::triggered, mDocRtf, &QTextEdit::setFontItalic);
    connect(AccUnderline, &QAction::triggered, mDocRtf, &QTextEdit::setFontUnderline);
    connect(mDocRtf, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat& F) {
        AccBold->setChecked(F.fontWeight() >= QFont::Bold);
        AccItalic->setChecked(F.fontItalic());
        AccUnderline->setChecked(F.fontUnderline());
    });
    // The spelling marks also report a change of contents; only the user's edits set the
    // document's own modified flag.
    connect(mDocRtf->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!m_cargando && mDocRtf->document()->isModified()) Marcar_Modificado();
    });
}

bool TFormEditarDocRtf::Es_Editable() const { return !mDocRtf->isReadOnly(); }

void TFormEditarDocRtf::Leer_Config() {
    m_cargando = true;
    tBloque<TAMANIO_CONFIG_DOCRTF> defecto;
    const tBloque<TAMANIO_CONFIG_DOCRTF>* bloque = &Opciones.ConfigDocRtf;
    if (!Opciones.fRecordarParametros) {
        Valores_Defecto_Config_DocRtf(defecto);
        bloque = &defecto;
    }
    const tConfigDocRtf c = Leer_Config_DocRtf(*bloque);
    AccWordWrap->setChecked(c.AjusteLinea);
    m_diseno = c.Diseno;
    Elegir_Autoguardado(Minutos_Autoguardado(c.Intervalo_Autoguardado));
    const tConfigDocRtf::tBarra* b = c.Barras;
    tbFile->setVisible(b[0].Visible);
    tbEdit->setVisible(b[1].Visible);
    tbFontStyle->setVisible(b[7].Visible);
    AccSpellAsYouGo->setChecked(Config_Corrector().Revisar_Al_Escribir);
    m_cargando = false;
}

void TFormEditarDocRtf::Guardar_Config() {
    tConfigDocRtf c = Leer_Config_DocRtf(Opciones.ConfigDocRtf);
    c.AjusteLinea = AccWordWrap->isChecked();
    c.Intervalo_Autoguardado = Intervalo_Autoguardado();
    c.Barras[0].Visible = !tbFile->isHidden();
    c.Barras[1].Visible = !tbEdit->isHidden();
    c.Barras[7].Visible = !tbFontStyle->isHidden();
    Escribir_Config_DocRtf(c, Opciones.ConfigDocRtf);
}

void TFormEditarDocRtf::Elegir_Autoguardado(int Minutos) {
    for (QAction* a : GrupoAutoSave->actions())
        if (a->data().toInt() == Minutos) a->setChecked(true);
    if (!GrupoAutoSave->checkedAction()) AccAutoSaveDisabled->setChecked(true);
}

int TFormEditarDocRtf::Intervalo_Autoguardado() const {
    const QAction* a = GrupoAutoSave->checkedAction();
    return a ? a->data().toInt() * 60000 : 0;
}

void TFormEditarDocRtf::Activar_Autoguardado() {
    const int intervalo = Intervalo_Autoguardado();
    if (!TimerAutoSave->isActive() && intervalo > 0) TimerAutoSave->start(intervalo);
    MenuAutoSave->setTitle(intervalo > 0 ? QStringLiteral("Auto save (%1 min)").arg(intervalo / 60000)
                                         : QStringLiteral("Auto save (disabled)"));
}

void TFormEditarDocRtf::Aplicar_Vista() {
    // The page layouts (the default) show the text as on a page: a margin around it, and lines
    // wrapped at the page's width even with word wrap off, never running on out of sight.
    const bool pagina = m_diseno >= 2;
    const qreal cm = mDocRtf->logicalDpiX() / 2.54;
    // A change of view is no change of the document.
    const bool cargando = m_cargando, modificado = mDocRtf->document()->isModified();
    m_cargando = true;
    mDocRtf->document()->setDocumentMargin(pagina ? 2 * cm : 4);
    mDocRtf->document()->setModified(modificado);
    m_cargando = cargando;
    if (AccWordWrap->isChecked()) {
        mDocRtf->setLineWrapMode(QTextEdit::WidgetWidth);
    } else if (pagina) {
        mDocRtf->setLineWrapMode(QTextEdit::FixedPixelWidth);
        mDocRtf->setLineWrapColumnOrWidth(qRound(21.0 * cm));  // an A4 sheet, its margins included
    } else {
        mDocRtf->setLineWrapMode(QTextEdit::NoWrap);
    }
    Activar_Autoguardado();
    Habilitar_Acciones();
    Actualizar_Titulo();
}

void TFormEditarDocRtf::Cargar_Documento_Campo() {
    tDataset* d = Fuente ? Fuente->DataSet() : nullptr;
    tCampo* c = d && d->Active() ? d->FindField(Campo) : nullptr;
    m_cargando = true;
    if (c)
        Leer_Documento_Campo(*c, mDocRtf->document(), m_cabecera, m_pie);
    else
        mDocRtf->clear();
    m_cargando = false;
}

void TFormEditarDocRtf::FormShow() {
    // The program's edit fields use a bold font; a document shows in the plain font its text is
    // written with, so that what is saved looks as it did while it was typed.
    QFont documento = mDocRtf->font();
    documento.setBold(false);
    documento.setItalic(false);
    documento.setUnderline(false);
    documento.setStrikeOut(false);
    mDocRtf->document()->setDefaultFont(documento);
    Leer_Config();
    if (Fuente) Cargar_Documento_Campo();
    mDocRtf->setReadOnly(Modo == 0 || Modo == 3);
    QPalette p = mDocRtf->palette();
    p.setColor(QPalette::Base, Color_Modo_Edicion(Modo));
    mDocRtf->setPalette(p);
    Ajustar_Formulario_Monitor(this, 90);
    mDocRtf->moveCursor(QTextCursor::Start);
    m_modificado = false;
    TimerCaption->stop();
    m_cambiado_autoguardado = false;
    m_autoguardado = false;
    mDocRtf->document()->setModified(false);
    Aplicar_Vista();
    if (Es_Editable()) Activar_Corrector_Control(mDocRtf);
    mDocRtf->setFocus();
}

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
    Borrar_Autoguardado();
}

void TFormEditarDocRtf::Marcar_Modificado() {
    const bool primero = !m_modificado;
    if (primero) {
        Hora_Primer_Cambio = QDateTime::currentDateTime();
        TimerCaption->start();
    }
    m_modificado = true;
    m_cambiado_autoguardado = true;
    if (primero) {
        Actualizar_Titulo();
        if (!AccSave->isEnabled() || !AccSaveExit->isEnabled()) Habilitar_Acciones();
    }
}

void TFormEditarDocRtf::Marcar_Guardado() {
    m_modificado = false;
    TimerCaption->stop();
    Borrar_Autoguardado();
}

void TFormEditarDocRtf::Borrar_Autoguardado() {
    m_cambiado_autoguardado = false;
    m_autoguardado = false;
    Actualizar_Titulo();
    const QString f = Fichero_Autoguardado();
    if (Existe_Fichero(f)) QFile::remove(f);
}

void TFormEditarDocRtf::Grabar_Campo() {
    tCursorEspera espera;
    tDataset* d = Fuente ? Fuente->DataSet() : nullptr;
    if (!d) return;
    tCampo& c = d->FieldByName(Campo);
    if (mDocRtf->document()->isEmpty() && m_cabecera->isEmpty() && m_pie->isEmpty())
        c.Clear();  // an emptied document leaves no document behind, as the toolbar's delete does
    else
        c.SetValue(Texto_Campo_Rtf(Escribir_Rtf(*mDocRtf->document(), m_cabecera, m_pie)));
}

void TFormEditarDocRtf::Habilitar_Acciones() {
    const bool editable = Es_Editable();
    // A document that has no file yet is saved through "Save As".
    AccSave->setEnabled(editable && !Fuente && (m_modificado || !Existe_Fichero(m_fichero)));
    AccSaveExit->setEnabled(Fuente ? editable && m_modificado : AccSave->isEnabled());
    StdSave->setEnabled(!AccSave->isEnabled());
    for (QAction* a : {AccInsertFile, AccOpen, AccNew, AccUndo, AccRedo, AccCut, AccPaste, AccBold, AccItalic,
                       AccUnderline})
        a->setEnabled(editable);
    AccSpell->setEnabled(editable && Corrector_Compartido());
    AccSpellAsYouGo->setEnabled(editable && Corrector_Compartido());
}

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
    if (m_autoguardado) {
        const qint64 minutos = Minutos_Entre_Fechas(Hora_Autoguardado, ahora);
        if (m_cambiado_autoguardado && minutos > 0)
            t += QStringLiteral(" - (autosaved %1 min. ago)").arg(minutos);
        else {
            t += QStringLiteral(" - (autosaved)");
            if (!m_cambiado_autoguardado) Hora_Autoguardado = ahora;
        }
    } else if (m_modificado) {
        const qint64 minutos = Minutos_Entre_Fechas(Hora_Primer_Cambio, ahora);
        if (minutos < 1)
            t += QStringLiteral(" - (modified)");
        else
            t += QStringLiteral(" - (modified %1 min. ago)").arg(minutos);
    }
    setWindowTitle(t);
}

void TFormEditarDocRtf::TimerAutoSaveTimer() {
    TimerAutoSave->stop();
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
    Panel[3]->repaint();
    QSaveFile f(ruta);
    const QByteArray rtf = Escribir_Rtf(*mDocRtf->document(), m_cabecera, m_pie);
    if (f.open(QIODevice::WriteOnly) && f.write(rtf) == rtf.size() && f.commit()) {
        m_cambiado_autoguardado = false;
        m_autoguardado = true;
        Hora_Autoguardado = QDateTime::currentDateTime();
    } else {
        Avisar(QString(), QStringLiteral("Cannot save %1\r\rAuto-Save disabled!").arg(QDir::toNativeSeparators(ruta)),
               taAdvertencia);
        AccAutoSaveDisabled->setChecked(true);
    }
    Aplicar_Vista();
    Panel[3]->clear();
}

void TFormEditarDocRtf::Fijar_Fichero(const QString& Ruta) {
    m_fichero = Ruta;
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
    if (Evento->type() == QEvent::StatusTip && Panel[3]) {
        const QString tip = static_cast<QStatusTipEvent*>(Evento)->tip();
        const int barra = tip.indexOf(QLatin1Char('|'));
        Panel[3]->setText(barra < 0 ? tip : tip.mid(barra + 1));
        return true;
    }
    return tFormBaseDialogo::event(Evento);
}

bool TFormEditarDocRtf::Abrir_Fichero(const QString& Ruta) {
    m_cargando = true;
    const bool ok = Leer_Fichero(Ruta, mDocRtf->document(), m_cabecera, m_pie);
    m_cargando = false;
    if (!ok) {
        Avisar(QString(), QStringLiteral("Cannot open %1").arg(QDir::toNativeSeparators(Ruta)), taError);
        return false;
    }
    mDocRtf->document()->setModified(false);
    Fijar_Fichero(Ruta);
    if (!Fuente)
        Marcar_Guardado();
    else
        Marcar_Modificado();  // the record's document was replaced by the file
    Aplicar_Vista();
    return true;
}

bool TFormEditarDocRtf::Insertar_Fichero(const QString& Ruta) {
    QTextDocument cuerpo, cabecera, pie;
    if (!Leer_Fichero(Ruta, &cuerpo, &cabecera, &pie)) {
        Avisar(QString(), QStringLiteral("Cannot open %1").arg(QDir::toNativeSeparators(Ruta)), taError);
        return false;
    }
    QTextCursor(mDocRtf->textCursor()).insertFragment(QTextDocumentFragment(&cuerpo));
    Aplicar_Vista();
    return true;
}

bool TFormEditarDocRtf::Guardar_Fichero(const QString& Ruta) {
    tCursorEspera espera;
    const bool texto = Minusculas_Con_Acentos(QFileInfo(Ruta).suffix()) == QLatin1String("txt");
    const QByteArray datos = texto ? mDocRtf->toPlainText().toUtf8()
                                   : Escribir_Rtf(*mDocRtf->document(), m_cabecera, m_pie);
    QSaveFile f(Ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size() || !f.commit()) {
        Avisar(QString(), QStringLiteral("Cannot save %1").arg(QDir::toNativeSeparators(Ruta)), taError);
        return false;
    }
    mDocRtf->document()->setModified(false);
    return true;
}

void TFormEditarDocRtf::AccSaveExecute() {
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
    connect(&dialogo, &QFileDialog::filterSelected, &dialogo,
            [&dialogo](const QString& Filtro) { dialogo.setDefaultSuffix(Extension_Filtro(Filtro)); });
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return;
    QString ruta = dialogo.selectedFiles().constFirst();
    if (ruta.isEmpty()) return;
    if (QFileInfo(ruta).suffix().isEmpty()) ruta += QLatin1Char('.') + Extension_Filtro(dialogo.selectedNameFilter());
    if (!Guardar_Fichero(ruta)) return;
    if (!Fuente) {
        Fijar_Fichero(ruta);
        Marcar_Guardado();
        Aplicar_Vista();
    }
}

void TFormEditarDocRtf::AccSaveExitExecute() {
    if (!Fuente) {
        AccSaveExecute();
        if (Existe_Fichero(m_fichero) && !m_modificado) {
            m_cerrando_ok = true;
            accept();
        }
        return;
    }
    tDataset* d = Fuente->DataSet();
    if (!d || (d->State() != dsEdit && d->State() != dsInsert)) return;
    try {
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
    if ((mDocRtf->document()->isModified() || m_modificado) &&
        !Confirmar(QString(),
                   QStringLiteral("The document has been modified.\r\rDo you want to DISCARD the changes and load a "
                                  "document from disk?"),
                   true, taAdvertencia, tbSiNo))
        return;
    const QString ruta = QFileDialog::getOpenFileName(this, QString(), m_fichero,
                                                      QStringLiteral("Documents (*.rtf *.txt);;All files (*)"));
    if (!ruta.isEmpty()) Abrir_Fichero(ruta);
}

void TFormEditarDocRtf::AccNewExecute() {
    if ((mDocRtf->document()->isModified() || m_modificado) &&
        !Confirmar(QString(),
                   QStringLiteral("The document has been modified.\r\rDo you want to DISCARD the changes and edit a "
                                  "new document?"),
                   true, taAdvertencia, tbSiNo))
        return;
    m_cargando = true;
    mDocRtf->clear();
    m_cabecera->clear();
    m_pie->clear();
    m_cargando = false;
    mDocRtf->document()->setModified(false);
    if (Fuente)
        Marcar_Modificado();  // the record's document is now empty
    else {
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

bool TFormEditarDocRtf::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Objeto == mDocRtf->viewport()) {
        if (Evento->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(Evento);
            const QString enlace = mDocRtf->anchorAt(m->position().toPoint());
            // One click follows a link in a read-only document; while editing, Ctrl+click does,
            // so that a link can still be clicked into and edited.
            if (m->button() == Qt::LeftButton && !enlace.isEmpty() &&
                (mDocRtf->isReadOnly() || (m->modifiers() & Qt::ControlModifier)) &&
                !mDocRtf->textCursor().hasSelection()) {
                Seguir_Enlace(enlace);
                return true;
            }
        } else if (Evento->type() == QEvent::MouseButtonDblClick && Cerrar_Doble_Click && Fuente) {
            close();
            return true;
        } else if (Evento->type() == QEvent::MouseMove) {
            const bool enlace = !mDocRtf->anchorAt(static_cast<QMouseEvent*>(Evento)->position().toPoint()).isEmpty();
            mDocRtf->viewport()->setCursor(enlace ? Qt::PointingHandCursor : Qt::IBeamCursor);
        }
    }
    return tFormBaseDialogo::eventFilter(Objeto, Evento);
}

bool TFormEditarDocRtf::Puede_Cerrar() {
    if (m_cerrando_ok || !m_modificado) return true;
    return Confirmar(QString(),
                     QStringLiteral("The document has been modified.\r\rDo you want to DISCARD the changes and exit?"),
                     true, taAdvertencia, tbSiNo);
}

void TFormEditarDocRtf::reject() {
    if (Puede_Cerrar()) tFormBaseDialogo::reject();
}

void TFormEditarDocRtf::FormClose() {
    TimerCaption->stop();
    TimerAutoSave->stop();
    Guardar_Config();
    Borrar_Autoguardado();
    Desactivar_Corrector_Control(mDocRtf);
}
