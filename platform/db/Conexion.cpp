#include "platform/db/Conexion.h"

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
