// The address books of people with activities.
#include "catalogues/reference/AgendaActividades.h"

#include "catalogues/common/AnadirNombres.h"
#include "data/ModuloDatos.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBCheckComboBox.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "base/Avisos.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/ComboUpDn.h"
#include "shell/FormComun.h"
#include "shell/CrearDesdeLookup.h"
#include "shell/FormBase.h"
#include "shell/ImgComboBox.h"
#include "shell/MensajesVentana.h"
#include "shell/UtilSistemaEntrada.h"
#include "shell/grids/ConsultasSqlGrid.h"
#include "shell/grids/GanchoGrid.h"
#include "shell/grids/InformesGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>
#include <vector>

namespace {
// Adds activities to the address book's window and edit dialog, driven by a tDefAgendaActividades
// that supplies the tables, queries and lists. An activity is known by its index: a bit in the
// field Actividad and a character in sActividad. The window turns its combo, or the filter of the
// lookup table while an activity is being picked, into the condition of the list's query. Record
// operations go to the dialog, which works on a separate live query and then brings the resolving
// table up to date. Crear_Desde_Combo uses that table to give a combo the person just edited or
// created.
const QString kId = QStringLiteral("Id");
const QString kActividad = QStringLiteral("Actividad");

// The caller owns the dialog. It is created without a parent here, so that the unique_ptr alone
// deletes it; a kind's own factory in Def.Dialogo hands its dialog over in the same way.
std::unique_ptr<TFormEditarAgendaActividades> Nuevo_Dialogo(const tDefAgendaActividades& Def) {
    return std::unique_ptr<TFormEditarAgendaActividades>(Def.Dialogo ? Def.Dialogo()
                                                                     : new TFormEditarAgendaActividades(nullptr, Def));
}
}  // namespace

// Indexes start at 0 and SQL positions at 1: index 2 gives SUBSTRING(sActividad FROM 3 FOR 1) =
// '1'. The index goes in unchecked, so callers test for a negative one first.
QString Condicion_Actividad(int Indice) {
    return QStringLiteral("SUBSTRING(sActividad FROM %1 FOR 1) = '1'").arg(Indice + 1);
}

// ---------------------------------------------------------------------------------------------
// The dialog.

TFormEditarAgendaActividades::TFormEditarAgendaActividades(QWidget* Propietario, const tDefAgendaActividades& Def)
    : TFormEditarAgenda(Propietario, Def.Funcion, false), m_def(Def) {
    LblActividad = new QLabel(QStringLiteral("Acti&vidad"), PanelDatos);
    LblActividad->setObjectName(QStringLiteral("LblActividad"));
    cxDBCheckComboBox = new tDBCheckComboBox(PanelDatos);
    cxDBCheckComboBox->setObjectName(QStringLiteral("cxDBCheckComboBox"));
    cxDBCheckComboBox->SetDataSource(Ds);
    cxDBCheckComboBox->SetDataField(kActividad);
    if (m_def.Actividades) cxDBCheckComboBox->Poner_Elementos(*m_def.Actividades);
    // The activities' names come from the program's lists, already English.
    Marcar_Texto_Programa(cxDBCheckComboBox);
    LblActividad->setBuddy(cxDBCheckComboBox);
    connect(cxDBCheckComboBox, &tDBCheckComboBox::Cambiado, this, [this] { Actualizar_Boton_Aceptar(); });
    // Under the name, across the dialog; everything else one row down.
    auto* rejilla = static_cast<QGridLayout*>(PanelDatos->layout());
    std::vector<std::tuple<QLayoutItem*, int, int, int, int>> resto;
    // Goes backwards because takeAt shifts the indexes of the items behind the one taken. Row 0,
    // with the name, stays; the others are collected with their positions and put back one row
    // lower, an item of row 3 in row 4.
    for (int i = rejilla->count() - 1; i >= 0; --i) {
        int f, c, fs, cs;
        rejilla->getItemPosition(i, &f, &c, &fs, &cs);
        if (f >= 1) resto.emplace_back(rejilla->takeAt(i), f, c, fs, cs);
    }
    for (auto& [item, f, c, fs, cs] : resto) rejilla->addItem(item, f + 1, c, fs, cs, item->alignment());
    // Stretch belongs to a row number and does not move with the items, so it is passed from row 9
    // to row 10 by hand.
    rejilla->setRowStretch(9, 0);
    rejilla->setRowStretch(10, 1);
    rejilla->addWidget(LblActividad, 1, 0);
    rejilla->addWidget(cxDBCheckComboBox, 1, 1, 1, 5);
    // Second in the order, after the name.
    setTabOrder(edNombre, cxDBCheckComboBox);
    setTabOrder(cxDBCheckComboBox, edCodigoCliente);
    setMinimumSize(640, 510);
}

int TFormEditarAgendaActividades::Actividad_Elegida() const {
    // -1 means that no activity is being picked. The value is read through the pointer at each
    // call, so a change made by its owner is seen at once.
    return m_def.Actividad_Seleccion ? *m_def.Actividad_Seleccion : -1;
}

void TFormEditarAgendaActividades::FormShow() {
    // Edit while an activity is being picked: the person gains it (the dialog shows it ticked).
    const int sel = Actividad_Elegida();
    if (Modo_Edicion() == meEditar && sel >= 0) {
        tDataset* d = Ds->DataSet();
        if (d && d->State() == dsEdit) {
            tCampo& a = d->FieldByName(kActividad);
            // With activity 2 picked the bit is 4, and a person holding 1 ends with 5. If the bit
            // is already there nothing is written, so the record is not changed for no reason. The
            // shift is made in 64 bits, so that indexes above 30 work as well.
            const qint64 bit = qint64(1) << sel;
            if (!(a.AsInteger() & bit)) a.SetValue(a.AsInteger() | bit);
        }
    }
    // After the bit is set, so that the base shows the record with the activity already in it.
    TFormEditarAgenda::FormShow();
    // A person opened to receive an activity may be accepted at once.
    if (sel >= 0) Actualizar_Boton_Aceptar();
}

void TFormEditarAgendaActividades::Registro_Nuevo(bool Copia) {
    // No default town, province or country for these people (the address book's defaults are
    // for contacts); a copy keeps what it copies, the activities too. Every row carries its
    // kind's function number, as the rows the editors' name adding writes do.
    tDataset* d = Ds->DataSet();
    if (!d) return;
    if (tCampo* f = d->FindField(QStringLiteral("pFuncion"))) f->SetValue(int(m_def.Funcion));
    if (Copia) return;
    for (const char* c : {"sPoblacion", "sProvincia", "pPais"})
        if (tCampo* f = d->FindField(QLatin1String(c))) f->Clear();
    // A new person starts with just the picked activity: index 3 stores 8. Without a picked one
    // the field is left as the new record has it.
    if (const int sel = Actividad_Elegida(); sel >= 0) d->FieldByName(kActividad).SetValue(qint64(1) << sel);
}

// Opens the live query on the right row, lets the base run the dialog, and leaves the cleaning up
// to a scope guard. The live and list queries are required; the resolving table is optional.
// Rejected is also the answer when the row is gone or opening fails.
int TFormEditarAgendaActividades::Editar_Registro(int Modo, const QString& Nombre, const QString& Nombre_Padre,
                                                  bool Copiar) {
    Q_UNUSED(Nombre_Padre);
    tQuery* vivo = m_def.Vivo ? m_def.Vivo() : nullptr;
    tTabla* tabla = m_def.Tabla ? m_def.Tabla() : nullptr;
    tQuery* lista = m_def.Query ? m_def.Query() : nullptr;
    if (!FormModuloDatos || !vivo || !lista) return QDialog::Rejected;
    // The dialog posts through the live twin; the list gets the row copied back after the post.
    Ds->SetDataSet(vivo);
    // Stays false until the dialog has been accepted, so an early return or an exception is
    // cleaned up as a cancelled edit.
    bool aceptado = false;
    const auto al_final = qScopeGuard([&] {
        // The flag belongs to the shared query and would otherwise turn the next new record into a
        // copy.
        vivo->CopyOnAppend = false;
        // The guard runs in a destructor, where an escaping exception would end the program.
        try {
            if (aceptado && tabla && tabla->Active()) {
                tabla->Refresh();
                // The resolving table is moved to the edited person while the live query is still
                // open to give the Id. Crear_Desde_Combo reads name and key from that row.
                if (vivo->Active() && !vivo->IsEmpty()) tabla->Locate(kId, {vivo->FieldByName(kId).Value()});
            } else if (!aceptado && tabla && tabla->Active()) {
                // A closed table is how Crear_Desde_Combo learns that the dialog was not accepted.
                tabla->Close();
            }
            if (vivo->Active()) {
                // Unposted changes are dropped before closing.
                if (vivo->State() == dsEdit || vivo->State() == dsInsert) vivo->Cancel();
                vivo->Close();
            }
        } catch (const std::exception& e) {
            Control_Excepciones().Tratar_Excepcion(e, QString());
        }
    });
    try {
        // The person worked on: the resolving table's when it is open, else the list's.
        QVariant id;
        // The resolving table goes first because Crear_Desde_Combo has placed it on the person
        // found by name, while the list may stand on someone else.
        if (tabla && tabla->Active() && !tabla->IsEmpty()) id = tabla->FieldByName(kId).Value();
        else if (lista->Active() && !lista->IsEmpty()) id = lista->FieldByName(kId).Value();
        FormModuloDatos->Asignar_Sql_Vivo(m_def.Funcion, Modo, *vivo);
        vivo->Open();
        if (Modo != meNuevo) {
            // The row can have been deleted since the list was read. An invalid id, from a list
            // without rows, ends in the same message.
            if (!id.isValid() || !vivo->Locate(kId, {id})) {
                vivo->Close();
                Avisar(QString(), QStringLiteral("The record you are trying to access has been deleted"), taAdvertencia);
                return QDialog::Rejected;
            }
        } else if (Copiar && id.isValid() && vivo->Locate(kId, {id})) {
            // Set while the live query stands on the source row, from which the appended record
            // takes its values. If that row cannot be found, the operation goes on as a plain new
            // record.
            vivo->CopyOnAppend = true;
        }
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
        return QDialog::Rejected;
    }
    // The base is given false for the copy because copying has been asked for through
    // CopyOnAppend.
    const int r = TFormEditarAgenda::Editar_Registro(Modo, Nombre, QString(), false);
    aceptado = r == QDialog::Accepted;
    // Pending events are handled before the guard closes the live query.
    QApplication::processEvents();
    return r;
}

QVariant TFormEditarAgendaActividades::Id_Por_Nombre(const tDefAgendaActividades& Def, const QString& Nombre) {
    tTabla* tabla = Def.Tabla ? Def.Tabla() : nullptr;
    // An invalid QVariant stands for "no such person", and callers test it with isValid().
    if (!FormModuloDatos || !tabla || Nombre.isEmpty()) return {};
    tConexion& c = FormModuloDatos->DbBds->Conexion();
    // The table's name is the schema's, never the user's.
    return c.Valor(QStringLiteral("SELECT Id FROM %1 WHERE %2").arg(tabla->TableName, Condicion_Nombre_Igual(c.Motor())),
                   {Nombre});
}

// Edits the person if the typed name exists and otherwise offers to create one, then puts the
// result into the combo. While an activity is picked, the edit itself adds it to an existing
// person, in the dialog's FormShow.
void TFormEditarAgendaActividades::Crear_Desde_Combo(const tDefAgendaActividades& Def, tDBLookupComboBox& Combo,
                                                     const QString& Texto) {
    const QString texto = Texto.trimmed();
    tTabla* tabla = Def.Tabla ? Def.Tabla() : nullptr;
    if (!FormModuloDatos || !tabla || texto.isEmpty()) return;
    QString nombre;
    QVariant id;
    try {
        // Closes the table at the end of the try block, also after an exception. Name and key are
        // therefore copied into variables declared outside it.
        const auto cerrar = qScopeGuard([tabla] {
            try {
                tabla->Close();
            } catch (...) {
            }
        });
        if (!tabla->Active()) tabla->Open();
        auto dialogo = Nuevo_Dialogo(Def);
        TFormEditarAgendaActividades* e = dialogo.get();
        // Found by the name index, then reached by key: no read through a long table.
        const QVariant existente = Id_Por_Nombre(Def, texto);
        if (existente.isValid() && tabla->Locate(kId, {existente})) {
            e->Editar_Registro(meEditar, QString(), QString(), false);
        } else {
            Crear_Desde_Lookup_Padre(Combo, texto, QString(), [e](int Modo, const QString& T, const QString& P, int) {
                e->Editar_Registro(Modo, T, P, false);
            });
        }
        // After a rejected dialog the table is closed, so name and key stay empty and the combo's
        // text is cleared below.
        if (tabla->Active() && !tabla->IsEmpty()) {
            nombre = tabla->FieldByName(QStringLiteral("sNombre")).AsString();
            id = tabla->FieldByName(kId).Value();
        }
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
    }
    // Until the method ends the combo sends no signals, so setting its key and text does not start
    // its handlers.
    const QSignalBlocker b(&Combo);
    // The combo's list holds the person now (with the activity being picked): the combo shows
    // them by key, so that leaving it does not take the name for a new one again.
    try {
        // The order matters: the list is read again, then filtered, and then the key is set,
        // because a person just created is not in the old list.
        if (tDataset* lista = Combo.ListDataSet(); lista && lista->Active()) lista->Refresh();
        Combo.Refiltrar();
        if (id.isValid()) Combo.SetKeyValue(id);
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
    }
    Combo.setEditText(nombre);
}

// ---------------------------------------------------------------------------------------------
// The window.

TFormAgendaActividades::TFormAgendaActividades(QWidget* Propietario, const tDefAgendaActividades& Def, int Imagen,
                                               bool Modal)
    : TFormAgenda(Propietario, Def.Funcion, Imagen, Modal, false), m_def(Def) {
    tbFiltros = new QToolBar(this);
    tbFiltros->setObjectName(QStringLiteral("tbFiltros"));
    auto* etiqueta = new QLabel(QStringLiteral("Actividad "), tbFiltros);
    etiqueta->setObjectName(QStringLiteral("LblActividad"));
    tbFiltros->addWidget(etiqueta);
    cbActividad = new TImgComboBox(tbFiltros);
    cbActividad->setObjectName(QStringLiteral("cbActividad"));
    cbActividad->setToolTip(QStringLiteral("Filtrar registros por actividad"));
    cbActividad->setFixedWidth(200);
    // The position in this combo is the activity's index and goes unchanged into
    // Condicion_Actividad and the saved settings, so reordering the list changes what both mean.
    if (m_def.Actividades) cbActividad->addItems(*m_def.Actividades);
    // Filling an empty combo selects its first entry, which would look like a filter; -1 stands
    // for none.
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
    // The activated signal comes from the user's choice, not from setCurrentIndex. Code that sets
    // the index therefore calls cbActividadClick itself.
    connect(cbActividad, qOverload<int>(&QComboBox::activated), this,
            [this] { Ejecutar_Protegido([this] { cbActividadClick(); }); });
    connect(BtnSupFiltroActividad, &QToolButton::clicked, this,
            [this] { Ejecutar_Protegido([this] { BtnSupFiltroActividadClick(); }); });
    // The activities' column: wide enough for two or three of them.
    if (cxGrid)
        for (int i = 0; i < cxGrid->LevelCount(); ++i)
            if (tVistaGrid* v = cxGrid->Levels(i)->GridView())
                if (tColumnaGrid* c = v->GetColumnByFieldName(QStringLiteral("sActividades"))) c->SetWidth(150);
    // The list's SQL is built with this window's grid (its filter and order).
    // Held by this window's grid until the window goes, whatever other window of the kind opens
    // or closes meanwhile.
    if (m_def.Grid) m_gancho_grid = std::make_unique<tGanchoGrid>(m_def.Grid, this, [this] { return cxGrid; });
}

TFormAgendaActividades::~TFormAgendaActividades() {
    // Before the grid goes with the window's widgets.
    m_gancho_grid.reset();
}

int TFormAgendaActividades::Actividad_Elegida() const {
    return m_def.Actividad_Seleccion ? *m_def.Actividad_Seleccion : -1;
}

// While an activity is being picked, the lookup table's filter decides and the combo is ignored.
// Otherwise index 1 gives (SUBSTRING(sActividad FROM 2 FOR 1) = '1'), in parentheses so that it
// can be joined to other conditions. An empty text means no restriction.
QString TFormAgendaActividades::Condicion_Lista() const {
    if (Actividad_Elegida() >= 0) {
        tTabla* lu = m_def.Lista ? m_def.Lista() : nullptr;
        return lu && lu->Filtered() ? lu->Filter() : QString();
    }
    if (cbActividad->currentIndex() >= 0 && !cbActividad->currentText().isEmpty())
        return QStringLiteral("(") + Condicion_Actividad(cbActividad->currentIndex()) + QLatin1Char(')');
    return QString();
}

void TFormAgendaActividades::FormShow() {
    TFormAgenda::FormShow();
    m_dialogo = Nuevo_Dialogo(m_def);
    const int sel = Actividad_Elegida();
    const bool eligiendo = sel >= 0;
    // The list is bound to the picked activity, so the user gets no combo to change it.
    tbFiltros->setVisible(!eligiendo);
    const trVentanaAgendaActividad* v = m_def.Ajustes;
    const int guardado = v ? int(v->iActividad) : -1;
    // The saved index is used if it still falls inside the combo's list; a saved -1 means that no
    // filter was set. In the other cases the filter is still applied, which also opens the query
    // if it is closed.
    if (Opciones.fRecordarParametros && v && v->Marcador != 0 && !eligiendo && guardado >= 0 &&
        guardado < cbActividad->count()) {
        cbActividad->setCurrentIndex(guardado);
        cbActividadClick();
    } else {
        Aplicar_Filtro_Actividad();
    }
    if (eligiendo && sel < m_def.Plurales.size()) {
        setWindowTitle(windowTitle() + QStringLiteral(": ") + m_def.Plurales.at(sel));
        Marcar_Texto_Programa(this);
    }
}

void TFormAgendaActividades::Aplicar_Filtro_Actividad() {
    tQuery* q = m_def.Query ? m_def.Query() : nullptr;
    if (!FormModuloDatos || !q) return;
    const QString condicion = Condicion_Lista();
    const int i = FormModuloDatos->Indice_Filtro_Externo(*q);
    // The SQL is rebuilt when the condition has changed or the query is closed; choosing the same
    // activity again costs no new read. A negative index means that the query has no external
    // filter slot.
    if (i >= 0 && (condicion != FormModuloDatos->Filtro_Externo[size_t(i)] || !q->Active())) {
        // Stored before the query is built, because the condition reaches the SQL through this
        // slot.
        FormModuloDatos->Filtro_Externo[size_t(i)] = condicion;
        FormModuloDatos->Construir_Query_Browse(*q, cxGrid);
        if (!q->Active()) q->Open();
    }
    if (cxGrid) Mostrar_Num_Registros(Num_Registros_Disponibles(cxGrid->ActiveView()));
    if (q->Active() && !q->IsEmpty()) {
        q->First();
        // Called directly, so that what depends on the current record is brought up to date
        // without relying on First() having moved.
        if (q->AfterScroll) q->AfterScroll(*q);
    }
    try {
        // Failing to take the focus is ignored: the filter has been applied by then.
        if (cxGrid && cxGrid->isVisible()) cxGrid->setFocus();
    } catch (...) {
    }
}

void TFormAgendaActividades::cbActividadClick() {
    // While the drop-down list is open the choice is not settled, and the query is left alone.
    if (cbActividad->view()->isVisible()) return;
    BtnSupFiltroActividad->setEnabled(!cbActividad->currentText().isEmpty());
    Aplicar_Filtro_Actividad();
}

void TFormAgendaActividades::BtnSupFiltroActividadClick() {
    // If the user declines, combo, button and list stay as they are.
    if (!Confirmar_Quitar_Filtros(false, false)) return;
    BtnSupFiltroActividad->setEnabled(false);
    // With no entry selected the condition becomes empty, and the call below rebuilds the list
    // without it.
    cbActividad->setCurrentIndex(-1);
    cbActividadClick();
}

void TFormAgendaActividades::Elegir_Actividad(int Indice) {
    cbActividad->setCurrentIndex(Indice);
    cbActividadClick();
}

bool TFormAgendaActividades::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Objeto == cbActividad && Evento->type() == QEvent::ShortcutOverride) {
        // Delete in the activity combo removes its filter: it is not the shared command that
        // deletes the current contact, whose key it also is.
        auto* tecla = static_cast<QKeyEvent*>(Evento);
        // The keypad modifier is masked out, so Delete on the keypad counts too; with Ctrl, Shift
        // or Alt the key is left to the shortcuts. Accepting the event makes Qt deliver the key to
        // the combo instead of running a shortcut.
        if ((tecla->key() == Qt::Key_Backspace || tecla->key() == Qt::Key_Delete) &&
            (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            tecla->accept();
            return true;
        }
    }
    if (Objeto == cbActividad && Evento->type() == QEvent::KeyRelease) {
        const int k = static_cast<QKeyEvent*>(Evento)->key();
        if (k == Qt::Key_Backspace || k == Qt::Key_Delete) {
            // click() does nothing on a disabled button, so without a filter the key raises no
            // question.
            BtnSupFiltroActividad->click();
            return true;
        }
    }
    return TFormAgenda::eventFilter(Objeto, Evento);
}

void TFormAgendaActividades::FormClose() {
    TFormAgenda::FormClose();
    // While an activity was being picked the combo was hidden and says nothing about the user's
    // own filter, so the saved one is left untouched.
    if (Actividad_Elegida() < 0 && m_def.Ajustes) {
        m_def.Ajustes->iActividad = qint32(cbActividad->currentText().isEmpty() ? -1 : cbActividad->currentIndex());
        // A value other than 0 lets FormShow use the saved activity next time.
        m_def.Ajustes->Marcador = 255;
    }
    m_dialogo.reset();
    // The name combos see the changes made here.
    if (tTabla* lu = m_def.Lista ? m_def.Lista() : nullptr; lu && lu->Active()) {
        try {
            // An error in reading again is reported here, so that it does not interrupt the
            // closing.
            lu->Refresh();
        } catch (const std::exception& e) {
            Control_Excepciones().Tratar_Excepcion(e, QString());
        }
    }
}

// Replaces the base's version without calling it, so the count, the pane and the focus are brought
// up to date here. The dialog is created now if FormShow has not done so.
void TFormAgendaActividades::Operacion_Registro(int Operacion) {
    Ejecutar_Protegido([&] {
        if (!m_dialogo) m_dialogo = Nuevo_Dialogo(m_def);
        using E = TFormEditarAgendaActividades;
        switch (Operacion) {
            case orNuevo: m_dialogo->Editar_Registro(E::meNuevo, QString(), QString(), false); break;
            case orEditar: m_dialogo->Editar_Registro(E::meEditar, QString(), QString(), false); break;
            // A copy is a new record with the last argument true, which makes Editar_Registro look
            // for the current person as the source.
            case orCopiar: m_dialogo->Editar_Registro(E::meNuevo, QString(), QString(), true); break;
            case orEliminar: m_dialogo->Editar_Registro(E::meBorrar, QString(), QString(), false); break;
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
