// The list inside the spreadsheet editor's undo and redo drop-downs: the history's actions,
// newest first, and a footer line. Pointing at a line marks it and every line above it, since
// choosing it undoes (or redoes) all of them together, and the footer counts them.
#pragma once

#include <QListWidget>

class tListaHistoriaHoja : public QListWidget {
    Q_OBJECT
   public:
    explicit tListaHistoriaHoja(bool Deshacer, QWidget* Padre = nullptr);
    // The action names, newest first; each line shows the name followed by sixteen blanks.
    void Llenar(const QStringList& Acciones);
    // Marks lines 0..Linea (none for a negative Linea or the footer) and words the footer.
    void Marcar_Hasta(int Linea);
    int Marcadas() const { return m_marcadas; }
    int Lineas() const { return m_lineas; }
    QListWidgetItem* Pie() const { return m_lineas > 0 ? item(m_lineas) : nullptr; }
    // What a click on the line does: Elegidas(Linea + 1) for an action, Cerrar for the footer.
    void Elegir(int Linea);
    QSize sizeHint() const override;

   Q_SIGNALS:
    void Elegidas(int Acciones);
    void Cerrar();

   protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

   private:
    bool m_deshacer;
    int m_lineas = 0;
    int m_marcadas = 0;
};
