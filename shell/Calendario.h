// The date picker window: a month grid with arrows that step a month or a year (repeating while
// held), lists to jump to a month or a year, a button for today, and OK and Cancel. A double
// click on a day accepts it.
#pragma once

#include "shell/FormBase.h"

#include <QDate>
#include <QDialog>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class tCalendario2000;
class tRepButton;

class TFmCalendario : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFmCalendario(QWidget* Padre = nullptr);

    void SetFecha(const QDate& Fecha);
    QDate GetFecha() const;

    tCalendario2000* Cal2000 = nullptr;
    QFrame* PanelFecha = nullptr;
    QLabel* LblFecha = nullptr;
    tRepButton* BtnMesAnt = nullptr;
    tRepButton* BtnMesSig = nullptr;
    tRepButton* BtnAnoAnt = nullptr;
    tRepButton* BtnAnoSig = nullptr;
    QPushButton* BtnMes = nullptr;
    QPushButton* BtnAnio = nullptr;
    QListWidget* lbMeses = nullptr;
    QListWidget* lbAnios = nullptr;
    QPushButton* BtnFechaHoy = nullptr;
    QPushButton* BtnAceptar = nullptr;
    QPushButton* BtnCancelar = nullptr;

   protected:
    void FormShow() override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

   private:
    void Cerrar_Listas();
    void Alternar_Lista(QPushButton* Boton, QListWidget* Lista, QPushButton* Otro, QListWidget* Otra);
    void Confirmar_Lista(QListWidget* Lista);
    void Mostrar_Fecha();
    void Aceptar();
    // The key after "&" in a caption, upper-cased (null when none).
    static QChar Tecla_Rapida(const QString& Texto);
};
