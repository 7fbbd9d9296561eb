// The window that compacts or repairs every table of the open database on the user's request:
// a warning, a start question, a progress bar, and no way to close it while the work runs (an
// interrupted compaction could leave the tables half done).
#pragma once

#include "shell/FormTrabajoDatos.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

class TFormReindexarBD : public tFormTrabajoDatos {
    Q_OBJECT
   public:
    enum tModo : quint8 { mrNinguno = 0, mrCompactar = 1, mrReparar = 2 };

    explicit TFormReindexarBD(QWidget* Padre = nullptr);

    // Set the window up for one task and show it modally; the modal result.
    int Compactar_Bases_Datos();
    int Reparar_Bases_Datos();
    // The same set-up without showing the window (the two above use them).
    void Preparar_Compactar();
    void Preparar_Reparar();

    quint8 Modo() const { return fModo; }

    QFrame* PanelInfo = nullptr;
    QLabel* LblInfo = nullptr;
    QPushButton* BtnAceptar = nullptr;

   protected:
    void FormShow() override;

   private:
    void BtnAceptarClick();
    quint8 fModo = mrNinguno;
    bool fPreguntar = false;
};
