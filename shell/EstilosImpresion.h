// The page styles every report starts from: paper, orientation and margins, one of them
// current. The shared commands keep one set for the program, saved in a settings file in the
// program folder whenever it changed and read back at the next start; a file that cannot be
// read, or that holds anything but a complete and sensible set, leaves the styles as designed.
#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <functional>
#include <vector>

struct tDisenoInforme;
struct tPaginaEstilo;

struct tEstiloImpresion {
    QString Nombre;
    QPageSize::PageSizeId Papel = QPageSize::A4;
    QPageLayout::Orientation Orientacion = QPageLayout::Portrait;
    // Thousandths of a millimetre, as report margins are kept.
    int Izquierdo = 12700, Superior = 12700, Derecho = 12700, Inferior = 12700;
    int Cabecera = 6350, Pie = 6350;
    bool operator==(const tEstiloImpresion& O) const;
    bool operator!=(const tEstiloImpresion& O) const { return !(*this == O); }
};

// A style's page as the reports lay it out: the paper turned by the orientation, and the margins
// and the header and footer distances in tenths of a millimetre.
tPaginaEstilo Pagina_Informe(const tEstiloImpresion& Estilo);

class tEstilosImpresion {
   public:
    // The eight designed styles (A4, A5, A3 and Letter, each portrait and landscape), A4
    // portrait current.
    tEstilosImpresion();
    // The designed set.
    static std::vector<tEstiloImpresion> Estilos_Defecto();

    const std::vector<tEstiloImpresion>& Estilos() const { return m_estilos; }
    int Actual() const { return m_actual; }
    const tEstiloImpresion& Estilo_Actual() const { return m_estilos.at(size_t(m_actual)); }
    // Changes mark the set for saving.
    void Poner_Actual(int Indice);
    void Modificar(int Indice, const tEstiloImpresion& Estilo);
    bool Modificado() const { return m_modificado; }

    // The settings file the set is saved to and read from.
    void Usar_Fichero(const QString& Fichero) { m_fichero = Fichero; }
    const QString& Fichero() const { return m_fichero; }
    // Reads the set from the file. Nothing changes (False) when the file is missing or damaged.
    bool Cargar();
    // Writes the set to the file in one step (a crash never leaves half a file); False on failure.
    bool Guardar();

    // Runs when the user picks another style for a report being shown, with the report's page in
    // the new style: the page's header and footer are still empty and the handler fills them.
    std::function<void(tDisenoInforme& Pagina)> Al_Cambiar_Estilo;

    // The style captions in English: "Vertical", "Apaisado" and "Carta" of the design's
    // captions become "Portrait", "Landscape" and "Letter", whatever their case.
    void Traducir_Nombres();

   private:
    std::vector<tEstiloImpresion> m_estilos;
    int m_actual = 0;
    bool m_modificado = false;
    QString m_fichero;
};
