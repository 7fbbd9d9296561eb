// Cell and range names in A1 style ("B3", "$AA$10", "A1:C4") and R1C1 style ("R3C2"), within
// the limits of the .xls format: 65,536 rows and 256 columns (A to IV).
#pragma once

#include <QString>

constexpr int Max_Filas_Hoja = 65536;
constexpr int Max_Columnas_Hoja = 256;

struct tRango {
    int Fila1 = 0, Columna1 = 0, Fila2 = 0, Columna2 = 0;  // zero-based, inclusive, Fila1 <= Fila2
    bool Contiene(int Fila, int Columna) const {
        return Fila >= Fila1 && Fila <= Fila2 && Columna >= Columna1 && Columna <= Columna2;
    }
    bool Se_Solapa(const tRango& o) const {
        return Fila1 <= o.Fila2 && o.Fila1 <= Fila2 && Columna1 <= o.Columna2 && o.Columna1 <= Columna2;
    }
    bool Es_Celda() const { return Fila1 == Fila2 && Columna1 == Columna2; }
    bool operator==(const tRango& o) const {
        return Fila1 == o.Fila1 && Columna1 == o.Columna1 && Fila2 == o.Fila2 && Columna2 == o.Columna2;
    }
    static tRango Celda(int Fila, int Columna) { return {Fila, Columna, Fila, Columna}; }
};

// "A" for 0, "Z" for 25, "AA" for 26, "IV" for 255; empty outside the sheet.
QString Nombre_Columna(int Columna);
// The column of "A".."IV" (case-insensitive), or -1 when the letters name no column of a sheet.
int Columna_De_Nombre(const QString& Letras);
// "B3" for (2, 1); with the dollar signs when asked.
QString Nombre_Celda(int Fila, int Columna, bool FilaAbsoluta = false, bool ColumnaAbsoluta = false);
// "R3C2" for (2, 1).
QString Nombre_Celda_R1C1(int Fila, int Columna);
// Reads "B3", "$B$3", "b3"; false when the text is no cell of a sheet (a row above 65,536, a
// column past IV, stray characters).
bool Leer_Nombre_Celda(const QString& Texto, int* Fila, int* Columna, bool* FilaAbsoluta = nullptr,
                       bool* ColumnaAbsoluta = nullptr);
// Reads "R3C2" (absolute R1C1 only).
bool Leer_Nombre_Celda_R1C1(const QString& Texto, int* Fila, int* Columna);
// "A1:C4", or "B3" for a single cell; R1C1 style when asked.
QString Nombre_Rango(const tRango& R, bool R1C1 = false);
// Reads "A1:C4" or "B3" into a normalised range.
bool Leer_Nombre_Rango(const QString& Texto, tRango* R);
