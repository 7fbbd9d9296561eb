// The cursor stack of long operations.
#include "base/Cursores.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
Qt::CursorShape g_pila[MAX_CURSORES];
int g_niveles = 0;
Qt::CursorShape g_cursor = Qt::ArrowCursor;

void Establecer_Cursor_Pantalla(Qt::CursorShape cursor) {
    // The shape is recorded even without a GUI application, so that pushes and pops still return
    // the right values there.
    g_cursor = cursor;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    // Qt keeps a stack of its own, but this code holds at most one override on it: a further shape
    // replaces the current one, and the arrow empties the stack so that each control's own cursor
    // shows again.
    if (cursor == Qt::ArrowCursor) {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    } else if (QGuiApplication::overrideCursor()) {
        QGuiApplication::changeOverrideCursor(QCursor(cursor));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(cursor));
    }
}
}  // namespace

void Reiniciar_Cursor(Qt::CursorShape Cursor) {
    g_niveles = 0;
    Establecer_Cursor_Pantalla(Cursor);
}

void Poner_Cursor(Qt::CursorShape Cursor) {
    if (g_niveles >= MAX_CURSORES) return;
    // The entry saved is the shape shown until now, not the new one.
    g_pila[g_niveles++] = g_cursor;
    Establecer_Cursor_Pantalla(Cursor);
}

void Restaurar_Cursor() {
    if (g_niveles == 0) {
        Establecer_Cursor_Pantalla(Qt::ArrowCursor);
        return;
    }
    Establecer_Cursor_Pantalla(g_pila[--g_niveles]);
}

Qt::CursorShape Cursor_Pantalla() { return g_cursor; }
int Niveles_Cursor() { return g_niveles; }
