// Splits text into the words the spell checker looks at. Apostrophes and underscores join
// words (the user's "don't" and "file_name" are one word each); words holding digits or
// underscores are codes and names, not prose, and are not checked.
#pragma once

#include <QString>
#include <QVector>

struct tPalabraTexto {
    int Inicio = 0;
    int Longitud = 0;
    bool Revisable = true;
};

QVector<tPalabraTexto> Palabras_Texto(const QString& Texto);
