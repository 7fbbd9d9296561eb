#include "platform/db/Fila.h"

#include <QDateTime>

void tFila::resize(size_t N) {
    if (m_pendientes > 0)
        for (size_t i = N; i < m_valores.size(); ++i)
            if (m_valores[i].metaType() == QMetaType::fromType<tValorPendiente>()) --m_pendientes;
    m_valores.resize(N);
    if (m_pendientes == 0) m_bloque.reset();
}

void tFila::assign(size_t N, const QVariant& V) {
    m_valores.assign(N, V);
    m_pendientes = 0;
    m_bloque.reset();
}

void tFila::Empezar(size_t N, std::shared_ptr<const QByteArray> Bloque) {
    m_valores.assign(N, QVariant());
    m_pendientes = 0;
    m_bloque = std::move(Bloque);
}

void tFila::Pendiente(size_t I, tClase Clase, qint64 Desde, qint64 Largo) {
    QVariant& v = m_valores[I];
    const bool ya = v.metaType() == QMetaType::fromType<tValorPendiente>();
    v = QVariant::fromValue(tValorPendiente{Desde, Largo, quint8(Clase)});
    if (!ya) ++m_pendientes;
}

void tFila::Hacer_Valor(size_t I) const {
    const tValorPendiente p = *static_cast<const tValorPendiente*>(m_valores[I].constData());
    const char* bytes = m_bloque->constData() + p.Desde;
    const qsizetype n = qsizetype(p.Largo);
    QVariant& v = m_valores[I];
    switch (p.Clase) {
        case Blob: v = p.Largo < 0 ? QByteArray() : QByteArray(bytes, n); break;
        case Fecha: v = QDate::fromString(QString::fromUtf8(bytes, n).left(10), Qt::ISODate); break;
        case Hora: v = QTime::fromString(QString::fromUtf8(bytes, n), Qt::ISODateWithMs); break;
        case FechaHora: {
            const QString s = QString::fromUtf8(bytes, n);
            v = QDateTime(QDate::fromString(s.left(10), Qt::ISODate),
                          s.size() > 11 ? QTime::fromString(s.mid(11), Qt::ISODateWithMs) : QTime(0, 0));
            break;
        }
        default: v = QString::fromUtf8(bytes, n); break;
    }
    // The last waiting value made: the block may go as soon as no other row needs it.
    if (--m_pendientes == 0) m_bloque.reset();
}

void tFila::Hacer_Todos() const {
    for (size_t i = 0; m_pendientes > 0 && i < m_valores.size(); ++i) Hacer(i);
}
