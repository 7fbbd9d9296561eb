// Answers modal windows from a timer.
#include "RespuestaModal.h"

#include "base/Avisos.h"
#include "shell/FormAvisos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

void Responder_Modal(std::function<void(QWidget*)> Accion, int Limite_Ms) {
    Responder_Modal_Si([](QWidget*) { return true; }, std::move(Accion), Limite_Ms);
}

void Responder_Modal_Si(std::function<bool(QWidget*)> Es, std::function<void(QWidget*)> Accion, int Limite_Ms) {
    auto* reloj = new QTimer(qApp);
    auto desde = std::make_shared<QElapsedTimer>();
    desde->start();
    reloj->setInterval(10);
    QObject::connect(reloj, &QTimer::timeout, reloj, [reloj, desde, Es = std::move(Es), Accion = std::move(Accion), Limite_Ms]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && Es(modal)) {
            reloj->stop();
            reloj->deleteLater();
            Accion(modal);
        } else if (desde->elapsed() > Limite_Ms) {
            reloj->stop();
            reloj->deleteLater();
        }
    });
    reloj->start();
}

void Responder_Aviso(bool Si, QString* Texto) {
    Responder_Modal_De<TFormAvisos>([Si, Texto](TFormAvisos* Aviso) {
        if (Texto) *Texto = Aviso->LblMensaje->text();
        (Si ? Aviso->BtnAceptar : Aviso->BtnCancelar)->click();
    });
}
