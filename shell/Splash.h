// The splash window: the program's title while it starts. A plain window, not a tFormBase: it is
// never translated and keeps no saved position.
#pragma once

#include <QLoggingCategory>
#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QTimer;

class TFormSplash : public QWidget {
    Q_OBJECT
   public:
    static constexpr int ANCHO = 600, ALTO = 350, INTERVALO_TIMER = 3000, PASO_ESPERA = 250;

    explicit TFormSplash(QWidget* parent = nullptr);
    ~TFormSplash() override;

    // Fills the title and the legal line, shows the window and paints it at once.
    void Mostrar(const QString& Titulo, const QString& Aviso_Legal);
    // Lets the splash finish its time: while it is visible, waits in steps of 250 ms (pending
    // events processed) for at most the timer's interval; then hides it. Only the start-up
    // tests, with TEVO_PRUEBA_SPLASH_SIN_ESPERA=1 in the environment, hide it without waiting.
    void Ocultar();

    // The wait of one step; tests drive the steps themselves.
    std::function<void(int Milisegundos)> Esperar;
    // Steps waited by the last Ocultar.
    int Pasos_Ultima_Espera() const { return m_pasos; }

    QLabel* LblTitulo = nullptr;
    QLabel* LblCopyright = nullptr;
    QLabel* LblTevoSoft = nullptr;
    QLabel* LblWeb = nullptr;
    QFrame* Linea = nullptr;
    QTimer* Timer = nullptr;

   protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

   private:
    int m_pasos = 0;
};

// Start-up timing (the splash shown and gone, the start module's list first painted with its
// rows): quiet by default, for measuring how soon a large collection shows after the splash.
Q_DECLARE_LOGGING_CATEGORY(lcArranque)

// The splash of this run, while it exists (the main window hides it after start-up).
extern TFormSplash* FormSplash;
