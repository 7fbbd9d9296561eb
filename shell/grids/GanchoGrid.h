// The grid a data-module hook hands out (the grid a browse query is built with): the grid of the
// newest window still alive that claimed the hook. A claim ends with its window, in whatever
// order the windows close, so a hook never hands out a grid that is gone.
#pragma once

#include <QPointer>
#include <QObject>
#include <functional>

class tGrid;
class TFormModuloDatos;

// One of the data module's grid hooks (Grid_Agenda_Musica, Grid_Musica_Canciones...).
using tGanchoGridModulo = std::function<tGrid*()> TFormModuloDatos::*;

class tGanchoGrid {
   public:
    // Claims Gancho of the data module that exists now for the window Dueno, whose grid Grid
    // gives (asked each time: the window may make its grid later), for this object's lifetime
    // and while Dueno exists; nothing without a data module.
    tGanchoGrid(tGanchoGridModulo Gancho, QObject* Dueno, std::function<tGrid*()> Grid);
    ~tGanchoGrid();
    tGanchoGrid(const tGanchoGrid&) = delete;
    tGanchoGrid& operator=(const tGanchoGrid&) = delete;

    // The grid the hook hands out now: the newest live claim's, or null.
    static tGrid* Grid_De(TFormModuloDatos* Modulo, tGanchoGridModulo Gancho);

   private:
    tGanchoGridModulo m_gancho;
    QPointer<TFormModuloDatos> m_modulo;
};
