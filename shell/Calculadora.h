// The desk calculator window: a non-modal window above the program's windows with a display,
// the last operation's panels, memory and constant indicators, and the keypad. Its working lives
// in tEstadoCalculadora; the window turns keys, clicks and the clipboard into its calls and shows
// its state after each one. It keeps memory, constant, display and panels while hidden.
#pragma once

#include "shell/CalculadoraEstado.h"
#include "shell/FormBase.h"

#include <QDialog>
#include <map>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

// The calculator's help context: 0 until the main window sets it.
extern int Contexto_Ayuda_Calculadora;

class TFmCalculadora : public tFormBaseDialogo {
    Q_OBJECT
   public:
    explicit TFmCalculadora(QWidget* Padre = nullptr);

    // Shows Valor in the display; 0 empties it.
    void SetValor(double Valor);
    tEstadoCalculadora& Estado() { return m_estado; }
    // A fresh calculator writing Separador as the decimal separator (the locale's by default).
    void Usar_Separador(QChar Separador);
    // Shows the state on the panels (after every key; tests that drive the state call it).
    void Mostrar_Estado();

    QLabel *PnlDisplay = nullptr, *PnlOperando1 = nullptr, *PnlOperando2 = nullptr, *PnlOperacion = nullptr,
           *PnlOperacionNueva = nullptr, *PnlMemoria = nullptr, *PnlConstante = nullptr;
    QPushButton *BtnPunto = nullptr, *BtnSigno = nullptr, *BtnSumar = nullptr, *BtnRestar = nullptr,
                *BtnMultiplicar = nullptr, *BtnDividir = nullptr, *BtnPorcentaje = nullptr, *BtnIgual = nullptr,
                *BtnInverso = nullptr, *BtnRaizCuadrada = nullptr, *BtnBorrar = nullptr, *BtnBorrarTodo = nullptr,
                *BtnRetroceso = nullptr, *BtnMS = nullptr, *BtnMR = nullptr, *BtnMC = nullptr, *BtnMSumar = nullptr,
                *BtnMRestar = nullptr, *BtnMMultiplicar = nullptr, *BtnMDividir = nullptr, *BtnKS = nullptr,
                *BtnKR = nullptr, *BtnKC = nullptr, *BtnKSumar = nullptr, *BtnKRestar = nullptr,
                *BtnKMultiplicar = nullptr, *BtnKDividir = nullptr, *BtnConvMonedaPropia = nullptr,
                *BtnConvMonedaDivisa = nullptr, *BtnEnviar = nullptr, *BtnCancelar = nullptr;
    QPushButton* BtnNum[10] = {};
    QMenu* PopupMenu = nullptr;
    QAction *OpcCopiar = nullptr, *Pegar1 = nullptr;

    void Copiar();
    void Pegar();

   protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* E) override;
    void keyReleaseEvent(QKeyEvent* E) override;
    void contextMenuEvent(QContextMenuEvent* E) override;

   private:
    QPushButton* Tecla(const char* Nombre, const QString& Texto, std::function<void()> Accion);
    void Preparar_Monedas();
    tEstadoCalculadora m_estado;
};
