// The paint events a widget receives, for the suites that check what a change draws again.
#pragma once

#include <QEvent>
#include <QObject>

class tContadorPinturas : public QObject {
   public:
    int Pinturas = 0;
    bool eventFilter(QObject*, QEvent* E) override {
        if (E->type() == QEvent::Paint) ++Pinturas;
        return false;
    }
};
