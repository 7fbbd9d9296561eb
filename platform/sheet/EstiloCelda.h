// Cell styles: font, colour, alignment, number format and the four edges. Cells refer to a
// style by its index in the workbook's style table, which keeps each distinct style once.
#pragma once

#include <QHash>
#include <QString>
#include <QVector>
#include <cstdint>

// Edge line styles as the files store them; the editor offers the first four.
enum tEstiloBorde : uint8_t {
    Borde_Ninguno = 0,
    Borde_Fino = 1,
    Borde_Grueso = 5,
    Borde_Doble = 6,
    Borde_Maximo = 13,  // the files know up to 13 kinds (dashed, dotted...); kept as read
};
enum tLadoBorde { Lado_Izquierdo = 0, Lado_Superior = 1, Lado_Derecho = 2, Lado_Inferior = 3 };
enum class tAlineacionH : uint8_t { General = 0, Izquierda = 1, Centro = 2, Derecha = 3, Relleno = 4, Justificada = 5, Centro_Seleccion = 6 };
enum class tAlineacionV : uint8_t { Arriba = 0, Centro = 1, Abajo = 2, Justificada = 3 };

// Font style bits as the editor's format bar sets them.
enum tBitsFuente : uint8_t { Fuente_Negrita = 1, Fuente_Cursiva = 2, Fuente_Subrayada = 4, Fuente_Tachada = 8 };

struct tEstiloCelda {
    QString Fuente = QStringLiteral("Arial");
    int Tamano = 200;                      // twentieths of a point (10 pt)
    uint8_t Estilo_Fuente = 0;             // tBitsFuente
    uint16_t Color = 0x7FFF;               // palette entry 8..63, or automatic (0x7FFF)
    tAlineacionH Horizontal = tAlineacionH::General;
    tAlineacionV Vertical = tAlineacionV::Abajo;
    bool Ajustar_Texto = false;
    QString Formato = QStringLiteral("General");
    uint8_t Bordes[4] = {0, 0, 0, 0};      // tEstiloBorde per tLadoBorde
    uint16_t Color_Fondo = 0;              // palette entry of a solid fill, 0 = none

    bool Negrita() const { return Estilo_Fuente & Fuente_Negrita; }
    bool operator==(const tEstiloCelda& o) const;
    bool operator!=(const tEstiloCelda& o) const { return !(*this == o); }
};
size_t qHash(const tEstiloCelda& e, size_t seed = 0);

// True when the number format shows dates or times (d, m, y, h, s outside quotes and brackets).
bool Es_Formato_Fecha(const QString& Formato);

class tTablaEstilos {
   public:
    tTablaEstilos() { Indice(tEstiloCelda()); }  // entry 0 is the default style
    // The index of the style, appending it when it is new.
    uint16_t Indice(const tEstiloCelda& Estilo);
    const tEstiloCelda& Estilo(uint16_t Indice) const {
        return Indice < m_estilos.size() ? m_estilos[Indice] : m_estilos[0];
    }
    int Cantidad() const { return m_estilos.size(); }
    void Limpiar(const tEstiloCelda& Defecto = tEstiloCelda()) { m_estilos.clear(); m_indices.clear(); Indice(Defecto); }
    // Entry 0 is what cells without a format of their own show, and what new cells start from.
    void Poner_Defecto(const tEstiloCelda& Defecto);

   private:
    QVector<tEstiloCelda> m_estilos;
    QHash<tEstiloCelda, uint16_t> m_indices;
};
