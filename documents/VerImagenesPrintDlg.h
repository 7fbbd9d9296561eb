// The picture print dialog: printer, paper, orientation, how the picture is sized on the page
// and whether the page header and footer are printed, with a thumbnail showing the sizing; it
// previews (with the preview's print and PDF commands) or prints the page. The choices are
// remembered in the configuration when the option to remember basic parameters is on.
#pragma once
#include "documents/VerImagenesQRep.h"
#include "shell/FormBase.h"

#include <QImage>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class tImagen;

// The saved choices (12 bytes inside the configuration's block of the dialog).
struct tAjustesImpresionImagen {
    bool Guardado = false;
    qint32 Impresora = 0;
    quint8 Orientacion = 0;
    qint32 Papel = PAPEL_A4;
    quint8 Tamano = tiProporcional;
    bool Solo_Imagen = false;
};
tAjustesImpresionImagen Leer_Ajustes_Impresion_Imagen();
void Guardar_Ajustes_Impresion_Imagen(const tAjustesImpresionImagen& A);

class TFormVerImagenesPrintDlg : public tFormBaseDialogo {
    Q_OBJECT
   public:
    TFormVerImagenesPrintDlg(const QImage& Imagen, const QString& Titulo, const QString& Cabecera, const QString& Pie);

    QComboBox* cbImpresora;
    QWidget* PanelImgInt;
    tImagen* Imagen;
    QComboBox* cbPapel;
    QGroupBox* rgOrientacion;
    QRadioButton *rbVertical, *rbHorizontal;
    QGroupBox* rgTamano;
    QRadioButton *rbReal, *rbAjustada, *rbProporcional;
    QCheckBox* chbSoloImagen;
    QLabel* LblSinCabecera;
    QPushButton *BtnVisualizar, *BtnImprimir, *BtnCancelar;

    // The choices now in the dialog.
    tOpcionesImagenImpresa Opciones_Elegidas() const;
    // The page of the picture with the choices now in the dialog.
    std::shared_ptr<tInforme> Informe() const;
    // Previews (True) or prints the page; the choices are remembered first.
    void Generar(bool Visualizar);

   protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent* E) override;

   private:
    void Ajustar_Miniatura();
    QImage m_imagen;
    QString m_titulo, m_cabecera, m_pie;
    bool m_mostrado = false;
};

// The print dialog for a picture (at its own size), modal; a title that is not blank is added to
// the caption after ": ".
void Imprimir_Imagen(const QImage& Imagen, const QString& Titulo, const QString& Cabecera, const QString& Pie);
