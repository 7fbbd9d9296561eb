// A CDDB server's answer read as untrusted text: its three-digit code and first line, the lines
// that follow up to the end mark ".", and the match lines of a query checked one by one (a
// category that is a lower-case word and a disc id of eight hexadecimal digits, or the line is
// skipped), so nothing the server sends reaches a later command unchecked.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

struct trRespuestaCddb {
    int Codigo = 0;         // 0: the answer does not start with a code
    QString Texto;          // the first line after the code
    QStringList Lineas;     // the lines after the first, without the end mark
    bool Terminada = false;  // the end mark "." came
};

struct trCoincidenciaCddb {
    QString Categoria, Id, Titulo;
};

// At most this many matches are kept.
constexpr int MAX_COINCIDENCIAS_CDDB = 100;

// Level 6 answers are UTF-8, lower levels ISO-8859-1. Lines end with "\n" or "\r\n".
trRespuestaCddb Analizar_Respuesta_Cddb(const QByteArray& Cuerpo, int Nivel);
// The answers followed by lines up to ".": a query's 210 and 211, a read's 210.
bool Respuesta_Con_Lineas(int Codigo, bool Query);
// One match line "category discid title"; false when it does not fit.
bool Leer_Coincidencia_Cddb(const QString& Linea, trCoincidenciaCddb& Coincidencia);
// The matches of a query's answer (200: its first line; 210 and 211: the following lines), at
// most MAX_COINCIDENCIAS_CDDB; Saltadas counts the lines that did not fit.
QVector<trCoincidenciaCddb> Coincidencias_Cddb(const trRespuestaCddb& Respuesta, int* Saltadas = nullptr);
// The list line of match N (from 1): "%.2d: title - artist (category, id)" when the title reads
// "artist / title", else "%.2d: title (category, id)".
QString Texto_Coincidencia_Cddb(int N, const trCoincidenciaCddb& Coincidencia);
