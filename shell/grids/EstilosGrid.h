// Column editors, cell styles, style sheets and the common look-and-feel of the grids, so that
// every window shows pictures, flags, codes with icons, money and previews the same way. An
// editor service leaves alone a column that already has an editor: a window's own choice wins.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QtGlobal>

class QObject;
class tColumnaGrid;
class tDataset;
class tEstiloGrid;
class tRepositorioEstilos;
class tVistaGrid;

// Windows colour value meaning "no colour" (the colour stays as the content style has it).
constexpr quint32 COLOR_NINGUNO = 0x1FFFFFFF;

void Preparar_Columna_Imagen(tColumnaGrid* Columna);
// An image combo with one item per row of Tabla: value = Campo_Valor, picture = Base_Imagen +
// Campo_Imagen, description = Campo_Descripcion. The table is left as it was found.
void Preparar_Columna_Imagen_Lookup(tColumnaGrid* Columna, const QList<QIcon>& Imagenes, tDataset& Tabla,
                                    const QString& Campo_Valor, const QString& Campo_Imagen,
                                    const QString& Campo_Descripcion, int Base_Imagen);
// Picture 0 and Texto_Falso for false, picture 1 and Texto_Verdadero for true; with Nulo_Falso a
// null shows as false too.
void Preparar_Columna_Booleana(tColumnaGrid* Columna, const QList<QIcon>& Imagenes, bool Mostrar_Descripciones,
                               const QString& Texto_Falso, const QString& Texto_Verdadero, bool Nulo_Falso = false);
// Mask and currency editors aligned; table views align the footer alike.
void Preparar_Columna_Alineada(tColumnaGrid* Columna, Qt::Alignment Alineacion);
void Preparar_Columna_Moneda(tColumnaGrid* Columna, Qt::Alignment Alineacion);
// The field's column shown as the text under each row, or the preview left without a column.
void Asignar_Vista_Previa_cxGrid(tVistaGrid* Vista, const QString& Campo, bool Mostrar);

// A style for a content-style handler: the view's content style, then the text colour and the
// background (Windows colour values; COLOR_NINGUNO keeps the content's) and bold. Without a style
// given a new one is made, owned by the view, for the caller to keep and reuse.
tEstiloGrid* Crear_Estilo(tEstiloGrid* Estilo, tVistaGrid* Vista, quint32 Color_Texto, bool Negrita,
                          quint32 Color_Fondo);
// The first style sheet of the repository tagged 1 that fits the view's kind; no repository: nothing.
void Aplicar_Hoja_Estilos(tVistaGrid* Vista, const tRepositorioEstilos* Repositorio);
// The common look-and-feel of one component (errors ignored).
void Aplicar_LookAndFeel_Componente(QObject* Componente);
