// Menus that show the key of a command whose key another action holds.
#include "shell/MenuTeclas.h"

#include <QAction>
#include <QStyleOptionMenuItem>

namespace {
// Stores the keys to show as a dynamic property on the action itself, and adds the first of them
// to the text while the menu fills an item's style option, so that drawing and Texto_Mostrado
// share the same result.
constexpr char kTeclasMostradas[] = "tevoTeclasMostradas";
}

void Poner_Teclas_Mostradas(QAction* Accion, const QList<QKeySequence>& Teclas) {
    if (!Accion) return;
    Accion->setProperty(kTeclasMostradas, QVariant::fromValue(Teclas));
}

QList<QKeySequence> Teclas_Mostradas(const QAction* Accion) {
    return Accion ? Accion->property(kTeclasMostradas).value<QList<QKeySequence>>() : QList<QKeySequence>();
}

tMenuTeclas::tMenuTeclas(const QString& Titulo, QWidget* Padre) : QMenu(Titulo, Padre) {}

QString tMenuTeclas::Texto_Mostrado(const QAction* Accion) const {
    QStyleOptionMenuItem o;
    initStyleOption(&o, Accion);
    return o.text;
}

void tMenuTeclas::initStyleOption(QStyleOptionMenuItem* Opcion, const QAction* Accion) const {
    QMenu::initStyleOption(Opcion, Accion);
    // A text with a tab already shows a key, and an action with a shortcut of its own keeps that
    // one.
    if (!Opcion || !Accion || Opcion->text.contains(QLatin1Char('\t')) || !Accion->shortcut().isEmpty()) return;
    const QList<QKeySequence> teclas = Teclas_Mostradas(Accion);
    if (teclas.isEmpty()) return;
    // When several keys are stored, the first is the one shown.
    const QString tecla = teclas.constFirst().toString(QKeySequence::NativeText);
    Opcion->text += QLatin1Char('\t') + tecla;
    // The menu leaves room for the keys of its items' own shortcuts only.
    Opcion->reservedShortcutWidth = qMax(Opcion->reservedShortcutWidth, Opcion->fontMetrics.horizontalAdvance(tecla));
}
