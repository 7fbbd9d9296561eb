// Drives the modal windows that a routine under test opens: steps run one at a time on the
// dialog of the expected class; any other modal window (a message box) is recorded and closed.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

class tGuionModal : public QObject {
   public:
    using tPaso = std::function<void(QWidget* Dialogo)>;

    // Clase: the class name the steps' dialog inherits ("QFileDialog", "TFormPassword").
    explicit tGuionModal(const char* Clase, QList<tPaso> Pasos = {});
    void Anadir(tPaso Paso) { m_pasos << std::move(Paso); }

    // Each closed box as "caption|text|text...".
    QStringList Avisos;
    // The steps ran out while the dialog stayed open, so the script had to cancel it.
    bool Colgado = false;
    int Pasos_Pendientes() const { return int(m_pasos.size()); }

   private:
    void Tic();

    QByteArray m_clase;
    QList<tPaso> m_pasos;
    QTimer m_timer;
    int m_esperas = 0;
};

// Types Texto into w key by key, as a keyboard would, non-ASCII letters included.
void Teclear(QWidget* w, const QString& Texto);
