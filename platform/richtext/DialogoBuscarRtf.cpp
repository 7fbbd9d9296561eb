/*
 * Searches and replaces text in a QTextEdit through a window whose buttons call the same public
 * methods that code can call directly. Every search takes its flags from Opciones, so finding,
 * checking a selection and replacing agree on what a match is. Replacing one occurrence relies on
 * the editor's selection, which Buscar sets, and then calls Buscar to move on. Replacing all walks
 * the document with cursors of its own and moves the editor's cursor at the end. LblEstado reports
 * the outcome of the last command.
 */
#include "platform/richtext/DialogoBuscarRtf.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

// The editor is kept as a plain pointer and used by nearly every method, so it must outlive this
// window's use.
tDialogoBuscarRtf::tDialogoBuscarRtf(QTextEdit* Editor, QWidget* Padre) : QDialog(Padre), m_editor(Editor) {
    setObjectName(QStringLiteral("WPFindDlg"));
    setWindowTitle(QStringLiteral("Find"));
    edBuscar = new QLineEdit(this);
    edBuscar->setObjectName(QStringLiteral("edBuscar"));
    edReemplazar = new QLineEdit(this);
    edReemplazar->setObjectName(QStringLiteral("edReemplazar"));
    auto* etiqueta_buscar = new QLabel(QStringLiteral("Fi&nd what:"), this);
    etiqueta_buscar->setBuddy(edBuscar);
    LblReemplazar = new QLabel(QStringLiteral("Re&place with:"), this);
    LblReemplazar->setBuddy(edReemplazar);
    chbMayusculas = new QCheckBox(QStringLiteral("Match &case"), this);
    chbMayusculas->setObjectName(QStringLiteral("chbMayusculas"));
    chbPalabras = new QCheckBox(QStringLiteral("&Whole words only"), this);
    chbPalabras->setObjectName(QStringLiteral("chbPalabras"));
    LblEstado = new QLabel(this);
    LblEstado->setObjectName(QStringLiteral("LblEstado"));
    // Reserves room for this message while the label is still empty, so the layout need not widen
    // when it appears.
    LblEstado->setMinimumWidth(LblEstado->fontMetrics().horizontalAdvance(QStringLiteral("Continued from the start")));
    auto boton = [this](const char* Nombre, const QString& Texto) {
        auto* b = new QPushButton(Texto, this);
        b->setObjectName(QLatin1String(Nombre));
        b->setAutoDefault(false);
        return b;
    };
    BtnSiguiente = boton("BtnSiguiente", QStringLiteral("Find &next"));
    BtnSiguiente->setDefault(true);
    BtnAnterior = boton("BtnAnterior", QStringLiteral("Find pre&vious"));
    BtnReemplazar = boton("BtnReemplazar", QStringLiteral("&Replace"));
    BtnReemplazarTodo = boton("BtnReemplazarTodo", QStringLiteral("Replace &all"));
    BtnCerrar = boton("BtnCerrar", QStringLiteral("Close"));

    auto* campos = new QGridLayout;
    campos->addWidget(etiqueta_buscar, 0, 0);
    campos->addWidget(edBuscar, 0, 1);
    campos->addWidget(LblReemplazar, 1, 0);
    campos->addWidget(edReemplazar, 1, 1);
    campos->addWidget(chbMayusculas, 2, 1);
    campos->addWidget(chbPalabras, 3, 1);
    campos->addWidget(LblEstado, 4, 1);
    campos->setColumnStretch(1, 1);
    auto* botones = new QVBoxLayout;
    for (QPushButton* b : {BtnSiguiente, BtnAnterior, BtnReemplazar, BtnReemplazarTodo}) botones->addWidget(b);
    botones->addStretch(1);
    botones->addWidget(BtnCerrar);
    auto* l = new QHBoxLayout(this);
    l->addLayout(campos, 1);
    l->addLayout(botones);
    edBuscar->setMinimumWidth(240);

    connect(BtnSiguiente, &QPushButton::clicked, this, [this] { Buscar(false); });
    connect(BtnAnterior, &QPushButton::clicked, this, [this] { Buscar(true); });
    connect(BtnReemplazar, &QPushButton::clicked, this, [this] { Reemplazar(); });
    connect(BtnReemplazarTodo, &QPushButton::clicked, this, [this] { Reemplazar_Todo(); });
    connect(BtnCerrar, &QPushButton::clicked, this, &QDialog::reject);
    // A message about the previous text no longer applies once the text changes.
    connect(edBuscar, &QLineEdit::textChanged, this, [this] {
        LblEstado->clear();
        Habilitar();
    });
    connect(edBuscar, &QLineEdit::returnPressed, this, [this] { Buscar(false); });
    Habilitar();
}

void tDialogoBuscarRtf::Mostrar(bool Reemplazar) {
    m_reemplazar = Reemplazar;
    setWindowTitle(Reemplazar ? QStringLiteral("Replace") : QStringLiteral("Find"));
    LblReemplazar->setVisible(Reemplazar);
    edReemplazar->setVisible(Reemplazar);
    BtnReemplazar->setVisible(Reemplazar);
    BtnReemplazarTodo->setVisible(Reemplazar);
    const QString seleccion = m_editor->textCursor().selectedText();
    // A selection spanning paragraphs or lines is not taken, and the text of the last search stays
    // in the box.
    if (!seleccion.isEmpty() && !seleccion.contains(QChar::ParagraphSeparator) && !seleccion.contains(QChar::LineSeparator))
        edBuscar->setText(seleccion);
    // Needed even after setText, since textChanged does not fire when the text is the same as
    // before.
    LblEstado->clear();
    Habilitar();
    // Follows the visibility changes, so that the window is sized for the rows and buttons of the
    // chosen mode.
    adjustSize();
    show();
    raise();
    activateWindow();
    edBuscar->setFocus();
    edBuscar->selectAll();
}

QTextDocument::FindFlags tDialogoBuscarRtf::Opciones(bool Atras) const {
    QTextDocument::FindFlags f;
    if (chbMayusculas->isChecked()) f |= QTextDocument::FindCaseSensitively;
    if (chbPalabras->isChecked()) f |= QTextDocument::FindWholeWords;
    if (Atras) f |= QTextDocument::FindBackward;
    return f;
}

// Searches from the selection, then once more from the far end. In "uno dos uno" with the first
// "uno" selected, the search starts at 3 and selects 8 to 11; the next call starts at 11, finds
// nothing, and wraps to 0 to 3. A sole occurrence that is already selected is therefore found
// again and counts as success.
bool tDialogoBuscarRtf::Buscar(bool Atras) {
    const QString texto = edBuscar->text();
    if (texto.isEmpty()) return false;
    QTextDocument* doc = m_editor->document();
    const QTextCursor actual = m_editor->textCursor();
    // Forwards from the end of the selection, backwards from its start, so that the found text
    // is not found again.
    QTextCursor desde(doc);
    desde.setPosition(Atras ? actual.selectionStart() : actual.selectionEnd());
    QTextCursor hallado = doc->find(texto, desde, Opciones(Atras));
    bool vuelta = false;
    if (hallado.isNull()) {
        QTextCursor extremo(doc);
        extremo.movePosition(Atras ? QTextCursor::End : QTextCursor::Start);
        hallado = doc->find(texto, extremo, Opciones(Atras));
        vuelta = !hallado.isNull();
    }
    // Both searches failed; returning before setTextCursor is what keeps the user's selection.
    if (hallado.isNull()) {
        LblEstado->setText(QStringLiteral("Text not found"));
        return false;
    }
    m_editor->setTextCursor(hallado);
    m_editor->ensureCursorVisible();
    LblEstado->setText(!vuelta ? QString()
                       : Atras ? QStringLiteral("Continued from the end")
                               : QStringLiteral("Continued from the start"));
    return true;
}

// The selection is an occurrence when a search from its start, with the same options, finds
// exactly it.
bool tDialogoBuscarRtf::Es_Ocurrencia(const QTextCursor& Seleccion) const {
    if (!Seleccion.hasSelection() || edBuscar->text().isEmpty()) return false;
    QTextCursor desde(Seleccion.document());
    desde.setPosition(Seleccion.selectionStart());
    const QTextCursor c = Seleccion.document()->find(edBuscar->text(), desde, Opciones(false));
    // Both ends must agree: with "casa" as the text and just its "cas" selected, the search gives
    // 0 to 4 against 0 to 3, so the selection is not an occurrence.
    return !c.isNull() && c.selectionStart() == Seleccion.selectionStart() && c.selectionEnd() == Seleccion.selectionEnd();
}

namespace {
// The found text gives way to the new one in the found text's own character format.
void Sustituir(QTextCursor& Hallado, const QString& Nuevo) {
    QTextCursor primero(Hallado.document());
    // charFormat describes the character before the cursor, so one past the start reads the first
    // found character; at the start itself it could pick up the format of the preceding text. The
    // selection must not be empty.
    primero.setPosition(Hallado.selectionStart() + 1);
    const QTextCharFormat formato = primero.charFormat();
    // Inserting removes the selection first and leaves the cursor just after the new text, where
    // both callers go on. An empty new text simply deletes.
    Hallado.insertText(Nuevo, formato);
}
}  // namespace

bool tDialogoBuscarRtf::Reemplazar() {
    if (m_editor->isReadOnly()) return false;
    QTextCursor c = m_editor->textCursor();
    bool hecho = false;
    // When the selection is not an occurrence nothing is replaced, and the call just moves to the
    // next match, so the user sees it before replacing it.
    if (Es_Ocurrencia(c)) {
        Sustituir(c, edReemplazar->text());
        // Must precede Buscar, which starts from the editor's cursor: the search then goes on
        // after the new text.
        m_editor->setTextCursor(c);
        hecho = true;
    }
    const bool siguiente = Buscar(false);
    // Replaces the "Text not found" that Buscar has just set, which would read oddly after a
    // successful replacement. The result still tells whether something was replaced, not whether
    // another match follows.
    if (hecho && !siguiente) LblEstado->setText(QStringLiteral("No more occurrences"));
    return hecho;
}

int tDialogoBuscarRtf::Reemplazar_Todo() {
    if (m_editor->isReadOnly() || edBuscar->text().isEmpty()) return 0;
    QTextDocument* doc = m_editor->document();
    const QString texto = edBuscar->text(), nuevo = edReemplazar->text();
    int n = 0;
    QTextCursor edicion(doc);
    // A new cursor stands at the start of the document, so the editor's position does not matter
    // and no wrap is needed.
    QTextCursor c(doc);
    for (;;) {
        c = doc->find(texto, c, Opciones(false));
        if (c.isNull()) break;
        // Opened at the first match, so a search without matches opens no edit block; the matching
        // end depends on the same count.
        if (n == 0) edicion.beginEditBlock();
        // One undo step: every replacement joins the block begun at the first.
        edicion.setPosition(c.selectionStart());
        edicion.setPosition(c.selectionEnd(), QTextCursor::KeepAnchor);
        Sustituir(edicion, nuevo);
        // Going on after the inserted text keeps replacements from being searched again: "a" to
        // "aa" turns "a a" into "aa aa" with 2 replacements, where restarting at the match would
        // never end.
        c.setPosition(edicion.position());
        ++n;
    }
    if (n > 0) {
        edicion.endEditBlock();
        // Leaves the editor's cursor after the last replacement, with nothing selected.
        m_editor->setTextCursor(edicion);
    }
    LblEstado->setText(n == 0   ? QStringLiteral("Text not found")
                       : n == 1 ? QStringLiteral("1 replacement")
                                : QStringLiteral("%1 replacements").arg(n));
    return n;
}

// Runs at construction, on each text change and in Mostrar; a change of the editor's read-only
// state shows on the buttons at the next of these. The replace methods check that state themselves
// as well.
void tDialogoBuscarRtf::Habilitar() {
    const bool hay = !edBuscar->text().isEmpty();
    const bool editable = !m_editor->isReadOnly();
    BtnSiguiente->setEnabled(hay);
    BtnAnterior->setEnabled(hay);
    BtnReemplazar->setEnabled(hay && editable);
    BtnReemplazarTodo->setEnabled(hay && editable);
}
