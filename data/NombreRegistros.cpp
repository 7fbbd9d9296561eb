// The user's words for the rows of each table.
#include "data/NombreRegistros.h"

#include <QHash>
#include <QPair>

namespace {
// Singular and plural of each table the user keeps records in.
const QHash<QString, QPair<const char*, const char*>>& Nombres() {
    // Keys are in lower case because both lookups lower the table name first; a key added with a
    // capital letter would never match. The table is built on the first call and lives until the
    // program ends, so references and iterators into it stay valid between calls.
    static const QHash<QString, QPair<const char*, const char*>> nombres{
        {QStringLiteral("bdlibros"), {"book", "books"}},
        {QStringLiteral("bdtiporevista"), {"magazine", "magazines"}},
        {QStringLiteral("bdrevistas"), {"magazine issue", "magazine issues"}},
        {QStringLiteral("bdarticulos"), {"article", "articles"}},
        {QStringLiteral("bdpeliculas"), {"movie", "movies"}},
        {QStringLiteral("bdmusica"), {"album", "albums"}},
        {QStringLiteral("bdmusicacanciones"), {"song", "songs"}},
        {QStringLiteral("bdprogramas"), {"program", "programs"}},
        {QStringLiteral("bdprestamos"), {"loan", "loans"}},
        {QStringLiteral("bdagenda"), {"address book entry", "address book entries"}},
        {QStringLiteral("bdagendapeliculas"), {"movie person", "movie people"}},
        {QStringLiteral("bdagendamusica"), {"music person", "music people"}},
        {QStringLiteral("bdmaterias"), {"subject", "subjects"}},
        {QStringLiteral("bdtemas"), {"topic", "topics"}},
        {QStringLiteral("bdgrupos"), {"group or kind", "groups and kinds"}},
        {QStringLiteral("bdcolecciones"), {"book collection", "book collections"}},
        {QStringLiteral("bdcoleccionesmusica"), {"music collection", "music collections"}},
        {QStringLiteral("bdubicaciones"), {"location", "locations"}},
        {QStringLiteral("bdsoportes"), {"storage medium", "storage media"}},
        {QStringLiteral("bdpaths"), {"folder", "folders"}},
        {QStringLiteral("bdblobs"), {"attachment", "attachments"}},
        {QStringLiteral("bdidiomas"), {"language", "languages"}},
        {QStringLiteral("bdpaises"), {"country", "countries"}},
        {QStringLiteral("bdformatos"), {"format", "formats"}},
        {QStringLiteral("bdtiposfichero"), {"file type", "file types"}},
        {QStringLiteral("bdtiposoporte"), {"storage type", "storage types"}},
        {QStringLiteral("bdniveles"), {"level", "levels"}},
        {QStringLiteral("bdvaloraciones"), {"rating", "ratings"}},
        {QStringLiteral("bdencuadernacion"), {"binding", "bindings"}},
        {QStringLiteral("bdplataformas"), {"platform", "platforms"}},
        {QStringLiteral("bdtipoprograma"), {"program type", "program types"}},
        {QStringLiteral("bdtipolicencia"), {"licence type", "licence types"}}};
    return nombres;
}
}  // namespace

// Looks up the plural and raises its first letter, so "BdAgenda" is lowered to "bdagenda" and
// gives "Address book entries". A table with no entry gives a null string, unlike
// Nombre_Registros, which has fallback words.
QString Titulo_Registros(const QString& Tabla) {
    const auto i = Nombres().constFind(Tabla.toLower());
    // Both calls of Nombres() return the same object; comparing the iterator with the end of
    // another copy would be undefined.
    if (i == Nombres().cend()) return QString();
    QString t = QLatin1String(i->second);
    // Indexing the first letter relies on each plural in the table having at least one character.
    t[0] = t[0].toUpper();
    return t;
}

// Only a count of exactly 1 takes the singular: 1 gives "1 book", while 0 and 4 give "0 books" and
// "4 books".
QString Nombre_Registros(const QString& Tabla, qint64 Filas) {
    // A table without an entry still yields a usable phrase, such as "3 other records".
    const auto n = Nombres().value(Tabla.toLower(), {"other record", "other records"});
    return QStringLiteral("%1 %2").arg(Filas).arg(QLatin1String(Filas == 1 ? n.first : n.second));
}
