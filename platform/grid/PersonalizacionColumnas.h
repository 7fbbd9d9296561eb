// The column chooser of a view: a small tool window listing the columns of the view that have a
// caption of their own, each with a check box; a check shows or hides its column at once, and a column hidden elsewhere (from the
// menu, by a layout) shows up unchecked while the window is open.
#pragma once
#include <QDialog>

class QListWidget;
class tColumnaGrid;
class tVistaGrid;

class tPersonalizacionColumnas : public QDialog {
    Q_OBJECT
   public:
    explicit tPersonalizacionColumnas(tVistaGrid& Vista, QWidget* Padre = nullptr);
    QListWidget* Lista() const { return m_lista; }
    static bool Ofrecida(const tColumnaGrid& C);

   private:
    void Cargar();
    tVistaGrid& m_vista;
    QListWidget* m_lista;
    bool m_cargando = false;
};

// Opens (or brings forward) the view's column chooser; it closes with the view.
tPersonalizacionColumnas* Mostrar_Personalizacion_Columnas(tVistaGrid& Vista);
