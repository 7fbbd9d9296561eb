// The word processor's find and replace window: finds a text in the edited area forwards or
// backwards, matching case and whole words when asked, going on from the other end of the text
// once; replaces the found text and moves to the next one, or replaces every occurrence as one
// step that a single undo takes back. It stays open beside the document while the user works.
#pragma once

#include <QDialog>
#include <QTextDocument>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class tDialogoBuscarRtf : public QDialog {
    Q_OBJECT
   public:
    tDialogoBuscarRtf(QTextEdit* Editor, QWidget* Padre = nullptr);

    // Shows the window for finding only or for replacing too, with the selected text (one
    // line) as the text to find, and focuses the text to find.
    void Mostrar(bool Reemplazar);
    bool Modo_Reemplazar() const { return m_reemplazar; }

    // Selects the next (or the previous) occurrence from the cursor; at the end of the text it
    // goes on from the other end. False, the selection as it was, when the text is not there.
    bool Buscar(bool Atras = false);
    // Replaces the selection when it is an occurrence of the text, then finds the next one.
    // False when nothing was replaced.
    bool Reemplazar();
    // Replaces every occurrence in the edited area as one undo step; how many were replaced.
    int Reemplazar_Todo();

    QLineEdit* edBuscar = nullptr;
    QLineEdit* edReemplazar = nullptr;
    QLabel* LblReemplazar = nullptr;
    QCheckBox* chbMayusculas = nullptr;
    QCheckBox* chbPalabras = nullptr;
    QPushButton *BtnSiguiente = nullptr, *BtnAnterior = nullptr, *BtnReemplazar = nullptr,
                *BtnReemplazarTodo = nullptr, *BtnCerrar = nullptr;
    // What the last command found or did ("Text not found", "3 replacements").
    QLabel* LblEstado = nullptr;

   private:
    QTextDocument::FindFlags Opciones(bool Atras) const;
    bool Es_Ocurrencia(const class QTextCursor& Seleccion) const;
    void Habilitar();
    QTextEdit* m_editor;
    bool m_reemplazar = false;
};
