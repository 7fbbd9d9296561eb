// The word processor's page setup dialog: paper (a standard size or the user's), orientation,
// the four margins and the distances of the header and footer from the paper's edges, in the
// word processor's unit.
#pragma once

#include "platform/richtext/DatosDocRtf.h"

#include <QDialog>

class QComboBox;
class QRadioButton;
class tMedidaRtf;

class tDialogoPaginaRtf : public QDialog {
    Q_OBJECT
   public:
    explicit tDialogoPaginaRtf(const tPaginaRtf& Pagina, QWidget* Padre = nullptr);
    tPaginaRtf Pagina() const;

    QComboBox* cbPapel;
    tMedidaRtf *edAncho, *edAlto, *edIzquierda, *edDerecha, *edArriba, *edAbajo, *edCabecera, *edPie;
    QRadioButton *rbVertical, *rbHorizontal;

   private:
    void Papel_Elegido(int Indice);
    bool m_cambiando = false;
};

// Runs the dialog; True (with the page changed) when it was confirmed.
bool Dialogo_Pagina_Rtf(QWidget* Padre, tPaginaRtf& Pagina);
