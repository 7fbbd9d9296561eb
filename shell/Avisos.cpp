// The program's message boxes.
#include "shell/Avisos.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

QString Titulo_Aviso(const QString& Titulo, uint8_t Tipo) {
    if (!Titulo.isEmpty()) return Titulo;
    switch (Tipo) {
        case taInformacion: return QStringLiteral("Information");
        case taAdvertencia: return QStringLiteral("Warning");
        case taConfirmacion: return QStringLiteral("Confirmation");
        default: return QStringLiteral("Error");
    }
}

bool Avisos_Desatendidos() { return qEnvironmentVariableIsSet("TEVO_AVISOS_DESATENDIDOS"); }

void Avisar(const QString& Titulo, const QString& Mensaje, uint8_t Tipo) {
    Mostrar_Aviso(Titulo_Aviso(Titulo, Tipo), Mensaje, false, Tipo, tbAceptar);
}

bool Confirmar(const QString& Titulo, const QString& Mensaje, bool Cancelar_Defecto, uint8_t Tipo, uint8_t Botones) {
    return Mostrar_Aviso(Titulo, Mensaje, Cancelar_Defecto, Tipo, Botones);
}

bool Mostrar_Aviso(const QString& Titulo, const QString& Mensaje, bool Cancelar_Defecto, uint8_t Tipo,
                   uint8_t Botones) {
    const QString titulo = Titulo_Aviso(Titulo, Tipo);
    if (Avisos_Desatendidos()) {
        std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(titulo), qUtf8Printable(QString(Mensaje).replace('\r', '\n')));
        std::fflush(stderr);
        return Botones == tbAceptar ? true : !Cancelar_Defecto;
    }
    QMessageBox caja;
    caja.setObjectName(QStringLiteral("FormAvisos"));
    caja.setWindowTitle(titulo);
    caja.setText(QString(Mensaje).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    static const QMessageBox::Icon iconos[4] = {QMessageBox::Critical, QMessageBox::Information,
                                                QMessageBox::Warning, QMessageBox::Question};
    caja.setIcon(Tipo < 4 ? iconos[Tipo] : QMessageBox::Critical);
    QPushButton* aceptar = nullptr;
    QPushButton* cancelar = nullptr;
    switch (Botones) {
        case tbSiNo:
            aceptar = caja.addButton(QStringLiteral(" &Yes"), QMessageBox::AcceptRole);
            cancelar = caja.addButton(QStringLiteral(" &No"), QMessageBox::RejectRole);
            break;
        case tbAceptarCancelar:
            aceptar = caja.addButton(QStringLiteral("&Accept"), QMessageBox::AcceptRole);
            cancelar = caja.addButton(QStringLiteral("&Cancel"), QMessageBox::RejectRole);
            break;
        default:
            aceptar = caja.addButton(QStringLiteral("&Accept"), QMessageBox::AcceptRole);
            caja.setEscapeButton(aceptar);
            break;
    }
    caja.setDefaultButton(Cancelar_Defecto && cancelar ? cancelar : aceptar);
    if (Tipo == taError || Tipo == taAdvertencia) QApplication::beep();
    caja.exec();
    return caja.clickedButton() == aceptar;
}
