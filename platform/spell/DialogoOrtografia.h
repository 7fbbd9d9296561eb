// The spelling dialog: goes through the words of an editor from the start, stops at each one
// the checker does not know, selects it in the editor and offers Change, Change All, Ignore,
// Ignore All, Add and the checker's suggestions. Changes are edits of the document (one undo
// step each). At the end the dialog closes without a message and the editor's cursor goes
// back where it was.
#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextEdit;
class tCorrectorOrtografico;

class tDialogoOrtografia : public QDialog {
    Q_OBJECT

   public:
    tDialogoOrtografia(tCorrectorOrtografico* Corrector, QTextEdit* Editor, QWidget* Parent = nullptr);

    // Starts at the beginning of the document. False when there is nothing to correct (the
    // dialog is then finished already).
    bool Iniciar();
    // The word being offered, empty when finished.
    const QString& Palabra_Actual() const { return m_palabra; }

    // Runs the whole check modally. Returns the number of changes made.
    static int Revisar(tCorrectorOrtografico* Corrector, QTextEdit* Editor, QWidget* Parent = nullptr);

    int Cambios() const { return m_cambios; }

   private:
    void Cambiar();
    void Cambiar_Todo();
    void Ignorar();
    void Ignorar_Todo();
    void Anadir();
    bool Siguiente();
    void Reemplazar(int Inicio, int Longitud, const QString& Nuevo);
    void Terminar();
    void Habilitar();

    QPointer<tCorrectorOrtografico> m_corrector;
    QPointer<QTextEdit> m_editor;
    QLabel* m_lbl_no_encontrada;
    QLineEdit* m_ed_no_encontrada;
    QLineEdit* m_ed_cambiar_a;
    QListWidget* m_lb_sugerencias;
    QPushButton* m_btn_cambiar;
    QPushButton* m_btn_cambiar_todo;
    QPushButton* m_btn_ignorar;
    QPushButton* m_btn_ignorar_todo;
    QPushButton* m_btn_anadir;
    QPushButton* m_btn_cerrar;

    QString m_palabra;
    int m_inicio = -1;      // document position of the word offered
    int m_posicion = 0;     // where the search goes on
    int m_cursor_original = 0;
    int m_cambios = 0;
    QHash<QString, QString> m_cambiar_todo;
};
