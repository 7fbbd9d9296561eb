// A pg_dump archive of the custom format read into its parts and written back, so that a suite can
// rewrite what a real archive says (an entry's statement, its kind, an entry added) as someone
// crafting a backup would, and see what a restore makes of it. Archive versions 1.14 to 1.16
// (pg_dump 15 to 17), uncompressed data as the program writes it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

class tVolcadoPrueba {
   public:
    using tTexto = std::optional<QByteArray>;  // a string of the archive; nullopt is its NULL
    struct tEntrada {
        int Id = 0;
        int Con_Datos = 0;
        tTexto Tabla_Oid, Oid, Etiqueta, Tipo;
        int Seccion = 0;
        tTexto Definicion, Borrado, Copia, Esquema, Espacio, Metodo;
        int Clase = 0;  // relkind (1.16)
        tTexto Duenyo, Con_Oids;
        QList<QByteArray> Dependencias;
        int Estado_Datos = 3;  // 1 position not set, 2 set, 3 no data
        qint64 Posicion = 0;
    };

    // False (with Error) when the file is not an archive this helper reads.
    bool Leer(const QString& Fichero, QString* Error = nullptr);
    bool Escribir(const QString& Fichero) const;

    std::vector<tEntrada> Entradas;
    // The entry of that kind and name, or null.
    tEntrada* Buscar(const QByteArray& Tipo, const QByteArray& Etiqueta);
    // A new entry copied from Modelo (a new id), placed after it; Datos, when given, becomes its
    // rows (one data block at the end of the archive).
    tEntrada& Anadir(const tEntrada& Modelo, const std::optional<QByteArray>& Datos = std::nullopt);
    // The rows an entry's data block holds (its chunks joined), empty when it has none.
    QByteArray Datos(const tEntrada& E) const;
    // Replaces an entry's rows: a new data block at the end of the archive.
    void Poner_Datos(tEntrada& E, const QByteArray& Datos);

   private:
    int m_vmaj = 0, m_vmin = 0, m_vrev = 0, m_int = 4, m_off = 8;
    QByteArray m_cabecera;  // everything before the entry count, as read
    QByteArray m_datos;     // everything after the entries, as read (blocks, then those added)
    qint64 m_inicio_datos = 0;
    int Version() const { return (m_vmaj << 16) | (m_vmin << 8) | m_vrev; }
};
