// The on-screen sheet of a workbook: row and column headers, grid lines, cells painted with
// their styles, borders and merges, hidden rows and columns left out, the sheet tab bar beside
// the horizontal scroll bar, a selection of cells, rows, columns or ranges, in-cell editing
// with formulas, and cut, copy and paste (also as tab-separated text on the desktop clipboard).
// Only the visible cells are painted, so a full 65,536-row sheet scrolls as fast as a small one.
#pragma once

#include "platform/sheet/Libro.h"
#include "platform/sheet/NombresCelda.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QPointer>
#include <QVector>

class QLineEdit;
class QTabBar;

// A value as its number format shows it: "0.00", "#,##0", percentages and date and time
// formats; anything else as the value's plain text.
QString Texto_Con_Formato(const tValor& Valor, const QString& Formato);

class tVistaHoja : public QAbstractScrollArea {
    Q_OBJECT
   public:
    explicit tVistaHoja(QWidget* Padre = nullptr);
    ~tVistaHoja() override;

    // The book shown; the view follows its signals. Not owned.
    void Poner_Libro(tLibro* Libro);
    tLibro* Libro() const { return m_libro; }
    int Hoja() const;

    // The selection and its active cell (always inside it).
    tRango Seleccion() const { return m_seleccion; }
    int Fila_Activa() const { return m_fila; }
    int Columna_Activa() const { return m_columna; }
    void Seleccionar(const tRango& Rango, int Fila, int Columna);
    void Seleccionar_Celda(int Fila, int Columna) { Seleccionar(tRango::Celda(Fila, Columna), Fila, Columna); }
    // Moves the active cell (and a one-cell selection) by the offsets; false at the sheet's edge.
    bool Mover_Celda_Activa(int Filas, int Columnas);

    // Cut and copy put the selection on the desktop clipboard as tab-separated text (and keep
    // formulas and styles for a paste in the same program); paste writes at the active cell.
    void Cortar();
    void Copiar();
    bool Pegar();

    // In-cell editing; the first key typed may start it too.
    void Editar_Celda(const QString& Texto_Inicial = QString());
    bool Editando() const;
    void Terminar_Edicion(bool Aceptar);

    bool Pestanas_Visibles() const;
    void Mostrar_Pestanas(bool Si);
    bool R1C1() const { return m_r1c1; }
    void Poner_R1C1(bool Si) { m_r1c1 = Si; }
    bool Pintado_Buffer() const { return m_buffer; }
    void Poner_Pintado_Buffer(bool Si);
    // Office XP headers (shaded) or the older flat ones.
    bool Estilo_XP() const { return m_xp; }
    void Poner_Estilo_XP(bool Si) { m_xp = Si; viewport()->update(); }
    // The row and column headers' font; the view's own font at 8 points until one is given.
    QFont Fuente_Cabeceras() const;
    void Poner_Fuente_Cabeceras(const QFont& Fuente);

    // Geometry in viewport pixels (scrolled), for the pop-up menus and for tests.
    QRect Rect_Celda(int Fila, int Columna) const;
    bool Celda_En(const QPoint& Punto, int* Fila, int* Columna) const;
    QTabBar* Pestanas() const { return m_pestanas; }
    int Alto_Cabecera() const;
    int Ancho_Cabecera() const;

   Q_SIGNALS:
    void Seleccion_Cambiada();
    void Hoja_Activa_Cambiada(int Hoja);
    void Menu_Celdas(const QPoint& Global);
    void Menu_Pestanas(const QPoint& Global);
    void Renombrar_Pedido();

   protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* o, QEvent* e) override;

   private:
    void Recalcular_Medidas();
    void Actualizar_Barras();
    void Actualizar_Pestanas();
    void Asegurar_Visible(int Fila, int Columna);
    int Fila_En_Y(int Y) const;     // content Y (no header, not scrolled)
    int Columna_En_X(int X) const;
    int Ancho_Px(int Columna) const;
    int Alto_Px(int Fila) const;
    void Pintar_Cabeceras(QPainter& P, int F1, int F2, int C1, int C2);
    void Pintar_Celda(QPainter& P, const QRect& R, int Fila, int Columna, bool Combinada);
    void Pintar_Bordes(QPainter& P, const QRect& R, int Fila, int Columna);
    const tRango* Combinacion(int Fila, int Columna) const;
    void Extender_Seleccion(int Fila, int Columna);

    QPointer<tLibro> m_libro;
    QTabBar* m_pestanas = nullptr;
    QLineEdit* m_editor = nullptr;
    QVector<int> m_y;  // top of each row, hidden rows of no height; one past the last: the total
    QVector<int> m_x;
    tRango m_seleccion;
    int m_fila = 0, m_columna = 0;
    int m_anclaFila = 0, m_anclaColumna = 0;
    enum class tArrastre { Nada, Celdas, Filas, Columnas } m_arrastre = tArrastre::Nada;
    bool m_r1c1 = false, m_buffer = true, m_xp = true, m_actualizandoPestanas = false;
    QFont m_fuenteCabeceras;
    bool m_hayFuenteCabeceras = false;
    // The last copy: its origin and its tab-separated text, so a paste of that same text keeps
    // formulas and styles.
    struct tCopia;
    std::unique_ptr<tCopia> m_copia;
};
