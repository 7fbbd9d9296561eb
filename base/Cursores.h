// The cursor stack of long operations: every layer shows the busy cursor through it, and the
// screen follows when the program has a display (a program without one just keeps the stack).
#pragma once

#include <Qt>

// Cursor stack, 20 levels. "Default" (Qt::ArrowCursor) lets every control show its own cursor.
constexpr int MAX_CURSORES = 20;
void Reiniciar_Cursor(Qt::CursorShape Cursor = Qt::ArrowCursor);
// Pushes the current screen cursor and shows Cursor; with 20 entries nothing changes.
void Poner_Cursor(Qt::CursorShape Cursor);
// Pops the top entry; an empty stack gives the default arrow.
void Restaurar_Cursor();
Qt::CursorShape Cursor_Pantalla();
int Niveles_Cursor();

// Pairs Poner_Cursor with Restaurar_Cursor, also when an exception passes.
class tCursorEspera {
   public:
    explicit tCursorEspera(Qt::CursorShape Cursor = Qt::WaitCursor) { Poner_Cursor(Cursor); }
    ~tCursorEspera() { Restaurar_Cursor(); }
    tCursorEspera(const tCursorEspera&) = delete;
    tCursorEspera& operator=(const tCursorEspera&) = delete;
};
