// The uniform look of the dialogs: the colours that tell read-only from editable controls, the
// two information-panel styles, a font's highlight, a darker shade of a colour, colour gradients
// (the toolbar's background among them), the selection colour of lists and grids without the
// focus, two centred buttons, and controls shown, hidden, enabled and disabled as a group.
// Colours are the design's values 0x00BBGGRR (red in the low byte); Color_De_Windows turns them
// into QColor.
#pragma once

#include <QColor>
#include <QRect>
#include <cstdint>
#include <vector>

class QAbstractItemView;
class QListView;
class QObject;
class QPainter;
class QTableView;
class QToolBar;
class QWidget;

constexpr uint32_t COLOR_SOLO_LECTURA = 0xEEEEEE;
constexpr uint32_t COLOR_EDITABLE = 0xFFFFFF;
constexpr uint32_t COLOR_MODO_2 = 0xDDDDDD;
constexpr int PORCENTAJE_OSCURECER = 20;
// The two information-panel styles: background and font colour.
struct tEstiloPanel {
    uint32_t Fondo, Fuente;
};
constexpr tEstiloPanel ESTILOS_PANEL[2] = {{0xFFE3FF, 0x800000}, {0xFFFFFF, 0x000080}};

// Settings the configuration hands over at start-up.
struct tAjustesEstilo {
    uint32_t Color_Resaltado = 0x800000;          // highlight font colour
    bool Resaltado_Negrita = true;                // highlight in bold
    uint32_t Color_Seleccion_Sin_Foco = 0x808000;  // selection of unfocused lists and grids
    bool Degradado_Toolbar = true;                // toolbars painted with a gradient
};
tAjustesEstilo& Ajustes_Estilo();

// 0 view: read-only colour; 2: the colour of mode 2; any other: editable colour. Named with its
// unit: the document editor has a Color_Modo_Edicion of its own.
namespace UtilSistema {
uint32_t Color_Modo_Edicion(int Modo);
}
void Colorear_Controles(QWidget* Contenedor, int Modo);
// Modo 0 read-only (flat when Plano, no tab stop), 1 editable; combo and lookup boxes are
// enabled exactly in mode 1, whatever the mode.
void Habilitar_Edicion_Control(QWidget* Control, int Modo, bool Plano);
void Habilitar_Edicion_Controles(QWidget* Contenedor, int Modo, bool Plano);
// Enables or disables every control inside but labels, memos, edits, grids, rich edits, panels
// and lookup boxes; a tab widget is walked page by page.
void Habilitar_Controles_Pagina(QWidget* Contenedor, bool Habilitar);
// An action, menu item or control: shown and enabled, or hidden and disabled.
void Mostrar_Componente(QObject* Componente, bool Visible);
// Style 0 or 1 of the table; any style makes the font bold.
void Colorear_Panel(QWidget* Panel, int Estilo);
// Bold when Negrita; the font colour unless Color is CLR_NINGUNO.
void Resaltar_Fuente(QWidget* Control, bool Negrita, uint32_t Color);

// Each colour byte times (100 - P) / 100, halves to even; P 0 means 20, held within 1..99.
uint32_t Oscurecer_Color(uint32_t Color, int Porcentaje);

// One band of a gradient: its rectangle and colour.
struct tBandaDegradado {
    QRect Rectangulo;
    uint32_t Color;
};
// The bands Pintar_Degradado paints: Bandas (0 means 1) bands across the width (Horizontal)
// or down the height; each overlaps the next by one pixel so that no gap shows.
std::vector<tBandaDegradado> Bandas_Degradado(uint32_t Color_Desde, uint32_t Color_Hasta, int Bandas,
                                              const QRect& Rectangulo, bool Horizontal);
void Pintar_Degradado(QPainter& Lienzo, uint32_t Color_Desde, uint32_t Color_Hasta, int Bandas,
                      const QRect& Rectangulo, bool Horizontal);
// The toolbar gets the gradient background (0xF4F4F4 to its darker shade) while the setting is
// on; a toolbar that draws itself already keeps its drawing (Avisar_Si_Asignado: a warning box).
void Asignar_Degradado_Toolbar(QToolBar* Toolbar, bool Avisar_Si_Asignado);
// The selection of a list or grid without the focus is painted in the unfocused selection colour.
void Asignar_Dibujo_Lista(QListView* Lista);
void Asignar_Dibujo_DBGrid(QAbstractItemView* Grid);
// The grid's columns cannot be rearranged by dragging: a moved column goes back.
void Preparar_DBGrid(QTableView* Grid);

// The left positions that centre two buttons in a panel keeping the gap between them.
struct tPosicionesBotones {
    int Izquierdo, Derecho;
};
tPosicionesBotones Posiciones_Centrar_Botones(int Ancho_Panel, int Izquierdo_Left, int Izquierdo_Ancho,
                                              int Derecho_Left, int Derecho_Ancho);
void Centrar_Botones(QWidget* Panel, QWidget* Izquierdo, QWidget* Derecho);
// A window docked in its parent's layout lays out anew.
void Reajustar_Formulario(QWidget* Formulario);
