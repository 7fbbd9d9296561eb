// The movie database's answers read.
#include "data/RespuestaTmdb.h"

#include "base/UtilTexto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>

namespace {
// A member as text: strings trimmed, numbers in the user's number format, anything else empty.
QString Texto(const QJsonValue& V) {
    if (V.isString()) return V.toString().trimmed();
    if (V.isDouble()) {
        const double d = V.toDouble();
        // The range check comes first: converting a number beyond 64 bits is undefined.
        if (qAbs(d) < 1e15 && d == double(qint64(d))) return QString::number(qint64(d));
        // A fraction is written with the locale's decimal sign, so 7.25 can read "7,25", while 7.0
        // has already left above as "7".
        return QLocale().toString(d, 'g', QLocale::FloatingPointShortest);
    }
    return QString();
}

// The year of a date "YYYY-MM-DD", or "????" when the date is empty.
QString Anio(const QJsonValue& Fecha) {
    const QString a = Texto(Fecha).left(4).trimmed();
    return a.isEmpty() ? QStringLiteral("????") : a;
}

void Anadir_Valor(QString& Lista, const QString& Valor) {
    // Empty values are passed over before the separator is added, so callers can hand over members
    // that may be missing without leaving ", , " in the list.
    if (Valor.isEmpty()) return;
    if (!Lista.isEmpty()) Lista += QStringLiteral(", ");
    Lista += Valor;
}

// The "name" of each element of an array of objects, joined with ", ".
QString Nombres(const QJsonValue& Array) {
    QString r;
    for (const QJsonValue& e : Array.toArray()) Anadir_Valor(r, Texto(e.toObject().value(QLatin1String("name"))));
    return r;
}

// Reads an id apart from Texto because it becomes part of an address, where the locale's number
// format must not appear. A number that is negative, fractional or 1e12 and above gives an empty
// text, which Id_Tmdb_Valido then refuses. A string comes back as it is, untrimmed, for that same
// check to judge.
QString Id_Texto(const QJsonValue& V) {
    if (V.isDouble()) {
        const double d = V.toDouble();
        if (d >= 0 && d < 1e12 && d == double(qint64(d))) return QString::number(qint64(d));
        return QString();
    }
    return V.isString() ? V.toString() : QString();
}

// Parses the answer and hands over its root object. Raiz is assigned only on success, so malformed
// JSON or a root that is an array leaves it unchanged.
bool Objeto(const QByteArray& Respuesta, QJsonObject& Raiz) {
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(Respuesta, &e);
    if (e.error != QJsonParseError::NoError || !d.isObject()) return false;
    Raiz = d.object();
    return true;
}

// The United States certification of the release data: "release_dates" (today's form: each
// country with its releases) or "releases"."countries" (the older form). The last non-empty
// one wins, as the older form lists a country once per release.
QString Clasificacion(const QJsonObject& Raiz) {
    QString c;
    const auto es_eeuu = [](const QJsonObject& o) {
        return Minusculas_Con_Acentos(Texto(o.value(QLatin1String("iso_3166_1")))) == QLatin1String("us");
    };
    for (const QJsonValue& p : Raiz.value(QLatin1String("release_dates")).toObject().value(QLatin1String("results")).toArray()) {
        const QJsonObject pais = p.toObject();
        if (!es_eeuu(pais)) continue;
        for (const QJsonValue& r : pais.value(QLatin1String("release_dates")).toArray()) {
            const QString cert = Texto(r.toObject().value(QLatin1String("certification")));
            if (!cert.isEmpty()) c = cert;
        }
    }
    // Read after "release_dates", so when an answer holds both forms, a non-empty certification
    // found here replaces the one found above.
    for (const QJsonValue& p : Raiz.value(QLatin1String("releases")).toObject().value(QLatin1String("countries")).toArray()) {
        const QJsonObject pais = p.toObject();
        const QString cert = Texto(pais.value(QLatin1String("certification")));
        if (es_eeuu(pais) && !cert.isEmpty()) c = cert;
    }
    return c;
}
}  // namespace

bool Id_Tmdb_Valido(const QString& Id) {
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,12}$"));
    return re.match(Id).hasMatch();
}

bool Ruta_Caratula_Valida(const QString& Ruta) {
    // One slash, one first character and up to 198 more make the limit of 200. The first character
    // may not be a period, which rules out names such as "/.hidden"; periods are allowed later for
    // the extension, so ".." needs its own test.
    static const QRegularExpression re(QStringLiteral("^/[A-Za-z0-9_\\-][A-Za-z0-9_.\\-]{0,198}$"));
    return re.match(Ruta).hasMatch() && !Ruta.contains(QLatin1String(".."));
}

QString Limpiar_Texto_Lista(const QString& Texto_) {
    QString t = Texto_.trimmed();
    t.replace(QLatin1String("&amp;"), QLatin1String("&"));
    // The pair goes before the single characters, otherwise each "\r\n" would turn into two
    // separators. "One.\r\n\r\nTwo." becomes "One., , Two.", then "One., Two." and at last "One.,
    // Two".
    t.replace(QLatin1String("\r\n"), QLatin1String(", "));
    t.replace(QLatin1Char('\n'), QLatin1String(", "));
    t.replace(QLatin1Char('\r'), QLatin1String(", "));
    // Paragraphs separated by an empty line give ", , ": one separator is enough.
    while (t.contains(QLatin1String(", , "))) t.replace(QLatin1String(", , "), QLatin1String(", "));
    while (t.endsWith(QLatin1String(", "))) t.chop(2);
    while (t.endsWith(QLatin1Char('.'))) t.chop(1);
    // Taking off the final periods can bare a comma: "One,." has become "One," here and ends as
    // "One".
    if (t.endsWith(QLatin1Char(','))) t.chop(1);
    while (t.startsWith(QLatin1String(", "))) t.remove(0, 2);
    return t.trimmed();
}

bool Leer_Resultados_Tmdb(const QByteArray& Respuesta, const QString& Web, trResultadosTmdb& Resultados) {
    // Cleared before anything is read, so a false return leaves no matches of an earlier search
    // behind.
    Resultados = {};
    QJsonObject raiz;
    if (!Objeto(Respuesta, raiz) || !raiz.value(QLatin1String("results")).isArray()) return false;
    for (const QJsonValue& v : raiz.value(QLatin1String("results")).toArray()) {
        const QJsonObject e = v.toObject();
        const QString id = Id_Texto(e.value(QLatin1String("id")));
        const QString titulo = Texto(e.value(QLatin1String("title")));
        // An entry without a usable id or title is dropped whole. The number shown comes from the
        // titles already kept, so the list runs 01, 02, 03 without gaps.
        if (!Id_Tmdb_Valido(id) || titulo.isEmpty()) continue;
        // Only the number passes through the format string; the title is appended afterwards, so a
        // "%" in it stays plain text. Each title is followed by its address below, which keeps
        // both lists at the same length and index.
        Resultados.Titulos << QString::asprintf("%.2d: ", int(Resultados.Titulos.size() + 1)) + titulo +
                                  QStringLiteral(" (") + Anio(e.value(QLatin1String("release_date"))) +
                                  QLatin1Char(')');
        Resultados.Direcciones << Web + QStringLiteral("/movie/") + id;
    }
    return true;
}

bool Leer_Detalles_Tmdb(const QByteArray& Respuesta, trDetallesTmdb& D) {
    // Reset first, so details of a movie read earlier cannot remain in members that this answer
    // lacks.
    D = {};
    QJsonObject r;
    if (!Objeto(Respuesta, r)) return false;
    D.Titulo = Texto(r.value(QLatin1String("title")));
    D.TituloOriginal = Texto(r.value(QLatin1String("original_title")));
    D.Anio = Anio(r.value(QLatin1String("release_date")));
    D.Genero = Nombres(r.value(QLatin1String("genres")));
    D.Nacionalidad = Nombres(r.value(QLatin1String("production_countries")));
    {
        // Only a whole number above 0 and below 100000 is taken; 0, 90.5 or a string leaves
        // Duracion empty. The range is tested before the conversion to int, which is undefined for
        // values an int cannot hold.
        const QJsonValue v = r.value(QLatin1String("runtime"));
        if (v.isDouble() && v.toDouble() > 0 && v.toDouble() < 100000 && v.toDouble() == double(int(v.toDouble())))
            D.Duracion = QString::number(int(v.toDouble()));
    }
    {
        // Both ends of 0 to 10 count, so a score of 0 is shown as "0", while a value outside the
        // range leaves Puntuacion empty.
        const QJsonValue v = r.value(QLatin1String("vote_average"));
        if (v.isDouble() && v.toDouble() >= 0 && v.toDouble() <= 10) D.Puntuacion = Texto(v);
    }
    D.Sinopsis = Limpiar_Texto_Lista(Texto(r.value(QLatin1String("overview"))));
    D.Estudio = Nombres(r.value(QLatin1String("production_companies")));
    const QString ruta = Texto(r.value(QLatin1String("poster_path")));
    // A refused path leaves Ruta_Caratula empty, the same result as a movie without a cover, and
    // the other details are still read.
    if (Ruta_Caratula_Valida(ruta)) D.Ruta_Caratula = ruta;

    const QJsonObject creditos = r.value(QLatin1String("credits")).toObject();
    const QJsonArray reparto = creditos.value(QLatin1String("cast")).toArray();
    // The limit counts the entries looked at, not the names kept: if two of the first 16 have no
    // name, the list holds 14.
    for (int i = 0; i < reparto.size() && i < 16; ++i) {
        const QJsonObject a = reparto.at(i).toObject();
        const QString nombre = Texto(a.value(QLatin1String("name")));
        const QString personaje = Texto(a.value(QLatin1String("character")));
        if (nombre.isEmpty()) continue;
        Anadir_Valor(D.Reparto, personaje.isEmpty() ? nombre : nombre + QStringLiteral(" (") + personaje + QLatin1Char(')'));
    }
    // Ties a crew job to the member of trDetallesTmdb that collects its names, so another job
    // needs only one more row in the table.
    struct tOficio {
        const char* Trabajo;
        QString trDetallesTmdb::*Detalle;
    };
    // The jobs must be written in lower case, because the answer's job is lowered before the
    // comparison; a capital letter here would never match.
    static const tOficio oficios[] = {
        {"director", &trDetallesTmdb::Director},
        {"producer", &trDetallesTmdb::Productor},
        {"screenplay", &trDetallesTmdb::Guion},
        {"original music composer", &trDetallesTmdb::Musica},
        {"director of photography", &trDetallesTmdb::Fotografia},
        {"costume supervisor", &trDetallesTmdb::Vestuario},
        {"editor", &trDetallesTmdb::Montaje},
        {"art direction", &trDetallesTmdb::DireccionArtistica},
        {"special effects coordinator", &trDetallesTmdb::EfectosEspeciales},
    };
    // Names are added in the order of the answer. Two entries with the job "Director" give "A, B"
    // in Director, and a person listed under two known jobs appears in both members. Jobs outside
    // the table are passed over.
    for (const QJsonValue& v : creditos.value(QLatin1String("crew")).toArray()) {
        const QJsonObject c = v.toObject();
        const QString nombre = Texto(c.value(QLatin1String("name")));
        const QString trabajo = Minusculas_Con_Acentos(Texto(c.value(QLatin1String("job"))));
        if (nombre.isEmpty() || trabajo.isEmpty()) continue;
        for (const tOficio& o : oficios)
            if (trabajo == QLatin1String(o.Trabajo)) Anadir_Valor(D.*(o.Detalle), nombre);
    }
    D.Clasificacion = Clasificacion(r);
    return true;
}
