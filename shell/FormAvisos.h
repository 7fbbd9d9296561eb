// The window of the program's message box and the arithmetic of its layout. The start-up hands
// the box to the message seam (base/Avisos.h) with Instalar_Caja_Avisos_Programa; beyond that
// only tests that look at the window itself need this header.
#pragma once

#include "base/Avisos.h"
#include "shell/FormBase.h"

#include "platform/system/TiposBinarios.h"

#include <QString>

class QScrollArea;

class QFrame;
class QScreen;
class QLabel;
class QPushButton;
class QWidget;

// Hands the program's own box to the message seam: from then on Avisar and Confirmar show it
// (unless a handler is installed). Stay-on-top windows step back while it is up.
void Instalar_Caja_Avisos_Programa();

// The window a box goes in front of: the active modal window, else the active window, else the
// main window; none while none of them is shown (the program in the tray, at start-up).
QWidget* Ventana_Padre_Aviso();

// The colour of the message text, handed over by the start-up from the configuration (a Windows
// colour 0x00BBGGRR; CLR_NINGUNO keeps the label's own colour). Navy until then.
void Usar_Color_Mensaje_Avisos(const tEntero* Color);

// Where the box's parts go, computed from the message label's measures.
struct tDisposicionAviso {
    Qt::Alignment Alineacion;
    bool Ajuste_Linea = false;  // word wrap
    int Ancho_Formulario = 0, Alto_Formulario = 0;
    int Etiqueta_X = 0, Etiqueta_Y = 0, Etiqueta_Ancho = 0, Etiqueta_Alto = 0;
    int Icono_X = 0, Icono_Y = 0;
};
// Ancho_Natural/Alto_Natural: the label's size on one line per paragraph; Alto_Ajustado: its
// height when wrapped at 500 pixels; Alto_Inicial: its height before it got the message.
// Alto_Botonera: the button panel's height; Ancho_Minimo: the width the buttons need (a larger
// font makes both grow, and the box grows with them rather than cutting its buttons).
tDisposicionAviso Calcular_Disposicion_Aviso(int Ancho_Natural, int Alto_Natural, int Alto_Ajustado,
                                             int Alto_Inicial, bool Con_Retorno, int Alto_Botonera = 48,
                                             int Ancho_Minimo = 0);
// Half of Valor to the nearest integer, halves to even (the box's layout rounds that way).
int Mitad_Redondeada(int Valor);

// The box window itself, built by Mostrar_Aviso.
class TFormAvisos : public tFormBaseDialogo {
    Q_OBJECT
   public:
    static constexpr int ANCHO_CLIENTE = 352, ALTO_CLIENTE = 123, ALTO_BOTONERA = 48, ANCHO_BORDE = 4,
                         LADO_ICONO = 38, ANCHO_BOTON = 100, ALTO_BOTON = 30, SEPARACION_BOTONES = 40;

    explicit TFormAvisos(QWidget* parent = nullptr);
    // Steps 2 to 10 of the box: caption, message, layout, icon, buttons, default button.
    void Preparar(const QString& Titulo, const QString& Mensaje, bool Cancelar_Defecto, uint8_t Tipo,
                  uint8_t Botones);

    QFrame* PanelDatos = nullptr;
    QWidget* Shader = nullptr;
    QLabel* LblMensaje = nullptr;
    QLabel* ImgIcono = nullptr;
    QFrame* PnlBotones = nullptr;
    QPushButton* BtnAceptar = nullptr;
    QPushButton* BtnCancelar = nullptr;

    // Messages use a lone carriage return as line break; this is the text as the box shows it.
    static QString Texto_Mostrado(const QString& Mensaje);

   protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

   private:
    bool fPrimerPintado = false;  // the first paint has placed the box on its monitor
    bool fAceptarEsCancelar = false;  // Escape answers BtnAceptar (single-button boxes)
    QScreen* Monitor_Destino = nullptr;
    // Holds the message when it is taller than the screen allows (created then).
    QScrollArea* m_desplazamiento = nullptr;
};
