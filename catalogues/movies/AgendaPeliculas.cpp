// The movie people's list window.
#include "catalogues/movies/AgendaPeliculas.h"

#include "catalogues/movies/EditarAgendaPeliculas.h"
#include "data/ModuloDatos.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "base/ListasFunciones.h"
#include "base/UtilTexto.h"
#include "shell/ComboUpDn.h"
#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"
#include "shell/MensajesVentana.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/grids/ConsultasSqlGrid.h"
#include "shell/grids/InformesGrid.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

int Actividad_Seleccion = -1;

QString Condicion_Actividad(int Rol) {
    return QStringLiteral("SUBSTRING(sActividad FROM %1 FOR 1) = '1'").arg(Rol + 1);
}

namespace {
// The plural role names of the captions, in role order.
QStringList Plurales_Actividades() {
    QStringList r;
    Texto_A_Lista(QStringLiteral("Directors;Actors;Producers;Screenwriters;Musicians;Photographer;Costumes;Film "
                                 "editors;Art directors;Special effects;Studios;Distributors"),
                  r);
    return r;
}
}  // namespace

TFormAgendaPeliculas::TFormAgendaPeliculas(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormAgenda(Propietario, Funcion, Imagen, Modal, false) {
    tbFiltros = new QToolBar(this);
    tbFiltros->setObjectName(QStringLiteral("tbFiltros"));
    auto* etiqueta = new QLabel(QStringLiteral("Actividad "), tbFiltros);
    etiqueta->setObjectName(QStringLiteral("LblActividad"));
    tbFiltros->addWidget(etiqueta);
    cbActividad = new TImgComboBox(tbFiltros);
    cbActividad->setObjectName(QStringLiteral("cbActividad"));
    cbActividad->setToolTip(QStringLiteral("Filtrar registros por actividad"));
    cbActividad->setFixedWidth(200);
    cbActividad->addItems(Lista_Actividades_Peliculas);
    cbActividad->setCurrentIndex(-1);
    Marcar_Texto_Programa(cbActividad);
    tbFiltros->addWidget(cbActividad);
    UpDnActividad = new tComboUpDn(tbFiltros);
    UpDnActividad->setObjectName(QStringLiteral("tComboUpDn"));
    UpDnActividad->SetAssociate(cbActividad);
    tbFiltros->addWidget(UpDnActividad);
    BtnSupFiltroActividad = new QToolButton(tbFiltros);
    BtnSupFiltroActividad->setObjectName(QStringLiteral("BtnSupFiltroActividad"));
    BtnSupFiltroActividad->setToolTip(QStringLiteral("Suprimir el filtro de actividad"));
    BtnSupFiltroActividad->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    BtnSupFiltroActividad->setEnabled(false);
    tbFiltros->addWidget(BtnSupFiltroActividad);
    // Under the main toolbar.
    if (auto* capas = qobject_cast<QVBoxLayout*>(layout())) capas->insertWidget(1, tbFiltros);
    Asignar_Intro_Combo(cbActividad);
    cbActividad->installEventFilter(this);
    connect(cbActividad, qOverload<int>(&QComboBox::activated), this, [this] { Ejecutar_Protegido([this] { cbActividadClick(); }); });
    connect(BtnSupFiltroActividad, &QToolButton::clicked, this,
            [this] { Ejecutar_Protegido([this] { BtnSupFiltroActividadClick(); }); });
    // The roles' column: wide enough for two or three roles.
    if (cxGrid)
        for (int i = 0; i < cxGrid->LevelCount(); ++i)
            if (tVistaGrid* v = cxGrid->Levels(i)->GridView())
                if (tColumnaGrid* c = v->GetColumnByFieldName(QStringLiteral("sActividades"))) c->SetWidth(150);
    Preparar();
}

TFormAgendaPeliculas::~TFormAgendaPeliculas() = default;

void TFormAgendaPeliculas::FormShow() {
    TFormAgenda::FormShow();
    m_dialogo = std::make_unique<TFormEditarAgendaPeliculas>(nullptr, quint8(pFuncion & 0x7F));
    const bool eligiendo = Actividad_Seleccion >= 0;
    tbFiltros->setVisible(!eligiendo);
    const trVentanaAgendaActividad& v = Opciones.VentanaAgendaPeliculas;
    const int guardado = int(v.iActividad);
    if (Opciones.fRecordarParametros && v.Marcador != 0 && !eligiendo && guardado >= 0 &&
        guardado < cbActividad->count()) {
        cbActividad->setCurrentIndex(guardado);
        cbActividadClick();
    } else {
        Aplicar_Filtro_Actividad();
    }
    if (eligiendo) {
        setWindowTitle(windowTitle() + QStringLiteral(": ") + Plurales_Actividades().value(Actividad_Seleccion));
        Marcar_Texto_Programa(this);
    }
}

void TFormAgendaPeliculas::Aplicar_Filtro_Actividad() {
    if (!FormModuloDatos) return;
    tQuery* q = FormModuloDatos->QryAgendaPeliculas;
    QString condicion;
    if (Actividad_Seleccion >= 0) {
        tTabla* lu = FormModuloDatos->TblLuAgendaPeliculas;
        condicion = lu->Filtered() ? lu->Filter() : QString();
    } else if (cbActividad->currentIndex() >= 0 && !cbActividad->currentText().isEmpty()) {
        condicion = QStringLiteral("(") + Condicion_Actividad(cbActividad->currentIndex()) + QLatin1Char(')');
    }
    const int i = FormModuloDatos->Indice_Filtro_Externo(*q);
    if (i >= 0 && (condicion != FormModuloDatos->Filtro_Externo[size_t(i)] || !q->Active())) {
        FormModuloDatos->Filtro_Externo[size_t(i)] = condicion;
        FormModuloDatos->Construir_Query_Agenda_Peliculas(*q, cxGrid);
        if (!q->Active()) q->Open();
    }
    if (cxGrid) Mostrar_Num_Registros(Num_Registros_Disponibles(cxGrid->ActiveView()));
    if (q->Active() && !q->IsEmpty()) {
        q->First();
        if (q->AfterScroll) q->AfterScroll(*q);
    }
    try {
        if (cxGrid && cxGrid->isVisible()) cxGrid->setFocus();
    } catch (...) {
    }
}

void TFormAgendaPeliculas::cbActividadClick() {
    if (cbActividad->view()->isVisible()) return;
    BtnSupFiltroActividad->setEnabled(!cbActividad->currentText().isEmpty());
    Aplicar_Filtro_Actividad();
}

void TFormAgendaPeliculas::BtnSupFiltroActividadClick() {
    if (!Confirmar_Quitar_Filtros(false, false)) return;
    BtnSupFiltroActividad->setEnabled(false);
    cbActividad->setCurrentIndex(-1);
    cbActividadClick();
}

bool TFormAgendaPeliculas::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Objeto == cbActividad && Evento->type() == QEvent::KeyRelease) {
        const int k = static_cast<QKeyEvent*>(Evento)->key();
        if (k == Qt::Key_Backspace || k == Qt::Key_Delete) {
            BtnSupFiltroActividad->click();
            return true;
        }
    }
    return TFormAgenda::eventFilter(Objeto, Evento);
}

void TFormAgendaPeliculas::FormClose() {
    TFormAgenda::FormClose();
    if (Actividad_Seleccion < 0) {
        trVentanaAgendaActividad& v = Opciones.VentanaAgendaPeliculas;
        v.iActividad = qint32(cbActividad->currentText().isEmpty() ? -1 : cbActividad->currentIndex());
        v.Marcador = 255;
    }
    m_dialogo.reset();
    // The name combos see the changes made here.
    if (FormModuloDatos && FormModuloDatos->TblLuAgendaPeliculas->Active()) {
        try {
            FormModuloDatos->TblLuAgendaPeliculas->Refresh();
        } catch (const std::exception& e) {
            qWarning("movie people list: %s", e.what());
        }
    }
}

void TFormAgendaPeliculas::Operacion_Registro(int Operacion) {
    Ejecutar_Protegido([&] {
        if (!m_dialogo) m_dialogo = std::make_unique<TFormEditarAgendaPeliculas>(nullptr, quint8(pFuncion & 0x7F));
        switch (Operacion) {
            case orNuevo: m_dialogo->Editar_Registro(TFormEditarAgendaPeliculas::meNuevo, QString(), QString(), false); break;
            case orEditar: m_dialogo->Editar_Registro(TFormEditarAgendaPeliculas::meEditar, QString(), QString(), false); break;
            case orCopiar: m_dialogo->Editar_Registro(TFormEditarAgendaPeliculas::meNuevo, QString(), QString(), true); break;
            case orEliminar: m_dialogo->Editar_Registro(TFormEditarAgendaPeliculas::meBorrar, QString(), QString(), false); break;
            case orInformes: Informe_cxGrid(cxGrid, nullptr, QString(), false); break;
            default: break;
        }
    });
    if (cxGrid) Mostrar_Num_Registros(Num_Registros_Disponibles(cxGrid->ActiveView()));
    Al_Desplazar();
    try {
        if (cxGrid && cxGrid->isVisible()) cxGrid->setFocus();
    } catch (...) {
    }
}

void Registrar_Agenda_Peliculas() {
    tFormMdi::Registrar(39, [](QWidget* P, quint8 F, int I, bool M) -> tFormMdi* {
        return new TFormAgendaPeliculas(P, F, I, M);
    });
}
