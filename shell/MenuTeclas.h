// A menu that shows beside a command the key that runs it when that key belongs to another
// action: a list window's own "Edit book" gives Enter up to the shared record command (two
// actions on one key would make Qt run neither), and Enter still edits the book, so the menu
// says so as it did before.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QMenu>

// The keys shown for Accion in a tMenuTeclas when it has none of its own.
void Poner_Teclas_Mostradas(QAction* Accion, const QList<QKeySequence>& Teclas);
QList<QKeySequence> Teclas_Mostradas(const QAction* Accion);

class tMenuTeclas : public QMenu {
    Q_OBJECT
   public:
    explicit tMenuTeclas(const QString& Titulo, QWidget* Padre = nullptr);
    // The item's text as the menu draws it: its caption, a tab and the key when there is one.
    QString Texto_Mostrado(const QAction* Accion) const;

   protected:
    void initStyleOption(QStyleOptionMenuItem* Opcion, const QAction* Accion) const override;
};
