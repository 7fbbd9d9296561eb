// The about box: title, version, release date and the maker's links.
#pragma once

#include <QPixmap>

#include "shell/FormBase.h"

#include <QElapsedTimer>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

class TFormAcercade : public tFormBaseDialogo {
    Q_OBJECT
   public:
    static constexpr int ANCHO_CLIENTE = 412, ALTO_CLIENTE = 412, ALTO_LOGO = 135;

    explicit TFormAcercade(QWidget* parent = nullptr);

    // How a link is opened; the desktop's handler unless a test puts its own.
    std::function<bool(const QString& Destino)> Abrir;

    QFrame* PanelInfo = nullptr;
    QLabel* ImgLogoEng = nullptr;
    QLabel* LblSubtitulo = nullptr;
    QLabel* ImgIcono = nullptr;
    QLabel* LblVersionFg = nullptr;
    QLabel* LblFechaFg = nullptr;
    QLabel* LblCopyRightFg = nullptr;
    QLabel* Lblweb = nullptr;
    QLabel* LblEmail = nullptr;
    QLabel* ImgTevoSoft = nullptr;
    QPushButton* BtnAceptar = nullptr;

   protected:
    void FormShow() override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

   private:
    QString m_web;
    QString m_email;
    bool m_tras_doble_clic = false;
    QElapsedTimer m_apertura;  // the last link opened
};

// Shows the about box modally and frees it.
void Mostrar_Acercade(QWidget* Padre);

// The banner at the top of an about box: a program's title on its band, drawn (no picture
// file); a long title gets a smaller type so that it fits.
QPixmap Logo_Programa(int Ancho, int Alto, const QString& Titulo);
