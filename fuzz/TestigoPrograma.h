// A witness file laid beside a restore's or an unpack's data folder, in the program folder: a
// harness checks after each input that nothing outside the data folder was written, added or
// deleted (a journal from an archive, rolled back, can delete the file it names).
#pragma once

#include <QString>
#include <QStringList>

class tTestigoPrograma {
   public:
    // The witness's name, relative to the program folder (the working folder of the restore).
    static QString Nombre();
    // Lays the witness in Carpeta_Programa and notes what that folder holds.
    void Plantar(const QString& Carpeta_Programa);
    // Fails the input (Fallo_Fuzz) when the program folder or the witness changed.
    void Comprobar() const;

   private:
    QString m_carpeta;
    QStringList m_entradas;
};

// The names in Carpeta (hidden ones included), sorted.
QStringList Entradas_Carpeta_Fuzz(const QString& Carpeta);

// Writes Datos to Ruta whole, or fails the harness.
void Escribir_Fichero_Fuzz(const QString& Ruta, const QByteArray& Datos);
