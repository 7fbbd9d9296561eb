// Date routines with the program's own English texts.
#include "base/UtilFechas.h"

#include "base/UtilTexto.h"

#include <QLocale>
#include <cmath>

// Turns dates into English texts whose order and hour style follow the system's.
// Calcular_Formatos_Fecha derives the formats from two format strings without touching any state,
// and Configurar_Formato_Fecha feeds it the system's and stores the result in these four
// variables, which the text routines then read. The constant at the end of the file makes that
// call during static initialization. It must stay below these definitions: they are initialized
// from top to bottom, and a later one would overwrite the computed value with its default.
bool Mes_Primero = false;
bool Formato_12_Horas = false;
QString Formato_Fecha_Corta = QStringLiteral("dd/MM/yyyy");
QString Formato_Hora = QStringLiteral("HH:mm:ss");

namespace {
const char* const kDias[7] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
const char* const kMeses[12] = {"january", "february", "march",     "april",   "may",      "june",
                                "july",    "august",   "september", "october", "november", "december"};

// The name lists are in lower case, so only the capitalised form needs work.
QString Capitalizar(const QString& t, bool Mayuscula) { return Mayuscula ? Primera_Mayuscula(t) : t; }

QString Con_Semana(const QString& t, bool Semana, const QDate& Fecha) {
    return Semana ? QStringLiteral("%1, week %2").arg(t).arg(Semana_Del_Anio(Fecha)) : t;
}

// Runs of hour letters become two digits: "hh" with AM/PM (12-hour), "HH" without.
QString Horas_Dos_Digitos(const QString& f, bool doce) {
    // A whole run of hour letters, in either case and of any length, becomes one pair. With 12
    // hours "h:mm AP" gives "hh:mm AP"; without, "hH:mm" gives "HH:mm".
    QString r;
    for (int i = 0; i < f.size();) {
        if (f[i] == QLatin1Char('h') || f[i] == QLatin1Char('H')) {
            while (i < f.size() && (f[i] == QLatin1Char('h') || f[i] == QLatin1Char('H'))) ++i;
            r += doce ? QStringLiteral("hh") : QStringLiteral("HH");
        } else {
            r += f[i++];
        }
    }
    return r;
}
}  // namespace

tFormatosFecha Calcular_Formatos_Fecha(const QString& Fecha_Sistema, const QString& Hora_Sistema) {
    tFormatosFecha f;
    const QString fecha = Fecha_Sistema.toUpper();
    // 1-based positions, 0 when missing: a missing day counts as coming first.
    const int m = int(fecha.indexOf(QLatin1Char('M'))) + 1;
    const int d = int(fecha.indexOf(QLatin1Char('D'))) + 1;
    // "M/d/yy" has the month at 1 and the day at 3, so the month comes first; "dd.MM.yy" has them
    // at 4 and 1, so it does not. A year-first "yyyy-MM-dd" (6 and 9) counts as month first and
    // gives "MM/dd/yyyy".
    f.Mes_Primero = m < d;
    f.Fecha_Corta = f.Mes_Primero ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy");
    const QString hora_mayus = Hora_Sistema.toUpper();
    // Qt writes the AM/PM mark as "AP" or "A"; the longer spellings "AM" and "PM" are accepted
    // too.
    f.Formato_12_Horas = hora_mayus.contains(QLatin1String("AM")) || hora_mayus.contains(QLatin1String("PM")) ||
                         hora_mayus.contains(QLatin1String("AP"));
    QString hora = Hora_Sistema;
    // A single hour letter gets a second one. For "H:mm" no lower-case "h" is found, so one goes
    // in at the front: "hH:mm", which Horas_Dos_Digitos then evens out to "HH:mm".
    if (hora.toLower().count(QLatin1Char('h')) < 2) {
        const int h = int(hora.indexOf(QLatin1Char('h')));
        hora.insert(h < 0 ? 0 : h, QLatin1Char('h'));
    }
    // The program's time separator is ":" whatever the system uses.
    for (int i = 1; i + 1 < hora.size(); ++i)
        if (hora[i] == QLatin1Char('.') && hora[i - 1].isLetter() && hora[i + 1].isLetter()) hora[i] = QLatin1Char(':');
    // Runs after the dots have been replaced: "HH.mm" has become "HH:mm" by now. Only a dot
    // between two letters is changed.
    f.Hora = Horas_Dos_Digitos(hora, f.Formato_12_Horas);
    return f;
}

void Configurar_Formato_Fecha() {
    const QLocale sistema = QLocale::system();
    const tFormatosFecha f =
        Calcular_Formatos_Fecha(sistema.dateFormat(QLocale::ShortFormat), sistema.timeFormat(QLocale::ShortFormat));
    Mes_Primero = f.Mes_Primero;
    Formato_12_Horas = f.Formato_12_Horas;
    Formato_Fecha_Corta = f.Fecha_Corta;
    Formato_Hora = f.Hora;
}

QString Nombre_Dia(bool Mayuscula, const QDate& Fecha) {
    if (!Fecha.isValid()) return QString();
    // Qt counts Monday 1 to Sunday 7; the list starts on Sunday.
    return Capitalizar(QLatin1String(kDias[Fecha.dayOfWeek() % 7]), Mayuscula);
}

// A month out of range gives an empty text. Nombre_Mes_Fecha relies on this, because Qt reports
// month 0 for an invalid date.
QString Nombre_Mes(int Mes, bool Mayuscula) {
    if (Mes < 1 || Mes > 12) return QString();
    return Capitalizar(QLatin1String(kMeses[Mes - 1]), Mayuscula);
}

QString Nombre_Mes_Fecha(bool Mayuscula, const QDate& Fecha) { return Nombre_Mes(Fecha.month(), Mayuscula); }

QString Fecha_Texto(bool Semana, const QDate& Fecha) {
    const QString mes = Nombre_Mes(Fecha.month(), true);
    const QString t = Mes_Primero ? QStringLiteral("%1 %2, %3").arg(mes).arg(Fecha.day()).arg(Fecha.year())
                                  : QStringLiteral("%1 %2 %3").arg(Fecha.day()).arg(mes).arg(Fecha.year());
    return Con_Semana(t, Semana, Fecha);
}

QString Fecha_Corta_Texto(bool Semana, const QDate& Fecha) {
    // The first three letters of the English name: "September" gives "Sep".
    const QString mes = Nombre_Mes(Fecha.month(), true).left(3);
    const QString t = Mes_Primero ? QStringLiteral("%1-%2-%3").arg(mes).arg(Fecha.day()).arg(Fecha.year())
                                  : QStringLiteral("%1-%2-%3").arg(Fecha.day()).arg(mes).arg(Fecha.year());
    return Con_Semana(t, Semana, Fecha);
}

QString Fecha_Texto_Dia(bool Semana, const QDate& Fecha) {
    // The inner call leaves the week out so that it is added only once, at the end: "Tuesday, 5
    // March 2024, week 10".
    return Con_Semana(Nombre_Dia(true, Fecha) + QStringLiteral(", ") + Fecha_Texto(false, Fecha), Semana, Fecha);
}

QString Fecha_Corta_Texto_Dia(bool Semana, const QDate& Fecha) {
    return Con_Semana(Nombre_Dia(true, Fecha) + QStringLiteral(", ") + Fecha_Corta_Texto(false, Fecha), Semana,
                      Fecha);
}

QString Fecha_Hora_Texto(const QDateTime& Fecha) {
    // The C locale keeps the time's text independent of the system's language; only the order and
    // hour style in Formato_Hora come from the system.
    return Fecha_Texto_Dia(false, Fecha.date()) + QLatin1Char(' ') +
           QStringLiteral("at %1").arg(QLocale::c().toString(Fecha.time(), Formato_Hora));
}

// The days around New Year can belong to a week of the neighbouring year: 1 January 2023 gives 52
// and 30 December 2024 gives 1. An invalid date gives 0.
int Semana_Del_Anio(const QDate& Fecha) { return Fecha.weekNumber(); }
int Anio_Actual() { return QDate::currentDate().year(); }
int Anio_Fecha(const QDate& Fecha) { return Fecha.year(); }
int Mes_Fecha(const QDate& Fecha) { return Fecha.month(); }
int Dia_Fecha(const QDate& Fecha) { return Fecha.day(); }

QDateTime Ahora_Sin_Milisegundos() {
    QDateTime ahora = QDateTime::currentDateTime();
    const QTime t = ahora.time();
    ahora.setTime(QTime(t.hour(), t.minute(), t.second()));
    return ahora;
}

// Compares calendar days, not elapsed hours: from 23:59 to 00:01 of the next day is 1. The result
// is negative when B lies before A.
int Dias_Entre_Fechas(const QDateTime& A, const QDateTime& B) { return int(A.date().daysTo(B.date())); }

qint64 Minutos_Entre_Fechas(const QDateTime& A, const QDateTime& B) {
    // With the default rounding mode, 90 seconds (1.5) give 2 and 150 seconds (2.5) also give 2.
    return qint64(std::nearbyint(double(A.msecsTo(B)) / 60000.0));
}

// A is the reference day and B the day described. With B three days before A, d is -3 and the text
// "3 days ago"; the sign is dropped before counting because the wording already carries it.
QString Texto_Dias_Relativo(bool Mayuscula, const QDateTime& A, const QDateTime& B) {
    const int d = Dias_Entre_Fechas(A, B);
    auto cuenta = [](int n) {
        return n == 1 ? QStringLiteral("1 day") : QString::number(n) + QLatin1Char(' ') + QStringLiteral("days");
    };
    QString t;
    if (d == 0)
        t = QStringLiteral("today");
    else if (d > 0)
        t = QStringLiteral("%1 to go").arg(cuenta(d));
    else
        t = QStringLiteral("%1 ago").arg(cuenta(-d));
    return Capitalizar(t, Mayuscula);
}

namespace {
// The formats follow the system's order from the start, before any window shows a date.
const bool g_formatos_iniciales = (Configurar_Formato_Fecha(), true);
}  // namespace
