#include "platform/db/Conexion.h"

namespace {
struct tLecturaAnotada {
    tConexion* Conexion;
    tLecturaAMedias* Lector;
};
// Plain storage with nothing to destroy, so that a result that goes after the thread's end (a
// static one) finds it still there. Few results are part-way at once: one that finds no room
// reads its rows whole.
constexpr int kMaxLecturas = 256;
thread_local tLecturaAnotada t_lecturas[kMaxLecturas];
thread_local int t_num_lecturas = 0;
}  // namespace

tConexion::~tConexion() {
    // Readers outliving their connection are not told anything any more.
    int j = 0;
    for (int i = 0; i < t_num_lecturas; ++i) {
        if (t_lecturas[i].Conexion == this) t_lecturas[i].Lector->Conexion_Cerrada();
        else t_lecturas[j++] = t_lecturas[i];
    }
    t_num_lecturas = j;
}

bool tConexion::Anotar_Lectura(tLecturaAMedias* Lector) {
    Quitar_Lectura(Lector);
    if (t_num_lecturas >= kMaxLecturas) return false;
    t_lecturas[t_num_lecturas++] = {this, Lector};
    return true;
}

void tConexion::Quitar_Lectura(tLecturaAMedias* Lector) {
    int j = 0;
    for (int i = 0; i < t_num_lecturas; ++i)
        if (t_lecturas[i].Lector != Lector) t_lecturas[j++] = t_lecturas[i];
    t_num_lecturas = j;
}

void tConexion::Acabar_Lecturas() {
    // Each is forgotten before it is told: a reader that finishes says so, and reading its rows
    // calls nothing that could add or destroy another reader meanwhile.
    while (t_num_lecturas > 0) t_lecturas[--t_num_lecturas].Lector->Acabar_Lectura();
}

std::vector<tFila> tConexion::Consultar(const QString& Sql, const QVariantList& Parametros) {
    std::vector<tFila> filas;
    auto lector = Abrir_Lector(Sql, Parametros, 0, -1);
    tFila f;
    while (lector->Siguiente(f)) filas.push_back(std::move(f));
    return filas;
}

QVariant tConexion::Valor(const QString& Sql, const QVariantList& Parametros) {
    auto lector = Abrir_Lector(Sql, Parametros, 0, 1);
    tFila f;
    if (!lector->Siguiente(f) || f.empty()) return QVariant();
    return f[0];
}
