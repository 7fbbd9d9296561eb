// SQL text helpers of the data layer.
#include "data/TextoSql.h"

#include "platform/db/Dialecto.h"
#include "platform/db/Query.h"
#include "platform/db/TextoEspanol.h"

namespace {
// Index just past the ")" that closes the "(" at Inicio, skipping quoted literals and quoted
// names; -1 when it is never closed.
int Fin_Grupo(const QString& T, int Inicio) {
    int nivel = 0;
    for (int i = Inicio; i < T.size(); ++i) {
        const QChar c = T[i];
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside a literal is a quote of the text: the literal goes on.
            for (++i; i < T.size(); ++i)
                if (T[i] == c) {
                    if (i + 1 < T.size() && T[i + 1] == c) ++i;
                    else break;
                }
            if (i >= T.size()) return -1;
        } else if (c == u'(') {
            ++nivel;
        } else if (c == u')') {
            if (--nivel == 0) return i + 1;
        }
    }
    return -1;
}

int Saltar_Blancos(const QString& T, int I) {
    while (I < T.size() && T[I].isSpace()) ++I;
    return I;
}

// "(x)" as one group whose parentheses enclose all of it.
bool Es_Grupo(const QString& T) { return T.startsWith(u'(') && Fin_Grupo(T, 0) == T.size(); }

// "(a) and (b) and ...": groups joined by "and" only, so one more "and (c)" keeps the meaning.
bool Es_Cadena_And(const QString& T) {
    int i = 0;
    for (;;) {
        if (i >= T.size() || T[i] != u'(') return false;
        i = Fin_Grupo(T, i);
        if (i < 0) return false;
        i = Saltar_Blancos(T, i);
        if (i == T.size()) return true;
        if (T.mid(i, 3).compare(QLatin1String("and"), Qt::CaseInsensitive) != 0) return false;
        const int j = i + 3;
        if (j >= T.size() || !(T[j].isSpace() || T[j] == u'(')) return false;
        i = Saltar_Blancos(T, j);
    }
}

int Linea_Que_Empieza(const tQuery& Query, QLatin1String Inicio) {
    for (int i = 0; i < Query.SQL.size(); ++i)
        if (TextoEspanol::Minusculas(Query.SQL[i].trimmed()).startsWith(Inicio)) return i;
    return -1;
}
}  // namespace

QString Fecha_Sql(const QDate& Fecha) {
    return QStringLiteral("%1-%2-%3")
        .arg(Fecha.year(), 4, 10, QLatin1Char('0'))
        .arg(Fecha.month(), 2, 10, QLatin1Char('0'))
        .arg(Fecha.day(), 2, 10, QLatin1Char('0'));
}

QString Fecha_Hora_Sql(const QDateTime& Fecha) {
    const QTime t = Fecha.time();
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1 %2:%3:%4 %5")
        .arg(Fecha_Sql(Fecha.date()))
        .arg(h12, 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QLatin1String("am") : QLatin1String("pm"));
}

QString Comillas_Sql(const QString& Texto) {
    const QString l = Literal_Sql(Texto);
    return l.mid(1, l.size() - 2);
}

QString Literal_Sql(const QString& Texto) {
    QString t = Texto;
    t.remove(QChar(0));
    return Dialecto::Literal_Texto(t);
}

void Anadir_Filtro(const QString& Condicion, QString& Filtro) {
    const QString c = Condicion.trimmed();
    if (c.isEmpty()) return;
    const QString f = Filtro.trimmed();
    if (f.isEmpty()) {
        Filtro = Condicion;
        return;
    }
    Filtro = (Es_Cadena_And(f) ? f : QStringLiteral("(%1)").arg(f)) + QStringLiteral(" and ") +
             (Es_Grupo(c) ? c : QStringLiteral("(%1)").arg(c));
}

int Linea_Order_By(const tQuery& Query) { return Linea_Que_Empieza(Query, QLatin1String("order by")); }

int Linea_Where(const tQuery& Query) { return Linea_Que_Empieza(Query, QLatin1String("where ")); }

QString Clausula_Where(const tQuery& Query) {
    const int i = Linea_Where(Query);
    if (i < 0) return QString();
    QString l = Query.SQL[i];
    const int w = l.indexOf(QLatin1String("where "), 0, Qt::CaseInsensitive);
    return l.remove(w, 6);
}

QString Tabla_Sql(const tQuery& Query) {
    const QString sql = TextoEspanol::Minusculas(Query.SQL.join(QLatin1Char('\n')));
    // "from" as a word: a field such as "sFromato" or "FechaFrom" is not the clause.
    for (int i = sql.indexOf(QLatin1String("from")); i >= 0; i = sql.indexOf(QLatin1String("from"), i + 1)) {
        const bool antes = i == 0 || sql[i - 1].isSpace() || sql[i - 1] == u')';
        const bool despues = i + 4 < sql.size() && sql[i + 4].isSpace();
        if (!antes || !despues) continue;
        int a = Saltar_Blancos(sql, i + 4), b = a;
        while (b < sql.size() && !sql[b].isSpace() && sql[b] != u',' && sql[b] != u';' && sql[b] != u')') ++b;
        return sql.mid(a, b - a).trimmed();
    }
    return QString();
}
