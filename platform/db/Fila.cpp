#include "platform/db/Fila.h"

#include <QDateTime>

void tFila::resize(size_t N) {
    if (N < kPendientes) m_pendientes &= (quint64(1) << N) - 1;
    m_valores.resize(N);
    if (!m_pendientes) m_bloque.reset();
}

void tFila::assign(size_t N, const QVariant& V) {
    m_valores.assign(N, V);
    m_pendientes = 0;
    m_bloque.reset();
}

void tFila::Empezar(size_t N, std::shared_ptr<const tBloqueFilas> Bloque, size_t Primera) {
    m_valores.assign(N, QVariant());
    m_pendientes = 0;
    m_bloque = std::move(Bloque);
    m_primera = Primera;
}

QVariant tFila::Valor_Bytes(tClase Clase, const char* Datos, qint64 Largo) {
    const qsizetype n = qsizetype(Largo);
    switch (Clase) {
        case Blob: return Largo < 0 ? QByteArray() : QByteArray(Datos, n);
        case Fecha: return QDate::fromString(QString::fromUtf8(Datos, n).left(10), Qt::ISODate);
        case Hora: return QTime::fromString(QString::fromUtf8(Datos, n), Qt::ISODateWithMs);
        case FechaHora: {
            const QString s = QString::fromUtf8(Datos, n);
            return QDateTime(QDate::fromString(s.left(10), Qt::ISODate),
                             s.size() > 11 ? QTime::fromString(s.mid(11), Qt::ISODateWithMs) : QTime(0, 0));
        }
        default: return QString::fromUtf8(Datos, n);
    }
}

void tFila::Hacer_Valor(size_t I) const {
    const tValorPendiente& p = m_bloque->Celdas[m_primera + I];
    m_valores[I] = Valor_Bytes(tClase(p.Clase), m_bloque->Bytes.constData() + p.Desde, p.Largo);
    // The last waiting value made: the block may go as soon as no other row needs it.
    m_pendientes &= ~(quint64(1) << I);
    if (!m_pendientes) m_bloque.reset();
}

void tFila::Hacer_Todos() const {
    for (size_t i = 0; m_pendientes && i < m_valores.size() && i < kPendientes; ++i) Hacer(i);
}
