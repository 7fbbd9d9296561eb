// The appearance the base form gives every window: fonts, grid colour, drop-down sizes and
// lookup behaviour chosen in the options. The start-up hands the values over (this unit never
// reads the configuration record); every window applies them at each show.
#pragma once

#include "platform/system/TiposBinarios.h"
#include "base/InfoFuente.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <memory>

class QWidget;

struct tAspectoFormBase {
    trInfoFuente fuFormularios;     // the window's own font and every control's font name
    trInfoFuente fuEdicion;         // edit boxes, combo boxes, list boxes
    trInfoFuente fuCabeceraGrids;   // grid headers
    trInfoFuente fuGrids;           // grid contents
    trInfoFuente fuImpresion;       // reports
    trInfoFuente fuMemosImpresion;  // report memos
    // Off until the start-up has applied the configuration: windows keep their design fonts.
    bool fAspectoActivo = false;
    bool fBarrasMultilinea = true;
    uint32_t cGrids = 0xEAE8E8;     // Windows colour 0x00BBGGRR
    int iFilasDesplegables = 0;     // 0: combo boxes keep their design row counts
    // References handed over by the start-up; not set means "as the design".
    const tFlag* pResaltarTexto = nullptr;   // highlight important text (bold marked columns)
    const tEntero* pEdicionLookup = nullptr; // 1 free typing, 2 existing values only
    const tEntero* pFiltroLookup = nullptr;  // 0 all values, 1 values matching the typed text
};
extern tAspectoFormBase Aspecto_FormBase;

// The values every window starts with: Arial 8 (editing Arial 8 bold, report memos Arial 10),
// black; appearance off; grid colour 0xEAE8E8; drop-down rows 0.
void Aspecto_Por_Defecto();

// The configured appearance, handed over by the start-up after reading the configuration and
// again whenever the view options are applied. Turns the appearance on and sizes the drop-down
// lists for the monitor of the active window.
void Usar_Aspecto(const trInfoFuente& Formularios, const trInfoFuente& Edicion, const trInfoFuente& Cabecera_Grids,
                  const trInfoFuente& Grids, const trInfoFuente& Impresion, const trInfoFuente& Memos_Impresion,
                  uint32_t Color_Grids, bool Barras_Multilinea);
// References to the options behind bold marking and the lookup combos' behaviour.
void Usar_Opciones_Aspecto(const tFlag* Resaltar_Texto, const tEntero* Edicion_Lookup, const tEntero* Filtro_Lookup);

// Rows a drop-down list shows on a monitor Ancho pixels wide: 15 below 800, 20 up to 1024, 25 above.
int Filas_Desplegables(int Ancho);
// Filas_Desplegables for the monitor of the active window (the first monitor when none is).
int Filas_Desplegables_Monitor();
// A combo's row count after the appearance: raised to Filas when Filas is above 7 and larger.
int Filas_Combo(int Actuales, int Filas);
// Bold marking of important data is on (no reference set counts as on).
bool Resaltar_Texto();

// Applies the configured appearance to Ventana and its controls (the plain controls: labels,
// buttons, edit boxes, combo and list boxes, tables). With the appearance off nothing changes.
void Aplicar_Aspecto_Controles(QWidget* Ventana);

// The bold style of a column marked as important data. A window owns one cache; the style of a
// column is made once from the view's content font and reused at every later show, so showing a
// window again and again never piles up styles.
struct tEstiloColumna {
    QFont Fuente;
    QColor Color;
};
class tEstilosColumnas {
   public:
    // The column's style: made on first request from Contenido with bold added, afterwards the
    // same object, updated when the content font changed.
    const tEstiloColumna& Estilo_Marcado(const void* Columna, const QFont& Contenido, const QColor& Color);
    int Numero_Estilos() const { return int(m_estilos.size()); }
    void Olvidar(const void* Columna) { m_estilos.remove(Columna); }

   private:
    QHash<const void*, std::shared_ptr<tEstiloColumna>> m_estilos;
};
