/*
 * Walks through an editor's document and lets the user settle each unknown word. Iniciar resets
 * the state and calls Siguiente, which either stops at a word and fills the dialog or ends through
 * Terminar. The handlers of the word buttons act on m_palabra and call Siguiente again. m_inicio,
 * m_posicion and m_cursor_original are document positions, so they have to be kept in step with
 * each replacement.
 */
#include "platform/spell/DialogoOrtografia.h"

#include "platform/spell/CorrectorOrtografico.h"
#include "platform/spell/PalabrasTexto.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

tDialogoOrtografia::tDialogoOrtografia(tCorrectorOrtografico* Corrector, QTextEdit* Editor, QWidget* Parent)
    : QDialog(Parent), m_corrector(Corrector), m_editor(Editor) {
    setObjectName(QStringLiteral("FormOrtografia"));
    setWindowTitle(tr("Spelling"));
    auto crear_boton = [this](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        // Push buttons in a dialog are auto-default, so without this Enter in the edit field would
        // press one of them.
        b->setAutoDefault(false);
        return b;
    };
    m_lbl_no_encontrada = new QLabel(tr("Not in dictionary:"), this);
    m_lbl_no_encontrada->setObjectName(QStringLiteral("LblNoEncontrada"));
    m_ed_no_encontrada = new QLineEdit(this);
    m_ed_no_encontrada->setObjectName(QStringLiteral("edNoEncontrada"));
    m_ed_no_encontrada->setReadOnly(true);
    auto* lbl_cambiar = new QLabel(tr("Change to:"), this);
    lbl_cambiar->setObjectName(QStringLiteral("LblCambiarA"));
    m_ed_cambiar_a = new QLineEdit(this);
    m_ed_cambiar_a->setObjectName(QStringLiteral("edCambiarA"));
    auto* lbl_sugerencias = new QLabel(tr("Suggestions:"), this);
    lbl_sugerencias->setObjectName(QStringLiteral("LblSugerencias"));
    m_lb_sugerencias = new QListWidget(this);
    m_lb_sugerencias->setObjectName(QStringLiteral("lbSugerencias"));
    m_btn_ignorar = crear_boton("BtnIgnorar", tr("&Ignore"));
    m_btn_ignorar_todo = crear_boton("BtnIgnorarTodo", tr("I&gnore All"));
    m_btn_anadir = crear_boton("BtnAnadir", tr("&Add"));
    m_btn_cambiar = crear_boton("BtnCambiar", tr("&Change"));
    m_btn_cambiar_todo = crear_boton("BtnCambiarTodo", tr("Change A&ll"));
    m_btn_cerrar = crear_boton("BtnCerrar", tr("Close"));

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(m_lbl_no_encontrada, 0, 0);
    rejilla->addWidget(m_ed_no_encontrada, 0, 1);
    rejilla->addWidget(lbl_cambiar, 1, 0);
    rejilla->addWidget(m_ed_cambiar_a, 1, 1);
    rejilla->addWidget(lbl_sugerencias, 2, 0, Qt::AlignTop);
    rejilla->addWidget(m_lb_sugerencias, 2, 1);
    auto* botones = new QVBoxLayout;
    for (QPushButton* b : {m_btn_ignorar, m_btn_ignorar_todo, m_btn_anadir, m_btn_cambiar, m_btn_cambiar_todo})
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(m_btn_cerrar);
    rejilla->addLayout(botones, 0, 2, 3, 1);

    connect(m_btn_cambiar, &QPushButton::clicked, this, &tDialogoOrtografia::Cambiar);
    connect(m_btn_cambiar_todo, &QPushButton::clicked, this, &tDialogoOrtografia::Cambiar_Todo);
    connect(m_btn_ignorar, &QPushButton::clicked, this, &tDialogoOrtografia::Ignorar);
    connect(m_btn_ignorar_todo, &QPushButton::clicked, this, &tDialogoOrtografia::Ignorar_Todo);
    connect(m_btn_anadir, &QPushButton::clicked, this, &tDialogoOrtografia::Anadir);
    connect(m_btn_cerrar, &QPushButton::clicked, this, &tDialogoOrtografia::Terminar);
    connect(m_lb_sugerencias, &QListWidget::currentTextChanged, m_ed_cambiar_a, &QLineEdit::setText);
    connect(m_lb_sugerencias, &QListWidget::itemDoubleClicked, this, &tDialogoOrtografia::Cambiar);
    connect(m_ed_cambiar_a, &QLineEdit::textChanged, this, &tDialogoOrtografia::Habilitar);
    // No word is offered yet, so this starts the dialog with its word buttons disabled.
    Habilitar();
}

bool tDialogoOrtografia::Iniciar() {
    if (!m_editor || !m_corrector) {
        Terminar();
        return false;
    }
    // Kept now because Siguiente moves the editor's cursor to select words; Terminar puts it back.
    m_cursor_original = m_editor->textCursor().position();
    m_posicion = 0;
    m_cambios = 0;
    return Siguiente();
}

int tDialogoOrtografia::Revisar(tCorrectorOrtografico* Corrector, QTextEdit* Editor, QWidget* Parent) {
    tDialogoOrtografia d(Corrector, Editor, Parent);
    // When Iniciar returns false, Terminar has already run, and exec would show an empty dialog
    // and wait.
    if (d.Iniciar()) d.exec();
    return d.Cambios();
}

void tDialogoOrtografia::Habilitar() {
    const bool hay = !m_palabra.isEmpty();
    // A read-only editor rules out changes only; ignoring and adding words stay possible.
    const bool editable = hay && m_editor && !m_editor->isReadOnly();
    const bool destino = !m_ed_cambiar_a->text().isEmpty() && m_ed_cambiar_a->text() != m_palabra;
    m_btn_cambiar->setEnabled(editable && destino);
    m_btn_cambiar_todo->setEnabled(editable && destino);
    m_btn_ignorar->setEnabled(hay);
    m_btn_ignorar_todo->setEnabled(hay);
    m_btn_anadir->setEnabled(hay);
}

void tDialogoOrtografia::Reemplazar(int Inicio, int Longitud, const QString& Nuevo) {
    QTextCursor c(m_editor->document());
    c.setPosition(Inicio);
    c.setPosition(Inicio + Longitud, QTextCursor::KeepAnchor);
    c.beginEditBlock();
    c.insertText(Nuevo);  // keeps the character format of the word replaced
    c.endEditBlock();
    ++m_cambios;
    // A cursor after the start moves with the text: at 20, with 3 characters at 10 replaced by 5,
    // it goes to 22. One inside the word never lands before its start: at 14, with 6 characters at
    // 10 replaced by 1, the sum gives 9 and qMax makes it 10.
    if (m_cursor_original > Inicio) m_cursor_original = qMax(Inicio, m_cursor_original + int(Nuevo.size()) - Longitud);
}

// Finds the next word the checker does not know, from m_posicion on; words with a Change All
// replacement are changed on the way.
bool tDialogoOrtografia::Siguiente() {
    m_palabra.clear();
    m_inicio = -1;
    QTextDocument* doc = m_editor ? m_editor->document() : nullptr;
    if (!doc || !m_corrector) {
        Terminar();
        return false;
    }
    for (QTextBlock b = doc->findBlock(m_posicion); b.isValid(); b = b.next()) {
        // A copy taken before any change in this block, so the word offsets below refer to the old
        // text and need desplazamiento added.
        const QString texto = b.text();
        int desplazamiento = 0;  // how much the changes made in this block moved the words after them
        for (const tPalabraTexto& p : Palabras_Texto(texto)) {
            // In a block at 100, a word at offset 8 after a 3-letter word changed to 4 letters
            // starts at 100 + 8 + 1 = 109.
            const int inicio = b.position() + p.Inicio + desplazamiento;
            // The search may resume in the middle of a block; words that start before m_posicion
            // were dealt with already.
            if (inicio < m_posicion || !p.Revisable) continue;
            const QString palabra = texto.mid(p.Inicio, p.Longitud);
            // Asked afresh for each word, so one just ignored or added passes here without a list
            // of its own in the dialog.
            if (m_corrector->Es_Correcta(palabra)) continue;
            // The key is the exact word: a replacement stored for "teh" does not touch "Teh".
            const auto cambio = m_cambiar_todo.constFind(palabra);
            if (cambio != m_cambiar_todo.constEnd() && m_editor && !m_editor->isReadOnly()) {
                Reemplazar(inicio, p.Longitud, *cambio);
                desplazamiento += int(cambio->size()) - p.Longitud;
                continue;
            }
            m_palabra = palabra;
            m_inicio = inicio;
            // Set past the word already, so Ignorar only has to call Siguiente.
            m_posicion = inicio + p.Longitud;
            QTextCursor c(doc);
            c.setPosition(inicio);
            c.setPosition(inicio + p.Longitud, QTextCursor::KeepAnchor);
            m_editor->setTextCursor(c);
            m_ed_no_encontrada->setText(palabra);
            const QStringList sugerencias = m_corrector->Sugerencias(palabra);
            m_lb_sugerencias->clear();
            m_lb_sugerencias->addItems(sugerencias);
            // Selecting the first suggestion fills the edit field through currentTextChanged. With
            // none, the field gets the word itself, which keeps Change disabled until the user
            // edits it.
            if (!sugerencias.isEmpty())
                m_lb_sugerencias->setCurrentRow(0);
            else
                m_ed_cambiar_a->setText(palabra);
            // Needed even though textChanged calls it: that signal stays silent when the field's
            // text remains the same, while m_palabra is new.
            Habilitar();
            return true;
        }
    }
    Terminar();
    return false;
}

void tDialogoOrtografia::Terminar() {
    // With no word on offer, the button handlers return at once if they are called after the end.
    m_palabra.clear();
    m_inicio = -1;
    m_ed_no_encontrada->clear();
    m_lb_sugerencias->clear();
    Habilitar();
    if (m_editor) {
        QTextCursor c(m_editor->document());
        // characterCount includes the final paragraph separator, so "abc" counts 4 and its last
        // cursor position is 3. The bound matters if the document became shorter in the meantime.
        c.setPosition(qBound(0, m_cursor_original, m_editor->document()->characterCount() - 1));
        m_editor->setTextCursor(c);
    }
    done(QDialog::Accepted);
}

void tDialogoOrtografia::Cambiar() {
    const QString nuevo = m_ed_cambiar_a->text();
    if (m_palabra.isEmpty() || nuevo.isEmpty() || !m_editor || m_editor->isReadOnly()) return;
    QTextCursor c(m_editor->document());
    c.setPosition(m_inicio);
    c.setPosition(m_inicio + int(m_palabra.size()), QTextCursor::KeepAnchor);
    if (c.selectedText() != m_palabra) {  // the text moved under the dialog: look again from there
        m_posicion = m_inicio;
        Siguiente();
        return;
    }
    Reemplazar(m_inicio, int(m_palabra.size()), nuevo);
    // Goes on after the new text, so a replacement the checker does not know either is not offered
    // again.
    m_posicion = m_inicio + int(nuevo.size());
    Siguiente();
}

void tDialogoOrtografia::Cambiar_Todo() {
    const QString nuevo = m_ed_cambiar_a->text();
    if (m_palabra.isEmpty() || nuevo.isEmpty()) return;
    // Stored before Cambiar, because Cambiar runs Siguiente, which applies it to the words further
    // on. Places already passed are not revisited.
    m_cambiar_todo.insert(m_palabra, nuevo);
    Cambiar();
}

void tDialogoOrtografia::Ignorar() {
    if (m_palabra.isEmpty()) return;
    // Nothing is remembered, so the same word stops the search again at its next occurrence.
    Siguiente();
}

void tDialogoOrtografia::Ignorar_Todo() {
    if (m_palabra.isEmpty()) return;
    // Goes to the shared checker, so the word is also accepted outside this dialog, and Siguiente
    // passes over its other occurrences.
    m_corrector->Ignorar(m_palabra);
    Siguiente();
}

void tDialogoOrtografia::Anadir() {
    if (m_palabra.isEmpty()) return;
    // The result is not used: a failed save is logged by the checker, and the word still counts as
    // known for the session.
    m_corrector->Anadir(m_palabra);
    Siguiente();
}
