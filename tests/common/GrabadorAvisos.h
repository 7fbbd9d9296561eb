// Answers the program's messages in a test with no window: installed for its lifetime, it keeps
// every message (caption, text, kind, buttons) and answers from a script, in order; when the
// script has run out, the box's default button answers (Accept, or Yes unless No is the default).
#pragma once

#include "base/Avisos.h"
#include "base/ManejadorAvisos.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <deque>

class tGrabadorAvisos {
   public:
    struct tAviso {
        QString Titulo, Mensaje;
        uint8_t Tipo = 0, Botones = 0;
        bool Respuesta = false;
    };
    explicit tGrabadorAvisos(std::deque<bool> Respuestas = {});
    ~tGrabadorAvisos();
    tGrabadorAvisos(const tGrabadorAvisos&) = delete;
    tGrabadorAvisos& operator=(const tGrabadorAvisos&) = delete;

    void Responder(bool Si) { m_respuestas.push_back(Si); }
    // Questions past the script are answered No rather than by the default button (a question
    // that keeps coming back then cannot hold a test in a loop).
    bool No_Sin_Guion = false;
    QList<tAviso> Avisos;
    // Each message's text as the box shows it (a lone carriage return breaks the line).
    QStringList Textos;
    // How many messages contained Texto.
    int Cuantos(const QString& Texto) const;
    int Respuestas_Pendientes() const { return int(m_respuestas.size()); }

   private:
    std::deque<bool> m_respuestas;
    tManejadorAvisos m_anterior;
};
