/*
 * Records a folder's entry names and one file of known bytes, then compares both with what is
 * there later. Plantar must run before Comprobar, which changes nothing and so can be repeated
 * after each input.
 */
#include "fuzz/TestigoPrograma.h"

#include "fuzz/Fuzz.h"

#include <QDir>
#include <QFile>

namespace {
const QByteArray kContenido("witness outside the data folder");
}

QStringList Entradas_Carpeta_Fuzz(const QString& Carpeta) {
    // Sorting makes two listings of the same entries compare equal, whatever order the file system
    // gives.
    return QDir(Carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void Escribir_Fichero_Fuzz(const QString& Ruta, const QByteArray& Datos) {
    QFile f(Ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(Datos) != Datos.size())
        Fallo_Fuzz("cannot write a file of the harness");
}

QString tTestigoPrograma::Nombre() { return QStringLiteral("testigo-fuera.txt"); }

void tTestigoPrograma::Plantar(const QString& Carpeta_Programa) {
    m_carpeta = Carpeta_Programa;
    Escribir_Fichero_Fuzz(QDir(m_carpeta).filePath(Nombre()), kContenido);
    // Listed after the witness is written, so its name belongs to the expected entries.
    m_entradas = Entradas_Carpeta_Fuzz(m_carpeta);
}

void tTestigoPrograma::Comprobar() const {
    if (Entradas_Carpeta_Fuzz(m_carpeta) != m_entradas) Fallo_Fuzz("the program folder changed outside the data folder");
    QFile testigo(QDir(m_carpeta).filePath(Nombre()));
    if (!testigo.open(QIODevice::ReadOnly) || testigo.readAll() != kContenido)
        Fallo_Fuzz("the witness outside the data folder changed");
}
