// The document toolbar of the item editors.
#include "documents/BotoneraWpTools.h"

#include "documents/EditorRtf.h"
#include "platform/db/Campo.h"
#include "platform/db/FuenteDatos.h"
#include "platform/dbctrls/DBRichEdit.h"
#include "platform/richtext/EscritorRtf.h"
#include "platform/richtext/HipervinculoRtf.h"
#include "base/Avisos.h"
#include "shell/IconosPrograma.h"
#include "shell/UtilCorrector.h"
#include "shell/UtilSistema.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontComboBox>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Builds a toolbar, a formatting bar and a context menu that act on one rich-text control, held in
// m_control. The widgets are made and wired here, but have nothing to act on until
// Asignar_Documento attaches a control, sets the mode and chains the dataset's after-scroll
// handler. From then on changes in the control go to the caller's Cambio, cursor moves refresh the
// formatting bar, and record scrolls refresh the size and the buttons. m_control is a QPointer
// that turns null when the control dies, so the handlers test it first. The destructor undoes the
// attachment.
TFormBotoneraWpTools::TFormBotoneraWpTools(QWidget* Padre) : QWidget(Padre), tFormBase(this) {
    setObjectName(QStringLiteral("FormBotoneraWpTools"));
    auto* diseno = new QVBoxLayout(this);
    diseno->setContentsMargins(0, 0, 0, 0);
    diseno->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar1->setIconSize(QSize(24, 18));
    BtnEditar = new QToolButton(this);
    BtnEditar->setObjectName(QStringLiteral("BtnEditar"));
    BtnEditar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BtnEditar->setAutoRaise(true);
    Marcar_Texto_Programa(BtnEditar);  // set by Asignar_Documento, already English
    BtnEliminar = new QToolButton(this);
    BtnEliminar->setObjectName(QStringLiteral("BtnEliminar"));
    BtnEliminar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BtnEliminar->setAutoRaise(true);
    BtnEliminar->setText(QStringLiteral("Eli&minar"));
    BtnEliminar->setToolTip(QStringLiteral("Eliminar el texto del documento"));
    BtnEliminar->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    LblNumBytes = new QLabel(this);
    LblNumBytes->setObjectName(QStringLiteral("LblNumBytes"));
    LblNumBytes->setMinimumWidth(80);
    LblNumBytes->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LblNumBytes->setToolTip(QStringLiteral("Calcular el tamaño del documento"));
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release and measures
    // the document again.
    LblNumBytes->installEventFilter(this);
    ToolBar1->addWidget(BtnEditar)->setObjectName(QStringLiteral("ToolButton2"));
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton3"));
    ToolBar1->addWidget(BtnEliminar);
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton8"));
    ToolBar1->addWidget(LblNumBytes);
    diseno->addWidget(ToolBar1);

    // The formatting bar: enabled only while a control is attached in an editable mode.
    WPToolBar = new QToolBar(this);
    WPToolBar->setObjectName(QStringLiteral("WPToolBar"));
    WPToolBar->setEnabled(false);
    cbFuente = new QFontComboBox(this);
    cbFuente->setObjectName(QStringLiteral("cbFuente"));
    cbTamano = new QComboBox(this);
    cbTamano->setObjectName(QStringLiteral("cbTamano"));
    for (int t : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) cbTamano->addItem(QString::number(t));
    // Sizes off the list, such as 10.5, can be typed, and Mostrar_Formato can show them as well.
    cbTamano->setEditable(true);
    Marcar_Texto_Programa(cbFuente);  // the machine's font names and point sizes
    Marcar_Texto_Programa(cbTamano);
    WPToolBar->addWidget(cbFuente);
    WPToolBar->addWidget(cbTamano);
    // Makes one formatting action. Accion gets the attached control and the new checked state,
    // which is false for the actions that cannot be checked. The name given here is the key by
    // which the icon table below and Mostrar_Formato find the action again, so it must be the same
    // in all three places.
    auto boton = [this](const char* Nombre, const QString& Texto, bool Marcable, auto Accion) {
        QAction* a = WPToolBar->addAction(Texto);
        a->setObjectName(QLatin1String(Nombre));
        a->setCheckable(Marcable);
        Marcar_Texto_Programa(a);
        connect(a, &QAction::triggered, this, [this, Accion](bool On) {
            if (m_control && !m_control->isReadOnly()) Accion(m_control.data(), On);
        });
        return a;
    };
    QAction* negrita = boton("WPBold", QStringLiteral("B"), true,
                             [](QTextEdit* c, bool On) { c->setFontWeight(On ? QFont::Bold : QFont::Normal); });
    QAction* cursiva = boton("WPItalic", QStringLiteral("I"), true, [](QTextEdit* c, bool On) { c->setFontItalic(On); });
    QAction* subrayado =
        boton("WPUnderline", QStringLiteral("U"), true, [](QTextEdit* c, bool On) { c->setFontUnderline(On); });
    // The word processor's keys work here too, while the page (and so this bar) is shown.
    negrita->setShortcut(QKeySequence::Bold);
    cursiva->setShortcut(QKeySequence::Italic);
    subrayado->setShortcut(QKeySequence::Underline);
    // Built after the shortcuts are set, because each tip reads its action's shortcut.
    const std::pair<QAction*, QString> nombres[] = {
        {negrita, QStringLiteral("Bold")}, {cursiva, QStringLiteral("Italic")}, {subrayado, QStringLiteral("Underline")}};
    for (const auto& [a, nombre] : nombres)
        a->setToolTip(QStringLiteral("%1 (%2)").arg(nombre, a->shortcut().toString(QKeySequence::NativeText)));
    WPToolBar->addSeparator();
    boton("WPLeft", QStringLiteral("Left"), false, [](QTextEdit* c, bool) { c->setAlignment(Qt::AlignLeft); });
    boton("WPCenter", QStringLiteral("Center"), false, [](QTextEdit* c, bool) { c->setAlignment(Qt::AlignHCenter); });
    boton("WPRight", QStringLiteral("Right"), false, [](QTextEdit* c, bool) { c->setAlignment(Qt::AlignRight); });
    boton("WPJustify", QStringLiteral("Justify"), false, [](QTextEdit* c, bool) { c->setAlignment(Qt::AlignJustify); });
    WPToolBar->addSeparator();
    boton("WPBullets", QStringLiteral("Bullets"), false,
          [](QTextEdit* c, bool) { c->textCursor().createList(QTextListFormat::ListDisc); });
    boton("WPNumbers", QStringLiteral("Numbers"), false,
          [](QTextEdit* c, bool) { c->textCursor().createList(QTextListFormat::ListDecimal); });
    WPToolBar->addSeparator();
    boton("WPUndo", QStringLiteral("Undo"), false, [](QTextEdit* c, bool) { c->undo(); });
    boton("WPRedo", QStringLiteral("Redo"), false, [](QTextEdit* c, bool) { c->redo(); });
    connect(cbFuente, &QFontComboBox::currentFontChanged, this, [this](const QFont& F) {
        if (m_control && !m_control->isReadOnly()) m_control->setFontFamily(F.family());
    });
    connect(cbTamano, &QComboBox::textActivated, this, [this](const QString& T) {
        // Typed text that is no number converts to 0 and is ignored, as is a negative size.
        if (m_control && !m_control->isReadOnly() && T.toDouble() > 0) m_control->setFontPointSize(T.toDouble());
    });
    // The theme's pictures where it has them; the words stay as the tool tips.
    const std::pair<const char*, const char*> iconos[] = {
        {"WPBold", "format-text-bold"},        {"WPItalic", "format-text-italic"},
        {"WPUnderline", "format-text-underline"}, {"WPLeft", "format-justify-left"},
        {"WPCenter", "format-justify-center"},  {"WPRight", "format-justify-right"},
        {"WPJustify", "format-justify-fill"},   {"WPBullets", "view-list-bullet-symbolic.symbolic"},
        {"WPNumbers", "view-list-ordered-symbolic.symbolic"}, {"WPUndo", "edit-undo"},
        {"WPRedo", "edit-redo"}};
    for (const auto& [accion, icono] : iconos)
        if (auto* a = WPToolBar->findChild<QAction*>(QLatin1String(accion))) {
            a->setIcon(Icono_Programa(QLatin1String(icono)));
        }
    WPToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    diseno->addWidget(WPToolBar);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    OpcOrtografia = PopupMenu->addMenu(QString());
    OpcOrtografia->setObjectName(QStringLiteral("OpcOrtografia"));
    OpcOrtografiaSpell = OpcOrtografia->addAction(QString());
    OpcOrtografiaSpell->setObjectName(QStringLiteral("OpcOrtografiaSpell"));
    OpcOrtografia->addSeparator();
    OpcOrtografiaSetup = OpcOrtografia->addAction(QString());
    OpcOrtografiaSetup->setObjectName(QStringLiteral("OpcOrtografiaSetup"));
    OpcOrtografiaSetup->setCheckable(true);
    PopupMenu->addSeparator();
    auto opcion = [this](const char* Nombre, const QString& Texto) {
        QAction* a = PopupMenu->addAction(Texto);
        a->setObjectName(QLatin1String(Nombre));
        Marcar_Texto_Programa(a);
        return a;
    };
    OpcCopy = opcion("OpcCopy", QStringLiteral("Copy"));
    OpcPaste = opcion("OpcPaste", QStringLiteral("Paste"));
    OpcCut = opcion("OpcCut", QStringLiteral("Cut"));
    OpcSelectAll = opcion("OpcSelectAll", QStringLiteral("Select All"));
    PopupMenu->addSeparator();
    OpcHyperlink = opcion("OpcHyperlink", QStringLiteral("Edit Hyperlink"));
    PopupMenu->addSeparator();
    OpcPriorPage = opcion("OpcPriorPage", QStringLiteral("Prior Page"));
    OpcNextPage = opcion("OpcNextPage", QStringLiteral("Next Page"));
    // The menu's handlers test only that the control still exists; whether an entry may be used in
    // read-only mode is settled by PopupMenuPopup each time the menu opens.
    connect(OpcCopy, &QAction::triggered, this, [this] { if (m_control) m_control->copy(); });
    connect(OpcPaste, &QAction::triggered, this, [this] { if (m_control) m_control->paste(); });
    connect(OpcCut, &QAction::triggered, this, [this] { if (m_control) m_control->cut(); });
    connect(OpcSelectAll, &QAction::triggered, this, [this] { if (m_control) m_control->selectAll(); });
    connect(OpcHyperlink, &QAction::triggered, this, &TFormBotoneraWpTools::Editar_Hipervinculo);
    // Paging goes through the scroll bar, so the view moves by a page step while the text cursor
    // stays where it is.
    connect(OpcPriorPage, &QAction::triggered, this, [this] {
        if (m_control) m_control->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    });
    connect(OpcNextPage, &QAction::triggered, this, [this] {
        if (m_control) m_control->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    });
    connect(OpcOrtografiaSpell, &QAction::triggered, this, [this] {
        if (m_control) Revisar_Ortografia(m_control, window());
    });
    // Connected to toggled, not triggered, so the setChecked in FormShow arrives here too whenever
    // it changes the tick, and not only the user's click.
    connect(OpcOrtografiaSetup, &QAction::toggled, this, [this](bool On) {
        Usar_Revision_Al_Escribir(On);
        if (!m_control) return;
        if (On)
            Activar_Corrector_Control(m_control);
        else
            Desactivar_Corrector_Control(m_control);
    });

    connect(BtnEditar, &QToolButton::clicked, this, &TFormBotoneraWpTools::BtnEditarClick);
    connect(BtnEliminar, &QToolButton::clicked, this, &TFormBotoneraWpTools::BtnEliminarClick);
    Preparar_Formulario();
    // After translation: the word processor's own texts stay English.
    OpcOrtografia->setTitle(QStringLiteral("Spelling"));
    OpcOrtografiaSpell->setText(QStringLiteral("Spell check"));
    OpcOrtografiaSetup->setText(QStringLiteral("Check as you type"));
    for (QObject* o : std::initializer_list<QObject*>{OpcOrtografia, OpcOrtografiaSpell, OpcOrtografiaSetup})
        Marcar_Texto_Programa(o);
}

// Takes the toolbar off a control that may outlive it; when the control died first, m_control is
// null and that part is skipped. The change connection is cut before the other steps, so nothing
// signalled during them reaches Cambio. m_dataset is a plain pointer, unlike m_control, so the
// dataset must still exist when the toolbar is destroyed.
TFormBotoneraWpTools::~TFormBotoneraWpTools() {
    if (m_control) {
        disconnect(m_conexion_cambio);
        m_control->removeEventFilter(this);
        if (m_control->contextMenuPolicy() == Qt::CustomContextMenu) m_control->setContextMenuPolicy(Qt::DefaultContextMenu);
        Desactivar_Corrector_Control(m_control);
    }
    if (m_dataset) {
        // The dataset's own handler is back and runs once, as it would have after this scroll.
        m_dataset->AfterScroll = m_scroll_anterior;
        if (m_scroll_anterior) m_scroll_anterior(*m_dataset);
    }
}

// Moves the toolbar into Panel, wires the control's signals, then applies the mode to the buttons,
// the page colour and the control itself. A null Control leaves the toolbar untouched, and a Panel
// without a layout becomes the parent only.
void TFormBotoneraWpTools::Asignar_Documento(QWidget* Panel, QTextEdit* Control, std::function<void()> Editar,
                                             std::function<void()> Cambio, int Modo) {
    if (!Control) return;
    setParent(Panel);
    if (Panel && Panel->layout()) Panel->layout()->addWidget(this);
    m_control = Control;
    m_editar = std::move(Editar);
    m_cambio = std::move(Cambio);
    // A tDBRichEdit reports through its own Cambiado signal, other controls through textChanged.
    // The connection is kept so that the destructor can cut exactly this one.
    if (auto* db = qobject_cast<tDBRichEdit*>(Control))
        m_conexion_cambio = connect(db, &tDBRichEdit::Cambiado, this, &TFormBotoneraWpTools::Documento_Modificado);
    else
        m_conexion_cambio = connect(Control, &QTextEdit::textChanged, this, &TFormBotoneraWpTools::Documento_Modificado);
    // With this policy Qt emits customContextMenuRequested instead of opening QTextEdit's standard
    // menu.
    Control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Control, &QWidget::customContextMenuRequested, this, &TFormBotoneraWpTools::PopupMenuPopup);
    // The bar shows the format where the cursor stands, from the start and as it moves.
    connect(Control, &QTextEdit::currentCharFormatChanged, this, &TFormBotoneraWpTools::Mostrar_Formato);
    Mostrar_Formato(Control->currentCharFormat());
    m_dataset = nullptr;
    m_scroll_anterior = nullptr;
    if (auto* db = qobject_cast<tDBRichEdit*>(Control); db && db->DataSet()) {
        m_dataset = db->DataSet();
        // Saved before it is replaced: Al_Desplazar_Registro calls it first on each scroll, and
        // the destructor puts it back.
        m_scroll_anterior = m_dataset->AfterScroll;
        m_dataset->AfterScroll = [this](tDataset& D) { Al_Desplazar_Registro(D); };
    }
    // Stored before the first call to Editable(), which reads it. Modes 1 and 2 give a white,
    // writable page; 3 takes colour 3 and the remaining modes colour 0, both read-only.
    m_modo = Modo;
    QPalette p = Control->palette();
    if (Editable()) {
        BtnEditar->setText(QStringLiteral("&Edit with the wordprocessor"));
        BtnEditar->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        p.setColor(QPalette::Base, Qt::white);
    } else {
        BtnEditar->setText(QStringLiteral("&View with the wordprocessor"));
        BtnEditar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        p.setColor(QPalette::Base, Color_Modo_Edicion(Modo == 3 ? 3 : 0));
    }
    Control->setPalette(p);
    // Must come before FormShow, which starts the spell checker only on a control that can be
    // written.
    Control->setReadOnly(!Editable());
    WPToolBar->setEnabled(Editable());
    cbFuente->setEnabled(Editable());
    cbTamano->setEnabled(Editable());
    // Qt hides a widget when setParent is called on it, so it has to be shown again.
    show();
    FormShow();
}

// Also called directly at the end of Asignar_Documento, when the control and its read-only state
// are set. Without a control it does nothing, and on a read-only one it only shows the size.
void TFormBotoneraWpTools::FormShow() {
    Mostrar_Tamano();
    if (m_control && !m_control->isReadOnly()) {
        Activar_Corrector_Control(m_control);
        // If the stored setting differs from the present tick, this runs the toggled handler,
        // which turns the checker on or off for the control.
        OpcOrtografiaSetup->setChecked(Config_Corrector().Revisar_Al_Escribir);
    }
}

void TFormBotoneraWpTools::Mostrar_Formato(const QTextCharFormat& F) {
    // The style buttons show the style, so a key or a click turns it over; the font and size
    // boxes show the font, so the bar never names a size the text does not have.
    if (auto* a = WPToolBar->findChild<QAction*>(QStringLiteral("WPBold"))) a->setChecked(F.fontWeight() >= QFont::Bold);
    if (auto* a = WPToolBar->findChild<QAction*>(QStringLiteral("WPItalic"))) a->setChecked(F.fontItalic());
    if (auto* a = WPToolBar->findChild<QAction*>(QStringLiteral("WPUnderline"))) a->setChecked(F.fontUnderline());
    if (!m_control) return;
    // The document's default font stands in for whatever the format leaves out.
    const QFont defecto = m_control->document()->defaultFont();
    const QStringList familias = F.fontFamilies().toStringList();
    // Only shown: a box the program sets must not format the text as the user's choice would.
    const QSignalBlocker b1(cbFuente), b2(cbTamano);
    cbFuente->setCurrentFont(QFont(familias.isEmpty() ? defecto.family() : familias.first()));
    // A format without a size of its own reports 0. With a default font of 11 points the box then
    // shows 11; QFontInfo gives points even for a font that was set in pixels.
    const double puntos = F.fontPointSize() > 0 ? F.fontPointSize() : QFontInfo(defecto).pointSizeF();
    cbTamano->setEditText(QString::number(puntos));
}

// For a control bound to a field the field's content is measured, with null as 0; otherwise the
// document is written out as RTF and its length taken. The empty document is tested apart because
// even an empty RTF text has its enclosing group and would not count as 0 bytes.
qint64 TFormBotoneraWpTools::Tamano_Documento() const {
    if (!m_control) return 0;
    if (auto* db = qobject_cast<tDBRichEdit*>(m_control.data()); db && db->Field()) {
        const tCampo* c = db->Field();
        return c->IsNull() ? 0 : Rtf_De_Campo(*c).size();
    }
    if (m_control->document()->isEmpty()) return 0;
    return Escribir_Rtf(*m_control->document()).size();
}

// Measures anew at each call, which for a control without a field means writing the whole document
// as RTF; hence the wait cursor.
void TFormBotoneraWpTools::Mostrar_Tamano() {
    if (!m_control) return;
    tCursorEspera espera;
    const qint64 tamano = Tamano_Documento();
    LblNumBytes->setText(QStringLiteral("  Size: %1 bytes").arg(tamano));
    Marcar_Texto_Programa(LblNumBytes);
    // The same condition as in Habilitar_Botones. m_pagina_activa remembers that method's last
    // argument, so a new measurement does not enable the button while another page is shown.
    BtnEliminar->setEnabled(Editable() && tamano > 0 && m_pagina_activa);
}

// The edit button also serves to view, so in mode 0 it needs a document to open, while in modes 1
// and 2 an empty one will do. For a new item without text (mode 2, size 0) editing is enabled and
// deleting is not; in mode 3 both are disabled whatever the size.
void TFormBotoneraWpTools::Habilitar_Botones(bool Pagina_Activa) {
    m_pagina_activa = Pagina_Activa;
    const bool vacio = Tamano_Documento() == 0;
    BtnEditar->setEnabled(Pagina_Activa && (Editable() || (m_modo == 0 && !vacio)));
    BtnEliminar->setEnabled(Pagina_Activa && Editable() && !vacio);
}

// The size is shown again once the command returns, since it may have changed the document.
// Without a command the click does nothing.
void TFormBotoneraWpTools::BtnEditarClick() {
    if (!m_editar) return;
    m_editar();
    Mostrar_Tamano();
}

void TFormBotoneraWpTools::BtnEliminarClick() {
    if (!Confirmar(QString(), QStringLiteral("Do you want to delete the document text?"), true, taConfirmacion, tbSiNo))
        return;
    // Tested after the question, because the control may have been destroyed while the dialog was
    // open.
    if (!m_control) return;
    if (auto* db = qobject_cast<tDBRichEdit*>(m_control.data()); db && db->Field()) {
        tDataset* d = db->DataSet();
        // A field can be changed only while its record is being edited or inserted, so a record
        // that is merely browsed is put in edit first. Nothing is posted here: the deletion stays
        // pending in the open record.
        if (d->State() != dsEdit && d->State() != dsInsert) d->Edit();
        db->Field()->Clear();  // null, not an empty text: the record has no document
    } else {
        // This emits textChanged, so Cambio hears of it through Documento_Modificado. QTextEdit's
        // clear also empties the undo history, so the Undo button cannot bring the text back.
        m_control->clear();
    }
    Mostrar_Tamano();
}

void TFormBotoneraWpTools::Documento_Modificado() {
    if (!m_control) return;
    // Loads while the editor is hidden (its record being prepared) are no user's changes.
    if (!m_control->window()->isVisible()) return;
    if (m_cambio) m_cambio();
}

// Runs in place of the dataset's after-scroll handler. The earlier handler goes first, so that
// whatever it does to the record is done before the size is measured.
void TFormBotoneraWpTools::Al_Desplazar_Registro(tDataset& Dataset) {
    if (m_scroll_anterior) m_scroll_anterior(Dataset);
    Mostrar_Tamano();
    // Climbs from the control to find the tab page that holds it. QTabWidget keeps its pages in an
    // inner stacked widget, so the tab widget is the parent of a page's parent, and indexOf
    // confirms that w really is one of its pages. The nearest tab widget decides; when there is
    // none, Habilitar_Botones is not called and the edit button stays as it was.
    for (QWidget* w = m_control; w; w = w->parentWidget()) {
        auto* pagina = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
        if (pagina && pagina->indexOf(w) >= 0) {
            Habilitar_Botones(pagina->currentWidget() == w);
            return;
        }
    }
}

void TFormBotoneraWpTools::PopupMenuPopup(const QPoint& Posicion) {
    if (!m_control) return;
    // Read at each opening, as it depends on the mode. Hyperlink, cut, paste and spelling can
    // change the text and follow it; copy, select all and paging stay available in a read-only
    // document.
    const bool solo_lectura = m_control->isReadOnly();
    OpcHyperlink->setEnabled(!solo_lectura);
    OpcCut->setEnabled(!solo_lectura);
    OpcPaste->setEnabled(!solo_lectura);
    // Hidden through its menu action, which is the entry in the parent menu; setVisible on the
    // submenu itself would act on its popup window. Without a shared checker the entry is not
    // shown.
    OpcOrtografia->menuAction()->setVisible(Corrector_Compartido() != nullptr);
    OpcOrtografia->setEnabled(!solo_lectura);
    if (!m_control->hasFocus()) m_control->setFocus();
    // For a scroll area such as QTextEdit, Qt gives this position relative to the viewport and not
    // to the outer frame, so the viewport has to do the mapping.
    PopupMenu->popup(m_control->viewport()->mapToGlobal(Posicion));
}

void TFormBotoneraWpTools::Editar_Hipervinculo() { Editar_Hipervinculo_Rtf(this, m_control); }

// Only measures and does not consume the event: the base class's answer is returned, so the label
// still handles its own mouse release.
bool TFormBotoneraWpTools::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Objeto == LblNumBytes && Evento->type() == QEvent::MouseButtonRelease) Mostrar_Tamano();
    return QWidget::eventFilter(Objeto, Evento);
}
