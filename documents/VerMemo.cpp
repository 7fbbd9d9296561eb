// The memo viewer.
#include "documents/VerMemo.h"

#include "data/ModuloDatos.h"
#include "documents/QRepPreview.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/dbctrls/DBRichEdit.h"
#include "platform/dbctrls/EnlaceDatos.h"
#include "platform/report/Informe.h"
#include "platform/spell/ResaltadorOrtografia.h"
#include "base/Avisos.h"
#include "base/Configuracion.h"
#include "shell/FormComun.h"
#include "base/InfoFuente.h"
#include "base/ListasFunciones.h"
#include "shell/Principal.h"
#include "shell/UtilCorrector.h"
#include "shell/UtilSistema.h"
#include "shell/grids/InformesGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Letters, digits and the underscore count as part of a word, so a whole-word search for "casa"
// passes over "casa_2" but accepts "casa-2".
bool Es_Palabra(QChar C) { return C.isLetterOrNumber() || C == QLatin1Char('_'); }

// QPlainTextEdit does not derive from QTextEdit, so both kinds are tried in turn. A null control
// or one of another kind yields a null cursor, which Cerrar tests for before it moves anything.
QTextCursor Cursor_Control(QWidget* C) {
    if (auto* t = qobject_cast<QTextEdit*>(C)) return t->textCursor();
    if (auto* p = qobject_cast<QPlainTextEdit*>(C)) return p->textCursor();
    return {};
}

// Tries the same two kinds as Cursor_Control; another control, or none, gives an empty text.
QString Texto_Control(QWidget* C) {
    if (auto* t = qobject_cast<QTextEdit*>(C)) return t->toPlainText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(C)) return p->toPlainText();
    return {};
}

// The memo report: header band, the record's title on the first page, the lines, footer band.
class tGeneradorMemo : public tGeneradorInforme {
   public:
    // Everything that stays the same across pages is worked out once here (fonts, wrapped lines,
    // band texts, date), so Generar_Pagina only has to place it.
    tGeneradorMemo(QStringList Lineas, QString Titulo_Informe, QString Titulo_Registro)
        : m_titulo_informe(std::move(Titulo_Informe)), m_titulo_registro(std::move(Titulo_Registro)) {
        QFont f;
        QColor c;
        Info_A_Fuente(Opciones.fuImpresion, &f, &c);
        // Only the family of the print font is kept; the bands have a fixed size of 8, whatever
        // size the user chose.
        m_bandas = {f.family(), 8, false, false};
        Info_A_Fuente(Opciones.fuMemosImpresion, &f, &c);
        // The memo's size is held between 6 and 16: a chosen 24 prints at 16 and a 4 at 6. A font
        // measured in pixels reports a point size of -1, and then 10 is used.
        m_datos = {f.family(), float(f.pointSizeF() > 0 ? qBound(6.0, f.pointSizeF(), 16.0) : 10.0), false, false};
        m_titulo = {m_bandas.Familia, 14, true, false};
        // Long lines are wrapped here, at the page's width, not by the viewer.
        for (const QString& l : Lineas) m_lineas += Partir_Lineas(l, m_datos, ANCHO - 2 * MARGEN);
        m_cabecera = Texto_Cabecera_Informe();
        m_pie = Texto_Pie_Informe();
        // Taken once, so every page of the report carries the same date and time even if the pages
        // are laid out later.
        m_fecha = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    }
    // Lays out one page per call and keeps its place in m_linea between calls. Once the last line
    // is out, the next call adds nothing and returns false.
    bool Generar_Pagina(tInforme& Informe) override {
        if (m_hecho) return false;
        tPaginaInforme p;
        // 2100 - 2 * 150 = 1800, the same width the constructor wrapped the lines to; the two must
        // change together or lines would overrun the margin or break too early.
        const int util = ANCHO - 2 * MARGEN;
        // The font indexes are asked of this page object, so they are fetched again for each new
        // page.
        const quint16 fb = p.Indice_Fuente(m_bandas), fd = p.Indice_Fuente(m_datos);
        const int hb = Alto_Linea(m_bandas), hd = Alto_Linea(m_datos);
        p.Texto(QRect(MARGEN, MARGEN, util, hb), m_titulo_informe, fb, Qt::AlignLeft | Qt::AlignVCenter);
        p.Texto(QRect(MARGEN, MARGEN, util, hb), m_cabecera, fb, Qt::AlignRight | Qt::AlignVCenter);
        p.Linea(QPoint(MARGEN, MARGEN + hb + 10), QPoint(MARGEN + util, MARGEN + hb + 10), 3);
        // The body starts 30 units below the header rule, which is drawn at MARGEN + hb + 10.
        int y = MARGEN + hb + 40;
        if (m_pagina == 0) {
            const int ht = Alto_Linea(m_titulo) + 20;
            p.Texto(QRect(MARGEN, y, util, ht), m_titulo_registro, p.Indice_Fuente(m_titulo), Qt::AlignCenter, 0xFF000080);
            y += ht + 30;
        }
        // The footer is measured up from the bottom edge: with a band height of 40 it starts at
        // 2970 - 150 - 40 = 2780, its rule at 2770, and the body must end by 2750.
        const int y_pie = ALTO - MARGEN - hb;
        // A line is placed only if its whole height fits above the footer; otherwise it stays in
        // m_linea for the next page. The first page holds fewer lines because the title has
        // already moved y down.
        while (m_linea < m_lineas.size() && y + hd <= y_pie - 30) {
            p.Texto(QRect(MARGEN, y, util, hd), m_lineas.at(m_linea), fd, Qt::AlignLeft | Qt::AlignVCenter);
            y += hd;
            ++m_linea;
        }
        p.Linea(QPoint(MARGEN, y_pie - 10), QPoint(MARGEN + util, y_pie - 10), 3);
        p.Texto(QRect(MARGEN, y_pie, util, hb), m_pie, fb, Qt::AlignLeft | Qt::AlignVCenter);
        // The page number goes in as a macro, marked by the Macros kind, and is not taken from
        // m_pagina, which serves only to recognise the first page.
        p.Texto(QRect(MARGEN, y_pie, util, hb), QStringLiteral("Page ") + QStringLiteral("[Page #]"), fb,
                Qt::AlignHCenter | Qt::AlignVCenter, 0xFF000000, tElementoInforme::Macros);
        p.Texto(QRect(MARGEN, y_pie, util, hb), m_fecha, fb, Qt::AlignRight | Qt::AlignVCenter);
        Informe.Anadir_Pagina(p);
        ++m_pagina;
        // Decided after the page has been added, so a report without lines still gets one page
        // with its title and bands, and a last line that just fills the page is not followed by a
        // blank one.
        m_hecho = m_linea >= m_lineas.size();
        return true;
    }

   private:
    static constexpr int ANCHO = 2100, ALTO = 2970, MARGEN = 150;
    QStringList m_lineas;
    QString m_titulo_informe, m_titulo_registro, m_cabecera, m_pie, m_fecha;
    tFuentePagina m_bandas, m_datos, m_titulo;
    // Index in m_lineas of the next line to print; it only moves forward, so a generator serves
    // for one pass over the memo.
    int m_linea = 0;
    int m_pagina = 0;
    bool m_hecho = false;
};
}  // namespace

// Walks through the plain matches and, for whole words, checks the characters on both sides of
// each. Searching "casa" as a word in "casas casa" rejects the match at 0, because an "s" follows
// it, and returns 6.
int TFormVerMemo::Buscar_Texto(const QString& Texto, const QString& Buscado, int Desde, bool Palabra, bool Mayusculas) {
    // An empty text would match at every position, so it counts as not found.
    if (Buscado.isEmpty()) return -1;
    const Qt::CaseSensitivity cs = Mayusculas ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A negative start is raised to 0 because indexOf would count it from the end of the text.
    // After a rejected match the search moves on by one character, not by the length of the match,
    // so overlapping matches are tried too.
    for (qsizetype i = Texto.indexOf(Buscado, qMax(0, Desde), cs); i >= 0; i = Texto.indexOf(Buscado, i + 1, cs)) {
        if (!Palabra) return int(i);
        // fin is the position just after the match. The start and the end of the text count as
        // word limits, and testing for them first keeps at() within range.
        const qsizetype fin = i + Buscado.size();
        const bool antes = i == 0 || !Es_Palabra(Texto.at(i - 1));
        const bool despues = fin >= Texto.size() || !Es_Palabra(Texto.at(fin));
        if (antes && despues) return int(i);
    }
    return -1;
}

// Builds the window first, then reads the field and fills the memo, and only then starts watching
// for changes, so that loading the text does not count as an edit. Fuente may be null: the memo is
// then empty and read-only.
TFormVerMemo::TFormVerMemo(QWidget* Control, tFuenteDatos* Fuente, const QString& Campo, const QString& Campo_Titulo)
    : m_control(Control), m_fuente(Fuente), m_campo(Campo), m_campo_titulo(Campo_Titulo) {
    setObjectName(QStringLiteral("FormVerMemo"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(600, 400);
    iContextoAyuda = 2494;

    tbPrincipal = new QToolBar(this);
    tbPrincipal->setObjectName(QStringLiteral("tbPrincipal"));
    edDescripcion = new QLineEdit(this);
    edDescripcion->setObjectName(QStringLiteral("edDescripcion"));
    edDescripcion->setFixedWidth(425);
    edDescripcion->setReadOnly(true);
    edDescripcion->setFrame(false);
    edDescripcion->setFocusPolicy(Qt::NoFocus);
    // Pista holds the tool tip and the status text separated by a bar. Without a bar, as in
    // "Imprimir", both sections return the whole text.
    const auto accion = [this](const char* Nombre, const QString& Texto, const QString& Pista, const QKeySequence& Tecla,
                               QStyle::StandardPixmap Icono) {
        auto* a = new QAction(style()->standardIcon(Icono), Texto, this);
        a->setObjectName(QString::fromLatin1(Nombre));
        a->setToolTip(Pista.section(QLatin1Char('|'), 0, 0));
        a->setStatusTip(Pista.section(QLatin1Char('|'), -1));
        a->setShortcut(Tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        // The action belongs to the window as well as to the toolbar, so its shortcut does not
        // depend on the toolbar showing it.
        addAction(a);
        return a;
    };
    AccBuscar = accion("AccBuscar", QStringLiteral("Buscar"), QStringLiteral("Buscar texto|Buscar una línea con un texto concreto"),
                       QKeySequence(QStringLiteral("Ctrl+F")), QStyle::SP_FileDialogContentsView);
    AccRepBuscar = accion("AccRepBuscar", QStringLiteral("Repetir búsqueda"),
                          QStringLiteral("Repetir búsqueda|Repetir la última búsqueda"), QKeySequence(QStringLiteral("Ctrl+R")),
                          QStyle::SP_BrowserReload);
    AccImprimir = accion("AccImprimir", QStringLiteral("Imprimir"), QStringLiteral("Imprimir"),
                         QKeySequence(QStringLiteral("Ctrl+P")), QStyle::SP_DialogApplyButton);
    AccCerrar = accion("AccCerrar", QStringLiteral("Cerrar"), QStringLiteral("Cerrar|Cerrar la ventana"),
                       QKeySequence(Qt::Key_Escape), QStyle::SP_DialogCloseButton);
    tbPrincipal->addWidget(edDescripcion);
    tbPrincipal->addSeparator();
    tbPrincipal->addAction(AccBuscar);
    tbPrincipal->addAction(AccRepBuscar);
    tbPrincipal->addSeparator();
    tbPrincipal->addAction(AccImprimir);
    tbPrincipal->addSeparator();
    tbPrincipal->addAction(AccCerrar);
    if (auto* b = tbPrincipal->widgetForAction(AccBuscar)) b->setObjectName(QStringLiteral("BtnBuscar"));
    if (auto* b = tbPrincipal->widgetForAction(AccRepBuscar)) b->setObjectName(QStringLiteral("BtnRepetir"));

    auto* memo = new QTextEdit(this);
    memo->setObjectName(QStringLiteral("DbMemo"));
    // Only plain text goes back to the calling control, so pasted formatting is refused from the
    // start.
    memo->setAcceptRichText(false);
    memo->setTabChangesFocus(false);
    memo->setLineWrapMode(QTextEdit::WidgetWidth);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_memo = memo;

    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);
    capas->addWidget(tbPrincipal);
    capas->addWidget(memo, 1);

    // The find dialog: searching down, with the whole-word and case choices.
    FindDialog = new QDialog(this);
    FindDialog->setObjectName(QStringLiteral("FindDialog"));
    FindDialog->setWindowTitle(QStringLiteral("Find"));
    edBuscar = new QLineEdit(FindDialog);
    edBuscar->setObjectName(QStringLiteral("edBuscar"));
    chkPalabra = new QCheckBox(QStringLiteral("Match &whole word only"), FindDialog);
    chkPalabra->setObjectName(QStringLiteral("chkPalabra"));
    chkMayusculas = new QCheckBox(QStringLiteral("Match &case"), FindDialog);
    chkMayusculas->setObjectName(QStringLiteral("chkMayusculas"));
    auto* siguiente = new QPushButton(QStringLiteral("&Find Next"), FindDialog);
    siguiente->setObjectName(QStringLiteral("BtnBuscarSiguiente"));
    siguiente->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancel"), FindDialog);
    cancelar->setObjectName(QStringLiteral("BtnCancelar"));
    auto* fd = new QVBoxLayout(FindDialog);
    auto* fila = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("Fi&nd what:"), FindDialog);
    etiqueta->setObjectName(QStringLiteral("LblBuscar"));
    etiqueta->setBuddy(edBuscar);
    fila->addWidget(etiqueta);
    fila->addWidget(edBuscar, 1);
    fd->addLayout(fila);
    fd->addWidget(chkPalabra);
    fd->addWidget(chkMayusculas);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(siguiente);
    botones->addWidget(cancelar);
    fd->addLayout(botones);
    // The caption names the field (set below), the find dialog is the platform's, in English, and the
    // record's title is data.
    for (QObject* o : std::initializer_list<QObject*>{this, FindDialog, etiqueta, chkPalabra, chkMayusculas, siguiente, cancelar,
                                                      edBuscar, edDescripcion})
        Marcar_Texto_Programa(o);
    // The first press searches from the top; once a match is found m_busco_antes is true and
    // further presses go on from it.
    connect(siguiente, &QPushButton::clicked, this, [this] { Buscar(m_busco_antes); });
    connect(cancelar, &QPushButton::clicked, FindDialog, &QDialog::reject);
    // textEdited fires only for what the user types, and a changed text makes the next search
    // start from the top again.
    connect(edBuscar, &QLineEdit::textEdited, this, [this] { m_busco_antes = false; });

    // Opening the dialog also restarts the search from the top, even if the text in it is the same
    // as before.
    connect(AccBuscar, &QAction::triggered, this, [this] {
        m_busco_antes = false;
        FindDialog->show();
        FindDialog->raise();
        edBuscar->setFocus();
        edBuscar->selectAll();
    });
    // With nothing to repeat, the command opens the find dialog instead.
    connect(AccRepBuscar, &QAction::triggered, this, [this] {
        if (edBuscar->text().isEmpty())
            AccBuscar->trigger();
        else
            Buscar(true);
    });
    connect(AccImprimir, &QAction::triggered, this, [this] { Previsualizar_Informe(Informe_Memo(), true, true, true); });
    connect(AccCerrar, &QAction::triggered, this, [this] { close(); });

    // Opened with the program minimised or the main window in the tray, the viewer would be
    // behind whatever the user is working in: it stays above every window.
    if (FormPrincipal && (FormPrincipal->isHidden() || FormPrincipal->isMinimized()))
        setWindowFlag(Qt::WindowStaysOnTopHint, true);

    // Create: 60% by 90% of the monitor, centred.
    const QRect area = Area_Monitor(Control ? Control->window() : this);
    // On a 1920 x 1080 area this gives 1152 x 972; on 900 x 440 the 540 x 396 would be too small
    // and the minimum 600 x 400 applies.
    resize(qMax(600, int(std::lround(area.width() * 0.6))), qMax(400, int(std::lround(area.height() * 0.9))));
    // Must follow resize, since rect() has to have the final size for the centring to come out
    // right.
    move(area.center() - rect().center());

    // The memo's shared menu for the time the viewer is open: its maximise item restores.
    if (FormComun) {
        FormComun->Asignar_Memo(memo);
        if (FormComun->OpcMaximizar) {
            // The caption is kept so that Cerrar can put it back; the menu is shared, and would
            // otherwise go on saying "Restore" for the other memos.
            m_texto_maximizar = FormComun->OpcMaximizar->text();
            FormComun->OpcMaximizar->setText(QStringLiteral("&Restore"));
        }
    }
    // Mouse events of a text edit arrive at its viewport, so the filter goes there and not on the
    // memo itself.
    memo->viewport()->installEventFilter(this);

    tDataset* d = m_fuente ? m_fuente->DataSet() : nullptr;
    m_funcion = d && FormModuloDatos ? FormModuloDatos->Funcion_De_Dataset(d) : 0;
    // Only the low seven bits index the list: 0x85 looks up entry 5.
    m_plural = Lista_Funciones.value(m_funcion & 0x7F);
    // The viewer does not put the record in edit mode; it takes the state it finds on opening and
    // keeps to it until it closes.
    m_editable = d && (d->State() == dsEdit || d->State() == dsInsert);
    tCampo* c = d ? d->FindField(m_campo) : nullptr;
    m_etiqueta = c && !c->DisplayLabel.isEmpty() ? c->DisplayLabel : m_campo;
    memo->setReadOnly(!m_editable);
    memo->viewport()->setCursor(m_editable ? Qt::IBeamCursor : Qt::ArrowCursor);
    const QString modo = m_editable ? QStringLiteral("Edit") : QStringLiteral("View");
    if (m_funcion != 0)
        setWindowTitle(QStringLiteral("%1 field \"%2\" in \"%3\"").arg(modo, m_etiqueta, m_plural));
    else
        setWindowTitle(QStringLiteral("%1 field \"%2\"").arg(modo, m_etiqueta));
    memo->setPlainText(c ? c->AsString() : QString());
    if (tCampo* t = d ? d->FindField(m_campo_titulo) : nullptr) edDescripcion->setText(t->AsString());
    if (m_editable && m_control) {
        // What was typed in the control and not yet stored is what the viewer shows.
        memo->setPlainText(Texto_Control(m_control));
        QTextCursor cur = memo->textCursor();
        // characterCount includes the final paragraph mark, so the last valid position is one
        // less: "hola" counts 5 and allows positions 0 to 4.
        cur.setPosition(qMin(Cursor_Control(m_control).position(), memo->document()->characterCount() - 1));
        memo->setTextCursor(cur);
    }
    connect(memo, &QTextEdit::textChanged, this, [this] {
        if (!m_cargando) m_cambiado = true;
    });
    m_cargando = false;
    TFormComun::fMaximizandoMemo = false;
    if (m_editable) Activar_Corrector_Control(memo);
    Preparar_Formulario();
}

// Covers a viewer destroyed without a close event; after a normal close, Cerrar returns at once.
TFormVerMemo::~TFormVerMemo() { Cerrar(); }

QTextEdit* TFormVerMemo::Memo() const { return m_memo; }

void TFormVerMemo::FormShow() {
    // Over what the base form gave the window's edits: the memo's own font, the text on the
    // calling control's ground in its font colour, the title on the colour of the information
    // fields.
    QFont fuente;
    QColor color;
    Info_A_Fuente(Opciones.fuMemoAmpliado, &fuente, &color);
    m_memo->setFont(fuente);
    // The control is held by a QPointer, which turns null if the control is destroyed, so each use
    // tests it again.
    if (m_control) {
        QPalette pal = m_memo->palette();
        pal.setColor(QPalette::Base, m_control->palette().color(QPalette::Base));
        pal.setColor(QPalette::Text, m_control->palette().color(QPalette::Text));
        m_memo->setPalette(pal);
    }
    {
        QPalette pal = edDescripcion->palette();
        pal.setColor(QPalette::Base, Color_De_Windows(uint32_t(int32_t(Opciones.cCamposInfo))));
        edDescripcion->setPalette(pal);
        edDescripcion->setAutoFillBackground(true);
    }
    m_memo->setFocus();
}

bool TFormVerMemo::Buscar(bool Repetir) {
    const QString buscado = edBuscar->text();
    if (buscado.isEmpty()) return false;
    // Starts one past the beginning of the selection, not past its end, so "aa" in "aaa" is found
    // at 0 and then at 1. Without a selection the cursor's position takes its place, and a match
    // exactly there is skipped.
    const int desde = Repetir ? m_memo->textCursor().selectionStart() + 1 : 0;
    // Line breaks count as one character both here and in the document, so an index in this text
    // serves directly as a cursor position.
    const QString texto = m_memo->toPlainText();
    const int i = Buscar_Texto(texto, buscado, desde, chkPalabra->isChecked(), chkMayusculas->isChecked());
    if (i < 0) {
        // Both places are filled in a single arg call, so a "%2" within the searched text is shown
        // as typed.
        Avisar(QString(),
               (Repetir ? QStringLiteral("The text \"%1\"\rhas not been found again %2")
                        : QStringLiteral("The text \"%1\"\rhas not been found %2"))
                   .arg(buscado, QString()),
               taAdvertencia);
        return false;
    }
    QTextCursor cur = m_memo->textCursor();
    // The first call sets the anchor at the match and the second stretches the selection to its
    // end. The cursor is a copy, so nothing shows until setTextCursor hands it back.
    cur.setPosition(i);
    cur.setPosition(i + int(buscado.size()), QTextCursor::KeepAnchor);
    m_memo->setTextCursor(cur);
    m_memo->setFocus();
    // The dialog goes away after a successful first search; a repeated one leaves it as it was. A
    // failed search returns earlier and leaves both the dialog and m_busco_antes unchanged.
    if (!Repetir) FindDialog->hide();
    m_busco_antes = true;
    return true;
}

// Works from the text now in the viewer, so edits not yet handed back to the control are printed
// too.
std::shared_ptr<tInforme> TFormVerMemo::Informe_Memo() const {
    const QString titulo = m_funcion != 0 ? QStringLiteral("Content of field \"%1\" in \"%2\"").arg(m_etiqueta, m_plural)
                                          : QStringLiteral("Content of field \"%1\"").arg(m_etiqueta);
    QStringList lineas;
    {
        tCursorEspera espera;
        // The viewer's lines as the text holds them (its own wrapping plays no part): a line ends
        // at a line feed, a carriage return before it dropped.
        for (QString l : m_memo->toPlainText().split(QLatin1Char('\n'))) {
            if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
            lineas << l;
        }
    }
    auto inf = std::make_shared<tInforme>();
    inf->Titulo = titulo;
    // The report owns the generator, and the generator holds its own copy of the lines, so later
    // changes in the viewer do not reach a report already made.
    inf->Poner_Generador(std::make_unique<tGeneradorMemo>(lineas, titulo, edDescripcion->text()));
    return inf;
}

// Returning true swallows the double click that closes the viewer; when neither flag is set it
// goes on to the memo, which selects a word as usual.
bool TFormVerMemo::eventFilter(QObject* O, QEvent* E) {
    if (O == m_memo->viewport() && E->type() == QEvent::MouseButtonDblClick &&
        (TFormComun::fMaximizandoMemo || Opciones.fMemoAmpliado)) {
        close();
        return true;
    }
    return tFormBaseDialogo::eventFilter(O, E);
}

// QDialog calls reject on Escape and would merely hide the window; going through close makes sure
// closeEvent runs and the text is handed back.
void TFormVerMemo::reject() { close(); }

// The text goes back before done ends the modal loop, so the caller finds the control already
// updated when exec returns. Every way of closing counts as accepted; there is no cancelling of
// edits.
void TFormVerMemo::closeEvent(QCloseEvent* E) {
    Cerrar();
    E->accept();
    done(QDialog::Accepted);
}

// Hands the text and the cursor back and undoes what the constructor changed outside the window.
// It is reached from both closeEvent and the destructor, and m_cerrado lets it work only once.
void TFormVerMemo::Cerrar() {
    if (m_cerrado) return;
    m_cerrado = true;
    FindDialog->hide();
    Desactivar_Corrector_Control(m_memo);
    // Only a text that differs goes back: the spell checker's marks and other changes of format
    // signal a change too, and a text set again, even the same, marks the record modified.
    if (m_editable && m_cambiado && m_control && m_memo->toPlainText() != Texto_Control(m_control)) {
        // Only the cast that matches the control's kind succeeds. This must come before the cursor
        // is restored below, because setPlainText sends the cursor to the start.
        if (auto* t = qobject_cast<QTextEdit*>(m_control)) t->setPlainText(m_memo->toPlainText());
        if (auto* p = qobject_cast<QPlainTextEdit*>(m_control)) p->setPlainText(m_memo->toPlainText());
    }
    if (FormComun && FormComun->OpcMaximizar && !m_texto_maximizar.isEmpty()) FormComun->OpcMaximizar->setText(m_texto_maximizar);
    if (m_control) {
        QTextCursor cur = Cursor_Control(m_control);
        if (!cur.isNull()) {
            // The position is carried back in view mode too. There the control's text may be
            // shorter than the viewer's, hence the limit: position 50 in a control with 20
            // characters becomes 20.
            cur.setPosition(qMin(m_memo->textCursor().position(), cur.document()->characterCount() - 1));
            if (auto* t = qobject_cast<QTextEdit*>(m_control)) t->setTextCursor(cur);
            if (auto* p = qobject_cast<QPlainTextEdit*>(m_control)) p->setTextCursor(cur);
        }
    }
    TFormComun::fMaximizandoMemo = false;
}

// exec blocks until the viewer closes, so the viewer can live on the stack.
void Ver_Memo(QWidget* Control, tFuenteDatos* Fuente, const QString& Campo, const QString& Campo_Titulo) {
    TFormVerMemo f(Control, Fuente, Campo, Campo_Titulo);
    f.exec();
}

// Finds the data source and field behind the control and opens the viewer on them.
void Ver_Memo_Control(QWidget* Control) {
    if (!Control) return;
    // Inside the viewer the maximise command restores: it closes the viewer.
    if (auto* v = qobject_cast<TFormVerMemo*>(Control->window()); v && Control == v->Memo()) {
        v->close();
        return;
    }
    // The two kinds of control expose their binding differently: the memo through its link object,
    // the rich edit directly. A control of neither kind leaves the source null.
    tEnlaceDatos* enlace = nullptr;
    if (auto* m = qobject_cast<tDBMemo*>(Control)) enlace = m->Enlace();
    tFuenteDatos* fuente = enlace ? enlace->DataSource() : nullptr;
    QString campo = enlace ? enlace->DataField() : QString();
    if (auto* r = qobject_cast<tDBRichEdit*>(Control)) {
        fuente = r->DataSource();
        campo = r->DataField();
    }
    // A control not bound to a field has nothing to show, so the command does nothing.
    if (!fuente || campo.isEmpty()) return;
    tDataset* d = fuente->DataSet();
    // Without a dataset or the data module the function is 0, and Campo_Titulo is asked for that
    // value.
    const quint8 funcion = d && FormModuloDatos ? FormModuloDatos->Funcion_De_Dataset(d) : 0;
    Ver_Memo(Control, fuente, campo, TFormModuloDatos::Campo_Titulo(funcion));
}
