// The memo viewer: one memo field of the current record in a large modal window, where it is
// read, searched (whole words, case), printed through the report preview and, while the record
// is being edited, edited; what was changed goes back to the calling control on close.
#pragma once
#include "shell/FormBase.h"

#include <QPointer>

class QAction;
class QCheckBox;
class QDialog;
class QLineEdit;
class QTextEdit;
class QToolBar;
class tFuenteDatos;
class tInforme;

class TFormVerMemo : public tFormBaseDialogo {
    Q_OBJECT
   public:
    TFormVerMemo(QWidget* Control, tFuenteDatos* Fuente, const QString& Campo, const QString& Campo_Titulo);
    ~TFormVerMemo() override;

    QToolBar* tbPrincipal;
    QLineEdit* edDescripcion;
    // The memo ("DbMemo"): plain text in a rich-text control, so the spell checker works on it.
    QTextEdit* Memo() const;
    QAction *AccBuscar, *AccRepBuscar, *AccImprimir, *AccCerrar;
    // The find dialog and its choices.
    QDialog* FindDialog;
    QLineEdit* edBuscar;
    QCheckBox* chkPalabra;
    QCheckBox* chkMayusculas;

    bool Editable() const { return m_editable; }
    bool Cambiado() const { return m_cambiado; }

    // Where Buscado next occurs in Texto from Desde on; -1 when nowhere. Palabra: only whole words
    // (not inside a longer word); Mayusculas: the case must match.
    static int Buscar_Texto(const QString& Texto, const QString& Buscado, int Desde, bool Palabra, bool Mayusculas);
    // A search with the find dialog's text and choices: the first from the start of the text, a
    // repeated one from one character after the start of the selection. True when found (and selected).
    bool Buscar(bool Repetir);
    // The report of the memo: the page header, the record's title, and the memo's lines wrapped
    // at the page's width.
    std::shared_ptr<tInforme> Informe_Memo() const;

   protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* E) override;
    bool eventFilter(QObject* O, QEvent* E) override;
    void reject() override;

   private:
    void Cerrar();
    QPointer<QWidget> m_control;
    tFuenteDatos* m_fuente;
    QString m_campo, m_campo_titulo, m_etiqueta, m_plural;
    quint8 m_funcion = 0;
    bool m_editable = false;
    bool m_cambiado = false;
    bool m_cargando = true;
    bool m_cerrado = false;
    QString m_texto_maximizar;
    QTextEdit* m_memo = nullptr;
    bool m_busco_antes = false;  // a search was made with the dialog's text
};

// Shows the memo field of the current record in the viewer (modal) and frees it.
void Ver_Memo(QWidget* Control, tFuenteDatos* Fuente, const QString& Campo, const QString& Campo_Titulo);
// The shared memo menu's "Maximize" and the memo double click: the viewer on a data-aware memo
// or rich edit, with its own data source and field and the title field of its dataset's function;
// inside the viewer the same command closes it.
void Ver_Memo_Control(QWidget* Control);
