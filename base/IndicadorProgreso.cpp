// How far a long piece of work has come.
#include "base/IndicadorProgreso.h"

#include <algorithm>

void tIndicadorProgreso::Limites(int Minimo, int Maximo) {
    m_minimo = Minimo;
    // Reversed bounds collapse to one value, so (10, 5) becomes 10 to 10; std::clamp requires a
    // minimum no greater than the maximum.
    m_maximo = std::max(Minimo, Maximo);
    m_posicion = std::clamp(m_posicion, m_minimo, m_maximo);
}

void tIndicadorProgreso::Posicion(int Valor) { m_posicion = std::clamp(Valor, m_minimo, m_maximo); }

// Goes through the virtual Posicion, so a derived window that overrides it sees steps too.
void tIndicadorProgreso::Paso(const QString&, int Incremento) { Posicion(m_posicion + Incremento); }

namespace {
tAbrirProgreso& Abrir() {
    static tAbrirProgreso a;
    return a;
}
}  // namespace

void Instalar_Ventanas_Progreso(tAbrirProgreso A) { Abrir() = std::move(A); }

std::unique_ptr<tIndicadorProgreso> Abrir_Progreso(tVentanaProgreso Ventana, const QString& Titulo, const QString& Info) {
    if (Abrir())
        if (auto v = Abrir()(Ventana, Titulo, Info)) return v;
    return std::make_unique<tIndicadorProgreso>();
}
