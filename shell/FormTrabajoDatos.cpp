// The data-file windows' shared frame and the closing of the databases around their work.
#include "shell/FormTrabajoDatos.h"

#include "data/ModuloDatos.h"
#include "base/Excepciones.h"
#include "shell/MensajesVentana.h"
#include "shell/Principal.h"
#include "shell/UtilSistema.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

tFormTrabajoDatos::tFormTrabajoDatos(QWidget* Padre) : tFormBaseDialogo(Padre) {}

void tFormTrabajoDatos::Crear_Pie(QVBoxLayout* Raiz, QPushButton* Accion, bool Accion_Defecto) {
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    Raiz->addWidget(ProgressBar);

    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    (Accion_Defecto ? Accion : BtnCancelar)->setDefault(true);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Accion);
    botones->addWidget(BtnCancelar);
    Raiz->addLayout(botones);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void tFormTrabajoDatos::Conectar_Ruta(QLineEdit* Edit, QPushButton* Buscar, std::function<void()> Examinar,
                                      std::function<void()> Cambio) {
    m_edExaminar = Edit;
    m_examinar = std::move(Examinar);
    Edit->installEventFilter(this);
    connect(Edit, &QLineEdit::textChanged, this, [Cambio = std::move(Cambio)]() { Cambio(); });
    connect(Buscar, &QPushButton::clicked, this, [this]() { m_examinar(); });
}

void tFormTrabajoDatos::Empezar_Trabajo(QPushButton* Accion) {
    fOcupado = true;
    Accion->setEnabled(false);
    BtnCancelar->setEnabled(false);
}

bool tFormTrabajoDatos::eventFilter(QObject* Objeto, QEvent* e) {
    if (Objeto == m_edExaminar && e->type() == QEvent::MouseButtonDblClick && m_examinar) {
        m_examinar();
        return true;
    }
    return tFormBaseDialogo::eventFilter(Objeto, e);
}

void tFormTrabajoDatos::closeEvent(QCloseEvent* e) {
    if (fOcupado) {
        e->ignore();
        return;
    }
    tFormBaseDialogo::closeEvent(e);
}

void tFormTrabajoDatos::reject() {
    if (!fOcupado) tFormBaseDialogo::reject();
}

tDatosCerrados::tDatosCerrados() {
    Poner_Cursor(Qt::WaitCursor);
    m_modulos = std::make_unique<tModulosCerrados>(FormPrincipal);
    QCoreApplication::processEvents();
    if (FormModuloDatos) {
        m_abiertas = FormModuloDatos->Bases_Datos_Abiertas();
        // The connection goes too, so that no file of the database stays open during the work.
        FormModuloDatos->Cerrar_Bases_Datos_Permanentes();
    }
}

tDatosCerrados::~tDatosCerrados() {
    // The reopening reports its own failures; anything else it lets through is reported here
    // too, never thrown out of a destructor (that would end the program).
    try {
        if (FormModuloDatos && m_abiertas) FormModuloDatos->Abrir_Bases_Datos(true);
        if (Al_Reabrir && FormModuloDatos && FormModuloDatos->Bases_Datos_Abiertas()) Al_Reabrir();
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
    }
    // The modules the user had open come back on the data as it is now; with no data to show
    // they stay closed.
    if (!FormModuloDatos || !FormModuloDatos->Bases_Datos_Abiertas()) m_modulos->No_Reabrir();
    m_modulos.reset();
    Restaurar_Cursor();
}
