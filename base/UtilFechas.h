// Date routines: the program's own English date texts (whatever the system language), week
// numbers, texts relative to today, and the date and time formats the program imposes.
#pragma once

#include <QDateTime>
#include <QString>

// Set by Configurar_Formato_Fecha: the system's date order puts the month first; the system's
// time format uses AM/PM.
extern bool Mes_Primero;
extern bool Formato_12_Horas;
// The program's formats, in Qt's notation: "dd/MM/yyyy" or "MM/dd/yyyy"; a time format whose
// hours always show two digits (the long time format equals the short one).
extern QString Formato_Fecha_Corta;
extern QString Formato_Hora;

struct tFormatosFecha {
    bool Mes_Primero = false;
    bool Formato_12_Horas = false;
    QString Fecha_Corta;  // "dd/MM/yyyy" or "MM/dd/yyyy"
    QString Hora;         // with two-digit hours and ":" between its parts
};
// The program's formats derived from the system's short date and short time formats (Qt notation).
tFormatosFecha Calcular_Formatos_Fecha(const QString& Fecha_Sistema, const QString& Hora_Sistema);
// Reads the system locale's formats and sets the unit state above.
void Configurar_Formato_Fecha();

QString Nombre_Dia(bool Mayuscula, const QDate& Fecha);
QString Nombre_Mes(int Mes, bool Mayuscula);
QString Nombre_Mes_Fecha(bool Mayuscula, const QDate& Fecha);
// "March 5, 2024" when the month comes first, else "5 March 2024"; Semana adds ", week N".
QString Fecha_Texto(bool Semana, const QDate& Fecha);
// "Mar-5-2024" or "5-Mar-2024".
QString Fecha_Corta_Texto(bool Semana, const QDate& Fecha);
QString Fecha_Texto_Dia(bool Semana, const QDate& Fecha);
QString Fecha_Corta_Texto_Dia(bool Semana, const QDate& Fecha);
// "Tuesday, 5 March 2024 at 14:05".
QString Fecha_Hora_Texto(const QDateTime& Fecha);

// ISO 8601 week number, 1 to 53.
int Semana_Del_Anio(const QDate& Fecha);
int Anio_Actual();
int Anio_Fecha(const QDate& Fecha);
int Mes_Fecha(const QDate& Fecha);
int Dia_Fecha(const QDate& Fecha);
// Now, with the milliseconds set to 0 (audit fields, saved layouts).
QDateTime Ahora_Sin_Milisegundos();
// Whole days from A's day to B's day.
int Dias_Entre_Fechas(const QDateTime& A, const QDateTime& B);
// (B - A) in minutes, rounded to the nearest, halves to even.
qint64 Minutos_Entre_Fechas(const QDateTime& A, const QDateTime& B);
// "today", "1 day to go", "3 days ago"; capitalised when Mayuscula.
QString Texto_Dias_Relativo(bool Mayuscula, const QDateTime& A, const QDateTime& B);
