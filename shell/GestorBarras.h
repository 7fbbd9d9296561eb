// A window's bar manager: the toolbars of the window it belongs to, with their layout as a text
// of its own (the main window's dock positions, and each bar's visibility and caption) and the
// captions the bars had when the window was first laid out (its initial state).
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QToolBar;
class QWidget;

class tGestorBarras : public QObject {
    Q_OBJECT
   public:
    explicit tGestorBarras(QWidget* Ventana, const QString& Nombre = QStringLiteral("dxBarManager"));
    QWidget* Ventana() const { return m_ventana; }
    // Only managers whose Tag is 0 take part in the stored layouts.
    int Tag = 0;
    // The window's toolbars, in the order they were made.
    QList<QToolBar*> Barras() const;
    // The items of every bar.
    int Num_Items() const;
    QString Guardar_Layout() const;
    // False, and nothing changed, for a text that cannot be read or belongs to another manager.
    bool Restaurar_Layout(const QString& Texto);
    // The initial state: sections "window.manager.BarN" with their keys.
    QHash<QString, QHash<QString, QString>> Estado_Inicial;

   private:
    QWidget* m_ventana;
};
