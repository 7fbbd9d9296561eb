// The address books of people with activities.
#include "catalogues/reference/AgendaActividades.h"

#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/grid/Grid.h"
#include "base/Avisos.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "base/UtilTexto.h"
#include "shell/CrearDesdeLookup.h"
#include "shell/FormBase.h"
#include "shell/MensajesVentana.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/grids/ConsultasSqlGrid.h"
#include "shell/grids/InformesGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QtEndian>

namespace {
const QString kId = QStringLiteral("Id");

QString Filtro_Actividad(int Indice) {
    return QStringLiteral("SUBSTRING(sActividad FROM %1 FOR 1) = '1'").arg(Indice + 1);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// The dialog.

TFormEditarAgendaActividades::TFormEditarAgendaActividades(QWidget* Propietario, const tDefAgendaActividades& Def)
    : TFormEditarAgenda(Propietario, Def.Funcion), m_def(Def) {
    cxDBCheckComboBox = new QWidget(PanelDatos);
    cxDBCheckComboBox->setObjectName(QStringLiteral("cxDBCheckComboBox"));
    auto* h = new QHBoxLayout(cxDBCheckComboBox);
    h->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < m_def.Actividades.size(); ++i) {
        auto* c = new QCheckBox(m_def.Actividades.at(i), cxDBCheckComboBox);
        c->setObjectName(QStringLiteral("chbActividad%1").arg(i));
        Marcar_Texto_Programa(c);
        h->addWidget(c);
        Casillas << c;
        connect(c, &QCheckBox::toggled, this, [this] { Casilla_Cambiada(); });
    }
    h->addStretch();
    // Second in the order, after the name.
    auto* rejilla = static_cast<QGridLayout*>(PanelDatos->layout());
    // Made after the address book's dialog was translated: worded in English here.
    auto* l = new QLabel(QStringLiteral("Acti&vity"), PanelDatos);
    l->setObjectName(QStringLiteral("LblActividad"));
    Marcar_Texto_Programa(l);
    if (!Casillas.isEmpty()) l->setBuddy(Casillas.first());
    const int fila = rejilla->rowCount();
    rejilla->addWidget(l, fila, 0);
    rejilla->addWidget(cxDBCheckComboBox, fila, 1, 1, qMax(1, rejilla->columnCount() - 1));
    if (!Casillas.isEmpty()) QWidget::setTabOrder(edNombre, Casillas.first());
    for (int i = 1; i < Casillas.size(); ++i) QWidget::setTabOrder(Casillas.at(i - 1), Casillas.at(i));
}

void TFormEditarAgendaActividades::Cargar_Casillas() {
    tDataset* d = Ds->DataSet();
    const qint64 a = d && d->Active() && d->FindField(QStringLiteral("Actividad")) ? d->FieldByName(QStringLiteral("Actividad")).AsInteger() : 0;
    m_cargando = true;
    for (int i = 0; i < Casillas.size(); ++i) Casillas.at(i)->setChecked((a >> i) & 1);
    m_cargando = false;
    const bool editable = Modo_Edicion() == meEditar || Modo_Edicion() == meNuevo;
    cxDBCheckComboBox->setEnabled(editable);
}

void TFormEditarAgendaActividades::Casilla_Cambiada() {
    if (m_cargando) return;
    tDataset* d = Ds->DataSet();
    if (!d || (d->State() != dsEdit && d->State() != dsInsert)) return;
    qint64 a = d->FieldByName(QStringLiteral("Actividad")).AsInteger();
    for (int i = 0; i < Casillas.size(); ++i) {
        const qint64 bit = qint64(1) << i;
        a = Casillas.at(i)->isChecked() ? (a | bit) : (a & ~bit);
    }
    d->FieldByName(QStringLiteral("Actividad")).SetValue(a);
    Actualizar_Boton_Aceptar();
}

void TFormEditarAgendaActividades::Registro_Nuevo(bool Copia) {
    tDataset* d = Ds->DataSet();
    if (!d) return;
    d->FieldByName(QStringLiteral("pFuncion")).SetValue(int(m_def.Funcion));
    if (Copia) return;
    const int sel = m_def.Actividad_Seleccion ? *m_def.Actividad_Seleccion : -1;
    d->FieldByName(QStringLiteral("Actividad")).SetValue(sel >= 0 ? (qint64(1) << sel) : 0);
    // New people get no default town, province or country.
    for (const char* c : {"sPoblacion", "sProvincia", "pPais"}) d->FieldByName(QLatin1String(c)).Clear();
}

void TFormEditarAgendaActividades::FormShow() {
    TFormEditarAgenda::FormShow();
    tDataset* d = Ds->DataSet();
    const int sel = m_def.Actividad_Seleccion ? *m_def.Actividad_Seleccion : -1;
    // Opened to receive the activity being picked: it has it, and may be accepted at once.
    if (Modo_Edicion() == meEditar && sel >= 0 && d && d->State() == dsEdit) {
        tCampo& a = d->FieldByName(QStringLiteral("Actividad"));
        if (!((a.AsInteger() >> sel) & 1)) a.SetValue(a.AsInteger() | (qint64(1) << sel));
    }
    Cargar_Casillas();
    if (sel >= 0) Actualizar_Boton_Aceptar();
}

int TFormEditarAgendaActividades::Editar_Registro_Actividades(int Modo, const QString& Nombre, bool Copiar) {
    tQuery* lista = m_def.Query ? m_def.Query() : nullptr;
    tQuery* vivo = m_def.Vivo ? m_def.Vivo() : nullptr;
    tTabla* tabla = m_def.Tabla ? m_def.Tabla() : nullptr;
    if (!lista || !vivo || !FormModuloDatos) return QDialog::Rejected;
    int resultado = QDialog::Rejected;
    const auto fin = qScopeGuard([&] {
        vivo->CopyOnAppend = false;
        try {
            if (resultado == QDialog::Accepted && tabla && tabla->Active()) {
                tabla->Refresh();
                if (vivo->Active() && !vivo->IsEmpty()) tabla->Locate(kId, {vivo->FieldByName(kId).Value()});
            } else if (resultado != QDialog::Accepted && tabla && tabla->Active()) {
                tabla->Close();
            }
            if (vivo->Active()) vivo->Close();
        } catch (const std::exception& e) {
            Control_Excepciones().Tratar_Excepcion(e, QString());
        }
        Ds->SetDataSet(lista);
    });
    // The person worked on: the resolving table's when it is open, else the list's.
    QVariant id;
    if (tabla && tabla->Active() && !tabla->IsEmpty()) id = tabla->FieldByName(kId).Value();
    else if (lista->Active() && !lista->IsEmpty()) id = lista->FieldByName(kId).Value();
    FormModuloDatos->Asignar_Sql_Vivo(m_def.Funcion, Modo, *vivo);
    vivo->Open();
    Ds->SetDataSet(vivo);
    if (Modo != meNuevo && (!id.isValid() || !vivo->Locate(kId, {id}))) {
        vivo->Close();
        Avisar(QString(), QStringLiteral("The record you are trying to access has been deleted"), taAdvertencia);
        return resultado;
    }
    if (Modo == meNuevo && Copiar && id.isValid() && vivo->Locate(kId, {id})) vivo->CopyOnAppend = true;
    resultado = Editar_Registro(Modo, Nombre);
    QCoreApplication::processEvents();
    return resultado;
}

void TFormEditarAgendaActividades::Crear_Desde_Combo(const tDefAgendaActividades& Def, tDBLookupComboBox& Combo,
                                                     const QString& Texto) {
    tTabla* tabla = Def.Tabla ? Def.Tabla() : nullptr;
    if (!tabla) return;
    const auto cerrar = qScopeGuard([tabla] {
        if (tabla->Active()) tabla->Close();
    });
    tabla->Open();
    TFormEditarAgendaActividades dialogo(nullptr, Def);
    // An existing person, the case and the accented capitals aside, gains the activity.
    bool hallado = false;
    const QString buscado = Mayusculas_Con_Acentos(Texto.trimmed());
    for (tabla->First(); !tabla->Eof(); tabla->Next())
        if (Mayusculas_Con_Acentos(tabla->FieldByName(QStringLiteral("sNombre")).AsString()) == buscado) {
            hallado = true;
            break;
        }
    if (hallado) {
        dialogo.Editar_Registro_Actividades(meEditar, QString(), false);
    } else {
        Crear_Desde_Lookup(Combo, Texto, [&dialogo](int Modo, const QString& T) {
            dialogo.Editar_Registro_Actividades(Modo, T, false);
        });
    }
    if (tabla->Active() && !tabla->IsEmpty())
        Combo.setEditText(tabla->FieldByName(QStringLiteral("sNombre")).AsString());
}

// ---------------------------------------------------------------------------------------------
// The window.

TFormAgendaActividades::TFormAgendaActividades(QWidget* Propietario, const tDefAgendaActividades& Def, int Imagen,
                                               bool Modal)
    : TFormAgenda(Propietario, Def.Funcion, Imagen, Modal), m_def(Def) {
    tbFiltros = new QToolBar(this);
    tbFiltros->setObjectName(QStringLiteral("tbFiltros"));
    // Made after the address book's window was translated: worded in English here.
    auto* l = new QLabel(QStringLiteral("Activity "), tbFiltros);
    l->setObjectName(QStringLiteral("LblActividad"));
    Marcar_Texto_Programa(l);
    tbFiltros->addWidget(l);
    cbActividad = new QComboBox(tbFiltros);
    cbActividad->setObjectName(QStringLiteral("cbActividad"));
    cbActividad->setToolTip(QStringLiteral("Filter records by activity"));
    cbActividad->setMinimumWidth(200);
    cbActividad->addItems(m_def.Actividades);
    cbActividad->setCurrentIndex(-1);
    Marcar_Texto_Programa(cbActividad);
    tbFiltros->addWidget(cbActividad);
    BtnSupFiltroActividad = new QToolButton(tbFiltros);
    BtnSupFiltroActividad->setObjectName(QStringLiteral("BtnSupFiltroActividad"));
    BtnSupFiltroActividad->setAutoRaise(true);
    BtnSupFiltroActividad->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    BtnSupFiltroActividad->setToolTip(QStringLiteral("Cancel the activity filter"));
    Marcar_Texto_Programa(BtnSupFiltroActividad);
    BtnSupFiltroActividad->setEnabled(false);
    tbFiltros->addWidget(BtnSupFiltroActividad);
    // Under the main toolbar.
    if (auto* v = qobject_cast<QBoxLayout*>(layout())) v->insertWidget(1, tbFiltros);
    Asignar_Intro_Combo(cbActividad);
    cbActividad->installEventFilter(this);
    connect(cbActividad, qOverload<int>(&QComboBox::activated), this,
            [this](int I) { Ejecutar_Protegido([&] { Elegir_Actividad(I); }); });
    connect(BtnSupFiltroActividad, &QToolButton::clicked, this, [this] {
        Ejecutar_Protegido([this] {
            if (!Confirmar_Quitar_Filtros(false, false)) return;
            BtnSupFiltroActividad->setEnabled(false);
            Elegir_Actividad(-1);
        });
    });
    // The list's SQL is built with this window's grid (its filter and order).
    if (FormModuloDatos && m_def.Funcion == 46)
        FormModuloDatos->Grid_Agenda_Musica = [this] { return findChild<tGrid*>(QStringLiteral("cxGrid")); };
}

TFormAgendaActividades::~TFormAgendaActividades() {
    if (FormModuloDatos && m_def.Funcion == 46) FormModuloDatos->Grid_Agenda_Musica = nullptr;
}

QString TFormAgendaActividades::Condicion_Actividad() const {
    const int sel = m_def.Actividad_Seleccion ? *m_def.Actividad_Seleccion : -1;
    if (sel >= 0) {
        tTabla* lista = m_def.Lista ? m_def.Lista() : nullptr;
        return lista && lista->Filtered() ? lista->Filter() : Filtro_Actividad(sel);
    }
    const int i = cbActividad->currentText().isEmpty() ? -1 : cbActividad->currentIndex();
    return i >= 0 ? QLatin1Char('(') + Filtro_Actividad(i) + QLatin1Char(')') : QString();
}

void TFormAgendaActividades::Elegir_Actividad(int Indice) {
    {
        const QSignalBlocker b(cbActividad);
        cbActividad->setCurrentIndex(Indice);
    }
    BtnSupFiltroActividad->setEnabled(!cbActividad->currentText().isEmpty());
    Aplicar_Filtro_Actividad();
}

void TFormAgendaActividades::Aplicar_Filtro_Actividad() {
    tQuery* q = m_def.Query ? m_def.Query() : nullptr;
    if (!q || !FormModuloDatos) return;
    const int i = FormModuloDatos->Indice_Filtro_Externo(*q);
    const QString condicion = Condicion_Actividad();
    if (i >= 0 && (condicion != FormModuloDatos->Filtro_Externo[size_t(i)] || !q->Active())) {
        FormModuloDatos->Filtro_Externo[size_t(i)] = condicion;
        FormModuloDatos->Construir_Query_Browse(*q, findChild<tGrid*>(QStringLiteral("cxGrid")));
        if (!q->Active()) q->Open();
    }
    if (auto* g = findChild<tGrid*>(QStringLiteral("cxGrid"))) {
        Mostrar_Num_Registros(Num_Registros_Disponibles(g->ActiveView()));
        if (q->Active() && !q->IsEmpty()) q->First();
        g->setFocus();
    }
}

void TFormAgendaActividades::FormShow() {
    const int sel = m_def.Actividad_Seleccion ? *m_def.Actividad_Seleccion : -1;
    m_dialogo = std::make_unique<TFormEditarAgendaActividades>(nullptr, m_def);
    tbFiltros->setVisible(sel < 0);
    const trVentanaAgendaActividad* a = m_def.Ajustes;
    const qint32 guardado = a ? qFromLittleEndian<qint32>(&a->iActividad) : -1;
    if (sel < 0 && Opciones.fRecordarParametros && a && a->Marcador == 255 && guardado >= 0 &&
        guardado < cbActividad->count()) {
        const QSignalBlocker b(cbActividad);
        cbActividad->setCurrentIndex(guardado);
        BtnSupFiltroActividad->setEnabled(true);
    }
    if (sel >= 0 && sel < m_def.Plurales.size()) {
        setWindowTitle(windowTitle() + QStringLiteral(": ") + m_def.Plurales.at(sel));
        Marcar_Texto_Programa(this);
    }
    Aplicar_Filtro_Actividad();
    TFormAgenda::FormShow();
}

void TFormAgendaActividades::FormClose() {
    TFormAgenda::FormClose();
    const int sel = m_def.Actividad_Seleccion ? *m_def.Actividad_Seleccion : -1;
    if (sel < 0 && m_def.Ajustes) {
        const qint32 i = cbActividad->currentText().isEmpty() ? -1 : cbActividad->currentIndex();
        qToLittleEndian<qint32>(i, &m_def.Ajustes->iActividad);
        m_def.Ajustes->Marcador = 255;
    }
    m_dialogo.reset();
    // The name combos see the changes.
    if (tTabla* lista = m_def.Lista ? m_def.Lista() : nullptr; lista && lista->Active()) {
        try {
            lista->Refresh();
        } catch (const std::exception& e) {
            Control_Excepciones().Tratar_Excepcion(e, QString());
        }
    }
}

void TFormAgendaActividades::Operacion_Registro(int Operacion) {
    if (!m_dialogo) m_dialogo = std::make_unique<TFormEditarAgendaActividades>(nullptr, m_def);
    Ejecutar_Protegido([&] {
        switch (Operacion) {
            case orNuevo: m_dialogo->Editar_Registro_Actividades(TFormEditarReferencia::meNuevo, QString(), false); break;
            case orEditar: m_dialogo->Editar_Registro_Actividades(TFormEditarReferencia::meEditar, QString(), false); break;
            case orCopiar: m_dialogo->Editar_Registro_Actividades(TFormEditarReferencia::meNuevo, QString(), true); break;
            case orEliminar: m_dialogo->Editar_Registro_Actividades(TFormEditarReferencia::meBorrar, QString(), false); break;
            case orInformes:
                Informe_cxGrid(findChild<tGrid*>(QStringLiteral("cxGrid")), nullptr, QString(), false);
                break;
            default: break;
        }
    });
    if (auto* g = findChild<tGrid*>(QStringLiteral("cxGrid")))
        Mostrar_Num_Registros(Num_Registros_Disponibles(g->ActiveView()));
    Al_Desplazar();
    if (auto* g = findChild<tGrid*>(QStringLiteral("cxGrid")); g && g->isVisible()) g->setFocus();
}

bool TFormAgendaActividades::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Objeto == cbActividad && Evento->type() == QEvent::KeyRelease) {
        const int k = static_cast<QKeyEvent*>(Evento)->key();
        if (k == Qt::Key_Backspace || k == Qt::Key_Delete) {
            if (BtnSupFiltroActividad->isEnabled()) BtnSupFiltroActividad->click();
            return true;
        }
    }
    return TFormAgenda::eventFilter(Objeto, Evento);
}
