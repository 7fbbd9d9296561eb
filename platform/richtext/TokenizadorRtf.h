// Splits RTF bytes into groups, control words, control symbols and text. It never reads past
// the input: a control word's name and number are bounded, \binN takes at most the bytes
// that are left, and every call advances, so hostile input cannot make it loop or overrun.
#pragma once

#include <QByteArray>

struct tTokenRtf {
    enum tTipo { Fin, AbreGrupo, CierraGrupo, Palabra, Simbolo, Texto, Binario };
    tTipo Tipo = Fin;
    QByteArray Nombre;        // control word name, or the symbol character
    bool Tiene_Parametro = false;
    int Parametro = 0;        // clamped to the 32-bit range
    QByteArray Datos;         // text bytes, or the bytes of \binN
};

class tTokenizadorRtf {
   public:
    explicit tTokenizadorRtf(const QByteArray& Rtf) : m_rtf(Rtf) {}
    tTokenRtf Siguiente();
    qsizetype Posicion() const { return m_pos; }

   private:
    const QByteArray& m_rtf;
    qsizetype m_pos = 0;
};
