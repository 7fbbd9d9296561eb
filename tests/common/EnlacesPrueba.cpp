// The name links checked against the items.
#include "tests/common/EnlacesPrueba.h"

#include "data/EnlacesNombres.h"
#include "platform/db/Conexion.h"

#include <QRegularExpression>
#include <QSet>
#include <exception>

// Pieces keep the order of their first appearance and compare case-sensitively. "Ana (Luis), Ana"
// splits into "Ana ", "Luis", an empty piece and " Ana", and gives Ana, Luis.
QStringList Piezas_Prueba(const QString& Texto) {
    static const QRegularExpression corte(QStringLiteral("[,()\\r\\n]"));
    QStringList r;
    for (QString p : Texto.split(corte)) {
        while (p.startsWith(QLatin1Char(' '))) p.remove(0, 1);
        while (p.endsWith(QLatin1Char(' '))) p.chop(1);
        if (!p.isEmpty() && !r.contains(p)) r << p;
    }
    return r;
}

// Builds one set of keys from the item tables and one from the link tables, then reports where
// they differ. A link's key is name|field code|row Id, such as Ana|203|7; a name's is table
// number|name, such as 2|Ana.
QString Diferencias_Enlaces(tConexion& C) {
    QSet<QString> esperados, nombres_esperados, hay, nombres;
    for (const tCampoNombres& c : Campos_Nombres()) {
        // The table number is the field code without its last two digits, so fields 201 and 203
        // would share the names of table 2.
        const QString tabla = QString::number(c.Codigo / 100);
        // A null field reads as an empty text and yields no pieces.
        for (const tFila& f : C.Consultar(QStringLiteral("SELECT Id, %1 FROM %2").arg(QLatin1String(c.Campo), QLatin1String(c.Tabla))))
            for (const QString& p : Piezas_Prueba(f.at(1).toString())) {
                esperados.insert(QStringLiteral("%1|%2|%3").arg(p).arg(c.Codigo).arg(f.at(0).toLongLong()));
                nombres_esperados.insert(tabla + QLatin1Char('|') + p);
            }
    }
    // A link whose pNombre has no row in the names table drops out of this join; if an item needs
    // it, it is reported as missing.
    for (const tFila& f : C.Consultar(QStringLiteral("SELECT n.sNombre, e.iCampo, e.pRegistro, n.iTabla FROM BdEnlacesNombres e "
                                                     "JOIN BdNombresCampos n ON n.Id = e.pNombre")))
        hay.insert(QStringLiteral("%1|%2|%3").arg(f.at(0).toString()).arg(f.at(1).toLongLong()).arg(f.at(2).toLongLong()));
    for (const tFila& f : C.Consultar(QStringLiteral("SELECT iTabla, sNombre FROM BdNombresCampos")))
        nombres.insert(QString::number(f.at(0).toLongLong()) + QLatin1Char('|') + f.at(1).toString());
    QStringList r;
    for (const QString& e : esperados)
        if (!hay.contains(e)) r << QStringLiteral("missing link %1").arg(e);
    for (const QString& e : hay)
        if (!esperados.contains(e)) r << QStringLiteral("link too many %1").arg(e);
    for (const QString& n : nombres_esperados)
        if (!nombres.contains(n)) r << QStringLiteral("missing name %1").arg(n);
    // The stored counts against the links: a name's count in a field is its links there (nought
    // where it has none left).
    for (const tFila& f : C.Consultar(QStringLiteral(
             "SELECT n.sNombre, c.iCampo, c.Cuenta, (SELECT count(*) FROM BdEnlacesNombres e WHERE e.pNombre = c.pNombre AND "
             "e.iCampo = c.iCampo) FROM BdEnlacesNombresCuentas c JOIN BdNombresCampos n ON n.Id = c.pNombre "
             "WHERE c.Cuenta <> (SELECT count(*) FROM BdEnlacesNombres e WHERE e.pNombre = c.pNombre AND e.iCampo = c.iCampo) "
             "UNION ALL SELECT n.sNombre, e.iCampo, NULL, count(*) FROM BdEnlacesNombres e JOIN BdNombresCampos n ON n.Id = "
             "e.pNombre WHERE NOT EXISTS (SELECT 1 FROM BdEnlacesNombresCuentas c WHERE c.pNombre = e.pNombre AND c.iCampo = "
             "e.iCampo) GROUP BY e.pNombre, e.iCampo")))
        r << QStringLiteral("count of %1 in %2: %3 stored, %4 links")
                 .arg(f.at(0).toString())
                 .arg(f.at(1).toLongLong())
                 .arg(f.at(2).isNull() ? QStringLiteral("none") : f.at(2).toString())
                 .arg(f.at(3).toLongLong());
    // FTS5 takes this INSERT as a command and stores no row; rank 1 makes it compare the index
    // with the content table as well. A mismatch arrives as an exception, turned into one more
    // line so that the differences found so far are still returned.
    try {
        // The full-text table against its content, the names table.
        C.Ejecutar(QStringLiteral("INSERT INTO BdNombresCamposTrg (BdNombresCamposTrg, rank) VALUES ('integrity-check', 1)"));
    } catch (const std::exception& e) {
        r << QStringLiteral("full-text table: %1").arg(QString::fromUtf8(e.what()));
    }
    // QSet iteration order can change between runs; sorting keeps the report stable. No
    // differences join to an empty string.
    r.sort();
    return r.join(QLatin1Char('\n'));
}
