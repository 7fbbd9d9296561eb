// MP3 files read ahead on worker threads. Each worker claims the next file under the lock, reads
// it outside the lock on its own reader (TagLib keeps nothing shared between files), and puts the
// result in the file's slot. A worker never runs more than the allowed number of files ahead of
// the taker, so a slot is free again before it is written.
#include "platform/system/LecturaMp3Anticipada.h"

#include <QThread>

#include <algorithm>
#include <utility>

tLecturaMp3Anticipada::tLecturaMp3Anticipada(QStringList Rutas, int Hilos, int Adelanto)
    : m_rutas(std::move(Rutas)), m_adelanto(std::max(1, Adelanto)), m_huecos(size_t(m_adelanto)) {
    if (Hilos <= 0) Hilos = std::clamp(QThread::idealThreadCount(), 1, 4);
    Hilos = std::min(Hilos, std::max(1, int(m_rutas.size())));
    m_hilos.reserve(size_t(Hilos));
    for (int i = 0; i < Hilos; ++i) m_hilos.emplace_back([this] { Trabajar(); });
}

tLecturaMp3Anticipada::~tLecturaMp3Anticipada() {
    {
        const std::lock_guard<std::mutex> l(m_mutex);
        m_parar = true;
    }
    m_tomado.notify_all();
    for (std::thread& h : m_hilos) h.join();
}

void tLecturaMp3Anticipada::Trabajar() {
    tLectorMp3 lector;
    std::unique_lock<std::mutex> l(m_mutex);
    for (;;) {
        m_tomado.wait(l, [this] { return m_parar || m_siguiente >= m_rutas.size() || m_siguiente < m_tomados + m_adelanto; });
        if (m_parar || m_siguiente >= m_rutas.size()) return;
        const int i = m_siguiente++;
        l.unlock();
        const bool leido = lector.Leer(m_rutas.at(i));
        l.lock();
        trHueco& h = m_huecos[size_t(i % m_adelanto)];
        h.Leido = leido;
        std::swap(h.Lector, lector);
        h.Indice = i;
        m_leido.notify_all();
    }
}

bool tLecturaMp3Anticipada::Tomar(int I, tLectorMp3& Lector) {
    std::unique_lock<std::mutex> l(m_mutex);
    Q_ASSERT(I == m_tomados && I < m_rutas.size());
    trHueco& h = m_huecos[size_t(I % m_adelanto)];
    m_leido.wait(l, [&] { return h.Indice == I; });
    std::swap(Lector, h.Lector);
    h.Indice = -1;
    const bool leido = h.Leido;
    m_tomados = I + 1;
    l.unlock();
    m_tomado.notify_all();
    return leido;
}
