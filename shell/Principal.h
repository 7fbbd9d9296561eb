// The collection manager's main window: its life from creation through the first showing and
// the post-start message to the close and destruction of the program.
#pragma once

#include <QMainWindow>

class TFormPrincipal : public QMainWindow {
    Q_OBJECT
   public:
    explicit TFormPrincipal(QWidget* parent = nullptr);
    ~TFormPrincipal() override;

    // The shut-down steps; runs at most once.
    void Terminar_Programa();
    // Copies the window's normal-state bounds into the configuration.
    void Guardar_Posicion();

    bool Mostrado() const { return fMostrado; }
    bool Listo() const { return fListo; }
    bool Cerrando() const { return fCerrando; }

    // Closes without any question (forced close, end of the desktop session).
    bool fCierreForzado = false;
    bool fFinSesion = false;
    // The start-up table-format step converted tables.
    bool fFormatoConvertido = false;
    bool fPosicionConocida = false;
    bool fCalculadoraIniciada = false;
    bool fBlocNotasIniciado = false;
    // The tray menu is offered only while this is 0.
    int iBandejaOcupada = 1;

   protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

   private:
    bool FormCloseQuery();
    void FormClose();
    void Mensaje_Inicio_Programa();
    void Mensaje_Activar_Instancia();
    void Colocar_Ventana();

    bool fPrimeraVez = false;
    bool fMostrado = false;
    bool fListo = false;
    bool fCerrando = false;
    bool fTerminado = false;
    bool fMaximizarPendiente = false;
};

extern TFormPrincipal* FormPrincipal;
