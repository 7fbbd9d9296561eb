// The program's message boxes: every window informs and asks the user through these.
#pragma once

#include "platform/system/TiposBinarios.h"
#include "shell/FormBase.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class QFrame;
class QScreen;
class QLabel;
class QPushButton;
class QWidget;

enum tTipoAviso : uint8_t { taError = 0, taInformacion = 1, taAdvertencia = 2, taConfirmacion = 3 };
enum tBotonesAviso : uint8_t { tbSiNo = 0, tbAceptarCancelar = 1, tbAceptar = 2 };

// The caption: Titulo when not empty, else the kind's name ("Error" for an unknown kind).
QString Titulo_Aviso(const QString& Titulo, uint8_t Tipo);
// Informs with a single accept button (which also answers Escape).
void Avisar(const QString& Titulo, const QString& Mensaje, uint8_t Tipo);
// Asks; True when the first button (Yes or Accept) closed the box.
bool Confirmar(const QString& Titulo, const QString& Mensaje, bool Cancelar_Defecto, uint8_t Tipo, uint8_t Botones);
bool Mostrar_Aviso(const QString& Titulo, const QString& Mensaje, bool Cancelar_Defecto, uint8_t Tipo,
                   uint8_t Botones);

// Unattended runs (scripts, the test suite): when the environment variable
// TEVO_AVISOS_DESATENDIDOS is set, no box is shown; its caption and message are written to the
// standard error output and the default button answers.
bool Avisos_Desatendidos();

// Error and Warning boxes beep; any kind outside the four known ones is shown as an error.
bool Aviso_Con_Pitido(uint8_t Tipo);

// The colour of the message text, handed over by the start-up from the configuration (a Windows
// colour 0x00BBGGRR; CLR_NINGUNO keeps the label's own colour). Navy until then.
constexpr uint32_t CLR_NINGUNO = 0x1FFFFFFF;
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
tDisposicionAviso Calcular_Disposicion_Aviso(int Ancho_Natural, int Alto_Natural, int Alto_Ajustado,
                                             int Alto_Inicial, bool Con_Retorno);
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

   protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

   private:
    bool fPrimerPintado = false;  // the first paint has placed the box on its monitor
    bool fAceptarEsCancelar = false;  // Escape answers BtnAceptar (single-button boxes)
    QScreen* Monitor_Destino = nullptr;
};
