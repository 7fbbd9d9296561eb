// The small modal editor behind the "..." button of a memo cell: the whole text, read-only when
// the view does not edit.
#pragma once
#include <QDialog>

class QPlainTextEdit;

class tDialogoMemoGrid : public QDialog {
    Q_OBJECT
   public:
    tDialogoMemoGrid(const QString& Titulo, const QString& Texto, bool Solo_Lectura, QWidget* Padre = nullptr);
    QString Texto() const;
    bool Modificado() const;
    QPlainTextEdit* Editor() const { return m_editor; }

   private:
    QPlainTextEdit* m_editor;
    QString m_original;
};
