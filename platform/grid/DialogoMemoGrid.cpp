// The memo cell's text editor.
#include "platform/grid/DialogoMemoGrid.h"

#include "platform/grid/TextosGrid.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Shows one text in a plain editor and keeps a second copy of it, as given, for comparison. Texto
// and Modificado read the editor live, so a caller can ask after the dialog has closed, whichever
// button ended it; nothing is written back from here.
tDialogoMemoGrid::tDialogoMemoGrid(const QString& Titulo, const QString& Texto, bool Solo_Lectura, QWidget* Padre)
    : QDialog(Padre), m_original(Texto) {
    setObjectName(QStringLiteral("DialogoMemoGrid"));
    setWindowTitle(Titulo.isEmpty() ? TextosGrid::Titulo_Memo() : Titulo);
    auto* l = new QVBoxLayout(this);
    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("Texto"));
    m_editor->setPlainText(Texto);
    m_editor->setReadOnly(Solo_Lectura);
    l->addWidget(m_editor);
    // Read-only leaves just Close, which carries the reject role and so ends the dialog through
    // reject, like Cancel.
    auto* b = new QDialogButtonBox(Solo_Lectura ? QDialogButtonBox::Close : QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    b->setObjectName(QStringLiteral("Botones"));
    // button() gives null for a button the box was not made with, so each caption is set only
    // where its button exists.
    if (QPushButton* ok = b->button(QDialogButtonBox::Ok)) ok->setText(TextosGrid::Aceptar());
    if (QPushButton* c = b->button(QDialogButtonBox::Cancel)) c->setText(TextosGrid::Cancelar());
    if (QPushButton* c = b->button(QDialogButtonBox::Close)) c->setText(TextosGrid::Cerrar());
    connect(b, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(b, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(b);
    resize(420, 300);
}

QString tDialogoMemoGrid::Texto() const { return m_editor->toPlainText(); }
// Compares contents, not the editor's own modified flag, so typing alone does not make it true.
bool tDialogoMemoGrid::Modificado() const { return m_editor->toPlainText() != m_original; }
