// The style table and the test for date formats.
#include "platform/sheet/EstiloCelda.h"

#include <cstring>
#include <stdexcept>

bool tEstiloCelda::operator==(const tEstiloCelda& o) const {
    return Fuente == o.Fuente && Tamano == o.Tamano && Estilo_Fuente == o.Estilo_Fuente && Color == o.Color &&
           Horizontal == o.Horizontal && Vertical == o.Vertical && Ajustar_Texto == o.Ajustar_Texto &&
           Formato == o.Formato && std::memcmp(Bordes, o.Bordes, sizeof Bordes) == 0 && Color_Fondo == o.Color_Fondo;
}

size_t qHash(const tEstiloCelda& e, size_t seed) {
    return qHashMulti(seed, e.Fuente, e.Tamano, e.Estilo_Fuente, e.Color, int(e.Horizontal), int(e.Vertical),
                      e.Ajustar_Texto, e.Formato, e.Bordes[0] | e.Bordes[1] << 4 | e.Bordes[2] << 8 | e.Bordes[3] << 12,
                      e.Color_Fondo);
}

bool Es_Formato_Fecha(const QString& Formato) {
    bool comillas = false, corchete = false;
    for (int i = 0; i < Formato.size(); ++i) {
        const QChar c = Formato[i];
        if (c == QLatin1Char('\\')) { ++i; continue; }
        if (comillas) { if (c == QLatin1Char('"')) comillas = false; continue; }
        if (corchete) { if (c == QLatin1Char(']')) corchete = false; continue; }
        if (c == QLatin1Char('"')) comillas = true;
        else if (c == QLatin1Char('[')) {
            // [h], [mm], [ss] are elapsed times; colours and conditions are not
            const QString resto = Formato.mid(i + 1, 2).toLower();
            if (resto.startsWith(QLatin1Char('h')) || resto.startsWith(QLatin1Char('m')) || resto.startsWith(QLatin1Char('s')))
                return true;
            corchete = true;
        } else {
            const char16_t l = c.toLower().unicode();
            if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 's') return true;
        }
    }
    return false;
}

uint16_t tTablaEstilos::Indice(const tEstiloCelda& Estilo) {
    const auto it = m_indices.constFind(Estilo);
    if (it != m_indices.constEnd()) return it.value();
    // The files number cell styles with 12 bits, of which the first 16 are the workbook's
    // own; what is left is the room a workbook has for distinct styles.
    if (m_estilos.size() >= 4000) throw std::length_error("too many distinct cell styles");
    const uint16_t i = uint16_t(m_estilos.size());
    m_estilos.append(Estilo);
    m_indices.insert(Estilo, i);
    return i;
}

void tTablaEstilos::Poner_Defecto(const tEstiloCelda& Defecto) {
    const auto it = m_indices.constFind(m_estilos[0]);
    if (it != m_indices.constEnd() && it.value() == 0) m_indices.erase(it);
    m_estilos[0] = Defecto;
    // an equal style further on keeps its own index; both look the same
    if (!m_indices.contains(Defecto)) m_indices.insert(Defecto, 0);
}
