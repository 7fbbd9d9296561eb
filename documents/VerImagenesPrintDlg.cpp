// The picture print dialog.
#include "documents/VerImagenesPrintDlg.h"

#include "documents/QRepPreview.h"
#include "platform/dbctrls/Imagen.h"
#include "platform/report/Informe.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/ImpresoraPrograma.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtEndian>
#include <cmath>

namespace {
// Byte offsets of the saved choices inside the dialog's block.
constexpr int B_GUARDADO = 0, B_IMPRESORA = 1, B_ORIENTACION = 5, B_PAPEL = 6, B_TAMANO = 10, B_SOLO = 11;
}  // namespace

// Reads the block byte by byte at fixed offsets: flag at 0, printer in 1 to 4, orientation at 5,
// paper in 6 to 9, size at 10, picture-only flag at 11. The two integers lie unaligned and are
// stored little-endian, so they go through qFromLittleEndian instead of a cast; paper 9 is the
// bytes 9, 0, 0, 0. Nothing is checked for range here, so a caller must check the values before
// using them as indexes, as FormShow does.
tAjustesImpresionImagen Leer_Ajustes_Impresion_Imagen() {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&Opciones.ConfigImprimirImagen);
    tAjustesImpresionImagen a;
    a.Guardado = b[B_GUARDADO] != 0;
    a.Impresora = qFromLittleEndian<qint32>(b + B_IMPRESORA);
    a.Orientacion = b[B_ORIENTACION];
    a.Papel = qFromLittleEndian<qint32>(b + B_PAPEL);
    a.Tamano = b[B_TAMANO];
    a.Solo_Imagen = b[B_SOLO] != 0;
    return a;
}

// The mirror of Leer_Ajustes_Impresion_Imagen: both must use the same offsets and widths, or
// choices saved earlier are read back wrongly. Only these 12 bytes of the block change.
void Guardar_Ajustes_Impresion_Imagen(const tAjustesImpresionImagen& A) {
    unsigned char* b = reinterpret_cast<unsigned char*>(&Opciones.ConfigImprimirImagen);
    b[B_GUARDADO] = A.Guardado ? 1 : 0;
    qToLittleEndian<qint32>(A.Impresora, b + B_IMPRESORA);
    b[B_ORIENTACION] = A.Orientacion;
    qToLittleEndian<qint32>(A.Papel, b + B_PAPEL);
    b[B_TAMANO] = A.Tamano;
    b[B_SOLO] = A.Solo_Imagen ? 1 : 0;
}

// Builds the dialog with its default choices; saved ones come later, in FormShow. The thumbnail is
// not sized here, because Ajustar_Miniatura does nothing until m_mostrado is set.
TFormVerImagenesPrintDlg::TFormVerImagenesPrintDlg(const QImage& Imagen_, const QString& Titulo, const QString& Cabecera,
                                                   const QString& Pie)
    : m_imagen(Imagen_), m_titulo(Titulo), m_cabecera(Cabecera), m_pie(Pie) {
    setObjectName(QStringLiteral("FormVerImagenesPrintDlg"));
    setWindowTitle(QStringLiteral("Imprimir imagen"));
    iContextoAyuda = 47013;
    fCentradoPantalla = true;

    cbImpresora = new QComboBox(this);
    cbImpresora->setObjectName(QStringLiteral("cbImpresora"));
    const QStringList impresoras = QPrinterInfo::availablePrinterNames();
    cbImpresora->addItems(impresoras);
    const QString defecto = Nombre_Impresora_Programa();
    // indexOf gives -1 when the program's printer is not among the installed ones; qMax turns that
    // into 0, the first printer in the list.
    if (!defecto.isEmpty()) cbImpresora->setCurrentIndex(qMax(0, impresoras.indexOf(defecto)));
    auto* lbl_impresora = new QLabel(QStringLiteral("I&mpresora"), this);
    lbl_impresora->setObjectName(QStringLiteral("LblImpresora"));
    lbl_impresora->setBuddy(cbImpresora);

    PanelImgInt = new QWidget(this);
    PanelImgInt->setObjectName(QStringLiteral("PanelImgInt"));
    PanelImgInt->setAutoFillBackground(true);
    QPalette negro = PanelImgInt->palette();
    negro.setColor(QPalette::Window, Qt::black);
    PanelImgInt->setPalette(negro);
    PanelImgInt->setFixedSize(200, 200);
    // The picture is a child of the black panel and has no layout, so Ajustar_Miniatura can place
    // it freely with setGeometry; what it leaves uncovered shows as black paper surround.
    Imagen = new tImagen(PanelImgInt);
    Imagen->setObjectName(QStringLiteral("Imagen"));
    Imagen->SetImagen(m_imagen);

    cbPapel = new QComboBox(this);
    cbPapel->setObjectName(QStringLiteral("cbPapel"));
    cbPapel->addItems(Nombres_Papel());
    // Stands unless FormShow restores a saved paper. The combo's index is the paper's number
    // everywhere: in the saved block, in Opciones_Elegidas and in Tamano_Papel.
    cbPapel->setCurrentIndex(PAPEL_A4);
    // Paper names and the system's printer names are shown as they are.
    Marcar_Texto_Programa(cbPapel);
    Marcar_Texto_Programa(cbImpresora);
    auto* lbl_papel = new QLabel(QStringLiteral("&Tamaño del papel"), this);
    lbl_papel->setObjectName(QStringLiteral("LblPapel"));
    lbl_papel->setBuddy(cbPapel);

    rgOrientacion = new QGroupBox(QStringLiteral(" Orientación del papel "), this);
    rgOrientacion->setObjectName(QStringLiteral("rgOrientacion"));
    // Radio buttons exclude each other among those with the same parent, so the group box must be
    // the parent: otherwise choosing an orientation would clear the picture size.
    rbVertical = new QRadioButton(QStringLiteral("V&ertical"), rgOrientacion);
    rbVertical->setObjectName(QStringLiteral("rbVertical"));
    rbHorizontal = new QRadioButton(QStringLiteral("&Horizontal"), rgOrientacion);
    rbHorizontal->setObjectName(QStringLiteral("rbHorizontal"));
    rbVertical->setChecked(true);
    auto* lo = new QVBoxLayout(rgOrientacion);
    lo->addWidget(rbVertical);
    lo->addWidget(rbHorizontal);

    rgTamano = new QGroupBox(QStringLiteral(" Tamaño de la imagen "), this);
    rgTamano->setObjectName(QStringLiteral("rgTamano"));
    rbReal = new QRadioButton(QStringLiteral("Tamaño &real"), rgTamano);
    rbReal->setObjectName(QStringLiteral("rbReal"));
    rbAjustada = new QRadioButton(QStringLiteral("Aj&ustada al máximo"), rgTamano);
    rbAjustada->setObjectName(QStringLiteral("rbAjustada"));
    rbProporcional = new QRadioButton(QStringLiteral("Aju&stada proporcional"), rgTamano);
    rbProporcional->setObjectName(QStringLiteral("rbProporcional"));
    // Checked before the signals are connected in the loop below, so this default does not call
    // Ajustar_Miniatura.
    rbProporcional->setChecked(true);
    auto* lt = new QVBoxLayout(rgTamano);
    for (QRadioButton* r : {rbReal, rbAjustada, rbProporcional}) {
        lt->addWidget(r);
        // A change of choice emits toggled twice, from the button going off and from the one going
        // on. Only the latter resizes the thumbnail.
        connect(r, &QRadioButton::toggled, this, [this](bool Activo) {
            if (Activo) Ajustar_Miniatura();
        });
    }

    chbSoloImagen = new QCheckBox(QStringLiteral("Imprimir sól&o la imagen"), this);
    chbSoloImagen->setObjectName(QStringLiteral("chbSoloImagen"));
    LblSinCabecera = new QLabel(QStringLiteral("(sin cabecera ni pie)"), this);
    LblSinCabecera->setObjectName(QStringLiteral("LblSinCabecera"));

    BtnVisualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    BtnVisualizar->setObjectName(QStringLiteral("BtnVisualizar"));
    BtnVisualizar->setToolTip(QStringLiteral("Visualizar la imagen"));
    BtnVisualizar->setDefault(true);
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnImprimir->setToolTip(QStringLiteral("Imprimir la imagen"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // The preview needs no printer (it also writes the PDF); printing does.
    BtnImprimir->setEnabled(cbImpresora->count() > 0);
    // Both buttons run the same Generar, so preview and print share the choices, the saving and
    // the page; only the output differs.
    connect(BtnVisualizar, &QPushButton::clicked, this, [this] { Ejecutar_Protegido([this] { Generar(true); }); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { Ejecutar_Protegido([this] { Generar(false); }); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(lbl_impresora);
    izquierda->addWidget(cbImpresora);
    izquierda->addWidget(lbl_papel);
    izquierda->addWidget(cbPapel);
    izquierda->addWidget(rgOrientacion);
    izquierda->addWidget(rgTamano);
    izquierda->addWidget(chbSoloImagen);
    izquierda->addWidget(LblSinCabecera);
    izquierda->addStretch(1);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(PanelImgInt);
    derecha->addStretch(1);
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(izquierda, 1);
    arriba->addLayout(derecha);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnVisualizar);
    botones->addWidget(BtnImprimir);
    botones->addWidget(BtnCancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addLayout(botones);
    // Takes the larger value in each direction: a size hint of 420 x 360 gives a dialog of 460 x
    // 360.
    setFixedSize(sizeHint().expandedTo(QSize(460, 330)));
    Preparar_Formulario();
    if (!Titulo.trimmed().isEmpty()) {
        // Translated above; the record's title joins it at run time.
        setWindowTitle(windowTitle() + QStringLiteral(": ") + Titulo);
        Marcar_Texto_Programa(this);
    }
}

// Restores the last choices over the constructor's defaults, then sizes the thumbnail for the
// first time. An orientation other than 1 gives vertical, and an unknown picture size gives
// proportional, so one of the buttons in each group always ends up checked.
void TFormVerImagenesPrintDlg::FormShow() {
    if (Opciones.fRecordarParametros) {
        const tAjustesImpresionImagen a = Leer_Ajustes_Impresion_Imagen();
        // False until Generar has saved once; the constructor's defaults then stay.
        if (a.Guardado) {
            // The printer is saved as a position in the list, which may be shorter now, or as -1
            // when there was none. A position outside the list leaves the printer chosen by the
            // constructor.
            if (a.Impresora >= 0 && a.Impresora < cbImpresora->count()) cbImpresora->setCurrentIndex(a.Impresora);
            if (a.Papel >= 0 && a.Papel < cbPapel->count()) cbPapel->setCurrentIndex(a.Papel);
            (a.Orientacion == 1 ? rbHorizontal : rbVertical)->setChecked(true);
            (a.Tamano == tiReal ? rbReal : a.Tamano == tiAjustada ? rbAjustada : rbProporcional)->setChecked(true);
            chbSoloImagen->setChecked(a.Solo_Imagen);
        }
    }
    // Set after the choices are restored, so the toggled signals they cause are ignored. The
    // explicit call below is still needed, since setChecked on a button already checked emits
    // nothing.
    m_mostrado = true;
    Ajustar_Miniatura();
}

// Resize events can arrive before FormShow has restored the choices; those are left to FormShow's
// own call.
void TFormVerImagenesPrintDlg::resizeEvent(QResizeEvent* E) {
    tFormBaseDialogo::resizeEvent(E);
    if (m_mostrado) Ajustar_Miniatura();
}

// Shows in the panel how the picture will be sized on the page. Both fitted modes stretch it; real
// size centres it unstretched over the whole panel. The null check also keeps the height from
// being zero in the division below.
void TFormVerImagenesPrintDlg::Ajustar_Miniatura() {
    if (!m_mostrado || m_imagen.isNull()) return;
    const QSize area = PanelImgInt->size();
    const int tamano = Opciones_Elegidas().Tamano;
    Imagen->SetStretch(tamano != tiReal);
    Imagen->SetCenter(tamano == tiReal);
    if (tamano == tiProporcional) {
        // Tries the full width first and falls back to the full height when the result is too
        // tall. In the 200 x 200 panel, 800 x 600 gives 200 x 150 at top 25; 300 x 600 would need
        // a height of 400, so it becomes 100 x 200 at left 50.
        const double r = double(m_imagen.width()) / m_imagen.height();
        int w = area.width(), h = int(std::lround(area.width() / r));
        if (area.height() < h) {
            w = int(std::lround(r * area.height()));
            h = area.height();
        }
        // The height is set one pixel short, but never below 1: a 1000 x 2 picture rounds to
        // height 0 and would otherwise get -1.
        Imagen->setGeometry(int(std::lround((area.width() - w) / 2.0)), int(std::lround((area.height() - h) / 2.0)), w,
                            qMax(1, h - 1));
    } else {
        Imagen->setGeometry(QRect(QPoint(0, 0), area));
    }
}

// The single place where the controls become options, used by the thumbnail, the saved choices and
// the page alike. Proportional is the fallback when neither of the other two sizes is checked.
tOpcionesImagenImpresa TFormVerImagenesPrintDlg::Opciones_Elegidas() const {
    tOpcionesImagenImpresa o;
    o.Papel = cbPapel->currentIndex();
    o.Apaisado = rbHorizontal->isChecked();
    o.Tamano = rbReal->isChecked() ? tiReal : rbAjustada->isChecked() ? tiAjustada : tiProporcional;
    o.Solo_Imagen = chbSoloImagen->isChecked();
    return o;
}

// Makes a new report on each call, because the page generator inside it yields its page only once.
std::shared_ptr<tInforme> TFormVerImagenesPrintDlg::Informe() const {
    return Informe_Imagen(m_imagen, Opciones_Elegidas(), m_titulo, m_cabecera, m_pie);
}

// Saves the choices, then makes the page and previews or prints it. Saving does not depend on
// fRecordarParametros; that option only decides whether FormShow restores them. The dialog is not
// closed here, so the user can preview first and print afterwards.
void TFormVerImagenesPrintDlg::Generar(bool Visualizar) {
    const tOpcionesImagenImpresa o = Opciones_Elegidas();
    tAjustesImpresionImagen a;
    a.Guardado = true;
    a.Impresora = cbImpresora->currentIndex();
    a.Orientacion = o.Apaisado ? 1 : 0;
    a.Papel = o.Papel;
    a.Tamano = quint8(o.Tamano);
    a.Solo_Imagen = o.Solo_Imagen;
    Guardar_Ajustes_Impresion_Imagen(a);
    // Off while the page is made and shown, on again afterwards whatever happens.
    struct tReactivar {
        // A destructor does this because the method can leave by the preview's return, by the end
        // or by an exception, and the dialog must be usable after each.
        QWidget* w;
        ~tReactivar() { w->setEnabled(true); }
    } reactivar{this};
    setEnabled(false);
    std::shared_ptr<tInforme> informe = Informe();
    if (Visualizar) {
        Previsualizar_Informe(informe, true, true, true);
        return;
    }
    // HighResolution makes the printer work at its own resolution instead of the screen's.
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPrinterName(cbImpresora->currentText());
    informe->Imprimir(impresora);
}

// A null picture opens no dialog. exec blocks until the dialog is closed, so it can live on the
// stack; its result is not needed, as Generar has done the work by then.
void Imprimir_Imagen(const QImage& Imagen, const QString& Titulo, const QString& Cabecera, const QString& Pie) {
    if (Imagen.isNull()) return;
    TFormVerImagenesPrintDlg d(Imagen, Titulo, Cabecera, Pie);
    d.exec();
}
