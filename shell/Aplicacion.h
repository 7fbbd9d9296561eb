// The application object: the place where an exception that escapes any event handler is caught
// and handed to the error reporter, so the user is told and the program goes on. Made, it hands
// the program's windows to the layers below (shell/InstalarVentanas.h).
#pragma once

#include <QApplication>

class tAplicacion : public QApplication {
    Q_OBJECT
   public:
    tAplicacion(int& argc, char** argv);
    bool notify(QObject* Receptor, QEvent* Evento) override;
};
