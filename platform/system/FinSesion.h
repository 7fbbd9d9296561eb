// The end of the desktop session, or a polite request to terminate (SIGTERM, SIGHUP), reaches
// the program as one signal on the user-interface thread, so that it can close normally
// without questions and keep the user's settings.
#pragma once

#include <QObject>

class QSocketNotifier;

class tFinSesion : public QObject {
    Q_OBJECT
   public:
    explicit tFinSesion(QObject* parent = nullptr);
    ~tFinSesion() override;

   Q_SIGNALS:
    void Fin_Sesion();

   private:
    QSocketNotifier* m_aviso = nullptr;
};
