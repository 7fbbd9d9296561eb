/*
 * Takes the place of the program's message handler: the constructor installs one that chooses and
 * records each answer, the destructor puts the earlier one back. Nested recorders must therefore
 * go in reverse order of creation.
 */
#include "tests/common/GrabadorAvisos.h"

tGrabadorAvisos::tGrabadorAvisos(std::deque<bool> Respuestas) : m_respuestas(std::move(Respuestas)) {
    m_anterior = Instalar_Manejador_Avisos(
        [this](const QString& Titulo, const QString& Mensaje, bool Cancelar_Defecto, uint8_t Tipo, uint8_t Botones) {
            bool si = Botones == tbAceptar || (!Cancelar_Defecto && !No_Sin_Guion);
            // A box with only Accept leaves the script alone: with {false}, it answers true and
            // the next question gets false.
            if (Botones != tbAceptar && !m_respuestas.empty()) {
                si = m_respuestas.front();
                m_respuestas.pop_front();
            }
            Avisos << tAviso{Titulo, Mensaje, Tipo, Botones, si};
            Textos << QString(Mensaje).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            return si;
        });
}

tGrabadorAvisos::~tGrabadorAvisos() { Instalar_Manejador_Avisos(std::move(m_anterior)); }

int tGrabadorAvisos::Cuantos(const QString& Texto) const {
    int n = 0;
    for (const tAviso& a : Avisos) n += a.Mensaje.contains(Texto) ? 1 : 0;
    return n;
}
