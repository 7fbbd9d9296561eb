#include "platform/db/Conexion.h"

#include <algorithm>

tConexion::~tConexion() {
    for (tLecturaAMedias* l : m_lecturas) l->Conexion_Cerrada();
}

void tConexion::Anotar_Lectura(tLecturaAMedias* Lector) {
    if (std::find(m_lecturas.begin(), m_lecturas.end(), Lector) == m_lecturas.end()) m_lecturas.push_back(Lector);
}

void tConexion::Quitar_Lectura(tLecturaAMedias* Lector) {
    m_lecturas.erase(std::remove(m_lecturas.begin(), m_lecturas.end(), Lector), m_lecturas.end());
}

void tConexion::Acabar_Lecturas() {
    if (m_lecturas.empty()) return;
    // Taken out first: a reader that finishes says so, and may be destroyed by no one meanwhile
    // (reading its rows calls nothing outside it).
    std::vector<tLecturaAMedias*> lecturas;
    lecturas.swap(m_lecturas);
    for (tLecturaAMedias* l : lecturas) l->Acabar_Lectura();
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
