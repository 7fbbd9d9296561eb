/*
 * Builds an engine error whose readable text is composed once, at construction; adding a table or
 * a context goes through the constructor again, so the copy's text includes it.
 */
#include "platform/db/ExcepcionBd.h"

tExcepcionBd::tExcepcionBd(int Codigo, const QString& Mensaje, const QString& Tabla, const QString& Contexto,
                           const QString& Codigo_Nativo)
    : EErrorMotor(std::string(), Codigo),
      m_codigo(Codigo),
      m_mensaje(Mensaje),
      m_tabla(Tabla),
      m_contexto(Contexto),
      m_nativo(Codigo_Nativo) {
    // Kept as bytes in the object because what() hands out a pointer into them.
    m_what = Texto().toUtf8();
}

QString tExcepcionBd::Texto() const {
    QString t = m_mensaje;
    if (!m_tabla.isEmpty()) t += QStringLiteral(" (table %1)").arg(m_tabla);
    if (!m_contexto.isEmpty()) t = m_contexto + QStringLiteral(": ") + t;
    return t;
}

tExcepcionBd tExcepcionBd::Con_Tabla(const QString& Tabla) const {
    // A table already named wins, so the one set nearest the failure survives later callers.
    return tExcepcionBd(m_codigo, m_mensaje, m_tabla.isEmpty() ? Tabla : m_tabla, m_contexto, m_nativo);
}

tExcepcionBd tExcepcionBd::Con_Contexto(const QString& Contexto) const {
    return tExcepcionBd(m_codigo, m_mensaje, m_tabla, m_contexto.isEmpty() ? Contexto : m_contexto, m_nativo);
}
