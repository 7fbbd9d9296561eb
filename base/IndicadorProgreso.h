// How far a long piece of work has come, as the layers below the windows report it. The work
// asks for the window its kind of work has; the windows' layer hands over the routine that opens
// them at start-up. Without it (a program or test with no windows) the work runs with an
// indicator that only keeps its numbers.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class tIndicadorProgreso {
   public:
    virtual ~tIndicadorProgreso() = default;
    virtual void Limites(int Minimo, int Maximo);
    // The bar's position, kept within its bounds; a window shows it at once.
    virtual void Posicion(int Valor);
    int Posicion() const { return m_posicion; }
    int Minimo() const { return m_minimo; }
    int Maximo() const { return m_maximo; }
    // One step more: the position plus one.
    void Avanzar() { Posicion(m_posicion + 1); }
    // The step Texto begins: Incremento is added to the position (a window without a line for
    // the step shows only the bar).
    virtual void Paso(const QString& Texto, int Incremento);
    // The user asked to stop (a window with a cancel button).
    virtual bool Cancelado() const { return false; }

   private:
    int m_minimo = 0, m_maximo = 100, m_posicion = 0;
};

// The windows a piece of work below the windows may ask for.
enum class tVentanaProgreso : uint8_t {
    General,        // the program's progress window over the active window, with a cancel button
    Estructura_Bd,  // the tables brought to the program's structure (cannot be closed meanwhile)
    Paquete_Datos,  // packing or unpacking the encrypted data
};

// Opens the window of that kind with its caption and text; it closes when the indicator goes.
using tAbrirProgreso =
    std::function<std::unique_ptr<tIndicadorProgreso>(tVentanaProgreso Ventana, const QString& Titulo, const QString& Info)>;

void Instalar_Ventanas_Progreso(tAbrirProgreso Abrir);
// Never null: without the windows' routine, an indicator without a window.
std::unique_ptr<tIndicadorProgreso> Abrir_Progreso(tVentanaProgreso Ventana, const QString& Titulo = QString(),
                                                   const QString& Info = QString());
