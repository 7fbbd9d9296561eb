// Hot journals naming a super-journal, for the tests of what opens a database from outside.
#include "tests/common/DiarioSqlitePrueba.h"

#include <QFile>
#include <QtEndian>

namespace {
const QByteArray kMagia = QByteArray::fromHex("d9d505f920a163d7");
constexpr int kSector = 512;

QByteArray Entero_BE(quint32 Valor) {
    QByteArray b(4, '\0');
    qToBigEndian(Valor, b.data());
    return b;
}
}  // namespace

bool Escribir_Diario_Con_Super(const QString& Bd, const QByteArray& Super) {
    QFile bd(Bd);
    if (!bd.open(QIODevice::ReadOnly)) return false;
    const QByteArray cabecera = bd.read(100);
    if (cabecera.size() != 100) return false;
    quint32 pagina = qFromBigEndian<quint16>(cabecera.constData() + 16);
    if (pagina == 1) pagina = 65536;
    const quint32 paginas = qFromBigEndian<quint32>(cabecera.constData() + 28);
    // Header: magic, page records (none), checksum seed, pages before the transaction, sector
    // size, page size; padded to one sector.
    QByteArray diario = kMagia + Entero_BE(0) + Entero_BE(0) + Entero_BE(paginas) + Entero_BE(kSector) + Entero_BE(pagina);
    diario.resize(kSector, '\0');
    // The super-journal record: the lock page's number, the name, its length, the sum of its
    // bytes, the magic again.
    quint32 suma = 0;
    for (char c : Super) suma += quint32(qint32(c));  // the engine sums the name as plain chars
    diario += Entero_BE(0x40000000u / pagina + 1) + Super + Entero_BE(quint32(Super.size())) + Entero_BE(suma) + kMagia;
    QFile f(Bd + QStringLiteral("-journal"));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(diario) == diario.size();
}
