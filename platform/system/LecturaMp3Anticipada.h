// A list of MP3 files read ahead of their use, on worker threads, and handed over in the list's
// order: a folder's import reads the next files' tags while it posts the songs before them, and
// on a machine with several cores it reads several files at once. The files are read with the
// same reader as one at a time (tLectorMp3), each on a reader of its own.
#pragma once

#include "platform/system/LectorMp3.h"

#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

class tLecturaMp3Anticipada {
   public:
    // Hilos: how many files are read at once (0: as many as the machine's cores suggest, at most
    // four). Adelanto: how many files may be read and not yet taken; it bounds the memory.
    explicit tLecturaMp3Anticipada(QStringList Rutas, int Hilos = 0, int Adelanto = 128);
    // Files not yet begun are not read; a file being read is finished first.
    ~tLecturaMp3Anticipada();
    tLecturaMp3Anticipada(const tLecturaMp3Anticipada&) = delete;
    tLecturaMp3Anticipada& operator=(const tLecturaMp3Anticipada&) = delete;

    // The reading of the file at index I, waited for if it is not read yet, moved into Lector;
    // what tLectorMp3::Leer returned. The files are taken in order, each once: I is the number
    // of files taken before.
    bool Tomar(int I, tLectorMp3& Lector);

    int Hilos() const { return int(m_hilos.size()); }

   private:
    struct trHueco {
        int Indice = -1;  // the file whose reading it holds; -1 while none is ready
        bool Leido = false;
        tLectorMp3 Lector;
    };
    void Trabajar();

    const QStringList m_rutas;
    const int m_adelanto;
    std::vector<trHueco> m_huecos;  // file I goes to I % m_adelanto
    std::mutex m_mutex;
    std::condition_variable m_leido, m_tomado;
    int m_siguiente = 0;  // the next file a worker begins
    int m_tomados = 0;    // files handed over
    bool m_parar = false;
    std::vector<std::thread> m_hilos;
};
