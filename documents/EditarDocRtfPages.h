// The print-pages dialog of the document editor: all pages, the current page or a page list
// ("1, 3, 5, 8-13"), the number of copies, all, even or odd pages, and mirrored margins for
// binding. The page list is checked before the dialog closes: a list that names no page of
// the document is refused with the part that is wrong, and the dialog stays.
#pragma once

#include "platform/richtext/PaginacionRtf.h"
#include "shell/FormBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFormEditarDocRtfPages : public tFormBaseDialogo {
    Q_OBJECT
   public:
    // Paginas: the document's page count, against which the page list is checked.
    explicit TFormEditarDocRtfPages(QWidget* Padre = nullptr, int Paginas = 1);

    // The choices into a control's print parameters; Pagina_Actual counts from 1.
    void Poner_Parametros(tParametrosImpresionRtf& Parametros, int Pagina_Actual) const;
    // Back to all pages, one copy, all sides, no mirroring (every show).
    void Reiniciar();

    QGroupBox *gbPages, *gbOptions;
    QRadioButton *rbAllPages, *rbCurrentPage, *rbSelectedPages;
    QLineEdit* edPages;
    QComboBox *cbCopies, *cbPageSides;
    QCheckBox* chbMirror;
    QPushButton *Button1, *Button2;

   public Q_SLOTS:
    void accept() override;

   protected:
    void FormShow() override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

   private:
    void Elegir_Paginas();
    int m_paginas;
};
